// Bitmap fonts: a glyph sheet image plus glyph records; only the low byte of
// a character selects its glyph.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/graphics/colour.h"
#include "framework/util/geometry.h"

class Canvas;
class Image;
class InputStream;

// 18 bytes, little-endian in the pack, same layout in memory. The older
// 16-byte record lacks uOriginX (its draw x and top offsets sit at 12, 14).
struct FontGlyph {
    uint16_t uCode;
    int16_t iSheetX;
    int16_t iSheetY;
    uint16_t uWidth;
    uint16_t uHeight;
    uint16_t uAdvance;
    uint16_t uOriginX;   // subtracted from the draw position and the advance
    int16_t iDrawX;      // draw x offset
    int16_t iTop;        // top edge this far above the line box's bottom
};
static_assert(sizeof(FontGlyph) == 18, "glyph record is stored");
static_assert(offsetof(FontGlyph, uOriginX) == 12, "glyph record is stored");
static_assert(offsetof(FontGlyph, iTop) == 16, "glyph record is stored");

constexpr int32_t kFontMapSize = 256;

class Font {
public:
    Font();
    ~Font();

    // Reads one font record (both record versions) into a new glyph array.
    void Read(InputStream& stream);
    void SetGlyphSheet(Image* image) { pGlyphSheet = image; }
    Image* GetGlyphSheet() const { return pGlyphSheet; }
    void FreeGlyphs();

    int32_t GetHeight() const { return iHeight; }
    int32_t GetDescent() const { return iDescent; }
    int32_t GetGlyphCount() const { return iGlyphCount; }
    uint8_t GetHeaderByte() const { return uHeaderByte; }
    // The glyph of c's low byte, or null.
    const FontGlyph* GetGlyph(char16_t c) const;

    // count -1: up to the terminating 0. The last character counts its
    // visible extent, the others their advance plus spacing.
    int32_t MeasureText(const char16_t* text, int32_t count, int16_t spacing) const;
    int32_t MeasureChars(const char16_t* chars, int32_t count, int16_t spacing) const;
    // position: the line box's top-left corner, canvas origin applied.
    void DrawText(Canvas& canvas, Point position, const Rect& clip, const char16_t* text,
                  const Colour& colour, int32_t count, int16_t spacing, uint8_t alpha);

private:
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    FontGlyph* pGlyphs;
    int32_t iHeight;
    int32_t iGlyphCount;
    int32_t aiCharMap[kFontMapSize];
    Image* pGlyphSheet;
    uint8_t uHeaderByte;
    int32_t iDescent;
};

// The display's 6 x 6 debug glyphs: a painter writes six rows of six pixels
// (0 ink, 0xFFFF background) at dest, rows rowPixels apart, and returns dest
// moved six pixels on. Codes without a glyph have no painter.
typedef uint16_t* (*DebugGlyphPainter)(uint16_t* dest, int32_t rowPixels);
// A new 256-entry table indexed by character code (released with delete[]).
DebugGlyphPainter* BuildDebugGlyphs();
