/*
 * Renders the Latin-1 glyphs of a font file with FreeType at the largest size whose line fits a
 * given height, and packs them into one grey sheet. RasteriseFont drives the work: RenderAll draws
 * a trial size, Extent measures it, then the glyphs get sheet places and a binary glyph record is
 * written. The RasterFont methods re-express that result as a FontRecord, an ImageRecord or
 * compressed image bytes. The record's writer in RasteriseFont and its reader in ToFontRecord must
 * keep the same byte layout.
 */
#include "tools/packer/font_raster/font_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <algorithm>

namespace packer {

namespace {

// One rendered glyph: left and top place it against the pen position and baseline, pixels holds
// rows * width bytes without padding, and the sheet position is filled in during packing.
struct Bitmap {
    uint16_t code;
    int32_t left, top, width, rows, advance;
    std::vector<uint8_t> pixels;
    int32_t sheetX = 0, sheetY = 0;
};

// Low byte first. Negative values are stored in two's complement: -14 becomes F2 FF.
void Put16(std::vector<uint8_t>& out, int32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<int32_t>(v & 0xFFFF));
    Put16(out, static_cast<int32_t>(v >> 16));
}

// Printable Latin-1: 0x20..0x7E and 0xA0..0xFF.
std::vector<uint16_t> Latin1Codes() {
    std::vector<uint16_t> codes;
    for (uint16_t c = 0x20; c <= 0x7E; ++c) codes.push_back(c);
    for (uint16_t c = 0xA0; c <= 0xFF; ++c) codes.push_back(c);
    return codes;
}

// Owns the FreeType handles, so each early return in RasteriseFont releases them. The face goes
// before the library, because closing the library first would invalidate the face.
class Library {
public:
    Library() { ok = FT_Init_FreeType(&library) == 0; }
    ~Library() {
        if (face) FT_Done_Face(face);
        if (ok) FT_Done_FreeType(library);
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool ok = false;
};

bool RenderAll(FT_Face face, int32_t pixelSize, std::vector<Bitmap>* glyphs, std::string* error) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        *error = "cannot set pixel size " + std::to_string(pixelSize);
        return false;
    }
    // The same vector serves every trial size, so the glyphs of the last size must go.
    glyphs->clear();
    for (uint16_t code : Latin1Codes()) {
        if (FT_Get_Char_Index(face, code) == 0) continue;  // not in the face
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        // Glyphs without rows, such as the space, have no pixels to check.
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.rows != 0) {
            *error = "glyph bitmap is not 8-bit grey";
            return false;
        }
        Bitmap b;
        b.code = code;
        b.left = slot->bitmap_left;
        b.top = slot->bitmap_top;
        b.width = static_cast<int32_t>(bm.width);
        b.rows = static_cast<int32_t>(bm.rows);
        // FreeType gives the advance in 1/64 pixel; adding 32 rounds to nearest, so 480 (7.5
        // pixels) becomes 8.
        b.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
        b.pixels.resize(static_cast<size_t>(b.width) * b.rows);
        for (int32_t y = 0; y < b.rows; ++y) {
            // Source rows are pitch bytes apart, which may exceed the width, so they are copied
            // one by one. The copy is needed because the next FT_Load_Char reuses the slot.
            const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            std::copy(row, row + b.width, b.pixels.begin() + static_cast<ptrdiff_t>(y) * b.width);
        }
        // Blank glyphs stay in the list for their advance, but with zero size they take no sheet
        // space.
        if (b.width == 0 || b.rows == 0) {
            b.width = b.rows = 0;
            b.top = 0;
            b.pixels.clear();
        }
        glyphs->push_back(std::move(b));
    }
    if (glyphs->empty()) {
        *error = "the face has no Latin-1 glyphs";
        return false;
    }
    return true;
}

// Rows above and below the baseline that the glyphs reach.
void Extent(const std::vector<Bitmap>& glyphs, int32_t* above, int32_t* below) {
    *above = 0;
    *below = 0;
    // A glyph with top 7 and 9 rows reaches 7 rows above the baseline and 2 below.
    for (const Bitmap& b : glyphs) {
        if (b.rows == 0) continue;
        *above = std::max(*above, b.top);
        *below = std::max(*below, b.rows - b.top);
    }
}

}  // namespace

// Decodes the glyphs from the record bytes: the count is at offset 6 and the 18-byte entries start
// at 8. The height comes from iHeight, since the record stores it negated.
FontRecord RasterFont::ToFontRecord() const {
    FontRecord f;
    f.height = static_cast<int16_t>(iHeight);
    f.descent = static_cast<int16_t>(iDescent);
    const auto u16 = [&](size_t at) { return static_cast<uint16_t>(record[at] | record[at + 1] << 8); };
    const size_t count = u16(6);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 8 + 18 * i;
        FontGlyph g;
        g.code = u16(at);
        g.sheetX = static_cast<int16_t>(u16(at + 2));
        g.sheetY = static_cast<int16_t>(u16(at + 4));
        g.width = u16(at + 6);
        g.height = u16(at + 8);
        g.advance = u16(at + 10);
        g.originX = u16(at + 12);
        g.drawX = static_cast<int16_t>(u16(at + 14));
        g.top = static_cast<int16_t>(u16(at + 16));
        f.glyphs.push_back(g);
    }
    return f;
}

