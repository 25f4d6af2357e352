/*
 * Remembers search results by position key in buckets of two entries, and divides a memory grant
 * among three hash tables. AllocTransTable must run before ProbeTransTable or StoreTransEntry,
 * which index the table directly. A probe hands the stored move and threat to the board's per-ply
 * arrays and may settle the node by its score; a store writes the result back under the same key.
 * g_TransCounters follows both, and its used counts must change together with the entries.
 */
#include "engine/tt.h"

#include <cstring>

#include "engine/host.h"

TransCounters g_TransCounters;

namespace {

TransEntry* g_pTable = nullptr;
uint32_t g_uEntries = 0;
uint32_t g_uBucketMask = 0;
HashSplit g_Split = {0, 0, 0};

// Nonzero, so that a zeroed entry reads as generation 0, meaning unused.
constexpr uint16_t kGeneration = 1;

// The cap at 2^31 keeps the result within 32 bits; 49152 gives 32768.
uint32_t FloorPowerOfTwo(uint64_t n) {
  if (n == 0) return 0;
  uint64_t p = 1;
  while (p * 2 <= n && p < (1ull << 31)) p *= 2;
  return static_cast<uint32_t>(p);
}

inline int32_t EntryDepth(const TransEntry& e) { return (e.uFlags >> 3) & 0x3FF; }
inline int32_t EntryType(const TransEntry& e) { return (e.uFlags >> 1) & 3; }
inline int32_t EntryGeneration(const TransEntry& e) { return e.uFlags >> 13; }

inline TransEntry* Bucket(uint64_t key) {
  return &g_pTable[(static_cast<uint32_t>(key) & g_uBucketMask) * 2];
}

}  // namespace

HashSplit ComputeHashSplit(uint64_t bytes) {
  HashSplit s;
  // A grant of 1 MiB gives 32768 main entries (512 KiB), then 8192 pawn entries from three
  // quarters of the rest, then 16384 king entries. What rounding down leaves over passes to the
  // next table.
  s.uMainEntries = FloorPowerOfTwo((bytes * 3 / 4) / 16);
  uint64_t rest = bytes - 16ull * s.uMainEntries;
  s.uPawnEntries = FloorPowerOfTwo((rest * 3 / 4) / 28);
  rest -= 28ull * s.uPawnEntries;
  s.uKingEntries = FloorPowerOfTwo(rest / 12);
  return s;
}

void SplitHashMemory(uint64_t bytes) { g_Split = ComputeHashSplit(bytes); }
const HashSplit& CurrentHashSplit() { return g_Split; }

void AllocTransTable(uint32_t entries) {
  // A bucket mask of entries / 2 - 1 needs at least one bucket.
  if (entries < kMinTransEntries) entries = kMinTransEntries;
  if (g_pTable && entries == g_uEntries) {
    ClearTransTable(1);   // same size: a fresh table without a new block
    return;
  }
  FreeTransTable();
  g_uEntries = entries;
  // The mask picks a bucket correctly only when entries is a power of two: 256 entries make 128
  // buckets and mask 127.
  g_uBucketMask = entries / 2 - 1;
  g_pTable = static_cast<TransEntry*>(HostAlloc(sizeof(TransEntry) * entries));
  ClearTransTable(1);
}

void FreeTransTable() {
  HostFree(g_pTable);
  g_pTable = nullptr;
  g_uEntries = 0;
  g_uBucketMask = 0;
}

// Zeroing the entries makes them unused, so the used counts have to go back to zero with them.
void ClearTransTable(int32_t) {
  if (g_pTable) std::memset(g_pTable, 0, sizeof(TransEntry) * g_uEntries);
  std::memset(&g_TransCounters, 0, sizeof g_TransCounters);
}

void ResetHashCounters() {
  g_TransCounters.uProbes = 0;
  g_TransCounters.uHits = 0;
}

uint32_t TransEntryCount() { return g_uEntries; }

const TransEntry* TransBucket(uint64_t key) { return g_pTable ? Bucket(key) : nullptr; }

