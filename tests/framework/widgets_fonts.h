// A fixed-pitch test font for the widget suites: every printable character
// is a 6-pixel cell with ink in its first five columns, the blank is empty;
// 8 rows high. So a text of n characters measures 6n pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/font.h"
#include "framework/graphics/image.h"
#include "framework/resources/stream.h"

constexpr int32_t kTestGlyphWidth = 6;
constexpr int32_t kTestFontHeight = 8;

struct TestFont {
    TestFont() {
        sheet.Create(12, kTestFontHeight, kImageFormatMask);
        for (int32_t y = 0; y < kTestFontHeight; ++y)
            for (int32_t x = 0; x < 12; ++x) *sheet.AlphaPixel(x, y) = x < 5 ? 255 : 0;
        std::vector<uint8_t> bytes;
        auto put = [&bytes](int32_t v) {
            bytes.push_back(static_cast<uint8_t>(v));
            bytes.push_back(static_cast<uint8_t>(v >> 8));
        };
        put(kTestFontHeight);
        put(126 - 32 + 1);
        for (int32_t code = 32; code <= 126; ++code) {
            put(code);
            put(code == 32 ? 6 : 0);  // sheet x
            put(0);
            put(kTestGlyphWidth);
            put(kTestFontHeight);
            put(kTestGlyphWidth);  // advance
            put(0);                // draw x
            put(kTestFontHeight);  // top
        }
        MemoryStream in(bytes.data(), bytes.size());
        font.Read(in);
        font.SetGlyphSheet(&sheet);
    }
    Image sheet;
    Font font;
};

inline uint16_t PixelAt(const Canvas& c, int32_t x, int32_t y) {
    return *reinterpret_cast<const uint16_t*>(c.PixelAddress(x, y));
}

inline void FillCanvasWith(Canvas& c, uint16_t v) {
    for (int32_t y = 0; y < c.GetHeight(); ++y)
        for (int32_t x = 0; x < c.GetWidth(); ++x) *reinterpret_cast<uint16_t*>(c.PixelAddress(x, y)) = v;
}

// Pixels of r that differ from v.
inline int32_t CountNot(const Canvas& c, const Rect& r, uint16_t v) {
    int32_t n = 0;
    for (int32_t y = r.iY; y < r.iY + r.iHeight; ++y)
        for (int32_t x = r.iX; x < r.iX + r.iWidth; ++x) n += PixelAt(c, x, y) != v;
    return n;
}
