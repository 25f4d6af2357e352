#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bitboard.h"
#include "engine/eval.h"
#include "engine/text.h"
#include "search_fixture.h"

namespace {

class EvalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineForTest();
    board_ = NewBoard();
  }
  void TearDown() override { DeleteBoard(board_); }

  int32_t EvalFen(const std::string& fen, int32_t rootSide = -1) {
    EXPECT_EQ(SetFen(board_, fen), 0) << fen;
    g_iRootSideForEval = rootSide < 0 ? board_->iSideToMove : rootSide;
    return Evaluate(board_, -32767, 32767);
  }

  EngineBoard* board_ = nullptr;
};

std::string FenOf(const EngineBoard* b) {
  char text[128];
  return FormatFen(b, text, sizeof text);
}

// A few hundred positions: random games of varied length plus set-ups that
// reach the endgame rules.
std::vector<std::string> SamplePositions() {
  std::vector<std::string> out = {
      "k7/8/8/8/8/8/P7/K1B5 w - -",
      "8/8/8/4k3/8/8/8/R3K2b w - -",
      "4k3/8/8/8/4P3/8/8/R3K2r w - -",
      "8/5pk1/6p1/8/8/6P1/5PK1/8 w - -",
      "8/p7/8/8/8/8/1P6/k5K1 b - -",
      "8/8/1k6/8/8/8/6PP/6K1 w - -",
      "2k5/8/8/8/8/8/PPP5/6K1 w - -",
      "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 1",
      "6k1/5ppp/8/8/8/8/1B3PPP/6K1 w - -",
      "6k1/R7/8/8/8/8/5PPP/6K1 w - -",
      "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq -",
      "6k1/1b3ppp/8/8/8/8/5PPP/1B4K1 b - -",
  };
  EngineBoard* b = NewBoard();
  TestRng rng(12345);
  for (int i = 0; out.size() < 300 && i < 1000; i++) {
    int plies = 4 + static_cast<int>(rng.Next() % 120);
    RandomGame(b, rng, plies);
    out.push_back(FenOf(b));
  }
  DeleteBoard(b);
  return out;
}

TEST_F(EvalTest, StartPositionCostsTheRootSideItsEightPawns) {
  EXPECT_EQ(EvalFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 0), -20);
  // The same structure met again for the other root side must not reuse the entry.
  EXPECT_EQ(EvalFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 1), 20);
  ClearEvalHashes();
  EXPECT_EQ(EvalFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 1), 20);
}

TEST_F(EvalTest, TablesAreBuiltAsWritten) {
  EXPECT_EQ(g_aPieceSquare[0][kKindKnight][0][Sq("d4")], 7);
  EXPECT_EQ(g_aPieceSquare[1][kKindKnight][0][Sq("d5")], 7);
  EXPECT_EQ(g_aPieceSquare[0][kKindKing][2][Sq("e1")], 15);
  EXPECT_EQ(g_aPieceSquare[0][kKindKing][2][Sq("e4")], 0);
  EXPECT_EQ(g_aPieceSquare[0][kKindQueen][2][Sq("c7")], 1);
  EXPECT_EQ(g_aPieceSquare[0][kKindQueen][2][Sq("d3")], 4);
  EXPECT_EQ(g_aPieceSquare[0][kKindQueen][3][Sq("c2")], 2);
  EXPECT_EQ(g_aPieceSquare[0][kKindQueen][1][Sq("d1")], 0);
  EXPECT_EQ(g_aPieceSquare[0][kKindQueen][0][Sq("d1")], 2);
  EXPECT_EQ(g_aPieceSquare[0][kKindPawn][2][Sq("d6")], 18);
  EXPECT_EQ(g_aPieceSquare[1][kKindPawn][2][Sq("d3")], 18);
  EXPECT_EQ(g_aPieceSquare[0][kKindRook][2][Sq("a4")], 0);
  EXPECT_EQ(g_aPieceSquare[0][kKindRook][0][Sq("a4")], -2);
  EXPECT_EQ(g_aKingEnd[0][2][Sq("a4")], 5);
  EXPECT_EQ(g_aKingEnd[0][1][Sq("h4")], 5);
  EXPECT_EQ(g_aKingEnd[1][0][Sq("e4")], 30);
  EXPECT_EQ(g_aKingEnd[1][0][Sq("e5")], 20);
  EXPECT_EQ(g_aKingDangerBase[0][Sq("g1")], 0);
  EXPECT_EQ(g_aKingDangerBase[1][Sq("g8")], 0);
  EXPECT_EQ(g_aOutpost[0][Sq("d6")], 3);
  EXPECT_EQ(g_aOutpost[1][Sq("d3")], 3);
  EXPECT_EQ(g_aiOrderValue[kBlackQueen], 1000);
  EXPECT_EQ(g_aiOrderValue[kWhiteKing], 10000);
}

TEST_F(EvalTest, GamePhases) {
  struct Case { const char* fen; int32_t phase; };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 0},
      {"rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq -", 0},
      {"rnb1kbn1/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBN1 w - -", 1},
      {"r1b1kb1r/pppppppp/8/8/8/8/PPPPPPPP/R1B1KB1R w KQkq -", 1},
      {"rqb1k3/ppp5/8/8/8/8/PPP5/RQB1K3 w - -", 2},
      {"4k3/pppppppp/8/8/8/8/PPPPPPPP/R3K3 w - -", 3},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(SetFen(board_, c.fen), 0);
    EXPECT_EQ(GamePhase(board_), c.phase) << c.fen;
  }
}

