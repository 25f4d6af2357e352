// The exported engine control calls.
#include <cstring>

#include "engine/control_internal.h"
#include "engine/eval.h"
#include "engine/host.h"
#include "engine/keys.h"
#include "engine/order.h"
#include "engine/search.h"
#include "engine/text.h"
#include "engine/time_alloc.h"
#include "engine/tt.h"

const EngineCallbacks* g_pEngineCallbacks = nullptr;

namespace {

EngineCallbacks g_Callbacks;
// The state the running search returned last; 0 when none runs. The
// search keeps it itself rather than trusting the caller's copy.
int32_t g_iRunningState = 0;

EngineBoard* Board() { return g_pSearchBoard; }

// States in which the search board stands on the root position with no
// move of the search made.
bool AtRoot(int32_t state) {
  return state == kSearchStart || state == kSearchNextIteration || state == kSearchNextRootMove ||
         state == kSearchIterationDone || state == kSearchFinished;
}

// Unwinds a running search to its root without reporting a result, so the
// search board is back on the position that was set. Once at the root it
// stops: stepping on would start the next root move and report it.
void EndRunningSearch() {
  if (!g_iRunningState || !g_pSearchBoard) {
    g_iRunningState = 0;
    return;
  }
  g_bStopSearch = 1;
  int32_t s = g_iRunningState;
  while (!AtRoot(s)) s = SearchStep(g_pSearchBoard, s);
  g_iPly = 0;
  g_iRunningState = 0;
}

}  // namespace

