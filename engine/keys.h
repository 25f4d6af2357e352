// Position keys and the engine's own random generator. The books store these
// keys, so the generator, its seed table and the draw order never change.
#pragma once

#include <cstdint>

#include "engine/board.h"

uint32_t Random32();
uint64_t Random64();

// [colour 0 white / 1 black][kind 1-6][square]
extern uint64_t g_aPieceSquareKeys[2][8][64];
extern uint64_t g_aUnusedKeys[64];      // drawn for the sequence, never read
extern uint64_t g_aEnPassantKeys[64];
extern uint64_t g_uSideKey;             // in the key while white is to move

inline uint64_t PieceSquareKey(int32_t code, int32_t square) {
  return g_aPieceSquareKeys[((code >> 4) - 1) & 1][code & 7][square];
}

// Draws the keys, the first time only (later calls keep them, so a board made
// before EngineInit and the books agree). The caller reallocates the
// transposition table afterwards where it needs that.
void InitHashKeys();
bool HashKeysReady();

uint64_t ComputePositionKey(const EngineBoard* board);
uint64_t ComputePawnKey(const EngineBoard* board);
