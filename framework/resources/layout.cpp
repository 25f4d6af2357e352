/*
 * Holds the layout values as one static block that is seen both as points followed by rectangles
 * and as a flat run of 180 integers. ReadLayoutSection fills it from the pack, and GetLayoutValue
 * reads it by flat index.
 */
#include "framework/resources/layout.h"

#include <cstddef>
#include <cstring>

#include "framework/resources/pack.h"

namespace {

struct LayoutArea {
    LayoutPoints points;
    LayoutRects rects;
};

// These checks keep both views in step: 60 point values, 7 rectangles of 4 and 92 loose values
// make 180, so flat index 60 is the first value of rectangle 0. Padding or a reordered member
// would shift the indices.
static_assert(sizeof(Rect) == 16, "a layout rectangle is four values");
static_assert(sizeof(LayoutPoints) == 4 * kLayoutPointValueCount, "points are packed");
static_assert(sizeof(LayoutArea) == 4 * kLayoutValueCount, "the area holds 180 values");
static_assert(offsetof(LayoutArea, rects) == 4 * kLayoutPointValueCount, "rects follow points");

LayoutArea s_layout;  // zero-initialised

}  // namespace

LayoutPoints* g_pLayoutPoints = &s_layout.points;
LayoutRects* g_pLayoutRects = &s_layout.rects;

void ClearLayoutArea() { memset(&s_layout, 0, sizeof s_layout); }

int32_t GetLayoutValue(int32_t index) {
    if (index < 0 || index >= kLayoutValueCount)
        return 0;
    int32_t value;
    memcpy(&value, reinterpret_cast<const uint8_t*>(&s_layout) + 4 * index, 4);
    return value;
}

bool ReadLayoutSection(InputStream& stream, uint32_t packSize) {
    if (!PackHasBytes(stream, packSize, 12))
        return false;
    stream.ReadUInt32();
    stream.ReadUInt32();
    uint32_t n = stream.ReadUInt32();
    // The product is 64-bit; in 32 bits a count of 0x40000001 would wrap to 4 bytes and pass.
    if (!PackHasBytes(stream, packSize, 4ull * n))
        return false;
    // More values than the area holds would overrun it: keep the first 180.
    uint32_t kept = n < static_cast<uint32_t>(kLayoutValueCount) ? n : kLayoutValueCount;
    uint8_t bytes[4 * kLayoutValueCount];
    // Read into a local buffer first, so a failed read leaves the area unchanged.
    if (kept && !stream.Read(bytes, 4 * kept))
        return false;
    for (uint32_t i = 0; i < kept; ++i) {
        const uint8_t* p = bytes + 4 * i;
        uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                     (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        memcpy(reinterpret_cast<uint8_t*>(&s_layout) + 4 * i, &v, 4);
    }
    uint64_t rest = 4ull * (n - kept);
    // Skip takes a signed count, hence steps of at most 1 GB. With n = 200, the 20 surplus values
    // are one step of 80 bytes.
    while (rest) {
        uint32_t step = rest > 0x40000000u ? 0x40000000u : static_cast<uint32_t>(rest);
        stream.Skip(static_cast<int32_t>(step));
        rest -= step;
    }
    stream.Tell();
    return true;
}
