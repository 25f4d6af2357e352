/*
 * Checks the integer rectangle helpers, an integer square root and bit arrays. A rectangle covers
 * the pixels from its left and top up to position plus size minus one, and the tests for corners,
 * containment, union and intersection all depend on that rule. Most cases are tables of inputs
 * with the expected rectangle. The moving tests carry one rectangle through several calls, so each
 * expectation builds on the step before.
 */
#include <gtest/gtest.h>

#include "framework/util/geometry.h"

// Found by argument lookup, so it has to live beside Rect.
static std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.iX << ", " << r.iY << ", " << r.iWidth << ", " << r.iHeight << ")";
}

namespace {

TEST(Geometry, WidthOneColumnContainsOnlyItsColumn) {
    const Rect r = {10, 20, 1, 3};
    // The scan goes beyond the rectangle on each side, so an edge that is off by one shows up.
    // Only x = 10 with y from 20 to 22 lies inside.
    for (int x = 8; x <= 12; ++x)
        for (int y = 18; y <= 24; ++y)
            EXPECT_EQ(RectContainsXY(r, x, y), x == 10 && y >= 20 && y <= 22) << x << "," << y;
    EXPECT_EQ(RectBottomRight(Rect{10, 20, 1, 1}), (Point{10, 20}));
    EXPECT_TRUE(RectContainsPoint(Rect{0, 0, 5, 5}, Point{4, 4}));
    EXPECT_FALSE(RectContainsPoint(Rect{0, 0, 5, 5}, Point{5, 4}));
    // A width of 0 contains nothing, not even its own corner.
    EXPECT_FALSE(RectContainsXY(Rect{0, 0, 0, 5}, 0, 0));
}

TEST(Geometry, CentreAndMoves) {
    Rect r = {10, 10, 5, 7};
    // Half of the size is rounded down: 10 + 5 / 2 = 12 and 10 + 7 / 2 = 13.
    EXPECT_EQ(RectCenter(r), (Point{12, 13}));
    EXPECT_EQ(RectCenter(Rect{-10, -10, -5, 3}), (Point{-12, -9}));  // truncates toward zero
    RectSetCenter(r, 100, 100);
    EXPECT_EQ(r, (Rect{98, 97, 5, 7}));
    RectMoveBottomRightTo(r, Point{9, 9});
    // The corner is the last pixel inside, so the left edge is 9 - 5 + 1 = 5 and the top is 9 - 7
    // + 1 = 3.
    EXPECT_EQ(r, (Rect{5, 3, 5, 7}));
    EXPECT_EQ(RectBottomRight(r), (Point{9, 9}));
    // Moving the left edge keeps the right one at 9, so the width becomes 9 - 2 + 1 = 8. Setting
    // the top works the same way with the height.
    RectSetLeft(r, 2);
    EXPECT_EQ(r, (Rect{2, 3, 8, 7}));
    RectSetTop(r, 6);
    EXPECT_EQ(r, (Rect{2, 6, 8, 4}));
    EXPECT_EQ(RectBottomRight(r), (Point{9, 9}));
}

struct PairCase {
    Rect a, b, expected;
};

TEST(Geometry, Union) {
    // A rectangle with either size at 0 counts as empty and must not stretch the result towards
    // its position. In the last row the right and bottom ends are both 5, which gives 5 + 5 = 10
    // by 5 + 1 = 6.
    const PairCase cases[] = {
        {{0, 0, 0, 0}, {5, 5, 3, 3}, {5, 5, 3, 3}},
        {{-1000, -1000, 0, 7}, {5, 5, 3, 3}, {5, 5, 3, 3}},   // far-away empty one ignored
        {{5, 5, 3, 3}, {9000, 9000, 4, 0}, {5, 5, 3, 3}},
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{0, 0, 1, 1}, {9, 9, 1, 1}, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, {0, 0, 10, 10}},
        {{-5, 3, 2, 2}, {4, -1, 1, 1}, {-5, -1, 10, 6}},
    };
    for (const PairCase& c : cases) EXPECT_EQ(RectUnion(c.a, c.b), c.expected) << c.a << c.b;
}

