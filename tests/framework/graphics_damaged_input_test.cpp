// Pack data that the graphics code reads (font records, strip records, image
// blocks, clip blobs), damaged byte by byte from good fixtures with a fixed
// seed: every reader must come back with a safe outcome (AddressSanitizer
// and UBSan watch the reads and writes).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

#include "framework/graphics/animation_clip.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/font.h"
#include "framework/graphics/image.h"
#include "framework/resources/stream.h"

namespace {

// Takes an int32_t so that negative values can be passed directly: -8 is stored as F8 FF.
void Put16(std::vector<uint8_t>& out, int32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<int32_t>(v & 0xFFFF));
    Put16(out, static_cast<int32_t>(v >> 16));
}

// Header of compressed size, raw size and a fixed word, then the zlib stream. The raw data comes
// as bytes, so a caller can append an alpha plane to the colours.
std::vector<uint8_t> Block(const std::vector<uint8_t>& raw) {
    uLongf size = compressBound(raw.size());
    std::vector<uint8_t> z(size);
    compress(z.data(), &size, raw.data(), raw.size());
    z.resize(size);
    std::vector<uint8_t> out;
    Put32(out, static_cast<uint32_t>(z.size()));
    Put32(out, static_cast<uint32_t>(raw.size()));
    Put32(out, 0x19741227);
    out.insert(out.end(), z.begin(), z.end());
    return out;
}

// A seekable stream over a byte vector. It holds a reference, so the vector must outlive it.
// Reading past the end yields zeros and still advances, so a damaged length cannot make it touch
// memory outside the vector.
class SeekStream : public InputStream {
public:
    explicit SeekStream(const std::vector<uint8_t>& bytes) : data(bytes) {}
    int32_t ReadInt32() override { return static_cast<int32_t>(Get(4)); }
    int16_t ReadInt16() override { return static_cast<int16_t>(Get(2)); }
    uint16_t ReadUInt16() override { return static_cast<uint16_t>(Get(2)); }
    uint8_t ReadUInt8() override { return static_cast<uint8_t>(Get(1)); }
    bool Read(void* b, uint32_t n) override {
        const bool ok = Peek(b, n);
        position += n;
        return ok;
    }
    bool Peek(void* b, uint32_t n) override {
        // Cleared first, so a failed read hands back zeros and not leftover bytes.
        std::memset(b, 0, n);
        // The position is tested before the subtraction, which is unsigned: at position 12 of 10
        // bytes it would wrap to a huge remainder.
        if (position > data.size() || n > data.size() - position) return false;
        std::memcpy(b, data.data() + position, n);
        return true;
    }
    // A negative n converts to a large unsigned value and the sum wraps back, so -8 from 20 gives
    // 12.
    void Skip(int32_t n) override { position += n; }
    uint32_t Tell() override { return static_cast<uint32_t>(position); }
    void Seek(uint32_t p) override { position = p; }

private:
    uint32_t Get(int n) {
        uint32_t v = 0;
        // Assembles little-endian. A word cut by the end keeps the bytes present and takes zero
        // for the others.
        for (int i = 0; i < n; ++i, ++position) v |= static_cast<uint32_t>(position < data.size() ? data[position] : 0) << (8 * i);
        return v;
    }
    const std::vector<uint8_t>& data;
    size_t position = 0;
};

// Changes a few bytes, sometimes cuts the tail or sets a word to an extreme.
std::vector<uint8_t> Damage(const std::vector<uint8_t>& good, std::mt19937& rng) {
    std::vector<uint8_t> bad = good;
    const int changes = 1 + static_cast<int>(rng() % 4);
    // A cut at offset 0 empties the vector, and the modulo below would then divide by zero.
    for (int i = 0; i < changes && !bad.empty(); ++i) {
        const size_t at = rng() % bad.size();
        switch (rng() % 4) {
            case 0: bad[at] = static_cast<uint8_t>(rng()); break;
            case 1: bad[at] = 0xFF; break;
            // Flips the top bit, which changes the sign when it hits the high byte of a signed
            // field.
            case 2: bad[at] ^= 0x80; break;
            case 3: bad.resize(at); break;
        }
    }
    return bad;
}

// Each test seeds its own generator, so a failing round comes back on the next run.
constexpr int kRounds = 400;

}  // namespace

TEST(GraphicsDamagedInput, FontRecordsAndTheirGlyphs) {
    std::vector<uint8_t> good;
    // The negative height selects the extended header, and version 3 below gives glyphs of nine
    // words, 18 bytes each.
    Put16(good, -8);
    good.push_back(0);
    good.push_back(3);
    Put16(good, 2);
    Put16(good, 3);
    for (int i = 0; i < 3; ++i)
        for (int v : {'A' + i, 3 * i, 0, 3, 4, 4, 0, 0, 6}) Put16(good, v);
    // Wide enough for the three 3 x 4 glyphs side by side, at x = 0, 3 and 6. The sheet stays
    // intact, so damaged glyph rectangles are what reach beyond it.
    Image sheet;
    sheet.Create(9, 4, kImageFormatMask);
    std::mt19937 rng(1234);
    Canvas canvas(40, 16);
    canvas.SetColour(kColourWhite);
    for (int round = 0; round < kRounds; ++round) {
        const std::vector<uint8_t> bad = Damage(good, rng);
        MemoryStream in(bad.data(), bad.size());
        Font font;
        font.Read(in);
        font.SetGlyphSheet(&sheet);
        canvas.SetClipRect(Rect{static_cast<int32_t>(rng() % 20) - 5, -3, 40, 30});
        // The text starts anywhere from (-10, -10) to (19, 9) with spacing from -3 to 3, so intact
        // glyphs get clipped at the canvas edges too.
        canvas.DrawText(u"ABCABC", Point{static_cast<int32_t>(rng() % 30) - 10, static_cast<int32_t>(rng() % 20) - 10},
                        font, -1, static_cast<int16_t>(rng() % 7) - 3);
        font.MeasureText(u"ABC", -1, 0);
    }
}

