#include "framework/graphics/font.h"

#include "framework/graphics/blitter.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/image.h"
#include "framework/resources/stream.h"

Font::Font()
    : pGlyphs(nullptr), iHeight(0), iGlyphCount(0), pGlyphSheet(nullptr), uHeaderByte(0), iDescent(0) {
    for (int32_t& m : aiCharMap) m = -1;
}

Font::~Font() { FreeGlyphs(); }

void Font::FreeGlyphs() {
    delete[] pGlyphs;
    pGlyphs = nullptr;
    iGlyphCount = 0;
    for (int32_t& m : aiCharMap) m = -1;
}

void Font::Read(InputStream& stream) {
    FreeGlyphs();
    int32_t height = stream.ReadInt16();
    uint8_t version = 0;
    uHeaderByte = 0;
    iDescent = 0;
    if (height < 0) {
        height = -height;
        uHeaderByte = stream.ReadUInt8();
        version = stream.ReadUInt8();
        iDescent = stream.ReadInt16();
    }
    iHeight = height;
    iGlyphCount = stream.ReadUInt16();
    if (iGlyphCount > 0) pGlyphs = new FontGlyph[iGlyphCount];
    for (int32_t i = 0; i < iGlyphCount; ++i) {
        FontGlyph& g = pGlyphs[i];
        g.uCode = stream.ReadUInt16();
        g.iSheetX = stream.ReadInt16();
        g.iSheetY = stream.ReadInt16();
        g.uWidth = stream.ReadUInt16();
        g.uHeight = stream.ReadUInt16();
        g.uAdvance = stream.ReadUInt16();
        g.uOriginX = version > 2 ? stream.ReadUInt16() : 0;
        g.iDrawX = stream.ReadInt16();
        g.iTop = stream.ReadInt16();
        if (g.uCode < kFontMapSize) aiCharMap[g.uCode] = i;
    }
}

const FontGlyph* Font::GetGlyph(char16_t c) const {
    const int32_t index = aiCharMap[c & 0xFF];
    return index >= 0 && index < iGlyphCount ? &pGlyphs[index] : nullptr;
}

int32_t Font::MeasureText(const char16_t* text, int32_t count, int16_t spacing) const {
    if (text == nullptr) return 0;
    int32_t sum = 0;
    for (const char16_t* p = text; *p != 0 && count != 0; ++p, --count) {
        const FontGlyph* g = GetGlyph(*p);
        if (g == nullptr) continue;
        sum -= g->uOriginX;
        if (p[1] != 0 && count != 1) {
            sum += g->uAdvance + spacing;
        } else {
            sum += g->iDrawX + g->uWidth;
        }
    }
    return sum;
}

int32_t Font::MeasureChars(const char16_t* chars, int32_t count, int16_t spacing) const {
    if (chars == nullptr) return 0;
    int32_t sum = 0;
    for (const char16_t* p = chars; *p != 0 && count != 0; ++p, --count) {
        const FontGlyph* g = GetGlyph(*p);
        if (g != nullptr) sum += spacing + g->uAdvance - g->uOriginX;
    }
    return sum;
}

void Font::DrawText(Canvas& canvas, Point position, const Rect& clip, const char16_t* text,
                    const Colour& colour, int32_t count, int16_t spacing, uint8_t alpha) {
    if (text == nullptr || pGlyphSheet == nullptr) return;
    pGlyphSheet->EnsureLoaded();
    const Surface& colourPlane = pGlyphSheet->GetColourPlane();
    const Surface& alphaPlane = pGlyphSheet->GetAlphaPlane();
    // A sheet that could not be loaded draws nothing.
    if (colourPlane.pPixels == nullptr && alphaPlane.pPixels == nullptr) return;
    const int32_t sheetW = pGlyphSheet->GetPixelWidth();
    const int32_t sheetH = pGlyphSheet->GetPixelHeight();

    BlitContext context;
    context.pDestination = &canvas.AsSurface();
    context.SetTint(colour.Red(), colour.Green(), colour.Blue());
    context.uAlpha = alpha;

    int32_t x = position.iX;
    const int32_t y = position.iY;
    for (const char16_t* p = text; *p != 0 && count != 0; ++p, --count) {
        const FontGlyph* g = GetGlyph(*p);
        if (g == nullptr) continue;
        Rect dest{x + g->iDrawX - g->uOriginX, y + iHeight - g->iTop, g->uWidth, g->uHeight};
        Point src{g->iSheetX, g->iSheetY};
        x += spacing + g->uAdvance - g->uOriginX;
        // A glyph reaching off its sheet is cut to the sheet, like a clip in
        // sheet coordinates.
        Rect inSheet{src.iX, src.iY, dest.iWidth, dest.iHeight};
        Point shift{0, 0};
        if (!ClipBlitRects(inSheet, shift, Rect{0, 0, sheetW, sheetH})) continue;
        dest = Rect{dest.iX + shift.iX, dest.iY + shift.iY, inSheet.iWidth, inSheet.iHeight};
        src = Point{inSheet.iX, inSheet.iY};
        if (!ClipBlitRects(dest, src, clip)) continue;
        context.rDestination = dest;
        const Rect source{src.iX, src.iY, dest.iWidth, dest.iHeight};
        if (colourPlane.pPixels != nullptr && alphaPlane.pPixels != nullptr) {
            BlitWithAlphaPlane(context, colourPlane, alphaPlane, source);
        } else if (colourPlane.pPixels != nullptr) {
            BlitKeyed(context, colourPlane, source);
        } else {
            BlitTintMask(context, alphaPlane, source);
        }
    }
}

