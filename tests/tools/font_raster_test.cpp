// The FreeType rasteriser's fonts, read and drawn by the game's own font and
// image code; the picture of all three is written to game_fonts.png in the
// build folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/font.h"
#include "framework/graphics/image.h"
#include "framework/resources/stream.h"
#include "tools/packer/font_raster/font_raster.h"
#include "support/png_writer.h"

using packer::RasterFont;
using packer::RasteriseFont;
using packer::RasteriseGameFont;
using packer::kDejaVuFolder;

namespace {

// A seekable stream over memory, as the pack file is.
class BytesStream : public InputStream {
public:
    explicit BytesStream(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}
    int32_t ReadInt32() override { return static_cast<int32_t>(Get(4)); }
    int16_t ReadInt16() override { return static_cast<int16_t>(Get(2)); }
    uint16_t ReadUInt16() override { return static_cast<uint16_t>(Get(2)); }
    uint8_t ReadUInt8() override { return static_cast<uint8_t>(Get(1)); }
    // Moves the position on by n even when Peek fails, so a short read leaves it past the end and
    // later reads there fail or give zeros.
    bool Read(void* buffer, uint32_t n) override {
        const bool ok = Peek(buffer, n);
        position += n;
        return ok;
    }
    // The buffer is zeroed first, so a read that runs past the end leaves zeros throughout, never
    // the few bytes that were still there. The position does not move.
    bool Peek(void* buffer, uint32_t n) override {
        std::memset(buffer, 0, n);
        if (position + n > data.size()) return false;
        std::memcpy(buffer, data.data() + position, n);
        return true;
    }
    // A negative n steps back: it wraps when converted to size_t and the sum wraps again, so
    // position 10 with Skip(-4) gives 6.
    void Skip(int32_t n) override { position += n; }
    uint32_t Tell() override { return static_cast<uint32_t>(position); }
    void Seek(uint32_t p) override { position = p; }

private:
    // Joins n bytes with the lowest first, so 34 12 reads as 0x1234. Bytes past the end count as
    // zero and the position still advances, so the integer readers report no failure.
    uint32_t Get(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i, ++position) v |= static_cast<uint32_t>(position < data.size() ? data[position] : 0) << (8 * i);
        return v;
    }
    std::vector<uint8_t> data;
    size_t position = 0;
};

// One rasterised font, loaded the way the game loads its fonts: the record
// through Font::Read, the sheet through the image header and the pack path.
struct GameFont {
    // A constructor cannot use the ASSERT macros, so a failure is recorded with EXPECT and the
    // rest is skipped; tests must check ok, and loaded where they need the sheet, before going on.
    explicit GameFont(int32_t index) {
        std::string error;
        ok = RasteriseGameFont(index, kDejaVuFolder, &raster, &error);
        EXPECT_TRUE(ok) << error;
        if (!ok) return;
        MemoryStream in(raster.record.data(), raster.record.size());
        font.Read(in);
        // Taken straight after Font::Read, so 0 means the record was used up to its last byte. The
        // initial -1 remains if rasterising failed.
        recordLeft = in.GetRemaining();
        pack.reset(new BytesStream(raster.ImageRecordBytes()));
        sheet.ReadHeader(*pack);
        scratch.resize(kScratchBufferSize);
        // Uses the same stream as ReadHeader, so it starts from the position the header read left
        // behind.
        loaded = sheet.LoadFromStream(*pack, scratch.data(), kScratchBufferSize);
        font.SetGlyphSheet(&sheet);
    }
    bool ok = false;
    bool loaded = false;
    int32_t recordLeft = -1;
    RasterFont raster;
    Font font;
    Image sheet;
    std::unique_ptr<BytesStream> pack;
    std::vector<uint8_t> scratch;
};

// Returns the raw 16-bit pixel, which can be compared directly with a ToRgb565 value. The
// coordinates are not checked here.
uint16_t Px(const Canvas& c, int32_t x, int32_t y) {
    return *reinterpret_cast<const uint16_t*>(c.PixelAddress(x, y));
}

}  // namespace

TEST(FontRaster, GameFontsReadAsFontRecordsAndFormatFourSheets) {
    // Greatest line height for each font. A height may be up to 3 less, so fonts 0 and 1 must lie
    // in 9 to 12 and font 2 in 8 to 11.
    const int32_t limits[3] = {12, 12, 11};
    for (int32_t i = 0; i < 3; ++i) {
        GameFont g(i);
        ASSERT_TRUE(g.ok);
        EXPECT_EQ(g.recordLeft, 0) << "the reader consumes the record exactly";
        EXPECT_EQ(g.font.GetHeight(), g.raster.iHeight);
        EXPECT_LE(g.font.GetHeight(), limits[i]);
        EXPECT_GE(g.font.GetHeight(), limits[i] - 3);
        EXPECT_EQ(g.font.GetDescent(), g.raster.iDescent);
        EXPECT_EQ(g.font.GetGlyphCount(), 95 + 96);  // printable Latin-1
        ASSERT_TRUE(g.loaded);
        EXPECT_EQ(g.sheet.GetFormat(), 4);
        EXPECT_EQ(g.sheet.GetColourPlane().pPixels, nullptr);
        EXPECT_LE(g.raster.ImageRecordBytes().size(), kScratchBufferSize);
        // The counter must be wider than 8 bits: it has to reach 0x100 for the loop to end after
        // 0xFF.
        for (char16_t c = 0x20; c <= 0xFF; ++c) {
            if (c > 0x7E && c < 0xA0) {
                EXPECT_EQ(g.font.GetGlyph(c), nullptr);
                continue;
            }
            const FontGlyph* glyph = g.font.GetGlyph(c);
            ASSERT_NE(glyph, nullptr) << int(c);
            // Inside the sheet and inside the line box.
            EXPECT_LE(glyph->iSheetX + glyph->uWidth, g.sheet.GetPixelWidth());
            EXPECT_LE(glyph->iSheetY + glyph->uHeight, g.sheet.GetPixelHeight());
            // Glyphs without rows have no ink to place. For the others iTop counts upwards from
            // the bottom of the line box: top 10 with 8 rows spans 10 down to 2, inside a box of
            // 12.
            if (glyph->uHeight) {
                EXPECT_LE(glyph->iTop, g.font.GetHeight()) << int(c);
                EXPECT_GE(glyph->iTop - glyph->uHeight, 0) << int(c);
            }
            // Holds for blank glyphs too, since the pen must move on after a space.
            EXPECT_GT(glyph->uAdvance, 0) << int(c);
        }
    }
}

