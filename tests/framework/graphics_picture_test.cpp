// Text in three fonts (a coverage mask, a keyed colour sheet and a colour
// sheet with an alpha plane) drawn on a canvas and written out as
// graphics_fonts.png in the build folder for a person to look at. The checks
// are on measured widths and inked pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/font.h"
#include "framework/graphics/image.h"
#include "framework/resources/stream.h"
#include "support/png_writer.h"

namespace {

const char16_t kChars[] = u" ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789=.";
constexpr int32_t kCharCount = sizeof(kChars) / sizeof(kChars[0]) - 1;

void Put16(std::vector<uint8_t>& out, int32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// Ink of the debug glyphs, as 0/1 per pixel of a 6 x 6 cell.
std::vector<uint8_t> GlyphInk(char16_t c) {
    DebugGlyphPainter* table = BuildDebugGlyphs();
    std::vector<uint16_t> cell(36);
    table[c](cell.data(), 6);
    delete[] table;
    std::vector<uint8_t> ink(36);
    for (int i = 0; i < 36; ++i) ink[i] = cell[i] == 0;
    return ink;
}

// A glyph sheet with every character at scale s in cells of 6s, and the
// matching version-3 font record (height 7s, advance 6s, 5s x 5s glyphs).
struct FixtureFont {
    FixtureFont(int32_t scale, uint16_t format) : s(scale) {
        sheet.Create(6 * s * kCharCount, 6 * s, format);
        std::vector<uint8_t> record;
        Put16(record, -7 * s);
        record.push_back(0);
        record.push_back(3);
        Put16(record, s);  // descent
        Put16(record, kCharCount);
        for (int32_t i = 0; i < kCharCount; ++i) {
            const std::vector<uint8_t> ink = GlyphInk(kChars[i]);
            for (int32_t y = 0; y < 6 * s; ++y) {
                for (int32_t x = 0; x < 6 * s; ++x) {
                    const bool on = ink[(y / s) * 6 + x / s] != 0;
                    const int32_t sx = 6 * s * i + x;
                    inkCount[i] += on;
                    if (format == kImageFormatMask) {
                        *sheet.AlphaPixel(sx, y) = on ? 255 : 0;
                    } else if (format == kImageFormatColour) {
                        *sheet.ColourPixel(sx, y) = on ? Colour(255, static_cast<uint8_t>(40 * y), 0).ToRgb565() : 0xF81F;
                    } else {
                        *sheet.ColourPixel(sx, y) = Colour(80, 200, 255).ToRgb565();
                        *sheet.AlphaPixel(sx, y) = on ? 255 : 0;
                    }
                }
            }
            Put16(record, kChars[i]);
            Put16(record, 6 * s * i);
            Put16(record, 0);
            Put16(record, 5 * s);
            Put16(record, 5 * s);
            Put16(record, 6 * s);
            Put16(record, 0);  // origin x
            Put16(record, 0);  // draw x
            Put16(record, 5 * s);  // top: glyphs stand on the line box's bottom
        }
        MemoryStream in(record.data(), record.size());
        font.Read(in);
        font.SetGlyphSheet(&sheet);
    }
    int32_t InkOf(const char16_t* text) const {
        int32_t n = 0;
        for (const char16_t* p = text; *p; ++p)
            for (int32_t i = 0; i < kCharCount; ++i)
                if (kChars[i] == *p) n += inkCount[i];
        return n;
    }
    int32_t s;
    Image sheet;
    Font font;
    int32_t inkCount[kCharCount] = {};
};

uint16_t Px(const Canvas& c, int32_t x, int32_t y) {
    return *reinterpret_cast<const uint16_t*>(c.PixelAddress(x, y));
}

int32_t CountDiffering(const Canvas& c, Rect r, uint16_t background) {
    int32_t n = 0;
    for (int32_t y = r.iY; y < r.iY + r.iHeight; ++y)
        for (int32_t x = r.iX; x < r.iX + r.iWidth; ++x) n += Px(c, x, y) != background;
    return n;
}

}  // namespace

TEST(GraphicsPicture, TextInEachFont) {
    FixtureFont mask(1, kImageFormatMask);
    FixtureFont keyed(2, kImageFormatColour);
    FixtureFont soft(3, kImageFormatColourAlpha);
    const uint16_t background = Colour(20, 30, 60).ToRgb565();
    Canvas canvas;
    canvas.SetColour(Colour(20, 30, 60));
    canvas.FillRect(kScreenRect);

    struct Line {
        FixtureFont* f;
        int32_t y;
        Colour colour;
        const char16_t* text;
    } plan[] = {{&mask, 4, kColourWhite, u"THE QUICK BROWN FOX"},
                {&mask, 14, kColourYellow, u"JUMPS OVER 0123456789"},
                {&keyed, 30, kColourBlack, u"THE QUICK BROWN FOX"},
                {&keyed, 50, kColourBlack, u"A=B. 0123456789"},
                {&soft, 80, kColourBlack, u"QUICK FOX"},
                {&soft, 110, kColourBlack, u"A=B. 42"}};
    for (const Line& l : plan) {
        canvas.SetColour(l.colour);
        canvas.DrawText(l.text, Point{4, l.y}, l.f->font, -1, 0);
        const int32_t width = l.f->font.MeasureText(l.text, -1, 0);
        const int32_t n = static_cast<int32_t>(std::char_traits<char16_t>::length(l.text));
        // n - 1 advances of 6s and the last glyph's 5s.
        EXPECT_EQ(width, (n - 1) * 6 * l.f->s + 5 * l.f->s) << l.y;
        ASSERT_LE(4 + width, 320);
        const Rect box{4, l.y, width, l.f->font.GetHeight()};
        // Every ink pixel lands inside the measured box, none outside it.
        EXPECT_EQ(CountDiffering(canvas, box, background), l.f->InkOf(l.text)) << l.y;
    }
    int32_t allInk = 0;
    for (const Line& l : plan) allInk += l.f->InkOf(l.text);
    EXPECT_EQ(CountDiffering(canvas, kScreenRect, background), allInk);
    // One line with spacing and a partial count, and a clipped line.
    canvas.SetColour(kColourGreen);
    canvas.DrawText(u"SPACED OUT", Point{4, 150}, mask.font, 6, 3);
    EXPECT_EQ(mask.font.MeasureText(u"SPACED OUT", 6, 3), 5 * (6 + 3) + 5);
    EXPECT_EQ(CountDiffering(canvas, Rect{4, 150, 60, 7}, background), mask.InkOf(u"SPACED"));
    canvas.SetClipRect(Rect{0, 170, 320, 2 * 7});
    canvas.SetColour(kColourWhite);
    canvas.DrawText(u"CLIPPED", Point{4, 166}, keyed.font, -1, 0);
    EXPECT_EQ(CountDiffering(canvas, Rect{0, 166, 320, 4}, background), 0);
    EXPECT_GT(CountDiffering(canvas, Rect{0, 170, 320, 14}, background), 0);
    canvas.SetClipRect(kScreenRect);
    EXPECT_EQ(CountDiffering(canvas, Rect{0, 184, 320, 56}, background), 0);

    const std::string path = std::string(BW_BINARY_DIR) + "/graphics_fonts.png";
    ASSERT_TRUE(testpng::WriteCanvas(canvas, path)) << path;
    std::printf("picture written to %s\n", path.c_str());
}
