// The exported board interface: set-up validation, game end, range checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/engine.h"
#include "tools/common/engine_fen.h"
#include "engine/movegen.h"

namespace {

// Gives each test its own board in the start position, so tests can edit or play on it without
// affecting one another.
class Api : public ::testing::Test {
 protected:
  void SetUp() override { b = NewBoard(); }
  void TearDown() override { DeleteBoard(b); }
  // CreateMove returns 0 for a move it refuses, and the assertion then leaves Play before MakeMove
  // sees that word. It leaves only Play, not the calling test, which carries on with the position
  // unchanged.
  void Play(const char* o, const char* t) {
    uint32_t m = CreateMove(b, Sq(o), Sq(t), 0);
    ASSERT_NE(0u, m) << o << t;
    MakeMove(b, m);
  }
  EngineBoard* b = nullptr;
};

TEST_F(Api, NewBoardAnswers) {
  EXPECT_EQ(0, IsGameOver(b));
  EXPECT_EQ(0, HistoryLength(b));
  EXPECT_EQ(0, HistoryMoveNumber(b));
  int32_t wq = 0, wk = 0, bq = 0, bk = 0;
  GetCastle(b, &wq, &wk, &bq, &bk);
  // Each right comes back as 1 or 0, so a sum of 4 means that both sides may still castle both
  // ways.
  EXPECT_EQ(1, wq + wk + bq + bk == 4 ? 1 : 0);
  EXPECT_EQ(0, GetEnpassant(b));
  EXPECT_EQ(0, GetColor(b));
  EXPECT_EQ(0, InCheck(b));
  EXPECT_EQ(kWhiteKing, GetPiece(b, Sq("e1")));
  EXPECT_EQ(kBlackQueen, GetPiece(b, Sq("d8")));
}

TEST_F(Api, CreateMoveValidates) {
  EXPECT_EQ(0x2200031Cu, CreateMove(b, Sq("e2"), Sq("e4"), 0));
  EXPECT_EQ(0u, CreateMove(b, Sq("e2"), Sq("e5"), 0));
  EXPECT_EQ(0u, CreateMove(b, Sq("e3"), Sq("e4"), 0));     // empty origin
  EXPECT_EQ(0u, CreateMove(b, Sq("e7"), Sq("e5"), 0));     // wrong side
  // A promotion piece is accepted only where a pawn promotes; on any other move it makes the
  // request invalid instead of being ignored.
  EXPECT_EQ(0u, CreateMove(b, Sq("e2"), Sq("e4"), kPromoteQueen));   // superfluous promotion
  Play("e2", "e4");
  Play("d7", "d5");
  Play("e4", "e5");
  Play("f7", "f5");
  // The captured pawn stands on f5 while the target f6 is empty. The captured code in the word,
  // 0x21, therefore cannot come from the target square, which the next check confirms holds 0.
  uint32_t ep = CreateMove(b, Sq("e5"), Sq("f6"), 0);
  EXPECT_EQ(0x21u, (ep >> 16) & 0x3F);
  EXPECT_EQ(0, GetPiece(b, Sq("f6")));
}

TEST_F(Api, QuickValidMoveUsesTheListOfTheLastInit) {
  // Fills the list that QuickValidMove searches and returns its length, which the caller passes
  // back as the last argument. The start position has 20 moves: 16 by pawns and 4 by knights.
  int32_t n = InitQuickValidMove(b);
  EXPECT_EQ(20, n);
  EXPECT_EQ(1, QuickValidMove(b, Sq("e2"), Sq("e4"), 0, n));
  EXPECT_EQ(1, QuickValidMove(b, Sq("g1"), Sq("f3"), 0, n));
  EXPECT_EQ(0, QuickValidMove(b, Sq("e2"), Sq("e5"), 0, n));
  // With a length of 0 no entry is looked at, so even a legal move is reported as invalid.
  EXPECT_EQ(0, QuickValidMove(b, Sq("e2"), Sq("e4"), 0, 0));
  EXPECT_EQ(1, QuickValidMove(b, Sq("e2"), Sq("e4"), 0, 1 << 30));   // clamped, never read past the list
  EXPECT_EQ(0, QuickValidMove(b, -1, Sq("e4"), 0, n));
  EXPECT_EQ(0, QuickValidMove(b, Sq("e2"), 64, 0, n));
}

TEST_F(Api, SquaresAreRangeChecked) {
  // Off the board GetPiece gives 0, the same answer as for an empty square, so a caller can't tell
  // the two apart by the result.
  EXPECT_EQ(0, GetPiece(b, -1));
  EXPECT_EQ(0, GetPiece(b, 64));
  EXPECT_EQ(0u, CreateMove(b, -1, Sq("e4"), 0));
  EXPECT_EQ(0u, CreateMove(b, Sq("e2"), 64, 0));
  EXPECT_EQ(0u, CreateMove(b, 1000, -1000, 0));
  EXPECT_EQ(-1, SetPiece(b, -1, kWhiteQueen));
  EXPECT_EQ(-1, SetPiece(b, 64, kWhiteQueen));
  EXPECT_EQ(-1, SetEnpassant(b, -1));
  EXPECT_EQ(-1, SetEnpassant(b, 64));
  // Square 0 is a1, which can't be an en-passant square, so the value is free to mean that there
  // is none and must be accepted.
  EXPECT_EQ(0, SetEnpassant(b, 0));
  // Has no expectation: the check is that null outputs are skipped and the call returns.
  GetCastle(b, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(Api, SetPieceAcceptsOnlyPieceCodes) {
  StartEditMode(b);
  // The codes go onto the same square one after another, so the order matters: 0x26 comes last and
  // is what d4 must still hold after all the refusals below.
  for (int32_t code : {0, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26})
    EXPECT_EQ(0, SetPiece(b, Sq("d4"), code)) << code;
  // 0x111 has the valid code 0x11 in its low byte, so this row fails if the value is narrowed to
  // the board's 8-bit squares before it is checked.
  for (int32_t code : {0x10, 0x17, 0x1F, 0x20, 0x27, 0x31, 0x01, -1, 0x111, 0x7F, 0x80})
    EXPECT_EQ(-1, SetPiece(b, Sq("d4"), code)) << code;
  EXPECT_EQ(kBlackKing, GetPiece(b, Sq("d4")));   // the last accepted code stays
}

TEST_F(Api, SetPieceRefusesPawnsOnTheBackRanks) {
  StartEditMode(b);
  // A refusal must leave the square as it was, so the rook on a1 is read back afterwards.
  EXPECT_EQ(-1, SetPiece(b, Sq("a1"), kWhitePawn));
  EXPECT_EQ(kWhiteRook, GetPiece(b, Sq("a1")));
  EXPECT_EQ(-1, SetPiece(b, Sq("h8"), kWhitePawn));
  EXPECT_EQ(-1, SetPiece(b, Sq("h1"), kBlackPawn));
  EXPECT_EQ(0, SetPiece(b, Sq("a2"), kWhitePawn));
}

// One position and the result SetFen must give for it: 0 when the set-up is accepted, -1 when it
// is refused.
struct SetupCase {
  const char* what;
  const char* fen;
  int32_t verdict;
};

class SetupTable : public ::testing::TestWithParam<SetupCase> {};

TEST_P(SetupTable, EndEditModeVerdict) {
  EngineBoard* b = NewBoard();
  EXPECT_EQ(GetParam().verdict, SetFen(b, GetParam().fen)) << GetParam().what;
  DeleteBoard(b);
}

// Most limits are tested from both sides. Fifteen queens and a king make 16 men and pass, while 17
// men fail; nine pawns fail although the side has only ten men. In the queens row the black pawns
// on a7 and b7 shield the king on a8 from the a-file and the long diagonal; without them Black
// would be in check with White to move. The two positions with a rook on e1 differ only in the
// side to move, and that alone decides between -1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Faults, SetupTable,
    ::testing::Values(
        SetupCase{"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
        SetupCase{"no white king", "4k3/8/8/8/8/8/8/8 w - - 0 1", -1},
        SetupCase{"no black king", "8/8/8/8/8/8/8/4K3 w - - 0 1", -1},
        SetupCase{"empty board", "8/8/8/8/8/8/8/8 w - - 0 1", -1},
        SetupCase{"two white kings", "4k3/8/8/8/8/8/8/K3K3 w - - 0 1", -1},
        SetupCase{"two black kings", "k3k3/8/8/8/8/8/8/4K3 b - - 0 1", -1},
        SetupCase{"17 white men", "4k3/8/8/8/N7/8/PPPPPPPP/RNBQKBNR w - - 0 1", -1},
        SetupCase{"17 black men", "rnbqkbnr/pppppppp/8/n7/8/8/8/4K3 b - - 0 1", -1},
        SetupCase{"16 men, 15 queens", "k7/pp6/8/8/8/8/QQQQQQQQ/QQQQQQQK w - - 0 1", 0},
        SetupCase{"9 white pawns", "4k3/8/8/8/P7/8/PPPPPPPP/4K3 w - - 0 1", -1},
        SetupCase{"9 black pawns", "4k3/pppppppp/8/p7/8/8/8/4K3 w - - 0 1", -1},
        SetupCase{"side not to move in check", "4k3/8/8/8/8/8/8/4KR2 w - - 0 1", 0},
        SetupCase{"black in check, white to move", "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", -1},
        SetupCase{"black in check, black to move", "4k3/8/8/8/8/8/8/4R1K1 b - - 0 1", 0},
        SetupCase{"kings side by side", "8/8/8/3kK3/8/8/8/8 w - - 0 1", -1}));

// The generated list is measured before illegal moves are filtered out, since that longer list is
// the one the fixed array has to hold. The lower bound of 200 keeps the test meaningful: if the
// position produced few moves, staying under kMaxMoves would prove little.
TEST_F(Api, AcceptedSetUpsFitTheMoveLists) {
  // Fifteen queens spread for the most moves: about the largest list an accepted set-up makes.
  ASSERT_EQ(0, SetFen(b, "6k1/1QQ1Q3/Q6Q/5QK1/Q5Q1/4Q3/1Q5Q/3QQQ1Q w - - 0 1"));
  MoveWord list[kMaxMoves];
  int32_t n = GenerateAllMoves(b, list);
  EXPECT_GT(n, 200) << n;
  EXPECT_LT(n, kMaxMoves);
  EXPECT_GT(InitQuickValidMove(b), 0);
}

TEST_F(Api, PawnsOnTheBackRanksAreRefused) {
  for (const char* sq : {"a1", "h1", "c8"}) {
    for (int32_t pawn : {kWhitePawn, kBlackPawn}) {
      // Starts every round from a valid board, because the previous round ended with a refused
      // one.
      ASSERT_EQ(0, SetFen(b, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
      StartEditMode(b);
      // Written straight into the array so that EndEditMode has to find the pawn by itself. Only
      // the square changes here; none of the derived state is updated.
      b->aSquares[Sq(sq)] = static_cast<int8_t>(pawn);   // past SetPiece's own check
      EXPECT_EQ(-1, EndEditMode(b)) << sq;
    }
  }
}

// After a refusal the board must act as if it had no moves until a valid set-up arrives: the query
// functions return 0, and MakeMove and the history do nothing.
TEST_F(Api, RefusedSetUpTakesNoMoves) {
  // 62 queens: accepted by SetPiece, refused by EndEditMode.
  StartEditMode(b);
  ClearBoard(b);
  // Squares 0 to 31 get white queens and 32 to 63 black ones. The kings then replace the queens on
  // a1 and h8, which leaves 31 queens a side.
  for (int s = 0; s < 64; ++s) SetPiece(b, s, s < 32 ? kWhiteQueen : kBlackQueen);
  SetPiece(b, Sq("a1"), kWhiteKing);
  SetPiece(b, Sq("h8"), kBlackKing);
  EXPECT_EQ(-1, EndEditMode(b));
  EXPECT_EQ(0, InitQuickValidMove(b));
  EXPECT_EQ(0, ValidMove(b, 0x2200031Cu));
  EXPECT_EQ(0u, CreateMove(b, Sq("b1"), Sq("b2"), 0));
  EXPECT_EQ(0, IsGameOver(b));
  // The word is built by hand because CreateMove returns 0 here and could not supply one. MakeMove
  // must turn it down itself, which shows as an empty history.
  MakeMove(b, MakeMoveWord(Sq("d1"), Sq("d2"), kWhiteQueen, kWhiteQueen, 0));
  EXPECT_EQ(0, HistoryLength(b));
  EXPECT_EQ(0u, HistoryRedo(b));
  // A valid set-up afterwards plays again.
  ASSERT_EQ(0, SetFen(b, "4k3/8/8/8/8/8/8/4K2R w K - 0 1"));
  // Castling needs the pieces, the right and a playable board together, so a non-zero word shows
  // that the refusal has left nothing behind.
  EXPECT_NE(0u, CreateMove(b, Sq("e1"), Sq("g1"), 0));
}

// SetFen drops rights that have no king and rook at home: from KQkq only White's queen side
// survives, as a1 holds the only rook. SetCastle in edit mode stores what it is given, so Black's
// king-side right stays although h8 is empty.
TEST_F(Api, CastleRightsReducedToThePieces) {
  ASSERT_EQ(0, SetFen(b, "4k3/8/8/8/8/8/8/R3K3 w KQkq - 0 1"));
  int32_t wq, wk, bq, bk;
  GetCastle(b, &wq, &wk, &bq, &bk);
  EXPECT_EQ(1, wq);
  EXPECT_EQ(0, wk);
  EXPECT_EQ(0, bq);
  EXPECT_EQ(0, bk);
  StartEditMode(b);
  SetCastle(b, 1, 0, 0, 1);
  EXPECT_EQ(kCastleWhiteQueen | kCastleBlackKing, *b->pCastle);
}

// One position with an en-passant square in its FEN, and the square the board should keep; nullptr
// stands for an expected value of 0.
struct EnPassantCase {
  const char* what;
  const char* fen;
  const char* kept;   // the square kept, or nullptr
};

class EnPassantTable : public ::testing::TestWithParam<EnPassantCase> {};

TEST_P(EnPassantTable, KeptOnlyAsDoMoveWouldSetIt) {
  EngineBoard* b = NewBoard();
  // An unsuitable en-passant square is no reason to refuse the position: SetFen still returns 0
  // and just drops the square.
  ASSERT_EQ(0, SetFen(b, GetParam().fen)) << GetParam().what;
  EXPECT_EQ(GetParam().kept ? Sq(GetParam().kept) : 0, GetEnpassant(b)) << GetParam().what;
  DeleteBoard(b);
}

// The first row meets every condition: Black is to move, a white pawn is on e4, a black pawn is
// beside it on d4, and both e3 and e2 are empty. The rows that expect nullptr break these
// conditions, for either colour. In the last row a1 is square 0, which already means no square.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnPassantTable,
    ::testing::Values(
        EnPassantCase{"black to move, pawn beside", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "e3"},
        EnPassantCase{"pawn beside on the other file", "4k3/8/8/8/4Pp2/8/8/4K3 b - e3 0 1", "e3"},
        EnPassantCase{"no enemy pawn beside", "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", nullptr},
        EnPassantCase{"enemy pawn not beside", "4k3/8/8/3p4/4P3/8/8/4K3 b - e3 0 1", nullptr},
        EnPassantCase{"square behind occupied", "4k3/8/8/8/3pP3/8/4N3/4K3 b - e3 0 1", nullptr},
        EnPassantCase{"square itself occupied", "4k3/8/8/8/3pP3/4N3/8/4K3 b - e3 0 1", nullptr},
        EnPassantCase{"no pushed pawn", "4k3/8/8/8/3p4/8/8/4K3 b - e3 0 1", nullptr},
        EnPassantCase{"pushed pawn of the wrong colour", "4k3/8/8/8/3pp3/8/8/4K3 b - e3 0 1", nullptr},
        EnPassantCase{"rank of the other side", "4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1", nullptr},
        EnPassantCase{"white to move, pawn beside", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "d6"},
        EnPassantCase{"white to move, no pawn beside", "4k3/8/8/3p4/8/8/8/4K3 w - d6 0 1", nullptr},
        EnPassantCase{"white to move, square behind occupied", "4k3/3q4/8/3pP3/8/8/8/4K3 w - d6 0 1", nullptr},
        EnPassantCase{"a1 is never a square", "4k3/8/8/8/8/8/8/4K3 w - a1 0 1", nullptr}));

// Entering edit mode forgets the moves but keeps the position they led to: there is nothing to
// undo or redo, yet the pawn is still on e4.
TEST_F(Api, StartEditModeResetsTheHistory) {
  Play("e2", "e4");
  Play("e7", "e5");
  StartEditMode(b);
  EXPECT_EQ(0, HistoryLength(b));
  EXPECT_EQ(0, HistoryMoveNumber(b));
  EXPECT_EQ(0u, HistoryUndo(b));
  EXPECT_EQ(0, EndEditMode(b));
  EXPECT_EQ(0u, HistoryRedo(b));
  EXPECT_EQ(kWhitePawn, GetPiece(b, Sq("e4")));
}

TEST_F(Api, DeletingNothingIsHarmless) {
  DeleteBoard(nullptr);
  FreeBoard(nullptr);
}

struct GameEndCase {
  const char* what;
  const char* fen;
  // Flat list, two strings to a move. The moves are played without a promotion piece, so a row
  // can't contain a promotion.
  std::vector<const char*> moves;   // origin, target pairs
  int32_t code;
};

class GameEnd : public ::testing::TestWithParam<GameEndCase> {};

TEST_P(GameEnd, IsGameOverCode) {
  EngineBoard* b = NewBoard();
  ASSERT_EQ(0, SetFen(b, GetParam().fen)) << GetParam().what;
  const auto& mv = GetParam().moves;
  // Comparing i + 1 with the size skips an unpaired last entry and also works for an empty list,
  // where size() - 1 would wrap around.
  for (size_t i = 0; i + 1 < mv.size(); i += 2) {
    uint32_t m = CreateMove(b, Sq(mv[i]), Sq(mv[i + 1]), 0);
    ASSERT_NE(0u, m) << GetParam().what << " " << mv[i] << mv[i + 1];
    MakeMove(b, m);
  }
  EXPECT_EQ(GetParam().code, IsGameOver(b)) << GetParam().what;
  DeleteBoard(b);
}

const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The codes are 0 for a game in progress, 1 for mate by White, 2 for mate by Black, 3 for
// stalemate, 4 for repetition, 5 for the fifty-move rule and 6 for bare kings. The repetition row
// plays 12 plies, three knight cycles, so the start position stands for the fourth time. Both rows
// that begin at 99 reach 100 on their move: the quiet a1-b1 gives 5, but a1-a8 gives 1, because
// mate comes before the counter.
INSTANTIATE_TEST_SUITE_P(
    Results, GameEnd,
    ::testing::Values(
        GameEndCase{"going on", kStart, {"e2", "e4"}, 0},
        GameEndCase{"fool's mate", kStart, {"f2", "f3", "e7", "e5", "g2", "g4", "d8", "h4"}, 2},
        GameEndCase{"scholar's mate",
                    kStart,
                    {"e2", "e4", "e7", "e5", "f1", "c4", "b8", "c6", "d1", "h5", "g8", "f6", "h5", "f7"},
                    1},
        GameEndCase{"stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", {}, 3},
        GameEndCase{"repetition",
                    kStart,
                    {"g1", "f3", "g8", "f6", "f3", "g1", "f6", "g8", "g1", "f3", "g8", "f6", "f3", "g1", "f6", "g8",
                     "g1", "f3", "g8", "f6", "f3", "g1", "f6", "g8"},
                    4},
        GameEndCase{"fifty moves", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 99 1", {"a1", "b1"}, 5},
        GameEndCase{"mate on the hundredth ply", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 99 1", {"a1", "a8"}, 1},
        GameEndCase{"bare kings", "8/8/8/4k3/8/8/8/4K3 w - - 0 1", {}, 6},
        GameEndCase{"bare kings after a capture", "8/8/8/4k3/4q3/8/8/4K3 w - - 0 1", {}, 0},
        GameEndCase{"king takes the last piece", "8/8/8/3k4/8/8/8/3qK3 w - - 0 1", {"e1", "d1"}, 6}));

TEST_F(Api, FoolsMateIsCheck) {
  for (auto mv : {"f2f3", "e7e5", "g2g4", "d8h4"}) {
    std::string s(mv);
    Play(s.substr(0, 2).c_str(), s.substr(2, 2).c_str());
  }
  // InCheck speaks of the side to move, here White, whose king the queen on h4 attacks.
  EXPECT_EQ(1, InCheck(b));
  EXPECT_EQ(2, IsGameOver(b));
}

}  // namespace
