// The game's global new and delete: everything comes from the memory pool.
// Only the game executable links this file.
#include "framework/memory/memory.h"
#include "framework/platform/single_instance.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// What malloc guarantees, and what every block of the pool has.
constexpr size_t kNaturalAlign = 16;

[[noreturn]] void OutOfMemory() {
    // The box itself may allocate; a second failure must not loop.
    static bool reported = false;
    if (!reported) {
        reported = true;
        ShowErrorBox(u"There is currently not enough memory to run this game. The program will exit. ");
    }
    std::exit(1);
}

// While the manager object is being built it cannot serve itself: the heap does.
void* RawAlloc(size_t size) {
    if (g_bMemoryMgrBuilding) return std::malloc(size ? size : 1);
    return MemAlloc(size);
}

// Blocks outside the pool were served by the heap (while the manager was
// being built, or for a call made from inside it).
void RawFree(void* p) {
    if (MemIsPoolAddress(p))
        MemFree(p);
    else
        std::free(p);
}

void* AlignedAlloc(size_t size, size_t align) {
    if (align <= kNaturalAlign) {
        // A request no smaller than its alignment lands in a slot or block
        // that is aligned at least as much.
        return RawAlloc(size < align ? align : size);
    }
    // Over-allocate and keep the block's own address just below the result.
    if (size > SIZE_MAX - align - sizeof(void*)) return nullptr;
    auto* raw = static_cast<uint8_t*>(RawAlloc(size + align + sizeof(void*)));
    if (!raw) return nullptr;
    uintptr_t at = (reinterpret_cast<uintptr_t>(raw) + sizeof(void*) + align - 1) & ~uintptr_t(align - 1);
    reinterpret_cast<void**>(at)[-1] = raw;
    return reinterpret_cast<void*>(at);
}

void AlignedFree(void* p, size_t align) {
    if (!p) return;
    if (align > kNaturalAlign) p = static_cast<void**>(p)[-1];
    RawFree(p);
}

void* NewOrDie(size_t size) {
    void* p = RawAlloc(size);
    if (!p) OutOfMemory();
    return p;
}

void* AlignedNewOrDie(size_t size, std::align_val_t align) {
    void* p = AlignedAlloc(size, static_cast<size_t>(align));
    if (!p) OutOfMemory();
    return p;
}

}  // namespace

void* operator new(size_t size) { return NewOrDie(size); }
void* operator new[](size_t size) { return NewOrDie(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return RawAlloc(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return RawAlloc(size); }

void* operator new(size_t size, std::align_val_t align) { return AlignedNewOrDie(size, align); }
void* operator new[](size_t size, std::align_val_t align) { return AlignedNewOrDie(size, align); }
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AlignedAlloc(size, static_cast<size_t>(align));
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AlignedAlloc(size, static_cast<size_t>(align));
}

void operator delete(void* p) noexcept {
    if (p) RawFree(p);
}
void operator delete[](void* p) noexcept {
    if (p) RawFree(p);
}
void operator delete(void* p, size_t) noexcept {
    if (p) RawFree(p);
}
void operator delete[](void* p, size_t) noexcept {
    if (p) RawFree(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    if (p) RawFree(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    if (p) RawFree(p);
}

void operator delete(void* p, std::align_val_t align) noexcept { AlignedFree(p, static_cast<size_t>(align)); }
void operator delete[](void* p, std::align_val_t align) noexcept { AlignedFree(p, static_cast<size_t>(align)); }
void operator delete(void* p, size_t, std::align_val_t align) noexcept { AlignedFree(p, static_cast<size_t>(align)); }
void operator delete[](void* p, size_t, std::align_val_t align) noexcept {
    AlignedFree(p, static_cast<size_t>(align));
}
void operator delete(void* p, std::align_val_t align, const std::nothrow_t&) noexcept {
    AlignedFree(p, static_cast<size_t>(align));
}
void operator delete[](void* p, std::align_val_t align, const std::nothrow_t&) noexcept {
    AlignedFree(p, static_cast<size_t>(align));
}
