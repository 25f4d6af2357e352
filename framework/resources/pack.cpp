/*
 * Opens the resource pack, runs a sections loader over it and keeps the stream open for later
 * reads by offset. OpenResourcePackFrom stores the path and a stamp of size and write time, which
 * ReopenResourcePack compares before it trusts the stored offsets again. Failures in opening or
 * reopening go through one handler, which by default ends the program. The section walkers move
 * the stream from item to item, each leaving it where the next section starts.
 */
#include "framework/resources/pack.h"

#include <cstdlib>

#include "framework/platform/single_instance.h"
#include "framework/resources/data_blobs.h"
#include "framework/resources/layout.h"
#include "framework/resources/savedata.h"
#include "framework/resources/text_table.h"
#include "framework/util/string.h"

FileStream* g_pResourcePack = nullptr;
uint32_t g_uiResourcePackSize = 0;

namespace {

PackSectionsLoader s_loader = nullptr;
PackFailureHandler s_failureHandler = nullptr;
char16_t s_path[MAX_PATH] = {0};

void DefaultFailure(const char16_t* path) {
    // The fixed message text takes 45 characters, so 64 extra leave room for it and the terminator
    // around the longest path s_path can hold.
    char16_t text[MAX_PATH + 64];
    FormatMissingFileMessage(path, text, sizeof text / sizeof text[0]);
    ShowErrorBox(text);
    exit(1);
}

// Returns only if an installed handler does; callers pass the false on, so they must have finished
// their cleanup before calling it.
bool Fail(const char16_t* path) {
    (s_failureHandler ? s_failureHandler : DefaultFailure)(path);
    return false;
}

// The file's size, or false when it cannot be opened. Asked before the
// FileStream is made, so a missing file reaches our failure handler.
bool ProbeFile(const char16_t* path, uint32_t* size) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || file == nullptr)
        return false;
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    CloseHandle(file);
    if (low == INVALID_FILE_SIZE && high == 0)
        return false;
    // The format's offsets are 32-bit: a larger file is not a pack.
    if (high != 0)
        return false;
    *size = low;
    return true;
}

// What the pack file was when it was opened: a reopen after a switch-off
// must find the same file, since every stored offset points into it.
struct PackStamp {
    bool known = false;
    DWORD size = 0;
    FILETIME written{0, 0};
};
PackStamp s_stamp;

// Takes size and write time from the directory entry. If the file is not found, known stays false,
// and SameStamp then refuses the match even against another unknown stamp.
PackStamp StampOf(const char16_t* path) {
    PackStamp stamp;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(path, &data);
    if (find == INVALID_HANDLE_VALUE || find == nullptr) return stamp;
    FindClose(find);
    stamp.known = true;
    stamp.size = data.nFileSizeLow;
    stamp.written = data.ftLastWriteTime;
    return stamp;
}

bool SameStamp(const PackStamp& a, const PackStamp& b) {
    return a.known && b.known && a.size == b.size && a.written.dwLowDateTime == b.written.dwLowDateTime &&
           a.written.dwHighDateTime == b.written.dwHighDateTime;
}

void ReleaseStream() {
    // The texts let go of the stream before it is deleted, otherwise they could be left bound to a
    // dead object. With no pack open the delete is a no-op, so closing twice is harmless.
    RebindTextSectionStream(g_pResourcePack, nullptr);
    delete g_pResourcePack;
    g_pResourcePack = nullptr;
    g_uiResourcePackSize = 0;
}

bool SkipHeaderWords(InputStream& stream, uint32_t packSize) {
    if (!PackHasBytes(stream, packSize, 4 * kPackSectionHeaderWords))
        return false;
    stream.Skip(4 * kPackSectionHeaderWords);
    return true;
}

bool SkipBytes(InputStream& stream, uint32_t packSize, uint64_t n) {
    if (!PackHasBytes(stream, packSize, n))
        return false;
    // n is below 4 GB here (it fits the pack).
    uint64_t target = static_cast<uint64_t>(stream.Tell()) + n;
    // An absolute Seek is used because Skip takes a signed count, which could not express an item
    // above 2 GB.
    stream.Seek(static_cast<uint32_t>(target));
    return true;
}

}  // namespace

void SetPackSectionsLoader(PackSectionsLoader loader) { s_loader = loader; }
void SetPackFailureHandler(PackFailureHandler handler) { s_failureHandler = handler; }

void FormatMissingFileMessage(const char16_t* path, char16_t* out, size_t capacity) {
    FormatWide(out, capacity, u"The game can't find a required file named \"%s\".", path);
}

// ---- Section walkers -----------------------------------------------------

bool SkipImageSection(InputStream& stream, uint32_t packSize) {
    if (!SkipHeaderWords(stream, packSize))
        return false;
    for (int32_t i = 0; i < kPackImageCount; ++i) {
        // An item is 18 header bytes followed by its packed bytes: 6 bytes, the u32 packed size,
        // then 8 more. A packed size of 100 therefore advances the stream by 118.
        if (!PackHasBytes(stream, packSize, 6 + 12))
            return false;
        stream.Skip(6);
        uint32_t packed = stream.ReadUInt32();
        stream.Skip(8);
        if (!SkipBytes(stream, packSize, packed))
            return false;
        NotePackItemRead();
    }
    return true;
}

