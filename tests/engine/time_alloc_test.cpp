#include <gtest/gtest.h>

#include "engine/host.h"
#include "engine/search.h"
#include "engine/time_alloc.h"
#include "search_fixture.h"

namespace {

class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_iEngineTimeMs = 0;
    ResetEngineForTest();
    board_ = NewBoard();
    g_bPonder = 0;
  }
  void TearDown() override {
    DeleteBoard(board_);
    g_iEngineTimeMs = 0;
    g_bStopSearch = 0;
  }
  int32_t Target(int32_t movesPlayed) {
    board_->pHistory->iCurrent = movesPlayed;
    AllocateTime(board_);
    return g_iTargetTime;
  }
  EngineBoard* board_ = nullptr;
};

TEST_F(TimeTest, WorkedTargets) {
  struct Case { int32_t moves, seconds, inc, played; int32_t target; };
  const Case cases[] = {
      {40, 300, 0, 0, 750},     // 30000 / 40
      {0, 120, 2, 100, 600},    // 50 full moves: 12000 / 30 + 200, cap 6000
      {0, 120, 2, 101, 600},
      {40, 1, 0, 0, 5},         // 100 cs: 2, halved three times, raised to 5
      {0, 60, 0, 0, 150},       // 6000 / 40
      {0, 60, 0, 78, 3000},     // 39 full moves: one move left, capped at half the base
      {20, 8, 0, 0, 20},        // 800 / 20 = 40, halved once below 10 s
  };
  for (const Case& c : cases) {
    EngineSetLevel(c.moves, c.seconds, c.inc, 10);
    EXPECT_EQ(Target(c.played), c.target) << c.moves << " " << c.seconds << " " << c.played;
  }
  // Base 150 cs, 40 moves: 3 before the halvings, 0 after, raised to 5.
  g_iMovesToGo = 40;
  g_iBaseTime = 150;
  g_aiIncrement[0] = g_aiIncrement[1] = 0;
  g_iFixedTime = 0;
  EXPECT_EQ(Target(0), 5);
  EngineSetLevelFixedTime(10);
  EXPECT_EQ(Target(0), 1000);
  EXPECT_EQ(g_iDepthLimit, 768);
}

TEST_F(TimeTest, NodeIntervalTest) {
  EngineSetLevel(40, 300, 0, 10);
  AllocateTime(board_);
  board_->iStartClock = HostClock();
  g_bStopSearch = 0;
  g_iEngineTimeMs = 7490;
  CheckTime(board_);
  EXPECT_EQ(g_bStopSearch, 0);
  g_iEngineTimeMs = 7500;
  g_bPonder = 1;
  CheckTime(board_);
  EXPECT_EQ(g_bStopSearch, 0);   // a ponder search never stops on time
  g_bPonder = 0;
  CheckTime(board_);
  EXPECT_EQ(g_bStopSearch, 1);
}

// An iteration has just ended with the given root list and best move.
void PrepareIteration(EngineBoard* b, int32_t depth, int32_t bestScore, int32_t second) {
  g_iIterationDepth = depth;
  b->iRootMoveCount = 2;
  b->pRootMoves->aEntries[0] = {0x2200031C, 0, bestScore};
  b->pRootMoves->aEntries[1] = {0x2200030C, 0, second};
  b->aPv[0][0] = 0x2200031C;
  b->aPvLength[0] = 1;
  b->iBestScore = bestScore;
  b->iRootSide = 0;
  b->iStartClock = 0;
  g_bStopSearch = 0;
}

TEST_F(TimeTest, EasyMoveStopsAfterAnEighth) {
  g_iMovesToGo = 0;
  g_iFixedTime = 0;
  g_iTargetTime = 500;
  g_aiLastScore[0] = 10000;   // keeps the other rules quiet
  g_iEasyMove = 0;
  PrepareIteration(board_, 24, 300, 150);
  g_iEngineTimeMs = 620;   // 62 cs
  CheckStopAfterIteration(board_, 300);
  EXPECT_EQ(g_iEasyMove, 0x2200031Cu);
  EXPECT_EQ(g_bStopSearch, 0);
  PrepareIteration(board_, 36, 300, 150);
  g_iEngineTimeMs = 630;   // 63 cs: past 500 / 8
  CheckStopAfterIteration(board_, 300);
  EXPECT_EQ(g_bStopSearch, 1);
  // Pondering or a fixed time: no end-of-iteration rule at all.
  PrepareIteration(board_, 36, 300, 150);
  g_iFixedTime = 1000;
  CheckStopAfterIteration(board_, 300);
  EXPECT_EQ(g_bStopSearch, 0);
  g_iFixedTime = 0;
}

TEST_F(TimeTest, ScoreDropKeepsTheSearchGoingPastTwoThirds) {
  g_iTargetTime = 900;
  g_iFixedTime = 0;
  g_iEasyMove = 0;
  g_aiLastScore[0] = 100;
  PrepareIteration(board_, 48, 75, 0);   // fell by 25
  g_iEngineTimeMs = 6100;
  CheckStopAfterIteration(board_, 75);
  EXPECT_EQ(g_bStopSearch, 0);
  PrepareIteration(board_, 48, 85, 0);   // fell by 15 only
  CheckStopAfterIteration(board_, 85);
  EXPECT_EQ(g_bStopSearch, 1);
  // The last score of the other side is not this side's.
  g_aiLastScore[1] = 100;
  g_aiLastScore[0] = 1000;
  PrepareIteration(board_, 48, 85, 0);
  CheckStopAfterIteration(board_, 85);
  EXPECT_EQ(g_bStopSearch, 0);
}

TEST_F(TimeTest, RecaptureStopsAfterAQuarter) {
  g_iTargetTime = 800;
  g_iFixedTime = 0;
  g_iEasyMove = 0;
  g_aiLastScore[0] = 0;
  // The game's last move captured on e4; the best move takes back there.
  board_->pHistory->iCurrent = 1;
  board_->pHistory->aMoves[0] = MakeMoveWord(Sq("d5"), Sq("e4"), kBlackPawn, kWhitePawn, 0);
  PrepareIteration(board_, 36, 5, 0);
  board_->aPv[0][0] = MakeMoveWord(Sq("d3"), Sq("e4"), kWhitePawn, kBlackPawn, 0);
  g_iEngineTimeMs = 2010;
  CheckStopAfterIteration(board_, 5);
  EXPECT_EQ(g_bStopSearch, 1);
  PrepareIteration(board_, 36, 5, 0);
  board_->aPv[0][0] = MakeMoveWord(Sq("d3"), Sq("e4"), kWhitePawn, kBlackPawn, 0);
  g_iEngineTimeMs = 1990;
  g_aiLastScore[0] = 40;   // and the score fell: no two-thirds stop either
  CheckStopAfterIteration(board_, 5);
  EXPECT_EQ(g_bStopSearch, 0);
}

TEST(TimeText, Formats) {
  EXPECT_STREQ(FormatTimeText(0, 5), "0.05");
  EXPECT_STREQ(FormatTimeText(100, 5999 + 100), "59.99");
  EXPECT_STREQ(FormatTimeText(0, 6000), "1:00");
  EXPECT_STREQ(FormatTimeText(0, 12345), "2:03");
}

}  // namespace
