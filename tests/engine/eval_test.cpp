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

namespace {

// How a case reads the term it pins.
enum class Probe {
  kPieces,           // EvaluatePieces with an empty pawn entry: with - without
  kPiecesPawnEntry,  // EvaluatePieces with the position's own pawn entry minus an empty one
  kWhitePawns,       // EvaluateWhitePawns, the engine's root side black
  kEightPawns,       // EvaluateWhitePawns with white as root side minus black as root side
  kWhiteShelter,     // WhiteKingShelter
  kWhiteAttack,      // EvaluatePieces' white attack count
  kMinorMajority,
  kKingCorners,
  kBishopPair,
};

struct TermCase {
  const char* term;
  Probe probe;
  const char* fen;
  const char* without;  // the same position without the term's feature, or null
  int32_t value;        // worked out by hand from the weights and rules
};

// Phase 3 throughout unless a case says otherwise (few units on the board).
const TermCase kTermCases[] = {
    // Rook files: Rd1 behind its own Bd2 (the same mobility either way); the
    // "without" board adds a white pawn on d4, which takes the file bonus away.
    {"rook on open file", Probe::kPieces, "4k3/8/8/8/8/8/3B4/3R3K w - -", "4k3/8/8/8/3P4/8/3B4/3R3K w - -", 21},
    {"rook on half-open file", Probe::kPieces, "4k3/3p4/8/8/8/8/3B4/3R3K w - -",
     "4k3/3p4/8/8/3P4/8/3B4/3R3K w - -", 5},
    // d6 is backward (c5 beside it, d5 attacked by e4, defended by nothing).
    {"half-open file on a weak pawn", Probe::kPiecesPawnEntry, "4k3/8/3p4/2p5/4P3/8/3B4/3R3K w - -", nullptr, 5},
    {"rook behind its passed pawn", Probe::kPiecesPawnEntry, "4k3/8/8/P7/8/8/8/R3K3 w - -", nullptr, 10},
    // Whole piece scores: Ra7 alone has table 0, mobility 7 + 7, open file 21,
    // seventh 32 and the ending's 20. With Rc7 beside it: a7 mobility 2 + 7,
    // c7 table 1 and mobility 7 + 7, two open files, and each rook 32 + 10
    // for the other heavy piece + 20.
    {"rook on the seventh, whole score", Probe::kPieces, "7k/R7/8/8/8/8/8/K7 w - -", nullptr, 14 + 21 + 52},
    {"two rooks on the seventh, whole score", Probe::kPieces, "7k/R1R5/8/8/8/8/8/K7 w - -", nullptr,
     9 + 1 + 14 + 42 + 2 * (32 + 10 + 20)},
    // Seventh rank: Ra7 with the black king on h8 (eighth) or h6 (not); a
    // black knight on c7 shuts out the ending bonus and fixes the mobility.
    {"rook on the seventh", Probe::kPieces, "7k/R1n5/8/8/8/8/8/7K w - -", "8/R1n5/7k/8/8/8/8/7K w - -", 32},
    {"rook on the seventh, ending, king cut off", Probe::kPieces, "7k/R7/8/8/8/8/8/7K w - -",
     "8/R7/7k/8/8/8/8/7K w - -", 32 + 20},
    // Outposts on d6 (value 3): c7 holds a black pawn that can attack it (or
    // a knight, which cannot, where the diagonal must stay blocked the same).
    {"knight outpost, undefended", Probe::kPieces, "7k/8/3N4/8/8/8/8/K7 w - -", "7k/2p5/3N4/8/8/8/8/K7 w - -", 5 * 3},
    {"knight outpost, one defender", Probe::kPieces, "7k/8/3N4/4P3/8/8/8/K7 w - -",
     "7k/2p5/3N4/4P3/8/8/8/K7 w - -", 10 * 3},
    {"knight outpost, two defenders", Probe::kPieces, "7k/8/3N4/2P1P3/8/8/8/K7 w - -",
     "7k/2p5/3N4/2P1P3/8/8/8/K7 w - -", 15 * 3},
    {"bishop outpost, undefended", Probe::kPieces, "7k/2n5/3B4/8/8/8/8/K7 w - -", "7k/2p5/3B4/8/8/8/8/K7 w - -", 2 * 3},
    {"bishop outpost, defended", Probe::kPieces, "7k/2n5/3B4/4P3/8/8/8/K7 w - -", "7k/2p5/3B4/4P3/8/8/8/K7 w - -",
     4 * 3},
    // Ba7 shut in by b6 and c7 (moving c7 to c6 frees it; a7 is no outpost).
    {"trapped bishop", Probe::kPieces, "7k/B1p5/1p6/8/8/8/8/K7 w - -", "7k/B7/1pp5/8/8/8/8/K7 w - -", -110},
    {"trapped bishop, black", Probe::kPieces, "k7/8/8/8/8/1P6/b1P5/7K w - -", "k7/8/8/8/8/1PP5/b7/7K w - -", 110},
    // Tropism: Nf6 two squares from the king on h8; Rg1 one file away with
    // no own pawn ahead, none with a pawn on g2.
    {"knight tropism", Probe::kWhiteAttack, "7k/8/5N2/8/8/8/8/K7 w - -", nullptr, 3},
    {"rook tropism", Probe::kWhiteAttack, "7k/8/8/8/8/8/8/K5R1 w - -", "7k/8/8/8/8/8/6P1/K5R1 w - -", 3},
    // Pawn structure, white's score alone. e4 alone: free to advance 1,
    // table 10, isolated e-file 16, passed on the fourth rank 30.
    {"lone passed pawn", Probe::kWhitePawns, "4k3/8/8/8/4P3/8/8/4K3 w - -", nullptr, 1 + 10 - 16 + 30},
    // Isolated with an enemy pawn ahead: half the penalty, not passed.
    {"isolated pawn facing a pawn", Probe::kWhitePawns, "4k3/4p3/8/8/4P3/8/8/4K3 w - -", nullptr, 1 + 10 - 8},
    // d5 e5: per pawn free 1, table 10, beside 1, passed 60, connected 20.
    {"connected passed pawns", Probe::kWhitePawns, "4k3/8/8/3PP3/8/8/8/4K3 w - -", nullptr, 2 * (1 + 10 + 1 + 60 + 20)},
    // e3 e4: e4 free 1; tables 4 + 10; isolated 2 x 16; doubled 2 x 5;
    // e4 passed 30; two isolated pawns cost 2 more.
    {"doubled isolated pawns", Probe::kWhitePawns, "4k3/8/8/8/4P3/4P3/8/4K3 w - -", nullptr, 1 + 14 - 32 - 10 + 30 - 2},
    // e2 e3 e4: three doubled cost 5 more, three isolated 8.
    {"tripled pawns", Probe::kWhitePawns, "4k3/8/8/8/4P3/4P3/4P3/4K3 w - -", nullptr, 1 + 14 - 48 - 15 + 30 - 8 - 5},
    // c4 d3 against e5: c4 free 1, table 8, passed 30, defended by d3 5;
    // d3 table 4, backward (d4 attacked once, defended never: 12).
    {"backward pawn", Probe::kWhitePawns, "4k3/8/8/4p3/2P5/3P4/8/4K3 w - -", nullptr, 1 + 8 + 30 + 5 + 4 - 12},
    // d3 behind c4 with d4 attacked by c5 and e5 and defended by nobody: 13;
    // c4 is blocked and covered by d3. Tables 8 + 4.
    {"backward pawn, two attackers", Probe::kWhitePawns, "4k3/8/8/2p1p3/2P5/3P4/8/4K3 w - -", nullptr, 8 + 4 - 13},
    // c4 d3 e3 against e5: d4 attacked once and defended once by e3: 6. All
    // three free to advance 3, tables 8 + 4 + 4, d3 and e3 beside 2, c4
    // passed 30 and defended 5; e3 has e5 ahead, so it is not backward.
    {"backward pawn, attacked as often as defended", Probe::kWhitePawns, "4k3/8/8/4p3/2P5/3PP3/8/4K3 w - -", nullptr,
     3 + 16 + 2 + 35 - 6},
    // a2 h2: each free 1, isolated 10, passed on the second rank 20; passed
    // on both wings 50; two isolated pawns 2.
    {"passed pawns on both wings", Probe::kWhitePawns, "4k3/8/8/8/8/8/P6P/4K3 w - -", nullptr, 2 - 20 + 40 + 50 - 2},
    {"all eight pawns kept by the root side", Probe::kEightPawns, "4k3/8/8/8/8/8/PPPPPPPP/4K3 w - -", nullptr, -20},
    // King shelter (danger, before the weight): Kg1 behind f2 g2 h2.
    {"shelter, pawns at home", Probe::kWhiteShelter, "6k1/8/8/8/8/8/5PPP/6K1 w - -", nullptr, 0},
    // f2 0, g3 4, h4 8: 12 / 4.
    {"shelter, pawns pushed", Probe::kWhiteShelter, "6k1/8/8/8/7P/6P1/5P2/6K1 w - -", nullptr, 3},
    // Kg1 bare against a king on b8: open f-h files 3 x (4 + 4); missing f,
    // g, h pawns 12 + 20 + 12: 68 / 4.
    {"shelter, opposite wings, no pawns", Probe::kWhiteShelter, "1k6/8/8/8/8/8/8/6K1 w - -", nullptr, 17},
    // Ke1 with the black king on g8: d2 d3 e2 e3 empty 16, no black d or e
    // pawn 16, base 8: 40 / 4.
    {"shelter, king in the centre", Probe::kWhiteShelter, "6k1/8/8/8/8/8/8/4K3 w - -", nullptr, 10},
    // Kg3 has left the back ranks: the base 15 / 4.
    {"shelter, king out", Probe::kWhiteShelter, "6k1/8/8/8/8/6K1/8/8 w - -", nullptr, 3},
    // Minor pieces: equal majors and one minor more; a rook against two.
    {"minor-piece majority", Probe::kMinorMajority, "4k3/8/8/8/8/8/8/1N2K3 w - -", nullptr, 140},
    {"two minors against a rook", Probe::kMinorMajority, "4k3/8/8/8/8/8/8/R3K1nb w - -", nullptr, -140},
    {"one minor against a rook", Probe::kMinorMajority, "4k3/8/8/8/8/8/8/R3K2n w - -", nullptr, 0},
    {"bishop pair", Probe::kBishopPair, "4k3/8/8/8/8/8/8/2B1KB2 w - -", nullptr, 20},
    {"three bishops are no pair", Probe::kBishopPair, "4k3/8/8/8/8/8/8/2BBKB2 w - -", nullptr, 0},
    {"black bishop pair", Probe::kBishopPair, "2b1kb2/8/8/8/8/8/8/4K3 w - -", nullptr, -20},
    {"rook shut in by its king", Probe::kKingCorners, "4k3/8/8/8/8/8/8/5K1R w - -", nullptr, -50},
    {"black rook shut in by its king", Probe::kKingCorners, "rk6/8/8/8/8/8/8/4K3 w - -", nullptr, 50},
    {"fianchetto bishop", Probe::kKingCorners, "6k1/8/8/8/8/8/6B1/6K1 w - -", nullptr, 3},
    {"hole at g2 against a queen", Probe::kKingCorners, "q5k1/8/8/8/8/5p2/8/6K1 w - -", nullptr, -20},
};

int32_t ReadTerm(EngineBoard* b, const char* fen, Probe probe) {
  EXPECT_EQ(SetFen(b, fen), 0) << fen;
  const int32_t phase = GamePhase(b);
  PawnHashEntry none = {};
  PawnHashEntry entry = {};
  int32_t wa = 0, ba = 0;
  g_iRootSideForEval = 1;
  switch (probe) {
    case Probe::kPieces:
      return EvaluatePieces(b, &none, phase, &wa, &ba);
    case Probe::kPiecesPawnEntry:
      EvaluateWhitePawns(b, phase, &entry);
      EvaluateBlackPawns(b, phase, &entry);
      return EvaluatePieces(b, &entry, phase, &wa, &ba) - EvaluatePieces(b, &none, phase, &wa, &ba);
    case Probe::kWhitePawns:
      return EvaluateWhitePawns(b, phase, &entry);
    case Probe::kEightPawns: {
      const int32_t asBlack = EvaluateWhitePawns(b, phase, &entry);
      g_iRootSideForEval = 0;
      return EvaluateWhitePawns(b, phase, &entry) - asBlack;
    }
    case Probe::kWhiteShelter:
      return WhiteKingShelter(b);
    case Probe::kWhiteAttack:
      EvaluatePieces(b, &none, phase, &wa, &ba);
      return wa;
    case Probe::kMinorMajority:
      return MinorMajorityTerm(b);
    case Probe::kKingCorners:
      return KingCornerTerms(b);
    case Probe::kBishopPair:
      return BishopPairTerm(b);
  }
  return 0;
}

}  // namespace

