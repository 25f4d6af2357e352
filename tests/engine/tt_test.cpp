/*
 * Checks how hash memory is divided and how the transposition table stores, replaces and returns
 * search results. The fixture gives each table test a fresh table, and UseKey chooses the
 * position, so a test needs no real moves. Stores and probes also read and write the board's
 * per-ply hash move and mate threat, which is why tests set or clear these first. A probe returns
 * 0 for a cutoff, with the score in alpha; 1 means no cutoff and 2 adds that a null move would
 * fail.
 */
#include <gtest/gtest.h>

#include "engine/eval.h"
#include "engine/tt.h"
#include "search_fixture.h"

namespace {

class TransTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineForTest();
    board_ = NewBoard();
    AllocTransTable(1024);
  }
  void TearDown() override {
    DeleteBoard(board_);
    ResetEngineForTest();
  }
  // Points the board's current key at `key` (the table only reads the key).
  void UseKey(uint64_t key) { *board_->pKey = key; }
  EngineBoard* board_ = nullptr;
};

TEST(HashSplit, WorkedNumbers) {
  struct Case { uint64_t bytes; uint32_t main, pawn, king; };
  // The counts keep a ratio of 4:1:2, so 16 KB gives 512, 128 and 256, and 1 MB gives 64 times
  // that. Each count is rounded down on its own: 15 bytes hold one king entry and nothing else.
  const Case cases[] = {
      {1024u * 1024u, 32768, 8192, 16384},
      {0, 0, 0, 0},
      {15, 0, 0, 1},
      {16 * 1024, 512, 128, 256},
  };
  for (const Case& c : cases) {
    HashSplit s = ComputeHashSplit(c.bytes);
    EXPECT_EQ(s.uMainEntries, c.main) << c.bytes;
    EXPECT_EQ(s.uPawnEntries, c.pawn) << c.bytes;
    EXPECT_EQ(s.uKingEntries, c.king) << c.bytes;
  }
}

TEST(HashSplit, TinyGrantsStillGiveUsableTables) {
  // The split alone yields zero entries for 0 KB, so the set-up has to raise the counts to its
  // minimums.
  for (int32_t kb : {0, 1}) {
    ResetEngineForTest(nullptr, kb);
    EXPECT_GE(TransEntryCount(), static_cast<uint32_t>(kMinTransEntries));
    EXPECT_GE(PawnHashEntryCount(), 1u);
    EXPECT_GE(KingHashEntryCount(), 1u);
    // A short search over the tiny tables stays inside them.
    EngineBoard* b = NewBoard();
    EngineSetLevel(0, 3600, 0, 3);
    EngineSetPosition(b);
    int32_t s = 0;
    // The search runs in slices: each call takes the previous result, and a value of zero or less
    // ends it.
    do s = EngineSearch(s, 1000, 0); while (s > 0);
    DeleteBoard(b);
  }
  ResetEngineForTest();
}

TEST_F(TransTableTest, ExactHitCutsOffAndMissClearsTheHints) {
  UseKey(0x1234567800000010ull);
  // The store takes the threat flag from the board at this ply. Both hints are then cleared, so
  // finding them again proves that the probe brought them back.
  board_->aMateThreat[3] = 1;
  StoreTransEntry(board_, 0x2200031C, 48, 3, 57, kBoundExact);
  board_->aHashMove[3] = 0;
  board_->aMateThreat[3] = 0;
  int32_t alpha = -100;
  EXPECT_EQ(ProbeTransTable(board_, 48, 3, &alpha, 100), 0);
  EXPECT_EQ(alpha, 57);
  EXPECT_EQ(board_->aHashMove[3], 0x2200031C);
  EXPECT_EQ(board_->aMateThreat[3], 1);
  // Deeper request: no cutoff, but the move and threat are handed over.
  alpha = -100;
  EXPECT_NE(ProbeTransTable(board_, 60, 3, &alpha, 100), 0);
  EXPECT_EQ(alpha, -100);
  // Same low 32 bits as the stored key, different high ones: the entry must not be taken for this
  // position, and the old hints must go.
  UseKey(0x9999999900000010ull);
  EXPECT_EQ(ProbeTransTable(board_, 12, 3, &alpha, 100), 1);
  EXPECT_EQ(board_->aHashMove[3], 0);
  EXPECT_EQ(board_->aMateThreat[3], 0);
}