TEST(GraphicsDamagedInput, ImageBlocksAndStrips) {
    // A 6 x 4 picture with 48 bytes of colour followed by 24 bytes of alpha.
    std::vector<uint8_t> planes;
    for (int i = 0; i < 6 * 4; ++i) Put16(planes, i * 300);
    for (int i = 0; i < 6 * 4; ++i) planes.push_back(static_cast<uint8_t>(i * 10));
    std::vector<uint8_t> good;
    Put16(good, 6);
    Put16(good, 4);
    Put16(good, 3);
    const auto block = Block(planes);
    good.insert(good.end(), block.begin(), block.end());
    Put16(good, 2);  // a strip record behind it
    for (int v : {4, 4, 1, 1, 3, 2, 2, 1, 6, 4, 0, 0, 6, 4, 0, 0}) Put16(good, v);
    std::vector<uint8_t> scratch(kScratchBufferSize);
    std::mt19937 rng(99);
    Canvas canvas(12, 8);
    for (int round = 0; round < kRounds; ++round) {
        const std::vector<uint8_t> bad = Damage(good, rng);
        SeekStream in(bad);
        Image image;
        image.ReadHeader(in);
        ImageStrip strip;
        strip.Read(in);
        // The pixel block lies before the strip record but is loaded after it, so the stream has
        // to be able to go back.
        image.LoadFromStream(in, scratch.data(), kScratchBufferSize);
        strip.Bind(&image);
        canvas.SetScaleX(rng() % 2 ? -1.0f : 1.0f);
        canvas.SetScaleY(rng() % 2 ? -1.0f : 1.0f);
        // Covers x -2 to 7 and y -1 to 8 on a 12 x 8 canvas, so it overhangs on the left, top and
        // bottom.
        canvas.DrawImage(image, Rect{-2, -1, 10, 10});
        // Damage can change the frame count, so at most four frames are drawn to keep a round
        // short.
        for (int32_t f = 0; f < strip.GetFrameCount() && f < 4; ++f) {
            canvas.DrawImage(*strip.GetFrame(f), Rect{static_cast<int32_t>(rng() % 12) - 4, 1, 8, 8});
        }
        ImageGrid grid;
        grid.SetMargins(Margins{static_cast<int32_t>(rng() % 5) - 2, 1, static_cast<int32_t>(rng() % 5) - 2, 0});
        grid.Build(&image, 1 + static_cast<int32_t>(rng() % 4), 1 + static_cast<int32_t>(rng() % 3));
        for (int32_t c = 0; c < grid.GetCellCount(); ++c) canvas.DrawImage(*grid.GetCell(c), Rect{0, 0, 8, 8});
        strip.Unload();
    }
}

TEST(GraphicsDamagedInput, ClipBlobs) {
    std::vector<uint8_t> good;
    // Rect mode 1 with key mode 20 selects keyed copying; the count of 4 is the base plus three
    // frames.
    for (int w : {0, 1, 0, 0, 20, 4, 0, 0, 0, 0}) Put32(good, static_cast<uint32_t>(w));
    for (int f = 1; f < 4; ++f) {
        std::vector<uint8_t> px;
        for (int i = 0; i < 4; ++i) Put16(px, f * 1000 + i);
        const auto data = Block(px);
        for (int w : {0, 0, f - 1, 1, 2, 2, static_cast<int>(data.size()), 0xFF00FF, 0, 0, 0, 0}) Put32(good, static_cast<uint32_t>(w));
        good.insert(good.end(), data.begin(), data.end());
        while (good.size() % 4) good.push_back(0);
    }
    Image base;
    base.Create(4, 4, kImageFormatColour);
    std::mt19937 rng(7);
    for (int round = 0; round < kRounds; ++round) {
        const std::vector<uint8_t> bad = Damage(good, rng);
        AnimationClip clip(nullptr, nullptr);
        clip.Parse(bad.data(), static_cast<uint32_t>(bad.size()), &base);
        // The base always remains, even if the header is cut; a damaged count must not add frames
        // beyond the three stored.
        ASSERT_GE(clip.GetFrameCount(), 1);
        ASSERT_LE(clip.GetFrameCount(), 4);
        // Six steps run past the end of even an intact clip. Results go unchecked here because a
        // damaged frame may rightly fail.
        for (int i = 0; i < 6; ++i) clip.NextFrame();
        clip.SeekFrame(static_cast<int32_t>(rng() % 5));
        clip.SeekFrame(0);
        // Releases only some clips, so the destructor meets both released and still loaded ones.
        if (rng() % 3 == 0) {
            clip.Release();
            ASSERT_EQ(clip.SeekFrame(0), -1);
        }
    }
}