TEST_F(EvalTest, DrawnEndings) {
  struct Case { const char* fen; bool drawn; };
  const Case cases[] = {
      {"k7/8/8/8/8/8/P7/K1B5 w - -", true},     // wrong bishop, king in front of the a-pawn
      {"k7/8/8/8/8/8/P7/KB6 w - -", false},     // right bishop
      {"7k/8/8/8/8/8/8/KNN5 w - -", false},     // two knights against a bare king
      {"7k/8/8/8/8/8/8/K6r w - -", false},      // rook against nothing
      {"b6k/8/8/8/8/8/8/K5R1 w - -", false},     // rook against bishop
      {"r6k/8/8/8/8/8/8/1K4R1 w - -", true},      // rook against rook
      {"4k3/8/8/8/4P3/8/8/R3K2r w - -", true},  // defending king in front of the single pawn
      {"8/4k3/8/8/8/8/8/2B1K3 b - -", true},    // a lone bishop
      {"8/4k3/8/8/8/pp6/8/2B1K3 w - -", true},  // bishop against two pawns
  };
  for (const Case& c : cases) {
    ASSERT_EQ(SetFen(board_, c.fen), 0) << c.fen;
    EXPECT_EQ(IsDrawnEnding(board_) != 0, c.drawn) << c.fen;
    g_iRootSideForEval = 0;
    int32_t v = Evaluate(board_, -32767, 32767);
    if (c.drawn) {
      EXPECT_EQ(v, 0) << c.fen;
    } else {
      EXPECT_NE(v, 0) << c.fen;
    }
  }
}

TEST_F(EvalTest, MaterialStandsForTwoKnights) {
  int32_t v = EvalFen("7k/8/8/8/8/8/8/KNN5 w - -");
  EXPECT_GT(v, 400);
}

TEST_F(EvalTest, ColourMirroredTwinsScoreTheSame) {
  const std::vector<std::string> positions = SamplePositions();
  ASSERT_GE(positions.size(), 250u);
  int checked = 0;
  for (const std::string& fen : positions) {
    if (SetFen(board_, fen) != 0) continue;
    for (int rootFlip = 0; rootFlip < 2; rootFlip++) {
      int32_t root = board_->iSideToMove ^ rootFlip;
      int32_t a = EvalFen(fen, root);
      std::string mirror = MirrorFen(fen);
      int32_t b = EvalFen(mirror, root ^ 1);
      ASSERT_EQ(a, b) << fen << " vs " << mirror;
    }
    checked++;
  }
  EXPECT_GE(checked, 250);
}

TEST_F(EvalTest, WarmAndColdHashesGiveTheSameScores) {
  const std::vector<std::string> positions = SamplePositions();
  std::vector<int32_t> cold;
  for (const std::string& fen : positions) {
    ClearEvalHashes();
    cold.push_back(SetFen(board_, fen) == 0 ? EvalFen(fen, 0) : 0);
  }
  // Warm: the hashes keep every entry of the earlier positions (and the
  // same pawns with other pieces around them).
  for (int pass = 0; pass < 2; pass++) {
    for (size_t i = 0; i < positions.size(); i++) {
      if (SetFen(board_, positions[i]) != 0) continue;
      ASSERT_EQ(EvalFen(positions[i], 0), cold[i]) << positions[i];
    }
  }
  // A piece in front of a pawn changes nothing in the pawn entry's use.
  ClearEvalHashes();
  int32_t blockedCold = EvalFen("4k3/8/8/8/3n4/3P4/8/4K3 w - -", 0);
  ClearEvalHashes();
  EvalFen("4k3/8/8/8/8/3P4/8/4K3 w - -", 0);
  EvalFen("4k3/8/8/8/8/3P4/8/n3K3 w - -", 0);
  EXPECT_EQ(EvalFen("4k3/8/8/8/3n4/3P4/8/4K3 w - -", 0), blockedCold);
}

TEST_F(EvalTest, LazyExitReturnsTheBoundAndTheMarginGrows) {
  ASSERT_EQ(SetFen(board_, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"), 0);
  g_iRootSideForEval = 0;
  g_iLazyMargin = 100;
  EXPECT_EQ(Evaluate(board_, 500, 600), 500);
  EXPECT_EQ(Evaluate(board_, -700, -600), -600);
  // A position whose piece terms differ from the cheap score raises the margin.
  ASSERT_EQ(SetFen(board_, "6k1/R7/8/8/8/8/5PPP/6K1 w - -"), 0);
  g_iLazyMargin = 0;
  Evaluate(board_, -32767, 32767);
  EXPECT_GT(g_iLazyMargin, 0);
}

TEST_F(EvalTest, KingAttackCountBeyondTheTableIsClamped) {
  // Fourteen queens round the black king: the attack count passes 63.
  int32_t v = EvalFen("k7/QQQQ4/QQQQ4/QQQ5/QQQ5/8/8/7K b - -");
  EXPECT_LT(v, -10000);
}

TEST_F(EvalTest, UnstoppablePawnRace) {
  // Pawn endings: a passed pawn outside the enemy king's square.
  int32_t v = EvalFen("8/8/8/8/8/7k/P7/6K1 w - -");
  EXPECT_GT(v, 300);
  int32_t m = EvalFen(MirrorFen("8/8/8/8/8/7k/P7/6K1 w - -"));
  EXPECT_EQ(v, m);
}

}  // namespace