TEST_F(EvalTest, EachTermHasTheValueWorkedOutByHand) {
  for (const TermCase& c : kTermCases) {
    SCOPED_TRACE(c.term);
    int32_t value = ReadTerm(board_, c.fen, c.probe);
    if (c.without) value -= ReadTerm(board_, c.without, c.probe);
    EXPECT_EQ(value, c.value) << c.fen;
  }
}

TEST_F(EvalTest, TheKingAttackProductUsesUnitsTableAndDanger) {
  // A queen and a rook for white (units 15), a rook for black (5): 20.
  ASSERT_EQ(SetFen(board_, "r5k1/8/8/8/8/8/8/Q5KR w - -"), 0);
  KingHashEntry ke = {};
  ke.iBlackDanger = 6;
  ke.iWhiteDanger = 3;
  // attack[5] = 8, black danger doubled by white's queen: 20 * 8 * 12 / 64 = 30;
  // attack[2] = 2, white danger single: 20 * 2 * 3 / 64 = 1 (truncated).
  EXPECT_EQ(KingAttackTerm(board_, 5, 2, &ke), 30 - 1);
  // Counts beyond the table read its last entry, 34: 20 * 34 * 12 / 64 = 127.
  EXPECT_EQ(KingAttackTerm(board_, 70, 0, &ke), 127);
  // Inside Evaluate, with the shelter from the king hash.
  ke = {};
  EvaluateKingShelter(board_, &ke);
  EXPECT_EQ(ke.iWhiteDanger, WhiteKingShelter(board_));
  EXPECT_EQ(ke.iBlackDanger, BlackKingShelter(board_));
}

