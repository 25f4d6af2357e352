/*
 * Chooses opening moves from a sorted file of position records. Opening a book checks its header
 * and sets up a probe cache; a lookup then plays each legal move on the board, searches for the
 * key of the resulting position, and turns that record's results into a weight for the side that
 * moved. One move is finally drawn at random in proportion to the weights. One book is open at a
 * time, and the handle and cache are shared by the functions here, so BookOpenFile must succeed
 * before a lookup can return a move.
 */
#include "engine/book.h"

#include "engine/book_files.h"
#include "engine/engine.h"
#include "engine/host.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/keys.h"
#include "engine/text.h"

// BookOpenFile refuses a book whose version text differs, so changing this shuts out books already
// written.
const char kBookVersion[] = "0.3";

namespace {

// Remembers the key of one probed record. Several records share a slot, such as 3 and 10003, so
// iIndex says which one it holds; key 0 marks an empty slot.
struct ProbeSlot {
  uint64_t uKey;
  int32_t iIndex;
};

int32_t g_iBookHandle = 0;            // 0: no book open
ProbeSlot* g_pProbeCache = nullptr;   // kBookCacheSlots entries while a book is open
// Both counters run on across books; closing or opening one does not reset them.
uint32_t g_uProbes = 0;
uint32_t g_uCacheHits = 0;

// Assembles the value byte by byte, so it depends on neither the host's byte order nor alignment:
// bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void StoreU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// Copies a stored text that may lack its terminator into a terminated buffer.
void BoundedText(const uint8_t* src, size_t n, char* dst) {
  // The terminator may land at dst[n], so dst needs n + 1 bytes: 33 for the version, 29 for the
  // creation text.
  size_t i = 0;
  for (; i < n && src[i]; ++i) dst[i] = static_cast<char>(src[i]);
  dst[i] = 0;
}

// Moves the generator on by an amount taken from the clock. With modulus 50, a remainder of 0
// gives 1 draw and 49 gives 25.
void DiscardRandom(int32_t modulus) {
  const int32_t t = HostClock() % modulus;
  for (int32_t k = 0; k < (t + 2) / 2; ++k) Random32();
}

bool ReadHeader(uint8_t header[kBookHeaderBytes]) {
  // Record reads move the same position, so each header read has to seek back to 0.
  HostSeek(g_iBookHandle, 0);
  return HostRead(header, kBookHeaderBytes, 1, g_iBookHandle) == 1;
}

// Whole records the book's bytes hold behind the header.
int32_t HeldRecords() {
  // The division drops a cut-off last record: 168 bytes leave 100 behind the header, which is 3
  // records.
  const int32_t size = HostFileSize(g_iBookHandle);
  return size > kBookHeaderBytes ? (size - kBookHeaderBytes) / kBookRecordBytes : 0;
}

// The header's count is not trusted: clamped to the records really held.
int32_t CurrentRecordCount() {
  if (!g_iBookHandle) return 0;
  uint8_t header[kBookHeaderBytes];
  if (!ReadHeader(header)) return 0;
  int32_t n = static_cast<int32_t>(LoadU32(header + 60));
  if (n < 0) n = 0;
  const int32_t held = HeldRecords();
  return n < held ? n : held;
}

// All or nothing: fewer than count whole records is a failure. The out buffer must hold count * 32
// bytes.
bool ReadRecords(int32_t first, int32_t count, uint8_t* out) {
  if (HostSeek(g_iBookHandle, kBookHeaderBytes + kBookRecordBytes * first) != 0) {
    LogPrintf("book: fseek: %s\n", "bad position");
    return false;
  }
  if (HostRead(out, kBookRecordBytes, count, g_iBookHandle) != count) {
    LogPrintf("book: fread: %s\n", "short read");
    return false;
  }
  return true;
}

bool ReadRecord(int32_t index, BookRecord* record) {
  uint8_t bytes[kBookRecordBytes];
  if (!ReadRecords(index, 1, bytes)) return false;
  *record = DecodeBookRecord(bytes);
  return true;
}

}  // namespace

