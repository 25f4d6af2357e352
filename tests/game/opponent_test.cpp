#include "game/opponent.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/util/byteorder.h"
#include "framework/util/random.h"
#include "opponent_personalities.h"

namespace gametest {

// An opponent record from a row of the proposed table: the middle block as
// given, the upper (winning) block a little more careful, the lower (losing)
// block bolder.
inline OpponentRecord RecordFromRow(const PersonalityRow& row) {
    OpponentRecord r;
    std::memset(&r, 0, sizeof r);
    r.iRating = row.rating;
    PersonalityBlock base;
    std::memset(&base, 0, sizeof base);
    base.iKnightValue = 300;
    base.iBishopValue = 310;
    base.iRookValue = 500;
    base.iQueenValue = 900;
    base.iKingSafety = row.kingSafety;
    base.iRootRandomness = row.randomness;
    base.iContempt = row.contempt;
    base.iSeconds = row.seconds;
    base.iDepth = row.depth;
    base.iNodeBudgetHundreds = row.nodeHundreds;
    base.iAmplitude = row.amplitude;
    r.middle = base;
    r.middle.bFlag = static_cast<uint8_t>(row.ponder);
    r.upper = base;
    r.upper.iRootRandomness = static_cast<int16_t>(row.randomness / 2);
    r.lower = base;
    r.lower.iKingSafety = static_cast<int16_t>(row.kingSafety + 20);
    r.lower.iContempt = static_cast<int16_t>(-row.contempt);
    r.iUpperScore = 150;
    r.iMiddleScore = 0;
    r.iLowerScore = -150;
    r.iBookKind = row.bookKind;
    r.iBookDepth = row.bookDepth;
    r.iThinkDelayMs = row.thinkDelayMs;
    r.iAnalysis = row.index < 45 ? 1 : 0;
    return r;
}

}  // namespace gametest

namespace {

PersonalityBlock Block(int16_t value) {
    PersonalityBlock b;
    std::memset(&b, 0, sizeof b);
    int16_t* fields[] = {&b.iKnightValue, &b.iBishopValue, &b.iRookValue, &b.iQueenValue, &b.iKingSafety,
                         &b.iRootRandomness, &b.iContempt, &b.iMoves, &b.iSeconds, &b.iIncrement, &b.iDepth,
                         &b.iNodeBudgetHundreds};
    for (int16_t* f : fields) *f = value;
    return b;
}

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
    r.upper.iReserved14 = 0x1122;
    r.upper.bFlag = 1;
    r.upper.iReserved28 = 0x3344;
    r.iAnalysis = 0x0100;
    r.iThinkDelayMs = 0x0203;
    OpponentRecord copy = r;
    r.ToFileOrder();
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
    r.upper.iAmplitude = 50;
    r.upper.iReserved14 = 9;
    ChoosePersonality(r, &out, 0, 99, 1);
    EXPECT_EQ(out.iAmplitude, 0);
    EXPECT_EQ(out.iReserved14, 0);
}

TEST(OpponentRecordTest, InterpolationOverTheWholeRangeDoesNotOverflow) {
    OpponentRecord r = ThreeBlocks();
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
    EXPECT_EQ(AdjustedScore(r, 10, 30, 1), -20);
    EXPECT_EQ(AdjustedScore(r, 40, 30, 1), -70);
    EXPECT_EQ(AdjustedScore(r, 40, 30, 0), -130);
    r.iRampMoves = 0;
    EXPECT_EQ(AdjustedScore(r, 40, 30, 1), 30);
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
    std::memcpy(blob.data() + 2 * sizeof(OpponentRecord), &stored, sizeof stored);
    SeedRandom(99);
    for (int round = 0; round < 200; ++round) {
        LoadedOpponent loaded;
        ASSERT_TRUE(LoadedOpponent::LoadFromBytes(&loaded, blob.data(), static_cast<uint32_t>(blob.size()), 2));
        EXPECT_EQ(loaded.iMaxAmplitude, 120);
        int32_t sum = 0;
        for (int i = 0; i < 4; ++i) sum += loaded.aiVariation[i] < 0 ? -loaded.aiVariation[i] : loaded.aiVariation[i];
        EXPECT_LE(sum, 120);
        EXPECT_EQ(loaded.record.upper.iKnightValue, 400);  // amplitude 0: unchanged
        const int16_t* base = &r.middle.iKnightValue;
        const int16_t* varied = &loaded.record.middle.iKnightValue;
        for (int i = 0; i < 4; ++i) {
            int32_t want = base[i] + loaded.aiVariation[i];
            EXPECT_EQ(varied[i], want < 100 ? 100 : want);
            int32_t half = (&r.lower.iKnightValue)[i] + 60 * loaded.aiVariation[i] / 120;
            EXPECT_EQ((&loaded.record.lower.iKnightValue)[i], half < 100 ? 100 : half);
        }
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
    ASSERT_TRUE(LoadedOpponent::LoadFromBytes(&loaded, reinterpret_cast<const uint8_t*>(&stored), 120, 0));
    EXPECT_EQ(std::memcmp(&loaded.record, &r, sizeof r), 0);
    EXPECT_EQ(loaded.iMaxAmplitude, 0);
    for (int16_t v : loaded.aiVariation) EXPECT_EQ(v, 0);
}

TEST(OpponentRecordTest, ProposedPersonalitiesRiseWithStrength) {
    // The ratings are the pack's own.
    std::string path = std::string(BW_TEST_DATA) + "/../../assets/opponents/opponents.txt";
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr) << path;
    std::vector<int> ratings;
    char line[2048];
    while (std::fgets(line, sizeof line, f)) {
        int index = 0, rating = 0;
        char name[256];
        if (std::sscanf(line, "%d | %255[^|]| %d |", &index, name, &rating) == 3) ratings.push_back(rating);
    }
    std::fclose(f);
    ASSERT_EQ(ratings.size(), 45u);

    const auto& rows = gametest::kProposedPersonalities;
    ASSERT_EQ(sizeof rows / sizeof rows[0], 49u);
    for (int i = 0; i < 49; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].index, i);
        if (i < 45) {
            EXPECT_EQ(rows[i].rating, ratings[i]);
        }
        if (i > 0 && i < 45) {
            EXPECT_GE(rows[i].depth, rows[i - 1].depth);
            EXPECT_GE(rows[i].nodeHundreds, rows[i - 1].nodeHundreds);
            EXPECT_LE(rows[i].randomness, rows[i - 1].randomness);
        }
        OpponentRecord r = gametest::RecordFromRow(rows[i]);
        OpponentRecord stored = r;
        stored.ToFileOrder();
        LoadedOpponent loaded;
        ASSERT_TRUE(LoadedOpponent::LoadFromBytes(&loaded, reinterpret_cast<const uint8_t*>(&stored), 120, 0));
        EXPECT_EQ(loaded.record.iRating, rows[i].rating);
        EXPECT_GE(loaded.record.middle.iKnightValue, 100);
        EXPECT_LE(loaded.record.middle.iKnightValue, 300 + rows[i].amplitude / 2);
    }
}
