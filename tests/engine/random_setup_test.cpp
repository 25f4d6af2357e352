// Random set-ups through the exported edit functions, accepted or not, then
// random play: nothing may overrun, and accepted boards stay consistent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/board.h"
#include "engine/engine.h"
#include "engine/keys.h"
#include "engine/makemove.h"
#include "engine/movegen.h"

namespace {

// Small generator with a fixed seed, so each run sees the same boards. The product wraps modulo
// 2^64, and the top 31 bits are used because the low bits of such a sequence repeat quickly. n
// must not be 0.
struct Lcg {
  uint64_t x;
  uint32_t Next(uint32_t n) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(x >> 33) % n;
  }
};

void ExpectConsistent(EngineBoard* b) {
  static EngineBoard* ref = AllocBoard();
  std::memcpy(ref->aSquares, b->aSquares, sizeof b->aSquares);
  // The rebuild does not reset the king squares, so they are taken from the board under test
  // before the other fields are derived.
  ref->iWhiteKingSquare = b->iWhiteKingSquare;
  ref->iBlackKingSquare = b->iBlackKingSquare;
  DeriveBoardState(ref);
  ComputeMaterial(ref);
  const size_t from = offsetof(EngineBoard, iWhiteMaterial), to = offsetof(EngineBoard, aKeyStack);
  ASSERT_EQ(0, std::memcmp(reinterpret_cast<char*>(b) + from, reinterpret_cast<char*>(ref) + from, to - from));
  ASSERT_EQ(ComputePositionKey(b), *b->pKey);
  ASSERT_EQ(ComputePawnKey(b), *b->pPawnKey);
}

TEST(RandomSetUp, NeverOverrunsAndStaysConsistent) {
  static const int32_t codes[] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x07, 0x40};
  Lcg rng{12345};
  EngineBoard* b = NewBoard();
  int accepted = 0, inCheck = 0;
  for (int trial = 0; trial < 1500; ++trial) {
    NewGame(b);
    StartEditMode(b);
    ClearBoard(b);
    // Sometimes sparse, sometimes crowded far beyond a real position.
    int pieces = static_cast<int>(rng.Next(trial % 7 == 0 ? 64 : 12)) + 2;
    // Squares run from -3 to 66, so some lie off the board on either side, and the last two codes
    // fall outside the two runs of piece codes; SetPiece has to cope with both.
    for (int k = 0; k < pieces; ++k) SetPiece(b, static_cast<int32_t>(rng.Next(70)) - 3, codes[rng.Next(14)]);
    SetPiece(b, static_cast<int32_t>(rng.Next(64)), kWhiteKing);
    SetPiece(b, static_cast<int32_t>(rng.Next(64)), kBlackKing);
    SetColor(b, static_cast<int32_t>(rng.Next(2)));
    SetCastle(b, rng.Next(2), rng.Next(2), rng.Next(2), rng.Next(2));
    SetEnpassant(b, static_cast<int32_t>(rng.Next(64)));
    Set50(b, static_cast<int32_t>(rng.Next(120)));
    int32_t verdict = EndEditMode(b);
    // A set-up that was turned down must offer no moves and must not count as a finished game.
    if (verdict != 0) {
      EXPECT_EQ(0, InitQuickValidMove(b));
      EXPECT_EQ(0, IsGameOver(b));
      continue;
    }
    ++accepted;
    for (int ply = 0; ply < 40; ++ply) {
      ExpectConsistent(b);
      if (::testing::Test::HasFatalFailure()) return;
      int32_t n = InitQuickValidMove(b);
      ASSERT_LT(n, kMaxMoves);
      if (InCheck(b)) {
        ++inCheck;
        // InitQuickValidMove leaves its legal moves at the start of the move stack, and the code
        // below also picks its move from there.
        std::vector<MoveWord> legal(b->aMoveStack, b->aMoveStack + n);
        MoveWord ev[kMaxMoves];
        int32_t ne = b->iSideToMove == kWhite ? GenerateWhiteEvasions(b, ev) : GenerateBlackEvasions(b, ev);
        std::vector<MoveWord> evasions(ev, ev + ne);
        ASSERT_EQ(ne, FilterLegalMoves(b, ev, ne));
        std::sort(legal.begin(), legal.end());
        std::sort(evasions.begin(), evasions.end());
        ASSERT_EQ(legal, evasions) << "trial " << trial;
      }
      int32_t over = IsGameOver(b);
      if (n == 0) {
        EXPECT_NE(0, over);
        break;
      }
      // The break above guarantees n > 0 here, which Next needs for its remainder.
      MoveWord m = b->aMoveStack[rng.Next(static_cast<uint32_t>(n))];
      ASSERT_EQ(1, ValidMove(b, m));
      MakeMove(b, m);
      // About one move in eight is taken back and replayed; both calls must name the same move,
      // and the next round checks the board again.
      if (rng.Next(8) == 0) {
        ASSERT_EQ(m, HistoryUndo(b));
        ASSERT_EQ(m, HistoryRedo(b));
      }
    }
    // Undo returns 0 once no move is left, so this goes back to the set-up, which must still be
    // consistent.
    while (HistoryUndo(b) != 0) {
    }
    ExpectConsistent(b);
  }
  // These floors make sure that enough boards were accepted and enough checks met for the loops to
  // mean something.
  EXPECT_GT(accepted, 200);
  EXPECT_GT(inCheck, 50);
  DeleteBoard(b);
}

}  // namespace
