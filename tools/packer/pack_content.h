// Everything the pack holds, as the packer assembles it before writing.
// Each section has a fixed item count that the game's reader relies on.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace packer {

constexpr int kLayoutValues = 180;
constexpr int kTextCount = 1808;
constexpr int kLanguageCount = 7;
constexpr int kImageCount = 145;
constexpr int kSampleCount = 17;
constexpr int kStripCount = 22;
constexpr int kFontCount = 3;
constexpr int kBlobCount = 27;

// The game unpacks images through one buffer of this size: a packed image
// block, header included, must fit into it.
constexpr uint32_t kScratchBufferBytes = 800000;

// Longest text a String holds (its capacity is 16-bit, terminator included),
// and the longest result the shared wide formatter gives.
constexpr size_t kMaxTextBytes = 32766;
constexpr size_t kMaxFormatTextBytes = 10239;

// Known blobs.
constexpr int kBlobIntroClip = 3;
constexpr int kBlobOpponents = 4;
constexpr int kBlobMusicTrack2 = 22;
constexpr int kBlobMusicTrack1 = 23;
constexpr int kBlobMusicTrack3 = 24;
constexpr int kBlobBookB = 25;
constexpr int kBlobBookT = 26;

constexpr uint32_t kPackMagic = 0x42525742;  // "BWRB", the file header word

// Image formats: 1 nothing loaded, 2 RGB565, 3 RGB565 + 8-bit alpha,
// 4 8-bit alpha only (a mask).
struct ImageRecord {
    uint16_t width = 1;
    uint16_t height = 1;
    uint16_t format = 2;
    std::vector<uint8_t> planes;  // unpacked: colour rows, then alpha rows
};

// Sound record: u32 size, u16 format word, the PCM data. Format word bits:
// 0-1 rate (0 11025, 1 22050, 2 44100 Hz), 2 16-bit, 3 stereo, 4 unsigned.
struct SampleRecord {
    uint16_t format = 0x0005;  // 22050 Hz, 16-bit, mono, signed
    std::vector<uint8_t> data;
};

// Frame record: logical width, logical height, offset x, offset y, pixel
// width, pixel height, sheet x, sheet y.
struct StripFrame {
    uint16_t values[8] = {};
};

struct StripRecord {
    std::vector<StripFrame> frames;
};

struct FontGlyph {
    uint16_t code = 0;
    int16_t sheetX = 0, sheetY = 0;
    uint16_t width = 0, height = 0, advance = 0, originX = 0;
    int16_t drawX = 0, top = 0;
};

// Written with the extended header (record version 3, 18-byte glyphs).
struct FontRecord {
    int16_t height = 1;
    uint8_t headerByte = 0;
    int16_t descent = 0;
    std::vector<FontGlyph> glyphs;
};

struct PackContent {
    std::vector<int32_t> layout;                 // kLayoutValues
    std::vector<std::string> texts;              // kTextCount, Latin-1 bytes
    std::map<int, std::string> textFormats;      // text number -> conversions ("%d %s")
    std::vector<ImageRecord> images;             // kImageCount
    std::vector<SampleRecord> samples;           // kSampleCount
    std::vector<StripRecord> strips;             // kStripCount
    std::vector<FontRecord> fonts;               // kFontCount
    std::vector<std::vector<uint8_t>> blobs;     // kBlobCount
};

}  // namespace packer
