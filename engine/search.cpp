/*
 * Runs an alpha-beta search as a state machine, with the call stack replaced by per-ply arrays
 * indexed by g_iPly. StartSearch resets the shared state and builds the root list, then SearchStep
 * performs one state at a time and returns the next. A node makes a move, raises g_iPly for the
 * child, and later picks up the child's negated score from g_aiScore. Once too little depth
 * remains, Quiesce supplies the score directly. Every made move, null moves included, must be
 * undone before its node returns, because the board is changed in place.
 */
#include "engine/search.h"

#include <cstring>

#include "engine/control_internal.h"
#include "engine/eval.h"
#include "engine/host.h"
#include "engine/keys.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/order.h"
#include "engine/text.h"
#include "engine/time_alloc.h"
#include "engine/tt.h"

EngineBoard* g_pSearchBoard = nullptr;
int32_t g_iPly = 0;
int32_t g_iIterationDepth = 0;
// In twelfths of a ply, so 768 allows 64 whole plies.
int32_t g_iDepthLimit = 768;
uint32_t g_uNodes = 0;
int32_t g_bStopSearch = 0;
int32_t g_bPonder = 0;
int32_t g_iSelectiveDepth = 0;
int32_t g_iBestRootIndex = 0;
int32_t g_iNodeCheckCountdown = 0;
int32_t g_iNodeCheckInterval = 400;
int32_t g_iRootRandomness = 0;
int32_t g_aiDrawScore[2] = {0, 0};
int32_t g_iQuiesceDepth = 0;
int32_t g_iQuiesceLimit = 5;

// Index 0 is the root. Scores and windows are seen from the side to move at that ply, so a child's
// window is the parent's negated and swapped.
int32_t g_aiAlpha[kMaxPly + 1];
int32_t g_aiBeta[kMaxPly + 1];
int32_t g_aiScore[kMaxPly + 1];
int32_t g_aiDepth[kMaxPly + 1];
int32_t g_aiOrigAlpha[kMaxPly + 1];
MoveWord g_aiBestMove[kMaxPly + 1];
int32_t g_aiMoveCount[kMaxPly + 1];
int32_t g_abScout[kMaxPly + 1];
int32_t g_abNullAllowed[kMaxPly + 1];

namespace {

constexpr int32_t kInfinity = 32767;
// Mate scores are built as ply - 32767, so anything below this bound means being mated within 300
// plies.
constexpr int32_t kMateThreatScore = -32467;
// A node's moves must start low enough in the move stack to fit.
constexpr int32_t kListStartLimit = kMoveStackEntries - kMaxMoves;

// "A return": the node's score is in g_aiScore[g_iPly].
inline int32_t ReturnToParent() { return g_iPly == 1 ? kSearchRootMoveDone : kSearchChildReturned; }

inline bool InCheckNow(const EngineBoard* board) { return IsSideInCheck(board, board->iSideToMove) != 0; }

// Ranks count from 0, so a white pawn landing on square 52 has 52 >> 3 = 6 and qualifies; a black
// pawn needs squares 8 to 15.
inline bool PawnToSeventh(MoveWord m) {
  const uint32_t moving = MoveMoving(m);
  const int32_t rank = static_cast<int32_t>(MoveTarget(m)) >> 3;
  return (moving == kWhitePawn && rank == 6) || (moving == kBlackPawn && rank == 1);
}

// Exchange values for the recapture rule, by piece kind.
inline int32_t RecaptureValue(uint32_t code) {
  static const int32_t kValues[8] = {0, 100, 300, 300, 500, 1000, 10000, 0};
  return kValues[code & 7];
}

// Each callback is optional and tested separately. Depth is converted to whole plies and the root
// index is shown counting from 1.
void ReportRootMove(EngineBoard* board, int32_t depth, MoveWord move) {
  const EngineCallbacks* cb = g_pEngineCallbacks;
  if (!cb) return;
  if (cb->pfnNodes) cb->pfnNodes(g_uNodes);
  if (cb->pfnDepth) cb->pfnDepth(depth / 12, g_iSelectiveDepth);
  if (cb->pfnRootMove) cb->pfnRootMove(move, board->iRootIndex + 1, board->iRootMoveCount);
}

void ReportPv(EngineBoard* board, int32_t depth, int32_t score) {
  const EngineCallbacks* cb = g_pEngineCallbacks;
  if (!cb) return;
  if (cb->pfnNodes) cb->pfnNodes(g_uNodes);
  if (cb->pfnDepth) cb->pfnDepth(depth / 12, g_iSelectiveDepth);
  if (cb->pfnPv) cb->pfnPv(board->aPv[0], board->aPvLength[0], score);
}

void ReportIterationDone(EngineBoard*) {}

// The key and en passant square are pushed on their stacks, while the fifty counter is changed in
// place. UnmakeNullMove must therefore pop the first two and decrement the third.
void MakeNullMove(EngineBoard* board) {
  uint64_t key = *board->pKey ^ g_uSideKey;
  const int32_t ep = *board->pEnPassant;
  // The null move gives up the en passant right, so its key must leave the hash as well; square 0
  // stands for none.
  if (ep) key ^= g_aEnPassantKeys[ep];
  *++board->pKey = key;
  *board->pFifty += 1;
  board->iSideToMove ^= 1;
  *++board->pEnPassant = 0;
}

void UnmakeNullMove(EngineBoard* board) {
  board->iSideToMove ^= 1;
  board->pEnPassant--;
  board->pKey--;
  *board->pFifty -= 1;
}

}  // namespace

