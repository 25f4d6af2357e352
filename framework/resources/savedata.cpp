/*
 * Stores one registered memory block as a compressed container file and reads it back, surviving
 * damaged files and interrupted writes. A load tries the save file, then a finished pending write
 * if the save is missing, then the backup; it copies the payload into the block and remembers the
 * raw file bytes. A save packs the block, writes those remembered bytes to the backup if they
 * differ from the new container, then replaces the save file and remembers the new bytes. The
 * descriptor must be set before either call. The path, the folder probe, the remembered bytes and
 * the notice are file-wide state without locking.
 */
#include "framework/resources/savedata.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "framework/util/byteorder.h"
#include "framework/util/string.h"
#include "framework/util/system.h"
#include "port/wince/wince.h"

// A PNG-like opening (high byte, name, line ends, end-of-text) makes text
// tools and transfers that mangle bytes show up at once; the tail is random.
const uint8_t kSaveContainerSignature[16] = {0x8B, 'B', 'W', 'S', 'A', 'V', 'E', 0x0D,
                                             0x0A, 0x1A, 0x0A, 0x5C, 0xE3, 0x27, 0x91, 0x6D};

// With pData null, both LoadSaveFile and WriteSaveFile return false before touching any file, so
// nothing happens until SetSaveBlockDescriptor has run.
SaveBlockDescriptor g_SaveBlockDescriptor = {nullptr, 0, true, nullptr, nullptr};

