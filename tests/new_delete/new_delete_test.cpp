// The game's global new and delete, linked into this test program.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/memory/memory.h"
#include "port/device/device.h"

namespace {

// The error box must go to standard error, never to a window.
const bool g_headless = DeviceSelectHeadless();

// Sizes the compiler cannot see, so it does not reject the huge ones.
size_t Size(size_t n) {
    volatile size_t v = n;
    return v;
}

uint32_t Allocated() {
    MemoryStatistic s{};
    GetMemoryStatistic(&s);
    return s.uiAllocatedMemory;
}

TEST(GlobalNew, ServesFromThePool) {
    void* small = ::operator new(1);
    void* mid = ::operator new(8);
    void* big = ::operator new(17);
    ASSERT_NE(g_pMemoryMgr, nullptr);
    EXPECT_TRUE(g_pFixedBlockPool4->Owns(small));
    EXPECT_TRUE(g_pFixedBlockPool16->Owns(mid));
    EXPECT_TRUE(MemIsPoolAddress(big));
    // 64 bytes, or a free block that is at most a header larger.
    // Through a volatile address: the compiler would otherwise take the header
    // in front of the block for a read outside the 17-byte object.
    volatile uintptr_t address = reinterpret_cast<uintptr_t>(big);
    uint32_t size = MemoryMgr::HeaderOf(reinterpret_cast<void*>(address))->uiSize;
    EXPECT_GE(size, 64u);
    EXPECT_LE(size, 64u + kMemoryHeaderBytes);
    uint32_t before = Allocated();
    ::operator delete(big);
    EXPECT_EQ(Allocated(), before - size);
#if __cpp_sized_deallocation
    ::operator delete(mid, size_t(8));
#else
    ::operator delete(mid);
#endif
    ::operator delete(small);

    auto text = std::make_unique<std::string>(1000, 'x');
    std::vector<int> numbers(500, 7);
    EXPECT_TRUE(MemIsPoolAddress(text.get()));
    EXPECT_TRUE(MemIsPoolAddress(text->data()));
    EXPECT_TRUE(MemIsPoolAddress(numbers.data()));
    EXPECT_EQ(::operator new(0, std::nothrow) != nullptr, true);
}

TEST(GlobalNew, EveryVariantGivesBackWhatItTook) {
    uint32_t before = Allocated();
    for (int round = 0; round < 3; ++round) {
        void* a = ::operator new(100);
        void* b = ::operator new[](300);
        void* c = ::operator new(200, std::nothrow);
        void* d = ::operator new[](400, std::nothrow);
#if __cpp_sized_deallocation
        ::operator delete(a, size_t(100));
        ::operator delete[](b, size_t(300));
#else
        ::operator delete(a);
        ::operator delete[](b);
#endif
        ::operator delete(c, std::nothrow);
        ::operator delete[](d, std::nothrow);
    }
    EXPECT_EQ(Allocated(), before);
}

TEST(GlobalNew, AlignedRequestsAreAlignedAndReturned) {
    const size_t aligns[] = {8, 16, 32, 64, 256, 4096};
    const size_t sizes[] = {1, 4, 16, 17, 100, 5000};
    uint32_t before = Allocated();
    for (size_t align : aligns) {
        for (size_t size : sizes) {
            std::align_val_t al{align};
            void* p = ::operator new(size, al);
            void* q = ::operator new[](size, al, std::nothrow);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u) << align << " " << size;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(q) % align, 0u) << align << " " << size;
            std::memset(p, 1, size);
            std::memset(q, 2, size);
#if __cpp_sized_deallocation
            ::operator delete(p, size, al);
#else
            ::operator delete(p, al);
#endif
            ::operator delete[](q, al, std::nothrow);
        }
    }
    struct alignas(64) Wide {
        uint8_t bytes[64];
    };
    auto* w = new Wide[3];
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 64, 0u);
    delete[] w;
    EXPECT_EQ(Allocated(), before);
}

TEST(GlobalNew, HeapBlocksGoBackToTheHeap) {
    // What the heap served while the manager was being built.
    g_bMemoryMgrBuilding = true;
    void* p = ::operator new(100);
    g_bMemoryMgrBuilding = false;
    EXPECT_FALSE(MemIsPoolAddress(p));
    ::operator delete(p);  // a leak here is reported by the leak checker
    ::operator delete(nullptr);
    ::operator delete[](nullptr, std::align_val_t(64));
}

TEST(GlobalNew, NothrowReturnsNullWhenNothingFits) {
    EXPECT_EQ(::operator new(Size(SIZE_MAX), std::nothrow), nullptr);
    EXPECT_EQ(::operator new[](size_t(kMemoryPoolBytes), std::nothrow), nullptr);
    EXPECT_EQ(::operator new(Size(SIZE_MAX - 8), std::align_val_t(64), std::nothrow), nullptr);
}

// Set in a death test's child: its exit need not be checked for leaks,
// which would take the leak checker seconds per child.
volatile bool g_dyingChild = false;
void* volatile g_kept;

void NewInChild(size_t n) {
    g_dyingChild = true;
    g_kept = ::operator new(Size(n));
}
void NewArrayInChild(size_t n) {
    g_dyingChild = true;
    g_kept = ::operator new[](Size(n));
}
void NewAlignedInChild(size_t n) {
    g_dyingChild = true;
    g_kept = ::operator new(Size(n), std::align_val_t(128));
}

TEST(GlobalNewDeathTest, OutOfMemoryShowsTheBoxAndExitsWithOne) {
    const char* box = "There is currently not enough memory to run this game. The program will exit. ";
    const size_t sizes[] = {SIZE_MAX, SIZE_MAX - 20, size_t(UINT32_MAX) - 10, size_t(kMemoryPoolBytes)};
    for (size_t n : sizes) {
        EXPECT_EXIT(NewInChild(n), ::testing::ExitedWithCode(1), box) << n;
    }
    EXPECT_EXIT(NewArrayInChild(SIZE_MAX / 2), ::testing::ExitedWithCode(1), box);
    EXPECT_EXIT(NewAlignedInChild(SIZE_MAX - 4), ::testing::ExitedWithCode(1), box);
}

}  // namespace

extern "C" int __lsan_is_turned_off() { return g_dyingChild ? 1 : 0; }