// Together with the normal 12 for a move, a node at depth 72 leaves its null child 72 - 24 - 12 =
// 36, and one at 84 also leaves 84 - 36 - 12 = 36.
int32_t NullMoveReduction(int32_t depth) { return depth <= 72 ? 24 : 36; }

// Both moves must capture on the same square and the two victims must be close in value: 500
// against 300 differs by 200 and passes, 500 against 100 differs by 400 and fails.
int32_t QualifiesForRecapture(MoveWord previous, MoveWord move, int32_t previousFlags) {
  if (!MoveCaptured(previous) || !MoveCaptured(move) || MoveTarget(previous) != MoveTarget(move)) return 0;
  // Bit 0x10 marks a ply that already counted as a recapture, so two plies in a row never both get
  // this extension.
  if (previousFlags & 0x10) return 0;
  int32_t diff = RecaptureValue(MoveCaptured(previous)) - RecaptureValue(MoveCaptured(move));
  if (diff < 0) diff = -diff;
  return diff <= 210;
}

// Extensions add up but the child never gets more than the parent's depth. At depth 36 a recapture
// gives 24 + 9 = 33; at depth 30 it gives 18 + 12 = 30. A line of checks can thus keep its depth
// forever, and the ply limit in kSearchEnterNode is what ends it.
int32_t ExtendedChildDepth(int32_t depth, int32_t givesCheck, int32_t singleReply, int32_t mateThreat,
                           int32_t recapture, int32_t pawnToSeventh) {
  int32_t d = depth - 12;
  if (givesCheck) d = depth;
  if (singleReply) d += 9;
  if (mateThreat) d += 9;
  if (recapture) d += d < 24 ? 12 : 9;
  if (pawnToSeventh) d += 12;
  if (d > depth) d = depth;
  return d;
}

int32_t RootMoveExtension(EngineBoard* board, MoveWord move) {
  if (board->aInCheck[1]) return 12;
  if (PawnToSeventh(move)) return 12;
  return 0;
}

void UpdateKillersAndHistory(EngineBoard* board, MoveWord move, int32_t depth, int32_t ply) {
  if (board->aInCheck[ply]) return;
  if (move & 0x3FF000u) return;   // capture or promotion
  // Slot 1 holds the newest killer and slot 0 the older one. Skipping a move already in slot 1
  // keeps the two slots from holding the same move.
  if (move != board->aKillers[ply][1]) {
    board->aKillers[ply][0] = board->aKillers[ply][1];
    board->aKillers[ply][1] = move;
  }
  AddHistory(move, depth);
}

// Shifts rather than swaps, so the other moves keep their relative order: A B C with index 2
// becomes C A B.
void MoveRootMoveToFront(RootMoveList* list, int32_t index) {
  if (index <= 0) return;
  RootMove e = list->aEntries[index];
  std::memmove(&list->aEntries[1], &list->aEntries[0], sizeof(RootMove) * static_cast<size_t>(index));
  list->aEntries[0] = e;
}

