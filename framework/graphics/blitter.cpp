/*
 * Draws 16-bit pixels from one surface to another, as plain, keyed, palette, alpha-plane or tinted
 * copies. Each entry point first refuses the mixes of mirroring, palette and alpha it has no loop
 * for, then clips to the destination, checks that the source covers what is left, and runs Loop
 * with the matching pixel operation. A refused blit draws nothing and reports nothing. The
 * BlitContext carries the settings and must have a destination and its rectangle set before a
 * call.
 */
#include "framework/graphics/blitter.h"

#include "framework/graphics/image.h"

// Keeps the top 5, 6 and 5 bits: (128, 64, 32) gives 0x8000 + 0x200 + 4 = 0x8204. Colours that
// differ only in the dropped bits become equal, which matters for keys.
uint16_t ToRgb565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>((r >> 3) << 11 | (g & 0xFC) << 3 | b >> 3);
}

// The packed values match their byte parts: white tint is 0xFFFF and the key 255, 0, 255 is
// 0xF81F. Alpha 255 selects the opaque loops. With a null destination, blits are refused until one
// is set.
BlitContext::BlitContext()
    : pDestination(nullptr),
      pPalette(nullptr),
      rDestination{0, 0, 0, 0},
      iReserved(0),
      fScaleX(1.0f),
      fScaleY(1.0f),
      uAlpha(255),
      uTint(0xFFFF),
      uKey(0xF81F),
      uTintR(255),
      uTintG(255),
      uTintB(255),
      uKeyR(255),
      uKeyG(0),
      uKeyB(255) {}

// The bytes and the packed tint must change together; the blits here read the packed one.
void BlitContext::SetTint(uint8_t r, uint8_t g, uint8_t b) {
    uTintR = r;
    uTintG = g;
    uTintB = b;
    uTint = ToRgb565(r, g, b);
}

// Keyed loops compare whole 16-bit pixels with the packed key, so it has to be rounded the same
// way as the image's own colours.
void BlitContext::SetColourKey(uint8_t r, uint8_t g, uint8_t b) {
    uKeyR = r;
    uKeyG = g;
    uKeyB = b;
    uKey = ToRgb565(r, g, b);
}

