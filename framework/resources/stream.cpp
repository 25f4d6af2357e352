/*
 * Implements little-endian reading over a memory block and over a file handle. The memory stream
 * sends its reads through Fetch, which copies and zero-fills, and its movement through Advance,
 * which keeps the pointer and counters in step. The file stream leaves its position to the
 * operating system's file pointer, so reading, peeking and seeking all move that one pointer. Its
 * integer readers build on Read and do not report a short read.
 */
#include "framework/resources/stream.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "framework/platform/single_instance.h"
#include "framework/util/string.h"

InputStream::~InputStream() {}

// ---- MemoryStream ---------------------------------------------------------

MemoryStream::MemoryStream(const void* data, size_t size)
    : pCur(static_cast<const uint8_t*>(data)),
      iRemaining(size > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(size)),
      iPosition(0),
      pStart(static_cast<const uint8_t*>(data)),
      iSize(iRemaining) {
    // A null block counts as empty whatever size was given, so Fetch has nothing to copy and
    // yields zeros.
    if (!data) {
        iRemaining = 0;
        iSize = 0;
    }
}

MemoryStream::~MemoryStream() {}

// Does not move the position, which is why Peek can use it directly; the readers call Advance
// afterwards. A negative remaining count is treated as nothing available.
bool MemoryStream::Fetch(void* buffer, uint32_t n) const {
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t available = iRemaining > 0 ? static_cast<uint32_t>(iRemaining) : 0;
    uint32_t take = n < available ? n : available;
    if (take)
        memcpy(out, pCur, take);
    if (take < n)
        memset(out + take, 0, n - take);
    return take == n;
}

// Keeps iPosition + iRemaining equal to iSize. In a 10-byte block at position 8, reading 4 bytes
// gives position 12 and remaining -2, while pCur stops at the end. The 64-bit sum cannot overflow,
// and moving back before the start stops at 0.
void MemoryStream::Advance(int64_t n) {
    int64_t position = static_cast<int64_t>(iPosition) + n;
    if (position < 0)
        position = 0;
    if (position > INT32_MAX)
        position = INT32_MAX;
    iPosition = static_cast<int32_t>(position);
    iRemaining = static_cast<int32_t>(static_cast<int64_t>(iSize) - position);
    pCur = pStart + (position < iSize ? position : iSize);
}

int32_t MemoryStream::ReadInt32() {
    uint8_t b[4];
    Fetch(b, 4);
    Advance(4);
    // Each byte is widened to unsigned before shifting, as a set top bit would not fit a signed
    // int. Bytes 78 56 34 12 give 0x12345678.
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

int16_t MemoryStream::ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }

uint16_t MemoryStream::ReadUInt16() {
    uint8_t b[2];
    Fetch(b, 2);
    Advance(2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint8_t MemoryStream::ReadUInt8() {
    uint8_t b;
    Fetch(&b, 1);
    Advance(1);
    return b;
}

bool MemoryStream::Read(void* buffer, uint32_t n) {
    bool complete = Fetch(buffer, n);
    Advance(n);
    return complete;
}

bool MemoryStream::Peek(void* buffer, uint32_t n) { return Fetch(buffer, n); }

void MemoryStream::Skip(int32_t n) { Advance(n); }

uint32_t MemoryStream::Tell() { return static_cast<uint32_t>(iPosition); }

void MemoryStream::Seek(uint32_t) {}

// ---- FileStream -----------------------------------------------------------

FileStream::FileStream(const char16_t* path)
    : hFile(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (hFile == INVALID_HANDLE_VALUE || hFile == nullptr) {
        // A plain local buffer: this path also runs when the pool is unusable.
        char16_t text[MAX_PATH + 64];
        FormatWide(text, sizeof(text) / sizeof(text[0]),
                   u"The game can't find a required file named \"%s\".", path);
        ShowErrorBox(text);
        exit(1);
    }
}

FileStream::~FileStream() {
    if (hFile != INVALID_HANDLE_VALUE && hFile != nullptr)
        CloseHandle(hFile);
}

int32_t FileStream::ReadInt32() {
    // The zeros matter: Read may fill only part of the buffer at the end of the file, and its
    // result is not looked at.
    uint8_t b[4] = {0, 0, 0, 0};
    Read(b, 4);
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

int16_t FileStream::ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }

uint16_t FileStream::ReadUInt16() {
    uint8_t b[2] = {0, 0};
    Read(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint8_t FileStream::ReadUInt8() {
    uint8_t b = 0;
    Read(&b, 1);
    return b;
}

bool FileStream::Read(void* buffer, uint32_t n) {
    DWORD got = 0;
    return ReadFile(hFile, buffer, n, &got, nullptr) != FALSE;
}

// Reads for real and then moves the file pointer back, also when the read failed.
bool FileStream::Peek(void* buffer, uint32_t n) {
    DWORD here = Tell();
    bool ok = Read(buffer, n);
    Seek(here);
    return ok;
}

void FileStream::Skip(int32_t n) { SetFilePointer(hFile, n, nullptr, FILE_CURRENT); }

// Moving by 0 bytes from the current place changes nothing and returns the position.
uint32_t FileStream::Tell() { return SetFilePointer(hFile, 0, nullptr, FILE_CURRENT); }

// Position 3000000000 becomes the LONG -1294967296, which on its own would mean a place before the
// start of the file.
void FileStream::Seek(uint32_t position) {
    // With the high word the low one counts as unsigned, so all of 4 GB works.
    LONG high = 0;
    SetFilePointer(hFile, static_cast<LONG>(position), &high, FILE_BEGIN);
}
