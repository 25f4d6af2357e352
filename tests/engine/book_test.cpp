/*
 * Tests the opening book with books built in memory. Records are encoded with the position keys
 * that legal moves lead to, handed to the host as bytes, then opened and queried. The weight and
 * pick functions are tested on bare numbers first, then the lookup that combines them with a
 * board, then the search through the records. A lookup on a board needs a book that was installed
 * and then opened, and the closing step of the fixture undoes both. Read, probe and cache counters
 * only have meaning as differences between two readings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "engine/board.h"
#include "engine/book.h"
#include "engine/book_files.h"
#include "engine/engine.h"
#include "engine/host.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "tools/common/engine_fen.h"

namespace {

// Owns one engine board for the length of a test, so a failing ASSERT that returns early still
// releases it.
struct Board {
  EngineBoard* p = NewBoard();
  ~Board() { DeleteBoard(p); }
};

// Filtering works in place: the generator fills the array and returns its count, and the filter
// shrinks that same array to the n legal moves copied out here.
std::vector<MoveWord> Legal(EngineBoard* b) {
  MoveWord list[kMaxMoves];
  const int32_t n = FilterLegalMoves(b, list, GenerateAllMoves(b, list));
  return std::vector<MoveWord>(list, list + n);
}

// The key must be read between the two calls, because pKey refers to the board's current position.
// The board comes back unchanged.
uint64_t KeyAfter(EngineBoard* b, MoveWord m) {
  DoMove(b, m);
  const uint64_t key = *b->pKey;
  UndoMove(b, m);
  return key;
}

// A result of 0 means no such move. EXPECT records the failure but does not stop the caller, which
// then goes on with 0.
MoveWord MoveFromTo(EngineBoard* b, const char* from, const char* to) {
  const MoveWord m = CreateMove(b, Sq(from), Sq(to), 0);
  EXPECT_NE(0u, m) << from << to;
  return m;
}

// The default weight of 100000 amounts to 2 units, so a record with 3 draws and no wins weighs 2 *
// 3 = 6 for either side.
BookRecord Rec(uint64_t key, int32_t white, int32_t black, int32_t draws, uint32_t weight = 100000,
               uint32_t kind = 0) {
  BookRecord r{};
  r.uKey = key;
  r.iWhiteWins = white;
  r.iBlackWins = black;
  r.iDraws = draws;
  r.uWeight = weight;
  r.uKind = kind;
  return r;
}

// Book bytes: records sorted by unsigned key; the header's count may be overridden.
std::vector<uint8_t> MakeBook(std::vector<BookRecord> records, int32_t count = -1) {
  // Larger books are searched by bisection, which needs ascending keys. Sorting here lets callers
  // list records in any order.
  std::sort(records.begin(), records.end(), [](const BookRecord& a, const BookRecord& b) { return a.uKey < b.uKey; });
  std::vector<uint8_t> out(kBookHeaderBytes + kBookRecordBytes * records.size());
  // A negative count asks for the true number of records, so a negative header count cannot be
  // made this way and has to be patched into the bytes afterwards.
  EncodeBookHeader("test", count < 0 ? static_cast<int32_t>(records.size()) : count, 4, out.data());
  // The stride of 32 has to agree with kBookRecordBytes, which sized the buffer.
  for (size_t i = 0; i < records.size(); ++i) EncodeBookRecord(records[i], out.data() + kBookHeaderBytes + 32 * i);
  return out;
}

class BookTest : public ::testing::Test {
 protected:
  // The book is closed while its backend is still in place. The engine time is a global that some
  // tests change, so it is reset for the next one.
  void TearDown() override {
    BookClose();
    HostSetBookBackend(nullptr);
    g_iEngineTimeMs = 0;
  }
  // The host receives a raw pointer and a size, so the bytes are kept in a member that outlives
  // the call. Opening the book is a separate step.
  void Install(const std::vector<uint8_t>& bookT) {
    bookT_ = bookT;
    HostSetMemoryBooks(bookT_.data(), static_cast<uint32_t>(bookT_.size()), nullptr, 0);
  }
  std::vector<uint8_t> bookT_;
};

// The weight is units * (2 * mover's wins + draws), with units the truncated product of the record
// weight and 0.00002. White gets 2 * (20 + 6) = 52 and black 2 * (8 + 6) = 28. Kind 1 doubles 52
// to 104, and kind 9 does the same because 9 & 7 = 1. A weight of 50001 gives one unit, hence 26,
// and a drawn position gives 0 whatever the record says.
TEST(BookWeightTest, WorkedNumbersAndKinds) {
  struct Case { int32_t w, b, d; uint32_t weight, kind; int32_t mover; bool drawn; uint64_t expect; };
  const Case cases[] = {
      {10, 4, 6, 100000, 0, kWhite, false, 52},
      {10, 4, 6, 100000, 1, kWhite, false, 104},
      {10, 4, 6, 100000, 2, kWhite, false, 6},
      {10, 4, 6, 100000, 4, kWhite, false, 52},   // 4 is normal too
      {10, 4, 6, 100000, 9, kWhite, false, 104},  // only the low 3 bits count
      {10, 4, 6, 100000, 3, kWhite, false, 52},   // corrupt: normal
      {10, 4, 6, 100000, 0, kBlack, false, 28},
      {10, 4, 6, 100000, 0, kWhite, true, 0},
      {10, 4, 6, 49999, 0, kWhite, false, 0},     // below one unit
      {10, 4, 6, 50001, 0, kWhite, false, 26},
      {0, 0, 1, 1000000, 0, kBlack, false, 20},
      {0, 0, 0, 100000, 1, kWhite, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expect, BookMoveWeight(Rec(1, c.w, c.b, c.d, c.weight, c.kind), c.mover, c.drawn))
        << c.w << " " << c.b << " " << c.d << " weight " << c.weight << " kind " << c.kind;
  }
}

TEST(BookWeightTest, HugeValuesNeitherOverflowNorGoNegative) {
  // The largest count a record can hold. The products below reach about 5.5e14 and 1.1e15, so the
  // arithmetic has to be done in 64 bits.
  const int32_t big = 0x7FFFFFFF;
  // trunc(4294967295 * 0.00002f) = 85899; r = 2 * big + big.
  EXPECT_EQ(uint64_t{85899} * 3 * uint64_t(big), BookMoveWeight(Rec(1, big, 0, big, 0xFFFFFFFFu), kWhite, false));
  EXPECT_EQ(uint64_t{85899} * 6 * uint64_t(big), BookMoveWeight(Rec(1, big, 0, big, 0xFFFFFFFFu, 1), kWhite, false));
  // Negative counts are corrupt and count nothing.
  EXPECT_EQ(0u, BookMoveWeight(Rec(1, -5, 0, -7), kWhite, false));
  // Two units times 2 * 3 wins gives 12. The mover is white, so black's count does not enter.
  EXPECT_EQ(12u, BookMoveWeight(Rec(1, 3, -100, 0), kWhite, false));
}

// The draw is reduced modulo the sum 10, and the remainder falls into a running range: 0 to 2
// gives 11, 3 to 7 gives 33, 8 and 9 give 44. Move 22 has an empty range. For example 13 leaves 3
// and 0xFFFFFFFF leaves 5, both giving 33.
TEST(BookPickTest, DrawSelectsByRunningSum) {
  const MoveWord moves[] = {11, 22, 33, 44};
  const uint64_t weights[] = {3, 0, 5, 2};   // sum 10
  struct Case { uint32_t draw; MoveWord expect; };
  const Case cases[] = {{0, 11}, {2, 11}, {3, 33}, {7, 33}, {8, 44}, {9, 44}, {10, 11}, {13, 33}, {0xFFFFFFFFu, 33}};
  for (const Case& c : cases) EXPECT_EQ(c.expect, PickBookMove(moves, weights, 4, c.draw)) << c.draw;
  // The same state gives the same move every time.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(44u, PickBookMove(moves, weights, 4, 1234567898u));
  // With a sum of zero there is nothing to choose from, and the answer is 0, the value for no
  // move.
  const uint64_t zero[] = {0, 0, 0, 0};
  EXPECT_EQ(0u, PickBookMove(moves, zero, 4, 5));
}

TEST(BookPickTest, SumsBeyond32BitsKeepProportionsAndSmallWeights) {
  const MoveWord moves[] = {1, 2, 3};
  const uint64_t weights[] = {uint64_t{3} << 40, 1, uint64_t{1} << 40};
  std::map<MoveWord, int> seen;
  // The step times 4000 comes just short of 2^32, so the draws cover the 32-bit range evenly
  // without wrapping. Weights of 3 to 1 should then give about 3000 and 1000 picks.
  for (uint32_t k = 0; k < 4000; ++k) seen[PickBookMove(moves, weights, 3, k * 1073741u + 17u)]++;
  EXPECT_EQ(0, seen.count(0));
  EXPECT_NEAR(3000, seen[1], 150);
  EXPECT_NEAR(1000, seen[3], 150);
  // Weight 1 beside a huge one stays reachable after the scaling.
  const uint64_t tiny[] = {uint64_t{1} << 50, 1, 0};
  // The first move covers remainders 0 to 2^31 - 1 of a sum of 2^31 + 1, so a draw of exactly 2^31
  // lands on the second. Plain scaling would have turned its weight 1 into 0.
  EXPECT_EQ(2u, PickBookMove(moves, tiny, 3, 0x80000000u));   // scaled to {2^31, 1}
}

TEST_F(BookTest, OpenRejectsBadBooksAndLeavesNoneOpen) {
  Board b;
  const MoveWord e4 = MoveFromTo(b.p, "e2", "e4");
  std::vector<uint8_t> good = MakeBook({Rec(KeyAfter(b.p, e4), 0, 0, 3)});

  std::vector<uint8_t> wrong = good;
  // Four bytes include the terminator, so this is a well-formed text with a version other than the
  // accepted 0.3.
  std::memcpy(wrong.data(), "0.2", 4);
  std::vector<uint8_t> unterminated = good;
  std::memset(unterminated.data(), 'x', 60);   // neither text terminated
  std::vector<uint8_t> prefixed = good;
  // The accepted version is only a prefix here, so the whole text has to match.
  std::memcpy(prefixed.data(), "0.3x", 5);
  // Cut off before the record count, which sits in bytes 60 to 63 of the header.
  std::vector<uint8_t> shortBook(good.begin(), good.begin() + 60);

  Install(good);
  for (const auto* bad : {&wrong, &unterminated, &prefixed, &shortBook}) {
    ASSERT_EQ(0, BookOpenFile("t"));   // a good book first, so failing must close it
    Install(*bad);
    EXPECT_EQ(-1, BookOpenFile("t"));
    EXPECT_FALSE(BookIsOpen());
    EXPECT_EQ(0u, BookLookup(b.p));
    Install(good);
  }
  // Good bytes are installed at this point, so these names are refused for themselves and not for
  // the book's contents.
  EXPECT_EQ(-1, BookOpenFile("x"));
  EXPECT_EQ(-1, BookOpenFile(""));
  EXPECT_EQ(-1, BookOpenFile(nullptr));
  EXPECT_EQ(-1, BookOpenMem());
  EXPECT_FALSE(BookIsOpen());

  // Text after the terminator does not matter.
  std::vector<uint8_t> padded = good;
  std::memset(padded.data() + 4, 'z', 28);
  Install(padded);
  EXPECT_EQ(0, BookOpenFile("t"));
  EXPECT_EQ(e4, BookLookup(b.p));
  EXPECT_EQ(0, BookClose());
  EXPECT_FALSE(BookIsOpen());
  EXPECT_EQ(0u, BookLookup(b.p));
}

TEST_F(BookTest, ClosedBookReadsNothing) {
  Board b;
  // The failed search must return before it touches the host, which the unchanged read count
  // shows.
  const uint32_t reads = HostBookReadCount();
  EXPECT_EQ(0u, BookLookup(b.p));
  EXPECT_EQ(-1, FindBookRecord(b.p, 0, 10));
  EXPECT_EQ(reads, HostBookReadCount());
}

TEST_F(BookTest, RecordCountIsClampedToTheBook) {
  Board b;
  const std::vector<MoveWord> moves = Legal(b.p);
  std::vector<BookRecord> recs;
  for (int i = 0; i < 3; ++i) recs.push_back(Rec(KeyAfter(b.p, moves[i]), 0, 0, 1));
  // The second value would overflow 32 bits if multiplied by the record size before being clamped.
  for (int32_t stated : {1000000, 0x7FFFFFFF}) {
    std::vector<uint8_t> book = MakeBook(recs, stated);
    book.resize(book.size() + 20);   // a partial record behind the last one
    Install(book);
    ASSERT_EQ(0, BookOpenFile("t"));
    EXPECT_EQ(3, BookRecordCount());
    for (int i = 0; i < 3; ++i) {
      DoMove(b.p, moves[i]);
      // The search looks for the current position, so the move is played first. The upper bound
      // passed is the stated count, far beyond the 3 records present, and the keys must still be
      // found.
      EXPECT_GE(FindBookRecord(b.p, 0, stated), 0);
      UndoMove(b.p, moves[i]);
    }
    EXPECT_NE(0u, BookLookup(b.p));
  }
  std::vector<uint8_t> negative = MakeBook(recs);
  // The count is stored little-endian, so F9 FF FF FF reads as -7. It is treated as an empty book.
  negative[60] = 0xF9; negative[61] = 0xFF; negative[62] = 0xFF; negative[63] = 0xFF;   // -7
  Install(negative);
  ASSERT_EQ(0, BookOpenFile("t"));
  EXPECT_EQ(0, BookRecordCount());
  EXPECT_EQ(0u, BookLookup(b.p));
  // A count below the records held is kept.
  Install(MakeBook(recs, 2));
  ASSERT_EQ(0, BookOpenFile("t"));
  EXPECT_EQ(2, BookRecordCount());
}

TEST_F(BookTest, LookupFollowsTheMoversResultsAndWeights) {
  Board b;
  const MoveWord e4 = MoveFromTo(b.p, "e2", "e4");
  const MoveWord d4 = MoveFromTo(b.p, "d2", "d4");
  const MoveWord c4 = MoveFromTo(b.p, "c2", "c4");
  // White to move: e4 (3 white wins) weighs 2 * 6 = 12, d4 (2 draws) 4, c4 (black's wins) 0.
  Install(MakeBook({Rec(KeyAfter(b.p, e4), 3, 0, 0), Rec(KeyAfter(b.p, d4), 0, 0, 2), Rec(KeyAfter(b.p, c4), 0, 5, 0)}));
  ASSERT_EQ(0, BookOpenFile("t"));
  std::map<MoveWord, int> seen;
  for (int i = 0; i < 4000; ++i) {
    // The clock is the only thing that changes between lookups, so it has to spread the choices.
    // Weights of 12 and 4 out of 16 make 3000 and 1000 of 4000.
    g_iEngineTimeMs = i * 37;
    seen[BookLookup(b.p)]++;
  }
  EXPECT_EQ(0, seen.count(c4));
  EXPECT_EQ(0, seen.count(0));
  EXPECT_NEAR(3000, seen[e4], 150);
  EXPECT_NEAR(1000, seen[d4], 150);
  // The board is as it was.
  EXPECT_EQ(20u, Legal(b.p).size());
  // Lookup plays moves on this board to get their keys, and an unbalanced undo would show up here.
  EXPECT_EQ(0, StackTop(b.p));
}

TEST_F(BookTest, AllZeroWeightsGiveNoMove) {
  Board b;
  const std::vector<MoveWord> moves = Legal(b.p);
  std::vector<BookRecord> recs;
  for (size_t i = 0; i < moves.size(); ++i) recs.push_back(Rec(KeyAfter(b.p, moves[i]), 0, 9, 0));  // black's wins only
  // Flipping the lowest bit puts this key directly beside a real one in sorted order, where an
  // inexact comparison would confuse the two.
  recs.push_back(Rec(KeyAfter(b.p, moves[0]) ^ 1, 5, 5, 5, 0));
  Install(MakeBook(recs));
  ASSERT_EQ(0, BookOpenFile("t"));
  EXPECT_EQ(0u, BookLookup(b.p));
}

TEST_F(BookTest, RepeatedPositionWeighsNothing) {
  Board b;
  // Knights out and back: after Ng1-f3 Ng8-f6 Nf3-g1 Nf6-g8, Ng1-f3 repeats.
  const char* path[][2] = {{"g1", "f3"}, {"g8", "f6"}, {"f3", "g1"}, {"f6", "g8"}};
  // These moves are made for good and not taken back, so the earlier position stays in the game
  // for the repetition test.
  for (auto& step : path) MakeMove(b.p, MoveFromTo(b.p, step[0], step[1]));
  const MoveWord nf3 = MoveFromTo(b.p, "g1", "f3");
  const MoveWord e4 = MoveFromTo(b.p, "e2", "e4");
  Install(MakeBook({Rec(KeyAfter(b.p, nf3), 50, 0, 0)}));
  ASSERT_EQ(0, BookOpenFile("t"));
  // Fifty wins count for nothing once the move repeats a position, and with no other record the
  // lookup gives no move.
  EXPECT_EQ(0u, BookLookup(b.p));
  Install(MakeBook({Rec(KeyAfter(b.p, nf3), 50, 0, 0), Rec(KeyAfter(b.p, e4), 0, 0, 1)}));
  EXPECT_EQ(e4, BookLookup(b.p));
}

TEST_F(BookTest, GarbageRecordsGiveOnlyLegalMovesOrNone) {
  Board b;
  const std::vector<MoveWord> moves = Legal(b.p);
  // At 700 records the book is past the 512 that are read in one pass, and 7 stray bytes follow
  // the last record.
  std::vector<uint8_t> book(kBookHeaderBytes + 32 * 700 + 7);
  uint32_t x = 12345;
  for (uint8_t& byte : book) {
    // A fixed seed makes the noise the same on each run. The top byte is used because the low bits
    // of such a generator have short cycles.
    x = x * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(x >> 24);
  }
  // Only the version text is repaired, so the book opens while the record count and the rest of
  // the header remain noise.
  std::memcpy(book.data(), "0.3", 4);
  // Unsorted noise plus the real keys at a few places, some with wild counts.
  for (size_t i = 0; i < moves.size(); ++i) {
    BookRecord r = Rec(KeyAfter(b.p, moves[i]), static_cast<int32_t>(x), -3, 0x7FFFFFFF, 0xFFFFFFFFu, x >> 3);
    // With 20 first moves the slots are 0, 31, 62 up to 589, so no real record overwrites another.
    EncodeBookRecord(r, book.data() + kBookHeaderBytes + 32 * (i * 31 % 700));
    x = x * 1103515245u + 12345u;
  }
  Install(book);
  ASSERT_EQ(0, BookOpenFile("t"));
  for (int i = 0; i < 50; ++i) {
    g_iEngineTimeMs = i;
    const uint32_t m = BookLookup(b.p);
    // No move is an acceptable answer, since bisection over unsorted keys may miss the real
    // records. Only an illegal move fails.
    if (m) {
      EXPECT_EQ(1, ValidMove(b.p, m));
    }
  }
}

// A book of n records holding the keys after every legal first move, filled
// with other keys.
std::vector<uint8_t> FilledBook(EngineBoard* b, int32_t n, std::vector<uint64_t>* keys) {
  std::vector<BookRecord> recs;
  for (MoveWord m : Legal(b)) {
    // Keys are appended, so a caller that reuses the vector clears it first.
    keys->push_back(KeyAfter(b, m));
    recs.push_back(Rec(keys->back(), 1, 1, 1));
  }
  // The seed must not be zero, because this shift-and-xor generator would then stay at zero and
  // repeat one key.
  uint64_t x = 0x9E3779B97F4A7C15ull;
  while (static_cast<int32_t>(recs.size()) < n) {
    x ^= x << 13; x ^= x >> 7; x ^= x << 17;
    // Filler has no results at all, so it weighs nothing even if its key were met.
    recs.push_back(Rec(x, 0, 0, 0));
  }
  return MakeBook(recs);
}

TEST_F(BookTest, SmallBooksAreReadInOnePass) {
  Board b;
  std::vector<uint64_t> keys;
  // 20 leaves no room for filler, and 512 is the largest book that is read whole without a probe.
  for (int32_t n : {20, 511, 512}) {
    keys.clear();
    Install(FilledBook(b.p, n, &keys));
    ASSERT_EQ(0, BookOpenFile("t"));
    const MoveWord m = Legal(b.p)[5];
    DoMove(b.p, m);
    const uint32_t reads = HostBookReadCount();
    const uint32_t probes = BookProbeCount();
    EXPECT_GE(FindBookRecord(b.p, 0, n), 0) << n;
    EXPECT_EQ(reads + 1, HostBookReadCount()) << n;
    EXPECT_EQ(probes, BookProbeCount()) << n;
    UndoMove(b.p, m);
  }
}

TEST_F(BookTest, LargeBooksBisectThroughTheCache) {
  Board b;
  std::vector<uint64_t> keys;
  Install(FilledBook(b.p, 513, &keys));
  ASSERT_EQ(0, BookOpenFile("t"));
  std::vector<uint64_t> sorted(keys);
  const std::vector<MoveWord> moves = Legal(b.p);
  for (size_t i = 0; i < moves.size(); ++i) {
    DoMove(b.p, moves[i]);
    const uint32_t reads = HostBookReadCount();
    const uint32_t probes = BookProbeCount();
    const uint32_t hits = BookCacheHitCount();
    const int32_t index = FindBookRecord(b.p, 0, 513);
    ASSERT_GE(index, 0);
    // The range 0 to 513 is halved once at 256, and either remaining part is small enough to read
    // as one run.
    EXPECT_EQ(probes + 1, BookProbeCount());   // record 256 only
    if (i == 0) {
      EXPECT_EQ(hits, BookCacheHitCount());
      // The first search reads the probed record and then the run. If record 256 is itself the
      // match, the run is not needed.
      EXPECT_EQ(reads + (index == 256 ? 1u : 2u), HostBookReadCount());
    } else {
      EXPECT_EQ(hits + 1, BookCacheHitCount());
      // Record 256 now comes from the cache, which saves one read compared with the first search.
      EXPECT_EQ(reads + (index == 256 ? 0u : 1u), HostBookReadCount());
    }
    UndoMove(b.p, moves[i]);
  }
  // A far larger book: each lookup after the first reads one run only.
  keys.clear();
  Install(FilledBook(b.p, 5000, &keys));
  ASSERT_EQ(0, BookOpenFile("t"));   // reopening empties the cache
  DoMove(b.p, moves[3]);
  const uint32_t hits = BookCacheHitCount();
  const uint32_t reads = HostBookReadCount();
  ASSERT_GE(FindBookRecord(b.p, 0, 5000), 0);
  EXPECT_EQ(hits, BookCacheHitCount());
  const uint32_t firstReads = HostBookReadCount() - reads;
  // The full path costs five reads. Four fits a search whose last probe meets the key itself.
  EXPECT_GE(firstReads, 4u);   // 5000 -> 2500 -> 1250 -> 625 -> 312: four probes and the run
  const uint32_t reads2 = HostBookReadCount();
  ASSERT_GE(FindBookRecord(b.p, 0, 5000), 0);
  // The same search repeats the same probes, all cached by now, which leaves at most the run to
  // read.
  EXPECT_LE(HostBookReadCount() - reads2, 1u);
  UndoMove(b.p, moves[3]);
  // Off-book positions are not found.
  DoMove(b.p, moves[3]);
  // The real keys in the book are one move deep, so a position after a reply has no record. These
  // two moves are not taken back because the board ends with the test.
  DoMove(b.p, Legal(b.p)[0]);
  EXPECT_EQ(-1, FindBookRecord(b.p, 0, 5000));
}

}  // namespace
