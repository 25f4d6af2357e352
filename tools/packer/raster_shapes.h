// Drawing helpers shared by the packer's pictures: soft-edged shapes on a
// Raster, and the wood, slate and ivory faces of the skins.
#pragma once

#include <algorithm>
#include <cmath>

#include "tools/packer/ui_art.h"

namespace packer {
namespace shapes {

// ---- Shapes, filled with 4x4 samples per pixel for soft edges

struct RoundRect {
    float x, y, w, h, r;
};

inline bool InRoundRect(const RoundRect& q, float px, float py) {
    if (px < q.x || py < q.y || px >= q.x + q.w || py >= q.y + q.h) return false;
    const float r = std::min(q.r, std::min(q.w, q.h) / 2.0f);
    const float cx = std::clamp(px, q.x + r, q.x + q.w - r);
    const float cy = std::clamp(py, q.y + r, q.y + q.h - r);
    const float dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy <= r * r;
}

struct Box {
    float x0, y0, x1, y1;
};
constexpr Box kEverywhere{-1e6f, -1e6f, 1e6f, 1e6f};

// The share of pixel (x, y) inside the shape, from 4x4 samples. A convex
// shape that holds all four corners of the pixel holds all of it.
template <class Inside>
float Coverage(const Inside& inside, int x, int y, bool convex) {
    if (convex && inside(x + 0.01f, y + 0.01f) && inside(x + 0.99f, y + 0.01f) && inside(x + 0.01f, y + 0.99f) &&
        inside(x + 0.99f, y + 0.99f))
        return 1.0f;
    int hits = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            if (inside(x + (i + 0.5f) / 4.0f, y + (j + 0.5f) / 4.0f)) ++hits;
    return hits / 16.0f;
}

// Fills the shape, sampling only the pixels that box touches.
template <class Inside>
inline void FillShape(Raster& r, const Inside& inside, Rgba c, const Box& box = kEverywhere, bool convex = false) {
    const int ya = std::max(0, int(std::floor(box.y0))), yb = std::min(r.Height(), int(std::ceil(box.y1)) + 1);
    const int xa = std::max(0, int(std::floor(box.x0))), xb = std::min(r.Width(), int(std::ceil(box.x1)) + 1);
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) r.Blend(x, y, c, Coverage(inside, x, y, convex));
}

inline Box BoxOf(const RoundRect& q) { return {q.x, q.y, q.x + q.w, q.y + q.h}; }

inline void FillRoundRect(Raster& r, const RoundRect& q, Rgba c) {
    FillShape(r, [&q](float x, float y) { return InRoundRect(q, x, y); }, c, BoxOf(q), true);
}

// The ring between q and q inset by width: the outer cover less the inner.
inline void FillRing(Raster& r, const RoundRect& q, float width, Rgba c) {
    const RoundRect in{q.x + width, q.y + width, q.w - 2 * width, q.h - 2 * width, std::max(0.0f, q.r - width)};
    auto outer = [&q](float x, float y) { return InRoundRect(q, x, y); };
    auto inner = [&in](float x, float y) { return InRoundRect(in, x, y); };
    const Box b = BoxOf(q);
    const int ya = std::max(0, int(std::floor(b.y0))), yb = std::min(r.Height(), int(std::ceil(b.y1)) + 1);
    const int xa = std::max(0, int(std::floor(b.x0))), xb = std::min(r.Width(), int(std::ceil(b.x1)) + 1);
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) {
            const float cover = Coverage(outer, x, y, true) - Coverage(inner, x, y, true);
            if (cover > 0) r.Blend(x, y, c, cover);
        }
}

inline void FillTriangle(Raster& r, float x0, float y0, float x1, float y1, float x2, float y2, Rgba c) {
    FillShape(r,
              [=](float x, float y) {
                  auto side = [&](float ax, float ay, float bx, float by) {
                      return (bx - ax) * (y - ay) - (by - ay) * (x - ax);
                  };
                  const float a = side(x0, y0, x1, y1), b = side(x1, y1, x2, y2), d = side(x2, y2, x0, y0);
                  return (a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0);
              },
              c, {std::min({x0, x1, x2}), std::min({y0, y1, y2}), std::max({x0, x1, x2}), std::max({y0, y1, y2})}, true);
}