bool SkipSampleSection(InputStream& stream, uint32_t packSize) {
    if (!SkipHeaderWords(stream, packSize))
        return false;
    for (int32_t i = 0; i < kPackSampleCount; ++i) {
        if (!PackHasBytes(stream, packSize, 6))
            return false;
        uint32_t size = stream.ReadUInt32();
        stream.ReadUInt16();
        if (!SkipBytes(stream, packSize, size))
            return false;
        NotePackItemRead();
    }
    return true;
}

bool SkipStripSection(InputStream& stream, uint32_t packSize) {
    if (!SkipHeaderWords(stream, packSize))
        return false;
    for (int32_t i = 0; i < kPackStripCount; ++i) {
        if (!PackHasBytes(stream, packSize, 2))
            return false;
        uint32_t frames = stream.ReadUInt16();
        // Each frame takes 16 bytes, so a strip of 5 frames occupies 82 bytes with its count.
        if (!SkipBytes(stream, packSize, 16ull * frames))
            return false;
        NotePackItemRead();
    }
    return true;
}

bool SkipFontSection(InputStream& stream, uint32_t packSize) {
    if (!SkipHeaderWords(stream, packSize))
        return false;
    for (int32_t i = 0; i < kPackFontCount; ++i) {
        if (!PackHasBytes(stream, packSize, 2))
            return false;
        int16_t height = stream.ReadInt16();
        uint32_t version = 0;
        // A negative height announces 4 extra bytes, the second of which is the version; a plain
        // font keeps version 0. Versions above 2 have glyph records of 18 bytes instead of 16.
        // Height -12, version 3 and 10 glyphs make 2 + 4 + 2 + 180 = 188 bytes.
        if (height < 0) {
            if (!PackHasBytes(stream, packSize, 4))
                return false;
            stream.ReadUInt8();
            version = stream.ReadUInt8();
            stream.ReadInt16();
        }
        if (!PackHasBytes(stream, packSize, 2))
            return false;
        uint32_t glyphs = stream.ReadUInt16();
        if (!SkipBytes(stream, packSize, (version > 2 ? 18ull : 16ull) * glyphs))
            return false;
        NotePackItemRead();
    }
    return true;
}

bool SkipSpareSection(InputStream& stream, uint32_t packSize) { return SkipHeaderWords(stream, packSize); }

bool LoadPackCoreSections(InputStream& stream, uint32_t packSize) {
    // The calls must stay in file order, since no section stores its own start. The chain stops at
    // the first one that fails.
    return ReadLayoutSection(stream, packSize) &&
           ReadTextSection(g_pTexts, kTextCount, stream, packSize) &&
           SkipImageSection(stream, packSize) && SkipSampleSection(stream, packSize) &&
           SkipStripSection(stream, packSize) && SkipFontSection(stream, packSize) &&
           SkipSpareSection(stream, packSize) && ReadDataBlobSection(stream, packSize);
}

// ---- Opening and closing -------------------------------------------------

bool OpenResourcePackFrom(const char16_t* path) {
    // A caller may pass s_path itself, which needs no copy. A null path becomes an empty one, and
    // a path longer than MAX_PATH - 1 characters is cut.
    if (path != s_path) {
        size_t i = 0;
        for (; path && path[i] && i + 1 < MAX_PATH; ++i)
            s_path[i] = path[i];
        s_path[i] = 0;
    }
    ReleaseStream();

    uint32_t size = 0;
    if (!ProbeFile(s_path, &size))
        return Fail(s_path);
    s_stamp = StampOf(s_path);
    // Both globals are set before the loader runs, because PackEntry::Load depends on them and a
    // loader may already fetch data.
    g_pResourcePack = new FileStream(s_path);
    g_uiResourcePackSize = size;
    InputStream& stream = *g_pResourcePack;
    bool ok = PackHasBytes(stream, size, 4);
    if (ok) {
        stream.ReadUInt32();
        ok = (s_loader ? s_loader : LoadPackCoreSections)(stream, size);
    }
    if (!ok) {
        // Closed before the handler is called, so a handler that returns leaves no half-read pack
        // open.
        ReleaseStream();
        return Fail(s_path);
    }
    return true;
}

bool OpenResourcePack() {
    char16_t path[MAX_PATH] = {0};
    if (!MakeDataFilePath(u"RB", path, MAX_PATH, false))
        return Fail(path);
    return OpenResourcePackFrom(path);
}

bool ReopenResourcePack() {
    FileStream* old = g_pResourcePack;
    // The old stream stays open until the checks pass. The empty-path test comes first and covers
    // a call made before any pack was opened.
    uint32_t size = 0;
    // A file rebuilt or replaced meanwhile would be read at the old offsets.
    if (!s_path[0] || !ProbeFile(s_path, &size) || !SameStamp(s_stamp, StampOf(s_path))) {
        ReleaseStream();
        return Fail(s_path);
    }
    g_pResourcePack = new FileStream(s_path);
    g_uiResourcePackSize = size;
    // The texts move to the new stream before the old one is deleted. Blob entries need no such
    // step, as they look up g_pResourcePack at each use.
    RebindTextSectionStream(old, g_pResourcePack);
    delete old;
    return true;
}

void CloseResourcePack() { ReleaseStream(); }
