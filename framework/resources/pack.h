// The resource pack: one read-only file beside the executable ("RB"), open
// for the whole run. Its sections are read once at start-up; data blobs and
// image pixels are fetched from the open file when first used.
//
// File layout (little-endian): a u32 file header, then eight sections that
// follow each other directly: layout values, texts, images, sound samples,
// image strips, fonts, a spare section and the data blobs. Every reader
// checks against the file's size, so a truncated or damaged pack is refused
// instead of being read past its end.
#pragma once

#include <cstdint>

#include "framework/resources/stream.h"

// The open pack (null before opening and after closing) and its size in
// bytes (0 when none is open).
extern FileStream* g_pResourcePack;
extern uint32_t g_uiResourcePackSize;

// Magic of the file header word (the reader ignores it; the packer writes it).
constexpr uint32_t kPackFileMagic = 0x42525742;  // "BWRB"

// Fixed item counts of the sections.
constexpr int32_t kPackImageCount = 145;
constexpr int32_t kPackSampleCount = 17;
constexpr int32_t kPackStripCount = 22;
constexpr int32_t kPackFontCount = 3;
constexpr int32_t kPackSectionHeaderWords = 3;

// True when n more bytes from the stream's position lie inside the pack.
inline bool PackHasBytes(InputStream& stream, uint32_t packSize, uint64_t n) {
    return static_cast<uint64_t>(stream.Tell()) + n <= packSize;
}

// Reads the eight sections from `stream` (standing behind the file header)
// of a pack of `packSize` bytes; false when the pack is damaged.
typedef bool (*PackSectionsLoader)(InputStream& stream, uint32_t packSize);
// The asset catalogue installs its loader here; null restores the built-in
// one (LoadPackCoreSections).
void SetPackSectionsLoader(PackSectionsLoader loader);
// Reads layout values, texts and data blobs and steps over the image, sample,
// strip, font and spare sections, checking each item's extent.
bool LoadPackCoreSections(InputStream& stream, uint32_t packSize);
// The section walkers behind it, each standing at its section's start.
bool SkipImageSection(InputStream& stream, uint32_t packSize);
bool SkipSampleSection(InputStream& stream, uint32_t packSize);
bool SkipStripSection(InputStream& stream, uint32_t packSize);
bool SkipFontSection(InputStream& stream, uint32_t packSize);
bool SkipSpareSection(InputStream& stream, uint32_t packSize);

// What happens when the pack is missing or damaged. The default shows the
// missing-file message in the error box and ends the program with exit
// code 1; tests and the fuzzer install one that returns.
typedef void (*PackFailureHandler)(const char16_t* path);
void SetPackFailureHandler(PackFailureHandler handler);

// "The game can't find a required file named "<path>"." into `out`.
void FormatMissingFileMessage(const char16_t* path, char16_t* out, size_t capacity);

// Opens the pack beside the executable and reads its sections. On failure
// the pack is closed again and the failure handler runs; false when it
// returns.
bool OpenResourcePack();
// The same for a pack at `path`.
bool OpenResourcePackFrom(const char16_t* path);
// Closes and opens the same file again, reading nothing (after a switch-off);
// stored offsets stay valid. A missing file goes to the failure handler.
bool ReopenResourcePack();
void CloseResourcePack();
