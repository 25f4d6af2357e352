// The program's one memory pool: a best-fit block allocator for everything
// above 16 bytes and two bitmap pools for requests of up to 4 and 16 bytes.
// The pool is committed once, on the first allocation, and never given back.
#pragma once

#include <cstddef>
#include <cstdint>

// Figures of the pool; the field names are the ones the report prints.
struct MemoryStatistic {
    uint32_t uiAllocationUnitSize;
    uint32_t uiNbrAllocationUnits;
    uint32_t uiPageSize;
    uint32_t uiNbrPagesPerAllocationUnits;
    uint32_t uiNbrReservedPages;
    uint32_t uiNbrCommitedPages;
    void* pBaseAddress;
    uint32_t uiTotalMemorySize;
    uint32_t uiAvailableMemory;
    uint32_t uiAllocatedMemory;
    uint32_t uiDeletedMemory;
    uint32_t uiNbrAllocatedBlocks;
    int32_t iNbrDeletedBlocks;
    void* pPeekAddress;
    uint32_t uiPeekBlockSize;
    uint32_t uiLowestAvailableMemory;
};

// In front of every block of the pool. Aligned to 16 so that every block,
// and so every address handed out, is 16-byte aligned.
struct alignas(16) MemoryBlockHeader {
    uint32_t uiGuardHead;
    MemoryBlockHeader* pPrev;
    MemoryBlockHeader* pNext;
    uint32_t uiSize;  // bytes of the block, header included
    uint32_t uiGuardTail;
};

constexpr uint32_t kMemoryGuardHead = 0xF1F2F3F4u;
constexpr uint32_t kMemoryGuardTail = 0xF9F8F6F5u;
// The tail guard of a free block says so, which lets a second free of the
// same block be ignored instead of entering it twice.
constexpr uint32_t kMemoryGuardFree = 0xF9F8F6F1u;
// Tail guard of a free block that found no room in the free array (the pool
// was full to the last byte): it is free, merges like any free block, but is
// not offered to Alloc until it merges into a block that gets an entry.
constexpr uint32_t kMemoryGuardUnlisted = 0xF9F8F6F0u;

constexpr uint32_t kMemoryHeaderBytes = sizeof(MemoryBlockHeader);
constexpr uint32_t kMemoryGranule = 16;
constexpr uint32_t kMemoryFreeEntryBytes = sizeof(MemoryBlockHeader*);

// The pool's size: 7168 KB.
constexpr uint32_t kMemoryPoolBytes = 7168u * 1024u;

class MemoryMgr {
public:
    // Called when a request fits neither a free block nor the room at the top.
    typedef void (*OutOfMemoryHandler)(MemoryMgr* mgr, uint32_t* scratch, void* user);

    // Creates the global manager and the first chunks of both small pools.
    // 1 when the manager exists already, 0 when made, -1 when the first
    // chunks could not be made.
    static int Init(uint32_t kb);

    // Commits a pool of at least kb KB from virtual memory; on failure shows
    // the error box and exits with code 1.
    explicit MemoryMgr(uint32_t kb);
    // Works over a region the caller owns (tests); the base is rounded up
    // and the size down to the granule.
    MemoryMgr(void* base, size_t size);

    MemoryMgr(const MemoryMgr&) = delete;
    MemoryMgr& operator=(const MemoryMgr&) = delete;

    // A block of at least n bytes, 16-byte aligned, or null.
    void* Alloc(size_t n);
    // Null and addresses that cannot be a block of this pool are ignored.
    void Free(void* p);
    // 0 when the header lies inside the pool, else 2.
    int CheckBlock(const MemoryBlockHeader* header) const;

    void GetMemoryStatistic(MemoryStatistic* out) const;
    void LogMemoryStatistic(const MemoryStatistic* statistic) const;

    void SetOutOfMemoryHandler(OutOfMemoryHandler handler, void* user) {
        pfnOutOfMemory = handler;
        pOutOfMemoryUser = user;
    }

