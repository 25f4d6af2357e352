// The drawing context every widget receives: a 16-bit surface plus origin,
// clip, colour, alpha (with a stack for nested widgets), colour key,
// mirroring and an optional palette.
#pragma once

#include <cstdint>

#include "framework/graphics/colour.h"
#include "framework/graphics/surface.h"
#include "framework/util/geometry.h"

class Image;
class Font;
class String;

// The logical screen that canvases, dirty rectangles and presentation share.
constexpr int32_t kScreenWidth = 320;
constexpr int32_t kScreenHeight = 240;
constexpr Rect kScreenRect{0, 0, kScreenWidth, kScreenHeight};

// Saved alphas of nested PushState calls; deeper pushes are clamped.
constexpr int32_t kCanvasAlphaStackSize = 20;

class Canvas : public Surface {
public:
    // A packed screen-sized canvas with a buffer of its own.
    Canvas();
    // The same at another size (off-screen work and tests).
    Canvas(int32_t width, int32_t height);
    ~Canvas();

    void FreePixels();
    void Reset();
    void ResetState();
    Surface& AsSurface() { return *this; }
    const SurfaceGeometry& GetSurfaceGeometry() const { return geometry; }

    // State.
    void SetAlpha(uint8_t a);
    uint8_t GetAlpha() const { return uAlpha; }
    void SetColour(const Colour& colour);
    Colour GetColour() const { return Colour(uColourR, uColourG, uColourB); }
    void SetKeyColour(const Colour& colour);
    bool IsKeyOn() const { return bKeyOn != 0; }
    void SetScaleX(float f) { fScaleX = f; }
    void SetScaleY(float f) { fScaleY = f; }
    void SetPalette(const uint16_t* palette) { pPalette = palette; }
    void PushState();
    void PopState();
    int32_t GetDepth() const { return iDepth; }
    void SetClipRect(const Rect& r) { rClip = r; }
    const Rect& GetClipRect() const { return rClip; }
    Point GetOrigin() const { return Point{iOriginX, iOriginY}; }
    void SetOrigin(Point p) {
        iOriginX = p.iX;
        iOriginY = p.iY;
    }
    void MoveOrigin(int32_t dx, int32_t dy) {
        iOriginX += dx;
        iOriginY += dy;
    }

    // Drawing, in widget coordinates (the origin is added first).
    void FillRect(const Rect& r);
    void DrawRectOutline(const Rect& r);
    void DrawLine(Point p1, Point p2);
    void DrawImage(Image& image, const Rect& r);
    // length -1: the whole zero-terminated text.
    void DrawText(const char16_t* text, Point p, Font& font, int32_t length, int16_t spacing);
    void DrawText(const String& text, Point p, Font& font, int32_t length, int16_t spacing);

    // Whole-rectangle writes; nothing unless r lies inside the surface, whose
    // size comes from its geometry (a surface without one holds nothing).
    static void FillRectOpaque(Surface& surface, const Rect& r, uint16_t value);
    static void FillRectBlended(Surface& surface, const Rect& r, uint16_t value, uint8_t alpha);

private:
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    void Allocate(int32_t width, int32_t height);
    Rect ClipWithSurface() const;
    void DrawOutlineEdge(const Rect& edge, const Rect& clip, uint16_t value);

    int32_t iOriginX;
    int32_t iOriginY;
    uint8_t auAlphaStack[kCanvasAlphaStackSize];
    int32_t iDepth;
    // Pushes beyond the stack's depth, so their pops stay balanced.
    int32_t iOverflow;
    Rect rClip;
    uint8_t bKeyOn;
    uint8_t uAlpha;
    float fScaleX;
    float fScaleY;
    int32_t iReserved;
    uint8_t bLineDotted;
    uint8_t uColourR, uColourG, uColourB;
    uint8_t uKeyR, uKeyG, uKeyB;
    const uint16_t* pPalette;
    SurfaceGeometry geometry;
    uint8_t* pOwnedPixels;
};

// Trims dest to clip and moves the source offset by what was cut from the
// left and top; true when something remains.
bool ClipBlitRects(Rect& dest, Point& sourceOffset, const Rect& clip);

// Copies r (cut to the screen) row by row between two packed planes of the
// source's width.
void CopySurfaceRect(Surface& target, const Rect& r, const Surface& source);

// Clips the segment to clip (inclusive edges) in floating point; false when
// it lies wholly outside.
bool ClipLine(Point& p1, Point& p2, const Rect& clip);
// Plots from the endpoint with the smaller x, stepping right; the far end is
// not plotted. Pixels outside bounds are skipped.
void DrawLineBresenham(Surface& surface, Point p1, Point p2, uint16_t value, bool dotted,
                       const Rect& bounds);