namespace {

// The clipped destination rectangle and where the source starts.
struct ClippedBlit {
    Rect rDest;
    int32_t iSourceX;
    int32_t iSourceY;
};

// Clips to the destination surface. Mirrored along an axis, the columns
// (rows) cut at the low edge are the last source ones, so the source start
// moves only when the high edge is cut.
bool ClipToDestination(const BlitContext& context, const Rect& sourceRect, bool mirrorX,
                       bool mirrorY, ClippedBlit* out) {
    // Zero alpha would change no pixel, so it ends here along with a missing destination.
    if (context.uAlpha == 0 || context.pDestination == nullptr ||
        context.pDestination->pPixels == nullptr) {
        return false;
    }
    const int32_t w = context.pDestination->GetWidth();
    const int32_t h = context.pDestination->GetHeight();
    Rect r = context.rDestination;
    // The blit's size comes from the destination rectangle; the source rectangle gives just the
    // starting point, and nothing is stretched.
    if (r.iWidth <= 0 || r.iHeight <= 0) return false;
    if (r.iX >= w || r.iY >= h || r.iX + r.iWidth <= 0 || r.iY + r.iHeight <= 0) return false;
    int32_t sx = sourceRect.iX;
    int32_t sy = sourceRect.iY;
    // At x = -3 and width 10, seven columns remain, starting at source column 3. Mirrored, the cut
    // columns are source 7 to 9, so the start stays.
    if (r.iX < 0) {
        if (!mirrorX) sx -= r.iX;
        r.iWidth += r.iX;
        r.iX = 0;
    }
    // On a surface 100 wide, x = 95 and width 10 leave five columns. Mirrored, these show source
    // columns 9 down to 5, so the start moves by 5. The low edge is handled first, so r already
    // holds the reduced width.
    if (r.iX + r.iWidth > w) {
        if (mirrorX) sx += r.iX + r.iWidth - w;
        r.iWidth = w - r.iX;
    }
    if (r.iY < 0) {
        if (!mirrorY) sy -= r.iY;
        r.iHeight += r.iY;
        r.iY = 0;
    }
    if (r.iY + r.iHeight > h) {
        if (mirrorY) sy += r.iY + r.iHeight - h;
        r.iHeight = h - r.iY;
    }
    out->rDest = r;
    out->iSourceX = sx;
    out->iSourceY = sy;
    return true;
}

// A source read must stay inside the plane it reads (when its size is known).
bool SourceHolds(const Surface& source, const ClippedBlit& k) {
    if (source.pPixels == nullptr) return false;
    // Without a geometry there is nothing to check against, so the caller has to make sure the
    // pixels cover the blit.
    if (source.pGeometry == nullptr) return true;
    // A source that is too small refuses the whole blit instead of shrinking it. The sums are
    // 64-bit so that a large start can't wrap.
    return k.iSourceX >= 0 && k.iSourceY >= 0 &&
           static_cast<int64_t>(k.iSourceX) + k.rDest.iWidth <= source.GetWidth() &&
           static_cast<int64_t>(k.iSourceY) + k.rDest.iHeight <= source.GetHeight();
}

// One double loop per pixel operation (the operation is a template argument,
// so no per-pixel test of the mode). Mirroring only changes where the
// destination starts and which way it steps.
template <class Op>
void Loop(const ClippedBlit& k, const Surface& dest, const Surface& first, const Surface& second,
          bool mirrorX, bool mirrorY, Op op) {
    const Rect& r = k.rDest;
    int32_t destStep = dest.iPixelStep;
    int32_t destRow = dest.iRowStride;
    // Mirrored, writing starts at the last destination pixel and steps back while the source is
    // read forwards: for x = 10 and width 4, source column 0 lands on 13 and column 3 on 10.
    uint8_t* d = dest.PixelAddress(mirrorX ? r.iX + r.iWidth - 1 : r.iX,
                                   mirrorY ? r.iY + r.iHeight - 1 : r.iY);
    if (mirrorX) destStep = -destStep;
    if (mirrorY) destRow = -destRow;
    const uint8_t* p = first.PixelAddress(k.iSourceX, k.iSourceY);
    // The second plane is read at the same position with its own step and stride, which lets an
    // alpha plane differ in pixel size. Operations with one source get the same surface twice and
    // ignore this pointer.
    const uint8_t* q = second.PixelAddress(k.iSourceX, k.iSourceY);
    const ptrdiff_t pStep = first.iPixelStep;
    const ptrdiff_t qStep = second.iPixelStep;
    for (int32_t y = 0; y < r.iHeight; ++y) {
        uint8_t* dp = d;
        const uint8_t* pp = p;
        const uint8_t* qp = q;
        for (int32_t x = 0; x < r.iWidth; ++x) {
            op(*reinterpret_cast<uint16_t*>(dp), pp, qp);
            dp += destStep;
            pp += pStep;
            qp += qStep;
        }
        d += destRow;
        p += first.iRowStride;
        q += second.iRowStride;
    }
}

inline uint16_t Pixel(const uint8_t* p) { return *reinterpret_cast<const uint16_t*>(p); }

struct PlainCopy {
    void operator()(uint16_t& d, const uint8_t* s, const uint8_t*) const { d = Pixel(s); }
};
struct BlendedCopy {
    uint32_t t;
    void operator()(uint16_t& d, const uint8_t* s, const uint8_t*) const {
        d = BlendRgb565(d, Pixel(s), t);
    }
};
struct KeyedCopy {
    uint16_t key;
    void operator()(uint16_t& d, const uint8_t* s, const uint8_t*) const {
        const uint16_t v = Pixel(s);
        if (v != key) d = v;
    }
};
// The source pixel is a palette index here, and the key is compared with that index before the
// lookup, not with the resulting colour. The palette must reach every index other than the key.
struct KeyedPalette {
    uint16_t key;
    const uint16_t* palette;
    void operator()(uint16_t& d, const uint8_t* s, const uint8_t*) const {
        const uint16_t v = Pixel(s);
        if (v != key) d = palette[v];
    }
};
struct KeyedBlended {
    uint16_t key;
    uint32_t t;
    void operator()(uint16_t& d, const uint8_t* s, const uint8_t*) const {
        const uint16_t v = Pixel(s);
        if (v != key) d = BlendRgb565(d, v, t);
    }
};
// Weights 0 and 255 bypass the blend, so clear pixels stay untouched and solid ones arrive
// exactly.
struct AlphaOpaque {
    void operator()(uint16_t& d, const uint8_t* s, const uint8_t* a) const {
        const uint32_t w = *a;
        if (w == 0) return;
        const uint16_t c = Pixel(s);
        d = w == 255 ? c : BlendRgb565(d, c, w);
    }
};
struct AlphaOpaquePalette {
    const uint16_t* palette;
    void operator()(uint16_t& d, const uint8_t* s, const uint8_t* a) const {
        const uint32_t w = *a;
        if (w == 0) return;
        const uint16_t c = palette[Pixel(s)];
        d = w == 255 ? c : BlendRgb565(d, c, w);
    }
};
// Scales the plane's weight by the context's alpha: 255 at alpha 128 gives 127. Small products
// vanish, as 255 at alpha 1 gives 0 and leaves the pixel alone. Full alpha would turn 255 into
// 254, so that case goes to AlphaOpaque instead.
struct AlphaBlended {
    uint32_t t;
    void operator()(uint16_t& d, const uint8_t* s, const uint8_t* a) const {
        const uint32_t w = (*a * t) >> 8;
        if (w != 0) d = BlendRgb565(d, Pixel(s), w);
    }
};
struct AlphaBlendedPalette {
    uint32_t t;
    const uint16_t* palette;
    void operator()(uint16_t& d, const uint8_t* s, const uint8_t* a) const {
        const uint32_t w = (*a * t) >> 8;
        if (w != 0) d = BlendRgb565(d, palette[Pixel(s)], w);
    }
};
// The source is a byte mask of coverage and supplies no colour. Even at alpha 255 a full mask byte
// weighs 254, because the product is shifted by 8.
struct TintMask {
    uint32_t t;
    uint16_t tint;
    void operator()(uint16_t& d, const uint8_t* m, const uint8_t*) const {
        const uint32_t w = (*m * t) >> 8;
        if (w != 0) d = BlendRgb565(d, tint, w);
    }
};

// Only exactly -1 mirrors. Other scales have no effect in these loops, so 2.0 still draws at
// normal size.
bool IsMirrored(float scale) { return scale == -1.0f; }

void CopyRect(BlitContext& context, const Surface& source, const Rect& sourceRect) {
    if (context.pPalette != nullptr) return;
    const bool mirrorX = IsMirrored(context.fScaleX);
    // The blended loop below runs unmirrored, so this mix is refused rather than drawn the wrong
    // way round.
    if (mirrorX && context.uAlpha != 255) return;
    ClippedBlit k;
    // The order matters: k is filled only when clipping succeeds, and SourceHolds reads it.
    if (!ClipToDestination(context, sourceRect, mirrorX, false, &k) || !SourceHolds(source, k)) {
        return;
    }
    Surface& dest = *context.pDestination;
    if (context.uAlpha == 255) {
        Loop(k, dest, source, source, mirrorX, false, PlainCopy{});
    } else {
        Loop(k, dest, source, source, false, false, BlendedCopy{context.uAlpha});
    }
}

}  // namespace

