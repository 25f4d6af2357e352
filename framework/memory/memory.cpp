// The memory pool: best fit over a size-sorted free array kept in the pool's
// last words, blocks carved from the top, neighbours merged on free, and two
// bitmap pools for small requests.
#include "framework/memory/memory.h"

#include "framework/platform/single_instance.h"
#include "port/wince/wince.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

// Null until the first Init, which MemAlloc triggers on demand. Init sets it once and then answers
// 1.
MemoryMgr* g_pMemoryMgr = nullptr;
// Both small pools live in blocks taken from the manager, so their slots also lie inside its
// address range.
FixedBlockPool4* g_pFixedBlockPool4 = nullptr;
FixedBlockPool16* g_pFixedBlockPool16 = nullptr;
// True only while Init constructs the manager.
bool g_bMemoryMgrBuilding = false;

namespace {

int g_iMemoryMgrInitCount = 1;
HANDLE g_hMemLog = INVALID_HANDLE_VALUE;

// The manager is never entered twice: a call made from inside it (the
// single-instance check, the out-of-memory handler, an exit handler run by a
// fatal exit) is served by the heap, and other threads wait their turn.
std::mutex g_memLock;
// Non-zero while this thread is inside the manager and so holds g_memLock. It must be tested
// before locking, as a std::mutex cannot be locked twice by one thread.
thread_local int t_memDepth = 0;

// Rounding with this mask works only if the granule is a power of two.
constexpr uint32_t kGranuleMask = kMemoryGranule - 1;

}  // namespace