ImageRecord RasterFont::ToImageRecord() const {
    ImageRecord r;
    r.width = uSheetWidth;
    r.height = uSheetHeight;
    r.format = 4;
    r.planes = coverage;
    return r;
}

// Holds the same size, format and coverage as ToImageRecord, but with the coverage deflated by
// zlib. The two lengths written are the compressed one, then the plain one.
std::vector<uint8_t> RasterFont::ImageRecordBytes() const {
    // compressBound gives the worst case; compress2 replaces size with the length actually used,
    // and the buffer is then cut to it.
    uLongf size = compressBound(coverage.size());
    std::vector<uint8_t> z(size);
    compress2(z.data(), &size, coverage.data(), coverage.size(), 9);
    z.resize(size);
    std::vector<uint8_t> out;
    Put16(out, uSheetWidth);
    Put16(out, uSheetHeight);
    Put16(out, 4);
    Put32(out, static_cast<uint32_t>(z.size()));
    Put32(out, static_cast<uint32_t>(coverage.size()));
    Put32(out, 0x19741227);
    out.insert(out.end(), z.begin(), z.end());
    return out;
}

// On failure *out is left as it was, because the result is built in a local and moved out at the
// end.
bool RasteriseFont(const std::string& path, int32_t maxLineHeight, int32_t maxPixelSize,
                   RasterFont* out, std::string* error) {
    Library lib;
    if (!lib.ok) {
        *error = "FreeType did not start";
        return false;
    }
    if (FT_New_Face(lib.library, path.c_str(), 0, &lib.face) != 0) {
        *error = "cannot read the font " + path;
        return false;
    }
    std::vector<Bitmap> glyphs;
    int32_t above = 0, below = 0, size = maxPixelSize;
    // Sizes are tried downwards, so the first that fits is the largest. If even 4 fails, the loop
    // ends with size 3, which the check below catches.
    for (; size >= 4; --size) {
        if (!RenderAll(lib.face, size, &glyphs, error)) return false;
        Extent(glyphs, &above, &below);
        if (above + below <= maxLineHeight) break;
    }
    if (size < 4) {
        *error = "no size of " + path + " fits " + std::to_string(maxLineHeight) + " rows";
        return false;
    }

    // Shelves across the sheet, one pixel apart, in code order.
    int32_t x = 0, y = 0, shelf = 0;
    for (Bitmap& b : glyphs) {
        if (b.width == 0) continue;
        // Starts a new shelf when the glyph would cross the right edge. After a shelf 9 rows high
        // at y 0, the next begins at y 10, leaving one empty row.
        if (x + b.width > kRasterSheetWidth) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        b.sheetX = x;
        b.sheetY = y;
        x += b.width + 1;
        shelf = std::max(shelf, b.rows);
    }
    const int32_t sheetHeight = y + shelf;

    RasterFont f;
    f.iPixelSize = size;
    f.iHeight = above + below;
    f.iDescent = below;
    f.uSheetWidth = static_cast<uint16_t>(kRasterSheetWidth);
    f.uSheetHeight = static_cast<uint16_t>(sheetHeight);
    f.coverage.assign(static_cast<size_t>(kRasterSheetWidth) * sheetHeight, 0);
    for (const Bitmap& b : glyphs) {
        // The sheet was zeroed above, so the gaps between glyphs stay empty.
        for (int32_t r = 0; r < b.rows; ++r) {
            std::copy(b.pixels.begin() + static_cast<ptrdiff_t>(r) * b.width,
                      b.pixels.begin() + static_cast<ptrdiff_t>(r + 1) * b.width,
                      f.coverage.begin() + static_cast<ptrdiff_t>(b.sheetY + r) * kRasterSheetWidth + b.sheetX);
        }
    }

    // Negative height: the extended header follows (header byte, version 3,
    // descent); then the 18-byte glyph records.
    Put16(f.record, -f.iHeight);
    f.record.push_back(0);
    f.record.push_back(3);
    Put16(f.record, f.iDescent);
    Put16(f.record, static_cast<int32_t>(glyphs.size()));
    // The top edge is counted from the line's bottom: with b.top 9 and a descent of 3 it is 12.
    // The fields must total 18 bytes per glyph in the order ToFontRecord reads them.
    for (const Bitmap& b : glyphs) {
        Put16(f.record, b.code);
        Put16(f.record, b.sheetX);
        Put16(f.record, b.sheetY);
        Put16(f.record, b.width);
        Put16(f.record, b.rows);
        Put16(f.record, b.advance);
        Put16(f.record, 0);  // origin x
        Put16(f.record, b.left);
        // The glyph's top edge stands this far above the line box's bottom.
        Put16(f.record, b.rows == 0 ? 0 : b.top + f.iDescent);
    }
    *out = std::move(f);
    return true;
}

// Picks the face and its row limit by index; 16 is the largest pixel size tried, and the line
// height decides how far below it the result ends.
bool RasteriseGameFont(int32_t index, const std::string& fontFolder, RasterFont* out,
                       std::string* error) {
    switch (index) {
        case 0: return RasteriseFont(fontFolder + "/DejaVuSans.ttf", 12, 16, out, error);
        case 1: return RasteriseFont(fontFolder + "/DejaVuSans-Bold.ttf", 12, 16, out, error);
        case 2: return RasteriseFont(fontFolder + "/DejaVuSansCondensed.ttf", 11, 16, out, error);
        default: *error = "no game font " + std::to_string(index); return false;
    }
}

}  // namespace packer