void Blit(BlitContext& context, const Surface& source) {
    // The full source rectangle just sets the start to 0, 0. A destination rectangle larger than
    // the source is refused, unless clipping brings it back within the source.
    CopyRect(context, source, Rect{0, 0, source.GetWidth(), source.GetHeight()});
}

void BlitRect(BlitContext& context, const Surface& source, const Rect& sourceRect) {
    CopyRect(context, source, sourceRect);
}

void BlitKeyed(BlitContext& context, const Surface& source, const Rect& sourceRect) {
    const bool mirrorX = IsMirrored(context.fScaleX);
    const bool palette = context.pPalette != nullptr;
    // After these two tests at most one of mirroring, palette and partial alpha is left, which is
    // why the branches below can test them one by one.
    if (mirrorX && (context.uAlpha != 255 || palette)) return;
    if (!mirrorX && context.uAlpha != 255 && palette) return;
    ClippedBlit k;
    if (!ClipToDestination(context, sourceRect, mirrorX, false, &k) || !SourceHolds(source, k)) {
        return;
    }
    Surface& dest = *context.pDestination;
    if (context.uAlpha != 255) {
        Loop(k, dest, source, source, false, false, KeyedBlended{context.uKey, context.uAlpha});
    } else if (palette) {
        Loop(k, dest, source, source, false, false, KeyedPalette{context.uKey, context.pPalette});
    } else {
        Loop(k, dest, source, source, mirrorX, false, KeyedCopy{context.uKey});
    }
}

