// Little-endian binary input: one small interface, read over memory or a file.
// Every binary format of the game (the pack, packed images, books) is read
// through it. A third implementation, over one pack entry, lives with the pack.
#pragma once

#include <cstddef>
#include <cstdint>

#include "port/wince/wince.h"

class InputStream {
public:
    virtual ~InputStream();

    // Next 4 bytes, little-endian, signed; advances 4.
    virtual int32_t ReadInt32() = 0;
    // Next 2 bytes, little-endian, sign-extended; advances 2.
    virtual int16_t ReadInt16() = 0;
    // Next 2 bytes, little-endian, zero-extended; advances 2.
    virtual uint16_t ReadUInt16() = 0;
    // Next byte; advances 1.
    virtual uint8_t ReadUInt8() = 0;
    // Copies the next n bytes and advances n. False when not all n were there
    // (the missing bytes are left as zeros in a memory stream).
    virtual bool Read(void* buffer, uint32_t n) = 0;
    // Copies the next n bytes without advancing.
    virtual bool Peek(void* buffer, uint32_t n) = 0;
    // Moves n bytes relative to the current position.
    virtual void Skip(int32_t n) = 0;
    // Current position.
    virtual uint32_t Tell() = 0;
    // Moves to an absolute position.
    virtual void Seek(uint32_t position) = 0;

    // The pack's many u32 words, read as ReadInt32 reads them.
    uint32_t ReadUInt32() { return static_cast<uint32_t>(ReadInt32()); }
};

// Reads a block of memory it does not own. Seek does nothing; Tell counts the
// bytes consumed. Reads and skips past the end never touch memory outside the
// block: missing bytes read as 0, the position still moves on (so Tell and the
// remaining count stay what the caller expects) and Read/Peek return false.
class MemoryStream : public InputStream {
public:
    MemoryStream(const void* data, size_t size);
    ~MemoryStream() override;

    int32_t ReadInt32() override;
    int16_t ReadInt16() override;
    uint16_t ReadUInt16() override;
    uint8_t ReadUInt8() override;
    bool Read(void* buffer, uint32_t n) override;
    bool Peek(void* buffer, uint32_t n) override;
    void Skip(int32_t n) override;
    uint32_t Tell() override;
    void Seek(uint32_t position) override;

    // Bytes left; negative after reading past the end.
    int32_t GetRemaining() const { return iRemaining; }

private:
    // Copies up to n bytes from the current position, zero-filling what lies
    // past the end; true when all n were inside the block.
    bool Fetch(void* buffer, uint32_t n) const;
    void Advance(int64_t n);

    const uint8_t* pCur;     // next byte (never beyond the block's end)
    int32_t iRemaining;      // bytes left
    int32_t iPosition;       // bytes consumed
    const uint8_t* pStart;   // the block, for bounds
    int32_t iSize;
};

// Reads a file through the platform's file calls. A file that cannot be opened
// is fatal: the error box names it and the program ends with exit code 1.
class FileStream : public InputStream {
public:
    explicit FileStream(const char16_t* path);
    ~FileStream() override;

    // Integer reads at the end of the file: the bytes that were not there
    // count as 0.
    int32_t ReadInt32() override;
    int16_t ReadInt16() override;
    uint16_t ReadUInt16() override;
    uint8_t ReadUInt8() override;
    // The read call's success flag (a short read at the end still succeeds).
    bool Read(void* buffer, uint32_t n) override;
    bool Peek(void* buffer, uint32_t n) override;
    void Skip(int32_t n) override;
    uint32_t Tell() override;
    void Seek(uint32_t position) override;

private:
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    HANDLE hFile;
};