TEST(FontRaster, PackerRecordsMatchTheBytes) {
    RasterFont f;
    std::string error;
    ASSERT_TRUE(RasteriseGameFont(0, kDejaVuFolder, &f, &error)) << error;
    const packer::FontRecord record = f.ToFontRecord();
    EXPECT_EQ(record.height, f.iHeight);
    EXPECT_EQ(record.descent, f.iDescent);
    // Fatal on a mismatch, because the glyph list is indexed below.
    ASSERT_EQ(record.glyphs.size(), 191u);
    MemoryStream in(f.record.data(), f.record.size());
    Font font;
    font.Read(in);
    const FontGlyph* a = font.GetGlyph(u'A');
    // The list starts at 0x20 without gaps up to 0x7E, so 'A' is at 65 - 32 = 33.
    const auto& ga = record.glyphs['A' - 0x20];
    EXPECT_EQ(ga.code, u'A');
    EXPECT_EQ(ga.sheetX, a->iSheetX);
    EXPECT_EQ(ga.width, a->uWidth);
    EXPECT_EQ(ga.top, a->iTop);
    EXPECT_EQ(ga.drawX, a->iDrawX);
    const packer::ImageRecord image = f.ToImageRecord();
    EXPECT_EQ(image.format, 4);
    // One byte per pixel. The cast makes the multiplication run in size_t.
    EXPECT_EQ(image.planes.size(), static_cast<size_t>(image.width) * image.height);
}

TEST(FontRaster, TextDrawsInkWithinItsMeasuredBox) {
    const char16_t* samples[] = {u"Tournament: 1. e4 e5 2. Nf3 Nc6", u"Caf\u00e9 \u00c0 la carte \u00d7 \u00bd",
                                 u"12. Qxf7+ Kd8 13. O-O-O"};
    const Colour colours[] = {kColourWhite, kColourYellow, kColourLightGreen};
    Canvas canvas;
    // Any pixel that differs from this value counts as ink, so it must be the same colour the
    // canvas is filled with.
    const uint16_t background = Colour(16, 24, 48).ToRgb565();
    canvas.SetColour(Colour(16, 24, 48));
    canvas.FillRect(kScreenRect);
    int32_t y = 4;
    for (int32_t i = 0; i < 3; ++i) {
        GameFont g(i);
        ASSERT_TRUE(g.ok && g.loaded);
        std::printf("font %d: pixel size %d, line height %d, descent %d, sheet %dx%d\n", i, g.raster.iPixelSize,
                    g.raster.iHeight, g.raster.iDescent, g.raster.uSheetWidth, g.raster.uSheetHeight);
        for (const char16_t* text : samples) {
            const int32_t width = g.font.MeasureText(text, -1, 0);
            ASSERT_GT(width, 0);
            // Keeps the whole measured box on the 320 columns that are scanned below.
            ASSERT_LT(4 + width, 320);
            canvas.SetColour(colours[i]);
            canvas.DrawText(text, Point{4, y}, g.font, -1, 0);
            // The first glyph may hang left of the pen (a negative draw x).
            const int32_t left = 4 + std::min<int32_t>(0, g.font.GetGlyph(text[0])->iDrawX);
            int32_t inside = 0, outside = 0;
            // Looks two rows beyond the box on both sides. Lines are height + 3 apart, so with
            // height 12 and y 19 the scan starts at 17, while the line above ended at row 15 and
            // is not counted.
            for (int32_t yy = y - 2; yy < y + g.font.GetHeight() + 2; ++yy) {
                for (int32_t x = 0; x < 320; ++x) {
                    if (Px(canvas, x, yy) == background) continue;
                    const bool in = x >= left && x < 4 + width && yy >= y && yy < y + g.font.GetHeight();
                    (in ? inside : outside) += 1;
                }
            }
            EXPECT_GT(inside, width) << i;  // real ink, more than a pixel per column
            EXPECT_EQ(outside, 0) << i;
            y += g.font.GetHeight() + 3;
        }
        y += 6;
    }
    // With the largest heights allowed above, y ends at 4 + 3 * (15 + 15 + 14) + 18 = 154.
    EXPECT_LT(y, 240);
    const std::string path = std::string(BW_BINARY_DIR) + "/game_fonts.png";
    ASSERT_TRUE(testpng::WriteCanvas(canvas, path)) << path;
    std::printf("picture written to %s\n", path.c_str());
}

TEST(FontRaster, RefusesWhatItCannotRead) {
    RasterFont f;
    std::string error;
    EXPECT_FALSE(RasteriseFont("/nonexistent/font.ttf", 12, 16, &f, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(RasteriseFont(std::string(kDejaVuFolder) + "/DejaVuSans.ttf", 2, 16, &f, &error));
    // Fonts are numbered 0 to 2, so 3 is the first index past the end.
    EXPECT_FALSE(RasteriseGameFont(3, kDejaVuFolder, &f, &error));
}