void EncodeBookHeader(const char* creation, int32_t recordCount, int32_t depth, uint8_t out[kBookHeaderBytes]) {
  // Zeroing first terminates both texts. The creation text stops after 27 characters, so byte 59
  // stays 0.
  for (int32_t i = 0; i < kBookHeaderBytes; ++i) out[i] = 0;
  for (size_t i = 0; kBookVersion[i]; ++i) out[i] = static_cast<uint8_t>(kBookVersion[i]);
  for (size_t i = 0; creation && creation[i] && i < 27; ++i) out[32 + i] = static_cast<uint8_t>(creation[i]);
  StoreU32(out + 60, static_cast<uint32_t>(recordCount));
  StoreU32(out + 64, static_cast<uint32_t>(depth));
}

// Must stay the mirror of DecodeBookRecord, at the offsets asserted for BookRecordLayout.
void EncodeBookRecord(const BookRecord& record, uint8_t out[kBookRecordBytes]) {
  StoreU32(out + 0, static_cast<uint32_t>(record.uKey));
  StoreU32(out + 4, static_cast<uint32_t>(record.uKey >> 32));
  StoreU32(out + 8, static_cast<uint32_t>(record.iUnread));
  StoreU32(out + 12, static_cast<uint32_t>(record.iWhiteWins));
  StoreU32(out + 16, static_cast<uint32_t>(record.iBlackWins));
  StoreU32(out + 20, static_cast<uint32_t>(record.iDraws));
  StoreU32(out + 24, record.uWeight);
  StoreU32(out + 28, record.uKind);
}

BookRecord DecodeBookRecord(const uint8_t bytes[kBookRecordBytes]) {
  BookRecord r;
  r.uKey = static_cast<uint64_t>(LoadU32(bytes)) | static_cast<uint64_t>(LoadU32(bytes + 4)) << 32;
  r.iUnread = static_cast<int32_t>(LoadU32(bytes + 8));
  r.iWhiteWins = static_cast<int32_t>(LoadU32(bytes + 12));
  r.iBlackWins = static_cast<int32_t>(LoadU32(bytes + 16));
  r.iDraws = static_cast<int32_t>(LoadU32(bytes + 20));
  r.uWeight = LoadU32(bytes + 24);
  r.uKind = LoadU32(bytes + 28);
  return r;
}

// A win counts 2 and a draw 1, times the record's weight scaled down and truncated. Three wins and
// one draw give 7; a stored weight of 125000 scales to 2.5, so factor 2 and a result of 14.
// Preferred makes that 28, discouraged 14 / 8 = 1. A stored weight of 40000 scales to 0.8, so the
// factor is 0 and the move is not chosen.
uint64_t BookMoveWeight(const BookRecord& record, int32_t moverSide, bool drawn) {
  if (drawn) return 0;
  const int32_t wins = moverSide == kWhite ? record.iWhiteWins : record.iBlackWins;
  const uint64_t r = 2u * static_cast<uint64_t>(wins > 0 ? wins : 0) +
                     static_cast<uint64_t>(record.iDraws > 0 ? record.iDraws : 0);
  // Single precision as stored books expect; a 32-bit weight gives at most
  // about 85899, so the conversion is always in range.
  const float scaled = static_cast<float>(record.uWeight) * 0.00002f;
  const uint64_t factor = scaled > 0.0f ? static_cast<uint64_t>(scaled) : 0;
  uint64_t w = factor * r;
  switch (record.uKind & 7u) {
    case kBookKindPreferred: w *= 2; break;
    case kBookKindDiscouraged: w /= 8; break;
    default: break;
  }
  return w;
}