TEST_F(EvalTest, ThePawnTermsSeeOnlyPawnsSoACachedEntryMatchesAFreshOne) {
  // A knight standing in front of d3 (or not): the pawn hash keys the pawns
  // and the phase only, so the pawn score must not depend on the knight. If
  // "empty" in front of a pawn counted every piece, the entry cached from
  // one of these positions would give the other a wrong score.
  const char* blocked = "r3k3/8/8/8/3n4/3P4/8/R3K3 w - -";
  const char* clear = "r3k3/8/8/8/8/3P4/n7/R3K3 w - -";
  PawnHashEntry a = {}, b = {};
  ASSERT_EQ(SetFen(board_, blocked), 0);
  ASSERT_EQ(GamePhase(board_), 3);
  ASSERT_EQ(IsDrawnEnding(board_), 0);  // the pawn hash is reached
  g_iRootSideForEval = 0;
  const int32_t blockedPawns = EvaluateWhitePawns(board_, 3, &a);
  ASSERT_EQ(SetFen(board_, clear), 0);
  EXPECT_EQ(EvaluateWhitePawns(board_, 3, &b), blockedPawns);
  EXPECT_EQ(a.bbWhitePassed, b.bbWhitePassed);
  EXPECT_EQ(a.uWhiteWeakFiles, b.uWhiteWeakFiles);

  ClearEvalHashes();
  const int32_t cold = EvalFen(blocked, 0);
  ClearEvalHashes();
  EvalFen(clear, 0);
  ASSERT_GT(g_EvalCounters.uPawnProbes, 0u);
  EXPECT_EQ(EvalFen(blocked, 0), cold);
}