// Formats on the stack, so logging asks for no memory. Does nothing without a log handle.
void MemLog(const char* format, ...) {
    if (g_hMemLog == INVALID_HANDLE_VALUE) return;
    char line[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, sizeof line - 2, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the length it wanted, not the length it wrote. A 2000-character message is
    // cut to 1021 here, which leaves room for the line end.
    size_t len = static_cast<size_t>(n) < sizeof line - 2 ? static_cast<size_t>(n) : sizeof line - 3;
    line[len++] = '\r';
    line[len++] = '\n';
    DWORD written = 0;
    WriteFile(g_hMemLog, line, static_cast<DWORD>(len), &written, nullptr);
}

// ---------------------------------------------------------------- manager

MemoryMgr::MemoryMgr(uint32_t kb) : stat{} {
    MemLog("MemoryMgr::MemoryMgr( ENTRY )");
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    uint32_t page = info.dwPageSize ? info.dwPageSize : 4096;
    uint32_t unit = info.dwAllocationGranularity >= page ? info.dwAllocationGranularity : page;

    bUseVirtualAlloc = true;
    uiUnitKB = unit >> 10 ? unit >> 10 : 1;
    uiNbrUnits = kb / uiUnitKB + (kb % uiUnitKB ? 1 : 0);
    uiPagesPerUnit = unit / page;
    uiReservedPages = 0;
    uiCommittedPages = uiNbrUnits * uiPagesPerUnit;
    uiPageBytes = page;
    uint64_t bytes = uint64_t(uiCommittedPages) * page;

    MemLog("MemoryMgr::MemoryMgr( Trying: MEMORY_ALLOC() )");
    void* pool = nullptr;
    // Block sizes and counters are 32-bit, hence the upper limit; the product above is 64-bit so
    // that it cannot wrap before this test.
    if (bytes && bytes <= (0xFFFFFFFFull & ~uint64_t(kGranuleMask)))
        pool = VirtualAlloc(nullptr, static_cast<size_t>(bytes), MEM_COMMIT, PAGE_READWRITE);
    if (!pool) {
        MemLog("MemoryMgr::MemoryMgr( Trying: RedAlert() )");
        ShowErrorBox(u"MemoryMgr : Not Enough Memory to initialized the application.");
        std::exit(1);
    }

    stat.uiAllocationUnitSize = unit;
    stat.uiNbrAllocationUnits = uiNbrUnits;
    stat.uiPageSize = page;
    stat.uiNbrPagesPerAllocationUnits = uiPagesPerUnit;
    stat.uiNbrReservedPages = 0;
    stat.uiNbrCommitedPages = uiCommittedPages;
    Setup(static_cast<uint8_t*>(pool), static_cast<uint32_t>(bytes));
    MemLog("MemoryMgr::MemoryMgr( EXIT )");
}

// Runs the pool in memory supplied by the caller. The start is rounded up and the length down:
// were the granule 16, 100 bytes at 0x1003 would give 80 bytes at 0x1010. A buffer too small for
// that gives an empty pool, where each Alloc fails.
MemoryMgr::MemoryMgr(void* base, size_t size) : stat{} {
    uintptr_t lo = (reinterpret_cast<uintptr_t>(base) + kGranuleMask) & ~uintptr_t(kGranuleMask);
    size_t skip = lo - reinterpret_cast<uintptr_t>(base);
    size_t usable = size > skip ? size - skip : 0;
    if (usable > 0xFFFFFFFFu) usable = 0xFFFFFFFFu;
    usable &= ~size_t(kGranuleMask);

    bUseVirtualAlloc = false;
    uiUnitKB = 0;
    uiNbrUnits = 0;
    uiPagesPerUnit = 0;
    uiReservedPages = 0;
    uiCommittedPages = 0;
    uiPageBytes = 0;
    Setup(reinterpret_cast<uint8_t*>(lo), static_cast<uint32_t>(usable));
}

// Sets the two ends that grow toward each other: blocks rise from pTop, and free entry k sits at
// ppFreeEnd[-k]. iFreeCount is zero or negative, minus the number of entries.
void MemoryMgr::Setup(uint8_t* base, uint32_t size) {
    pBase = base;
    uiSize = size;
    uiAvailable = size;
    uiAllocated = 0;
    uiDeleted = 0;
    pTop = base;
    uiNbrBlocks = 0;
    iFreeCount = 0;
    pHighestBlock = nullptr;
    ppFreeEnd = reinterpret_cast<MemoryBlockHeader**>(base + size);
    pfnOutOfMemory = nullptr;
    pOutOfMemoryUser = nullptr;

    stat.pBaseAddress = base;
    stat.uiTotalMemorySize = size;
    stat.uiAvailableMemory = size;
    stat.uiAllocatedMemory = 0;
    stat.uiDeletedMemory = 0;
    stat.uiNbrAllocatedBlocks = 0;
    stat.iNbrDeletedBlocks = 0;
    stat.pPeekAddress = nullptr;
    stat.uiPeekBlockSize = 0;
    stat.uiLowestAvailableMemory = size;
}

bool MemoryMgr::Contains(const void* p) const {
    uintptr_t a = reinterpret_cast<uintptr_t>(p), lo = reinterpret_cast<uintptr_t>(pBase);
    // Comparing the distance avoids computing the pool's end, which could wrap at the top of the
    // address space.
    return a >= lo && a - lo < uiSize;
}

// Tests the address only, 0 for inside the pool and 2 for outside; the guard words are not looked
// at.
int MemoryMgr::CheckBlock(const MemoryBlockHeader* header) const { return Contains(header) ? 0 : 2; }

// Bytes between pTop and the free array. Allocated and deleted sizes include headers and together
// cover everything below pTop. With 8-byte entries, a pool of 1000 with 300 allocated, 200 deleted
// and 2 entries has 484 left.
uint32_t MemoryMgr::Recount() const {
    return uiSize - uiAllocated - uiDeleted - kMemoryFreeEntryBytes * static_cast<uint32_t>(-iFreeCount);
}

// Marks the block as in use; a caller making a free block overwrites uiGuardTail afterwards. The
// neighbours' links are also the caller's job.
void MemoryMgr::WriteHeader(MemoryBlockHeader* h, uint32_t size, MemoryBlockHeader* prev,
                            MemoryBlockHeader* next) {
    h->uiGuardHead = kMemoryGuardHead;
    h->pPrev = prev;
    h->pNext = next;
    h->uiSize = size;
    h->uiGuardTail = kMemoryGuardTail;
}

// Entries count from 1, so 0 can mean not listed.
int MemoryMgr::FindEntry(const MemoryBlockHeader* block) const {
    int n = -iFreeCount;
    for (int k = 1; k <= n; ++k)
        if (FreeEntry(k) == block) return k;
    return 0;
}

// Moves the larger entries one word toward the pool end to close the gap. This frees a word, so
// callers recount uiAvailable afterwards.
void MemoryMgr::RemoveEntry(int k) {
    int n = -iFreeCount;
    for (int j = k + 1; j <= n; ++j) ppFreeEnd[-(j - 1)] = ppFreeEnd[-j];
    ++iFreeCount;
}

// Keeps sizes rising with k. A new 64 among 32, 64 and 96 goes third, behind its equal, and 96
// moves to fourth. The caller must have made sure that a word is free for the array to grow into.
void MemoryMgr::InsertEntry(MemoryBlockHeader* block) {
    int n = -iFreeCount;
    int k = 1;
    while (k <= n && FreeEntry(k)->uiSize <= block->uiSize) ++k;
    // Runs from the last entry down, so that no entry is overwritten before it has moved.
    for (int j = n; j >= k; --j) ppFreeEnd[-(j + 1)] = ppFreeEnd[-j];
    ppFreeEnd[-k] = block;
    --iFreeCount;
}

// Takes the smallest listed block that fits and carves from the top only if none does. The size
// includes the header and is rounded up to the granule; the caller gets the address just past the
// header.
void* MemoryMgr::Alloc(size_t n) {
    // Anything larger than the pool cannot fit; checking first also keeps
    // the rounding below from wrapping.
    size_t c = n <= uiSize ? (n + kMemoryHeaderBytes + kGranuleMask) & ~size_t(kGranuleMask) : 0;

    int count = -iFreeCount;
    // The last entry is the largest, so one look tells whether any fits. It also guarantees that
    // the search below ends.
    if (c && count > 0 && FreeEntry(count)->uiSize >= c) {
        int k = 1;
        while (FreeEntry(k)->uiSize < c) ++k;
        MemoryBlockHeader* block = FreeEntry(k);
        uint32_t s = block->uiSize;
        // A rest no bigger than a header could hold no data, so the whole block is given out.
        // Setting c to s keeps the counters equal to the block's real size.
        if (s - c <= kMemoryHeaderBytes) {
            c = s;
            RemoveEntry(k);
        } else {
            // The low part is handed out and the rest takes over the same array entry, so a split
            // needs no extra word.
            auto* rest = reinterpret_cast<MemoryBlockHeader*>(reinterpret_cast<uint8_t*>(block) + c);
            WriteHeader(rest, s - static_cast<uint32_t>(c), block, block->pNext);
            rest->uiGuardTail = kMemoryGuardFree;
            if (block->pNext) block->pNext->pPrev = rest;
            block->uiSize = static_cast<uint32_t>(c);
            block->pNext = rest;
            // The remainder is smaller: it moves toward the pool end.
            while (k > 1 && FreeEntry(k - 1)->uiSize > rest->uiSize) {
                ppFreeEnd[-k] = ppFreeEnd[-(k - 1)];
                --k;
            }
            ppFreeEnd[-k] = rest;
        }
        block->uiGuardTail = kMemoryGuardTail;
        uiAllocated += static_cast<uint32_t>(c);
        uiDeleted -= static_cast<uint32_t>(c);
        // Recounted instead of subtracted, because a removed entry gives its word back to the gap.
        uiAvailable = Recount();
        return block + 1;
    }

    // Carving keeps one free-array word of head-room, so that the next free
    // always finds a place for its entry.
    if (!c || c + kMemoryFreeEntryBytes > uiAvailable) {
        // The handler gets a zeroed local as its second argument. Whatever it does, this request
        // still returns null.
        uint32_t scratch = 0;
        if (pfnOutOfMemory) pfnOutOfMemory(this, &scratch, pOutOfMemoryUser);
        return nullptr;
    }
    // The new block becomes the highest one, with no next block. Free relies on that null link to
    // recognise the top.
    auto* block = reinterpret_cast<MemoryBlockHeader*>(pTop);
    WriteHeader(block, static_cast<uint32_t>(c), pHighestBlock, nullptr);
    if (pHighestBlock) pHighestBlock->pNext = block;
    pHighestBlock = block;
    pTop += c;
    ++uiNbrBlocks;
    uiAllocated += static_cast<uint32_t>(c);
    uiAvailable -= static_cast<uint32_t>(c);
    return block + 1;
}

// Merges the block with free neighbours, then lists it or, at the top, returns it to the gap.
// Pointers outside the pool are ignored.
void MemoryMgr::Free(void* p) {
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
    // Catches null and keeps the subtraction below from wrapping.
    if (a < kMemoryHeaderBytes) return;
    auto* block = reinterpret_cast<MemoryBlockHeader*>(a - kMemoryHeaderBytes);
    if (CheckBlock(block) != 0) return;
    // Only a block start below the top can be a block of ours.
    if (reinterpret_cast<uint8_t*>(block) >= pTop || (a - reinterpret_cast<uintptr_t>(pBase)) & kGranuleMask)
        return;
    // A block already marked free is left alone; otherwise its size would move between the
    // counters twice.
    if (block->uiGuardTail == kMemoryGuardFree || block->uiGuardTail == kMemoryGuardUnlisted) return;

    // Counted as deleted before merging: the neighbours' sizes are in uiDeleted already, so
    // joining them leaves the sum unchanged.
    uiAllocated -= block->uiSize;
    uiDeleted += block->uiSize;

    auto absorb = [](MemoryBlockHeader* lower, MemoryBlockHeader* upper) {
        lower->uiSize += upper->uiSize;
        lower->pNext = upper->pNext;
        if (upper->pNext) upper->pNext->pPrev = lower;
    };
    // A free neighbour is either in the array or marked as unlisted.
    auto takeIfFree = [this](MemoryBlockHeader* b) {
        if (!b) return false;
        if (int k = FindEntry(b)) {
            RemoveEntry(k);
            return true;
        }
        return b->uiGuardTail == kMemoryGuardUnlisted;
    };

    // Looking one block each way is enough, since every free merges both sides and no two free
    // blocks stay adjacent. Merged neighbours leave the array because the joined block needs a new
    // place by size: freeing 64 between a free 32 and a free 96 leaves one entry of 192.
    if (takeIfFree(block->pPrev)) {
        MemoryBlockHeader* lower = block->pPrev;
        absorb(lower, block);
        block = lower;
    }
    if (takeIfFree(block->pNext)) absorb(block, block->pNext);

    if (block->pNext) {
        // Asked after the neighbours' entries are gone, as their words may be the ones needed
        // here.
        if (Recount() >= kMemoryFreeEntryBytes) {
            block->uiGuardTail = kMemoryGuardFree;
            InsertEntry(block);
        } else {
            // No word left between the top and the array: an entry would
            // overwrite the highest block.
            block->uiGuardTail = kMemoryGuardUnlisted;
        }
    } else {
        // The highest block is not listed: pTop drops to its start and its bytes belong to the gap
        // again, so they leave uiDeleted too.
        pHighestBlock = block->pPrev;
        if (pHighestBlock) pHighestBlock->pNext = nullptr;
        pTop = reinterpret_cast<uint8_t*>(block);
        uiDeleted -= block->uiSize;
        --uiNbrBlocks;
    }
    uiAvailable = Recount();
}

// Lays the live counters over the figures stored at set-up. iNbrDeletedBlocks keeps the sign of
// iFreeCount, so it is zero or negative.
void MemoryMgr::GetMemoryStatistic(MemoryStatistic* out) const {
    if (!out) return;
    *out = stat;
    out->uiAvailableMemory = uiAvailable;
    out->uiAllocatedMemory = uiAllocated;
    out->uiDeletedMemory = uiDeleted;
    out->uiNbrAllocatedBlocks = uiNbrBlocks;
    out->iNbrDeletedBlocks = iFreeCount;
}

// Prints the record it is given, not the manager's present state.
void MemoryMgr::LogMemoryStatistic(const MemoryStatistic* s) const {
    if (!s) return;
    MemLog("LogMemoryStatistic( BEGIN )");
    MemLog("  uiAllocationUnitSize\t\t= %i meg,\t%ik,\t%i", int(s->uiAllocationUnitSize >> 20),
           int(s->uiAllocationUnitSize >> 10), int(s->uiAllocationUnitSize));
    MemLog("  uiNbrAllocationUnits\t\t= %i", int(s->uiNbrAllocationUnits));
    MemLog("%s", "");
    MemLog("  uiPageSize\t\t\t= %i meg,\t%ik,\t%i", int(s->uiPageSize >> 20), int(s->uiPageSize >> 10),
           int(s->uiPageSize));
    MemLog("  uiNbrPagesPerAllocationUnits\t= %i", int(s->uiNbrPagesPerAllocationUnits));
    MemLog("%s", "");
    MemLog("  uiNbrReservedPages\t\t= %i", int(s->uiNbrReservedPages));
    MemLog("  uiNbrCommitedPages\t\t= %i", int(s->uiNbrCommitedPages));
    MemLog("%s", "");
    MemLog("  pBaseAddress\t\t\t= %p", s->pBaseAddress);
    MemLog("%s", "");
    MemLog("  uiTotalMemorySize\t\t= %u meg,\t%uk,\t%u", s->uiTotalMemorySize >> 20, s->uiTotalMemorySize >> 10,
           s->uiTotalMemorySize);
    MemLog("  uiAvailableMemory\t\t= %u meg,\t%uk,\t%u", s->uiAvailableMemory >> 20, s->uiAvailableMemory >> 10,
           s->uiAvailableMemory);
    MemLog("%s", "");
    MemLog("  uiAllocatedMemory\t\t= %u meg,\t%uk,\t%u", s->uiAllocatedMemory >> 20, s->uiAllocatedMemory >> 10,
           s->uiAllocatedMemory);
    MemLog("  uiDeletedMemory\t\t= %u meg,\t%uk,\t%u", s->uiDeletedMemory >> 20, s->uiDeletedMemory >> 10,
           s->uiDeletedMemory);
    MemLog("%s", "");
    MemLog("  uiNbrAllocatedBlocks\t\t= %i", int(s->uiNbrAllocatedBlocks));
    // Negated to show a positive count.
    MemLog("  iNbrDeletedBlocks\t\t= %i", -s->iNbrDeletedBlocks);
    MemLog("%s", "");
    MemLog("  pPeekAddress\t\t\t= %p", s->pPeekAddress);
    MemLog("%s", "");
    MemLog("  uiPeekBlockSize\t\t= %.4f meg,\t%.4fk,\t%u", s->uiPeekBlockSize * (1.0 / 1048576),
           s->uiPeekBlockSize * (1.0 / 1024), s->uiPeekBlockSize);
    MemLog("  uiLowestAvailableMemory\t= %.4f meg,\t%.4fk,\t%u", s->uiLowestAvailableMemory * (1.0 / 1048576),
           s->uiLowestAvailableMemory * (1.0 / 1024), s->uiLowestAvailableMemory);
    MemLog("LogMemoryStatistic( END )");
}

// Returns 1 if a manager exists already, 0 on success and -1 on failure. After -1 the manager may
// still be usable, with only a small pool missing.
int MemoryMgr::Init(uint32_t kb) {
    if (g_pMemoryMgr) return 1;
    g_bMemoryMgrBuilding = true;
    ++g_iMemoryMgrInitCount;
    MemLog("MemoryMgr::Init( %i )", g_iMemoryMgrInitCount);
    MemLog("MemoryMgr::Init( Trying: new MemoryMgr( %i ) )", int(kb));
    // The manager object itself lives in the heap: the pool is its to make.
    MemoryMgr* mgr = new (std::nothrow) MemoryMgr(kb);
    g_bMemoryMgrBuilding = false;
    if (!mgr) return -1;
    g_pMemoryMgr = mgr;

    MemoryStatistic s;
    mgr->GetMemoryStatistic(&s);
    mgr->LogMemoryStatistic(&s);

    g_pFixedBlockPool4 = FixedBlockPool4::Create(*mgr);
    g_pFixedBlockPool16 = FixedBlockPool16::Create(*mgr);
    return g_pFixedBlockPool4 && g_pFixedBlockPool16 ? 0 : -1;
}

// ------------------------------------------------------------ small pools

template <int Slots, uint32_t SlotBytes>
FixedBlockPool<Slots, SlotBytes>* FixedBlockPool<Slots, SlotBytes>::Create(MemoryMgr& mgr) {
    // The chunk is an ordinary manager block built in place; null means that the manager had no
    // room.
    void* p = mgr.Alloc(sizeof(FixedBlockPool));
    return p ? new (p) FixedBlockPool : nullptr;
}

template <int Slots, uint32_t SlotBytes>
void* FixedBlockPool<Slots, SlotBytes>::Alloc(MemoryMgr& mgr) {
    // iFirstFree is the chunk's lowest free slot, or Slots when it is full. Full chunks are passed
    // over and a new one is linked at the end when needed; chunks are not given back.
    FixedBlockPool* chunk = this;
    while (chunk->iFirstFree >= Slots) {
        if (!chunk->pNext) {
            chunk->pNext = Create(mgr);
            if (!chunk->pNext) return nullptr;
        }
        chunk = chunk->pNext;
    }
    int a = chunk->iFirstFree;
    // One bit per slot, 32 to a word: slot 37 is bit 5 of word 1.
    chunk->auiUsed[a >> 5] |= 1u << (a & 31);
    // The search can start just after this slot, as all lower ones are in use.
    int i = a + 1;
    while (i < Slots && chunk->Used(i)) ++i;
    chunk->iFirstFree = i;
    return chunk->aSlots + size_t(a) * SlotBytes;
}

template <int Slots, uint32_t SlotBytes>
void FixedBlockPool<Slots, SlotBytes>::Free(void* p) {
    for (FixedBlockPool* chunk = this; chunk; chunk = chunk->pNext) {
        if (!chunk->InArea(p)) continue;
        // Any address within a slot leads to that slot: with 16-byte slots, offset 600 is slot 37.
        int i = static_cast<int>((static_cast<uint8_t*>(p) - chunk->aSlots) / SlotBytes);
        chunk->auiUsed[i >> 5] &= ~(1u << (i & 31));
        // Lowered only, so that it remains the lowest free slot.
        if (i < chunk->iFirstFree) chunk->iFirstFree = i;
        return;
    }
}

template <int Slots, uint32_t SlotBytes>
bool FixedBlockPool<Slots, SlotBytes>::Owns(const void* p) const {
    for (const FixedBlockPool* chunk = this; chunk; chunk = chunk->pNext)
        if (chunk->InArea(p)) return true;
    return false;
}

// The template bodies are in this file, so both sizes in use are instantiated here. Each chunk
// holds 4096 bytes of slots.
template struct FixedBlockPool<1024, 4>;
template struct FixedBlockPool<256, 16>;

// -------------------------------------------------------------- front end

namespace {

// Needs the lock held. Requests go to the smallest slot that fits: 0 to 4 bytes to the first pool,
// 5 to 16 to the second, more to the manager.
void* AllocLocked(size_t size) {
    // A failed Init is accepted if it left a manager behind; the missing small pool is then tried
    // again below.
    if (!g_pMemoryMgr && MemoryMgr::Init(kMemoryPoolBytes >> 10) != 0 && !g_pMemoryMgr) return nullptr;
    MemoryMgr& mgr = *g_pMemoryMgr;
    if (size <= FixedBlockPool4::kSlotBytes) {
        if (!g_pFixedBlockPool4) g_pFixedBlockPool4 = FixedBlockPool4::Create(mgr);
        return g_pFixedBlockPool4 ? g_pFixedBlockPool4->Alloc(mgr) : nullptr;
    }
    if (size <= FixedBlockPool16::kSlotBytes) {
        if (!g_pFixedBlockPool16) g_pFixedBlockPool16 = FixedBlockPool16::Create(mgr);
        return g_pFixedBlockPool16 ? g_pFixedBlockPool16->Alloc(mgr) : nullptr;
    }
    return mgr.Alloc(size);
}

}  // namespace

// Returns null when the pool is exhausted. The instance check runs at each outer call, with the
// depth raised so that its own allocations go to the heap.
void* MemAlloc(size_t size) {
    if (t_memDepth) return std::malloc(size ? size : 1);
    g_memLock.lock();
    ++t_memDepth;
    bool another = CheckSingleInstance();
    void* p = another ? nullptr : AllocLocked(size);
    --t_memDepth;
    g_memLock.unlock();
    // Exits only after unlocking, so exit handlers that allocate or free can take the lock again.
    if (another) std::exit(-1);
    return p;
}

void MemFree(void* p) {
    if (!p || t_memDepth) return;
    std::lock_guard<std::mutex> lock(g_memLock);
    if (!g_pMemoryMgr) return;
    ++t_memDepth;
    // The small pools must be asked first. Their slots have no header of their own, and the
    // manager would read the bytes before the slot as one.
    if (g_pFixedBlockPool4 && g_pFixedBlockPool4->Owns(p))
        g_pFixedBlockPool4->Free(p);
    else if (g_pFixedBlockPool16 && g_pFixedBlockPool16->Owns(p))
        g_pFixedBlockPool16->Free(p);
    else
        g_pMemoryMgr->Free(p);
    --t_memDepth;
}

// Also true for slots of the small pools, which lie in manager blocks.
bool MemIsPoolAddress(const void* p) { return g_pMemoryMgr && g_pMemoryMgr->Contains(p); }

// Leaves the output untouched if there is no manager yet.
void GetMemoryStatistic(MemoryStatistic* out) {
    if (t_memDepth) {  // asked from inside: the lock is ours already
        if (g_pMemoryMgr) g_pMemoryMgr->GetMemoryStatistic(out);
        return;
    }
    std::lock_guard<std::mutex> lock(g_memLock);
    if (g_pMemoryMgr) g_pMemoryMgr->GetMemoryStatistic(out);
}

void LogMemoryStatistic(const MemoryStatistic* statistic) {
    if (g_pMemoryMgr) g_pMemoryMgr->LogMemoryStatistic(statistic);
}