// ---------------------------------------------------------------------------
// Debug glyphs: 5 x 5 patterns in a 6 x 6 cell, one bit per pixel, the
// leftmost pixel in bit 4.

namespace {

const char kDebugGlyphChars[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789=.";
constexpr int32_t kDebugGlyphCount = sizeof(kDebugGlyphChars) - 1;

const uint8_t kDebugGlyphRows[kDebugGlyphCount][5] = {
    {0, 0, 0, 0, 0},
    {0b01110, 0b10001, 0b11111, 0b10001, 0b10001},  // A
    {0b11110, 0b10001, 0b11110, 0b10001, 0b11110},
    {0b01111, 0b10000, 0b10000, 0b10000, 0b01111},
    {0b11110, 0b10001, 0b10001, 0b10001, 0b11110},
    {0b11111, 0b10000, 0b11110, 0b10000, 0b11111},
    {0b11111, 0b10000, 0b11110, 0b10000, 0b10000},
    {0b01111, 0b10000, 0b10011, 0b10001, 0b01111},
    {0b10001, 0b10001, 0b11111, 0b10001, 0b10001},
    {0b11111, 0b00100, 0b00100, 0b00100, 0b11111},
    {0b00111, 0b00010, 0b00010, 0b10010, 0b01100},
    {0b10010, 0b10100, 0b11000, 0b10100, 0b10010},
    {0b10000, 0b10000, 0b10000, 0b10000, 0b11111},
    {0b10001, 0b11011, 0b10101, 0b10001, 0b10001},
    {0b10001, 0b11001, 0b10101, 0b10011, 0b10001},
    {0b01110, 0b10001, 0b10001, 0b10001, 0b01110},
    {0b11110, 0b10001, 0b11110, 0b10000, 0b10000},
    {0b01110, 0b10001, 0b10101, 0b10010, 0b01101},
    {0b11110, 0b10001, 0b11110, 0b10100, 0b10010},
    {0b01111, 0b10000, 0b01110, 0b00001, 0b11110},
    {0b11111, 0b00100, 0b00100, 0b00100, 0b00100},
    {0b10001, 0b10001, 0b10001, 0b10001, 0b01110},
    {0b10001, 0b10001, 0b10001, 0b01010, 0b00100},
    {0b10001, 0b10001, 0b10101, 0b11011, 0b10001},
    {0b10001, 0b01010, 0b00100, 0b01010, 0b10001},
    {0b10001, 0b01010, 0b00100, 0b00100, 0b00100},
    {0b11111, 0b00010, 0b00100, 0b01000, 0b11111},  // Z
    {0b01110, 0b10011, 0b10101, 0b11001, 0b01110},  // 0
    {0b00100, 0b01100, 0b00100, 0b00100, 0b01110},
    {0b11110, 0b00001, 0b01110, 0b10000, 0b11111},
    {0b11110, 0b00001, 0b00110, 0b00001, 0b11110},
    {0b10010, 0b10010, 0b11111, 0b00010, 0b00010},
    {0b11111, 0b10000, 0b11110, 0b00001, 0b11110},
    {0b01110, 0b10000, 0b11110, 0b10001, 0b01110},
    {0b11111, 0b00001, 0b00010, 0b00100, 0b00100},
    {0b01110, 0b10001, 0b01110, 0b10001, 0b01110},
    {0b01110, 0b10001, 0b01111, 0b00001, 0b01110},  // 9
    {0b00000, 0b11111, 0b00000, 0b11111, 0b00000},  // =
    {0b00000, 0b00000, 0b00000, 0b00000, 0b00100},  // .
};

template <int32_t kIndex>
uint16_t* PaintDebugGlyph(uint16_t* dest, int32_t rowPixels) {
    for (int32_t y = 0; y < 6; ++y) {
        const uint8_t bits = y < 5 ? kDebugGlyphRows[kIndex][y] : 0;
        uint16_t* row = dest + static_cast<ptrdiff_t>(y) * rowPixels;
        for (int32_t x = 0; x < 6; ++x) {
            row[x] = (x < 5 && (bits >> (4 - x)) & 1) ? 0 : 0xFFFF;
        }
    }
    return dest + 6;
}

template <int32_t... kIndices>
struct DebugPainterList {
    static constexpr DebugGlyphPainter kPainters[sizeof...(kIndices)] = {&PaintDebugGlyph<kIndices>...};
};
template <int32_t... kIndices>
constexpr DebugGlyphPainter DebugPainterList<kIndices...>::kPainters[sizeof...(kIndices)];

template <int32_t kN, int32_t... kIndices>
struct MakePainters : MakePainters<kN - 1, kN - 1, kIndices...> {};
template <int32_t... kIndices>
struct MakePainters<0, kIndices...> : DebugPainterList<kIndices...> {};

}  // namespace

DebugGlyphPainter* BuildDebugGlyphs() {
    DebugGlyphPainter* table = new DebugGlyphPainter[kFontMapSize]();
    const DebugGlyphPainter* painters = MakePainters<kDebugGlyphCount>::kPainters;
    for (int32_t i = 0; i < kDebugGlyphCount; ++i) {
        const unsigned char c = static_cast<unsigned char>(kDebugGlyphChars[i]);
        table[c] = painters[i];
        if (c >= 'A' && c <= 'Z') table[c - 'A' + 'a'] = painters[i];
    }
    return table;
}
