/*
 * Exercises a pool allocator from its block manager up to the process-wide MemAlloc and MemFree.
 * The manager carves blocks upward from the base while its array of free entries grows down from
 * the end of the region, so both draw on the same gap. A freed block lowers the top, merges with
 * free neighbours or gets an entry in that array. Consistent walks the whole structure, so a
 * broken link or count shows up close to the operation that caused it. The fixed-slot pools take
 * their chunks from a manager, and the MemAlloc tests share one process-wide pool, so they compare
 * values before and after a call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "framework/memory/memory.h"

namespace {

// Each block starts with this header, and the caller's pointer is H bytes above it. The worked
// sizes below use 32.
constexpr uint32_t H = kMemoryHeaderBytes;
// Space one entry of the free array takes from the gap. In the full-pool tests two entries use up
// the last 16 bytes, so an entry is 8 bytes there.
constexpr uint32_t W = kMemoryFreeEntryBytes;

// A region the manager works over, 16-byte aligned.
struct Region {
    // The 16 spare bytes cover the alignment: the start moves up by at most 15, so the full
    // requested size still fits behind it.
    explicit Region(size_t bytes) : mem(bytes + 16), mgr(Aligned(), bytes) {}
    void* Aligned() {
        // Rounds up to the next multiple of 16: 0x1009 + 15 = 0x1018, which masks to 0x1010. An
        // aligned address stays as it is.
        uintptr_t a = (reinterpret_cast<uintptr_t>(mem.data()) + 15) & ~uintptr_t(15);
        return reinterpret_cast<void*>(a);
    }
    // Must be declared before mgr: members are initialised in declaration order, and the manager
    // is given an address inside this buffer.
    std::vector<uint8_t> mem;
    MemoryMgr mgr;
};

// Every invariant of the pool, checked by walking the chain.
::testing::AssertionResult Consistent(const MemoryMgr& m) {
    // The free count runs downward: -2 means two entries.
    const int n = -m.FreeCount();
    if (n < 0) return ::testing::AssertionFailure() << "free count positive";
    // The bytes of the region are split between live blocks, free blocks, free entries and the
    // gap. For example 1024 - 720 - 288 - 2 * 8 = 8 less 8, that is 0, when five 144-byte blocks
    // are live and two are free.
    if (m.Available() != m.Size() - m.Allocated() - m.Deleted() - W * uint32_t(n))
        return ::testing::AssertionFailure() << "uiAvailable off the invariant";
    // Lowest address of the free array. Everything between the top and this point is the available
    // gap.
    uint8_t* arrayLow = m.Base() + m.Size() - W * uint32_t(n);
    if (m.Top() > arrayLow || uint32_t(arrayLow - m.Top()) != m.Available())
        return ::testing::AssertionFailure() << "top and free array overlap or disagree";

    std::vector<const MemoryBlockHeader*> listed;
    for (int k = 1; k <= n; ++k) listed.push_back(m.FreeEntry(k));
    // The array itself is ordered by size; this copy is ordered by address so that binary_search
    // can be used on it.
    std::sort(listed.begin(), listed.end());
    auto isListed = [&](const MemoryBlockHeader* b) { return std::binary_search(listed.begin(), listed.end(), b); };
    std::vector<const MemoryBlockHeader*> chain;  // in address order
    uint64_t used = 0, freeBytes = 0;
    uint32_t blocks = 0;
    const MemoryBlockHeader* prev = nullptr;
    bool prevFree = false;
    if (m.HighestBlock()) {
        auto* b = reinterpret_cast<const MemoryBlockHeader*>(m.Base());
        for (;;) {
            auto* at = reinterpret_cast<const uint8_t*>(b);
            // The address is checked before the header is read, so a broken link ends the walk and
            // does not lead it out of the pool.
            if (at < m.Base() || at >= m.Top()) return ::testing::AssertionFailure() << "block outside [base, top)";
            if (reinterpret_cast<uintptr_t>(b) % 16) return ::testing::AssertionFailure() << "block not aligned";
            if (b->pPrev != prev) return ::testing::AssertionFailure() << "back link broken";
            // A minimum size also makes the walk advance at every step, since the next block must
            // lie exactly uiSize further on.
            if (b->uiSize < H || b->uiSize % kMemoryGranule)
                return ::testing::AssertionFailure() << "bad block size " << b->uiSize;
            bool listedHere = isListed(b);
            // The free mark and an entry in the array go together. A block that is free without an
            // entry carries the unlisted mark instead.
            if (listedHere != (b->uiGuardTail == kMemoryGuardFree))
                return ::testing::AssertionFailure() << "free mark and free array disagree";
            bool isFree = listedHere || b->uiGuardTail == kMemoryGuardUnlisted;
            // Freeing merges a block with its free neighbours, so two in a row mean a missed
            // merge.
            if (isFree && prevFree) return ::testing::AssertionFailure() << "two free neighbours";
            (isFree ? freeBytes : used) += b->uiSize;
            chain.push_back(b);
            ++blocks;
            prev = b;
            prevFree = isFree;
            if (!b->pNext) break;
            if (reinterpret_cast<const uint8_t*>(b->pNext) != at + b->uiSize)
                return ::testing::AssertionFailure() << "chain not in address order";
            b = b->pNext;
        }
        if (prev != m.HighestBlock()) return ::testing::AssertionFailure() << "chain does not end at the highest block";
        if (reinterpret_cast<const uint8_t*>(prev) + prev->uiSize != m.Top())
            return ::testing::AssertionFailure() << "highest block does not end at top";
        // A free block at the top should have been given back by lowering the top.
        if (prevFree) return ::testing::AssertionFailure() << "highest block is free";
    } else if (m.Top() != m.Base()) {
        return ::testing::AssertionFailure() << "no blocks but top moved";
    }
    if (used != m.Allocated()) return ::testing::AssertionFailure() << "uiAllocated " << m.Allocated() << " vs " << used;
    if (freeBytes != m.Deleted()) return ::testing::AssertionFailure() << "uiDeleted " << m.Deleted() << " vs " << freeBytes;
    (void)blocks;  // the block count follows carving, not the chain (tested on its own)
    for (int k = 1; k <= n; ++k) {
        // The chain was collected in address order, so it can be searched without sorting.
        if (!std::binary_search(chain.begin(), chain.end(), m.FreeEntry(k))) return ::testing::AssertionFailure() << "free entry not in the chain";
        // Entries ascend by size, and equal sizes are allowed.
        if (k > 1 && m.FreeEntry(k - 1)->uiSize > m.FreeEntry(k)->uiSize)
            return ::testing::AssertionFailure() << "free array not sorted at " << k;
    }
    return ::testing::AssertionSuccess();
}

// A live allocation and the pattern written to it: byte i holds fill + i, wrapping at 256.
struct Live {
    uint8_t* p;
    size_t n;
    uint8_t fill;
};

// A mismatch means that something else wrote into the block while it was live. A block of zero
// bytes is intact.
bool Intact(const Live& l) {
    for (size_t i = 0; i < l.n; ++i)
        if (l.p[i] != uint8_t(l.fill + i)) return false;
    return true;
}

struct RandomCase {
    uint32_t seed;
    size_t regionBytes;
    size_t maxRequest;
    int steps;
};

class MemoryRandom : public ::testing::TestWithParam<RandomCase> {};

// Mixes allocations and frees at random and checks the whole pool after each step. Every block
// carries its own pattern, so overlaps are found as well as broken bookkeeping.
TEST_P(MemoryRandom, InvariantsHoldAfterEveryStep) {
    const RandomCase c = GetParam();
    Region r(c.regionBytes);
    MemoryMgr& m = r.mgr;
    std::mt19937 rng(c.seed);
    std::vector<Live> live;
    int failures = 0;
    for (int step = 0; step < c.steps; ++step) {
        // Phases of growth and shrinkage, so the pool fills and empties.
        bool growing = (step / 500) % 2 == 0;
        // Steps 0 to 499 allocate about 65 times in 100, steps 500 to 999 about 35 times, and so
        // on in turn. With nothing live there is nothing to free, so an allocation is forced.
        bool alloc = live.empty() || rng() % 100 < (growing ? 65u : 35u);
        if (alloc) {
            // About one request in eight ranges up to maxRequest inclusive; the others stay below
            // 200. Zero is a possible size in both.
            size_t n = rng() % 8 == 0 ? rng() % (c.maxRequest + 1) : rng() % 200;
            auto* p = static_cast<uint8_t*>(m.Alloc(n));
            // Null is a valid answer from a full pool; it is counted, not treated as an error.
            if (!p) {
                ++failures;
            } else {
                ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
                ASSERT_TRUE(m.Contains(p));
                // The block may be larger than asked for, through rounding or a remainder too
                // small to split, but not smaller.
                ASSERT_GE(MemoryMgr::HeaderOf(p)->uiSize, n + H);
                Live l{p, n, uint8_t(rng())};
                for (size_t i = 0; i < n; ++i) p[i] = uint8_t(l.fill + i);
                live.push_back(l);
            }
        } else {
            size_t i = rng() % live.size();
            ASSERT_TRUE(Intact(live[i])) << "block overwritten, step " << step;
            m.Free(live[i].p);
            // The last element takes the freed one's place; the order of the list does not matter.
            live[i] = live.back();
            live.pop_back();
        }
        ASSERT_TRUE(Consistent(m)) << "step " << step;
    }
    for (const Live& l : live) ASSERT_TRUE(Intact(l));
    // Everything back: the pool is empty again.
    std::shuffle(live.begin(), live.end(), rng);
    for (const Live& l : live) {
        m.Free(l.p);
        ASSERT_TRUE(Consistent(m));
    }
    EXPECT_EQ(m.Top(), m.Base());
    EXPECT_EQ(m.FreeCount(), 0);
    EXPECT_EQ(m.Available(), m.Size());
    // This covers the 4096 and 2048 byte regions. The larger ones may or may not run full, so
    // nothing is required of them.
    if (c.regionBytes < 16384) {
        EXPECT_GT(failures, 0) << "the small region should run full";
    }
}

// Seed, region size, largest request and step count. The fixed seeds make each sequence
// repeatable.
INSTANTIATE_TEST_SUITE_P(Sequences, MemoryRandom,
                         ::testing::Values(RandomCase{1, 1 << 20, 20000, 20000},
                                           RandomCase{2, 64 << 10, 3000, 20000},
                                           RandomCase{3, 4096, 600, 20000},
                                           RandomCase{4, 2048, 300, 20000}));

TEST(MemoryMgr, RequestIsHeaderPlusSizeRoundedToTheGranule) {
    Region r(4096);
    void* p = r.mgr.Alloc(17);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(MemoryMgr::HeaderOf(p)->uiSize, 64u);  // (17 + 32 + 15) & ~15
    EXPECT_EQ(r.mgr.Allocated(), 64u);
    EXPECT_EQ(r.mgr.Top(), r.mgr.Base() + 64);
    EXPECT_EQ(MemoryMgr::HeaderOf(p)->uiGuardHead, kMemoryGuardHead);
    EXPECT_EQ(MemoryMgr::HeaderOf(p)->uiGuardTail, kMemoryGuardTail);
    // A sum already on the granule gets no padding: 64 + 32 = 96 and 80 + 32 = 112.
    EXPECT_EQ(MemoryMgr::HeaderOf(r.mgr.Alloc(64))->uiSize, 96u);
    EXPECT_EQ(MemoryMgr::HeaderOf(r.mgr.Alloc(80))->uiSize, 112u);
    EXPECT_TRUE(Consistent(r.mgr));
}

// A free block whose remainder would be no larger than a header is taken
// whole; a larger remainder is split off and stays free.
TEST(MemoryMgr, SplitsOnlyWhenTheRemainderIsLargerThanAHeader) {
    // The later request takes 64 bytes. 112 leaves 48, more than the 32-byte header, and is split;
    // 96 leaves exactly 32 and is handed out whole; 128 leaves 64 and is split.
    struct Case {
        size_t freeRequest;   // makes the free block
        uint32_t freeSize;    // its size
        bool split;
    } cases[] = {{80, 112, true}, {64, 96, false}, {96, 128, true}};
    for (const Case& c : cases) {
        Region r(4096);
        void* a = r.mgr.Alloc(c.freeRequest);
        // Keeps the first block away from the top. Without it, freeing that block would lower the
        // top and leave no free entry to reuse.
        void* guard = r.mgr.Alloc(100);
        ASSERT_TRUE(a && guard);
        r.mgr.Free(a);
        ASSERT_EQ(r.mgr.FreeCount(), -1);
        ASSERT_EQ(r.mgr.FreeEntry(1)->uiSize, c.freeSize);
        uint8_t* top = r.mgr.Top();
        void* b = r.mgr.Alloc(17);  // a 64-byte block
        EXPECT_EQ(b, a) << c.freeSize;
        EXPECT_EQ(r.mgr.Top(), top);
        if (c.split) {
            EXPECT_EQ(MemoryMgr::HeaderOf(b)->uiSize, 64u);
            ASSERT_EQ(r.mgr.FreeCount(), -1);
            EXPECT_EQ(r.mgr.FreeEntry(1)->uiSize, c.freeSize - 64);
            // The pointer less H is the header, and the remainder's header begins 64 bytes after
            // that.
            EXPECT_EQ(reinterpret_cast<uint8_t*>(r.mgr.FreeEntry(1)), static_cast<uint8_t*>(b) - H + 64);
        } else {
            EXPECT_EQ(MemoryMgr::HeaderOf(b)->uiSize, c.freeSize);
            EXPECT_EQ(r.mgr.FreeCount(), 0);
        }
        EXPECT_TRUE(Consistent(r.mgr));
    }
}

TEST(MemoryMgr, BestFitTakesTheSmallestBlockThatFitsAndTheOlderOfEqualOnes) {
    Region r(8192);
    MemoryMgr& m = r.mgr;
    void* big = m.Alloc(400);
    // The 20-byte blocks stay live to keep the free ones from merging and the last of them from
    // falling back to the top.
    m.Alloc(20);
    void* eq1 = m.Alloc(100);
    m.Alloc(20);
    void* small = m.Alloc(40);
    m.Alloc(20);
    void* eq2 = m.Alloc(100);
    m.Alloc(20);
    m.Free(big);
    m.Free(eq1);
    m.Free(small);
    m.Free(eq2);
    ASSERT_TRUE(Consistent(m));
    // 90 needs 128 bytes. The 100-byte requests made blocks of 144, which leave 16 and are taken
    // whole; the block of 432 would fit too but is larger.
    EXPECT_EQ(m.Alloc(90), eq1);  // 100 and 100 fit: the one freed first
    EXPECT_EQ(m.Alloc(90), eq2);
    // 30 needs 64 bytes, and the 80-byte block is the smallest that holds it.
    EXPECT_EQ(m.Alloc(30), small);
    EXPECT_TRUE(Consistent(m));
}

TEST(MemoryMgr, FreeingTheHighestBlockLowersTheTop) {
    Region r(4096);
    MemoryMgr& m = r.mgr;
    void* a = m.Alloc(50);
    void* b = m.Alloc(50);
    void* c = m.Alloc(50);
    // The header address is noted while the block is live; it is where the top must be afterwards.
    uint8_t* cTop = reinterpret_cast<uint8_t*>(MemoryMgr::HeaderOf(c));
    m.Free(c);
    EXPECT_EQ(m.Top(), cTop);
    EXPECT_EQ(m.HighestBlock(), MemoryMgr::HeaderOf(b));
    // The new highest block must not keep a link to the one given back, or a walk of the chain
    // would run past the top.
    EXPECT_EQ(MemoryMgr::HeaderOf(b)->pNext, nullptr);
    EXPECT_EQ(m.FreeCount(), 0);
    EXPECT_TRUE(Consistent(m));

    // With its lower neighbour free, the top drops to the neighbour.
    c = m.Alloc(50);
    m.Free(b);
    ASSERT_EQ(m.FreeCount(), -1);
    m.Free(c);
    EXPECT_EQ(m.Top(), reinterpret_cast<uint8_t*>(MemoryMgr::HeaderOf(b)));
    // The neighbour's entry has to leave the free array too, since its memory is now part of the
    // gap.
    EXPECT_EQ(m.FreeCount(), 0);
    EXPECT_EQ(m.Deleted(), 0u);
    EXPECT_EQ(m.HighestBlock(), MemoryMgr::HeaderOf(a));
    EXPECT_TRUE(Consistent(m));
    m.Free(a);
    EXPECT_EQ(m.Top(), m.Base());
    EXPECT_EQ(m.HighestBlock(), nullptr);
    EXPECT_EQ(m.Available(), m.Size());
}

// The block count is the statistic's "carved and not returned": one up for
// each block carved at the top, one down for each return to the top. Splits
// and merges inside the chain leave it alone.
TEST(MemoryMgr, BlockCountFollowsCarvingAndReturnsToTheTop) {
    Region r(8192);
    MemoryMgr& m = r.mgr;
    void* a = m.Alloc(400);
    void* b = m.Alloc(50);
    void* c = m.Alloc(50);
    EXPECT_EQ(m.NbrBlocks(), 3u);
    m.Free(a);                  // into the free array
    EXPECT_EQ(m.NbrBlocks(), 3u);
    void* s = m.Alloc(50);      // split from the freed block: no carving
    EXPECT_EQ(s, a);
    ASSERT_EQ(m.FreeCount(), -1);
    EXPECT_EQ(m.NbrBlocks(), 3u);
    m.Free(s);                  // merged back with the remainder
    ASSERT_EQ(m.FreeCount(), -1);
    EXPECT_EQ(m.NbrBlocks(), 3u);
    m.Free(b);                  // merged with the free block below
    EXPECT_EQ(m.NbrBlocks(), 3u);
    m.Free(c);                  // the highest block, with the merged one, back to the top
    EXPECT_EQ(m.Top(), m.Base());
    // The pool is empty, yet the count is 2: three blocks were carved, and a single free returned
    // the merged space in one go. This is no count of live blocks.
    EXPECT_EQ(m.NbrBlocks(), 2u);
    MemoryStatistic st;
    m.GetMemoryStatistic(&st);
    EXPECT_EQ(st.uiNbrAllocatedBlocks, 2u);
    m.Alloc(10);
    EXPECT_EQ(m.NbrBlocks(), 3u);
    EXPECT_TRUE(Consistent(m));
}

TEST(MemoryMgr, FreeingOuterOuterMiddleLeavesOneBlock) {
    Region r(4096);
    MemoryMgr& m = r.mgr;
    void* a = m.Alloc(40);
    void* b = m.Alloc(100);
    void* c = m.Alloc(200);
    // Keeps the third block off the top, so that freeing it makes an entry.
    m.Alloc(10);
    // 80 + 144 + 240 = 464 bytes for requests of 40, 100 and 200.
    uint32_t sum = MemoryMgr::HeaderOf(a)->uiSize + MemoryMgr::HeaderOf(b)->uiSize + MemoryMgr::HeaderOf(c)->uiSize;
    m.Free(a);
    m.Free(c);
    EXPECT_EQ(m.FreeCount(), -2);
    m.Free(b);
    // The middle block joins both neighbours: two entries go, and one for the merged block,
    // starting at the lowest header, takes their place.
    ASSERT_EQ(m.FreeCount(), -1);
    EXPECT_EQ(m.FreeEntry(1), MemoryMgr::HeaderOf(a));
    EXPECT_EQ(m.FreeEntry(1)->uiSize, sum);
    EXPECT_EQ(m.Deleted(), sum);
    EXPECT_TRUE(Consistent(m));
}

TEST(MemoryMgr, OversizedAndOverflowingRequestsReturnNull) {
    Region r(64 << 10);
    MemoryMgr& m = r.mgr;
    // A large free block that a wrapped size would wrongly fit.
    void* big = m.Alloc(30000);
    m.Alloc(10);
    m.Free(big);
    ASSERT_TRUE(Consistent(m));
    // Each size must be rejected before rounding or narrowing can wrap it. With 64-bit sizes,
    // SIZE_MAX + 32 + 15 wraps to 46 and rounds to 32, and UINT32_MAX + 17 is 16 in 32 bits;
    // either would seem to fit the large free block. The last three are just too big once the
    // header is added.
    const size_t requests[] = {SIZE_MAX, SIZE_MAX - 10, SIZE_MAX - H, size_t(UINT32_MAX), size_t(UINT32_MAX) - 20,
                               size_t(UINT32_MAX) + 17, m.Size(), m.Size() + 1, size_t(m.Available()) + 1};
    // A refused request must leave the counts as they were.
    uint32_t allocated = m.Allocated(), available = m.Available();
    for (size_t n : requests) {
        EXPECT_EQ(m.Alloc(n), nullptr) << n;
        EXPECT_EQ(m.Allocated(), allocated);
        EXPECT_EQ(m.Available(), available);
    }
    EXPECT_TRUE(Consistent(m));
}

// Counts calls through the user pointer that was registered with the handler.
void CountingHandler(MemoryMgr*, uint32_t*, void* user) { ++*static_cast<int*>(user); }

TEST(MemoryMgr, OutOfMemoryCallsTheHandlerAndReturnsNull) {
    Region r(1024);
    int calls = 0;
    r.mgr.SetOutOfMemoryHandler(CountingHandler, &calls);
    EXPECT_NE(r.mgr.Alloc(500), nullptr);
    // 500 needs 544 bytes with header and rounding. The first block leaves 1024 - 544 = 480, so
    // the second cannot be carved.
    EXPECT_EQ(r.mgr.Alloc(500), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Consistent(r.mgr));
}

// A full pool: the next entry of the free array would overwrite the highest
// block. The freed block stays free but unlisted until it merges.
TEST(MemoryMgr, FreeWithNoRoomForAnEntryNeverTouchesTheTopBlock) {
    Region r(1024);
    MemoryMgr& m = r.mgr;
    std::vector<uint8_t*> b;
    for (int i = 0; i < 7; ++i) {
        auto* p = static_cast<uint8_t*>(m.Alloc(112));  // 144-byte blocks
        ASSERT_NE(p, nullptr);
        std::memset(p, 0xA0 + i, 112);
        b.push_back(p);
    }
    // Seven blocks of 144 take 1008 of the 1024 bytes.
    ASSERT_EQ(m.Available(), 16u);
    EXPECT_EQ(m.Alloc(0), nullptr) << "carving keeps a word of head-room";
    m.Free(b[1]);
    m.Free(b[3]);
    // Each of the two frees took 8 bytes of the gap for its entry: 16, 8, 0.
    EXPECT_EQ(m.Available(), 0u);
    m.Free(b[5]);  // no word left for its entry
    EXPECT_EQ(m.FreeCount(), -2);
    EXPECT_EQ(MemoryMgr::HeaderOf(b[5])->uiGuardTail, kMemoryGuardUnlisted);
    EXPECT_TRUE(Consistent(m));
    // The last block borders the free array, so an entry written without room would damage its
    // final bytes. The others are checked for stray writes as well.
    for (int i : {0, 2, 4, 6})
        for (int j = 0; j < 112; ++j) ASSERT_EQ(b[i][j], 0xA0 + i) << "block " << i;
    EXPECT_EQ(MemoryMgr::HeaderOf(b[6])->uiSize, 144u);

    // Freeing the block between two free ones merges all three; dropping
    // one entry makes room for the merged block's.
    m.Free(b[4]);
    ASSERT_EQ(m.FreeCount(), -2);
    EXPECT_EQ(MemoryMgr::HeaderOf(b[3])->uiSize, 3 * 144u);
    EXPECT_TRUE(Consistent(m));
    // 432 - 32 = 400 bytes is an exact fit for the merged block, which also shows that the
    // unlisted block can be used again.
    void* again = m.Alloc(3 * 144 - H);
    EXPECT_EQ(again, b[3]);
    m.Free(again);
    // The highest block takes the free 432 bytes below it along, so the top drops to b[3]. Block 0
    // then merges with free block 1, and freeing block 2 brings the top down to the base.
    m.Free(b[6]);
    m.Free(b[0]);
    m.Free(b[2]);
    EXPECT_TRUE(Consistent(m));
    EXPECT_EQ(m.Top(), m.Base());
    EXPECT_EQ(m.Available(), m.Size());
}

TEST(MemoryMgr, FreeIgnoresAddressesThatAreNoBlock) {
    Region r(4096);
    MemoryMgr& m = r.mgr;
    void* a = m.Alloc(100);
    m.Alloc(100);
    int local = 0;
    m.Free(nullptr);
    m.Free(&local);
    m.Free(m.Top() + H);                 // above the top
    m.Free(static_cast<uint8_t*>(a) + 4);  // not on the granule
    EXPECT_EQ(m.FreeCount(), 0);
    // Both blocks are still live: 100 + 32 rounds up to 144.
    EXPECT_EQ(m.Allocated(), 2 * 144u);
    EXPECT_TRUE(Consistent(m));
    EXPECT_EQ(m.CheckBlock(MemoryMgr::HeaderOf(a)), 0);
    EXPECT_EQ(m.CheckBlock(reinterpret_cast<MemoryBlockHeader*>(&local)), 2);
    // The first address after the region counts as outside, just like the stack address.
    EXPECT_EQ(m.CheckBlock(reinterpret_cast<MemoryBlockHeader*>(m.Base() + m.Size())), 2);
}

TEST(MemoryMgr, SecondFreeOfABlockIsIgnored) {
    Region r(1024);
    MemoryMgr& m = r.mgr;
    std::vector<void*> b;
    for (int i = 0; i < 7; ++i) b.push_back(m.Alloc(112));
    m.Free(b[1]);
    m.Free(b[3]);
    m.Free(b[5]);  // unlisted: the pool is full
    ASSERT_EQ(MemoryMgr::HeaderOf(b[5])->uiGuardTail, kMemoryGuardUnlisted);
    uint32_t allocated = m.Allocated(), deleted = m.Deleted();
    // Covers blocks with an entry and the one without. A second free that was accepted would move
    // bytes from allocated to deleted twice.
    for (int i : {1, 3, 5, 1}) {
        m.Free(b[i]);
        EXPECT_EQ(m.Allocated(), allocated);
        EXPECT_EQ(m.Deleted(), deleted);
        EXPECT_EQ(m.FreeCount(), -2);
        ASSERT_TRUE(Consistent(m));
    }
    m.Free(b[6]);
    m.Free(b[6]);  // back at the top: above it now
    EXPECT_TRUE(Consistent(m));
    // Block 5 was free without an entry, and it still merged into block 6 when that was freed, so
    // block 4 is now the highest.
    EXPECT_EQ(m.HighestBlock(), MemoryMgr::HeaderOf(b[4]));
}

TEST(MemoryMgr, CommitsWholeAllocationUnits) {
    struct Case {
        // Sizes are rounded up to whole units of 64 KB: 7168 / 64 = 112 exactly, while 100 KB
        // needs two units, 131072 bytes.
        uint32_t kb, units, bytes;
    } cases[] = {{7168, 112, 7340032}, {100, 2, 131072}, {64, 1, 65536}};
    for (const Case& c : cases) {
        MemoryMgr* m = new MemoryMgr(c.kb);  // pools are never given back
        MemoryStatistic s;
        m->GetMemoryStatistic(&s);
        EXPECT_EQ(s.uiAllocationUnitSize, 65536u);
        EXPECT_EQ(s.uiPageSize, 4096u);
        EXPECT_EQ(s.uiNbrPagesPerAllocationUnits, 16u);
        EXPECT_EQ(s.uiNbrAllocationUnits, c.units);
        EXPECT_EQ(s.uiNbrCommitedPages, c.units * 16);
        EXPECT_EQ(s.uiTotalMemorySize, c.bytes);
        EXPECT_EQ(s.uiAvailableMemory, c.bytes);
        EXPECT_EQ(s.uiLowestAvailableMemory, c.bytes);
        EXPECT_EQ(s.pBaseAddress, m->Base());
        void* p = m->Alloc(1000);
        ASSERT_NE(p, nullptr);
        std::memset(p, 1, 1000);
        m->Alloc(10);
        m->Free(p);
        m->GetMemoryStatistic(&s);
        // The live 10-byte request takes (10 + 32 + 15) & ~15 = 48 bytes, and the freed one (1000
        // + 32 + 15) & ~15 = 1040.
        EXPECT_EQ(s.uiAllocatedMemory, 48u);
        EXPECT_EQ(s.uiDeletedMemory, 1040u);
        EXPECT_EQ(s.iNbrDeletedBlocks, -1);
        // Still 2 after the free, because that block went into the free array and not back to the
        // top.
        EXPECT_EQ(s.uiNbrAllocatedBlocks, 2u);
        EXPECT_EQ(s.uiAvailableMemory, c.bytes - 48 - 1040 - W);
        m->LogMemoryStatistic(&s);  // the log is closed: harmless
        delete m;
    }
    EXPECT_EQ(kMemoryPoolBytes, 7340032u);
}

TEST(FixedBlockPool, The1025thSlotMakesASecondChunkAndFreedSlotsComeBackFirst) {
    Region r(64 << 10);
    FixedBlockPool4* pool = FixedBlockPool4::Create(r.mgr);
    ASSERT_NE(pool, nullptr);
    std::vector<uint8_t*> slots;
    for (int i = 0; i < 1024; ++i) {
        auto* p = static_cast<uint8_t*>(pool->Alloc(r.mgr));
        // Slots are handed out in ascending order while none has been freed.
        ASSERT_EQ(p, pool->aSlots + 4 * i);
        slots.push_back(p);
    }
    // One past the last index means that this chunk is full.
    EXPECT_EQ(pool->iFirstFree, 1024);
    EXPECT_EQ(pool->pNext, nullptr);
    void* second = pool->Alloc(r.mgr);
    ASSERT_NE(pool->pNext, nullptr);
    EXPECT_EQ(second, pool->pNext->aSlots);
    // Ownership is asked of the first chunk but covers the chained ones. The address 4 * 1024 =
    // 4096 bytes after aSlots is just past the slots and belongs to none.
    EXPECT_TRUE(pool->Owns(second));
    EXPECT_FALSE(pool->Owns(pool->aSlots + 4096));

    pool->Free(slots[3]);
    // Freeing a lower slot moves iFirstFree down to it. Taking it again moves the index on past
    // the used slots, back to 1024.
    EXPECT_EQ(pool->iFirstFree, 3);
    EXPECT_FALSE(pool->Used(3));
    EXPECT_EQ(pool->Alloc(r.mgr), slots[3]);
    EXPECT_EQ(pool->iFirstFree, 1024);
    // Two holes: the lower one first, then the higher.
    pool->Free(slots[900]);
    pool->Free(slots[10]);
    EXPECT_EQ(pool->Alloc(r.mgr), slots[10]);
    EXPECT_EQ(pool->Alloc(r.mgr), slots[900]);
    // With both holes filled the first chunk is full again, and slot 0 of the second is taken, so
    // slot 1 comes next.
    EXPECT_EQ(pool->Alloc(r.mgr), pool->pNext->aSlots + 4);
    EXPECT_TRUE(Consistent(r.mgr));
}

TEST(FixedBlockPool, SixteenByteSlotsAreAlignedAndChained) {
    Region r(64 << 10);
    FixedBlockPool16* pool = FixedBlockPool16::Create(r.mgr);
    ASSERT_NE(pool, nullptr);
    // 256 slots of 16 bytes fill a chunk, 4096 bytes as with the 4-byte slots.
    for (int i = 0; i < 256; ++i) {
        auto* p = static_cast<uint8_t*>(pool->Alloc(r.mgr));
        ASSERT_EQ(p, pool->aSlots + 16 * i);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    }
    void* next = pool->Alloc(r.mgr);
    ASSERT_NE(pool->pNext, nullptr);
    EXPECT_EQ(next, pool->pNext->aSlots);
    pool->Free(pool->aSlots + 16 * 3);
    EXPECT_EQ(pool->Alloc(r.mgr), pool->aSlots + 16 * 3);
}

TEST(FixedBlockPool, ChainStopsGrowingWhenThePoolIsFull) {
    // Room for one chunk with its header and fewer than 100 bytes more, so a second chunk cannot
    // be allocated.
    Region r(sizeof(FixedBlockPool4) + 2 * H + 64);
    FixedBlockPool4* pool = FixedBlockPool4::Create(r.mgr);
    ASSERT_NE(pool, nullptr);
    for (int i = 0; i < 1024; ++i) ASSERT_NE(pool->Alloc(r.mgr), nullptr);
    // A failed chunk must not be linked in: the call returns null and pNext stays null.
    EXPECT_EQ(pool->Alloc(r.mgr), nullptr);
    EXPECT_EQ(pool->pNext, nullptr);
}

// The front end over the process's own pool.
TEST(MemAlloc, SizesGoToTheirAllocator) {
    struct Case {
        // The limits are tested on both sides: up to 4 bytes, including a request for none, go to
        // the small slots, up to 16 to the larger ones, and from 17 on to the manager.
        size_t n;
        int where;  // 4, 16 or 0 for the manager
    } cases[] = {{0, 4}, {1, 4}, {4, 4}, {5, 16}, {16, 16}, {17, 0}, {1000, 0}};
    for (const Case& c : cases) {
        void* p = MemAlloc(c.n);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(g_pMemoryMgr, nullptr);
        EXPECT_TRUE(MemIsPoolAddress(p));
        EXPECT_EQ(g_pFixedBlockPool4->Owns(p), c.where == 4) << c.n;
        EXPECT_EQ(g_pFixedBlockPool16->Owns(p), c.where == 16) << c.n;
        MemoryStatistic before, after;
        GetMemoryStatistic(&before);
        if (c.where == 0) {
            // The rounded size, or a free block at most a header larger.
            size_t rounded = (c.n + H + 15) & ~size_t(15);
            EXPECT_GE(MemoryMgr::HeaderOf(p)->uiSize, rounded);
            EXPECT_LE(MemoryMgr::HeaderOf(p)->uiSize, rounded + H);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        }
        std::memset(p, 0x5A, c.n);
        MemFree(p);
        GetMemoryStatistic(&after);
        if (c.where == 0) {
            EXPECT_LT(after.uiAllocatedMemory, before.uiAllocatedMemory);
        }
    }
    EXPECT_EQ(MemAlloc(SIZE_MAX), nullptr);
    // A request for the size of the whole pool cannot fit, as the header comes on top.
    EXPECT_EQ(MemAlloc(kMemoryPoolBytes), nullptr);
    // The pool exists by now, and calling Init again still reports success.
    EXPECT_EQ(MemoryMgr::Init(kMemoryPoolBytes >> 10), 1);
    // Null and an address outside the pool are ignored.
    MemFree(nullptr);
    int local = 0;
    MemFree(&local);
    EXPECT_FALSE(MemIsPoolAddress(&local));
}

struct Reentry {
    void* nested = nullptr;
    void* poolBlock = nullptr;
    uint32_t allocatedInside = 0;
};

// Runs while the manager is still inside a failing Alloc. It tries a nested allocation and a
// nested free, and notes the allocated bytes for the test to compare.
void ReenteringHandler(MemoryMgr* mgr, uint32_t*, void* user) {
    auto* r = static_cast<Reentry*>(user);
    r->nested = MemAlloc(200);
    MemFree(r->poolBlock);
    r->allocatedInside = mgr->Allocated();
}

// A call made from inside the manager never enters it again.
TEST(MemAlloc, IsNeverReentered) {
    // Brings the process-wide pool into being, so that g_pMemoryMgr can be used even when this
    // test runs alone.
    ASSERT_NE(MemAlloc(32), nullptr);
    Reentry r;
    r.poolBlock = MemAlloc(300);
    uint32_t allocated = g_pMemoryMgr->Allocated();
    g_pMemoryMgr->SetOutOfMemoryHandler(ReenteringHandler, &r);
    // Too large to fit beside the blocks already in the pool, so the handler is called.
    EXPECT_EQ(MemAlloc(kMemoryPoolBytes - 1000), nullptr);
    // The handler's user pointer refers to a local and must not stay registered.
    g_pMemoryMgr->SetOutOfMemoryHandler(nullptr, nullptr);
    ASSERT_NE(r.nested, nullptr);
    EXPECT_FALSE(MemIsPoolAddress(r.nested)) << "served by the heap";
    EXPECT_EQ(r.allocatedInside, allocated) << "the nested free did nothing";
    // The nested block came from the heap, so it goes back there and not through MemFree.
    std::free(r.nested);
    // The free made inside the handler was ignored, so this block is still live and is given back
    // here.
    MemFree(r.poolBlock);
    EXPECT_LT(g_pMemoryMgr->Allocated(), allocated);
    EXPECT_TRUE(Consistent(*g_pMemoryMgr));
}

// Callers on other threads wait their turn instead of entering together.
TEST(MemAlloc, ThreadsTakeTurns) {
    // The pool is set up on this thread before the others start.
    ASSERT_NE(MemAlloc(32), nullptr);
    // One counter per thread, so no two threads write to the same element.
    std::vector<int> bad(4, 0);
    auto work = [&bad](int id) {
        std::mt19937 rng(100 + id);
        std::vector<Live> live;
        for (int i = 0; i < 20000; ++i) {
            // Each thread holds at most 50 blocks of 0 to 299 bytes, a mix that reaches both slot
            // pools and the manager.
            if (live.size() < 50 && rng() % 2) {
                size_t n = rng() % 300;
                auto* p = static_cast<uint8_t*>(MemAlloc(n));
                if (!p) { ++bad[id]; continue; }
                Live l{p, n, uint8_t(id * 50 + i)};
                for (size_t k = 0; k < n; ++k) p[k] = uint8_t(l.fill + k);
                live.push_back(l);
            } else if (!live.empty()) {
                size_t k = rng() % live.size();
                // A damaged pattern means that two threads were given overlapping memory.
                if (!Intact(live[k])) ++bad[id];
                MemFree(live[k].p);
                live[k] = live.back();
                live.pop_back();
            }
        }
        for (const Live& l : live) {
            if (!Intact(l)) ++bad[id];
            MemFree(l.p);
        }
    };
    std::vector<std::thread> threads;
    for (int id = 0; id < 4; ++id) threads.emplace_back(work, id);
    // All threads must have ended first: Consistent reads the manager directly and does not go
    // through MemAlloc's turn-taking.
    for (std::thread& t : threads) t.join();
    for (int id = 0; id < 4; ++id) EXPECT_EQ(bad[id], 0) << id;
    EXPECT_TRUE(Consistent(*g_pMemoryMgr));
}

}  // namespace
