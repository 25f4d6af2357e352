/*
 * Paints a title picture in code and turns it into C++ source that carries the picture as a byte
 * array. DrawSplashView paints background, board and title in floating-point colour on a Picture,
 * then reduces it to RGB565. SplashFrameBytes rotates that view into the portrait frame,
 * MakeSplashBlock packs it, SplashSource prints it as text and WriteSplashSource saves it. Later
 * painting covers or blends over earlier painting, so the order of the drawing calls matters.
 * Failures are reported by throwing PackError.
 */
#include "tools/packer/splash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/packer/font_raster/font_raster.h"
#include "tools/packer/pack_error.h"
#include "tools/packer/packed_block_writer.h"

namespace packer {

namespace {

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb Hex(uint32_t v) {
    return {static_cast<float>((v >> 16) & 0xFF), static_cast<float>((v >> 8) & 0xFF), static_cast<float>(v & 0xFF)};
}

// Each channel is rounded to the nearest step, and the clamps keep it from spilling into its
// neighbour's bits. F3E7C9 gives 30, 57 and 24, packed as 0xF738.
uint16_t To565(Rgb c) {
    auto q = [](float v, int bits) {
        int max = (1 << bits) - 1;
        int n = static_cast<int>(std::lround(std::clamp(v, 0.0f, 255.0f) * max / 255.0f));
        return static_cast<uint16_t>(std::clamp(n, 0, max));
    };
    return static_cast<uint16_t>(q(c.r, 5) << 11 | q(c.g, 6) << 5 | q(c.b, 5));
}

// Holds colours as floats from 0 to 255, so faint overlays add up without rounding at each step.
// Blend and Fill clip at the edges; At does not, so its callers must stay inside.
class Picture {
public:
    Picture() : px(static_cast<size_t>(kSplashViewWidth) * kSplashViewHeight) {}
    Rgb& At(int x, int y) { return px[static_cast<size_t>(y) * kSplashViewWidth + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < kSplashViewWidth && y < kSplashViewHeight; }
    void Blend(int x, int y, Rgb c, float a) {
        if (Inside(x, y) && a > 0) At(x, y) = Mix(At(x, y), c, std::min(a, 1.0f));
    }
    void Fill(int x0, int y0, int w, int h, Rgb c, float a = 1.0f) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) Blend(x, y, c, a);
    }
    std::vector<Rgb> px;
};

// The title in one line, as large as fits the width.
void DrawTitle(Picture& pic, const std::string& fontFolder, int centreY) {
    const std::string face = fontFolder + "/DejaVuSerif-Bold.ttf";
    const std::string text = kSplashTitle;
    // Tries sizes 30, 28 and so on down to 10 and draws the first whose summed advances leave 20
    // pixels free on each side. A face that cannot be rasterised throws at once instead of trying
    // a smaller size.
    for (int32_t size = 30; size >= 10; size -= 2) {
        RasterFont font;
        std::string error;
        if (!RasteriseFont(face, size + size / 3, size, &font, &error)) throw PackError("splash title: " + error);
        const FontRecord record = font.ToFontRecord();
        auto glyphOf = [&](char c) -> const FontGlyph* {
            for (const FontGlyph& g : record.glyphs)
                if (g.code == static_cast<unsigned char>(c)) return &g;
            return nullptr;
        };
        int width = 0;
        for (char c : text) {
            const FontGlyph* g = glyphOf(c);
            // This check covers each character of the title, which is why the drawing loop below
            // can dereference glyphOf without testing it.
            if (!g) throw PackError(std::string("splash title: no glyph for '") + c + "'");
            width += g->advance;
        }
        if (width > kSplashViewWidth - 40) continue;
        const int top = centreY - font.iHeight / 2;
        const Rgb ink = Hex(0xF3E7C9), shadow = Hex(0x06120F);
        // The whole shadow is drawn first, two pixels down and right at 60%, so that no letter's
        // shadow falls on its neighbour's ink.
        for (int pass = 0; pass < 2; ++pass) {
            int x = (kSplashViewWidth - width) / 2;
            const int off = pass == 0 ? 2 : 0;
            for (char c : text) {
                const FontGlyph& g = *glyphOf(c);
                // g.top counts upwards from the bottom of the font's cell, while picture rows
                // count downwards, hence the subtraction.
                const int gx = x + g.drawX + off, gy = top + font.iHeight - g.top + off;
                for (int r = 0; r < g.height; ++r)
                    for (int k = 0; k < g.width; ++k) {
                        const uint8_t cov =
                            font.coverage[static_cast<size_t>(g.sheetY + r) * font.uSheetWidth + g.sheetX + k];
                        pic.Blend(gx + k, gy + r, pass == 0 ? shadow : ink, cov / 255.0f * (pass == 0 ? 0.6f : 1.0f));
                    }
                x += g.advance;
            }
        }
        return;
    }
    throw PackError("splash title: no size fits the picture");
}

// A board of 8 x 8 squares in a wooden frame, lying on a soft shadow.
void DrawBoard(Picture& pic, int x0, int y0, int square) {
    const int side = 8 * square, frame = 4;
    // Six black layers of 6% each grow by a pixel at a time. Where all overlap the shadow is about
    // 31% dark (1 - 0.94^6), and it thins out at the edge.
    for (int i = 0; i < 6; ++i)
        pic.Fill(x0 - frame + 3 - i / 2, y0 - frame + 5 - i / 2, side + 2 * frame + i, side + 2 * frame + i,
                 Hex(0x000000), 0.06f);
    pic.Fill(x0 - frame, y0 - frame, side + 2 * frame, side + 2 * frame, Hex(0x8C6A3C));
    pic.Fill(x0 - frame + 1, y0 - frame + 1, side + 2 * frame - 2, 1, Hex(0xC9A367));
    pic.Fill(x0 - 1, y0 - 1, side + 2, side + 2, Hex(0x4A331B));
    const Rgb light = Hex(0xEADCB6), dark = Hex(0x7D5C3A);
    for (int r = 0; r < 8; ++r)
        for (int f = 0; f < 8; ++f) {
            const Rgb base = (r + f) % 2 == 0 ? light : dark;
            for (int y = 0; y < square; ++y)
                for (int x = 0; x < square; ++x) {
                    // A faint light from the upper left.
                    const float t = static_cast<float>(f * square + x + r * square + y) / (2.0f * side);
                    // At does not clip, so the board must lie wholly inside the picture. With
                    // 12-pixel squares t runs from 0 at the upper left to 190 / 192 at the lower
                    // right, darkening by almost 12%.
                    pic.At(x0 + f * square + x, y0 + r * square + y) = Mix(base, Hex(0x000000), 0.12f * t);
                }
        }
}

}  // namespace

