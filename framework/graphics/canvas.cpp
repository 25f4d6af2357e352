#include "framework/graphics/canvas.h"

#include <cmath>
#include <cstring>

#include "framework/graphics/blitter.h"
#include "framework/graphics/font.h"
#include "framework/graphics/image.h"
#include "framework/util/string.h"

Canvas::Canvas() : Canvas(kScreenWidth, kScreenHeight) {}

Canvas::Canvas(int32_t width, int32_t height)
    : iOriginX(0), iOriginY(0), iDepth(0), iOverflow(0), pOwnedPixels(nullptr) {
    Reset();
    Allocate(width, height);
    // A canvas of another size clips to itself, not to the screen.
    rClip = Rect{0, 0, width, height};
}

Canvas::~Canvas() { FreePixels(); }

void Canvas::Allocate(int32_t width, int32_t height) {
    geometry.iBytesPerPixel = 2;
    geometry.iWidth = width > 0 ? width : 0;
    geometry.iHeight = height > 0 ? height : 0;
    pGeometry = &geometry;
    pOwnedPixels = new uint8_t[static_cast<size_t>(geometry.iHeight) * geometry.iWidth * 2 + 2]();
    pPixels = pOwnedPixels;
    iPixelStep = 2;
    iRowStride = 2 * geometry.iWidth;
}

void Canvas::FreePixels() {
    if (pOwnedPixels != nullptr && pPixels == pOwnedPixels) pPixels = nullptr;
    delete[] pOwnedPixels;
    pOwnedPixels = nullptr;
}

void Canvas::Reset() {
    ResetState();
    auAlphaStack[0] = 255;
    for (int32_t i = 1; i < kCanvasAlphaStackSize; ++i) auAlphaStack[i] = 0;
    iDepth = 0;
    iOverflow = 0;
    rClip = kScreenRect;
}

void Canvas::ResetState() {
    fScaleX = 1.0f;
    fScaleY = 1.0f;
    uAlpha = 255;
    bKeyOn = 0;
    pPalette = nullptr;
    iReserved = 0;
    bLineDotted = 0;
    uColourR = uColourG = uColourB = 0;
    uKeyR = uKeyG = uKeyB = 0;
}

void Canvas::SetAlpha(uint8_t a) {
    uAlpha = static_cast<uint8_t>(auAlphaStack[iDepth] * a / 255);
}

void Canvas::SetColour(const Colour& colour) {
    uColourR = colour.Red();
    uColourG = colour.Green();
    uColourB = colour.Blue();
}

void Canvas::SetKeyColour(const Colour& colour) {
    uKeyR = colour.Red();
    uKeyG = colour.Green();
    uKeyB = colour.Blue();
    bKeyOn = 1;
}

void Canvas::PushState() {
    if (iDepth + 1 < kCanvasAlphaStackSize) {
        auAlphaStack[iDepth + 1] = uAlpha;
        ++iDepth;
    } else {
        // Deeper than the stack: the saved alpha is lost, the depth kept.
        ++iOverflow;
    }
    ResetState();
}

void Canvas::PopState() {
    uAlpha = auAlphaStack[iDepth];
    if (iOverflow > 0) {
        --iOverflow;
    } else if (iDepth > 0) {
        --iDepth;
    }
}

Rect Canvas::ClipWithSurface() const {
    return RectIntersection(Rect{0, 0, geometry.iWidth, geometry.iHeight}, rClip);
}

namespace {

bool InsideSurface(const Surface& s, const Rect& r) {
    if (s.pPixels == nullptr || r.iWidth <= 0 || r.iHeight <= 0) return false;
    const int32_t w = s.GetWidth();
    const int32_t h = s.GetHeight();
    return r.iX >= 0 && r.iY >= 0 && r.iX < w && r.iY < h &&
           static_cast<int64_t>(r.iX) + r.iWidth - 1 < w &&
           static_cast<int64_t>(r.iY) + r.iHeight - 1 < h;
}

inline uint16_t* At(const Surface& s, int32_t x, int32_t y) {
    return reinterpret_cast<uint16_t*>(s.PixelAddress(x, y));
}

inline uint16_t FillBlend(uint16_t d, uint16_t s, int32_t a) {
    int32_t out = 0;
    static const int32_t masks[3] = {0xF800, 0x07E0, 0x001F};
    for (int32_t mask : masks) {
        const int32_t df = d & mask;
        out |= (df + (((s & mask) - df) * a >> 8)) & mask;
    }
    return static_cast<uint16_t>(out);
}

}  // namespace

