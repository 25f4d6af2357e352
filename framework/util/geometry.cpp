/*
 * Integer rectangle arithmetic, plus a square root and bit arrays. A rectangle is a corner and a
 * size, and its right and bottom edges are the last pixels inside it, hence the +1 and -1
 * throughout. Zero or negative sizes count as empty; union, intersection and the overlap test
 * check for that first, because the edges of an empty rectangle mean nothing.
 */
#include "framework/util/geometry.h"

const Rect kEmptyRect = {0, 0, 0, 0};
const Point kZeroPoint = {0, 0};

bool RectIsEmpty(const Rect& r) { return r.iWidth <= 0 || r.iHeight <= 0; }

// The last column inside: x 10 and width 5 cover columns 10 to 14.
int32_t RectRight(const Rect& r) { return r.iX + r.iWidth - 1; }

int32_t RectBottom(const Rect& r) { return r.iY + r.iHeight - 1; }

Point RectCenter(const Rect& r) { return Point{r.iX + r.iWidth / 2, r.iY + r.iHeight / 2}; }

// Uses the same halving as RectCenter, so the centre reads back exactly: width 5 centred on 10
// starts at 8, and 8 + 2 is 10.
void RectSetCenter(Rect& r, int32_t x, int32_t y) {
    r.iX = x - r.iWidth / 2;
    r.iY = y - r.iHeight / 2;
}

Point RectBottomRight(const Rect& r) { return Point{RectRight(r), RectBottom(r)}; }

void RectMoveBottomRightTo(Rect& r, Point p) {
    r.iX = p.iX - r.iWidth + 1;
    r.iY = p.iY - r.iHeight + 1;
}

bool RectContainsXY(const Rect& r, int32_t x, int32_t y) {
    return r.iX <= x && x <= RectRight(r) && r.iY <= y && y <= RectBottom(r);
}

bool RectContainsPoint(const Rect& r, Point p) { return RectContainsXY(r, p.iX, p.iY); }

// Moves the left edge while the right one stays: x 10, width 20 set to 15 gives width 15, and both
// end at column 29. An x beyond the right edge leaves an empty rectangle.
void RectSetLeft(Rect& r, int32_t x) {
    r.iWidth += r.iX - x;
    r.iX = x;
}

void RectSetTop(Rect& r, int32_t y) {
    r.iHeight += r.iY - y;
    r.iY = y;
}

Rect RectUnion(const Rect& a, const Rect& b) {
    if (RectIsEmpty(a)) return b;
    if (RectIsEmpty(b)) return a;
    Rect u;
    u.iX = a.iX < b.iX ? a.iX : b.iX;
    u.iY = a.iY < b.iY ? a.iY : b.iY;
    int32_t right = RectRight(a) > RectRight(b) ? RectRight(a) : RectRight(b);
    int32_t bottom = RectBottom(a) > RectBottom(b) ? RectBottom(a) : RectBottom(b);
    u.iWidth = right - u.iX + 1;
    u.iHeight = bottom - u.iY + 1;
    return u;
}

Rect RectIntersection(const Rect& a, const Rect& b) {
    if (RectIsEmpty(a) || RectIsEmpty(b)) return kEmptyRect;
    Rect c;
    c.iX = b.iX < a.iX ? a.iX : b.iX;
    c.iY = b.iY < a.iY ? a.iY : b.iY;
    int32_t right = RectRight(b) > RectRight(a) ? RectRight(a) : RectRight(b);
    int32_t bottom = RectBottom(b) > RectBottom(a) ? RectBottom(a) : RectBottom(b);
    c.iWidth = right - c.iX + 1;
    c.iHeight = bottom - c.iY + 1;
    // A gap between the inputs gives a negative size: columns 0 to 9 against 20 to 29 give 9 - 20
    // + 1 = -10, stored as 0. The position may then be non-zero, so test the result with
    // RectIsEmpty.
    if (c.iWidth < 0) c.iWidth = 0;
    if (c.iHeight < 0) c.iHeight = 0;
    return c;
}

// Cuts b off one side of a when the remainder is a single rectangle: b must share a full side and
// its extent with a. Removing the top 4 rows of a 10 by 10 square at the origin leaves y 4, height
// 6.
Rect RectSubtract(const Rect& a, const Rect& b) {
    Rect s = a;
    const bool sameColumns = a.iX == b.iX && a.iWidth == b.iWidth;
    const bool sameRows = a.iY == b.iY && a.iHeight == b.iHeight;
    if (sameColumns && a.iY == b.iY) {
        s.iY = RectBottom(b) + 1;
        s.iHeight = RectBottom(a) - s.iY + 1;
    } else if (sameColumns && RectBottom(a) == RectBottom(b)) {
        s.iHeight = b.iY - a.iY;
    } else if (sameRows && a.iX == b.iX) {
        s.iX = RectRight(b) + 1;
        s.iWidth = RectRight(a) - s.iX + 1;
    } else if (sameRows && RectRight(a) == RectRight(b)) {
        s.iWidth = b.iX - a.iX;
    } else {
        // Any other overlap returns a whole, so the result may still cover b.
        return a;
    }
    // When b reaches past the far side of a, the remainder would be negative; it becomes empty.
    if (s.iWidth < 0) s.iWidth = 0;
    if (s.iHeight < 0) s.iHeight = 0;
    return s;
}

Rect RectInflate(const Rect& r, int32_t d) {
    return Rect{r.iX - d, r.iY - d, r.iWidth + 2 * d, r.iHeight + 2 * d};
}

bool RectIntersects(const Rect& a, const Rect& b) {
    if (RectIsEmpty(a) || RectIsEmpty(b)) return false;
    return a.iX <= RectRight(b) && b.iX <= RectRight(a) && a.iY <= RectBottom(b) &&
           b.iY <= RectBottom(a);
}

void RectDeflateByMargins(Rect& r, const Margins& m) {
    r.iX += m.iLeft;
    r.iY += m.iTop;
    r.iWidth -= m.iLeft + m.iRight;
    r.iHeight -= m.iTop + m.iBottom;
}

void RectInflateByMargins(Rect& r, const Margins& m) {
    r.iX -= m.iLeft;
    r.iY -= m.iTop;
    r.iWidth += m.iLeft + m.iRight;
    r.iHeight += m.iTop + m.iBottom;
}

// Newton's iteration from x / 2. For 100 it runs 50, 26, 14, 10 and stays there. Values below 1
// give 0.
int32_t IntSqrt(int32_t x) {
    if (x < 1) return 0;
    int32_t r = x / 2;
    for (int step = 0; step < 20; ++step) {
        // For x = 1 the starting value is 0, which would divide by zero.
        if (r == 0) r = 1;
        // r >= 1 and x / r <= x, so the sum stays below 2^31 + x / 2.
        r = static_cast<int32_t>((static_cast<int64_t>(r) + x / r) / 2);
    }
    return r;
}

// Bit 37 is bit 5 of word 1. The index is not checked, so the caller must keep it within the
// array.
bool TestBit(const uint32_t* words, int32_t i) {
    const uint32_t u = static_cast<uint32_t>(i);
    return (words[u >> 5] >> (u & 31)) & 1u;
}

void SetBit(uint32_t* words, int32_t i, bool on) {
    const uint32_t u = static_cast<uint32_t>(i);
    const uint32_t mask = 1u << (u & 31);
    if (on)
        words[u >> 5] |= mask;
    else
        words[u >> 5] &= ~mask;
}