// Selection sort into descending order, filling from the end with the lowest score left. Scores
// 10, 50, 30 become 30, 50, 10 and then 50, 30, 10.
void SortRootMoves(EngineBoard* board) {
  RootMove* e = board->pRootMoves->aEntries;
  for (int32_t i = board->iRootMoveCount - 1; i > 0; i--) {
    int32_t low = i;
    for (int32_t j = 0; j < i; j++) {
      if (e[j].iScore < e[low].iScore) low = j;
    }
    if (low != i) {
      RootMove t = e[low];
      e[low] = e[i];
      e[i] = t;
    }
  }
}

MoveWord SearchResultMove(const EngineBoard* board) {
  if (board->aPvLength[0] > 0) return board->aPv[0][0];
  return board->iRootMoveCount > 0 ? board->pRootMoves->aEntries[0].uMove : 0;
}

void StartSearch(EngineBoard* board) {
  AllocateTime(board);
  ResetSearchCounters();
  g_bStopSearch = 0;
  g_iLazyMargin = 100;
  g_iRootSideForEval = board->iSideToMove;
  board->iRootSide = board->iSideToMove;
  board->iStartClock = HostClock();
  board->iStartCpuClock = HostCpuClock();
  // Start from a clean variation table, so that stale rows of an earlier
  // search never leak into this one.
  std::memset(board->aPv, 0, sizeof board->aPv);
  std::memset(board->aPvLength, 0, sizeof board->aPvLength);
  board->iBestScore = 0;
  g_iSelectiveDepth = 0;
  g_iIterationDepth = 0;
  g_iQuiesceDepth = 0;
  g_iPly = 0;
  board->aInCheck[0] = InCheckNow(board);
  // Root moves live in their own list, so ply 1 starts at the bottom of the move stack.
  board->aPlyListStart[1] = 0;
  board->aPlyMove[0] = 0;
  const int32_t side = board->iSideToMove;
  // The two entries have opposite signs, so a draw means the same to the root side at whichever
  // ply it is found, despite the negation between plies.
  g_aiDrawScore[side] = g_iDrawScoreSetting;
  g_aiDrawScore[side ^ 1] = -g_iDrawScoreSetting;
  LogPrintf("\n");
  LogFen(board);
  LogPrintf("\n");
  LogPrintf("  Depth   Time  Score    Best line\n");
  GenerateRootMoves(board);
}

