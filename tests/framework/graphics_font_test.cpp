#include <gtest/gtest.h>

#include <vector>

#include "framework/graphics/blitter.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/font.h"
#include "framework/graphics/image.h"
#include "framework/resources/stream.h"
#include "framework/util/string.h"

namespace {

void Put16(std::vector<uint8_t>& out, int32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

struct G {
    uint16_t code;
    int16_t sx, sy;
    uint16_t w, h, advance, origin;
    int16_t drawX, top;
};

// A font record: version 0 (plain height, 16-byte glyphs) or, with an
// extended header, the given version (18-byte glyphs above 2).
std::vector<uint8_t> FontRecord(int32_t height, const std::vector<G>& glyphs, bool extended, uint8_t version,
                                int16_t descent = 0, uint8_t headerByte = 0) {
    std::vector<uint8_t> out;
    Put16(out, extended ? -height : height);
    if (extended) {
        out.push_back(headerByte);
        out.push_back(version);
        Put16(out, descent);
    }
    Put16(out, static_cast<int32_t>(glyphs.size()));
    for (const G& g : glyphs) {
        Put16(out, g.code);
        Put16(out, g.sx);
        Put16(out, g.sy);
        Put16(out, g.w);
        Put16(out, g.h);
        Put16(out, g.advance);
        if (extended && version > 2) Put16(out, g.origin);
        Put16(out, g.drawX);
        Put16(out, g.top);
    }
    return out;
}

void ReadFont(Font& font, const std::vector<uint8_t>& bytes) {
    MemoryStream in(bytes.data(), bytes.size());
    font.Read(in);
}

uint16_t Px(const Canvas& c, int32_t x, int32_t y) {
    return *reinterpret_cast<const uint16_t*>(c.PixelAddress(x, y));
}

int32_t Inked(const Canvas& c) {
    int32_t n = 0;
    for (int32_t y = 0; y < c.GetHeight(); ++y)
        for (int32_t x = 0; x < c.GetWidth(); ++x) n += Px(c, x, y) != 0;
    return n;
}

// A sheet of solid mask glyphs: 'A' a 3 x 4 block at (0, 0), 'B' 2 x 4 at (4, 0).
void MaskSheet(Image& sheet) {
    sheet.Create(8, 4, kImageFormatMask);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 8; ++x) *sheet.AlphaPixel(x, y) = (x < 3 || (x >= 4 && x < 6)) ? 255 : 0;
}

const std::vector<G> kGlyphs = {
    // code sx sy w h adv origin drawX top
    {'A', 0, 0, 3, 4, 5, 1, 1, 4},
    {'B', 4, 0, 2, 4, 4, 0, 0, 3},
};

}  // namespace