void BlitWithAlphaPlane(BlitContext& context, const Surface& colour, const Surface& alpha,
                        const Rect& sourceRect) {
    const bool mirrorX = IsMirrored(context.fScaleX);
    const bool mirrorY = IsMirrored(context.fScaleY);
    const bool palette = context.pPalette != nullptr;
    const bool opaque = context.uAlpha == 255;
    // Mirroring needs full alpha, and vertical mirroring also needs no palette. A palette with
    // partial alpha is allowed here, unlike in BlitKeyed.
    if ((mirrorX || mirrorY) && !opaque) return;
    if (mirrorY && palette) return;
    ClippedBlit k;
    // One clipped start serves both planes, so colour and alpha must line up pixel for pixel and
    // each must cover the area.
    if (!ClipToDestination(context, sourceRect, mirrorX, mirrorY, &k) ||
        !SourceHolds(colour, k) || !SourceHolds(alpha, k)) {
        return;
    }
    Surface& dest = *context.pDestination;
    if (!opaque) {
        if (palette) {
            Loop(k, dest, colour, alpha, false, false,
                 AlphaBlendedPalette{context.uAlpha, context.pPalette});
        } else {
            Loop(k, dest, colour, alpha, false, false, AlphaBlended{context.uAlpha});
        }
    } else if (palette) {
        Loop(k, dest, colour, alpha, mirrorX, false, AlphaOpaquePalette{context.pPalette});
    } else {
        Loop(k, dest, colour, alpha, mirrorX, mirrorY, AlphaOpaque{});
    }
}

// Takes both planes from one image, so the same source rectangle applies to its colour and its
// alpha.
void BlitWithAlphaPlane(BlitContext& context, const Image& image, const Rect& sourceRect) {
    BlitWithAlphaPlane(context, image.GetColourPlane(), image.GetAlphaPlane(), sourceRect);
}

void BlitTintMask(BlitContext& context, const Surface& mask, const Rect& sourceRect) {
    // The colour comes from the context's tint, so a palette has no meaning here, and horizontal
    // mirroring is refused. fScaleY is not looked at.
    if (context.pPalette != nullptr || IsMirrored(context.fScaleX)) return;
    ClippedBlit k;
    if (!ClipToDestination(context, sourceRect, false, false, &k) || !SourceHolds(mask, k)) {
        return;
    }
    Loop(k, *context.pDestination, mask, mask, false, false,
         TintMask{context.uAlpha, context.uTint});
}