// Rows follow the row stride and pixels the pixel step, so a fill lands
// right on a plane with any layout.
void Canvas::FillRectOpaque(Surface& surface, const Rect& r, uint16_t value) {
    if (!InsideSurface(surface, r)) return;
    for (int32_t y = r.iY; y < r.iY + r.iHeight; ++y) {
        uint8_t* p = surface.PixelAddress(r.iX, y);
        for (int32_t x = 0; x < r.iWidth; ++x, p += surface.iPixelStep) {
            *reinterpret_cast<uint16_t*>(p) = value;
        }
    }
}

void Canvas::FillRectBlended(Surface& surface, const Rect& r, uint16_t value, uint8_t alpha) {
    if (!InsideSurface(surface, r)) return;
    for (int32_t y = r.iY; y < r.iY + r.iHeight; ++y) {
        uint8_t* p = surface.PixelAddress(r.iX, y);
        for (int32_t x = 0; x < r.iWidth; ++x, p += surface.iPixelStep) {
            uint16_t* d = reinterpret_cast<uint16_t*>(p);
            *d = FillBlend(*d, value, alpha);
        }
    }
}

void Canvas::FillRect(const Rect& r) {
    if (uAlpha == 0) return;
    Rect d{r.iX + iOriginX, r.iY + iOriginY, r.iWidth, r.iHeight};
    Point unused{0, 0};
    if (!ClipBlitRects(d, unused, ClipWithSurface())) return;
    const uint16_t value = ToRgb565(uColourR, uColourG, uColourB);
    if (uAlpha == 255) {
        FillRectOpaque(*this, d, value);
    } else {
        FillRectBlended(*this, d, value, uAlpha);
    }
}

void Canvas::DrawOutlineEdge(const Rect& edge, const Rect& clip, uint16_t value) {
    const Rect e = RectIntersection(clip, edge);
    if (RectIsEmpty(e)) return;
    if (uAlpha == 255) {
        FillRectOpaque(*this, e, value);
    } else {
        FillRectBlended(*this, e, value, uAlpha);
    }
}

// Each edge is cut to the clip on its own, so an outline crossing the clip
// keeps its visible part; every border pixel is written once.
void Canvas::DrawRectOutline(const Rect& r) {
    if (uAlpha == 0 || r.iWidth <= 0 || r.iHeight <= 0) return;
    const Rect d{r.iX + iOriginX, r.iY + iOriginY, r.iWidth, r.iHeight};
    const Rect clip = ClipWithSurface();
    if (RectIsEmpty(clip)) return;
    const uint16_t value = ToRgb565(uColourR, uColourG, uColourB);
    const int32_t right = d.iX + d.iWidth - 1;
    const int32_t bottom = d.iY + d.iHeight - 1;
    DrawOutlineEdge(Rect{d.iX, d.iY, 1, d.iHeight}, clip, value);
    if (right != d.iX) DrawOutlineEdge(Rect{right, d.iY, 1, d.iHeight}, clip, value);
    if (d.iWidth > 2) {
        DrawOutlineEdge(Rect{d.iX + 1, d.iY, d.iWidth - 2, 1}, clip, value);
        if (bottom != d.iY) DrawOutlineEdge(Rect{d.iX + 1, bottom, d.iWidth - 2, 1}, clip, value);
    }
}

void Canvas::DrawLine(Point p1, Point p2) {
    if (uAlpha != 255) return;
    p1.iX += iOriginX;
    p1.iY += iOriginY;
    p2.iX += iOriginX;
    p2.iY += iOriginY;
    const Rect clip = ClipWithSurface();
    if (RectIsEmpty(clip)) return;
    if (!ClipLine(p1, p2, clip)) return;
    DrawLineBresenham(*this, p1, p2, ToRgb565(uColourR, uColourG, uColourB), bLineDotted != 0,
                      clip);
}