TEST_F(TransTableTest, BoundsAndNullMoveHint) {
  UseKey(0xABCD000000000020ull);
  StoreTransEntry(board_, 0, 36, 2, 40, kBoundUpper);
  int32_t alpha = 50;
  EXPECT_EQ(ProbeTransTable(board_, 36, 2, &alpha, 60), 0);   // 40 <= alpha
  EXPECT_EQ(alpha, 40);
  alpha = 20;
  // No cutoff; stored depth 36 >= 36 - 24 - 12 and 40 < beta: a null move would fail.
  EXPECT_EQ(ProbeTransTable(board_, 36, 2, &alpha, 60), 2);
  EXPECT_EQ(alpha, 20);
  UseKey(0xABCD000000000040ull);
  StoreTransEntry(board_, 0x2200031C, 36, 2, 300, kBoundLower);
  alpha = 0;
  // A lower bound of 300 settles a beta of 200, and alpha comes back above the window. Against a
  // beta of 400 it decides nothing.
  EXPECT_EQ(ProbeTransTable(board_, 36, 2, &alpha, 200), 0);
  EXPECT_EQ(alpha, 300);
  alpha = 0;
  EXPECT_EQ(ProbeTransTable(board_, 36, 2, &alpha, 400), 1);   // lower bound: no hint
}

TEST_F(TransTableTest, ReplacementKeepsTheDeeperResultFirst) {
  // The keys differ only in their high bits, so all three fall into one bucket.
  const uint64_t a = 0x1111000000000002ull, b = 0x2222000000000002ull, c = 0x3333000000000002ull;
  UseKey(a);
  StoreTransEntry(board_, 1, 60, 0, 10, kBoundExact);
  UseKey(b);
  StoreTransEntry(board_, 2, 24, 0, 20, kBoundExact);   // shallower: second slot
  const TransEntry* bucket = TransBucket(a);
  ASSERT_EQ(TransBucket(b), bucket);
  EXPECT_EQ(bucket[0].uKey, a);
  EXPECT_EQ(bucket[1].uKey, b);
  UseKey(c);
  StoreTransEntry(board_, 3, 72, 0, 30, kBoundExact);   // deeper: first slot, old first moves down
  EXPECT_EQ(bucket[0].uKey, c);
  EXPECT_EQ(bucket[1].uKey, a);
  EXPECT_EQ(g_TransCounters.aiUsed[1], 2);
}

TEST_F(TransTableTest, UpperBoundWithoutMoveKeepsTheStoredMove) {
  UseKey(0x4444000000000006ull);
  StoreTransEntry(board_, 0x2200031C, 24, 0, 10, kBoundExact);
  // A deeper upper bound brings no best move, so the move from the shallower result is kept for
  // move ordering.
  StoreTransEntry(board_, 0, 36, 0, -5, kBoundUpper);
  EXPECT_EQ(TransBucket(0x4444000000000006ull)[0].uMove, 0x2200031Cu);
}

TEST_F(TransTableTest, MateScoresAreDistancesForEveryBound) {
  struct Case { int32_t type; int32_t score; };
  const Case cases[] = {{kBoundExact, 32767 - 9}, {kBoundLower, 32767 - 9}, {kBoundUpper, -(32767 - 9)}};
  uint64_t key = 0x5555000000000008ull;
  for (const Case& c : cases) {
    // A new key for each case, so that an earlier store cannot answer the probe.
    key += 0x100000000ull;
    UseKey(key);
    // Stored at ply 5 with mate at ply 9: 4 plies from the node.
    StoreTransEntry(board_, 0, 48, 5, c.score, c.type);
    // Met again at ply 7: the mate is at ply 11 from the root.
    int32_t alpha = c.type == kBoundUpper ? 0 : -32767;
    // The window is chosen so that each bound cuts off: an upper bound needs a score at or below
    // alpha, a lower bound one at or above beta.
    int32_t beta = c.type == kBoundLower ? 0 : 32767;
    EXPECT_EQ(ProbeTransTable(board_, 48, 7, &alpha, beta), 0) << c.type;
    EXPECT_EQ(alpha, c.score > 0 ? 32767 - 11 : -(32767 - 11)) << c.type;
  }
}

}  // namespace
