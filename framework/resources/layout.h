// The pack's layout values: one area of 180 i32 that the screens index to
// place widgets (a point or a size is two values, a rectangle four).
#pragma once

#include <cstdint>

#include "framework/resources/stream.h"
#include "framework/util/geometry.h"

constexpr int32_t kLayoutValueCount = 180;
constexpr int32_t kLayoutPointValueCount = 60;
constexpr int32_t kLayoutRectCount = 7;
constexpr int32_t kLayoutRectValueCount = 92;

struct LayoutPoints {
    int32_t aValues[kLayoutPointValueCount];  // read as x, y pairs
};

struct LayoutRects {
    Rect aRects[kLayoutRectCount];
    int32_t aValues[kLayoutRectValueCount];
};

// The start of the area, and the rest of it directly behind.
extern LayoutPoints* g_pLayoutPoints;
extern LayoutRects* g_pLayoutRects;

// Sets every value of the area to 0.
void ClearLayoutArea();
// The area as 180 consecutive values.
int32_t GetLayoutValue(int32_t index);

// u32, u32, u32 n, then n values. At most 180 are kept (the area's size);
// any beyond are skipped; values not given stay as they were (0 from the
// start). False when the values run past the end of a pack of packSize bytes.
bool ReadLayoutSection(InputStream& stream, uint32_t packSize);
