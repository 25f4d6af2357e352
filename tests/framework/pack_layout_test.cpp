/*
 * Feeds generated sections to the layout reader and checks how one run of numbers is spread over
 * two global areas: the first 60 go to the points, the next 28 to seven rects of four fields, the
 * last 92 to the plain values behind the rects. A shorter run leaves the rest at zero, a longer
 * one is skipped over, and a count the data cannot satisfy is refused. The areas outlive a test,
 * so each test clears them before it reads.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/resources/layout.h"
#include "framework/resources/stream.h"

namespace {

// The count and the number of values written are separate so that a header can claim more than
// follows it. Value i is 1000 + i, which makes a field filled from the wrong place show at once,
// and the trailer marks where the next section begins.
std::vector<uint8_t> LayoutSection(uint32_t n, uint32_t valuesGiven, uint32_t trailer) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    u32(1);
    u32(4 * n);
    u32(n);
    for (uint32_t i = 0; i < valuesGiven; ++i)
        u32(1000 + i);
    u32(trailer);
    return b;
}

}  // namespace

TEST(PackLayout, SixtyValuesFillThePointsAndLeaveTheRectsZero) {
    ClearLayoutArea();
    std::vector<uint8_t> b = LayoutSection(60, 60, 0xCAFE);
    MemoryStream s(b.data(), b.size());
    ASSERT_TRUE(ReadLayoutSection(s, static_cast<uint32_t>(b.size())));
    EXPECT_EQ(1000, g_pLayoutPoints->aValues[0]);
    EXPECT_EQ(1059, g_pLayoutPoints->aValues[59]);
    for (int i = 0; i < kLayoutRectCount; ++i) {
        EXPECT_EQ(0, g_pLayoutRects->aRects[i].iX);
        EXPECT_EQ(0, g_pLayoutRects->aRects[i].iHeight);
    }
    for (int i = 0; i < kLayoutRectValueCount; ++i)
        EXPECT_EQ(0, g_pLayoutRects->aValues[i]);
    EXPECT_EQ(0xCAFEu, s.ReadUInt32());
}

TEST(PackLayout, AHundredAndEightyValuesFillBoth) {
    ClearLayoutArea();
    std::vector<uint8_t> b = LayoutSection(180, 180, 0xBEEF);
    MemoryStream s(b.data(), b.size());
    ASSERT_TRUE(ReadLayoutSection(s, static_cast<uint32_t>(b.size())));
    EXPECT_EQ(1059, g_pLayoutPoints->aValues[59]);
    EXPECT_EQ(1060, g_pLayoutRects->aRects[0].iX);
    EXPECT_EQ(1063, g_pLayoutRects->aRects[0].iHeight);
    // Rect 6 starts at value 60 + 6 * 4 = 84 and the height is its fourth field, so it holds value
    // 87.
    EXPECT_EQ(1087, g_pLayoutRects->aRects[6].iHeight);
    EXPECT_EQ(1088, g_pLayoutRects->aValues[0]);
    EXPECT_EQ(1179, g_pLayoutRects->aValues[91]);
    for (int i = 0; i < kLayoutValueCount; ++i)
        EXPECT_EQ(1000 + i, GetLayoutValue(i));
    EXPECT_EQ(0xBEEFu, s.ReadUInt32());
}

// More than the area holds: the first 180 are kept, the rest skipped, and the
// next section still starts where it should.
TEST(PackLayout, ValuesBeyondTheAreaAreSkipped) {
    ClearLayoutArea();
    std::vector<uint8_t> b = LayoutSection(200, 200, 0xF00D);
    MemoryStream s(b.data(), b.size());
    ASSERT_TRUE(ReadLayoutSection(s, static_cast<uint32_t>(b.size())));
    EXPECT_EQ(1179, GetLayoutValue(179));
    EXPECT_EQ(0, GetLayoutValue(180));
    // Three header words and all 200 values are consumed, kept or not.
    EXPECT_EQ(12u + 800u, s.Tell());
    EXPECT_EQ(0xF00Du, s.ReadUInt32());
}

TEST(PackLayout, ValuesRunningPastTheEndAreRefused) {
    ClearLayoutArea();
    // 61 is just one more than the data holds. For 0xFFFFFFFF the byte count 4 * n wraps to
    // 0xFFFFFFFC in 32 bits.
    for (uint32_t n : {61u, 180u, 1000000u, 0xFFFFFFFFu}) {
        std::vector<uint8_t> b = LayoutSection(n, 60, 0);
        b.resize(b.size() - 4);  // the section ends after 60 values
        MemoryStream s(b.data(), b.size());
        EXPECT_FALSE(ReadLayoutSection(s, static_cast<uint32_t>(b.size()))) << n;
    }
    // Eight bytes hold only two of the three leading words.
    std::vector<uint8_t> header(8, 0);
    MemoryStream s(header.data(), header.size());
    EXPECT_FALSE(ReadLayoutSection(s, 8));
}