void Canvas::DrawImage(Image& image, const Rect& r) {
    image.EnsureLoaded();
    const Surface& colour = image.GetColourPlane();
    const Surface& alpha = image.GetAlphaPlane();
    if (colour.pPixels == nullptr && alpha.pPixels == nullptr) return;

    const bool mirrorX = fScaleX == -1.0f;
    const bool mirrorY = fScaleY == -1.0f;
    const Rect d{r.iX + iOriginX, r.iY + iOriginY, r.iWidth, r.iHeight};
    const int32_t pw = image.GetPixelWidth();
    const int32_t ph = image.GetPixelHeight();
    const Point logical = image.GetSize();
    int32_t ox = image.GetFrameOffsetX();
    int32_t oy = image.GetFrameOffsetY();
    if (mirrorX) ox = logical.iX - ox - pw;
    if (mirrorY) oy = logical.iY - oy - ph;
    const Rect p{d.iX + ox, d.iY + oy, d.iWidth < pw ? d.iWidth : pw, d.iHeight < ph ? d.iHeight : ph};
    const Rect c = RectIntersection(p, rClip);
    if (RectIsEmpty(c)) return;

    int32_t sx, sy, sw, sh;
    if (image.IsStripFrame()) {
        const Rect c2 = RectIntersection(Rect{p.iX, p.iY, pw, ph}, rClip);
        sx = c2.iX - p.iX;
        sy = c2.iY - p.iY;
        sw = c2.iWidth;
        sh = c2.iHeight;
    } else {
        sx = c.iX - d.iX;
        sy = c.iY - d.iY;
        sw = c.iWidth;
        sh = c.iHeight;
    }
    if (mirrorX) sx = pw - sw - sx;
    if (mirrorY) sy = ph - sh - sy;

    BlitContext context;
    context.pDestination = this;
    context.rDestination = c;
    context.pPalette = pPalette;
    context.fScaleX = fScaleX;
    context.fScaleY = fScaleY;
    context.iReserved = iReserved;
    context.uAlpha = uAlpha;
    context.SetTint(uColourR, uColourG, uColourB);
    context.SetColourKey(uKeyR, uKeyG, uKeyB);
    const Rect source{sx, sy, sw, sh};
    if (colour.pPixels == nullptr) {
        BlitTintMask(context, alpha, source);
    } else if (alpha.pPixels == nullptr) {
        if (bKeyOn) {
            BlitKeyed(context, colour, source);
        } else {
            BlitRect(context, colour, source);
        }
    } else {
        BlitWithAlphaPlane(context, colour, alpha, source);
    }
}

void Canvas::DrawText(const char16_t* text, Point p, Font& font, int32_t length,
                      int16_t spacing) {
    if (text == nullptr) return;
    const Point at{p.iX + iOriginX, p.iY + iOriginY};
    font.DrawText(*this, at, rClip, text, GetColour(), length, spacing, uAlpha);
}

void Canvas::DrawText(const String& text, Point p, Font& font, int32_t length, int16_t spacing) {
    DrawText(text.GetBuffer(), p, font, length, spacing);
}

bool ClipBlitRects(Rect& dest, Point& sourceOffset, const Rect& clip) {
    const int32_t left = dest.iX > clip.iX ? dest.iX : clip.iX;
    const int32_t top = dest.iY > clip.iY ? dest.iY : clip.iY;
    const int64_t destRight = static_cast<int64_t>(dest.iX) + dest.iWidth;
    const int64_t clipRight = static_cast<int64_t>(clip.iX) + clip.iWidth;
    const int64_t destBottom = static_cast<int64_t>(dest.iY) + dest.iHeight;
    const int64_t clipBottom = static_cast<int64_t>(clip.iY) + clip.iHeight;
    const int64_t right = destRight < clipRight ? destRight : clipRight;
    const int64_t bottom = destBottom < clipBottom ? destBottom : clipBottom;
    sourceOffset.iX += left - dest.iX;
    sourceOffset.iY += top - dest.iY;
    dest.iX = left;
    dest.iY = top;
    dest.iWidth = right - left > 0 ? static_cast<int32_t>(right - left) : 0;
    dest.iHeight = bottom - top > 0 ? static_cast<int32_t>(bottom - top) : 0;
    return dest.iWidth > 0 && dest.iHeight > 0;
}

