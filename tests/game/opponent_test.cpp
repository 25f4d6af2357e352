/*
 * Checks opponent records: swapping them to and from file order, blending three personality blocks
 * by score, ramping the score by move number, and loading with a random variation. Tests start
 * from ThreeBlocks, whose values and score marks are spaced so that an expected blend can be
 * worked out by hand. The load tests put such a record into file order, hand its bytes to
 * LoadFromBytes and compare the result with the host-order original. A refused load is checked as
 * well, because it still has to leave a playable record behind.
 */
#include "game/opponent.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/util/byteorder.h"
#include "framework/util/random.h"


namespace {

PersonalityBlock Block(int16_t value) {
    PersonalityBlock b;
    // Fields outside the list below, among them iAmplitude and the reserved words, stay zero. The
    // memcmp checks on whole records need those bytes to be known.
    std::memset(&b, 0, sizeof b);
    int16_t* fields[] = {&b.iKnightValue, &b.iBishopValue, &b.iRookValue, &b.iQueenValue, &b.iKingSafety,
                         &b.iRootRandomness, &b.iContempt, &b.iMoves, &b.iSeconds, &b.iIncrement, &b.iDepth,
                         &b.iNodeBudgetHundreds};
    for (int16_t* f : fields) *f = value;
    return b;
}

// Scores -100, 0 and 100 carry the values 100, 200 and 400. The lower span rises by 1 per point
// and the upper by 2, so a blend of the wrong pair shows up as a different number. iRampMoves
// stays 0, which keeps the move number out of the result until a test sets it.
OpponentRecord ThreeBlocks() {
    OpponentRecord r;
    std::memset(&r, 0, sizeof r);
    r.lower = Block(100);
    r.middle = Block(200);
    r.upper = Block(400);
    r.iLowerScore = -100;
    r.iMiddleScore = 0;
    r.iUpperScore = 100;
    return r;
}

}  // namespace

TEST(OpponentRecordTest, FileOrderSwapsTheNumbersOnly) {
    OpponentRecord r = ThreeBlocks();
    r.uRecordWord = 0x01020304;
    r.iRating = 1650;
    // The reserved words have two different bytes, so a swap would be noticed: 0x1122 would turn
    // into 0x2211.
    r.upper.iReserved14 = 0x1122;
    r.upper.bFlag = 1;
    r.upper.iReserved28 = 0x3344;
    r.iAnalysis = 0x0100;
    r.iThinkDelayMs = 0x0203;
    OpponentRecord copy = r;
    r.ToFileOrder();
    // The offsets pin the file layout: two 32-bit numbers, the upper block at 8, the lower block
    // at 72 and two 16-bit fields at 116 and 118. The memcmp lines pick out the fields that must
    // keep their bytes, iAnalysis included.
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&r);
    EXPECT_EQ(ReadBigEndian32(b), 0x01020304u);
    EXPECT_EQ(ReadBigEndian32(b + 4), 1650u);
    EXPECT_EQ(ReadBigEndian16(b + 8), 400);
    EXPECT_EQ(ReadBigEndian16(b + 72 + 22), 100);
    EXPECT_EQ(ReadBigEndian16(b + 116), 0x0203);
    EXPECT_EQ(std::memcmp(b + 8 + 14, &copy.upper.iReserved14, 2), 0);
    EXPECT_EQ(b[8 + 24], 1);
    EXPECT_EQ(std::memcmp(b + 8 + 28, &copy.upper.iReserved28, 2), 0);
    EXPECT_EQ(std::memcmp(b + 118, &copy.iAnalysis, 2), 0);
    r.ToHostOrder();
    EXPECT_EQ(std::memcmp(&r, &copy, sizeof r), 0);
}

