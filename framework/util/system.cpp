#include "framework/util/system.h"

#include <cstring>

#include "port/wince/wince.h"

namespace {

char16_t s_programPathOverride[kProgramPathChars];
bool s_hasProgramPathOverride = false;

}  // namespace

uint32_t GetTimeMs() { return GetTickCount(); }

void MemClear(void* buffer, size_t n) {
    if (n) std::memset(buffer, 0, n);
}

void MemFill(void* buffer, uint8_t value, size_t n) {
    if (n) std::memset(buffer, value, n);
}

void MemCopy(void* destination, const void* source, size_t n) {
    if (n) std::memcpy(destination, source, n);
}

void MemMove(void* destination, const void* source, size_t n) {
    if (n) std::memmove(destination, source, n);
}

size_t WStrLen(const char16_t* text) {
    size_t n = 0;
    if (text)
        while (text[n]) ++n;
    return n;
}

size_t WStrCopy(char16_t* destination, size_t capacity, const char16_t* source) {
    if (!destination || !capacity) return 0;
    size_t i = 0;
    if (source)
        for (; source[i] && i + 1 < capacity; ++i) destination[i] = source[i];
    destination[i] = 0;
    return i;
}

size_t WStrCat(char16_t* destination, size_t capacity, const char16_t* source) {
    if (!destination || !capacity) return 0;
    size_t start = 0;
    while (start < capacity && destination[start]) ++start;
    if (start == capacity) {
        // Not terminated inside the buffer: end it at its last character.
        destination[capacity - 1] = 0;
        return capacity - 1;
    }
    return start + WStrCopy(destination + start, capacity - start, source);
}

size_t GetProgramPath(char16_t* destination, size_t capacity) {
    if (!destination || !capacity) return 0;
    if (s_hasProgramPathOverride) return WStrCopy(destination, capacity, s_programPathOverride);
    char16_t path[kProgramPathChars];
    DWORD n = GetModuleFileNameW(nullptr, path, kProgramPathChars);
    if (n == 0 || n >= kProgramPathChars) {
        // Failed, or cut by the system: a cut path names another file.
        destination[0] = 0;
        return 0;
    }
    path[n] = 0;
    return WStrCopy(destination, capacity, path);
}

size_t GetProgramFolder(char16_t* destination, size_t n) {
    if (!destination || !n) return 0;
    char16_t path[kProgramPathChars];
    size_t length = GetProgramPath(path, kProgramPathChars);
    size_t folder = 0;  // characters up to and including the last backslash
    for (size_t i = 0; i < length; ++i)
        if (path[i] == u'\\') folder = i + 1;
    path[folder] = 0;
    // A folder of n characters or more is cut to n - 1, so the terminator
    // always lands inside the buffer.
    return WStrCopy(destination, n, path);
}

void SetProgramPathOverride(const char16_t* path) {
    s_hasProgramPathOverride = path != nullptr;
    if (path) WStrCopy(s_programPathOverride, kProgramPathChars, path);
}
