// Virtual memory and system figures.
#include "port/wince/internal.h"

#include <sys/mman.h>
#include <sys/sysinfo.h>
#include <unistd.h>

// Stands in for the Windows CE memory calls with mmap, mprotect, sysconf and sysinfo. VirtualAlloc
// can reserve a range first and commit parts of it in later calls that pass an address. The other
// two fill in figures for the caller and leave a null pointer alone.
void* VirtualAlloc(void* address, size_t size, DWORD type, DWORD protect) {
    if (!size || protect != PAGE_READWRITE || !(type & (MEM_COMMIT | MEM_RESERVE))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // mprotect needs a page-aligned address; pages already committed keep their contents.
    if (address) {
        // Committing part of a reservation made earlier.
        if (!(type & MEM_COMMIT) || mprotect(address, size, PROT_READ | PROT_WRITE) != 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return address;
    }
    // A range that is only reserved faults on access until it is committed.
    int prot = (type & MEM_COMMIT) ? PROT_READ | PROT_WRITE : PROT_NONE;
    void* p = mmap(nullptr, size, prot, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return p;  // zero-filled, as committed pages are
}

void GetSystemInfo(SYSTEM_INFO* out) {
    if (!out) return;
    // The device's figures: the pool's sizing is computed from them.
    out->dwPageSize = 4096;
    out->dwAllocationGranularity = 65536;
    long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    out->dwNumberOfProcessors = cpus > 0 ? static_cast<DWORD>(cpus) : 1;
}

void GlobalMemoryStatus(MEMORYSTATUS* out) {
    if (!out) return;
    // Caps figures that need more than 32 bits: 8 GiB would otherwise be cut to 0.
    auto clamp = [](unsigned long long v) -> DWORD { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(v); };
    struct sysinfo si;
    unsigned long long total = 0, avail = 0, swapTotal = 0, swapFree = 0;
    if (sysinfo(&si) == 0) {
        total = static_cast<unsigned long long>(si.totalram) * si.mem_unit;
        avail = static_cast<unsigned long long>(si.freeram + si.bufferram) * si.mem_unit;
        swapTotal = static_cast<unsigned long long>(si.totalswap) * si.mem_unit;
        swapFree = static_cast<unsigned long long>(si.freeswap) * si.mem_unit;
    }
    out->dwLength = sizeof(MEMORYSTATUS);
    // With 2 of 8 GiB available the load is 100 - 25 = 75. A zero total means sysinfo failed, and
    // dividing by it must be avoided.
    out->dwMemoryLoad = total ? static_cast<DWORD>(100 - avail * 100 / total) : 0;
    out->dwTotalPhys = clamp(total);
    out->dwAvailPhys = clamp(avail);
    out->dwTotalPageFile = clamp(swapTotal);
    out->dwAvailPageFile = clamp(swapFree);
    // A 32-bit process's address space, as the callers assume.
    out->dwTotalVirtual = 0x7FFE0000u;
    out->dwAvailVirtual = 0x7FFE0000u;
}
