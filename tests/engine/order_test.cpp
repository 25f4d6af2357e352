// Exact output orders of the generators, castling conditions, evasions.
#include <gtest/gtest.h>

#include <vector>

#include "engine/board.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "tools/common/engine_fen.h"

namespace {

// Fixture for tests that compare whole move lists, order included. Each test loads a position,
// then asks one generator for its list and matches it word by word against moves built by hand. A
// test that loads nothing works on the starting position that NewBoard sets up.
class Order : public ::testing::Test {
 protected:
  void SetUp() override { b = NewBoard(); }
  void TearDown() override { DeleteBoard(b); }
  void Load(const char* fen) { ASSERT_EQ(0, SetFen(b, fen)); }
  std::vector<MoveWord> All() {
    MoveWord list[kMaxMoves];
    // The generator call is an argument, so it has filled the list before the vector copies from
    // it.
    return std::vector<MoveWord>(list, list + GenerateAllMoves(b, list));
  }
  std::vector<MoveWord> Legal() {
    MoveWord list[kMaxMoves];
    // The filter works in place: it moves the legal moves to the front of the same list and
    // returns how many are left.
    int32_t n = FilterLegalMoves(b, list, GenerateAllMoves(b, list));
    return std::vector<MoveWord>(list, list + n);
  }
  std::vector<MoveWord> Captures() {
    MoveWord list[kMaxMoves];
    int32_t n = b->iSideToMove == kWhite ? GenerateWhiteCaptures(b, list) : GenerateBlackCaptures(b, list);
    return std::vector<MoveWord>(list, list + n);
  }
  std::vector<MoveWord> Evasions() {
    MoveWord list[kMaxMoves];
    int32_t n = b->iSideToMove == kWhite ? GenerateWhiteEvasions(b, list) : GenerateBlackEvasions(b, list);
    return std::vector<MoveWord>(list, list + n);
  }
  // Builds an expected move word without looking at the board, so the caller must name the
  // captured piece and the promotion; both are part of the word and take part in the comparison.
  static MoveWord W(const char* o, const char* t, int32_t moving, int32_t captured = 0, uint32_t promo = 0) {
    return MakeMoveWord(Sq(o), Sq(t), moving, captured, promo);
  }
  EngineBoard* b = nullptr;
};

TEST_F(Order, StartPositionWhite) {
  std::vector<MoveWord> want;
  const char* files = "abcdefgh";
  // White runs from the a-file to the h-file, with the single step before the double step for each
  // pawn. That makes 16 pawn moves, and the four knight moves bring the total to 20.
  for (int f = 0; f < 8; ++f) {
    char o[3] = {files[f], '2', 0}, t3[3] = {files[f], '3', 0}, t4[3] = {files[f], '4', 0};
    want.push_back(W(o, t3, kWhitePawn));
    want.push_back(W(o, t4, kWhitePawn));
  }
  want.push_back(W("b1", "a3", kWhiteKnight));
  want.push_back(W("b1", "c3", kWhiteKnight));
  want.push_back(W("g1", "f3", kWhiteKnight));
  want.push_back(W("g1", "h3", kWhiteKnight));
  EXPECT_EQ(want, All());
  EXPECT_EQ(20, CountLegalMoves(b));
}

TEST_F(Order, StartPositionBlackIsScannedHighestFirst) {
  Load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
  std::vector<MoveWord> want;
  const char* files = "abcdefgh";
  // Black runs the other way, from h7 down to a7, and the knights follow suit: g8 before b8, and
  // for each knight the higher target square first.
  for (int f = 7; f >= 0; --f) {
    char o[3] = {files[f], '7', 0}, t6[3] = {files[f], '6', 0}, t5[3] = {files[f], '5', 0};
    want.push_back(W(o, t6, kBlackPawn));
    want.push_back(W(o, t5, kBlackPawn));
  }
  want.push_back(W("g8", "h6", kBlackKnight));
  want.push_back(W("g8", "f6", kBlackKnight));
  want.push_back(W("b8", "c6", kBlackKnight));
  want.push_back(W("b8", "a6", kBlackKnight));
  EXPECT_EQ(want, All());
}

TEST_F(Order, PromotionPushesBeforeCapturesHighestTargetFirst) {
  Load("r1r1k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  std::vector<MoveWord> want;
  // The push to b8 captures nothing, yet it belongs to the capture list because it promotes. With
  // three targets and four pieces each, twelve words are expected.
  for (const char* t : {"b8", "c8", "a8"}) {
    int32_t captured = t[0] == 'b' ? 0 : kBlackRook;
    for (uint32_t p : {kPromoteQueen, kPromoteRook, kPromoteBishop, kPromoteKnight})
      want.push_back(W("b7", t, kWhitePawn, captured, p));
  }
  EXPECT_EQ(want, Captures());
}

TEST_F(Order, BlackPromotionMirrorsWithTargetsLowestFirst) {
  Load("4k3/8/8/8/8/8/1p6/R1R1K3 b - - 0 1");
  std::vector<MoveWord> want;
  // After the push, a1 comes before c1: black's pawn captures take the lower target first,
  // although its pieces are scanned from the highest square.
  for (const char* t : {"b1", "a1", "c1"}) {
    int32_t captured = t[0] == 'b' ? 0 : kWhiteRook;
    for (uint32_t p : {kPromoteQueen, kPromoteRook, kPromoteBishop, kPromoteKnight})
      want.push_back(W("b2", t, kBlackPawn, captured, p));
  }
  EXPECT_EQ(want, Captures());
}

TEST_F(Order, CapturesByKindWithEnPassantAfterPawns) {
  // Black has just played d7-d5: e5 takes en passant, knight and queen take d5.
  Load("4k3/8/2p5/3pP3/8/2N5/8/3QK3 w - d6 0 1");
  ASSERT_EQ(Sq("d6"), *b->pEnPassant);
  // No ordinary pawn capture exists here, so en passant opens the list, ahead of the knight and
  // the queen. Its word names a captured pawn although d6 itself is empty.
  std::vector<MoveWord> want = {
      W("e5", "d6", kWhitePawn, kBlackPawn),      // en passant
      W("c3", "d5", kWhiteKnight, kBlackPawn),
      W("d1", "d5", kWhiteQueen, kBlackPawn),
  };
  EXPECT_EQ(want, Captures());
}

TEST_F(Order, BlackCapturesHighestPieceFirstLowestTargetFirst) {
  Load("4k3/3R1R2/8/8/8/2n2n2/3PNP1P/K7 b - - 0 1");
  // The knights take their lower target first, but the king lists f7 before d7. The rooks guard
  // each other along the seventh rank, so both king captures are illegal; they appear because this
  // generator does not test legality.
  std::vector<MoveWord> want = {
      W("f3", "d2", kBlackKnight, kWhitePawn),
      W("f3", "h2", kBlackKnight, kWhitePawn),
      W("c3", "e2", kBlackKnight, kWhiteKnight),
      W("e8", "f7", kBlackKing, kWhiteRook),
      W("e8", "d7", kBlackKing, kWhiteRook),
  };
  EXPECT_EQ(want, Captures());
}

TEST_F(Order, CastlingConditions) {
  Load("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  std::vector<MoveWord> all = All();
  ASSERT_GE(all.size(), 2u);
  // Castling moves close the list, king-side before queen-side, which lets the checks below look
  // only at the last two entries.
  EXPECT_EQ(kWhiteCastleKingSide, all[all.size() - 2]);
  EXPECT_EQ(kWhiteCastleQueenSide, all.back());

  // f1 attacked: king-side not generated at all.
  Load("4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1");
  all = All();
  EXPECT_EQ(kWhiteCastleQueenSide, all.back());
  // A king-side castle would stand directly before the queen-side one, so looking at this one slot
  // is enough.
  EXPECT_NE(kWhiteCastleKingSide, all[all.size() - 2]);

  // g1 attacked: generated, then removed by the legality filter.
  Load("4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1");
  all = All();
  EXPECT_EQ(kWhiteCastleKingSide, all[all.size() - 2]);
  std::vector<MoveWord> legal = Legal();
  EXPECT_EQ(kWhiteCastleQueenSide, legal.back());
  for (MoveWord m : legal) EXPECT_NE(kWhiteCastleKingSide, m);

  // b1 occupied blocks queen-side even though b1 is not crossed by the king.
  Load("r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1");
  // A queen-side castle would come after the king-side one, so a king-side move at the end proves
  // it is missing.
  EXPECT_EQ(kWhiteCastleKingSide, All().back());

  // Black castles mirrored, king-side first.
  Load("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
  all = All();
  EXPECT_EQ(kBlackCastleKingSide, all[all.size() - 2]);
  EXPECT_EQ(kBlackCastleQueenSide, all.back());
}

TEST_F(Order, DoubleCheckGivesKingMovesOnly) {
  // Rook e8 and bishop b4 both check the king on e1.
  Load("4r2k/8/8/8/1b6/8/3N4/R3K3 w Q - 0 1");
  ASSERT_TRUE(IsSideInCheck(b, kWhite));
  for (MoveWord m : Evasions()) EXPECT_EQ(static_cast<uint32_t>(kWhiteKing), MoveMoving(m)) << std::hex << m;
  // An empty list would let the loop above pass without testing anything.
  EXPECT_FALSE(Evasions().empty());
}

TEST_F(Order, KingCannotRetreatAlongTheCheckingRank) {
  // Rook a1 checks along the first rank; f1 lies on the line behind the king.
  Load("4k3/8/8/8/8/8/3PP3/r3K3 w - - 0 1");
  // The rook covers d1, own pawns fill d2 and e2, and no white piece can reach the squares between
  // a1 and e1. Only f2 is left once f1 is ruled out.
  std::vector<MoveWord> want = {W("e1", "f2", kWhiteKing)};
  EXPECT_EQ(want, Evasions());
}

TEST_F(Order, EvasionOrderCaptureInterposeKing) {
  // Bishop b4 checks e1 over d2 and c3: capture, pawn block, knight blocks, king steps.
  Load("4k3/8/8/8/1b6/P7/2P5/1N2K3 w - - 0 1");
  // King steps run from the lowest square up. d2 is missing from them because the bishop attacks
  // it.
  std::vector<MoveWord> want = {
      W("a3", "b4", kWhitePawn, kBlackBishop),
      W("c2", "c3", kWhitePawn),
      W("b1", "d2", kWhiteKnight),
      W("b1", "c3", kWhiteKnight),
      W("e1", "d1", kWhiteKing),
      W("e1", "f1", kWhiteKing),
      W("e1", "e2", kWhiteKing),
      W("e1", "f2", kWhiteKing),
  };
  EXPECT_EQ(want, Evasions());
}

TEST_F(Order, BlackEvasionsBlockHighestFirst) {
  // Bishop b5 checks e8 over d7 and c6; black blocks and steps highest first.
  Load("1n2k3/2p5/p7/1B6/8/8/8/4K3 b - - 0 1");
  // Compared with the white case, each group is listed from the highest square down: d7 before c6
  // for the knight, and f8, d8, f7, e7 for the king. d7 is no king step because the bishop covers
  // it.
  std::vector<MoveWord> want = {
      W("a6", "b5", kBlackPawn, kWhiteBishop),
      W("c7", "c6", kBlackPawn),
      W("b8", "d7", kBlackKnight),
      W("b8", "c6", kBlackKnight),
      W("e8", "f8", kBlackKing),
      W("e8", "d8", kBlackKing),
      W("e8", "f7", kBlackKing),
      W("e8", "e7", kBlackKing),
  };
  EXPECT_EQ(want, Evasions());
}

TEST_F(Order, FilterKeepsOrderAndEmptyStaysEmpty) {
  // A count of 0 must come back as 0; the single element is there because an array needs at least
  // one.
  MoveWord none[1] = {0};
  EXPECT_EQ(0, FilterLegalMoves(b, none, 0));
  // Pinned knight: its moves vanish, the others keep their order.
  Load("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
  std::vector<MoveWord> all = All(), legal = Legal(), expected;
  for (MoveWord m : all)
    if (MoveMoving(m) != static_cast<uint32_t>(kWhiteKnight)) expected.push_back(m);
  EXPECT_EQ(expected, legal);
}

TEST(Sort, SelectionSortFromTheTop) {
  MoveWord moves[4] = {1, 2, 3, 4};
  int32_t scores[4] = {5, 7, 5, 7};
  SortMovesByScore(moves, scores, 4);
  // Equal scores do not keep their input order: a stable sort would give 2, 4, 1, 3. Here the
  // first and last entries trade places and the middle stays, so 4 leads 2 and 3 leads 1.
  EXPECT_EQ((std::vector<MoveWord>{4, 2, 3, 1}), std::vector<MoveWord>(moves, moves + 4));
  EXPECT_EQ((std::vector<int32_t>{7, 7, 5, 5}), std::vector<int32_t>(scores, scores + 4));
  MoveWord one[1] = {9};
  int32_t s1[1] = {-3};
  SortMovesByScore(one, s1, 1);
  EXPECT_EQ(9u, one[0]);
}

}  // namespace
