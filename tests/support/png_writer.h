// Writes pictures that tests draw as 8-bit RGB PNG files, so a person can
// look at what the code shows.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"

namespace testpng {

// Most significant byte first, the order PNG uses for its numbers: 320 goes out as 00 00 01 40.
inline void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// Appends length, type, data and checksum. The length counts the data alone, while the CRC covers
// type and data together, so those two are joined in body first. type must have at least four
// characters, and only four are taken.
inline void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    PutBE32(png, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    PutBE32(png, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// rgb holds width * height * 3 bytes, row by row.
inline bool WriteRgb(const std::string& path, int32_t width, int32_t height, const std::vector<uint8_t>& rgb) {
    // The sign checks come first because the cast to size_t would turn a negative side into a huge
    // one. The cast also keeps the product from overflowing 32 bits.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3) return false;
    std::vector<uint8_t> raw;
    raw.reserve(rgb.size() + static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        const uint8_t* row = rgb.data() + static_cast<size_t>(y) * width * 3;
        raw.insert(raw.end(), row, row + static_cast<size_t>(width) * 3);
    }
    // The bound is the worst case for this input. compress then puts the real length in size, and
    // z is cut to it so that no spare bytes land in IDAT.
    uLongf size = compressBound(raw.size());
    std::vector<uint8_t> z(size);
    if (compress(z.data(), &size, raw.data(), raw.size()) != Z_OK) return false;
    z.resize(size);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    PutBE32(ihdr, static_cast<uint32_t>(width));
    PutBE32(ihdr, static_cast<uint32_t>(height));
    // Bit depth 8 and colour type 2 (RGB), then the standard compression and filter methods and no
    // interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose comes first in the test so that the file is closed after a short write too. It can
    // also report an error from the last buffered bytes.
    return std::fclose(f) == 0 && ok;
}

// The canvas's RGB565 pixels, widened to 8 bits a channel.
inline bool WriteCanvas(const Canvas& c, const std::string& path) {
    const int32_t w = c.GetWidth(), h = c.GetHeight();
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(w) * h * 3);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint16_t p = *reinterpret_cast<const uint16_t*>(c.PixelAddress(x, y));
            // Scaling by 255 / 31 or 255 / 63 takes full strength to exactly 255, which a plain
            // shift would not: 31 << 3 is only 248.
            rgb.push_back(static_cast<uint8_t>(((p >> 11) & 0x1F) * 255 / 31));
            rgb.push_back(static_cast<uint8_t>(((p >> 5) & 0x3F) * 255 / 63));
            rgb.push_back(static_cast<uint8_t>((p & 0x1F) * 255 / 31));
        }
    return WriteRgb(path, w, h, rgb);
}

}  // namespace testpng