void CopySurfaceRect(Surface& target, const Rect& r, const Surface& source) {
    Rect c = RectIntersection(kScreenRect, r);
    if (source.pGeometry != nullptr) {
        c = RectIntersection(Rect{0, 0, source.GetWidth(), source.GetHeight()}, c);
    }
    if (RectIsEmpty(c) || target.pPixels == nullptr || source.pPixels == nullptr) return;
    const ptrdiff_t row = static_cast<ptrdiff_t>(source.GetWidth()) * 2;
    for (int32_t y = c.iY; y < c.iY + c.iHeight; ++y) {
        const ptrdiff_t at = y * row + static_cast<ptrdiff_t>(c.iX) * 2;
        std::memcpy(target.pPixels + at, source.pPixels + at, static_cast<size_t>(c.iWidth) * 2);
    }
}

bool ClipLine(Point& p1, Point& p2, const Rect& clip) {
    const double left = clip.iX;
    const double top = clip.iY;
    const double right = static_cast<double>(clip.iX) + clip.iWidth - 1;
    const double bottom = static_cast<double>(clip.iY) + clip.iHeight - 1;
    for (int pass = 0; pass < 2; ++pass) {
        if ((p1.iX < left && p2.iX < left) || (p1.iY < top && p2.iY < top) ||
            (p1.iX > right && p2.iX > right) || (p1.iY > bottom && p2.iY > bottom)) {
            return false;
        }
        const double s = (static_cast<double>(p2.iY) - p1.iY) / (static_cast<double>(p2.iX) - p1.iX);
        Point* ends[2] = {&p1, &p2};
        for (Point* e : ends) {
            double x = e->iX;
            double y = e->iY;
            if (x < left) {
                y += (left - x) * s;
                x = left;
            } else if (x > right) {
                y += (right - x) * s;
                x = right;
            }
            if (y < top) {
                x += (top - y) / s;
                y = top;
            } else if (y > bottom) {
                x += (bottom - y) / s;
                y = bottom;
            }
            // A vertical segment has an infinite slope; the clamps above
            // then leave its x alone. Anything not finite stays in range.
            if (!std::isfinite(x)) x = e->iX;
            if (!std::isfinite(y)) y = e->iY;
            e->iX = static_cast<int32_t>(x < -1e9 ? -1e9 : (x > 1e9 ? 1e9 : x));
            e->iY = static_cast<int32_t>(y < -1e9 ? -1e9 : (y > 1e9 ? 1e9 : y));
        }
    }
    // A segment that passes by a corner is still outside after both passes.
    return RectContainsPoint(clip, p1) && RectContainsPoint(clip, p2);
}

void DrawLineBresenham(Surface& surface, Point p1, Point p2, uint16_t value, bool dotted,
                       const Rect& bounds) {
    if (surface.pPixels == nullptr) return;
    if (p2.iX < p1.iX) {
        const Point t = p1;
        p1 = p2;
        p2 = t;
    }
    const int32_t dx = p2.iX - p1.iX;
    const int32_t dy = p2.iY > p1.iY ? p2.iY - p1.iY : p1.iY - p2.iY;
    const int32_t stepY = p2.iY >= p1.iY ? 1 : -1;
    int32_t x = p1.iX;
    int32_t y = p1.iY;
    int32_t error = 0;
    const int32_t count = dy < dx ? dx : dy;
    for (int32_t i = 0; i < count; ++i) {
        if ((!dotted || (i & 1) == 0) && RectContainsXY(bounds, x, y)) {
            *At(surface, x, y) = value;
        }
        if (dy < dx) {
            ++x;
            error += dy;
            if (error > dx) {
                y += stepY;
                error -= dx;
            }
        } else {
            y += stepY;
            error += dx;
            if (error > 0) {
                ++x;
                error -= dy;
            }
        }
    }
}