TEST(GraphicsFont, ReadsBothRecordVersions) {
    Font old;
    ReadFont(old, FontRecord(10, kGlyphs, false, 0));
    EXPECT_EQ(old.GetHeight(), 10);
    EXPECT_EQ(old.GetDescent(), 0);
    ASSERT_EQ(old.GetGlyphCount(), 2);
    const FontGlyph* a = old.GetGlyph(u'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->uOriginX, 0);  // the old record has none
    EXPECT_EQ(a->iDrawX, 1);
    EXPECT_EQ(a->iTop, 4);
    EXPECT_EQ(a->uAdvance, 5);

    Font v2;  // extended header, version 2: still 16-byte glyphs
    ReadFont(v2, FontRecord(9, kGlyphs, true, 2, 3, 0x7E));
    EXPECT_EQ(v2.GetHeight(), 9);
    EXPECT_EQ(v2.GetDescent(), 3);
    EXPECT_EQ(v2.GetHeaderByte(), 0x7E);
    EXPECT_EQ(v2.GetGlyph(u'B')->iTop, 3);
    EXPECT_EQ(v2.GetGlyph(u'A')->uOriginX, 0);

    Font v3;
    ReadFont(v3, FontRecord(12, kGlyphs, true, 3, 2));
    EXPECT_EQ(v3.GetHeight(), 12);
    EXPECT_EQ(v3.GetDescent(), 2);
    EXPECT_EQ(v3.GetGlyph(u'A')->uOriginX, 1);
    EXPECT_EQ(v3.GetGlyph(u'A')->iDrawX, 1);
    EXPECT_EQ(v3.GetGlyph(u'B')->iSheetX, 4);
    EXPECT_EQ(v3.GetGlyph(u'C'), nullptr);
}

TEST(GraphicsFont, LowByteSelectsTheGlyphAndLaterGlyphsWin) {
    std::vector<G> glyphs = kGlyphs;
    glyphs.push_back({'B', 6, 0, 1, 1, 9, 0, 0, 1});   // a second 'B' wins
    glyphs.push_back({0x141, 0, 0, 1, 1, 1, 0, 0, 1}); // code above 255: no entry
    Font font;
    ReadFont(font, FontRecord(8, glyphs, true, 3));
    EXPECT_EQ(font.GetGlyph(0x0141), font.GetGlyph(u'A'));
    EXPECT_EQ(font.GetGlyph(0xFF41)->uAdvance, 5);
    EXPECT_EQ(font.GetGlyph(u'B')->uAdvance, 9);
}

TEST(GraphicsFont, MeasuresOneAndTwoCharacters) {
    Font font;
    ReadFont(font, FontRecord(8, kGlyphs, true, 3));
    // One character: draw x offset + width - origin x, not its advance.
    EXPECT_EQ(font.MeasureText(u"A", -1, 0), 1 + 3 - 1);
    // Two with spacing 2: (advance(a) + 2 - origin(a)) + (drawX(b) + width(b) - origin(b)).
    EXPECT_EQ(font.MeasureText(u"AB", -1, 2), (5 + 2 - 1) + (0 + 2 - 0));
    EXPECT_EQ(font.MeasureText(u"AB", 1, 2), 3);  // the count makes A the last
    EXPECT_EQ(font.MeasureText(u"ABABAB", 3, 0), (5 - 1) + 4 + (1 + 3 - 1));
    EXPECT_EQ(font.MeasureText(u"AzB", -1, 0), (5 - 1) + 2);  // no glyph: skipped
    EXPECT_EQ(font.MeasureText(u"", -1, 0), 0);
    EXPECT_EQ(font.MeasureChars(u"AB", -1, 2), (2 + 5 - 1) + (2 + 4));
    EXPECT_EQ(font.MeasureChars(u"ABAB", 3, 0), 4 + 4 + 4);
}

TEST(GraphicsFont, DrawsOneAndTwoCharactersWhereTheGlyphsSit) {
    Image sheet;
    MaskSheet(sheet);
    Font font;
    ReadFont(font, FontRecord(8, kGlyphs, true, 3));
    font.SetGlyphSheet(&sheet);
    Canvas c(20, 12);
    c.SetColour(kColourWhite);
    c.DrawText(u"A", Point{2, 1}, font, -1, 0);
    // A at x = 2 + 1 - 1 = 2, top y = 1 + 8 - 4 = 5, 3 x 4.
    EXPECT_EQ(Inked(c), 12);
    EXPECT_EQ(Px(c, 2, 5), BlendRgb565(0, 0xFFFF, 254));
    EXPECT_EQ(Px(c, 4, 8), BlendRgb565(0, 0xFFFF, 254));
    EXPECT_EQ(Px(c, 5, 5), 0);

    Canvas d(20, 12);
    d.SetColour(kColourWhite);
    d.DrawText(u"AB", Point{2, 1}, font, -1, 2);
    // B at x = 2 + (5 + 2 - 1) = 8, top y = 1 + 8 - 3 = 6.
    EXPECT_EQ(Inked(d), 12 + 8);
    EXPECT_NE(Px(d, 8, 6), 0);
    EXPECT_NE(Px(d, 9, 9), 0);
    EXPECT_EQ(Px(d, 10, 6), 0);
    EXPECT_EQ(Px(d, 8, 5), 0);
    // The canvas origin moves the text.
    Canvas e(20, 12);
    e.SetColour(kColourWhite);
    e.SetOrigin(Point{3, 0});
    e.DrawText(u"A", Point{2, 1}, font, -1, 0);
    EXPECT_NE(Px(e, 5, 5), 0);
    EXPECT_EQ(Px(e, 4, 5), 0);
}

TEST(GraphicsFont, ClippedGlyphsAndCounts) {
    Image sheet;
    MaskSheet(sheet);
    Font font;
    ReadFont(font, FontRecord(8, kGlyphs, true, 3));
    font.SetGlyphSheet(&sheet);
    Canvas c(20, 12);
    c.SetColour(kColourWhite);
    // Clip cuts A's left column and bottom row: 2 x 3 remain.
    c.SetClipRect(Rect{3, 0, 20, 8});
    c.DrawText(u"A", Point{2, 1}, font, -1, 0);
    EXPECT_EQ(Inked(c), 6);
    EXPECT_EQ(Px(c, 2, 5), 0);
    EXPECT_NE(Px(c, 3, 5), 0);
    // A wholly outside is skipped, but B still lands after its advance.
    Canvas d(20, 12);
    d.SetColour(kColourWhite);
    d.SetClipRect(Rect{4, 0, 20, 12});
    d.DrawText(u"AB", Point{0, 1}, font, -1, 0);  // A at x 0..2, B at 0 + 5 - 1 = 4
    EXPECT_EQ(Inked(d), 8);
    EXPECT_NE(Px(d, 4, 6), 0);
    EXPECT_NE(Px(d, 5, 9), 0);
    // At most three characters.
    Canvas e(40, 12);
    e.SetColour(kColourWhite);
    e.DrawText(u"BBBBB", Point{0, 0}, font, 3, 0);
    EXPECT_EQ(Inked(e), 3 * 8);
    // Alpha 0 draws nothing.
    Canvas f(20, 12);
    f.SetColour(kColourWhite);
    f.SetAlpha(0);
    f.DrawText(u"AB", Point{0, 0}, font, -1, 0);
    EXPECT_EQ(Inked(f), 0);
}

TEST(GraphicsFont, ColourSheetsKeyOrBlend) {
    Font font;
    ReadFont(font, FontRecord(4, {{'A', 0, 0, 2, 1, 3, 0, 0, 4}}, false, 0));
    Image keyed;
    keyed.Create(2, 1, kImageFormatColour);
    *keyed.ColourPixel(0, 0) = 0xF81F;
    *keyed.ColourPixel(1, 0) = 0x1234;
    font.SetGlyphSheet(&keyed);
    Canvas c(4, 4);
    c.DrawText(u"A", Point{0, 0}, font, -1, 0);
    EXPECT_EQ(Px(c, 0, 0), 0);
    EXPECT_EQ(Px(c, 1, 0), 0x1234);

    Image alpha;
    alpha.Create(2, 1, kImageFormatColourAlpha);
    *alpha.ColourPixel(0, 0) = 0xFFFF;
    *alpha.ColourPixel(1, 0) = 0xFFFF;
    *alpha.AlphaPixel(0, 0) = 255;
    *alpha.AlphaPixel(1, 0) = 128;
    font.SetGlyphSheet(&alpha);
    Canvas d(4, 4);
    d.DrawText(u"A", Point{0, 0}, font, -1, 0);
    EXPECT_EQ(Px(d, 0, 0), 0xFFFF);
    EXPECT_EQ(Px(d, 1, 0), BlendRgb565(0, 0xFFFF, 128));
}

// No sheet, or a sheet without pixels, draws nothing; glyphs reaching off
// their sheet are cut to it.
TEST(GraphicsFont, MissingPixelsAndGlyphsOffTheSheet) {
    Font font;
    ReadFont(font, FontRecord(8, {{'A', 6, -2, 5, 5, 5, 0, 0, 8}, {'B', 100, 100, 4, 4, 4, 0, 0, 8}}, true, 3));
    Canvas c(20, 12);
    c.SetColour(kColourWhite);
    c.DrawText(u"AB", Point{0, 0}, font, -1, 0);
    Image empty;  // nothing loaded, nowhere to load from
    font.SetGlyphSheet(&empty);
    c.DrawText(u"AB", Point{0, 0}, font, -1, 0);
    EXPECT_EQ(Inked(c), 0);
    Image sheet;
    MaskSheet(sheet);
    font.SetGlyphSheet(&sheet);
    c.DrawText(u"AB", Point{0, 0}, font, -1, 0);
    // What remains of A on the sheet (columns 6..7) holds no ink, and B lies
    // wholly off it: nothing is drawn and nothing outside the sheet is read.
    EXPECT_EQ(Inked(c), 0);
    ReadFont(font, FontRecord(8, {{'A', 2, -2, 3, 5, 5, 0, 0, 8}}, true, 3));
    Canvas d(20, 12);
    d.SetColour(kColourWhite);
    d.DrawText(u"A", Point{0, 0}, font, -1, 0);
    // Sheet rows 0..2 of columns 2..4: columns 2 and 4 are inked (2 x 3),
    // drawn two rows down where the glyph's sheet rows begin.
    EXPECT_EQ(Inked(d), 6);
    EXPECT_NE(Px(d, 0, 2), 0);
    EXPECT_EQ(Px(d, 0, 1), 0);
}

TEST(GraphicsFont, DebugGlyphsPaintSixBySix) {
    DebugGlyphPainter* table = BuildDebugGlyphs();
    ASSERT_NE(table[' '], nullptr);
    EXPECT_EQ(table['a'], table['A']);
    EXPECT_NE(table['0'], nullptr);
    EXPECT_NE(table['='], nullptr);
    EXPECT_NE(table['.'], nullptr);
    EXPECT_EQ(table['#'], nullptr);
    std::vector<uint16_t> buf(12 * 6, 0x1234);
    uint16_t* next = table['I'](buf.data(), 12);
    EXPECT_EQ(next, buf.data() + 6);
    table[' '](next, 12);
    EXPECT_EQ(buf[0], 0);          // I's top bar
    EXPECT_EQ(buf[5], 0xFFFF);     // background column
    EXPECT_EQ(buf[5 * 12 + 2], 0xFFFF);  // the empty sixth row
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 6; x < 12; ++x) EXPECT_EQ(buf[y * 12 + x], 0xFFFF);
    delete[] table;
}

TEST(GraphicsFont, CanvasDrawsAStringAndAnEmptyOne) {
    Image sheet;
    MaskSheet(sheet);
    Font font;
    ReadFont(font, FontRecord(8, kGlyphs, true, 3));
    font.SetGlyphSheet(&sheet);
    Canvas c(20, 12);
    c.SetColour(kColourWhite);
    c.DrawText(String(u"BA"), Point{0, 0}, font, -1, 0);
    EXPECT_EQ(Inked(c), 8 + 12);
    String empty;
    c.DrawText(empty, Point{0, 0}, font, -1, 0);  // no buffer: nothing, no crash
    EXPECT_EQ(Inked(c), 8 + 12);
}
