#include "tools/packer/backdrop_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace packer {

namespace {

struct Rgb {
    float r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Ordered dithering keeps the slow gradients free of bands at 5-6-5 bits.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

uint16_t ToRgb565(const Rgb& c, int x, int y) {
    const float d = (kBayer[y & 3][x & 3] + 0.5f) / 16.0f;
    auto q = [d](float v, int levels) {
        const float scaled = std::clamp(v, 0.0f, 255.0f) / 255.0f * (levels - 1);
        return std::min(levels - 1, static_cast<int>(scaled + d));
    };
    return static_cast<uint16_t>((q(c.r, 32) << 11) | (q(c.g, 64) << 5) | q(c.b, 32));
}

// The colour at one pixel: a deep slate sky lit softly from the upper
// left, over a faint chequered floor that fades into the distance.
Rgb Pixel(int x, int y) {
    const Rgb top{58, 78, 98};
    const Rgb horizon{40, 56, 74};
    const Rgb bottom{22, 31, 43};
    const float horizonY = 150.0f;
    Rgb c;
    if (y < horizonY)
        c = Mix(top, horizon, Smooth(y / horizonY));
    else
        c = Mix(horizon, bottom, Smooth((y - horizonY) / (kBackdropHeight - horizonY)));

    // A broad, soft light behind where the titles stand.
    const float dx = (x - 96.0f) / 210.0f, dy = (y - 70.0f) / 150.0f;
    const float light = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
    c = Mix(c, Rgb{96, 122, 146}, 0.35f * light * light);

    // The floor: squares in perspective from a vanishing point above the
    // horizon, barely darker and lighter than the floor itself.
    if (y >= horizonY) {
        const float depth = (y - horizonY + 6.0f) / (kBackdropHeight - horizonY + 6.0f);
        const float rank = 1.6f / depth;
        const float file = (x - 160.0f) / (depth * 34.0f);
        const bool dark = (static_cast<int>(std::floor(rank)) + static_cast<int>(std::floor(file))) & 1;
        const float fade = Smooth(depth * 1.4f);
        c = Mix(c, dark ? Rgb{16, 23, 33} : Rgb{52, 70, 90}, 0.22f * fade);
        // A thin bright line where floor meets sky.
        if (y == static_cast<int>(horizonY)) c = Mix(c, Rgb{110, 136, 158}, 0.35f);
    }

    // Darker towards the corners, so the eye rests on the middle.
    const float vx = (x - 160.0f) / 160.0f, vy = (y - 120.0f) / 120.0f;
    const float vignette = std::clamp((vx * vx + vy * vy - 0.55f) * 0.6f, 0.0f, 0.3f);
    c = Mix(c, Rgb{8, 12, 18}, vignette);
    return c;
}

}  // namespace

ImageRecord DrawBackdrop() {
    ImageRecord image;
    image.width = kBackdropWidth;
    image.height = kBackdropHeight;
    image.format = 2;
    image.planes.resize(static_cast<size_t>(kBackdropWidth) * kBackdropHeight * 2);
    for (int y = 0; y < kBackdropHeight; ++y)
        for (int x = 0; x < kBackdropWidth; ++x) {
            uint16_t v = ToRgb565(Pixel(x, y), x, y);
            // Magenta is the colour key; the backdrop never holds it.
            if (v == 0xF81F) v = 0xF81E;
            const size_t i = static_cast<size_t>(y) * kBackdropWidth + x;
            image.planes[2 * i] = static_cast<uint8_t>(v);
            image.planes[2 * i + 1] = static_cast<uint8_t>(v >> 8);
        }
    return image;
}

void AddBackdropArt(PackContent& c) { c.images[kBackdropImage] = DrawBackdrop(); }

}  // namespace packer