// The caller passes the returned state back in. A continue instead of a return runs the next state
// within the same call, and p is read again because g_iPly may have changed.
int32_t SearchStep(EngineBoard* board, int32_t state) {
  for (;;) {
    const int32_t p = g_iPly;
    switch (state) {
      case kSearchStart:
        StartSearch(board);
        return kSearchNextIteration;

      case kSearchNextIteration: {
        g_iIterationDepth += 12;
        int32_t limit = g_iDepthLimit < 12 ? 12 : g_iDepthLimit;
        if (g_iIterationDepth > limit || g_bStopSearch) return kSearchFinished;
        // Grows by one every four iterations: iteration 4 has depth 48 and gives 4 / 4 + 5 = 6.
        g_iQuiesceLimit = (g_iIterationDepth / 12) / 4 + 5;
        g_iBestRootIndex = 0;
        board->iRootIndex = 0;
        g_aiAlpha[0] = -kInfinity;
        g_aiBeta[0] = kInfinity;
        return kSearchNextRootMove;
      }

      case kSearchNextRootMove: {
        if (board->iRootIndex >= board->iRootMoveCount) {
          // The first PV move can only be credited if the iteration has a variation; row 0 is
          // empty when there are no root moves.
          if (board->aPvLength[0] > 0) UpdateKillersAndHistory(board, board->aPv[0][0], g_iIterationDepth, 0);
          MoveRootMoveToFront(board->pRootMoves, g_iBestRootIndex);
          ReportIterationDone(board);
          return kSearchIterationDone;
        }
        const MoveWord m = board->pRootMoves->aEntries[board->iRootIndex].uMove;
        board->aPlyMove[0] = static_cast<int32_t>(m);
        ReportRootMove(board, g_iIterationDepth, m);
        DoMove(board, m);
        board->aInCheck[1] = InCheckNow(board);
        board->aExtensionFlags[0] = 0;
        g_aiMoveCount[1] = 0;
        g_aiDepth[0] = g_iIterationDepth + 3;
        // In the first iteration this is 12 - 9 = 3, which goes straight to Quiesce, unless a
        // check or pawn extension lifts it to 15 and opens a full node.
        g_aiDepth[1] = g_iIterationDepth - 9 + RootMoveExtension(board, m);
        // True for the first two iterations only (depths 15 and 27). Their full window gives every
        // root move a score of its own, which SortRootMoves needs; later iterations search against
        // the best score so far.
        if (g_aiDepth[0] < 36) {
          g_aiAlpha[1] = -kInfinity;
          g_aiBeta[1] = kInfinity;
        } else {
          g_aiAlpha[1] = -g_aiBeta[0];
          g_aiBeta[1] = -g_aiAlpha[0];
        }
        if (g_aiDepth[1] < 12) {
          g_aiScore[1] = Quiesce(board, 1, g_aiAlpha[1], g_aiBeta[1]);
          return kSearchRootMoveDone;
        }
        g_iPly = 1;
        g_abNullAllowed[1] = 1;
        return kSearchEnterNode;
      }

      case kSearchRootMoveDone: {
        g_iPly = 0;
        const MoveWord m = static_cast<MoveWord>(board->aPlyMove[0]);
        int32_t score = -g_aiScore[1];
        if (g_aiDepth[0] < 36) {
          const int32_t r = g_iRootRandomness;
          if (score >= -30000 && score <= 30000 && r != 0) {
            // With r = 10 the noise runs from -5 to 4. Mate-range scores are left out so that a
            // mate is not blurred.
            score += static_cast<int32_t>(Random32() % static_cast<uint32_t>(r)) - r / 2;
          }
          board->pRootMoves->aEntries[board->iRootIndex].iScore = score;
        }
        UndoMove(board, m);
        // The move is already undone here, so stopping leaves the root position intact, and the
        // aborted score never reaches alpha or the PV.
        if (g_bStopSearch) return kSearchIterationDone;
        if (score > g_aiAlpha[0]) {
          g_aiAlpha[0] = score;
          board->iBestScore = score;
          UpdatePv(board, m, 0);
          ReportPv(board, g_iIterationDepth, score);
          g_iBestRootIndex = board->iRootIndex;
        }
        board->iRootIndex++;
        return kSearchNextRootMove;
      }

      case kSearchIterationDone:
        // A mate score ends the search. So does a root without moves, where alpha stays at -32767.
        if (g_aiAlpha[0] > 30000 || g_aiAlpha[0] < -30000) g_bStopSearch = 1;
        if (g_aiDepth[0] < 36) SortRootMoves(board);
        CheckStopAfterIteration(board, board->iBestScore);
        return kSearchNextIteration;

      case kSearchEnterNode: {
        if (p >= 63 || board->aPlyListStart[p] >= kListStartLimit) {
          // Returning its own beta gives the parent a score equal to the parent's alpha, or beta -
          // 1 after a null move, so the cut-off line neither raises alpha nor causes a cutoff.
          g_aiScore[p] = g_aiBeta[p];
          return ReturnToParent();
        }
        g_uNodes++;
        board->aPvLength[p] = p;
        // Must come before the table probe, since a stored score could otherwise hide a draw that
        // depends on the path to this node.
        if (IsRepetitionOrFifty(board)) {
          g_aiScore[p] = g_aiDrawScore[board->iSideToMove];
          return ReturnToParent();
        }
        const int32_t probe = ProbeTransTable(board, g_aiDepth[p], p, &g_aiAlpha[p], g_aiBeta[p]);
        if (probe == 0) {
          g_aiScore[p] = g_aiAlpha[p];
          return ReturnToParent();
        }
        if (probe == 2) g_abNullAllowed[p] = 0;
        g_aiBestMove[p] = 0;
        g_aiMoveCount[p] = 0;
        // Taken after the probe, which receives alpha by pointer, so kSearchNoMoreMoves compares
        // against the alpha the moves were really searched with.
        g_aiOrigAlpha[p] = g_aiAlpha[p];
        return kSearchNullMove;
      }

      case kSearchNullMove: {
        if (!g_abNullAllowed[p] || board->aMateThreat[p] || board->aInCheck[p] ||
            board->iWhiteUnits + board->iBlackUnits <= 6) {
          state = kSearchFirstMove;
          continue;
        }
        board->aInCheck[p + 1] = 0;
        MakeNullMove(board);
        board->aPlyMove[p] = 0;
        board->aExtensionFlags[p] = 0;
        // This node has not generated its moves yet, so the null child can use the same part of
        // the move stack.
        board->aPlyListStart[p + 1] = board->aPlyListStart[p];
        int32_t child = g_aiDepth[p] - NullMoveReduction(g_aiDepth[p]) - 12;
        if (p >= 2 && child < 12 && board->aMateThreat[p - 2]) child = 12;
        if (child < 12) {
          // The window is one point wide, because the only question is whether passing still
          // reaches beta.
          g_aiScore[p] = -Quiesce(board, p + 1, -g_aiBeta[p], 1 - g_aiBeta[p]);
          return kSearchUnmakeMove;
        }
        // Needed so that kSearchChildReturned does not take a null score between alpha and beta as
        // a reason to search again.
        g_abScout[p] = 0;
        g_aiAlpha[p + 1] = -g_aiBeta[p];
        g_aiBeta[p + 1] = 1 - g_aiBeta[p];
        g_aiDepth[p + 1] = child;
        g_abNullAllowed[p + 1] = 0;
        g_iPly = p + 1;
        return kSearchEnterNode;
      }

      case kSearchFirstMove: {
        const MoveWord m = PickFirstMove(board, p);
        board->aPlyMove[p] = static_cast<int32_t>(m);
        return m ? kSearchMakeMove : kSearchNoMoreMoves;
      }

      case kSearchNextMove: {
        const MoveWord m = PickNextMove(board, p);
        board->aPlyMove[p] = static_cast<int32_t>(m);
        if (!m) return kSearchNoMoreMoves;
        state = kSearchMakeMove;
        continue;
      }

      case kSearchMakeMove: {
        const MoveWord m = static_cast<MoveWord>(board->aPlyMove[p]);
        const int32_t mover = board->iSideToMove;
        DoMove(board, m);
        // The picker can deliver moves that leave the own king in check. They are undone and not
        // counted, so a count of zero at the end means there was no legal move.
        if (IsSideInCheck(board, mover)) {
          UndoMove(board, m);
          return kSearchNextMove;
        }
        g_aiMoveCount[p]++;
        board->aExtensionFlags[p] = 0;
        board->aInCheck[p + 1] = InCheckNow(board);
        const MoveWord prev = static_cast<MoveWord>(board->aPlyMove[p - 1]);
        const int32_t recapture = QualifiesForRecapture(prev, m, board->aExtensionFlags[p - 1]);
        if (recapture) board->aExtensionFlags[p] |= 0x10;
        const int32_t d = ExtendedChildDepth(g_aiDepth[p], board->aInCheck[p + 1], board->bSingleReply,
                                             board->aMateThreat[p], recapture, PawnToSeventh(m));
        if (d < 12) {
          g_aiScore[p] = -Quiesce(board, p + 1, -g_aiBeta[p], -g_aiAlpha[p]);
          return kSearchUnmakeMove;
        }
        if (g_aiMoveCount[p] == 1) {
          g_abScout[p] = 0;
          g_aiAlpha[p + 1] = -g_aiBeta[p];
        } else {
          // Later moves only have to be proved no better than alpha. With alpha 20 the child gets
          // the window -21 to -20.
          g_abScout[p] = 1;
          g_aiAlpha[p + 1] = -g_aiAlpha[p] - 1;
        }
        g_aiBeta[p + 1] = -g_aiAlpha[p];
        g_aiDepth[p + 1] = d;
        g_abNullAllowed[p + 1] = 1;
        g_iPly = p + 1;
        return kSearchTimeCheck;
      }

      case kSearchChildReturned: {
        const int32_t q = p - 1;
        g_iPly = q;
        const int32_t s = -g_aiScore[q + 1];
        g_aiScore[q] = s;
        // The scout beat alpha without reaching beta, so its score is only a bound. With alpha 20,
        // beta 50 and score 35 the child is searched again with -50 to -20. The move is still on
        // the board, which is why this comes before kSearchUnmakeMove.
        if (g_abScout[q] && !g_bStopSearch && g_aiAlpha[q] < s && s < g_aiBeta[q]) {
          g_iPly = q + 1;
          g_aiAlpha[q + 1] = -g_aiBeta[q];
          g_aiBeta[q + 1] = -g_aiAlpha[q];
          g_abScout[q] = 0;
          // Set again because a table probe in the first pass may have cleared it.
          g_abNullAllowed[q + 1] = 1;
          return kSearchTimeCheck;
        }
        state = kSearchUnmakeMove;
        continue;
      }

      case kSearchUnmakeMove: {
        const MoveWord m = static_cast<MoveWord>(board->aPlyMove[p]);
        if (m) {
          UndoMove(board, m);
        } else {
          UnmakeNullMove(board);
          // Losing to a mate after passing shows a threat, which extends this node's moves in
          // ExtendedChildDepth.
          if (g_aiScore[p] < kMateThreatScore && g_aiBeta[p] > kMateThreatScore) board->aMateThreat[p] = 1;
        }
        if (g_bStopSearch) {
          // The value is a placeholder: g_bStopSearch stays set, so each ancestor only undoes its
          // move and returns in turn.
          g_aiScore[p] = kInfinity;
          return ReturnToParent();
        }
        const int32_t s = g_aiScore[p];
        if (s > g_aiAlpha[p]) {
          if (s >= g_aiBeta[p]) {
            StoreTransEntry(board, m, g_aiDepth[p], p, s, kBoundLower);
            if (m) UpdateKillersAndHistory(board, m, g_aiDepth[p], p);
            return ReturnToParent();
          }
          // A null move can cause a cutoff but must not raise alpha, because it is not a playable
          // best move.
          if (!m) return kSearchFirstMove;
          g_aiAlpha[p] = s;
          g_aiBestMove[p] = m;
          UpdatePv(board, m, p);
        }
        return m ? kSearchNextMove : kSearchFirstMove;
      }

      case kSearchNoMoreMoves:
        if (g_bStopSearch) {
          g_aiScore[p] = kInfinity;
          return ReturnToParent();
        }
        if (g_aiMoveCount[p] == 0) {
          // Mate at ply 3 scores 3 - 32767 = -32764. Nearer mates are worse for the mated side, so
          // the winner prefers the shortest one.
          g_aiScore[p] = board->aInCheck[p] ? p - kInfinity : g_aiDrawScore[board->iSideToMove];
          return ReturnToParent();
        }
        if (g_aiAlpha[p] > g_aiOrigAlpha[p]) {
          UpdateKillersAndHistory(board, g_aiBestMove[p], g_aiDepth[p], p);
          StoreTransEntry(board, g_aiBestMove[p], g_aiDepth[p], p, g_aiAlpha[p], kBoundExact);
        } else {
          // No move raised alpha, so the score is only an upper bound and there is no best move to
          // store.
          StoreTransEntry(board, 0, g_aiDepth[p], p, g_aiAlpha[p], kBoundUpper);
        }
        g_aiScore[p] = g_aiAlpha[p];
        return ReturnToParent();

      case kSearchTimeCheck:
        if (g_iNodeCheckCountdown > 0) {
          g_iNodeCheckCountdown--;
          return kSearchEnterNode;
        }
        g_iNodeCheckCountdown = g_iNodeCheckInterval;
        CheckTime(board);
        if (g_bStopSearch) {
          // The move leading here is already made, so control still returns through the parent,
          // which undoes it.
          g_aiScore[p] = g_aiBeta[p];
          return ReturnToParent();
        }
        return kSearchEnterNode;

      case kSearchFinished:
        PrintSearchStatistics(board);
        // Feeding this result back in would begin a new search, so the caller has to notice
        // kSearchFinished itself.
        return kSearchStart;

      default:
        return kSearchStart;
    }
  }
}
