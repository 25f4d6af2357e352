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
};

extern SaveBlockDescriptor g_SaveBlockDescriptor;

// Fills the descriptor; the block starts out in file order (as the
// defaults are stored and as the reader puts it).
void SetSaveBlockDescriptor(void* data, uint32_t size, SaveBlockToFileOrderHook toFileOrder);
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
// Tests only: forget the probe and the kept save path.
void ResetDataPaths();

// Reads the "dat" file into the descriptor's block. A missing, unreadable or
// damaged file, or a payload of another size, leaves the block as it was.
// Returns true when the block was replaced.
bool LoadSaveFile();
// Writes the descriptor's block to the "dat" file: a new file beside it,
// then renamed over the old one, so a failure keeps the previous save.
// Returns true when the new file is in place.
bool WriteSaveFile();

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
