// Software blits of RGB565 planes: plain, keyed, blended by an 8-bit alpha
// plane, and 8-bit coverage masks drawn in a tint colour. Every entry point
// clips to the destination surface and honours both planes' steps.
#pragma once

#include <cstdint>

#include "framework/graphics/surface.h"
#include "framework/util/geometry.h"

class Image;

uint16_t ToRgb565(uint8_t r, uint8_t g, uint8_t b);

// Everything about one blit; lives on the stack of one drawing operation.
struct BlitContext {
    BlitContext();

    void SetTint(uint8_t r, uint8_t g, uint8_t b);
    void SetColourKey(uint8_t r, uint8_t g, uint8_t b);

    Surface* pDestination;
    // When set, source values index it; it must hold 65536 entries.
    const uint16_t* pPalette;
    Rect rDestination;
    int32_t iReserved;
    // Only -1.0 has an effect (mirroring); there is no scaling.
    float fScaleX;
    float fScaleY;
    uint8_t uAlpha;
    uint16_t uTint;
    uint16_t uKey;
    uint8_t uTintR, uTintG, uTintB;
    uint8_t uKeyR, uKeyG, uKeyB;
};

// Blend of d towards c at weight w (1..254), field by field.
inline uint16_t BlendRgb565(uint16_t d, uint16_t c, uint32_t w) {
    const uint32_t iw = 255 - w;
    const uint32_t r = ((d >> 11) * iw + (c >> 11) * w) >> 8;
    const uint32_t g = (((d >> 5) & 0x3F) * iw + ((c >> 5) & 0x3F) * w) >> 8;
    const uint32_t b = ((d & 0x1F) * iw + (c & 0x1F) * w) >> 8;
    return static_cast<uint16_t>((g | r << 6) << 5 | b);
}

// The whole source plane.
void Blit(BlitContext& context, const Surface& source);
// From the source rectangle's top-left corner; the copy's size is the
// (clipped) destination rectangle's.
void BlitRect(BlitContext& context, const Surface& source, const Rect& sourceRect);
// The same, leaving the destination where the source holds the key.
void BlitKeyed(BlitContext& context, const Surface& source, const Rect& sourceRect);
// A colour plane blended by its 8-bit alpha plane (same size).
void BlitWithAlphaPlane(BlitContext& context, const Surface& colour, const Surface& alpha,
                        const Rect& sourceRect);
void BlitWithAlphaPlane(BlitContext& context, const Image& image, const Rect& sourceRect);
// The tint blended by an 8-bit coverage mask.
void BlitTintMask(BlitContext& context, const Surface& mask, const Rect& sourceRect);
