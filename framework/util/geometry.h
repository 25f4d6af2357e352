// Integer points, rectangles with inclusive edges, margins, and a few
// number and bit helpers shared by the whole framework.
#pragma once

#include <cstdint>

struct Point {
    int32_t iX;
    int32_t iY;
};

// Edges are inclusive: the right edge is iX + iWidth - 1, the bottom edge
// iY + iHeight - 1. A rectangle with no positive width or height is empty.
struct Rect {
    int32_t iX;
    int32_t iY;
    int32_t iWidth;
    int32_t iHeight;
};

// The horizontal pair first.
struct Margins {
    int32_t iLeft;
    int32_t iRight;
    int32_t iTop;
    int32_t iBottom;
};

// Shared constants; the empty rectangle is the widgets' default rectangle.
extern const Rect kEmptyRect;
extern const Point kZeroPoint;

inline bool operator==(Point a, Point b) { return a.iX == b.iX && a.iY == b.iY; }
inline bool operator!=(Point a, Point b) { return !(a == b); }
inline Point operator+(Point a, Point b) { return Point{a.iX + b.iX, a.iY + b.iY}; }
inline Point operator-(Point a, Point b) { return Point{a.iX - b.iX, a.iY - b.iY}; }

inline bool operator==(const Rect& a, const Rect& b) {
    return a.iX == b.iX && a.iY == b.iY && a.iWidth == b.iWidth && a.iHeight == b.iHeight;
}
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

inline bool operator==(const Margins& a, const Margins& b) {
    return a.iLeft == b.iLeft && a.iRight == b.iRight && a.iTop == b.iTop && a.iBottom == b.iBottom;
}
inline bool operator!=(const Margins& a, const Margins& b) { return !(a == b); }

bool RectIsEmpty(const Rect& r);
int32_t RectRight(const Rect& r);   // inclusive
int32_t RectBottom(const Rect& r);  // inclusive

// (iX + iWidth / 2, iY + iHeight / 2), divisions truncating toward zero.
Point RectCenter(const Rect& r);
// Moves r so that RectCenter gives (x, y).
void RectSetCenter(Rect& r, int32_t x, int32_t y);
Point RectBottomRight(const Rect& r);
// Moves r (size kept) so that its bottom-right point is p.
void RectMoveBottomRightTo(Rect& r, Point p);
bool RectContainsXY(const Rect& r, int32_t x, int32_t y);
bool RectContainsPoint(const Rect& r, Point p);
// Move the left / top edge and keep the right / bottom edge.
void RectSetLeft(Rect& r, int32_t x);
void RectSetTop(Rect& r, int32_t y);

// a empty -> b; b empty -> a; else the bounding rectangle.
Rect RectUnion(const Rect& a, const Rect& b);
// Either empty -> all zero; else b clipped to a (size 0 when they miss).
Rect RectIntersection(const Rect& a, const Rect& b);
// a less b when b is a whole band along one side of a; else a unchanged.
Rect RectSubtract(const Rect& a, const Rect& b);
// (iX - d, iY - d, iWidth + 2d, iHeight + 2d).
Rect RectInflate(const Rect& r, int32_t d);
bool RectIntersects(const Rect& a, const Rect& b);
// In place: shrink by / grow by the margins.
void RectDeflateByMargins(Rect& r, const Margins& m);
void RectInflateByMargins(Rect& r, const Margins& m);

// 0 for x < 1; else 20 Newton steps from x / 2 (no early exit, so values just
// below a square land where the alternation ends).
int32_t IntSqrt(int32_t x);

// Bit i of an array of 32-bit words: bit i & 31 of word i >> 5 (i >= 0).
bool TestBit(const uint32_t* words, int32_t i);
void SetBit(uint32_t* words, int32_t i, bool on);
