// Opening book: a sorted file of position records with game statistics,
// read through the book-file services. The exported calls are in engine.h;
// this header holds the layout and the pieces tests and the builder share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/board.h"

// Stored layout, little-endian; records follow the header directly.
struct BookHeaderLayout {
  char acVersion[32];    // zero-terminated; "0.3"
  char acCreation[28];   // zero-terminated, only logged
  int32_t iRecordCount;
  int32_t iDepth;        // only logged
};
static_assert(sizeof(BookHeaderLayout) == 68, "book header is 68 bytes");
static_assert(offsetof(BookHeaderLayout, acCreation) == 32, "creation text at 32");
static_assert(offsetof(BookHeaderLayout, iRecordCount) == 60, "record count at 60");
static_assert(offsetof(BookHeaderLayout, iDepth) == 64, "depth at 64");

struct BookRecordLayout {
  uint32_t uKeyLow;
  uint32_t uKeyHigh;
  int32_t iUnread;       // not read (the builder stores the number of lines)
  int32_t iWhiteWins;
  int32_t iBlackWins;
  int32_t iDraws;
  uint32_t uWeight;
  uint32_t uKind;        // low 3 bits: 0 or 4 normal, 1 preferred, 2 discouraged
};
static_assert(sizeof(BookRecordLayout) == 32, "book record is 32 bytes");
static_assert(offsetof(BookRecordLayout, iUnread) == 8, "unread word at 8");
static_assert(offsetof(BookRecordLayout, iWhiteWins) == 12, "white wins at 12");
static_assert(offsetof(BookRecordLayout, iBlackWins) == 16, "black wins at 16");
static_assert(offsetof(BookRecordLayout, iDraws) == 20, "draws at 20");
static_assert(offsetof(BookRecordLayout, uWeight) == 24, "weight at 24");
static_assert(offsetof(BookRecordLayout, uKind) == 28, "kind at 28");

constexpr int32_t kBookHeaderBytes = 68;
constexpr int32_t kBookRecordBytes = 32;
constexpr int32_t kBookCacheSlots = 10000;
constexpr int32_t kBookLinearRun = 512;     // at most this many records are read in one pass
constexpr int32_t kBookMaxLegalMoves = 256;
extern const char kBookVersion[];           // "0.3"

enum : uint32_t { kBookKindNormal = 0, kBookKindPreferred = 1, kBookKindDiscouraged = 2 };

// One record in host form.
struct BookRecord {
  uint64_t uKey;
  int32_t iUnread;
  int32_t iWhiteWins;
  int32_t iBlackWins;
  int32_t iDraws;
  uint32_t uWeight;
  uint32_t uKind;
};

void EncodeBookHeader(const char* creation, int32_t recordCount, int32_t depth, uint8_t out[kBookHeaderBytes]);
void EncodeBookRecord(const BookRecord& record, uint8_t out[kBookRecordBytes]);
BookRecord DecodeBookRecord(const uint8_t bytes[kBookRecordBytes]);

// The weight of a book move whose resulting position has this record: the
// mover's results (0 when that position is drawn), scaled by the record's
// weight and kind. Computed in 64 bits from non-negative counts (a negative
// count is corrupt and counts 0), so nothing overflows.
uint64_t BookMoveWeight(const BookRecord& record, int32_t moverSide, bool drawn);

// The weighted choice among the legal moves of the board (0: none).
MoveWord ChooseBookMove(EngineBoard* board);
// The move at which draw mod (sum of weights) falls, walking in order; 0
// when all weights are 0. A sum beyond 32 bits is scaled down first.
MoveWord PickBookMove(const MoveWord* moves, const uint64_t* weights, int32_t count, uint32_t draw);

bool BookIsOpen();
// Records the open book holds: the header's count, clamped to the book's size.
int32_t BookRecordCount();
uint32_t BookProbeCount();      // bisection probes
uint32_t BookCacheHitCount();   // probes answered by the cache