namespace {

constexpr size_t kPathChars = 260;
// Far above any container of one save block; a larger file is not ours.
constexpr DWORD kMaxSaveFileBytes = 1u << 20;

// The probe's answer holds until ResetDataPaths, so later paths land in the same folder even if
// its permissions change meanwhile.
bool s_probeDone = false;
bool s_redirected = false;
// An empty string means the path has not been built yet; KeptSavePath fills it on first use.
char16_t s_savePath[kPathChars];
SaveFileNotice s_notice = kSaveNoticeNone;

// The bytes of the save file as read or written last in this run: what the
// backup gets before the next write replaces them. Kept in malloc'd memory,
// as zlib's is, outside the pool.
uint8_t* s_lastGood = nullptr;
size_t s_lastGoodSize = 0;

void ForgetLastGood() {
    std::free(s_lastGood);
    s_lastGood = nullptr;
    s_lastGoodSize = 0;
}

// Copies the bytes, so the caller's vector may go away. If malloc fails the pointer stays null
// with size 0, and the next save goes ahead without refreshing the backup.
void KeepLastGood(const std::vector<uint8_t>& bytes) {
    ForgetLastGood();
    if (bytes.empty()) return;
    s_lastGood = static_cast<uint8_t*>(std::malloc(bytes.size()));
    if (!s_lastGood) return;
    std::memcpy(s_lastGood, bytes.data(), bytes.size());
    s_lastGoodSize = bytes.size();
}

bool SameAsLastGood(const std::vector<uint8_t>& bytes) {
    return s_lastGood && s_lastGoodSize == bytes.size() &&
           std::memcmp(s_lastGood, bytes.data(), bytes.size()) == 0;
}

// Tests writability by creating a file, the program's path with its last three characters replaced
// by "tmp", and deleting it again. The second copy starts at length - 3 and gets only the capacity
// left from there.
bool ProbeProgramFolderWritable(const char16_t* programPath, size_t length) {
    if (length < 3) return false;
    char16_t probe[kPathChars];
    WStrCopy(probe, kPathChars, programPath);
    WStrCopy(probe + length - 3, kPathChars - (length - 3), u"tmp");
    HANDLE h = CreateFileW(probe, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    DeleteFileW(probe);
    return true;
}

bool ReadWholeFile(HANDLE h, std::vector<uint8_t>* out) {
    DWORD high = 0;
    DWORD size = GetFileSize(h, &high);
    // The size is bounded before the vector is allocated. A failed size query and a file of 4 GB
    // or more (high word not 0) are refused too. An empty file passes here with an empty vector
    // and is turned down later by the payload size check.
    if (size == INVALID_FILE_SIZE || high != 0 || size > kMaxSaveFileBytes) return false;
    out->assign(size, 0);
    DWORD done = 0;
    while (done < size) {
        DWORD got = 0;
        // One call may deliver fewer bytes than asked, hence the loop. Zero bytes before the
        // expected size means the file ended early; without that test the loop would never finish.
        if (!ReadFile(h, out->data() + done, size - done, &got, nullptr) || got == 0) return false;
        done += got;
    }
    return true;
}

// Builds the path once and keeps it. A failed attempt leaves the string empty, so the next call
// tries again; callers get null in that case.
const char16_t* KeptSavePath() {
    if (!s_savePath[0] && !MakeDataFilePath(u"dat", s_savePath, kPathChars, true))
        s_savePath[0] = 0;
    return s_savePath[0] ? s_savePath : nullptr;
}

// path + suffix; false when it does not fit.
bool WithSuffix(char16_t* out, const char16_t* path, const char16_t* suffix) {
    // The helpers cut text that does not fit, so comparing the resulting length with the wanted
    // one is what detects a cut. A cut name could point at a different file.
    const size_t want = WStrLen(path) + WStrLen(suffix);
    if (WStrCopy(out, kPathChars, path) != WStrLen(path)) return false;
    return WStrCat(out, kPathChars, suffix) == want;
}

enum ReadResult { kReadMissing, kReadDone, kReadFailed };

// Keeps "not there" apart from "there but unreadable": LoadSaveFile looks for a pending write only
// in the first case, and renames the file aside only in the second.
ReadResult ReadCandidate(const char16_t* path, std::vector<uint8_t>* file) {
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kReadMissing
                                                                                : kReadFailed;
    }
    const bool read = ReadWholeFile(h, file);
    CloseHandle(h);
    return read ? kReadDone : kReadFailed;
}

// The block a file holds, when it holds one the game can use.
bool AcceptFile(const std::vector<uint8_t>& file, std::vector<uint8_t>* payload) {
    const SaveBlockDescriptor& d = g_SaveBlockDescriptor;
    // Once the signature matches, the file must unpack as a container; it is not tried again as a
    // raw block. The size and hook checks below apply to both forms, so UsePayload can rely on the
    // payload having exactly uSize bytes.
    if (HasSaveContainerSignature(file.data(), file.size())) {
        if (!UnpackSaveContainer(file.data(), file.size(), payload, d.uSize)) return false;
    } else {
        // A block stored without the container is read unchanged.
        *payload = file;
    }
    if (payload->size() != d.uSize) return false;
    return !d.pfnCheck || d.pfnCheck(payload->data(), d.uSize);
}

// Renames a damaged file to a name of its own, never over another file.
void SetAside(const char16_t* path) {
    for (int n = 1; n <= 999; ++n) {
        char narrow[24];
        if (n == 1)
            std::snprintf(narrow, sizeof narrow, ".damaged");
        else
            std::snprintf(narrow, sizeof narrow, ".damaged-%d", n);
        char16_t suffix[24];
        WideFromLatin1(suffix, 24, narrow);
        char16_t aside[kPathChars];
        if (!WithSuffix(aside, path, suffix)) return;
        // With flags 0 the rename fails if the target exists. Only that failure moves on to the
        // next number: with ".damaged" and ".damaged-2" taken, the third pass uses ".damaged-3".
        // Any other error ends the search and leaves the file where it is.
        if (MoveFileExW(path, aside, 0)) {
            FlushFolderOf(path);
            return;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return;
    }
}

// Call only with a payload that AcceptFile has passed, since the copy uses the payload's size and
// not the block's. It keeps the file as read, container included, so that the next backup is a
// byte copy of it.
void UsePayload(const std::vector<uint8_t>& payload, const std::vector<uint8_t>& file) {
    SaveBlockDescriptor& d = g_SaveBlockDescriptor;
    MemCopy(d.pData, payload.data(), payload.size());
    d.bInFileOrder = true;
    KeepLastGood(file);
}

}  // namespace

// Keeps the pointer, not a copy, so the block must stay alive as long as loads and saves can
// happen. A null check hook accepts any payload of the right size; a null conversion hook makes
// saving fail while the block is in host order.
void SetSaveBlockDescriptor(void* data, uint32_t size, SaveBlockToFileOrderHook toFileOrder,
                            SaveBlockCheckHook check) {
    g_SaveBlockDescriptor.pData = data;
    g_SaveBlockDescriptor.uSize = size;
    g_SaveBlockDescriptor.bInFileOrder = true;
    g_SaveBlockDescriptor.pfnToFileOrder = toFileOrder;
    g_SaveBlockDescriptor.pfnCheck = check;
}

void SetSaveBlockInFileOrder(bool inFileOrder) { g_SaveBlockDescriptor.bInFileOrder = inFileOrder; }

bool MakeDataFilePath(const char16_t* extension, char16_t* destination, size_t capacity,
                      bool allowRedirect) {
    if (!destination || !capacity) return false;
    // Clearing the destination first means every later early return leaves an empty string instead
    // of stale text.
    destination[0] = 0;
    char16_t program[kPathChars];
    const size_t length = GetProgramPath(program, kPathChars);
    if (length < 3) return false;

    if (!s_probeDone) {
        s_redirected = !ProbeProgramFolderWritable(program, length);
        s_probeDone = true;
    }

    char16_t path[kPathChars];
    if (s_redirected && allowRedirect) {
        WStrCopy(path, kPathChars, u"\\Program Files");
        CreateDirectoryW(path, nullptr);  // failures show in the file calls that follow
        WStrCat(path, kPathChars, u"\\PELMOR");
        CreateDirectoryW(path, nullptr);
        size_t name = 0;
        // Finds the last backslash, so that only the file name moves to the new folder:
        // "\Games\abc.exe" contributes "\abc.exe".
        for (size_t i = 0; i < length; ++i)
            if (program[i] == u'\\') name = i;
        // The name keeps its backslash; a path without one is taken whole
        // (and then needs a separator of its own).
        if (program[name] != u'\\') WStrCat(path, kPathChars, u"\\");
        WStrCat(path, kPathChars, program + name);
    } else {
        WStrCopy(path, kPathChars, program);
    }
    size_t n = WStrLen(path);
    if (n < 3) return false;
    // Cuts the last three characters and appends the extension: "\Games\abc.exe" has 14
    // characters, is cut to the 11 of "\Games\abc.", and "dat" gives "\Games\abc.dat". The dot
    // comes from the program's name, so the extension is passed without one.
    path[n - 3] = 0;
    const size_t want = n - 3 + WStrLen(extension);
    const size_t got = WStrCat(path, kPathChars, extension);
    if (got != want) return false;
    return WStrCopy(destination, capacity, path) == want;
}

// The probe runs inside MakeDataFilePath, so this answers false until that has been called once.
bool IsDataPathRedirected() { return s_redirected; }

void ResetDataPaths() {
    s_probeDone = false;
    s_redirected = false;
    s_savePath[0] = 0;
    s_notice = kSaveNoticeNone;
    ForgetLastGood();
}

SaveFileNotice TakeSaveFileNotice() {
    const SaveFileNotice notice = s_notice;
    s_notice = kSaveNoticeNone;
    return notice;
}

FlushedWriteResult WriteFlushedFile(const char16_t* path, const void* data, size_t size) {
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return kFlushedWriteFailed;
    FlushedWriteResult result = kFlushedWriteDone;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (result == kFlushedWriteDone && done < size) {
        DWORD wrote = 0;
        // At most 1 GiB goes into one call, so the count fits a DWORD even where size_t is 64 bits
        // wide.
        const size_t chunk = size - done < 0x40000000u ? size - done : 0x40000000u;
        if (!WriteFile(h, bytes + done, static_cast<DWORD>(chunk), &wrote, nullptr))
            result = kFlushedWriteFailed;
        else if (wrote < chunk)
            result = kFlushedWriteShort;
        done += wrote;
    }
    // The bytes must be on the disk before a rename puts the file in place.
    if (result == kFlushedWriteDone && !FlushFileBuffers(h)) result = kFlushedWriteFailed;
    // The close comes before the delete because the handle was opened without sharing. A failed
    // close counts as a failed write, since the caller is about to rename this file over a good
    // one.
    if (!CloseHandle(h) && result == kFlushedWriteDone) result = kFlushedWriteFailed;
    if (result != kFlushedWriteDone) DeleteFileW(path);
    return result;
}

bool FlushFolderOf(const char16_t* path) {
    char16_t folder[kPathChars];
    if (WStrCopy(folder, kPathChars, path) != WStrLen(path)) return false;
    size_t cut = 0;
    bool found = false;
    for (size_t i = 0; folder[i]; ++i)
        if (folder[i] == u'\\') {
            cut = i;
            found = true;
        }
    if (!found) {
        WStrCopy(folder, kPathChars, u".");
    } else {
        // Keeps the folder without its trailing backslash, except for the root: "\Games\abc.dat"
        // is cut at 6 to "\Games", while "\abc.dat" has its backslash at 0 and keeps that one
        // character.
        folder[cut == 0 ? 1 : cut] = 0;
    }
    HANDLE h = CreateFileW(folder, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = FlushFileBuffers(h);
    CloseHandle(h);
    return ok;
}

bool ReplaceFileWhole(const char16_t* path, const void* data, size_t size) {
    char16_t temp[kPathChars];
    if (!WithSuffix(temp, path, u".new")) return false;
    if (WriteFlushedFile(temp, data, size) != kFlushedWriteDone) return false;
    // Until this rename the old file is untouched, so every failure up to here leaves it as it
    // was. The temporary file sits in the same folder, so the rename does not have to move data.
    if (!MoveFileExW(temp, path, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temp);
        return false;
    }
    // The new name is on the disk too; a folder that cannot be flushed
    // still holds the whole file.
    FlushFolderOf(path);
    return true;
}

bool HasSaveContainerSignature(const uint8_t* bytes, size_t length) {
    // The signature starts at offset 2, after version and mode, so 18 bytes are enough here. That
    // is less than a full header; check the length again before reading the size fields.
    if (!bytes || length < 2 + sizeof kSaveContainerSignature) return false;
    return std::memcmp(bytes + 2, kSaveContainerSignature, sizeof kSaveContainerSignature) == 0;
}

// The header buffer must have room for 28 bytes. Versions or modes other than the two known ones
// get their sizes in host order, copied bytewise so that alignment does not matter.
void WriteSaveContainerHeader(uint8_t* header, uint8_t version, uint8_t mode, uint32_t total,
                              uint32_t plainSize) {
    header[0] = version;
    header[1] = mode;
    std::memcpy(header + 2, kSaveContainerSignature, sizeof kSaveContainerSignature);
    header[18] = 0;
    header[19] = 0;
    if (version == 1 && (mode == 0 || mode == 1)) {
        WriteBigEndian32(header + 20, total);
        WriteBigEndian32(header + 24, plainSize);
    } else {
        std::memcpy(header + 20, &total, 4);
        std::memcpy(header + 24, &plainSize, 4);
    }
}

// Exchanges the two halves of each byte, so 0x3A becomes 0xA3; a second pass restores it.
void SwapNibbles(uint8_t* buffer, size_t n) {
    for (size_t i = 0; i < n; ++i)
        buffer[i] = static_cast<uint8_t>(((buffer[i] << 4) | (buffer[i] >> 4)) & 0xFF);
}

void UnswapNibbles(uint8_t* buffer, size_t n) { SwapNibbles(buffer, n); }

bool PackSaveContainer(uint8_t version, uint8_t mode, const void* data, uint32_t size,
                       std::vector<uint8_t>* container) {
    if (!container || (!data && size)) return false;
    // compress takes the buffer's capacity in this variable and returns the real length in it.
    // compressBound gives the worst case, so incompressible data fits as well.
    uLongf packed = compressBound(size);
    std::vector<uint8_t> scratch(packed);
    if (compress(scratch.data(), &packed, static_cast<const Bytef*>(data), size) != Z_OK)
        return false;
    if (packed > 0xFFFFFFFFu - kSaveContainerHeaderSize) return false;
    const uint32_t total = static_cast<uint32_t>(packed) + kSaveContainerHeaderSize;
    container->assign(total, 0);
    uint8_t* out = container->data();
    WriteSaveContainerHeader(out, version, mode, total, size);
    std::memcpy(out + kSaveContainerHeaderSize, scratch.data(), packed);
    if (version == 1 && (mode == 0 || mode == 1))
        SwapNibbles(out + kSaveContainerHeaderSize, packed);
    return true;
}

bool UnpackSaveContainer(const uint8_t* bytes, size_t length, std::vector<uint8_t>* payload,
                         uint32_t expectedSize) {
    if (!payload || !HasSaveContainerSignature(bytes, length)) return false;
    if (length < kSaveContainerHeaderSize) return false;
    // Both sizes stay 0 for an unknown version or mode, which the minimum size check below then
    // rejects.
    uint32_t total = 0;
    uint32_t plain = 0;
    if (bytes[0] == 1 && bytes[1] == 1) {
        total = ReadBigEndian32(bytes + 20);
        plain = ReadBigEndian32(bytes + 24);
    } else if (bytes[0] == 1 && bytes[1] == 0) {
        std::memcpy(&total, bytes + 20, 4);
        std::memcpy(&plain, bytes + 24, 4);
        // Mode 0 files occur in both byte orders. On a little-endian host a total of 5000 stored
        // most significant first (00 00 13 88) reads as 0x88130000, far above 65536, and is
        // swapped back to 5000. This works because the containers written for a 41500-byte block
        // stay below 65536 bytes.
        if (total >= 65536) {
            // Stored most significant first after all.
            total = SwapBytes32(total);
            plain = SwapBytes32(plain);
        }
    }
    // The header is outside input: check it before allocating or swapping.
    if (total < kSaveContainerHeaderSize || total > length || plain != expectedSize) return false;

    const size_t packed = total - kSaveContainerHeaderSize;
    std::vector<uint8_t> compressed(bytes + kSaveContainerHeaderSize,
                                    bytes + kSaveContainerHeaderSize + packed);
    UnswapNibbles(compressed.data(), packed);
    std::vector<uint8_t> out(plain);
    uLongf produced = plain;
    if (uncompress(out.data(), &produced, compressed.data(), static_cast<uLong>(packed)) != Z_OK)
        return false;
    // A stream that ends early still returns Z_OK with a smaller count, so the length needs its
    // own test. The caller's vector is swapped only after this, and stays unchanged on failure.
    if (produced != plain) return false;
    payload->swap(out);
    return true;
}

bool LoadSaveFile() {
    s_notice = kSaveNoticeNone;
    ForgetLastGood();
    const char16_t* path = KeptSavePath();
    const SaveBlockDescriptor& d = g_SaveBlockDescriptor;
    if (!path || !d.pData) return false;  // the game model sets the descriptor first
    char16_t backup[kPathChars], pending[kPathChars];
    if (!WithSuffix(backup, path, u".bak") || !WithSuffix(pending, path, u".new")) return false;

    std::vector<uint8_t> file, payload;
    // Each candidate is read into the same vectors, so UsePayload must run before the next read
    // overwrites them.
    const ReadResult main = ReadCandidate(path, &file);
    if (main == kReadDone && AcceptFile(file, &payload)) {
        UsePayload(payload, file);
        return true;
    }
    if (main != kReadMissing) {
        SetAside(path);
    } else if (ReadCandidate(pending, &file) == kReadDone && AcceptFile(file, &payload) &&
               MoveFileExW(pending, path, MOVEFILE_REPLACE_EXISTING)) {
        // A write that stopped between its two renames: finish it.
        FlushFolderOf(path);
        UsePayload(payload, file);
        return true;
    }

    const ReadResult old = ReadCandidate(backup, &file);
    if (old == kReadDone && AcceptFile(file, &payload)) {
        UsePayload(payload, file);
        s_notice = kSaveNoticeBackupLoaded;
        return true;
    }
    if (old != kReadMissing) SetAside(backup);
    // On a first run both files are missing, so no notice is raised although nothing was loaded.
    if (main != kReadMissing || old != kReadMissing) s_notice = kSaveNoticeStartedAfresh;
    return false;
}

bool WriteSaveFile() {
    const SaveBlockDescriptor& d = g_SaveBlockDescriptor;
    if (!d.pData || !d.uSize) return false;

    std::vector<uint8_t> container;
    if (d.bInFileOrder) {
        if (!PackSaveContainer(kSaveContainerVersion, kSaveContainerMode, d.pData, d.uSize,
                               &container))
            return false;
    } else {
        // Host order: store a converted copy, leave the live block alone.
        if (!d.pfnToFileOrder) return false;
        std::vector<uint8_t> copy(static_cast<const uint8_t*>(d.pData),
                                  static_cast<const uint8_t*>(d.pData) + d.uSize);
        d.pfnToFileOrder(copy.data(), d.uSize);
        if (!PackSaveContainer(kSaveContainerVersion, kSaveContainerMode, copy.data(), d.uSize,
                               &container))
            return false;
    }

    const char16_t* path = KeptSavePath();
    if (!path) return false;
    // The file being replaced becomes the backup; a failed backup does not
    // stop the save.
    char16_t backup[kPathChars];
    // When the block has not changed since the last read or write, the backup is left alone and
    // keeps the older state. The backup goes through its own temporary name (".bak.new"), apart
    // from the save file's ".new". It must be written before the save file is replaced, so that a
    // whole copy exists throughout.
    if (s_lastGood && !SameAsLastGood(container) && WithSuffix(backup, path, u".bak"))
        ReplaceFileWhole(backup, s_lastGood, s_lastGoodSize);
    if (!ReplaceFileWhole(path, container.data(), container.size())) return false;
    // Done only once the new file is in place; after a failure the remembered bytes still match
    // the old file.
    KeepLastGood(container);
    return true;
}
