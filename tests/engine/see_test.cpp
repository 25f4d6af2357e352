#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/order.h"
#include "engine/search.h"
#include "search_fixture.h"

namespace {

class SeeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineForTest();
    board_ = NewBoard();
  }
  void TearDown() override { DeleteBoard(board_); }
  EngineBoard* board_ = nullptr;
};

TEST_F(SeeTest, ExchangeCases) {
  struct Case { const char* fen; const char* from; const char* to; int32_t see; };
  const Case cases[] = {
      {"4k3/8/2p5/3q4/4P3/8/8/4K3 w - -", "e4", "d5", 900},      // pawn takes a queen defended by a pawn
      {"4k3/8/2p5/3p4/8/8/8/3QK3 w - -", "d1", "d5", -800},      // queen takes a pawn defended by a pawn
      {"4k3/8/8/3p4/8/8/8/3QK3 w - -", "d1", "d5", 100},         // undefended pawn
      {"4k3/8/2p5/8/8/8/8/3QK3 w - -", "d1", "d5", -900},        // quiet move onto a pawn's square
      {"4k3/8/8/8/8/8/8/3QK3 w - -", "d1", "d5", 0},             // quiet move to a safe square
      {"3rk3/3r4/8/3p4/8/8/3R4/3RK3 w - -", "d2", "d5", -400},   // rook behind rook on the file, both sides
      {"3rk3/8/8/3p4/8/8/3R4/3RK3 w - -", "d2", "d5", 100},      // the second rook backs the first
      {"3rk3/3r4/8/3p4/8/8/8/3RK3 w - -", "d1", "d5", -400},     // one rook against two
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5", "d6", 100},        // en passant
  };
  for (const Case& c : cases) {
    ASSERT_EQ(SetFen(board_, c.fen), 0) << c.fen;
    EngineBoard before;
    std::memcpy(&before, board_, sizeof before);
    EXPECT_EQ(StaticExchange(board_, Sq(c.from), Sq(c.to)), c.see) << c.fen;
    EXPECT_EQ(std::memcmp(&before, board_, sizeof before), 0) << "board changed: " << c.fen;
  }
}

TEST_F(SeeTest, KingOnTheTargetIsTheWholeGame) {
  ASSERT_EQ(SetFen(board_, "4k3/8/8/3n4/4P3/8/8/4K3 w - -"), 0);
  board_->aSquares[Sq("d5")] = kBlackKing;   // only an illegal line reaches this
  EXPECT_EQ(StaticExchange(board_, Sq("e4"), Sq("d5")), 32767);
}

TEST_F(SeeTest, LeastValuableAttackers) {
  ASSERT_EQ(SetFen(board_, "4k3/8/2n5/3r4/4P3/2N5/1B6/3QK3 b - -"), 0);
  EXPECT_EQ(LeastValuableWhiteAttacker(board_, Sq("d5")), Sq("e4"));
  ASSERT_EQ(SetFen(board_, "4k3/8/2n5/3r4/8/2N5/1B6/3QK3 b - -"), 0);
  EXPECT_EQ(LeastValuableWhiteAttacker(board_, Sq("d5")), Sq("c3"));
  EXPECT_EQ(LeastValuableBlackAttacker(board_, Sq("d4")), Sq("c6"));
  EXPECT_EQ(LeastValuableBlackAttacker(board_, Sq("h1")), 64);
}

}  // namespace

namespace {

// Generates the captures of the side to move at ply 2 and filters them.
std::vector<MoveWord> Filtered(EngineBoard* b, int32_t alpha, int32_t* result = nullptr) {
  b->aPlyListStart[2] = 0;
  MoveWord* list = b->aMoveStack;
  int32_t n = b->iSideToMove ? GenerateBlackCaptures(b, list) : GenerateWhiteCaptures(b, list);
  int32_t kept = FilterQuiesceMoves(b, 2, n, alpha);
  if (result) *result = kept;
  return kept > 0 ? std::vector<MoveWord>(list, list + kept) : std::vector<MoveWord>();
}

TEST_F(SeeTest, CaptureFilter) {
  // Pawn takes a defended queen: kept (1000 exceeds 100). Queen takes a
  // defended pawn: exchange 100 - 1000, dropped.
  ASSERT_EQ(SetFen(board_, "4k3/2p5/3q4/4P3/3p4/2p5/8/Q3K3 w - -"), 0);
  std::vector<MoveWord> kept = Filtered(board_, -32767);
  const MoveWord pxq = CreateMove(board_, Sq("e5"), Sq("d6"), 0);
  const MoveWord qxp = CreateMove(board_, Sq("a1"), Sq("c3"), 0);
  ASSERT_TRUE(pxq && qxp);
  EXPECT_NE(std::find(kept.begin(), kept.end(), pxq), kept.end());
  EXPECT_EQ(std::find(kept.begin(), kept.end(), qxp), kept.end());
  EXPECT_EQ(board_->aSortScores[std::find(kept.begin(), kept.end(), pxq) - kept.begin()], 1000);
  // Far below alpha a small capture is not worth looking at.
  kept = Filtered(board_, 5000);
  EXPECT_EQ(std::find(kept.begin(), kept.end(), pxq), kept.end());

  // Promotions: only the queen enters the capture search, also without a capture.
  ASSERT_EQ(SetFen(board_, "4k3/1P6/8/8/8/8/8/4K3 w - -"), 0);
  kept = Filtered(board_, -32767);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(MovePromotion(kept[0]), static_cast<uint32_t>(kPromoteQueen));
  EXPECT_EQ(board_->aSortScores[0], 970 - 100);
}

TEST_F(SeeTest, CapturableKingEndsTheCaptureSearch) {
  ASSERT_EQ(SetFen(board_, "4k3/8/8/8/8/8/4r3/4K3 w - -"), 0);
  board_->iSideToMove = 1;
  // White to move would be in check; with black to move the king is en prise.
  int32_t kept = 0;
  Filtered(board_, 0, &kept);
  EXPECT_EQ(kept, -1);
  board_->aPlyListStart[1] = 0;
  g_iQuiesceDepth = 0;
  g_iQuiesceLimit = 5;
  EXPECT_EQ(Quiesce(board_, 1, -32767, 32767), 32767);
}

}  // namespace