// A stroke of the given width from (x0, y0) to (x1, y1), round-ended.
inline void FillStroke(Raster& r, float x0, float y0, float x1, float y1, float width, Rgba c) {
    FillShape(r,
              [=](float x, float y) {
                  const float dx = x1 - x0, dy = y1 - y0;
                  const float len2 = dx * dx + dy * dy;
                  float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.0f;
                  t = std::clamp(t, 0.0f, 1.0f);
                  const float ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
                  return ex * ex + ey * ey <= width * width / 4.0f;
              },
              c,
              {std::min(x0, x1) - width, std::min(y0, y1) - width, std::max(x0, x1) + width,
               std::max(y0, y1) + width},
              true);
}

inline void FillDisc(Raster& r, float cx, float cy, float radius, Rgba c) {
    FillShape(r, [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; },
              c, {cx - radius, cy - radius, cx + radius, cy + radius}, true);
}

// ---- Palettes

constexpr Rgba Opaque(uint8_t r, uint8_t g, uint8_t b) { return Rgba{r, g, b, 255}; }

// The face of a raised part: outline, light top-left bevel, fill, dark
// bottom-right bevel.
struct Face {
    Rgba border, light, fill, dark;
};

enum State { kNormal = 1, kHighlighted = 2, kPressed = 4, kDisabled = 8, kFifth = 16 };

enum Material { kWood, kSlate, kIvory };

inline Face FaceOf(Material m, int state) {
    if (state == kDisabled)
        return {Opaque(150, 140, 128), Opaque(228, 222, 212), Opaque(208, 200, 188), Opaque(180, 172, 160)};
    switch (m) {
    case kSlate:
        if (state == kPressed)
            return {Opaque(22, 28, 34), Opaque(58, 72, 86), Opaque(44, 56, 68), Opaque(34, 44, 54)};
        if (state == kHighlighted || state == kFifth)
            return {Opaque(26, 32, 40), Opaque(124, 142, 158), Opaque(78, 96, 112), Opaque(48, 60, 72)};
        return {Opaque(26, 32, 40), Opaque(108, 126, 142), Opaque(62, 78, 92), Opaque(40, 50, 60)};
    case kIvory:
        if (state == kPressed)
            return {Opaque(104, 80, 56), Opaque(214, 202, 180), Opaque(222, 210, 188), Opaque(230, 220, 200)};
        if (state == kHighlighted || state == kFifth)
            return {Opaque(120, 96, 70), Opaque(255, 255, 250), Opaque(252, 246, 234), Opaque(214, 202, 182)};
        return {Opaque(120, 96, 70), Opaque(255, 252, 244), Opaque(242, 234, 218), Opaque(204, 192, 172)};
    case kWood:
    default:
        if (state == kPressed)
            return {Opaque(80, 50, 28), Opaque(170, 128, 84), Opaque(186, 144, 96), Opaque(206, 166, 118)};
        if (state == kHighlighted || state == kFifth)
            return {Opaque(92, 60, 34), Opaque(250, 232, 200), Opaque(232, 198, 150), Opaque(184, 142, 96)};
        return {Opaque(92, 60, 34), Opaque(242, 218, 178), Opaque(216, 176, 124), Opaque(170, 128, 82)};
    }
}

inline const Rgba kShadow{0, 0, 0, 80};
inline const Rgba kInk = Opaque(64, 40, 22);        // marks on wood
inline const Rgba kInkDisabled = Opaque(150, 140, 128);

inline Rgba InkOf(int state) { return state == kDisabled ? kInkDisabled : kInk; }

// A raised face over (x, y, w, h) with a soft drop shadow below and right
// (none when pressed: the part sits down).
inline void DrawFace(Raster& r, const RoundRect& q, const Face& f, bool shadow) {
    if (shadow) {
        FillRoundRect(r, {q.x + 2, q.y + 2, q.w, q.h, q.r}, Rgba{0, 0, 0, 50});
        FillRoundRect(r, {q.x + 1, q.y + 1, q.w, q.h, q.r}, kShadow);
    }
    FillRoundRect(r, q, f.border);
    FillRoundRect(r, {q.x + 1, q.y + 1, q.w - 2, q.h - 2, q.r - 1}, f.light);
    FillRoundRect(r, {q.x + 2, q.y + 2, q.w - 3, q.h - 3, q.r - 1}, f.dark);
    FillRoundRect(r, {q.x + 2, q.y + 2, q.w - 4, q.h - 4, q.r - 1.5f}, f.fill);
}

}  // namespace shapes
}  // namespace packer