extern "C" {

// Returns 0 when the book is ready, else -1. The previous book is closed first in each case, so an
// empty name simply turns the book off.
int32_t BookOpenFile(const char* name) {
  BookClose();
  if (!name || !name[0]) {
    LogPrintf("Opening book disabled\n");
    return -1;
  }
  // The keys must be drawn before the stirring below moves the generator.
  EnsureEngineTables();
  LogPrintf("Open book: %s\n", name);
  const int32_t handle = HostOpenFile(name);
  if (!handle) {
    LogPrintf("Cannot open opening book: %s: %s\n", name, "no such book");
    return -1;
  }
  // Set before the header is checked, because ReadHeader reads through this global.
  g_iBookHandle = handle;
  uint8_t header[kBookHeaderBytes];
  if (!ReadHeader(header)) {
    LogPrintf("Cannot open opening book: %s: %s\n", name, "too short");
    g_iBookHandle = 0;
    return -1;
  }
  char version[33];
  char creation[29];
  BoundedText(header, 32, version);
  BoundedText(header + 32, 28, creation);
  LogPrintf("Book version %s created %s\n", version, creation);
  LogPrintf("%d book moves, depth=%d\n", static_cast<int32_t>(LoadU32(header + 60)),
            static_cast<int32_t>(LoadU32(header + 64)));
  // At most the field's 32 bytes are compared: the text need not be terminated.
  if (HostStrDiffer(version, kBookVersion)) {
    LogPrintf("Fatal: cannot use book version %s, expecting %s\n", version, kBookVersion);
    g_iBookHandle = 0;
    return -1;
  }
  g_pProbeCache = static_cast<ProbeSlot*>(HostAlloc(sizeof(ProbeSlot) * kBookCacheSlots));
  // Zeroed keys mark the slots empty, so nothing is taken for a cached probe at the start.
  HostMemSet(g_pProbeCache, 0, sizeof(ProbeSlot) * kBookCacheSlots);
  DiscardRandom(50);
  return 0;
}

int32_t BookOpenMem() { return -1; }

int32_t BookClose() {
  HostFree(g_pProbeCache);
  g_pProbeCache = nullptr;
  if (g_iBookHandle) HostCloseFile(g_iBookHandle);
  g_iBookHandle = 0;
  return 0;
}

// Returns the index of the record with the board's current key within lo up to but excluding hi,
// or -1. Records must be sorted by ascending unsigned key. Bisection narrows the range to at most
// 512 records, which are then read in one go and scanned: 10000 records shrink through 5000, 2500,
// 1250 and 625 to about 312, five probes and one block read.
int32_t FindBookRecord(EngineBoard* board, int32_t lo, int32_t hi) {
  if (!board || !g_iBookHandle) return -1;
  const int32_t held = HeldRecords();
  if (lo < 0) lo = 0;
  if (hi > held) hi = held;
  const uint64_t key = *board->pKey;
  while (hi - lo > kBookLinearRun) {
    const int32_t mid = lo + (hi - lo) / 2;
    ProbeSlot& slot = g_pProbeCache[mid % kBookCacheSlots];
    ++g_uProbes;
    uint64_t midKey;
    // A record whose key really is 0 never counts as cached and is read again on each probe.
    if (slot.iIndex == mid && slot.uKey != 0) {
      midKey = slot.uKey;
      ++g_uCacheHits;
    } else {
      BookRecord record;
      if (!ReadRecord(mid, &record)) return -1;
      midKey = record.uKey;
      slot.uKey = midKey;
      slot.iIndex = mid;
    }
    if (key == midKey) return mid;
    if (key < midKey) {
      hi = mid;
    } else {
      // Keeping mid in the range still ends the loop, since a range above 512 always shrinks.
      lo = mid;
    }
  }
  if (hi <= lo) return -1;
  uint8_t run[kBookLinearRun * kBookRecordBytes];
  if (!ReadRecords(lo, hi - lo, run)) return -1;
  for (int32_t i = 0; i < hi - lo; ++i) {
    if (DecodeBookRecord(run + i * kBookRecordBytes).uKey == key) return lo + i;
  }
  return -1;
}

uint32_t BookLookup(EngineBoard* board) {
  if (!g_iBookHandle || !board) return 0;
  return ChooseBookMove(board);
}

}  // extern "C"

