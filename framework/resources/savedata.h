// The save-data file: the game's one persistent record, zlib-compressed in a
// small container beside the executable (or in the data folder when the
// program folder cannot be written), and the data-file paths.
//
// Container layout (offsets from the file's start):
//   0  u8       version (1)
//   1  u8       mode (1 when we write; 0 is read too)
//   2  16 bytes kSaveContainerSignature
//   18 2 bytes  reserved, 0
//   20 u32 BE   total file size, header included
//   24 u32 BE   size of the uncompressed payload
//   28 ...      zlib compress() output, each byte's nibbles exchanged
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t kSaveBlockSize = 41500;
constexpr uint32_t kSaveContainerHeaderSize = 28;
constexpr uint8_t kSaveContainerVersion = 1;
constexpr uint8_t kSaveContainerMode = 1;
extern const uint8_t kSaveContainerSignature[16];

// Converts a copy of the save block from host order to file order in place.
// It must touch only the bytes it is given (not the live block, not the
// descriptor).
typedef void (*SaveBlockToFileOrderHook)(void* block, uint32_t size);
// Answers whether a payload read from a file (file order, the descriptor's
// size) can be the game's block; one that cannot counts as damaged.
typedef bool (*SaveBlockCheckHook)(const void* block, uint32_t size);

// The save block as the reader and writer see it. The game model fills it
// before the main loop starts and keeps bInFileOrder true exactly while the
// block holds file (big-endian) order. When the writer finds the block in
// host order it writes a converted copy through pfnToFileOrder, so every way
// out of the loop stores a correct file; without a hook it writes nothing.
struct SaveBlockDescriptor {
    void* pData;
    uint32_t uSize;
    bool bInFileOrder;
    SaveBlockToFileOrderHook pfnToFileOrder;
    SaveBlockCheckHook pfnCheck;
};

extern SaveBlockDescriptor g_SaveBlockDescriptor;

// Fills the descriptor; the block starts out in file order (as the
// defaults are stored and as the reader puts it).
void SetSaveBlockDescriptor(void* data, uint32_t size, SaveBlockToFileOrderHook toFileOrder,
                            SaveBlockCheckHook check = nullptr);
// Called by the block's own order conversions.
void SetSaveBlockInFileOrder(bool inFileOrder);

// Builds the path of a data file: the executable's path with its last three
// characters replaced by `extension` ("dat", "tmp", "RB"), or, when the
// program folder cannot be written and `allowRedirect`, the same file name in
// "\Program Files\PELMOR" (both folders created when missing). The write
// probe runs once per run. The result is cut to `capacity` characters
// (terminator included); false when it was cut or no path could be had.
bool MakeDataFilePath(const char16_t* extension, char16_t* destination, size_t capacity,
                      bool allowRedirect);
// True when the probe found the program folder not writable.
bool IsDataPathRedirected();
// Tests only: forget the probe, the kept save path, the last good file and
// the notice, as a new run would.
void ResetDataPaths();

// Reads the "dat" file into the descriptor's block. A file that does not
// unpack, has a payload of another size or fails the descriptor's check is
// damaged: it is renamed "<name>.damaged" ("<name>.damaged-2" and so on,
// never replacing one) and the backup "<name>.bak" is read instead. When
// the save file is missing, a whole "<name>.new" left by a write that was
// cut short between its renames is put in its place and read. When nothing
// can be read the block stays as it was. Returns true when the block was
// replaced.
bool LoadSaveFile();
// Writes the descriptor's block to the "dat" file. The previous good file
// (the one read or written last in this run) first goes to "<name>.bak";
// each file is written whole to "<file>.new", flushed to the disk, renamed
// over the old one, and its folder flushed, so a failure or a power cut at
// any point leaves a whole save and a whole backup. Returns true when the
// new file is in place.
bool WriteSaveFile();

// What the player is told about the last LoadSaveFile: nothing, the backup
// was read because the save file was damaged or missing, or the damaged
// files were set aside and the game starts afresh.
enum SaveFileNotice {
    kSaveNoticeNone = 0,
    kSaveNoticeBackupLoaded = 1,
    kSaveNoticeStartedAfresh = 2,
};
// Returns the notice and clears it, so that it is told once.
SaveFileNotice TakeSaveFileNotice();

// Creates `path` afresh holding the bytes and flushes it to the disk. On
// any failure the file is removed again.
enum FlushedWriteResult {
    kFlushedWriteDone = 0,
    kFlushedWriteFailed = 1,
    kFlushedWriteShort = 2,  // the disk took fewer bytes than given
};
FlushedWriteResult WriteFlushedFile(const char16_t* path, const void* data, size_t size);
// Flushes the folder holding `path`, so that a rename into it is on the
// disk too.
bool FlushFolderOf(const char16_t* path);
// Replaces `path` whole or not at all: the bytes go to "<path>.new", flushed,
// renamed over `path`, the folder flushed; on failure the temporary file is
// removed and `path` is left as it was.
bool ReplaceFileWhole(const char16_t* path, const void* data, size_t size);

// Container pieces.
bool HasSaveContainerSignature(const uint8_t* bytes, size_t length);
void WriteSaveContainerHeader(uint8_t* header, uint8_t version, uint8_t mode, uint32_t total,
                              uint32_t plainSize);
// (b << 4 | b >> 4) & 0xFF for every byte; the same operation both ways.
void SwapNibbles(uint8_t* buffer, size_t n);
void UnswapNibbles(uint8_t* buffer, size_t n);
bool PackSaveContainer(uint8_t version, uint8_t mode, const void* data, uint32_t size,
                       std::vector<uint8_t>* container);
// Accepts only a well-formed container of the file's own length or less
// whose payload inflates to exactly `expectedSize` bytes.
bool UnpackSaveContainer(const uint8_t* bytes, size_t length, std::vector<uint8_t>* payload,
                         uint32_t expectedSize = kSaveBlockSize);
