/*
 * Remembers where each blob lies in the pack and fetches its bytes on demand. ReadDataBlobSection
 * has to fill in the offsets and sizes first; PackEntry::Load then seeks the shared pack stream to
 * the offset and copies the bytes into a buffer the entry owns. PackEntryStream reads an entry
 * from that buffer when it is loaded and otherwise from the shared file, whose position other
 * readers move as well.
 */
#include "framework/resources/data_blobs.h"

#include <cstring>
#include <new>

#include "framework/resources/pack.h"

namespace {

DataBlobTable s_dataBlobs;
PackItemHook s_itemHook = nullptr;

}  // namespace

DataBlobTable* g_pDataBlobs = &s_dataBlobs;

void SetPackItemHook(PackItemHook hook) { s_itemHook = hook; }

void NotePackItemRead() {
    if (s_itemHook)
        s_itemHook();
}

// ---- PackEntry -------------------------------------------------------------

PackEntry::PackEntry() : uiOffset(0), pData(nullptr), uiSize(0) {}

PackEntry::~PackEntry() {
    Unload();
    uiOffset = 0;
    uiSize = 0;
}

// A repeated call drops the bytes loaded for the old position. The new size is checked against the
// pack before it is stored, so a refused header leaves the previous offset and size in place.
bool PackEntry::ReadHeader(InputStream& stream, uint32_t packSize) {
    Unload();
    if (!PackHasBytes(stream, packSize, 4))
        return false;
    uint32_t size = stream.ReadUInt32();
    if (!PackHasBytes(stream, packSize, size))
        return false;
    uiSize = size;
    uiOffset = stream.Tell();
    stream.Skip(static_cast<int32_t>(size));
    // Skip takes a signed count; blobs above 2 GB do not fit a 32-bit pack
    // reader anyway, but keep the position right for them too.
    if (size > 0x7FFFFFFFu)
        stream.Seek(uiOffset + size);
    return true;
}

bool PackEntry::Load() {
    if (pData)
        return true;
    // Without an open pack there is nothing to read from (the pack was closed,
    // or never opened): the entry stays unloaded.
    if (!g_pResourcePack)
        return false;
    // Summed in 64 bits because a 32-bit sum could wrap: offset 0xFFFFFFF0 plus size 0x20 would
    // give 0x10 and pass.
    if (static_cast<uint64_t>(uiOffset) + uiSize > g_uiResourcePackSize)
        return false;
    // An empty blob still gets one byte, since a non-null pData is what marks an entry as loaded.
    uint8_t* data = new (std::nothrow) uint8_t[uiSize ? uiSize : 1];
    if (!data)
        return false;
    g_pResourcePack->Seek(uiOffset);
    if (uiSize && !g_pResourcePack->Read(data, uiSize)) {
        delete[] data;
        return false;
    }
    // Set only after the whole read succeeded, so IsLoaded never reports a partly filled buffer.
    pData = data;
    return true;
}

const uint8_t* PackEntry::GetData() {
    Load();
    return pData;
}

uint32_t PackEntry::GetSize() {
    Load();
    return uiSize;
}

void PackEntry::Unload() {
    delete[] pData;
    pData = nullptr;
}

// ---- ReadDataBlobSection ---------------------------------------------------

bool ReadDataBlobSection(InputStream& stream, uint32_t packSize) {
    if (!PackHasBytes(stream, packSize, 4 * kPackSectionHeaderWords))
        return false;
    for (int32_t i = 0; i < kPackSectionHeaderWords; ++i)
        stream.ReadUInt32();
    for (int32_t i = 0; i < kDataBlobCount; ++i) {
        if (!(*g_pDataBlobs)[i].ReadHeader(stream, packSize))
            return false;
        NotePackItemRead();
    }
    stream.Tell();
    return true;
}

// ---- PackEntryStream -------------------------------------------------------

PackEntryStream::PackEntryStream(PackEntry* entry)
    : pEntry(entry), iPosition(0), bFilePositioned(true) {}

PackEntryStream::~PackEntryStream() {}

// Fills all n bytes of the buffer whatever happens. With a 10-byte entry at position 8, a request
// for 4 takes 2 bytes, zeroes the other 2 and returns false.
bool PackEntryStream::Peek(void* buffer, uint32_t n) {
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t size = pEntry ? pEntry->GetStoredSize() : 0;
    // Only the part of the request that lies inside the entry is read.
    uint32_t take = 0;
    if (iPosition >= 0 && iPosition < static_cast<int64_t>(size)) {
        uint64_t left = size - static_cast<uint64_t>(iPosition);
        take = n < left ? n : static_cast<uint32_t>(left);
    }
    bool ok = take == n;
    if (take) {
        if (pEntry->IsLoaded()) {
            memcpy(out, pEntry->GetLoadedData() + iPosition, take);
            bFilePositioned = false;
        } else if (g_pResourcePack) {
            if (!bFilePositioned) {
                g_pResourcePack->Seek(pEntry->GetOffset() + static_cast<uint32_t>(iPosition));
                bFilePositioned = true;
            }
            // Zeroed first, so bytes that a failing Peek does not write are still defined.
            memset(out, 0, take);
            if (!g_pResourcePack->Peek(out, take))
                ok = false;
        } else {
            memset(out, 0, take);
            ok = false;
        }
    }
    if (take < n)
        memset(out + take, 0, n - take);
    return ok;
}

// Advances by the full n even when the read came up short, so the position can end up beyond the
// entry; later reads there yield zeros.
bool PackEntryStream::Read(void* buffer, uint32_t n) {
    bool ok = Peek(buffer, n);
    Skip(static_cast<int32_t>(n));
    return ok;
}

void PackEntryStream::Skip(int32_t n) {
    if (pEntry && !pEntry->IsLoaded() && g_pResourcePack)
        g_pResourcePack->Skip(n);
    iPosition += n;
}

void PackEntryStream::Seek(uint32_t position) {
    if (pEntry && !pEntry->IsLoaded() && g_pResourcePack) {
        g_pResourcePack->Seek(pEntry->GetOffset() + position);
        bFilePositioned = true;
    }
    iPosition = position;
}

uint32_t PackEntryStream::Tell() {
    // The 64-bit position is clamped to the unsigned 32-bit result: -1 reports 0, and anything
    // above 4 GB - 1 reports 0xFFFFFFFF.
    return iPosition < 0 ? 0 : iPosition > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(iPosition);
}

// Assembled low byte first, so 10 27 00 00 gives 0x2710, or 10000. The result of Read can be
// ignored because the buffer is zero-filled past the end.
int32_t PackEntryStream::ReadInt32() {
    uint8_t b[4];
    Read(b, 4);
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

int16_t PackEntryStream::ReadInt16() {
    uint8_t b[2];
    Read(b, 2);
    return static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
}

uint16_t PackEntryStream::ReadUInt16() {
    uint8_t b[2];
    Read(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint8_t PackEntryStream::ReadUInt8() {
    uint8_t b;
    Read(&b, 1);
    return b;
}
