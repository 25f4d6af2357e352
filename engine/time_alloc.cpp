/*
 * Decides how long a search may run and when it ends. AllocateTime turns the clock settings into
 * g_iTargetTime, which the other checks rely on, so it must run first. CheckTime ends the search
 * at the full target, while CheckStopAfterIteration can end it earlier. They stop it by setting
 * g_bStopSearch, which is not cleared here.
 */
#include "engine/time_alloc.h"


#include "engine/host.h"
#include "engine/search.h"
#include "engine/text.h"

int32_t g_iMovesToGo = 0;
int32_t g_iBaseTime = 0;
int32_t g_aiIncrement[2] = {0, 0};
int32_t g_iFixedTime = 0;
int32_t g_iTargetTime = 0;
int32_t g_iMovesPerPeriod = 40;
MoveWord g_iEasyMove = 0;
int32_t g_aiLastScore[2] = {0, 0};

void AllocateTime(EngineBoard* board) {
  const int32_t base = g_iBaseTime;
  const int32_t inc = g_aiIncrement[board->iSideToMove & 1];
  int32_t target;
  if (g_iMovesToGo != 0) {
    target = base / g_iMovesToGo + inc * 100;
  } else {
    const int32_t played = board->pHistory->iCurrent / 2;
    // Moves left to the next period boundary: with a period of 40, 45 played leave 35 and 40
    // played leave 40, so the divisor stays at least 1.
    const int32_t n = (played / g_iMovesPerPeriod + 1) * g_iMovesPerPeriod - played;
    target = base / n + inc * 100;
  }
  if (base < 1000) target /= 2;
  if (base < 500) target /= 2;
  if (base < 200) target /= 2;
  // Keeps a large increment from spending more than half the clock. The floor of 5 applies after
  // this cap, and a fixed time replaces the whole result.
  if (target > base / 2) target = base / 2;
  if (target < 5) target = 5;
  if (g_iFixedTime) target = g_iFixedTime;
  g_iTargetTime = target;
  LogPrintf("Time allocated: %s\n", FormatTimeText(0, target));
}

int32_t ElapsedTime(const EngineBoard* board) { return HostClock() - board->iStartClock; }

void CheckTime(EngineBoard* board) {
  if (!g_bPonder && ElapsedTime(board) >= g_iTargetTime) g_bStopSearch = 1;
}

void CheckStopAfterIteration(EngineBoard* board, int32_t bestScore) {
  if (g_bPonder || g_iFixedTime) return;
  const RootMove* root = board->pRootMoves->aEntries;
  const int32_t elapsed = ElapsedTime(board);
  if (g_iIterationDepth == 24 && board->iRootMoveCount >= 2 && root[0].iScore - 100 > root[1].iScore) {
    g_iEasyMove = root[0].uMove;
  }
  const MoveWord best = board->aPvLength[0] > 0 ? board->aPv[0][0] : 0;
  // When the best line starts with the remembered easy move and its score holds up, an eighth of
  // the target is enough.
  if (best && best == g_iEasyMove && board->iRootMoveCount > 0 && bestScore + 10 >= root[0].iScore &&
      elapsed > g_iTargetTime / 8) {
    g_bStopSearch = 1;
    return;
  }
  const GameHistory* h = board->pHistory;
  if (best && h->iCurrent > 0 && h->iCurrent <= kHistorySlots) {
    const MoveWord last = h->aMoves[h->iCurrent - 1];
    // A recapture on the square of the last game move may stop after a quarter of the target,
    // unless the score is below the last search's.
    if (MoveCaptured(last) && MoveCaptured(best) && MoveTarget(last) == MoveTarget(best) &&
        bestScore >= g_aiLastScore[board->iRootSide & 1] && elapsed > g_iTargetTime / 4) {
      g_bStopSearch = 1;
      return;
    }
  }
  CheckTimeAfterIteration(board);
}

void CheckTimeAfterIteration(EngineBoard* board) {
  // With a target of 900 this stops from 600 on. If the score dropped by 20 or more, the search
  // may go on to the full target.
  if (board->iBestScore > g_aiLastScore[board->iRootSide & 1] - 20 && ElapsedTime(board) >= g_iTargetTime * 2 / 3 &&
      !g_iFixedTime && !g_bPonder)
    g_bStopSearch = 1;
}

const char* FormatTimeText(int32_t start, int32_t end) {
  static char text[32];
  const int32_t t = end - start;
  if (t < 6000) {
    HostSprintf(text, sizeof text, "%d.%02d", t / 100, t % 100);
  } else {
    // 12345 gives "2:03", while 5999 still takes the first form and gives "59.99".
    HostSprintf(text, sizeof text, "%d:%02d", t / 6000, (t / 100) % 60);
  }
  return text;
}