extern "C" {

int32_t EngineInit(const EngineCallbacks* callbacks, int32_t hashKb) {
  LogPrintf("EngineInit hash=%d\n", hashKb);
  EndRunningSearch();
  if (callbacks) {
    g_Callbacks = *callbacks;
    g_pEngineCallbacks = &g_Callbacks;
  } else {
    g_pEngineCallbacks = nullptr;
  }
  g_iConsoleQuiet = 5;
  g_iNodeCheckInterval = 400;
  InitEvaluation();
  const uint64_t grant = hashKb > 0 ? static_cast<uint64_t>(hashKb) * 1024u : 0;
  SplitHashMemory(grant);
  char size[32];
  LogPrintf("Total hash size %s\n", FormatSizeText(size, sizeof size, grant));
  const HashSplit split = CurrentHashSplit();
  AllocTransTable(split.uMainEntries);
  InitHashKeys();
  AllocTransTable(split.uMainEntries);
  AllocEvalHashes(split.uPawnEntries, split.uKingEntries);
  if (!g_pSearchBoard) g_pSearchBoard = AllocBoard();
  SetInitialPosition(g_pSearchBoard);
  ClearKillers(g_pSearchBoard);
  ClearHistory();
  return 0;
}

int32_t EngineExit() {
  LogPrintf("EngineExit\n");
  EndRunningSearch();
  FreeTransTable();
  FreeEvalHashes();
  FreeBoard(g_pSearchBoard);
  g_pSearchBoard = nullptr;
  return 0;
}

void EngineStop() {
  LogPrintf("EngineStop\n");
  g_bStopSearch = 1;
}

int32_t EngineSearch(int32_t state, int32_t iterations, int32_t ponder) {
  LogPrintf("EngineSearch state=%d iterations=%d ponder=%d\n", state, iterations, ponder);
  EngineBoard* board = Board();
  if (!board || state != g_iRunningState) return kEngineSearchRefused;
  if (state == kSearchStart && board->bUnplayable) {
    // No position was accepted: there is nothing to search.
    if (g_pEngineCallbacks && g_pEngineCallbacks->pfnSearchDone) g_pEngineCallbacks->pfnSearchDone(0, 0);
    return 0;
  }
  g_bPonder = ponder;
  int32_t s = SearchStep(board, state);
  while (iterations > 0 && s != kSearchStart) {
    s = SearchStep(board, s);
    iterations--;
  }
  g_iRunningState = s;
  if (s == kSearchStart) {
    const MoveWord move = SearchResultMove(board);
    const int32_t score = board->iBestScore;
    if (board->aPvLength[0] > 0) g_aiLastScore[board->iRootSide & 1] = score;
    if (g_pEngineCallbacks && g_pEngineCallbacks->pfnSearchDone) g_pEngineCallbacks->pfnSearchDone(move, score);
  }
  return s;
}

void EngineReset() {
  LogPrintf("EngineReset\n");
  EndRunningSearch();
  ClearTransTable(1);
  if (g_pSearchBoard) ClearKillers(g_pSearchBoard);
  ClearHistory();
}

void EngineSetPosition(EngineBoard* host) {
  LogPrintf("EngineSetPosition\n");
  EndRunningSearch();
  EngineBoard* board = Board();
  if (!board || !host || host == board) return;
  std::memcpy(board->aSquares, host->aSquares, sizeof board->aSquares);
  board->iSideToMove = host->iSideToMove;
  board->bUnplayable = host->bUnplayable;

  // Keep the most recent entries when a long game would leave the search
  // too little room above them (only the last hundred plies matter for
  // repetitions anyway).
  const int32_t n = StackTop(host) + 1;
  const int32_t room = kStackEntries - kStackMargin;
  const int32_t skip = n > room ? n - room : 0;
  const int32_t keep = n - skip;
  std::memcpy(board->aKeyStack, host->aKeyStack + skip, sizeof(uint64_t) * keep);
  std::memcpy(board->aPawnKeyStack, host->aPawnKeyStack + skip, sizeof(uint64_t) * keep);
  std::memcpy(board->aEnPassantStack, host->aEnPassantStack + skip, sizeof(int32_t) * keep);
  std::memcpy(board->aFiftyStack, host->aFiftyStack + skip, sizeof(int32_t) * keep);
  std::memcpy(board->aCastleStack, host->aCastleStack + skip, sizeof(int32_t) * keep);
  board->pKey = board->aKeyStack + keep - 1;
  board->pPawnKey = board->aPawnKeyStack + keep - 1;
  board->pEnPassant = board->aEnPassantStack + keep - 1;
  board->pFifty = board->aFiftyStack + keep - 1;
  board->pCastle = board->aCastleStack + keep - 1;

  DeriveBoardState(board);
  ComputeMaterial(board);
  *board->pKey = ComputePositionKey(board);
  *board->pPawnKey = ComputePawnKey(board);
  *board->pFifty = *host->pFifty;

  // The time rules read the game's move number and last move.
  const GameHistory* hh = host->pHistory;
  GameHistory* bh = board->pHistory;
  // Never more moves than the stacks hold positions (a set-up starts anew).
  int32_t moves = hh->iCurrent;
  if (moves > n - 1) moves = n - 1;
  if (moves < 0) moves = 0;
  if (moves > kHistorySlots) moves = kHistorySlots;
  std::memcpy(bh->aMoves, hh->aMoves, sizeof(MoveWord) * moves);
  bh->iCurrent = moves;
  bh->iLength = moves;

  ClearHistory();
  ClearKillers(board);
}

void EngineSetLevel(int32_t moves, int32_t seconds, int32_t increment, int32_t depth) {
  LogPrintf("EngineSetLevel moves=%d seconds=%d incr=%d, depth=%d\n", moves, seconds, increment, depth);
  EndRunningSearch();
  g_iMovesToGo = moves;
  g_aiIncrement[0] = g_aiIncrement[1] = increment;
  g_iBaseTime = seconds * 100;
  // At least one ply; at most what the table's depth field holds.
  int32_t limit = depth * 12;
  if (depth < 1) limit = 12;
  if (depth > 85) limit = 85 * 12;
  g_iDepthLimit = limit;
  g_iFixedTime = 0;
}

void EngineSetLevelFixedTime(int32_t seconds) {
  LogPrintf("EngineSetLevelFixedTime seconds=%d\n", seconds);
  EndRunningSearch();
  g_iMovesToGo = 0;
  g_aiIncrement[0] = g_aiIncrement[1] = 0;
  g_iBaseTime = 0;
  g_iDepthLimit = 768;
  g_iFixedTime = seconds * 100;
}

void EngineSetPersonality(EngineBoard* host, const EnginePersonality* p) {
  LogPrintf("EngineSetPersonality\n");
  EndRunningSearch();
  if (!p) return;
  g_aiPieceValue[kKindKnight] = p->iKnight;
  g_aiPieceValue[kKindBishop] = p->iBishop;
  g_aiPieceValue[kKindRook] = p->iRook;
  g_aiPieceValue[kKindQueen] = p->iQueen;
  g_iKingSafetyWeight = p->iKingSafety;
  g_iRootRandomness = p->iRandomness;
  g_iDrawScoreSetting = p->iDrawScore;
  ClearTransTable(1);
  ClearEvalHashes();
  if (g_pSearchBoard) ComputeMaterial(g_pSearchBoard);
  if (host) ComputeMaterial(host);
}

void EngineOpenLog(const char* name) {
  if (!name || !*name) return;
  // The host's log sink is the log file.
  g_iLogHandle = kHostHandleLog;
  g_bLogging = 1;
}

void EngineCloseLog() {
  if (g_iLogHandle) HostCloseFile(g_iLogHandle);
  g_iLogHandle = 0;
  g_bLogging = 0;
}

}  // extern "C"