    // A view of the state, for checks.
    bool Contains(const void* p) const;
    uint8_t* Base() const { return pBase; }
    uint32_t Size() const { return uiSize; }
    uint8_t* Top() const { return pTop; }
    uint32_t Available() const { return uiAvailable; }
    uint32_t Allocated() const { return uiAllocated; }
    uint32_t Deleted() const { return uiDeleted; }
    uint32_t NbrBlocks() const { return uiNbrBlocks; }
    int32_t FreeCount() const { return iFreeCount; }
    MemoryBlockHeader* HighestBlock() const { return pHighestBlock; }
    // Entry k of the free array, k = 1 .. -FreeCount() (1 = smallest).
    MemoryBlockHeader* FreeEntry(int k) const { return ppFreeEnd[-k]; }
    static MemoryBlockHeader* HeaderOf(void* p) {
        return reinterpret_cast<MemoryBlockHeader*>(reinterpret_cast<uintptr_t>(p) - kMemoryHeaderBytes);
    }

private:
    void Setup(uint8_t* base, uint32_t size);
    int FindEntry(const MemoryBlockHeader* block) const;  // k, or 0
    void RemoveEntry(int k);
    void InsertEntry(MemoryBlockHeader* block);
    uint32_t Recount() const;
    void WriteHeader(MemoryBlockHeader* h, uint32_t size, MemoryBlockHeader* prev, MemoryBlockHeader* next);

    MemoryStatistic stat;
    bool bUseVirtualAlloc;
    uint32_t uiUnitKB;
    uint32_t uiNbrUnits;
    uint32_t uiPagesPerUnit;
    uint32_t uiReservedPages;
    uint32_t uiCommittedPages;
    uint32_t uiPageBytes;
    uint8_t* pBase;
    uint32_t uiSize;
    uint32_t uiAvailable;
    uint32_t uiAllocated;
    uint32_t uiDeleted;
    uint8_t* pTop;
    uint32_t uiNbrBlocks;
    int32_t iFreeCount;
    MemoryBlockHeader* pHighestBlock;
    MemoryBlockHeader** ppFreeEnd;
    OutOfMemoryHandler pfnOutOfMemory;
    void* pOutOfMemoryUser;
};

// One chunk of a small-block pool: Slots slots of SlotBytes bytes, a bitmap
// of the slots in use, the lowest slot that may be clear, the next chunk.
// Further chunks come from the manager and are never released.
template <int Slots, uint32_t SlotBytes>
struct FixedBlockPool {
    static constexpr int kSlots = Slots;
    static constexpr uint32_t kSlotBytes = SlotBytes;
    static constexpr size_t kAreaBytes = size_t(Slots) * SlotBytes;

    alignas(16) uint8_t aSlots[kAreaBytes];
    uint32_t auiUsed[Slots / 32];
    int32_t iFirstFree;
    FixedBlockPool* pNext;

    FixedBlockPool() : auiUsed{}, iFirstFree(0), pNext(nullptr) {}

    // A chunk made in the manager's pool, or null.
    static FixedBlockPool* Create(MemoryMgr& mgr);

    // Called on the head of the chain; chains a new chunk when all are full.
    void* Alloc(MemoryMgr& mgr);
    // Called on the head of the chain.
    void Free(void* p);
    // p lies in the slot area of this chunk or of one chained after it.
    bool Owns(const void* p) const;

    bool InArea(const void* p) const {
        uintptr_t a = reinterpret_cast<uintptr_t>(p), lo = reinterpret_cast<uintptr_t>(aSlots);
        return a >= lo && a < lo + kAreaBytes;
    }
    bool Used(int i) const { return (auiUsed[i >> 5] >> (i & 31)) & 1u; }
};

using FixedBlockPool4 = FixedBlockPool<1024, 4>;
using FixedBlockPool16 = FixedBlockPool<256, 16>;

extern template struct FixedBlockPool<1024, 4>;
extern template struct FixedBlockPool<256, 16>;

// The manager and the heads of the two pools; null until the first allocation.
extern MemoryMgr* g_pMemoryMgr;
extern FixedBlockPool4* g_pFixedBlockPool4;
extern FixedBlockPool16* g_pFixedBlockPool16;
// Set while the manager object itself is being built (it lives in the heap).
extern bool g_bMemoryMgrBuilding;

// The front end behind new and delete, the sound library and the engine.
void* MemAlloc(size_t size);
void MemFree(void* p);
// p lies inside the pool (blocks and small-pool chunks alike).
bool MemIsPoolAddress(const void* p);

void GetMemoryStatistic(MemoryStatistic* out);
void LogMemoryStatistic(const MemoryStatistic* statistic);

// One line to the memory log (closed: nothing is written).
void MemLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