// Returns 0 when no legal move has weight. Trial moves are made on the caller's own board and
// taken back, so it ends on the position it came with.
MoveWord ChooseBookMove(EngineBoard* board) {
  if (!g_iBookHandle || !board || board->bUnplayable) return 0;
  // Each trial move needs one more stack entry.
  if (StackTop(board) + 1 >= kStackEntries) return 0;
  MoveWord list[kMaxMoves];
  int32_t count = FilterLegalMoves(board, list, GenerateAllMoves(board, list));
  // The weights array and PickBookMove both hold 256 entries; moves beyond that are not
  // considered.
  if (count > kBookMaxLegalMoves) count = kBookMaxLegalMoves;
  const int32_t n = CurrentRecordCount();

  uint64_t weights[kBookMaxLegalMoves];
  uint64_t total = 0;
  // Taken before the trial moves, since DoMove passes the turn to the other side.
  const int32_t mover = board->iSideToMove;
  for (int32_t i = 0; i < count; ++i) {
    weights[i] = 0;
    DoMove(board, list[i]);
    const int32_t index = FindBookRecord(board, 0, n);
    BookRecord record;
    if (index >= 0 && ReadRecord(index, &record)) {
      if (record.uKey != *board->pKey) LogPrintf("\nSearch failed\n");
      const uint32_t kind = record.uKind & 7u;
      // An unexpected kind is only logged; BookMoveWeight then treats it as normal.
      if (kind != 0 && kind != 4 && kind != kBookKindPreferred && kind != kBookKindDiscouraged)
        LogPrintf("corrupted book file\n");
      weights[i] = BookMoveWeight(record, mover, IsRepetitionOrFifty(board) != 0);
    }
    // Must run for each trial move, found or not; leaving the loop before it would leave the board
    // one move ahead.
    UndoMove(board, list[i]);
    total += weights[i];
  }
  if (total == 0) return 0;   // no draws from the generator then

  const int32_t t = HostClock() % 20;
  uint32_t draw = 0;
  // Makes 1 to 10 draws depending on the clock and uses only the last.
  for (int32_t k = 0; k < (t + 2) / 2; ++k) draw = Random32();
  return PickBookMove(list, weights, count, draw);
}

// For weights 14, 0 and 6 the total is 20; a draw of 37 leaves 17, and the running sums 14, 14, 20
// select the third move. A weight of 0 never raises the sum, so that move can't be picked.
MoveWord PickBookMove(const MoveWord* moves, const uint64_t* weights, int32_t count, uint32_t draw) {
  uint64_t scaled[kBookMaxLegalMoves];
  if (count > kBookMaxLegalMoves) count = kBookMaxLegalMoves;
  const uint64_t cap = uint64_t{1} << 55;   // 256 of them still fit in 64 bits
  uint64_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    scaled[i] = weights[i] < cap ? weights[i] : cap;
    total += scaled[i];
  }
  if (total == 0) return 0;
  // Sums beyond 32 bits (only from huge counts) are halved until they fit;
  // a move that had weight keeps at least 1.
  while (total > 0xFFFFFFFFu) {
    // The halving must end: once each weight is down to 1 or 0, the sum is at most 256.
    total = 0;
    for (int32_t i = 0; i < count; ++i) {
      uint64_t w = scaled[i] >> 1;
      if (scaled[i] && !w) w = 1;
      scaled[i] = w;
      total += w;
    }
  }
  // The total is neither 0 nor above 32 bits here, so the cast loses nothing and the modulus is
  // valid.
  const uint64_t c = draw % static_cast<uint32_t>(total);
  uint64_t running = 0;
  for (int32_t i = 0; i < count; ++i) {
    running += scaled[i];
    if (c < running) return moves[i];
  }
  return 0;
}

bool BookIsOpen() { return g_iBookHandle != 0; }
int32_t BookRecordCount() { return CurrentRecordCount(); }
uint32_t BookProbeCount() { return g_uProbes; }
uint32_t BookCacheHitCount() { return g_uCacheHits; }