std::vector<uint16_t> DrawSplashView(const std::string& fontFolder) {
    Picture pic;
    const Rgb top = Hex(0x1B3D34), bottom = Hex(0x0B1C18);
    for (int y = 0; y < kSplashViewHeight; ++y)
        for (int x = 0; x < kSplashViewWidth; ++x) {
            const float dx = (x - kSplashViewWidth / 2.0f) / kSplashViewWidth;
            const float dy = (y - kSplashViewHeight * 0.4f) / kSplashViewHeight;
            // Grows with the squared distance from a point 40% down the picture. There the plain
            // gradient shows; the top left corner gets (0.25 + 0.16) * 1.6 = 0.656 of the bottom
            // colour.
            const float vignette = std::min(1.0f, (dx * dx + dy * dy) * 1.6f);
            pic.At(x, y) = Mix(Mix(top, bottom, static_cast<float>(y) / (kSplashViewHeight - 1)), bottom, vignette);
        }
    // Two quiet rows of squares along the foot of the picture.
    for (int x = 0; x < kSplashViewWidth; x += 10)
        for (int row = 0; row < 2; ++row)
            if ((x / 10 + row) % 2 == 0) pic.Fill(x, 220 + row * 10, 10, 10, Hex(0xEADCB6), 0.05f);

    const int square = 12;
    DrawBoard(pic, (kSplashViewWidth - 8 * square) / 2, 26, square);
    DrawTitle(pic, fontFolder, 158);
    pic.Fill(kSplashViewWidth / 2 - 70, 184, 140, 1, Hex(0xC9A367), 0.8f);
    pic.Fill(kSplashViewWidth / 2 - 40, 187, 80, 1, Hex(0xC9A367), 0.4f);

    std::vector<uint16_t> out(pic.px.size());
    std::transform(pic.px.begin(), pic.px.end(), out.begin(), To565);
    return out;
}

