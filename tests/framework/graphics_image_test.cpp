/*
 * Builds small image packs in memory and checks how images, grid cells and strip frames load,
 * share, copy and give up their pixels. Planes, PackBlock and ImageRecord turn known pixel values
 * into packed records; FixturePack joins the records, reads their headers and sets the global pack
 * stream and scratch buffer that later loads use. Reading a header leaves an image unloaded;
 * EnsureLoaded or a draw then brings the pixels in. The globals are shared, so only one
 * FixturePack can be alive at a time. Expected colours and alphas come from the formula stated at
 * Planes.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/resources/pack.h"
#include "framework/resources/stream.h"

namespace {

// A little-endian byte stream over memory that can seek, as the pack can.
class SeekableStream : public InputStream {
public:
    explicit SeekableStream(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}
    int32_t ReadInt32() override { return static_cast<int32_t>(Get(4)); }
    int16_t ReadInt16() override { return static_cast<int16_t>(Get(2)); }
    uint16_t ReadUInt16() override { return static_cast<uint16_t>(Get(2)); }
    uint8_t ReadUInt8() override { return static_cast<uint8_t>(Get(1)); }
    // Moves on by the full n even when fewer bytes remain, so after a short read the position lies
    // past the end and false is returned.
    bool Read(void* buffer, uint32_t n) override {
        const bool ok = Peek(buffer, n);
        position += n;
        return ok;
    }
    // Bytes that are not there come out as zero: with 4 left, asking for 6 gives 4 real bytes, 2
    // zeros and false. The early return also keeps the unsigned subtraction below from wrapping
    // once the position is past the end.
    bool Peek(void* buffer, uint32_t n) override {
        std::memset(buffer, 0, n);
        if (position >= data.size()) return n == 0;
        const size_t take = std::min<size_t>(n, data.size() - position);
        std::memcpy(buffer, data.data() + position, take);
        return take == n;
    }
    // A negative n steps back, because its conversion to size_t wraps round: position 10 with n =
    // -4 ends at 6.
    void Skip(int32_t n) override { position += n; }
    uint32_t Tell() override { return static_cast<uint32_t>(position); }
    void Seek(uint32_t p) override { position = p; }

private:
    // Puts the lowest byte first, so 34 12 reads as 0x1234. Past the end it supplies zeros but
    // still counts them in the position.
    uint32_t Get(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            const uint8_t b = position < data.size() ? data[position] : 0;
            v |= static_cast<uint32_t>(b) << (8 * i);
            ++position;
        }
        return v;
    }
    std::vector<uint8_t> data;
    // May exceed data.size(); Peek and Get compare it with the size before they index.
    size_t position = 0;
};

// Bits above the lowest 16 are dropped, so callers can pass wider integers. 0x112 is stored as 12
// 01.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A packed block: header {c, u, magic} then zlib data.
std::vector<uint8_t> PackBlock(const std::vector<uint8_t>& raw, uint32_t magic = 0x19741227) {
    // compressBound gives the worst case to allocate; compress then overwrites size with the real
    // length. The vector must be cut to that before its size goes into the header.
    uLongf size = compressBound(raw.size());
    std::vector<uint8_t> z(size);
    compress(z.data(), &size, raw.data(), raw.size());
    z.resize(size);
    std::vector<uint8_t> out;
    Put32(out, static_cast<uint32_t>(z.size()));
    Put32(out, static_cast<uint32_t>(raw.size()));
    Put32(out, magic);
    out.insert(out.end(), z.begin(), z.end());
    return out;
}

// The planes of a w x h image of the given format, with recognisable values:
// colour (x, y) = 0x100 + 16y + x, alpha (x, y) = 10 + x + 8y.
std::vector<uint8_t> Planes(int32_t w, int32_t h, uint16_t format) {
    // The whole colour plane comes before the alpha plane. A 4 x 3 image of format 3 gives 24
    // colour bytes and then 12 alpha bytes, 36 in all; a format outside 2 to 4 gives an empty
    // vector.
    std::vector<uint8_t> raw;
    if (format == 2 || format == 3)
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) Put16(raw, 0x100 + 16 * y + x);
    if (format == 3 || format == 4)
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) raw.push_back(static_cast<uint8_t>(10 + x + 8 * y));
    return raw;
}

// The header takes 6 bytes. Format and block are passed separately so that a test can pair a
// header with a block that does not fit it.
std::vector<uint8_t> ImageRecord(int32_t w, int32_t h, uint16_t format, const std::vector<uint8_t>& block) {
    std::vector<uint8_t> out;
    Put16(out, w);
    Put16(out, h);
    Put16(out, format);
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

// A stand-in pack: some images back to back, read header by header.
struct FixturePack {
    explicit FixturePack(const std::vector<std::vector<uint8_t>>& records) {
        std::vector<uint8_t> bytes = {0xAA, 0xBB};  // something before the section
        for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
        bytes.push_back(0xEE);
        stream.reset(new SeekableStream(bytes));
        // The records start at offset 2, so an image that took its position relative to the first
        // record instead of the stream would load the wrong bytes.
        stream->Seek(2);
        images.resize(records.size());
        for (auto& image : images) {
            image.reset(new Image);
            // There is no seek between records: ReadHeader has to skip its own packed block for
            // the next image to find its header.
            image->ReadHeader(*stream);
        }
        // Sized before its address is published, since a later resize could move the buffer and
        // leave the global pointing at freed memory.
        scratch.resize(kScratchBufferSize);
        g_pScratchBuffer = scratch.data();
        SetImagePackStream(stream.get());
    }
    ~FixturePack() {
        // The images go while the stream and scratch buffer are still in place. The globals are
        // cleared in the body because the members they point at are destroyed right after it.
        images.clear();
        SetImagePackStream(nullptr);
        g_pScratchBuffer = nullptr;
    }
    std::unique_ptr<SeekableStream> stream;
    std::vector<std::unique_ptr<Image>> images;
    std::vector<uint8_t> scratch;
};

// Canvas pixels are 16 bits wide, in the same form as the colour planes, so the values can be
// compared directly.
uint16_t Px(const Canvas& c, int32_t x, int32_t y) {
    return *reinterpret_cast<const uint16_t*>(c.PixelAddress(x, y));
}

}  // namespace

TEST(GraphicsImage, ConstructedEmptyFormatTwo) {
    Image image;
    EXPECT_EQ(image.GetFormat(), 2);
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.GetColourPlane().GetPixelStep(), 2);
    EXPECT_EQ(image.GetAlphaPlane().GetPixelStep(), 1);
    EXPECT_EQ(image.GetSize(), (Point{0, 0}));
    EXPECT_EQ(image.GetSource(), nullptr);
}

TEST(GraphicsImage, HeadersDescribeWithoutLoading) {
    FixturePack pack({ImageRecord(3, 2, 2, PackBlock(Planes(3, 2, 2))),
                      ImageRecord(5, 4, 4, PackBlock(Planes(5, 4, 4)))});
    Image& a = *pack.images[0];
    Image& b = *pack.images[1];
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_FALSE(b.IsLoaded());
    EXPECT_EQ(a.GetSize(), (Point{3, 2}));
    EXPECT_EQ(b.GetFormat(), 4);
    // Two leading bytes and the 6-byte header: position 8 is where the packed block's own header
    // begins.
    EXPECT_EQ(a.GetPackPosition(), 2u + 6);
    // Strides are in bytes: 3 pixels of 2 bytes here, and 5 pixels of 1 byte for the mask below.
    EXPECT_EQ(a.GetColourPlane().GetRowStride(), 6);
    EXPECT_EQ(b.GetAlphaPlane().GetRowStride(), 5);
    // The stream stands behind the last record.
    EXPECT_EQ(pack.stream->ReadUInt8(), 0xEE);
}

TEST(GraphicsImage, FormatsTwoThreeAndFourLoadTheirPlanes) {
    FixturePack pack({ImageRecord(3, 2, 2, PackBlock(Planes(3, 2, 2))),
                      ImageRecord(4, 3, 3, PackBlock(Planes(4, 3, 3))),
                      ImageRecord(5, 4, 4, PackBlock(Planes(5, 4, 4)))});
    // The header pass left the stream behind the last record, so a load has to seek back to its
    // image's own block.
    for (auto& image : pack.images) image->EnsureLoaded();
    Image& two = *pack.images[0];
    Image& three = *pack.images[1];
    Image& four = *pack.images[2];
    ASSERT_TRUE(two.IsLoaded());
    EXPECT_NE(two.GetColourPlane().pPixels, nullptr);
    EXPECT_EQ(two.GetAlphaPlane().pPixels, nullptr);
    EXPECT_EQ(*two.ColourPixel(2, 1), 0x100 + 16 + 2);
    ASSERT_NE(three.GetAlphaPlane().pPixels, nullptr);
    EXPECT_EQ(*three.ColourPixel(3, 2), 0x100 + 32 + 3);
    EXPECT_EQ(*three.AlphaPixel(3, 2), 10 + 3 + 16);
    EXPECT_EQ(four.GetColourPlane().pPixels, nullptr);
    ASSERT_NE(four.GetAlphaPlane().pPixels, nullptr);
    EXPECT_EQ(*four.AlphaPixel(4, 3), 10 + 4 + 24);

    // A mask draws in the canvas colour.
    Canvas c(8, 8);
    c.SetColour(kColourWhite);
    c.DrawImage(four, Rect{0, 0, 5, 4});
    // The mask's alpha here is 10 + 4 + 24 = 38, enough to leave a visible trace of white. Column
    // 5 is just outside the 5-wide rectangle and keeps the canvas's initial zero.
    EXPECT_NE(Px(c, 4, 3), 0);
    EXPECT_EQ(Px(c, 5, 3), 0);
}

TEST(GraphicsImage, LoadHookRunsAfterEveryPackLoad) {
    // Static, because a lambda without captures can only change a variable of static storage. It
    // is set to zero separately so that a repeated run in one process starts afresh.
    static int calls;
    calls = 0;
    SetImageLoadHook([] { ++calls; });
    {
        FixturePack pack({ImageRecord(2, 2, 2, PackBlock(Planes(2, 2, 2)))});
        pack.images[0]->EnsureLoaded();
        pack.images[0]->EnsureLoaded();  // already loaded: nothing
        EXPECT_EQ(calls, 1);
        pack.images[0]->Unload();
        pack.images[0]->EnsureLoaded();
        EXPECT_EQ(calls, 2);
    }
    // The hook is global and would otherwise go on counting loads made by later tests.
    SetImageLoadHook(nullptr);
}

// Damaged or oversized blocks leave the image unloaded and read nothing
// outside the scratch buffer.
TEST(GraphicsImage, BadBlocksStayUnloaded) {
    std::vector<uint8_t> shortBlock = PackBlock(Planes(4, 4, 2));
    std::vector<uint8_t> big(1000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 131 + 7);
    // The first record needs 32 colour and 16 alpha bytes, 48 in all, but its block unpacks to 32.
    FixturePack pack({
        ImageRecord(4, 4, 3, PackBlock(Planes(4, 4, 2))),   // short of the alpha plane
        ImageRecord(4, 4, 2, PackBlock(Planes(4, 4, 2), 0x12345678)),  // wrong magic
        ImageRecord(4, 4, 2, PackBlock(Planes(4, 4, 2))),   // fine, but the scratch will be small
        ImageRecord(0, 4, 2, PackBlock(Planes(0, 4, 2))),   // no pixels
        ImageRecord(4, 4, 9, PackBlock(Planes(4, 4, 2))),   // unknown format
        ImageRecord(4, 4, 1, PackBlock(Planes(4, 4, 2))),   // format 1: nothing to load
    });
    pack.images[0]->EnsureLoaded();
    EXPECT_FALSE(pack.images[0]->IsLoaded());
    pack.images[1]->EnsureLoaded();
    EXPECT_FALSE(pack.images[1]->IsLoaded());
    // A block larger than the scratch buffer is refused before any read.
    std::vector<uint8_t> tiny(20, 0x5A);
    // The planes alone are 32 bytes against a buffer of 20. The 0x5A filling shows whether
    // anything was written to it.
    EXPECT_FALSE(pack.images[2]->LoadFromStream(*pack.stream, tiny.data(), 20));
    EXPECT_FALSE(pack.images[2]->IsLoaded());
    for (uint8_t b : tiny) ASSERT_EQ(b, 0x5A);
    // The refusal did no lasting harm: the same image loads once the buffer is large enough.
    EXPECT_TRUE(pack.images[2]->LoadFromStream(*pack.stream, pack.scratch.data(), kScratchBufferSize));
    for (int i = 3; i < 6; ++i) {
        pack.images[i]->EnsureLoaded();
        EXPECT_FALSE(pack.images[i]->IsLoaded()) << i;
    }
    // Drawing the unloadable ones does nothing.
    Canvas c(8, 8);
    c.SetColour(kColourWhite);
    // Image 2 is left out because it has just been loaded and would draw.
    for (int i : {0, 1, 3, 4, 5}) c.DrawImage(*pack.images[i], Rect{0, 0, 4, 4});
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) ASSERT_EQ(Px(c, x, y), 0);
}

TEST(GraphicsImage, UnloadRespectsTheLock) {
    FixturePack pack({ImageRecord(2, 2, 3, PackBlock(Planes(2, 2, 3)))});
    Image& image = *pack.images[0];
    // The result tells whether the pixels are still there afterwards, not whether the call
    // succeeded: false here, true under the lock, false again once they are freed.
    EXPECT_FALSE(image.Unload());  // not loaded
    image.EnsureLoaded();
    image.SetLocked(true);
    EXPECT_TRUE(image.Unload());
    EXPECT_TRUE(image.IsLoaded());
    image.SetLocked(false);
    EXPECT_FALSE(image.Unload());
    EXPECT_FALSE(image.IsLoaded());
    image.EnsureLoaded();  // back from the pack
    EXPECT_EQ(*image.AlphaPixel(1, 1), 10 + 1 + 8);
}

TEST(GraphicsImage, AnImageMadeInMemoryKeepsItsPixelsThroughUnload) {
    // Nothing could bring its pixels back: unloading it would blank it for
    // good (and every grid cell bound to it).
    Image image;
    image.Create(4, 2, kImageFormatColour);
    *image.ColourPixel(3, 1) = 0x1234;
    EXPECT_TRUE(image.Unload());
    ASSERT_TRUE(image.IsLoaded());
    EXPECT_EQ(*image.ColourPixel(3, 1), 0x1234);
}

TEST(GraphicsImage, DeepCopyOwnsItsPlanes) {
    FixturePack pack({ImageRecord(3, 3, 3, PackBlock(Planes(3, 3, 3)))});
    Image& source = *pack.images[0];
    Image copy;
    // The source has only its header at this point, so copying from it also has to load it.
    copy.CopyFrom(&source);
    ASSERT_TRUE(copy.IsLoaded());
    EXPECT_TRUE(copy.OwnsPixels());
    EXPECT_EQ(copy.GetSource(), &source);
    EXPECT_NE(copy.GetColourPlane().pPixels, source.GetColourPlane().pPixels);
    EXPECT_NE(copy.GetAlphaPlane().pPixels, source.GetAlphaPlane().pPixels);
    *copy.ColourPixel(1, 1) = 0xBEEF;
    *copy.AlphaPixel(1, 1) = 1;
    EXPECT_EQ(*source.ColourPixel(1, 1), 0x100 + 16 + 1);
    EXPECT_EQ(*source.AlphaPixel(1, 1), 10 + 1 + 8);
    EXPECT_EQ(*copy.ColourPixel(2, 2), 0x100 + 32 + 2);
    // An unloaded copy reloads by copying again.
    copy.Unload();
    copy.EnsureLoaded();
    // The value is 0x111 again: the 0xBEEF written above was lost with the unloaded plane, as the
    // reload starts from the source.
    EXPECT_EQ(*copy.ColourPixel(1, 1), 0x100 + 16 + 1);
}

TEST(GraphicsImage, CopyOfAMaskCopiesOnlyItsAlphaPlane) {
    FixturePack pack({ImageRecord(3, 2, 4, PackBlock(Planes(3, 2, 4)))});
    Image copy;
    copy.CopyFrom(pack.images[0].get());
    // No colour plane is made for format 4, so code that handles a copied mask must not touch
    // ColourPixel.
    EXPECT_EQ(copy.GetColourPlane().pPixels, nullptr);
    ASSERT_NE(copy.GetAlphaPlane().pPixels, nullptr);
    EXPECT_EQ(copy.GetFormat(), 4);
    EXPECT_EQ(*copy.AlphaPixel(2, 1), 10 + 2 + 8);
}

// 100 x 20, 4 x 1, margins (1, 1, 2, 2): cells 23 x 16 starting at (1 + 25i, 2).
TEST(GraphicsImage, GridCutsItsCells) {
    Image image;
    image.Create(100, 20, kImageFormatColourAlpha);
    ImageGrid grid;
    grid.SetMargins(Margins{1, 1, 2, 2});
    grid.Build(&image, 4, 1);
    EXPECT_TRUE(image.IsLocked());
    ASSERT_EQ(grid.GetCellCount(), 4);
    EXPECT_EQ(grid.GetCell(4), nullptr);
    EXPECT_EQ(grid.GetCell(-1), nullptr);
    for (int32_t i = 0; i < 4; ++i) {
        Image& cell = *grid.GetCell(i);
        // The sheet is divided first and the margins are then taken off: 100 / 4 - 1 - 1 = 23 wide
        // and 20 / 1 - 2 - 2 = 16 high.
        EXPECT_EQ(cell.GetSize(), (Point{23, 16}));
        EXPECT_EQ(cell.GetPixelWidth(), 23);
        // Build only works out the rectangles. A cell gets its plane pointers on its first
        // EnsureLoaded, even though the sheet already has pixels.
        EXPECT_FALSE(cell.IsLoaded());
        cell.EnsureLoaded();
        EXPECT_EQ(reinterpret_cast<uint16_t*>(cell.GetColourPlane().pPixels), image.ColourPixel(1 + 25 * i, 2));
        EXPECT_EQ(cell.GetAlphaPlane().pPixels, image.AlphaPixel(1 + 25 * i, 2));
        // A cell points into the sheet and so steps by the sheet's rows, 100 pixels of 2 bytes,
        // not by its own 23.
        EXPECT_EQ(cell.GetColourPlane().GetRowStride(), 200);
    }
    grid.Release();
    EXPECT_TRUE(image.IsLocked());  // the source stays locked
}

TEST(GraphicsImage, GridCellsBindToAPackImageAndKeepItLoaded) {
    FixturePack pack({ImageRecord(8, 4, 2, PackBlock(Planes(8, 4, 2)))});
    Image& sheet = *pack.images[0];
    ImageGrid grid;
    grid.Build(&sheet, 2, 2);
    EXPECT_FALSE(sheet.IsLoaded());  // unloaded by the build, then locked
    Canvas c(8, 8);
    c.DrawImage(*grid.GetCell(3), Rect{0, 0, 4, 2});
    // Cells are 4 x 2, so cell 3 is column 1, row 1 and starts at (4, 2), where the sheet holds
    // 0x124. Drawing the cell loaded the sheet.
    EXPECT_EQ(Px(c, 0, 0), 0x100 + 16 * 2 + 4);
    // True because of the lock: the cell's pointers into the sheet stay valid.
    EXPECT_TRUE(sheet.Unload());
}

namespace {
// A 16-bit frame count, then eight values a frame: box width and height, offset of the pixels in
// the box, width and height of the pixels, and their x and y on the sheet.
std::vector<uint8_t> StripRecords(const std::vector<std::vector<uint16_t>>& frames) {
    std::vector<uint8_t> out;
    Put16(out, static_cast<uint32_t>(frames.size()));
    for (const auto& f : frames)
        for (uint16_t v : f) Put16(out, v);
    return out;
}
}  // namespace

TEST(GraphicsImage, StripFramesCutTheirRectangles) {
    Image sheet;
    sheet.Create(10, 6, kImageFormatColourAlpha);
    std::vector<uint8_t> bytes = StripRecords({{8, 8, 1, 2, 3, 4, 0, 0}, {5, 5, 0, 0, 4, 2, 6, 3},
                                                {5, 5, 0, 0, 8, 2, 6, 3}});  // the last reaches off the sheet
    MemoryStream in(bytes.data(), bytes.size());
    ImageStrip strip;
    strip.Read(in);
    ASSERT_EQ(strip.GetFrameCount(), 3);
    strip.Bind(&sheet);
    EXPECT_TRUE(sheet.IsLocked());
    EXPECT_EQ(strip.GetSourceImage(), &sheet);
    Image& f0 = *strip.GetFrame(0);
    Image& f1 = *strip.GetFrame(1);
    EXPECT_TRUE(f0.IsStripFrame());
    EXPECT_EQ(f0.GetSize(), (Point{8, 8}));
    EXPECT_EQ(f0.GetFrameOffsetX(), 1);
    EXPECT_EQ(f0.GetFrameOffsetY(), 2);
    EXPECT_EQ(f0.GetPixelWidth(), 3);
    f1.EnsureLoaded();
    // Frame 1 takes 4 x 2 pixels at (6, 3), which ends exactly at the sheet's right edge, 6 + 4 =
    // 10, and is accepted.
    EXPECT_EQ(f1.GetColourPlane().pPixels, reinterpret_cast<uint8_t*>(sheet.ColourPixel(6, 3)));
    EXPECT_EQ(f1.GetAlphaPlane().pPixels, sheet.AlphaPixel(6, 3));
    // 6 + 8 = 14 is beyond the 10-wide sheet. The frame is emptied, not clipped to the 4 columns
    // that would fit.
    EXPECT_EQ(strip.GetFrame(2)->GetPixelWidth(), 0);
    EXPECT_EQ(strip.GetFrame(3), nullptr);
}

TEST(GraphicsImage, StripFrameDrawsInsideItsBoxAndMirrored) {
    Image sheet;
    sheet.Create(4, 1, kImageFormatColour);
    for (int32_t x = 0; x < 4; ++x) *sheet.ColourPixel(x, 0) = static_cast<uint16_t>(0x10 + x);
    std::vector<uint8_t> bytes = StripRecords({{6, 3, 1, 1, 2, 1, 2, 0}});  // pixels 0x12, 0x13
    MemoryStream in(bytes.data(), bytes.size());
    ImageStrip strip;
    strip.Read(in);
    strip.Bind(&sheet);
    Canvas c(8, 4);
    c.DrawImage(*strip.GetFrame(0), Rect{0, 0, 6, 3});
    EXPECT_EQ(Px(c, 1, 1), 0x12);
    EXPECT_EQ(Px(c, 2, 1), 0x13);
    Canvas m(8, 4);
    m.SetScaleX(-1.0f);
    m.DrawImage(*strip.GetFrame(0), Rect{0, 0, 6, 3});
    // Mirrored inside the 6-wide box: offset 6 - 1 - 2 = 3.
    EXPECT_EQ(Px(m, 3, 1), 0x13);
    EXPECT_EQ(Px(m, 4, 1), 0x12);
    // The place of the unmirrored frame stays blank, so the offset was mirrored along with the
    // pixels.
    EXPECT_EQ(Px(m, 1, 1), 0);
}

// The frames of an unloaded strip bind again when drawn, and binding locks
// the sheet, so unloading the sheet afterwards cannot free pixels that the
// frames still point at (AddressSanitizer watches this sequence).
TEST(GraphicsImage, StripRebindLocksTheSheetAgain) {
    FixturePack pack({ImageRecord(4, 2, 2, PackBlock(Planes(4, 2, 2)))});
    Image& sheet = *pack.images[0];
    std::vector<uint8_t> bytes = StripRecords({{2, 2, 0, 0, 2, 2, 2, 0}});
    MemoryStream in(bytes.data(), bytes.size());
    ImageStrip strip;
    strip.Read(in);
    strip.Bind(&sheet);
    Image& frame = *strip.GetFrame(0);
    Canvas c(4, 4);
    c.DrawImage(frame, Rect{0, 0, 2, 2});
    EXPECT_EQ(Px(c, 0, 0), 0x102);

    // Bind locked the sheet, yet this frees it: unloading the strip gets past the lock, where a
    // plain sheet.Unload() would not.
    strip.Unload();
    EXPECT_FALSE(sheet.IsLoaded());
    EXPECT_FALSE(frame.IsLoaded());
    c.DrawImage(frame, Rect{0, 0, 2, 2});  // reloads the sheet from the pack
    EXPECT_TRUE(sheet.IsLoaded());
    EXPECT_TRUE(sheet.IsLocked());
    EXPECT_TRUE(sheet.Unload());  // "unload the game images": the sheet stays
    Canvas d(4, 4);
    d.DrawImage(frame, Rect{0, 0, 2, 2});
    // Frame pixel (1, 1) is sheet pixel (3, 1), because the frame starts at x = 2.
    EXPECT_EQ(Px(d, 1, 1), 0x100 + 16 + 3);

    // A copy of a frame keeps the frame's box and flag.
    Image copy;
    copy.CopyFrom(&frame);
    EXPECT_TRUE(copy.IsStripFrame());
    EXPECT_EQ(copy.GetSize(), (Point{2, 2}));
    EXPECT_EQ(*copy.ColourPixel(0, 1), 0x100 + 16 + 2);
}

// Through a real file and the open pack's stream, as the game loads them.
TEST(GraphicsImage, LoadsFromTheOpenPackFile) {
    // Four bytes of padding keep the record away from offset 0, which the seek below relies on to
    // put the stream in a wrong place.
    std::vector<uint8_t> bytes = {0, 0, 0, 0};
    const auto record = ImageRecord(3, 2, 3, PackBlock(Planes(3, 2, 3)));
    bytes.insert(bytes.end(), record.begin(), record.end());
    const std::string path = std::string(BW_BINARY_DIR) + "/graphics_image_fixture.RB";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // Widens byte by byte, which is right only for an ASCII path.
    std::u16string wide(path.begin(), path.end());

    std::vector<uint8_t> scratch(kScratchBufferSize);
    g_pScratchBuffer = scratch.data();
    FileStream* saved = g_pResourcePack;
    {
        FileStream file(wide.c_str());
        // No image pack stream is set here, so the load has to go through this global.
        g_pResourcePack = &file;
        file.Seek(4);
        Image image;
        image.ReadHeader(file);
        file.Seek(0);  // somewhere else, as after other reads
        image.EnsureLoaded();
        ASSERT_TRUE(image.IsLoaded());
        EXPECT_EQ(*image.ColourPixel(2, 1), 0x100 + 16 + 2);
        EXPECT_EQ(*image.AlphaPixel(2, 1), 10 + 2 + 8);
        // Put back before the closing brace destroys the FileStream it points at. That brace also
        // closes the file ahead of its removal.
        g_pResourcePack = saved;
    }
    g_pScratchBuffer = nullptr;
    std::remove(path.c_str());
}
