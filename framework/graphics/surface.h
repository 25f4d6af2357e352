// Pixel planes addressed by a first-pixel pointer and two byte steps, so the
// same code draws into packed buffers and into rotated frame buffers.
#pragma once

#include <cstddef>
#include <cstdint>

struct SurfaceGeometry {
    int32_t iBytesPerPixel = 2;
    int32_t iWidth = 0;
    int32_t iHeight = 0;
};

// Pixel (x, y) lies at pPixels + y * iRowStride + x * iPixelStep; both steps
// may be negative. 16-bit pixels for colour planes, 8-bit for alpha planes.
class Surface {
public:
    Surface() : pPixels(nullptr), iPixelStep(0), iRowStride(0), pGeometry(nullptr) {}

    uint8_t* GetPixels() const { return pPixels; }
    int32_t GetPixelStep() const { return iPixelStep; }
    int32_t GetRowStride() const { return iRowStride; }
    // Size in pixels (0 without a geometry).
    int32_t GetWidth() const { return pGeometry ? pGeometry->iWidth : 0; }
    int32_t GetHeight() const { return pGeometry ? pGeometry->iHeight : 0; }

    uint8_t* PixelAddress(int32_t x, int32_t y) const {
        return pPixels + static_cast<ptrdiff_t>(y) * iRowStride +
               static_cast<ptrdiff_t>(x) * iPixelStep;
    }

    // Laying a surface over memory owned elsewhere.
    void SetPixels(void* pixels, int32_t pixelStep, int32_t rowStride) {
        pPixels = static_cast<uint8_t*>(pixels);
        iPixelStep = pixelStep;
        iRowStride = rowStride;
    }
    void SetGeometry(const SurfaceGeometry* geometry) { pGeometry = geometry; }
    const SurfaceGeometry* GetGeometry() const { return pGeometry; }

    uint8_t* pPixels;
    int32_t iPixelStep;
    int32_t iRowStride;
    // Shared by every plane of one object (both planes of an image). Fills
    // and blits learn a destination's size from it, and check a source's
    // reads against it.
    const SurfaceGeometry* pGeometry;
};
