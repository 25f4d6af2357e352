// The ladder: round windows, beaten flags, outcomes and the finals.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/championship.h"
#include "game/save_block.h"

namespace {

// The ladder only points to the block and picks profile 2 through iSlot, while the fixture owns
// the block. R() reaches the same record directly, so a test can set a level without playing up to
// it, and it keeps working when iSlot is made invalid.
struct LadderFixture : ::testing::Test {
    void SetUp() override {
        block.reset(new SaveBlock);
        block->SetDefault();
        ladder.iSlot = 2;
        ladder.iOutcome = 0;
        ladder.pBlock = block.get();
        std::strcpy(block->profiles[2].szName, "Ada");
    }
    ChampionshipRecord& R() { return block->profiles[2].championship; }
    std::unique_ptr<SaveBlock> block;
    ChampionshipLadder ladder;
};

}  // namespace

TEST_F(LadderFixture, RoundWindowsOverlapAndFinalsStandAlone) {
    struct Case {
        int16_t level;
        std::vector<int32_t> want;
    } cases[] = {
        {0, {0, 1, 2, 3}},      {1, {2, 3, 4, 5}},      {5, {10, 11, 12, 13}}, {6, {14}},
        {7, {15, 16, 17, 18}},  {8, {17, 18, 19, 20}},  {13, {29}},            {14, {30, 31, 32, 33}},
        {19, {40, 41, 42, 43}}, {20, {44}},             {21, {}},
    };
    for (const Case& c : cases) {
        R().iLevel = c.level;
        int32_t out[4] = {-1, -1, -1, -1};
        int32_t n = Ladder::GetRoundOpponents(ladder, out);
        EXPECT_EQ(std::vector<int32_t>(out, out + n), c.want) << c.level;
    }
    R().iLevel = 8;
    EXPECT_EQ(Ladder::GetClub(ladder), 1);
}

TEST_F(LadderFixture, ARoundNeedsAllFourAndThenMovesOn) {
    R().iLevel = 2;
    // A slot other than 0 makes the reset at the end of the round visible.
    R().iChosenSlot = 3;
    for (int32_t slot : {0, 2, 3}) {
        Ladder::ResetOutcome(ladder);
        Ladder::RecordWin(ladder, slot);
        EXPECT_EQ(Ladder::GetOutcome(ladder), kLadderNoAdvance);
        EXPECT_EQ(R().iLevel, 2);
    }
    uint8_t flags[4];
    ASSERT_EQ(Ladder::GetRoundBeatenFlags(ladder, flags), 4);
    // The flags are packed into one number, 13, in which only slot 1 is missing.
    EXPECT_EQ(flags[0] + flags[1] * 2 + flags[2] * 4 + flags[3] * 8, 1 + 4 + 8);
    Ladder::RecordWin(ladder, 2);  // again: still one missing
    EXPECT_EQ(Ladder::GetOutcome(ladder), kLadderNoAdvance);
    Ladder::RecordWin(ladder, 1);
    EXPECT_EQ(Ladder::GetOutcome(ladder), kLadderRoundComplete);
    EXPECT_EQ(R().iLevel, 3);
    EXPECT_EQ(R().iChosenSlot, 0);
    for (uint8_t b : R().abBeaten) EXPECT_EQ(b, 0);
}

TEST_F(LadderFixture, FinalsWinTheClubsAndTheLastOneStays) {
    struct Case {
        int16_t level;
        int32_t outcome;
        int16_t next;
    } cases[] = {{6, kLadderClub1Won, 7}, {13, kLadderClub2Won, 14}, {20, kLadderClub3Won, 20}};
    for (const Case& c : cases) {
        // The win of the case before may leave its flag behind, and each final has to start
        // unbeaten.
        std::memset(R().abBeaten, 0, 4);
        R().iLevel = c.level;
        // In the last case the level is already 20 here, so reaching the last level is not enough;
        // its opponent must be beaten.
        EXPECT_FALSE(Ladder::IsCompleted(ladder));
        uint8_t flags[4];
        EXPECT_EQ(Ladder::GetRoundBeatenFlags(ladder, flags), 1);
        Ladder::RecordWin(ladder, 0);
        EXPECT_EQ(Ladder::GetOutcome(ladder), c.outcome);
        EXPECT_EQ(R().iLevel, c.next);
    }
    // There is no level after 20, so the record stays there and the ladder now counts as
    // completed.
    EXPECT_TRUE(Ladder::IsCompleted(ladder));
}

TEST_F(LadderFixture, SideChoiceTotalsAndAnUnusableSlot) {
    struct Case {
        int16_t level, slot;
        bool black;
    } cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, true}, {1, 2, false}, {5, 1, true}, {6, 0, false}, {8, 0, true}};
    for (const Case& c : cases) {
        R().iLevel = c.level;
        Ladder::SetChosenOpponent(ladder, c.slot);
        EXPECT_EQ(Ladder::HumanPlaysBlack(ladder), c.black) << c.level << " " << c.slot;
    }
    R().iLevel = 9;
    R().levelTotals[7].iWon = 2;
    R().levelTotals[9].iLost = 3;
    R().levelTotals[13].iTied = 1;
    R().levelTotals[14].iWon = 50;  // next club
    // Level 9 belongs to club 1, whose levels run from 7 to 13. The sum takes in both ends and
    // leaves out level 14.
    GameTotals club = Ladder::GetClubTotals(ladder);
    EXPECT_EQ(club.iWon, 2);
    EXPECT_EQ(club.iLost, 3);
    EXPECT_EQ(club.iTied, 1);
    EXPECT_EQ(Ladder::GetLevelTotals(ladder).iLost, 3);

    ladder.iSlot = -1;
    Ladder::RecordWin(ladder, 0);  // no profile: nothing to change, no crash
    int32_t out[4];
    EXPECT_EQ(Ladder::GetRoundOpponents(ladder, out), 4);  // level 0 by default
    R().iLevel = 40;  // damaged record
    ladder.iSlot = 2;
    // A level beyond the ladder is left as it is and not clamped, and it yields no opponents.
    Ladder::RecordWin(ladder, 0);
    EXPECT_EQ(R().iLevel, 40);
    EXPECT_EQ(Ladder::GetRoundOpponents(ladder, out), 0);
}
