// Move ordering (the staged picker), the stored-move test, the capture search
// with its filter, static exchange evaluation and the root move list.
#pragma once

#include <cstdint>

#include "engine/board.h"

enum : int32_t {
  kPickEvasions = 0,
  kPickHashMove = 1,
  kPickCaptures = 2,
  kPickNewestKiller = 3,
  kPickOlderKiller = 4,
  kPickQuiets = 5,
  kPickBadCaptures = 6,
  kPickDone = 7,
};

// History counters: row = moving piece code / 2, column = target square.
extern int32_t g_aiHistory[20][64];
void ClearHistory();
void ClearKillers(EngineBoard* board);
void AddHistory(MoveWord move, int32_t depth);   // saturating

MoveWord PickFirstMove(EngineBoard* board, int32_t ply);
MoveWord PickNextMove(EngineBoard* board, int32_t ply);
int32_t IsPseudoLegal(const EngineBoard* board, MoveWord move);

int32_t Quiesce(EngineBoard* board, int32_t ply, int32_t alpha, int32_t beta);
int32_t FilterQuiesceMoves(EngineBoard* board, int32_t ply, int32_t count, int32_t alpha);
void UpdateQuiescePv(EngineBoard* board, MoveWord move, int32_t ply);
void UpdatePv(EngineBoard* board, MoveWord move, int32_t ply);

int32_t StaticExchange(EngineBoard* board, int32_t from, int32_t to);
int32_t LeastValuableWhiteAttacker(const EngineBoard* board, int32_t square);
int32_t LeastValuableBlackAttacker(const EngineBoard* board, int32_t square);

void GenerateRootMoves(EngineBoard* board);
