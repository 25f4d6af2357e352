// The board record, make/unmake edge cases, history and the draw tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/board.h"
#include "engine/bitboard.h"
#include "engine/keys.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "tools/common/engine_fen.h"

namespace {

// Gives each test a fresh board. Play stops before MakeMove when the move is refused, and takes a
// promotion piece for the tests that need one.
class Board : public ::testing::Test {
 protected:
  void SetUp() override { b = NewBoard(); }
  void TearDown() override { DeleteBoard(b); }
  void Play(const char* o, const char* t, uint32_t promo = 0) {
    MoveWord m = CreateMove(b, Sq(o), Sq(t), promo);
    ASSERT_NE(0u, m) << o << t;
    MakeMove(b, m);
  }
  EngineBoard* b = nullptr;
};

TEST_F(Board, NewBoardState) {
  EXPECT_EQ(kWhite, b->iSideToMove);
  EXPECT_EQ(15, *b->pCastle);
  EXPECT_EQ(0, *b->pEnPassant);
  EXPECT_EQ(0, *b->pFifty);
  EXPECT_EQ(0, b->pHistory->iLength);
  EXPECT_EQ(3970, b->iWhiteMaterial);
  EXPECT_EQ(3970, b->iBlackMaterial);
  EXPECT_EQ(32, b->iWhiteUnits);
  EXPECT_EQ(32, b->iBlackUnits);
  EXPECT_EQ(4, b->iWhiteMajors);
  EXPECT_EQ(4, b->iBlackMajors);
  EXPECT_EQ(4, b->iWhiteKingSquare);
  EXPECT_EQ(60, b->iBlackKingSquare);
  EXPECT_EQ(4, b->pHistory->iHeaderSize);
  EXPECT_EQ(0, b->pSearchMoves->aMoves[0]);
  // The key on the stack is kept up to date move by move, while ComputePositionKey builds it from
  // the position. Comparing the two, here and in later tests, reveals an update that was missed.
  EXPECT_EQ(ComputePositionKey(b), *b->pKey);
  EXPECT_EQ(0xFFFF00000000FFFFull, b->bbOccupied);
}

// The global is read when a game starts, so the board made in SetUp keeps 0 until NewGame. It is
// set back at the end because other tests share it; the checks are EXPECT so that a failure still
// reaches that line.
TEST_F(Board, DrawScoreSettingReachesNewGamesOnly) {
  g_iDrawScoreSetting = -25;
  EXPECT_EQ(0, b->pHistory->iDrawScore);
  NewGame(b);
  EXPECT_EQ(-25, b->pHistory->iDrawScore);
  g_iDrawScoreSetting = 0;
}

// 0x17 is not a piece code and SetPiece would refuse it, so it is written directly and the state
// derived again. The square must block lines, in the rotated boards too, without belonging to
// White.
TEST_F(Board, NonPieceCodeCountsAsOccupiedOnly) {
  b->aSquares[Sq("e4")] = 0x17;
  DeriveBoardState(b);
  EXPECT_TRUE(b->bbOccupied & SquareMask[Sq("e4")]);
  EXPECT_FALSE(b->bbWhitePieces & SquareMask[Sq("e4")]);
  EXPECT_TRUE(b->bbOccupiedFiles & SquareMask[RotateFiles[Sq("e4")]]);
}

TEST_F(Board, MoveWords) {
  EXPECT_EQ(0x2200031Cu, CreateMove(b, Sq("e2"), Sq("e4"), 0));
  // The low bits can be checked by hand: origin 12 times 64 plus target 28 is 796, or 0x31C.
  EXPECT_EQ(0x2200031Cu, MakeMoveWord(12, 28, kWhitePawn, 0, 0));
}

// After e2-e4 no black pawn stands on d4 or f4, so no square is set. After f7-f5 the white pawn on
// e5 is beside the pushed pawn, and f6 is set.
TEST_F(Board, EnPassantSquareOnlyWithAnEnemyPawnBeside) {
  Play("e2", "e4");
  EXPECT_EQ(0, *b->pEnPassant);
  Play("d7", "d5");
  Play("e4", "e5");
  Play("f7", "f5");
  EXPECT_EQ(Sq("f6"), *b->pEnPassant);
  EXPECT_EQ(ComputePositionKey(b), *b->pKey);
  // The key carries the f6 en-passant key.
  int32_t saved = *b->pEnPassant;
  *b->pEnPassant = 0;
  // The square is cleared only for this computation and put back at once, since the capture below
  // depends on it. The two keys must differ by exactly the f6 entry.
  uint64_t without = ComputePositionKey(b);
  *b->pEnPassant = saved;
  EXPECT_EQ(without ^ g_aEnPassantKeys[Sq("f6")], *b->pKey);
  MoveWord ep = CreateMove(b, Sq("e5"), Sq("f6"), 0);
  EXPECT_EQ(static_cast<uint32_t>(kBlackPawn), MoveCaptured(ep));
  MakeMove(b, ep);
  EXPECT_EQ(0, b->aSquares[Sq("f5")]);
  EXPECT_EQ(kWhitePawn, b->aSquares[Sq("f6")]);
  EXPECT_EQ(7, b->iNbrBlackPawns);
  // One pawn is worth 100, so 3970 becomes 3870.
  EXPECT_EQ(3870, b->iBlackMaterial);
}

// With no pawn on g7 the bishop has a clear diagonal from b2 to h8. Black's king and rook have not
// moved, so the right must go because of the capture on h8, and undo must bring it back.
TEST_F(Board, CapturingTheCornerRookTakesTheRight) {
  ASSERT_EQ(0, SetFen(b, "r3k2r/pppppp1p/8/8/8/8/PBPPPPPP/RN1QK2R w KQkq - 0 1"));
  MoveWord m = CreateMove(b, Sq("b2"), Sq("h8"), 0);
  ASSERT_NE(0u, m);
  MakeMove(b, m);
  EXPECT_EQ(15 & ~kCastleBlackKing, *b->pCastle);
  HistoryUndo(b);
  EXPECT_EQ(15, *b->pCastle);
}

TEST_F(Board, CastlingMovesTheRookEverywhere) {
  ASSERT_EQ(0, SetFen(b, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
  MoveWord m = CreateMove(b, Sq("e1"), Sq("g1"), 0);
  ASSERT_EQ(kWhiteCastleKingSide, m);
  MakeMove(b, m);
  EXPECT_EQ(kWhiteRook, b->aSquares[Sq("f1")]);
  EXPECT_EQ(0, b->aSquares[Sq("h1")]);
  EXPECT_EQ(kWhiteKing, b->aSquares[Sq("g1")]);
  // The rook is the second piece of the move, so its squares are checked in each kind of bitboard,
  // the rotated ones included; one left out would give wrong attacks later.
  EXPECT_EQ(SquareMask[Sq("a1")] | SquareMask[Sq("f1")], b->bbWhiteRooks);
  EXPECT_TRUE(b->bbWhitePieces & SquareMask[Sq("f1")]);
  EXPECT_FALSE(b->bbWhitePieces & SquareMask[Sq("h1")]);
  EXPECT_TRUE(b->bbOccupiedA1H8 & SquareMask[RotateA1H8[Sq("f1")]]);
  EXPECT_FALSE(b->bbOccupiedH1A8 & SquareMask[RotateH1A8[Sq("h1")]]);
  EXPECT_EQ(ComputePositionKey(b), *b->pKey);
  // The low two bits are White's rights. Both go, and 12 remains for Black.
  EXPECT_EQ(15 & ~3, *b->pCastle);
  EXPECT_EQ(Sq("g1"), b->iWhiteKingSquare);
}

// The move captures and promotes at once: the pawn's 100 goes, the knight's 300 comes, and Black
// loses its rook. Black is left with 0, so kings don't count as material.
TEST_F(Board, PromotionUpdatesCountsAndMaterial) {
  ASSERT_EQ(0, SetFen(b, "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1"));
  MoveWord m = CreateMove(b, Sq("a7"), Sq("b8"), kPromoteKnight);
  ASSERT_NE(0u, m);
  EXPECT_EQ(0u, CreateMove(b, Sq("a7"), Sq("b8"), 0));   // the promotion is required
  MakeMove(b, m);
  EXPECT_EQ(kWhiteKnight, b->aSquares[Sq("b8")]);
  EXPECT_EQ(0, b->iNbrWhitePawns);
  EXPECT_EQ(1, b->iNbrWhiteKnights);
  EXPECT_EQ(300, b->iWhiteMaterial);
  EXPECT_EQ(0, b->iBlackMaterial);
  EXPECT_EQ(0, *b->pFifty);
  EXPECT_EQ(ComputePawnKey(b), *b->pPawnKey);
}

// Plays and takes back each of the 48 legal moves and compares the record byte by byte. The
// pointers inside it are compared as values, so they too must return to their old places; the
// contents of the side buffers are not covered.
TEST_F(Board, UndoRestoresTheWholeRecord) {
  ASSERT_EQ(0, SetFen(b, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
  MoveWord list[kMaxMoves];
  int32_t n = FilterLegalMoves(b, list, GenerateAllMoves(b, list));
  ASSERT_EQ(48, n);
  // A plain copy of the record: it shares the board's side buffers, so it is
  // released as raw memory, never through FreeBoard.
  EngineBoard* before = static_cast<EngineBoard*>(std::malloc(sizeof(EngineBoard)));
  ASSERT_NE(before, nullptr);
  for (int32_t i = 0; i < n; ++i) {
    // Copied again for every move, so that damage done by one undo is reported for that move alone
    // and not for all that follow.
    std::memcpy(before, b, sizeof(EngineBoard));
    DoMove(b, list[i]);
    UndoMove(b, list[i]);
    // Only the scratch entries just above the tops may differ.
    const int top = StackTop(b) + 1;
    // DoMove wrote its new entries one above the tops, and undo only lowers the tops. Those five
    // entries are copied across so that the comparison ignores them.
    before->aKeyStack[top] = b->aKeyStack[top];
    before->aPawnKeyStack[top] = b->aPawnKeyStack[top];
    before->aCastleStack[top] = b->aCastleStack[top];
    before->aFiftyStack[top] = b->aFiftyStack[top];
    before->aEnPassantStack[top] = b->aEnPassantStack[top];
    EXPECT_EQ(0, std::memcmp(before, b, sizeof(EngineBoard))) << std::hex << list[i];
  }
  std::free(before);
}

// The two tests count differently. IsRepetitionOrFifty answers 1 as soon as a position returns,
// after one cycle of four plies, while IsRepetitionDraw and IsGameOver wait for the fourth
// occurrence, after three cycles.
TEST_F(Board, SearchAndGameRepetitionTests) {
  const char* cycle[4][2] = {{"g1", "f3"}, {"g8", "f6"}, {"f3", "g1"}, {"f6", "g8"}};
  int ply = 0;
  auto playCycle = [&] {
    for (auto& mv : cycle) {
      Play(mv[0], mv[1]);
      ++ply;
    }
  };
  playCycle();
  EXPECT_EQ(1, IsRepetitionOrFifty(b));
  EXPECT_EQ(0, IsRepetitionDraw(b));
  playCycle();   // third occurrence of the start position
  EXPECT_EQ(0, IsRepetitionDraw(b));
  EXPECT_EQ(0, IsGameOver(b));
  playCycle();   // fourth
  EXPECT_EQ(1, IsRepetitionDraw(b));
  EXPECT_EQ(4, IsGameOver(b));
  playCycle();   // fifth: still a repetition
  EXPECT_EQ(1, IsRepetitionDraw(b));
  EXPECT_EQ(4, IsGameOver(b));
  EXPECT_EQ(16, ply);
}

TEST_F(Board, RepetitionNeverLooksBelowTheFirstEntry) {
  // The counter says 90 plies, but the stack holds only the set-up position. A search going back
  // by the counter alone would read below the first entry.
  ASSERT_EQ(0, SetFen(b, "4k3/8/8/8/8/8/8/4K2R w - - 90 1"));
  EXPECT_EQ(0, IsRepetitionOrFifty(b));
  EXPECT_EQ(0, IsRepetitionDraw(b));
  Play("h1", "h2");
  EXPECT_EQ(0, IsRepetitionOrFifty(b));
}

TEST_F(Board, FiftyCounterAndSearchDraw) {
  ASSERT_EQ(0, SetFen(b, "4k3/8/8/8/8/8/8/4K2R w - - 99 1"));
  Play("h1", "h2");
  EXPECT_EQ(100, *b->pFifty);
  EXPECT_EQ(1, IsRepetitionOrFifty(b));
  EXPECT_EQ(5, IsGameOver(b));
}

TEST_F(Board, HistoryUndoRedo) {
  MoveWord m1 = CreateMove(b, Sq("e2"), Sq("e4"), 0);
  MakeMove(b, m1);
  MoveWord m2 = CreateMove(b, Sq("e7"), Sq("e5"), 0);
  MakeMove(b, m2);
  EXPECT_EQ(m2, HistoryUndo(b));
  EXPECT_EQ(m1, HistoryUndo(b));
  EXPECT_EQ(0u, HistoryUndo(b));
  EXPECT_EQ(m1, HistoryRedo(b));
  // The length still includes the undone e7-e5, whereas the move number counts only moves on the
  // board. Playing d7-d5 instead cuts that tail off, so both become 2 and redo finds nothing.
  EXPECT_EQ(2, HistoryLength(b));
  EXPECT_EQ(1, HistoryMoveNumber(b));
  MakeMove(b, CreateMove(b, Sq("d7"), Sq("d5"), 0));
  EXPECT_EQ(0u, HistoryRedo(b));
  EXPECT_EQ(HistoryMoveNumber(b), HistoryLength(b));
  EXPECT_EQ(2, StackTop(b));
}

TEST_F(Board, GameStopsAtTheBoardsCapacity) {
  const char* cycle[4][2] = {{"g1", "f3"}, {"g8", "f6"}, {"f3", "g1"}, {"f6", "g8"}};
  // Repeating the knight cycle fills the game. The repetition result it soon reaches doesn't stop
  // CreateMove or MakeMove; only the capacity does.
  for (int ply = 0; ply < kMaxGamePlies; ++ply) {
    auto& mv = cycle[ply % 4];
    MoveWord m = CreateMove(b, Sq(mv[0]), Sq(mv[1]), 0);
    ASSERT_NE(0u, m) << ply;
    MakeMove(b, m);
  }
  EXPECT_EQ(kMaxGamePlies, HistoryMoveNumber(b));
  // The next move is refused and nothing is written.
  auto& next = cycle[kMaxGamePlies % 4];
  // Built by hand because CreateMove returns 0 at the limit. It names a black knight, which
  // matches the cycle only while kMaxGamePlies is odd, so look here when changing that constant.
  MoveWord word = MakeMoveWord(Sq(next[0]), Sq(next[1]), kBlackKnight, 0, 0);
  EXPECT_EQ(0, ValidMove(b, word));
  EXPECT_EQ(0u, CreateMove(b, Sq(next[0]), Sq(next[1]), 0));
  EXPECT_EQ(0, InitQuickValidMove(b));
  MakeMove(b, word);
  EXPECT_EQ(kMaxGamePlies, HistoryMoveNumber(b));
  EXPECT_EQ(kMaxGamePlies, StackTop(b));
  // Taking a move back makes room again.
  EXPECT_NE(0u, HistoryUndo(b));
  // The move taken back fits again and fills the game to its limit, so the second redo has nothing
  // left to play.
  EXPECT_NE(0u, HistoryRedo(b));
  EXPECT_EQ(0u, HistoryRedo(b));
  // The legality probe still has head-room above the last accepted ply.
  EXPECT_LE(kMaxGamePlies + 1 + kMaxPly, kStackEntries);
}

}  // namespace
