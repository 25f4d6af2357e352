// A second, recursive rendering of the same search, run with the same tables
// and helpers. The resumable state machine must walk exactly the same tree:
// same node count, same result, same root list.
#include <gtest/gtest.h>

#include <vector>

#include "engine/host.h"
#include "engine/keys.h"
#include "engine/movegen.h"
#include "engine/order.h"
#include "engine/search.h"
#include "engine/time_alloc.h"
#include "engine/tt.h"
#include "search_fixture.h"

namespace {

// Squares run eight to a rank from 0, so the shift gives the rank: targets 48 to 55 give 6, the
// seventh rank for White, and 8 to 15 give 1, the same for Black.
bool PawnToSeventh(MoveWord m) {
  const uint32_t moving = MoveMoving(m);
  const int32_t rank = static_cast<int32_t>(MoveTarget(m)) >> 3;
  return (moving == kWhitePawn && rank == 6) || (moving == kBlackPawn && rank == 1);
}

int32_t Node(EngineBoard* b, int32_t p);

// One entry in g_iNodeCheckInterval + 1 looks at the clock. When that stops the search, the
// returned beta is a filler: callers test g_bStopSearch before they act on the score.
int32_t EnterChild(EngineBoard* b, int32_t p) {
  if (g_iNodeCheckCountdown > 0) {
    g_iNodeCheckCountdown--;
  } else {
    g_iNodeCheckCountdown = g_iNodeCheckInterval;
    CheckTime(b);
    if (g_bStopSearch) return g_aiBeta[p];
  }
  return Node(b, p);
}

// The caller fills alpha, beta, depth and the null-move permission for ply p, and the check flag
// in aInCheck[p], before the call. The result is from the view of the side to move, so parents
// negate it.
int32_t Node(EngineBoard* b, int32_t p) {
  if (p >= 63) return g_aiBeta[p];
  g_uNodes++;
  b->aPvLength[p] = p;
  if (IsRepetitionOrFifty(b)) return g_aiDrawScore[b->iSideToMove];
  const int32_t probe = ProbeTransTable(b, g_aiDepth[p], p, &g_aiAlpha[p], g_aiBeta[p]);
  if (probe == 0) return g_aiAlpha[p];
  if (probe == 2) g_abNullAllowed[p] = 0;
  MoveWord best = 0;
  int32_t count = 0;
  // Read after the probe, which gets alpha by address and may change it; the kind of bound stored
  // at the end is judged against this value.
  const int32_t origAlpha = g_aiAlpha[p];

  // Passing is no option in check, as the king could then be taken. With few units left, having to
  // move can itself be a loss, and a pass would hide that.
  if (g_abNullAllowed[p] && !b->aMateThreat[p] && !b->aInCheck[p] && b->iWhiteUnits + b->iBlackUnits > 6) {
    b->aInCheck[p + 1] = 0;
    // Passing flips the side and drops the en passant right, so both change the key. The pawn key
    // and castle stacks stay as they are.
    uint64_t key = *b->pKey ^ g_uSideKey;
    if (*b->pEnPassant) key ^= g_aEnPassantKeys[*b->pEnPassant];
    *++b->pKey = key;
    *b->pFifty += 1;
    b->iSideToMove ^= 1;
    *++b->pEnPassant = 0;
    b->aPlyMove[p] = 0;
    b->aExtensionFlags[p] = 0;
    b->aPlyListStart[p + 1] = b->aPlyListStart[p];
    // Depth 48 gives 48 - 24 - 12 = 12, still a node; depth 36 gives 0 and goes to Quiesce.
    int32_t child = g_aiDepth[p] - (g_aiDepth[p] <= 72 ? 24 : 36) - 12;
    if (p >= 2 && child < 12 && b->aMateThreat[p - 2]) child = 12;
    int32_t s;
    if (child < 12) {
      // The window is one point wide: it only answers whether passing still reaches beta.
      s = -Quiesce(b, p + 1, -g_aiBeta[p], 1 - g_aiBeta[p]);
    } else {
      g_aiAlpha[p + 1] = -g_aiBeta[p];
      g_aiBeta[p + 1] = 1 - g_aiBeta[p];
      g_aiDepth[p + 1] = child;
      g_abNullAllowed[p + 1] = 0;
      s = -Node(b, p + 1);
    }
    b->iSideToMove ^= 1;
    b->pEnPassant--;
    b->pKey--;
    *b->pFifty -= 1;
    // Mate scores are ply - 32767, so a value below -32467 means that the side gets mated if it
    // passes. The flag then adds 9 to the depth of this node's moves, up to the cap.
    if (s < -32467 && g_aiBeta[p] > -32467) b->aMateThreat[p] = 1;
    if (g_bStopSearch) return 32767;
    if (s > g_aiAlpha[p] && s >= g_aiBeta[p]) {
      StoreTransEntry(b, 0, g_aiDepth[p], p, s, kBoundLower);
      return s;
    }
  }

  for (MoveWord m = PickFirstMove(b, p); m; m = PickNextMove(b, p)) {
    b->aPlyMove[p] = static_cast<int32_t>(m);
    const int32_t mover = b->iSideToMove;
    DoMove(b, m);
    // Picked moves may leave the own king in check. Those are not counted, so a count of 0 at the
    // end means mate or stalemate.
    if (IsSideInCheck(b, mover)) {
      UndoMove(b, m);
      continue;
    }
    count++;
    b->aExtensionFlags[p] = 0;
    b->aInCheck[p + 1] = IsSideInCheck(b, b->iSideToMove);
    const int32_t depth = g_aiDepth[p];
    int32_t d = depth - 12;
    if (b->aInCheck[p + 1]) d = depth;
    if (b->bSingleReply) d += 9;
    if (b->aMateThreat[p]) d += 9;
    // Needs p >= 1, which holds because the root calls Node with ply 1. After a pass the entry is
    // 0.
    const MoveWord prev = static_cast<MoveWord>(b->aPlyMove[p - 1]);
    if (QualifiesForRecapture(prev, m, b->aExtensionFlags[p - 1])) {
      d += d < 24 ? 12 : 9;
      b->aExtensionFlags[p] |= 0x10;
    }
    if (PawnToSeventh(m)) d += 12;
    if (d > depth) d = depth;
    int32_t s;
    if (d < 12) {
      s = -Quiesce(b, p + 1, -g_aiBeta[p], -g_aiAlpha[p]);
    } else {
      // The first legal move gets the full window, later ones a window one point wide. With alpha
      // 10 and beta 50 the child gets (-11, -10); a result of 20 lies between the bounds and is
      // searched again with (-50, -10).
      const bool scout = count > 1;
      g_aiAlpha[p + 1] = scout ? -g_aiAlpha[p] - 1 : -g_aiBeta[p];
      g_aiBeta[p + 1] = -g_aiAlpha[p];
      g_aiDepth[p + 1] = d;
      g_abNullAllowed[p + 1] = 1;
      s = -EnterChild(b, p + 1);
      if (scout && !g_bStopSearch && g_aiAlpha[p] < s && s < g_aiBeta[p]) {
        g_aiAlpha[p + 1] = -g_aiBeta[p];
        g_aiBeta[p + 1] = -g_aiAlpha[p];
        g_abNullAllowed[p + 1] = 1;
        s = -EnterChild(b, p + 1);
      }
    }
    // Taken back before the stop test, so that the board is restored ply by ply when the search
    // unwinds.
    UndoMove(b, m);
    if (g_bStopSearch) return 32767;
    if (s > g_aiAlpha[p]) {
      if (s >= g_aiBeta[p]) {
        StoreTransEntry(b, m, g_aiDepth[p], p, s, kBoundLower);
        UpdateKillersAndHistory(b, m, g_aiDepth[p], p);
        return s;
      }
      g_aiAlpha[p] = s;
      best = m;
      UpdatePv(b, m, p);
    }
  }
  if (g_bStopSearch) return 32767;
  if (count == 0) return b->aInCheck[p] ? p - 32767 : g_aiDrawScore[b->iSideToMove];
  if (g_aiAlpha[p] > origAlpha) {
    UpdateKillersAndHistory(b, best, g_aiDepth[p], p);
    StoreTransEntry(b, best, g_aiDepth[p], p, g_aiAlpha[p], kBoundExact);
  } else {
    StoreTransEntry(b, 0, g_aiDepth[p], p, g_aiAlpha[p], kBoundUpper);
  }
  return g_aiAlpha[p];
}

void ReferenceSearch(EngineBoard* b) {
  StartSearch(b);
  RootMove* root = b->pRootMoves->aEntries;
  for (;;) {
    g_iIterationDepth += 12;
    if (g_iIterationDepth > g_iDepthLimit || g_bStopSearch) break;
    g_iQuiesceLimit = (g_iIterationDepth / 12) / 4 + 5;
    g_iBestRootIndex = 0;
    g_aiAlpha[0] = -32767;
    g_aiBeta[0] = 32767;
    bool complete = true;
    for (b->iRootIndex = 0; b->iRootIndex < b->iRootMoveCount; b->iRootIndex++) {
      const MoveWord m = root[b->iRootIndex].uMove;
      b->aPlyMove[0] = static_cast<int32_t>(m);
      DoMove(b, m);
      b->aInCheck[1] = IsSideInCheck(b, b->iSideToMove);
      b->aExtensionFlags[0] = 0;
      g_aiMoveCount[1] = 0;
      // Iterations 1, 2 and 3 give 15, 27 and 39. Below 36 each root move gets the full window and
      // its own score in the list, which is sorted afterwards; from iteration 3 on the best score
      // so far narrows the window.
      g_aiDepth[0] = g_iIterationDepth + 3;
      g_aiDepth[1] = g_iIterationDepth - 9 + ((b->aInCheck[1] || PawnToSeventh(m)) ? 12 : 0);
      g_aiAlpha[1] = g_aiDepth[0] < 36 ? -32767 : -g_aiBeta[0];
      g_aiBeta[1] = g_aiDepth[0] < 36 ? 32767 : -g_aiAlpha[0];
      int32_t s1;
      if (g_aiDepth[1] < 12) {
        s1 = Quiesce(b, 1, g_aiAlpha[1], g_aiBeta[1]);
      } else {
        g_abNullAllowed[1] = 1;
        s1 = Node(b, 1);
      }
      int32_t score = -s1;
      if (g_aiDepth[0] < 36) root[b->iRootIndex].iScore = score;   // root randomness 0 here
      UndoMove(b, m);
      // The score of a root move that was cut off is no real result, so it must not become the
      // best one.
      if (g_bStopSearch) {
        complete = false;
        break;
      }
      if (score > g_aiAlpha[0]) {
        g_aiAlpha[0] = b->iBestScore = score;
        UpdatePv(b, m, 0);
        g_iBestRootIndex = b->iRootIndex;
      }
    }
    if (complete) {
      if (b->aPvLength[0] > 0) UpdateKillersAndHistory(b, b->aPv[0][0], g_iIterationDepth, 0);
      MoveRootMoveToFront(b->pRootMoves, g_iBestRootIndex);
    }
    if (g_aiAlpha[0] > 30000 || g_aiAlpha[0] < -30000) g_bStopSearch = 1;
    if (g_aiDepth[0] < 36) SortRootMoves(b);
    CheckStopAfterIteration(b, b->iBestScore);
  }
}

struct Outcome {
  uint32_t nodes;
  MoveWord move;
  int32_t score;
  std::vector<MoveWord> rootOrder;
  std::vector<int32_t> rootScores;
  bool operator==(const Outcome& o) const {
    return nodes == o.nodes && move == o.move && score == o.score && rootOrder == o.rootOrder &&
           rootScores == o.rootScores;
  }
};

// Reads the engine's globals, so it has to run before the next reset.
Outcome Capture() {
  Outcome o;
  o.nodes = g_uNodes;
  o.move = SearchResultMove(g_pSearchBoard);
  o.score = g_pSearchBoard->iBestScore;
  for (int32_t i = 0; i < g_pSearchBoard->iRootMoveCount; i++) {
    o.rootOrder.push_back(g_pSearchBoard->pRootMoves->aEntries[i].uMove);
    o.rootScores.push_back(g_pSearchBoard->pRootMoves->aEntries[i].iScore);
  }
  return o;
}

TEST(SearchReference, StateMachineWalksTheSameTreeAsARecursiveSearch) {
  const char* const fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
      "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - -",
      "6k1/5p2/6p1/8/7p/8/6PP/6K1 b - -",
      "2kr3r/ppp2ppp/2n5/2b5/2B5/2N5/PPP2PPP/2KR3R w - -",
  };
  g_iEngineTimeMs = 0;
  EngineBoard* board = NewBoard();
  for (const char* fen : fens) {
    ASSERT_EQ(SetFen(board, fen), 0);
    for (int32_t depth : {3, 4}) {
      // Both runs start from a fresh engine. Otherwise the second could meet table entries and
      // move-ordering data of the first and walk another tree.
      ResetEngineForTest();
      EngineSetLevel(0, 3600, 0, depth);
      EngineSetPosition(board);
      int32_t s = 0;
      do s = EngineSearch(s, 1000, 0); while (s > 0);
      const Outcome machine = Capture();

      ResetEngineForTest();
      EngineSetLevel(0, 3600, 0, depth);
      EngineSetPosition(board);
      ReferenceSearch(g_pSearchBoard);
      const Outcome reference = Capture();
      EXPECT_EQ(machine.nodes, reference.nodes) << fen << " depth " << depth;
      EXPECT_EQ(machine.move, reference.move) << fen << " depth " << depth;
      EXPECT_EQ(machine.score, reference.score) << fen << " depth " << depth;
      // Also covers root order and root scores, which the checks above leave out.
      EXPECT_TRUE(machine == reference) << fen << " depth " << depth;
    }
  }
  DeleteBoard(board);
}

}  // namespace
