// The resumable search: iterative deepening over a principal-variation
// alpha-beta search, written as a state machine that runs one step at a time.
#pragma once

#include <cstdint>

#include "engine/board.h"

enum SearchState : int32_t {
  kSearchStart = 0,
  kSearchNextIteration = 1,
  kSearchNextRootMove = 2,
  kSearchRootMoveDone = 3,
  kSearchIterationDone = 4,
  kSearchEnterNode = 5,
  kSearchNullMove = 6,
  kSearchFirstMove = 7,
  kSearchNextMove = 8,
  kSearchMakeMove = 9,
  kSearchChildReturned = 10,
  kSearchUnmakeMove = 11,
  kSearchNoMoreMoves = 12,
  kSearchTimeCheck = 13,
  kSearchFinished = 14,
};

extern EngineBoard* g_pSearchBoard;
extern int32_t g_iPly;
extern int32_t g_iIterationDepth;
extern int32_t g_iDepthLimit;
extern uint32_t g_uNodes;
extern int32_t g_bStopSearch;
extern int32_t g_bPonder;
extern int32_t g_iSelectiveDepth;
extern int32_t g_iBestRootIndex;
extern int32_t g_iNodeCheckCountdown;
extern int32_t g_iNodeCheckInterval;
extern int32_t g_iRootRandomness;
extern int32_t g_aiDrawScore[2];
extern int32_t g_iQuiesceDepth;
extern int32_t g_iQuiesceLimit;

extern int32_t g_aiAlpha[kMaxPly + 1];
extern int32_t g_aiBeta[kMaxPly + 1];
extern int32_t g_aiScore[kMaxPly + 1];
extern int32_t g_aiDepth[kMaxPly + 1];
extern int32_t g_aiOrigAlpha[kMaxPly + 1];
extern MoveWord g_aiBestMove[kMaxPly + 1];
extern int32_t g_aiMoveCount[kMaxPly + 1];
extern int32_t g_abScout[kMaxPly + 1];
extern int32_t g_abNullAllowed[kMaxPly + 1];

int32_t SearchStep(EngineBoard* board, int32_t state);
void StartSearch(EngineBoard* board);
int32_t RootMoveExtension(EngineBoard* board, MoveWord move);
void UpdateKillersAndHistory(EngineBoard* board, MoveWord move, int32_t depth, int32_t ply);
void MoveRootMoveToFront(RootMoveList* list, int32_t index);
void SortRootMoves(EngineBoard* board);
// The move a finished search hands to the host: the first PV move, or the
// first root move when no variation was found (0 without legal moves).
MoveWord SearchResultMove(const EngineBoard* board);

// Depth rules of the tree (twelfths of a ply).
int32_t NullMoveReduction(int32_t depth);
// Whether m recaptures the previous ply's capture for the extension.
int32_t QualifiesForRecapture(MoveWord previous, MoveWord move, int32_t previousFlags);
// Child depth of a move at a node of the given depth, extensions applied and capped.
int32_t ExtendedChildDepth(int32_t depth, int32_t givesCheck, int32_t singleReply, int32_t mateThreat,
                           int32_t recapture, int32_t pawnToSeventh);