std::vector<uint8_t> SplashFrameBytes(const std::vector<uint16_t>& view) {
    if (view.size() != static_cast<size_t>(kSplashViewWidth) * kSplashViewHeight)
        throw PackError("splash view has the wrong size");
    std::vector<uint8_t> frame(static_cast<size_t>(kSplashFrameWidth) * kSplashFrameHeight * 2);
    for (int y = 0; y < kSplashViewHeight; ++y)
        for (int x = 0; x < kSplashViewWidth; ++x) {
            const uint16_t v = view[static_cast<size_t>(y) * kSplashViewWidth + x];
            // A quarter turn: the view's left column becomes the frame's last row. View pixel (0,
            // 0) lands at byte 319 * 240 * 2 = 153120 and (319, 0) at byte 0. The swapped
            // dimensions match, so each frame pixel is written exactly once.
            const size_t at = (static_cast<size_t>(kSplashFrameHeight - 1 - x) * kSplashFrameWidth + y) * 2;
            frame[at] = static_cast<uint8_t>(v);
            frame[at + 1] = static_cast<uint8_t>(v >> 8);
        }
    return frame;
}

std::vector<uint8_t> MakeSplashBlock(const std::string& fontFolder) {
    return MakePackedBlock(SplashFrameBytes(DrawSplashView(fontFolder)));
}

std::string SplashSource(const std::vector<uint8_t>& block) {
    std::string s =
        "// Written by the packer at build time: the splash picture as a packed\n"
        "// block of the portrait frame's RGB565 pixels.\n"
        "#include \"port/wince/wince.h\"\n\n"
        "namespace {\n\n"
        "alignas(4) const unsigned char kSplashBlock[" +
        std::to_string(block.size()) + "] = {\n";
    // The longest item, "255,", takes five bytes with its terminator.
    char item[8];
    for (size_t i = 0; i < block.size(); ++i) {
        std::snprintf(item, sizeof item, "%u,", static_cast<unsigned>(block[i]));
        s += item;
        if (i % 24 == 23 || i + 1 == block.size()) s += '\n';
    }
    s += "};\n\n}  // namespace\n\n"
         "bool RegisterSplashResource() {\n"
         "    return PortRegisterResource(" +
         std::to_string(kSplashResource) + ", kSplashBlock, sizeof kSplashBlock);\n}\n";
    return s;
}

void WriteSplashSource(const std::string& path, const std::string& fontFolder) {
    const std::string source = SplashSource(MakeSplashBlock(fontFolder));
    // The text goes to a temporary name first, so a failed write does not leave a half-written
    // file at path.
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) throw PackError("cannot write " + temp);
    const bool ok = std::fwrite(source.data(), 1, source.size(), f) == source.size();
    // fclose comes first so that the file is closed whatever happened, and because buffered data
    // may fail to reach the disk only then. The rename is tried only if both the write and the
    // close succeeded.
    if (std::fclose(f) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        throw PackError("cannot write " + path);
    }
}

}  // namespace packer