TEST(OpponentRecordTest, PersonalityByScore) {
    OpponentRecord r = ThreeBlocks();
    struct Case {
        int32_t score, side, move;
        int16_t expected;
    };
    // Between two marks the blend is linear: 99 gives 200 + 200 * 99 / 100 = 398, and -99 gives
    // 100 + 100 * 1 / 100 = 101. Beyond the outer marks the end block is used unchanged, so 500
    // gives 400 and -300 gives 100. With side 0 the sign flips first: -50 becomes 50 and gives
    // 300.
    const Case cases[] = {
        {0, 1, 0, 200},    {100, 1, 0, 400},  {99, 1, 0, 398},  {50, 1, 0, 300},  {500, 1, 0, 400},
        {-100, 1, 0, 100}, {-50, 1, 0, 150},  {-99, 1, 0, 101}, {-300, 1, 0, 100},
        {100, 0, 0, 100},  {-50, 0, 0, 300},  // the score is turned to the engine's side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        PersonalityBlock out;
        ChoosePersonality(r, &out, c.move, c.score, c.side);
        EXPECT_EQ(out.iKnightValue, c.expected);
        EXPECT_EQ(out.iDepth, c.expected);
        EXPECT_EQ(out.iNodeBudgetHundreds, c.expected);
    }
    PersonalityBlock out;
    // Amplitude and reserved words are not blended. At 99 the upper block weighs almost fully, yet
    // both must come out as 0, and out starts uninitialised, so ChoosePersonality has to write
    // them itself.
    r.upper.iAmplitude = 50;
    r.upper.iReserved14 = 9;
    ChoosePersonality(r, &out, 0, 99, 1);
    EXPECT_EQ(out.iAmplitude, 0);
    EXPECT_EQ(out.iReserved14, 0);
}

TEST(OpponentRecordTest, InterpolationOverTheWholeRangeDoesNotOverflow) {
    OpponentRecord r = ThreeBlocks();
    // The widest spans a 16-bit field allows: the values differ by 65535 and the marks by 65534.
    // At score 32765 the product is 65533 * 65535, about 4.29 billion, which is past a signed
    // 32-bit range. The quotient truncates to 65533, and -32768 + 65533 = 32765.
    r.lower = Block(-32768);
    r.middle = Block(32767);
    r.iLowerScore = -32768;
    r.iMiddleScore = 32766;
    r.iUpperScore = 32767;
    PersonalityBlock out;
    ChoosePersonality(r, &out, 0, 32765, 1);
    EXPECT_EQ(out.iKnightValue, 32765);
    ChoosePersonality(r, &out, 0, 0, 1);
    EXPECT_EQ(out.iKnightValue, 0);
}

TEST(OpponentRecordTest, MoveNumberRamp) {
    OpponentRecord r = ThreeBlocks();
    r.iRampMoves = 20;
    EXPECT_EQ(AdjustedScore(r, 0, 30, 1), 30);
    // The ramp adds iLowerScore in proportion to the moves played: 30 + (-100) * 10 / 20 = -20.
    // From move 20 on the full -100 applies, so move 40 gives -70.
    EXPECT_EQ(AdjustedScore(r, 10, 30, 1), -20);
    EXPECT_EQ(AdjustedScore(r, 40, 30, 1), -70);
    // The score is turned to the side before the ramp is added: -30 - 100 = -130. The other order
    // would give 70.
    EXPECT_EQ(AdjustedScore(r, 40, 30, 0), -130);
    r.iRampMoves = 0;
    EXPECT_EQ(AdjustedScore(r, 40, 30, 1), 30);
    // A ramp of 1 is complete by move 5, so the sum is -64000 and has to stop at the 16-bit
    // minimum.
    r.iLowerScore = -32000;
    r.iRampMoves = 1;
    EXPECT_EQ(AdjustedScore(r, 5, -32000, 1), -32768);
}

