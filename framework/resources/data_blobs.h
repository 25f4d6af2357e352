// The pack's data blobs: 27 byte strings (animation clip, opponent records,
// music, opening books), fetched from the open pack on first use.
#pragma once

#include <cstdint>

#include "framework/resources/stream.h"

constexpr int32_t kDataBlobCount = 27;

enum DataBlobIndex : int32_t {
    kDataBlobIntroClip = 3,
    kDataBlobOpponents = 4,
    kDataBlobMusicTrack2 = 22,
    kDataBlobMusicTrack1 = 23,
    kDataBlobMusicTrack3 = 24,
    kDataBlobBookB = 25,
    kDataBlobBookT = 26,
};

// One blob: where its bytes lie in the pack, and the bytes once loaded.
class PackEntry {
public:
    PackEntry();
    ~PackEntry();

    // u32 size, then the size bytes, which are skipped; the entry remembers
    // where they start. False (nothing skipped) when they run past the end of
    // a pack of packSize bytes.
    bool ReadHeader(InputStream& stream, uint32_t packSize);
    // Reads the bytes from the open pack unless loaded. False when there is
    // no open pack or the bytes cannot be read; the entry then stays unloaded.
    bool Load();
    // Both load first (asking for the size loads the blob). GetData is null
    // when the blob could not be loaded.
    const uint8_t* GetData();
    uint32_t GetSize();
    bool IsLoaded() const { return pData != nullptr; }
    void Unload();

    uint32_t GetOffset() const { return uiOffset; }
    // The size without loading.
    uint32_t GetStoredSize() const { return uiSize; }
    // The loaded bytes, or null; never loads.
    const uint8_t* GetLoadedData() const { return pData; }

private:
    PackEntry(const PackEntry&) = delete;
    PackEntry& operator=(const PackEntry&) = delete;

    uint32_t uiOffset;  // absolute pack position of the first data byte
    uint8_t* pData;     // owned; null until loaded
    uint32_t uiSize;
};

class DataBlobTable {
public:
    PackEntry& operator[](int32_t index) { return aEntries[index]; }
    PackEntry* Get(int32_t index) {
        return index >= 0 && index < kDataBlobCount ? &aEntries[index] : nullptr;
    }

private:
    PackEntry aEntries[kDataBlobCount];
};

extern DataBlobTable* g_pDataBlobs;

// Three u32, then the 27 blob headers, one loading-bar step each. False when
// the section runs past the end of the pack.
bool ReadDataBlobSection(InputStream& stream, uint32_t packSize);

// Called once per item read from the pack's image, sample, strip, font and
// blob sections (the display's loading bar hooks in here).
typedef void (*PackItemHook)();
void SetPackItemHook(PackItemHook hook);
void NotePackItemRead();

// Reads one entry, whether it is loaded or not: from its bytes when loaded,
// else from the open pack at the entry's offset. Reads never leave the
// entry: bytes beyond its end (or without an open pack) read as 0 and Read
// and Peek then return false.
class PackEntryStream : public InputStream {
public:
    explicit PackEntryStream(PackEntry* entry);
    ~PackEntryStream() override;

    int32_t ReadInt32() override;
    int16_t ReadInt16() override;
    uint16_t ReadUInt16() override;
    uint8_t ReadUInt8() override;
    bool Read(void* buffer, uint32_t n) override;
    bool Peek(void* buffer, uint32_t n) override;
    void Skip(int32_t n) override;
    uint32_t Tell() override;
    void Seek(uint32_t position) override;

private:
    PackEntry* pEntry;     // not owned
    int64_t iPosition;     // offset inside the entry
    bool bFilePositioned;  // the pack file stands at the entry's offset + iPosition
};
