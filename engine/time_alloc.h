// Time allocation: the target time of a search and the rules that stop it.
// Times are centiseconds of the engine clock.
#pragma once

#include <cstdint>

#include "engine/board.h"

extern int32_t g_iMovesToGo;
extern int32_t g_iBaseTime;
extern int32_t g_aiIncrement[2];   // seconds
extern int32_t g_iFixedTime;
extern int32_t g_iTargetTime;
extern int32_t g_iMovesPerPeriod;
extern MoveWord g_iEasyMove;
// The score the last finished search reported, per side that searched.
extern int32_t g_aiLastScore[2];

void AllocateTime(EngineBoard* board);
int32_t ElapsedTime(const EngineBoard* board);
void CheckTime(EngineBoard* board);
void CheckStopAfterIteration(EngineBoard* board, int32_t bestScore);
void CheckTimeAfterIteration(EngineBoard* board);
// Text of end - start; valid until the next call.
const char* FormatTimeText(int32_t start, int32_t end);