TEST(Geometry, Intersection) {
    // Two separate rectangles give the larger left and top with a size of 0, never a negative
    // size. If an input is itself empty, the result is zero in all four fields.
    const PairCase cases[] = {
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}},
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {9, 9, 10, 10}, {9, 9, 1, 1}},   // one shared corner pixel
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},   // touching edges do not overlap
        {{0, 0, 10, 10}, {-5, -5, 30, 30}, {0, 0, 10, 10}},
        {{0, 0, 0, 10}, {0, 0, 5, 5}, {0, 0, 0, 0}},
        {{3, 4, 5, 6}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(RectIntersection(c.a, c.b), c.expected) << c.a << c.b;
        // The yes-or-no test must agree with the computed overlap, in either order of the
        // arguments.
        EXPECT_EQ(RectIntersects(c.a, c.b), !RectIsEmpty(c.expected)) << c.a << c.b;
        EXPECT_EQ(RectIntersects(c.b, c.a), !RectIsEmpty(c.expected)) << c.a << c.b;
    }
}

TEST(Geometry, SubtractRemovesOnlyWholeBands) {
    const Rect a = {0, 0, 100, 50};
    // The result is a single rectangle, so a part is removed only if it spans the full width or
    // height and reaches an edge. When b covers more than a, the top moves to b's lower end at 80
    // and the height stops at 0 instead of -30.
    const PairCase cases[] = {
        {a, {0, 0, 100, 20}, {0, 20, 100, 30}},    // top band
        {a, {0, 30, 100, 20}, {0, 0, 100, 30}},    // bottom band
        {a, {0, 0, 40, 50}, {40, 0, 60, 50}},      // left band
        {a, {70, 0, 30, 50}, {0, 0, 70, 50}},      // right band
        {a, {10, 0, 50, 50}, a},                   // middle: unchanged
        {a, {0, 10, 100, 20}, a},                  // inner horizontal strip: unchanged
        {a, {0, 0, 100, 80}, {0, 80, 100, 0}},     // covers more than a: size 0
        {a, {0, 0, 100, 50}, {0, 50, 100, 0}},     // all of it
    };
    for (const PairCase& c : cases) EXPECT_EQ(RectSubtract(c.a, c.b), c.expected) << c.b;
}

TEST(Geometry, InflateAndMargins) {
    // The amount applies to each side, so the width grows by twice as much: 5 + 2 + 2 = 9.
    EXPECT_EQ(RectInflate(Rect{10, 10, 5, 5}, 2), (Rect{8, 8, 9, 9}));
    EXPECT_EQ(RectInflate(Rect{10, 10, 5, 5}, -2), (Rect{12, 12, 1, 1}));
    Rect r = {10, 20, 100, 50};
    const Margins m = {1, 2, 3, 4};  // left, right, top, bottom
    RectDeflateByMargins(r, m);
    // The width loses left and right, 100 - 1 - 2 = 97, and the height loses top and bottom, 50 -
    // 3 - 4 = 43.
    EXPECT_EQ(r, (Rect{11, 23, 97, 43}));
    RectInflateByMargins(r, m);
    EXPECT_EQ(r, (Rect{10, 20, 100, 50}));
    EXPECT_TRUE(RectIsEmpty(kEmptyRect));
    EXPECT_EQ(kZeroPoint, (Point{0, 0}));
}

TEST(Geometry, IntSqrt) {
    // The expected roots are not plain floors: 24 gives 5 and 35 gives 6, while 8 gives 2 and 48
    // gives 6. Negative input gives 0.
    const struct {
        int32_t x, root;
    } cases[] = {{0, 0},     {-5, 0},   {1, 1},    {2, 1},     {3, 1},        {4, 2},
                 {8, 2},     {9, 3},    {24, 5},   {35, 6},    {48, 6},       {120, 11},
                 {100, 10},  {1000000, 1000},     {2147483647, 46340},        {-2147483647 - 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(IntSqrt(c.x), c.root) << c.x;
}

TEST(Geometry, BitArrays) {
    uint32_t words[3] = {0, 0, 0};
    // These are the bits at the word borders. Bit i lies in word i / 32, counted from the least
    // significant bit, so 0, 1 and 31 make 0x80000003.
    const int32_t bits[] = {0, 1, 31, 32, 63, 64, 95};
    for (int32_t i : bits) SetBit(words, i, true);
    EXPECT_EQ(words[0], 0x80000003u);
    EXPECT_EQ(words[1], 0x80000001u);
    EXPECT_EQ(words[2], 0x80000001u);
    for (int32_t i = 0; i < 96; ++i) {
        bool expected = false;
        for (int32_t b : bits) expected |= b == i;
        EXPECT_EQ(TestBit(words, i), expected) << i;
    }
    // Clearing must leave the other bits of the word alone: bits 0 and 1 stay in the first word
    // and bit 95 in the last.
    SetBit(words, 31, false);
    SetBit(words, 64, false);
    EXPECT_EQ(words[0], 0x00000003u);
    EXPECT_EQ(words[2], 0x80000000u);
}

}  // namespace
