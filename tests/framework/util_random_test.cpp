/*
 * Checks that the random generator repeats exactly for a given seed and that ranges are drawn
 * correctly from it. Seeding sets the global g_RandomState, and each draw changes it, so the tests
 * seed first and depend on the exact number of draws that follow.
 */
#include <gtest/gtest.h>

#include "framework/util/random.h"
#include "port/device/device.h"

namespace {

// Holds the state right after seeding as well as the first draws, so a failure shows whether the
// seeding or the drawing has changed.
struct SeedCase {
    int32_t seed;
    RandomState afterWarmUp;  // congruential, xorshift, w, z
    uint32_t first[5];
};

// Worked out independently from the generator's definition.
const SeedCase kSeeds[] = {
    {12345, {0xf87250fe, 0xf6a880bb, 0x459dae1f, 0x47746eef},
     {0xed1330c1, 0x5d80fef7, 0xf44f079a, 0x7ca3bbaa, 0xc75642f2}},
    {0, {0xd6067795, 0x11565150, 0x12d5a21f, 0x31f5810a},
     {0xf6a0c8d1, 0x4b291f1e, 0xef6b3d3d, 0x82b5f4ae, 0xa8d36e7d}},
    {-987654, {0x135e9f90, 0x684d98d1, 0x458911f1, 0x337b5af4},
     {0x6af2685d, 0xb6801313, 0x232f7f07, 0x6a6d598b, 0x33044d63}},
    {2147483647, {0xb8cabab7, 0x5cbe5dd0, 0x3787e6e2, 0x7a3dd4b5},
     {0x07041965, 0xaa24ff83, 0x56850a4b, 0x413a193d, 0x34b6a594}},
};

TEST(Random, FixedSeedsGiveTheKnownSequence) {
    for (const SeedCase& c : kSeeds) {
        SeedRandom(c.seed);
        // The state has to be compared before the first Random() call, which advances it.
        EXPECT_EQ(g_RandomState.uiCongruential, c.afterWarmUp.uiCongruential) << c.seed;
        EXPECT_EQ(g_RandomState.uiXorShift, c.afterWarmUp.uiXorShift) << c.seed;
        EXPECT_EQ(g_RandomState.uiMwcW, c.afterWarmUp.uiMwcW) << c.seed;
        EXPECT_EQ(g_RandomState.uiMwcZ, c.afterWarmUp.uiMwcZ) << c.seed;
        for (uint32_t expected : c.first) EXPECT_EQ(Random(), expected) << c.seed;
    }
}

TEST(Random, RangeSequenceAndBounds) {
    SeedRandom(4242);
    const int16_t expected[] = {4, 2, -5, 5, -7, 2, -2, 10, -9, -3};
    for (int16_t e : expected) EXPECT_EQ(RandomRange(-10, 10), e);

    SeedRandom(7);
    // Both ends belong to the range, so 0 and 3 must turn up as well as the values between.
    bool seen[4] = {};
    for (int i = 0; i < 2000; ++i) {
        int16_t v = RandomRange(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        seen[v] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

TEST(Random, DegenerateRangesGiveLowAndStillDraw) {
    SeedRandom(99);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomRange(5, 5), 5);
    // The number of values is high - low + 1, which is 0 here and negative in the next call. Both
    // return the low bound.
    EXPECT_EQ(RandomRange(5, 4), 5);  // would divide by zero
    EXPECT_EQ(RandomRange(5, -20), 5);
    // Every call draws once, so the sequence after them is the 54th draw.
    RandomState afterCalls = g_RandomState;
    SeedRandom(99);
    // 50 calls in the loop and the two after it make 52 draws. If a degenerate range skipped its
    // draw, the states would differ.
    for (int i = 0; i < 52; ++i) Random();
    EXPECT_EQ(afterCalls.uiCongruential, g_RandomState.uiCongruential);
    EXPECT_EQ(afterCalls.uiMwcZ, g_RandomState.uiMwcZ);
}

TEST(Random, BoundsAreTakenAsSixteenBits) {
    // The full 16-bit spread: lo plus the drawn 16 bits themselves.
    SeedRandom(1);
    uint32_t draws[20];
    for (uint32_t& d : draws) d = Random();
    // Seeding again replays the same draws, now through RandomRange.
    SeedRandom(1);
    // The range uses bits 8 to 23 of a draw. A draw of 0x00123400 gives 0x1234, or 4660, and so
    // the result 4660 - 32768 = -28108.
    for (uint32_t d : draws)
        EXPECT_EQ(RandomRange(-32768, 32767), static_cast<int32_t>((d >> 8) & 0xFFFF) - 32768);
    // 65541 is 5 and 65546 is 10 as 16-bit values.
    SeedRandom(3);
    for (int i = 0; i < 100; ++i) {
        int16_t v = RandomRange(65541, 65546);
        EXPECT_GE(v, 5);
        EXPECT_LE(v, 10);
    }
}

TEST(Random, SeedFromClockUsesTheTickCount) {
    ASSERT_TRUE(DeviceSelectHeadless());
    // The tick count equals the seed of the first table row, so the first draw must be that row's
    // first value.
    HeadlessSetTickCount(12345);
    SeedRandomFromClock();
    EXPECT_EQ(Random(), kSeeds[0].first[0]);
}

}  // namespace
