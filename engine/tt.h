// Transposition table of two-entry buckets, and the split of the hash grant
// among it and the evaluation's pawn and king hashes.
#pragma once

#include <cstdint>

#include "engine/board.h"

struct TransEntry {
  uint64_t uKey;
  uint32_t uMove;
  uint16_t uFlags;   // bit 0 threat, bits 1-2 bound type, bits 3-12 depth, bits 13-15 generation
  int16_t iScore;
};
static_assert(sizeof(TransEntry) == 16, "TransEntry is 16 bytes");

enum : int32_t { kBoundExact = 1, kBoundLower = 2, kBoundUpper = 3 };

struct HashSplit {
  uint32_t uMainEntries;
  uint32_t uPawnEntries;
  uint32_t uKingEntries;
};

struct TransCounters {
  uint32_t uProbes;
  uint32_t uHits;
  int32_t aiUsed[8];   // entries in use per generation
};

extern TransCounters g_TransCounters;

// The three entry counts for a grant of bytes (each a power of two, 0 stays 0).
HashSplit ComputeHashSplit(uint64_t bytes);
// Stores the split for the allocations that follow.
void SplitHashMemory(uint64_t bytes);
const HashSplit& CurrentHashSplit();

// Allocates (and clears) the table; fewer than kMinTransEntries are raised to it.
enum : uint32_t { kMinTransEntries = 256 };
void AllocTransTable(uint32_t entries);
void FreeTransTable();
void ClearTransTable(int32_t force);
void ResetHashCounters();
uint32_t TransEntryCount();
const TransEntry* TransBucket(uint64_t key);   // for tests and statistics

// 0: cutoff (alpha holds the score); 1: no cutoff; 2: no cutoff and a null
// move would not succeed.
int32_t ProbeTransTable(EngineBoard* board, int32_t depth, int32_t ply, int32_t* alpha, int32_t beta);
void StoreTransEntry(EngineBoard* board, MoveWord move, int32_t depth, int32_t ply, int32_t score, int32_t type);
