/*
 * Wraps the platform's clock, memory and file calls, and keeps two pieces of file-wide state: a
 * program path override and a table of parameters. The path functions build on each other:
 * GetProgramPath answers from the override or the system, GetProgramFolder cuts that answer behind
 * its last backslash, and LoadProgramParams appends a file name to the folder and parses what it
 * reads. The lookups search the table as the latest load left it, so they find nothing before the
 * first load. No lock guards this state.
 */
#include "framework/util/system.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "port/device/device.h"
#include "port/wince/wince.h"

namespace {

char16_t s_programPathOverride[kProgramPathChars];
bool s_hasProgramPathOverride = false;

constexpr int32_t kMaxParams = 255;
constexpr size_t kParamBytes = 128;            // 127 and the terminator
constexpr DWORD kMaxParamsFileBytes = 64 * 1024;  // far more than 255 short lines

struct Param {
    char key[kParamBytes];
    char value[kParamBytes];
};

Param s_params[kMaxParams];
int32_t s_paramCount = 0;

// '\n' is not in the list because the parser has already split the text into lines at it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Copies [begin, end) cut to 127 bytes, trailing white space removed.
void CopyField(char* out, const char* begin, const char* end) {
    size_t n = static_cast<size_t>(end - begin);
    // The cut comes before the trimming, so blanks that end up last because of the cut go too. A
    // 200-byte field keeps bytes 0 to 126 at most, and the terminator lands at index 127 or
    // earlier.
    if (n > kParamBytes - 1) n = kParamBytes - 1;
    while (n && IsBlank(begin[n - 1])) --n;
    std::memcpy(out, begin, n);
    out[n] = 0;
}

}  // namespace

// The 32-bit count wraps to 0 after about 49.7 days, so take intervals as unsigned differences.
uint32_t GetTimeMs() { return GetTickCount(); }

void NoteSearchSteps(uint32_t steps) {
    if (DeviceIsHeadless()) HeadlessChargeSearchSteps(steps);
}

void MemClear(void* buffer, size_t n) {
    // memset needs a valid pointer even for zero bytes; the test lets callers pass null with n ==
    // 0.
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
    // WStrCopy gets only the room that is left. With capacity 8, "abc" plus "defghi" starts at 3,
    // has 5 units left, copies "defg" and returns 7.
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
    // For "\App\Game.exe" the backslashes are at 0 and 4, so folder ends as 5 and the text is cut
    // to "\App\".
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

int32_t LoadProgramParams() {
    // Reset before anything can fail, so a failed load leaves an empty table and not the old
    // entries.
    s_paramCount = 0;
    char16_t path[kProgramPathChars];
    GetProgramFolder(path, kProgramPathChars);
    const size_t folder = WStrLen(path);
    // "Params.txt" has 10 characters; a smaller sum means the path was cut and would name another
    // file.
    if (WStrCat(path, kProgramPathChars, u"Params.txt") != folder + 10) return 0;
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    static char text[kMaxParamsFileBytes];
    DWORD length = 0;
    // ReadFile may deliver less than asked, so it is repeated until it fails, returns no bytes
    // (end of file) or the buffer is full.
    while (length < kMaxParamsFileBytes) {
        DWORD got = 0;
        if (!ReadFile(h, text + length, kMaxParamsFileBytes - length, &got, nullptr) || !got) break;
        length += got;
    }
    CloseHandle(h);

    const char* p = text;
    const char* end = text + length;
    while (p < end && s_paramCount < kMaxParams) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!lineEnd) lineEnd = end;
        const char* k = p;
        while (k < lineEnd && IsBlank(*k)) ++k;
        const char* kEnd = k;
        while (kEnd < lineEnd && !IsBlank(*kEnd)) ++kEnd;
        // A blank line uses up no entry. A line with a key alone is stored with an empty value.
        if (kEnd > k) {
            const char* v = kEnd;
            while (v < lineEnd && IsBlank(*v)) ++v;
            Param& e = s_params[s_paramCount++];
            CopyField(e.key, k, kEnd);
            CopyField(e.value, v, lineEnd);
        }
        p = lineEnd + 1;
    }
    return s_paramCount;
}

const char* GetProgramParam(const char* key) {
    if (!key) return nullptr;
    for (int32_t i = 0; i < s_paramCount; ++i)
        if (std::strcmp(s_params[i].key, key) == 0) return s_params[i].value;
    return nullptr;
}

int32_t GetProgramParamInt(const char* key, int32_t fallback) {
    const char* v = GetProgramParam(key);
    if (!v || !*v) return fallback;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would spoil
    // the test below.
    errno = 0;
    char* stop = nullptr;
    long n = std::strtol(v, &stop, 10);
    // The whole value must be a number: "12x" gives the fallback. ERANGE catches overflow of long
    // itself, the two comparisons a 64-bit long beyond the int32 range.
    if (stop == v || *stop || errno == ERANGE || n < INT32_MIN || n > INT32_MAX) return fallback;
    return static_cast<int32_t>(n);
}