int32_t ProbeTransTable(EngineBoard* board, int32_t depth, int32_t ply, int32_t* alpha, int32_t beta) {
  g_TransCounters.uProbes++;
  const uint64_t key = *board->pKey;
  TransEntry* b = Bucket(key);
  TransEntry* e = b[0].uKey == key ? &b[0] : (b[1].uKey == key ? &b[1] : nullptr);
  if (!e) {
    board->aHashMove[ply] = 0;
    board->aMateThreat[ply] = 0;
    return 1;
  }
  // Handed over even when the entry is too shallow for a cutoff, since the move still helps
  // ordering.
  board->aHashMove[ply] = static_cast<int32_t>(e->uMove);
  board->aMateThreat[ply] = e->uFlags & 1;

  // Mate scores are stored as distances from the node, whatever the bound.
  int32_t score = e->iScore;
  // A mate score of 31990 stored at ply 4 is kept as 31994 and read at ply 6 as 31988, so it fits
  // the distance from the current root.
  if (score >= 30000) {
    score -= ply;
  } else if (score <= -30000) {
    score += ply;
  }
  const int32_t type = EntryType(*e);
  const int32_t stored = EntryDepth(*e);
  const int32_t r = depth < 73 ? 24 : 36;
  // Judges the null move from an entry that may be too shallow for a cutoff: at depth 60 a stored
  // depth of 24 is enough, if the score is an exact value or upper bound below beta.
  const int32_t result =
      (stored >= depth - r - 12 && score < beta && (type == kBoundExact || type == kBoundUpper)) ? 2 : 1;
  if (stored < depth) return result;
  g_TransCounters.uHits++;
  switch (type) {
    case kBoundExact:
      *alpha = score;
      return 0;
    case kBoundLower:
      if (score >= beta) {
        *alpha = score;
        return 0;
      }
      return result;
    case kBoundUpper:
      if (score <= *alpha) {
        *alpha = score;
        return 0;
      }
      return result;
    default:
      return result;
  }
}

void StoreTransEntry(EngineBoard* board, MoveWord move, int32_t depth, int32_t ply, int32_t score, int32_t type) {
  if (score >= 30001) {
    score += ply;
  } else if (score <= -30001) {
    score -= ply;
  }
  // Bounds handed up from the ply limit can sit at the infinite score.
  if (score > 32767) score = 32767;
  if (score < -32767) score = -32767;

  const uint64_t key = *board->pKey;
  TransEntry* b = Bucket(key);
  TransEntry* slot;
  if (b[0].uKey == key) {
    slot = &b[0];
  } else if (depth < EntryDepth(b[0]) && EntryGeneration(b[0]) == kGeneration) {
    slot = &b[1];
  } else {
    // The front entry moves back and the second is dropped. Its count falls and the moved entry is
    // counted twice until the line after the move choice takes one off again. The counts must be
    // read before the copy overwrites b[1].
    if (EntryGeneration(b[1])) g_TransCounters.aiUsed[EntryGeneration(b[1])]--;
    if (EntryGeneration(b[0])) g_TransCounters.aiUsed[EntryGeneration(b[0])]++;
    b[1] = b[0];
    slot = &b[0];
  }
  // A result without a move keeps the move already known for this position.
  if (move == 0 && slot->uKey == key && slot->uMove != 0) move = slot->uMove;
  if (EntryGeneration(*slot)) g_TransCounters.aiUsed[EntryGeneration(*slot)]--;
  g_TransCounters.aiUsed[kGeneration]++;

  slot->uKey = key;
  slot->uMove = move;
  slot->iScore = static_cast<int16_t>(score);
  // Threat set, type 2 and depth 60 pack to 1 + 4 + 480 + 8192 = 8677. The threat is read from the
  // board, so aMateThreat[ply] must be this node's when storing.
  slot->uFlags = static_cast<uint16_t>((board->aMateThreat[ply] ? 1 : 0) | (type & 3) << 1 | (depth & 0x3FF) << 3 |
                                       kGeneration << 13);
}
