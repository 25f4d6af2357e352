// The pictures of the screens' skins: button strips, frame pieces, slider and
// scroll-bar parts, choice marks and icon frames, drawn in code in wood and
// slate tones for the 320x240 screen.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/packer/pack_content.h"

namespace packer {

// An RGBA picture that the skin art is drawn on before it becomes a pack
// image (format 2 when fully opaque, else format 3).
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

class Raster {
public:
    Raster(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgba& At(int x, int y) { return pixels_[size_t(y) * width_ + x]; }
    const Rgba& At(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
    // Composites colour over the pixel with the given coverage (0..1).
    void Blend(int x, int y, Rgba colour, float coverage);
    Raster Crop(int x, int y, int width, int height) const;
    // Pastes other at (x, y), replacing what is there.
    void Paste(const Raster& other, int x, int y);
    // Format 2 when every pixel is opaque, else format 3. With keyed set,
    // transparent pixels become magenta and the image is format 2.
    ImageRecord ToImage(bool keyed = false) const;

private:
    int width_, height_;
    std::vector<Rgba> pixels_;
};

// The image indices AddUiArt fills, ascending.
std::vector<int> UiArtImageIndices();

// Draws every skin picture into c.images (fonts and other images untouched).
void AddUiArt(PackContent& c);

}  // namespace packer