TEST(OpponentRecordTest, LoadAppliesABoundedVariation) {
    OpponentRecord r = ThreeBlocks();
    r.lower.iAmplitude = 60;
    r.middle.iAmplitude = 120;
    r.upper.iAmplitude = 0;
    r.lower.iKingSafety = 0;
    std::vector<uint8_t> blob(3 * sizeof(OpponentRecord), 0);
    OpponentRecord stored = r;
    stored.ToFileOrder();
    // Only the third record is filled, so reading at any index but 2 would find zeros.
    std::memcpy(blob.data() + 2 * sizeof(OpponentRecord), &stored, sizeof stored);
    // A fixed seed makes the 200 random rounds repeatable.
    SeedRandom(99);
    for (int round = 0; round < 200; ++round) {
        LoadedOpponent loaded;
        ASSERT_TRUE(LoadedOpponent::LoadFromBytes(&loaded, blob.data(), static_cast<uint32_t>(blob.size()), 2));
        EXPECT_EQ(loaded.iMaxAmplitude, 120);
        int32_t sum = 0;
        for (int i = 0; i < 4; ++i) sum += loaded.aiVariation[i] < 0 ? -loaded.aiVariation[i] : loaded.aiVariation[i];
        // The four variations share one budget: their absolute values together stay within the
        // largest amplitude.
        EXPECT_LE(sum, 120);
        EXPECT_EQ(loaded.record.upper.iKnightValue, 400);  // amplitude 0: unchanged
        const int16_t* base = &r.middle.iKnightValue;
        const int16_t* varied = &loaded.record.middle.iKnightValue;
        for (int i = 0; i < 4; ++i) {
            // The middle block has the largest amplitude and takes the variation in full, with a
            // floor of 100: 200 - 120 = 80 becomes 100.
            int32_t want = base[i] + loaded.aiVariation[i];
            EXPECT_EQ(varied[i], want < 100 ? 100 : want);
            // The lower block has half the amplitude and takes half the variation, truncated
            // toward zero: -35 becomes -17. Its base is 100, so a negative variation ends at the
            // floor.
            int32_t half = (&r.lower.iKnightValue)[i] + 60 * loaded.aiVariation[i] / 120;
            EXPECT_EQ((&loaded.record.lower.iKnightValue)[i], half < 100 ? 100 : half);
        }
        // The lower king safety starts at 0, where a downward change would make it negative.
        EXPECT_GE(loaded.record.lower.iKingSafety, 0);
    }
    LoadedOpponent none;
    EXPECT_FALSE(LoadedOpponent::LoadFromBytes(&none, blob.data(), static_cast<uint32_t>(blob.size()), 3));
    EXPECT_FALSE(LoadedOpponent::LoadFromBytes(&none, blob.data(), static_cast<uint32_t>(blob.size()), -1));
    EXPECT_FALSE(LoadedOpponent::LoadFromBytes(&none, nullptr, 0, 0));
    // A missing record still plays: the fallback personality.
    EXPECT_EQ(none.record.iRating, 1200);
    EXPECT_EQ(none.record.middle.iQueenValue, 900);
    EXPECT_EQ(none.record.iBookKind, 0);
    EXPECT_GT(none.record.middle.iDepth, 0);
}

TEST(OpponentRecordTest, AllZeroAmplitudesLoadUnchanged) {
    OpponentRecord r = ThreeBlocks();
    OpponentRecord stored = r;
    stored.ToFileOrder();
    LoadedOpponent loaded;
    // 120 is the size of one record in bytes. With no amplitude set, the load must undo the byte
    // order and change nothing else.
    ASSERT_TRUE(LoadedOpponent::LoadFromBytes(&loaded, reinterpret_cast<const uint8_t*>(&stored), 120, 0));
    EXPECT_EQ(std::memcmp(&loaded.record, &r, sizeof r), 0);
    EXPECT_EQ(loaded.iMaxAmplitude, 0);
    for (int16_t v : loaded.aiVariation) EXPECT_EQ(v, 0);
}


TEST(OpponentRecordTest, TheFallbackPlaysWithTheEnginesOwnKingSafety) {
    // A missing or short blob gives the fallback personality; its king
    // safety is the engine's default weight (4), not a 25-fold one.
    LoadedOpponent loaded;
    EXPECT_FALSE(LoadedOpponent::LoadFromBytes(&loaded, nullptr, 0, 0));
    for (const PersonalityBlock* b : {&loaded.record.upper, &loaded.record.middle, &loaded.record.lower}) {
        EXPECT_EQ(b->iKingSafety, 4);
        EXPECT_EQ(b->iKnightValue, 300);
        EXPECT_EQ(b->iDepth, 4);
    }
}
