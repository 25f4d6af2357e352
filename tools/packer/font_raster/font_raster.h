// Rasterises a TrueType font with FreeType into the game's bitmap-font form:
// a font record (extended header, record version 3, 18-byte glyphs) and a
// glyph sheet of 8-bit coverage (image format 4), covering Latin-1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/pack_content.h"

namespace packer {

struct RasterFont {
    int32_t iPixelSize = 0;   // the FreeType size chosen
    int32_t iHeight = 0;      // line box: every glyph fits inside it
    int32_t iDescent = 0;     // line box rows below the baseline
    // The font record exactly as the game's font reader reads it.
    std::vector<uint8_t> record;
    uint16_t uSheetWidth = 0;
    uint16_t uSheetHeight = 0;
    // uSheetWidth * uSheetHeight coverage bytes, row by row.
    std::vector<uint8_t> coverage;

    // The sheet as a pack image record: u16 width, u16 height, u16 format 4,
    // then a packed block (12-byte header and zlib data) of the coverage.
    std::vector<uint8_t> ImageRecordBytes() const;

    // The same as the packer's content records (the font with its glyphs, the
    // sheet with its unpacked plane).
    FontRecord ToFontRecord() const;
    ImageRecord ToImageRecord() const;
};

// Width of the glyph sheet; glyphs are laid out in shelves across it.
constexpr int32_t kRasterSheetWidth = 256;

// The largest pixel size (from maxPixelSize down) at which every Latin-1
// glyph of the font at path fits a line box of at most maxLineHeight rows.
// False with a message when the font cannot be read or nothing fits.
bool RasteriseFont(const std::string& path, int32_t maxLineHeight, int32_t maxPixelSize,
                   RasterFont* out, std::string* error);

// The game's three fonts from DejaVu Sans in fontFolder: 0 the regular text
// face and 1 its bold, both at most 12 rows high; 2 the condensed face of the
// move list, at most 11 rows.
bool RasteriseGameFont(int32_t index, const std::string& fontFolder, RasterFont* out,
                       std::string* error);

// Debian's place for DejaVu.
constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

}  // namespace packer
