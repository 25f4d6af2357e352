// Perft through the internal generators and make/unmake, with the board's
// incremental fields checked against a rebuild at every node of shallower runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/keys.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "tools/common/engine_fen.h"

namespace {

// Counts the leaf positions of the legal move tree. At depth 1 it returns the number of legal
// moves without playing them, which saves the whole last level. The depth must be at least 1,
// since a smaller value would never meet that stop.
uint64_t Perft(EngineBoard* b, int depth) {
  MoveWord list[kMaxMoves];
  int32_t n = FilterLegalMoves(b, list, GenerateAllMoves(b, list));
  if (depth == 1) return static_cast<uint64_t>(n);
  uint64_t total = 0;
  for (int32_t i = 0; i < n; ++i) {
    DoMove(b, list[i]);
    total += Perft(b, depth - 1);
    UndoMove(b, list[i]);
  }
  return total;
}

struct PerftCase {
  const char* fen;
  int depth;
  uint64_t nodes;
};

class PerftCount : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PerftCount, MatchesPublishedCount) {
  EngineBoard* b = NewBoard();
  ASSERT_EQ(0, SetFen(b, GetParam().fen));
  EXPECT_EQ(GetParam().nodes, Perft(b, GetParam().depth));
  DeleteBoard(b);
}

// The last position is the fourth with colours and sides exchanged, so both must give 422333; a
// difference would point to the white and black code not matching.
INSTANTIATE_TEST_SUITE_P(
    Published, PerftCount,
    ::testing::Values(
        PerftCase{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609},
        PerftCase{"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, 4085603},
        PerftCase{"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
        PerftCase{"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
        PerftCase{"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
        PerftCase{"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4, 3894594},
        PerftCase{"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 4, 422333}));

// ---- every node: incremental fields against a rebuild, exact undo, evasions

void ExpectMatchesRebuild(EngineBoard* b) {
  // One reference board is allocated on first use and kept for later calls, so anything the
  // rebuild does not overwrite has to be set again each time.
  static EngineBoard* ref = AllocBoard();
  std::memcpy(ref->aSquares, b->aSquares, sizeof b->aSquares);
  DeriveBoardState(ref);
  ComputeMaterial(ref);
  // Side to move and en-passant square cannot be worked out from the squares, so they are copied
  // before the key is computed.
  ref->iSideToMove = b->iSideToMove;
  ref->aEnPassantStack[0] = *b->pEnPassant;
  ref->pEnPassant = ref->aEnPassantStack;
  // King squares are not reset by a rebuild; take them from the squares.
  for (int s = 0; s < 64; ++s) {
    if (b->aSquares[s] == kWhiteKing) ref->iWhiteKingSquare = s;
    if (b->aSquares[s] == kBlackKing) ref->iBlackKingSquare = s;
  }
  // Everything from the material totals to the units, as one byte range.
  const size_t from = offsetof(EngineBoard, iWhiteMaterial);
  const size_t to = offsetof(EngineBoard, aKeyStack);
  ASSERT_EQ(0, std::memcmp(reinterpret_cast<char*>(b) + from, reinterpret_cast<char*>(ref) + from, to - from));
  ASSERT_EQ(ComputePositionKey(ref), *b->pKey);
  ASSERT_EQ(ComputePawnKey(ref), *b->pPawnKey);
}

// Holds what a move followed by its undo must restore. It keeps copies rather than pointers,
// because the board goes on changing during the walk.
struct Snapshot {
  std::vector<char> position;   // squares .. units
  std::vector<char> tail;       // stack pointers .. bSingleReply
  std::vector<uint64_t> keys, pawnKeys;
  std::vector<int32_t> castles, fifties, eps;
};

Snapshot Take(const EngineBoard* b) {
  Snapshot s;
  const char* base = reinterpret_cast<const char*>(b);
  s.position.assign(base, base + offsetof(EngineBoard, aKeyStack));
  s.tail.assign(base + offsetof(EngineBoard, pCastle), base + offsetof(EngineBoard, aInCheck));
  // Stack entries above the top may be left over from moves already taken back, so only those up
  // to and including the current one are copied.
  int top = StackTop(b);
  s.keys.assign(b->aKeyStack, b->aKeyStack + top + 1);
  s.pawnKeys.assign(b->aPawnKeyStack, b->aPawnKeyStack + top + 1);
  s.castles.assign(b->aCastleStack, b->aCastleStack + top + 1);
  s.fifties.assign(b->aFiftyStack, b->aFiftyStack + top + 1);
  s.eps.assign(b->aEnPassantStack, b->aEnPassantStack + top + 1);
  return s;
}

bool Same(const Snapshot& a, const Snapshot& b) {
  // Vectors of different length are unequal, so a stack that ends at another height is noticed
  // too.
  return a.position == b.position && a.tail == b.tail && a.keys == b.keys && a.pawnKeys == b.pawnKeys &&
         a.castles == b.castles && a.fifties == b.fifties && a.eps == b.eps;
}

// Counts the nodes in check, so that a walk that never tried the evasion generators can be told
// apart from one that passed.
uint64_t g_uEvasionNodes = 0;

// Walks the legal tree to the given depth. Each node is compared with a rebuild, and if the side
// to move is in check its evasions are compared with the filtered full list. Each move is then
// played, followed and taken back, and the board must equal its snapshot byte for byte.
void CheckedWalk(EngineBoard* b, int depth) {
  ExpectMatchesRebuild(b);
  // A failed ASSERT leaves only the function it stands in, so every level has to ask before going
  // on.
  if (::testing::Test::HasFatalFailure()) return;
  MoveWord list[kMaxMoves];
  int32_t n = FilterLegalMoves(b, list, GenerateAllMoves(b, list));
  if (IsSideInCheck(b, b->iSideToMove)) {
    ++g_uEvasionNodes;
    MoveWord ev[kMaxMoves];
    int32_t ne = b->iSideToMove == kWhite ? GenerateWhiteEvasions(b, ev) : GenerateBlackEvasions(b, ev);
    std::vector<MoveWord> evasions(ev, ev + ne);
    // Every evasion is legal already, and together they are all legal moves.
    ASSERT_EQ(ne, FilterLegalMoves(b, ev, ne));
    std::vector<MoveWord> legal(list, list + n);
    // The two generators list moves in different orders, so only the sets are compared.
    std::sort(evasions.begin(), evasions.end());
    std::sort(legal.begin(), legal.end());
    ASSERT_EQ(legal, evasions);
  }
  // The stop comes after the checks, so the leaves are tested as well.
  if (depth == 0) return;
  for (int32_t i = 0; i < n; ++i) {
    Snapshot before = Take(b);
    DoMove(b, list[i]);
    CheckedWalk(b, depth - 1);
    UndoMove(b, list[i]);
    ASSERT_TRUE(Same(before, Take(b))) << std::hex << list[i];
    if (::testing::Test::HasFatalFailure()) return;
  }
}

class PerftConsistency : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PerftConsistency, EveryNodeMatchesItsRebuild) {
  EngineBoard* b = NewBoard();
  ASSERT_EQ(0, SetFen(b, GetParam().fen));
  g_uEvasionNodes = 0;
  CheckedWalk(b, GetParam().depth);
  EXPECT_GT(g_uEvasionNodes, 0u) << "the walk met no position in check";
  DeleteBoard(b);
}

// The node count is not read by this suite and stays 0. The seven shared positions run one ply
// shallower than above, since each node costs a rebuild and each move two snapshots.
INSTANTIATE_TEST_SUITE_P(
    Positions, PerftConsistency,
    ::testing::Values(
        PerftCase{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 0},
        PerftCase{"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 0},
        PerftCase{"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 0},
        PerftCase{"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 0},
        PerftCase{"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 0},
        PerftCase{"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, 0},
        // the colour mirror of the promotion position, and an en-passant evasion
        PerftCase{"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 3, 0},
        PerftCase{"8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1", 4, 0}));


}  // namespace
