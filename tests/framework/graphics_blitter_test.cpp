/*
 * Checks pixel copies between small in-memory planes: plain, keyed, alpha-weighted and tinted,
 * with clipping, mirroring and palettes. A Plane owns its bytes and gives the blitter a start
 * address, a pixel step and a row step, while its own accessors find bytes by separate arithmetic,
 * so a stepping error cannot cancel itself out. A typical test tags or fills the source, takes a
 * context aimed at the destination, changes a field or two, blits and reads the destination back.
 * The context points at the plane's surface, so the plane must outlive it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/graphics/blitter.h"

namespace {

// How a plane lies in memory; the blitter must give the same picture for all.
enum Layout { kPacked, kBottomUp, kRightToLeft, kRotated };

// A W x H plane of bpp-byte pixels in one of the layouts, with an independent
// way of reading pixel (x, y) back.
struct Plane {
    // Hands the surface the address of pixel (0, 0), the byte step to the next pixel and the byte
    // step to the next row; either step may be negative. A rotated 7 x 5 plane of 2-byte pixels
    // starts at byte 60 with steps -10 and 2, so pixel (6, 0) is at byte 0.
    Plane(int32_t w, int32_t h, int32_t bpp, Layout layout) : bytes(static_cast<size_t>(w) * h * bpp, 0), bpp(bpp), layout(layout) {
        geometry.iWidth = w;
        geometry.iHeight = h;
        // The surface points at this object's own geometry and bytes, so a Plane must stay where
        // it was built: a copy would still refer to the original.
        surface.pGeometry = &geometry;
        uint8_t* base = bytes.data();
        switch (layout) {
            case kPacked: surface.SetPixels(base, bpp, w * bpp); break;
            case kBottomUp: surface.SetPixels(base + (h - 1) * w * bpp, bpp, -w * bpp); break;
            case kRightToLeft: surface.SetPixels(base + (w - 1) * bpp, -bpp, w * bpp); break;
            // Columns of the picture are rows of memory, the last column first.
            case kRotated: surface.SetPixels(base + (w - 1) * h * bpp, -h * bpp, bpp); break;
        }
    }
    // Works out the byte offset from the layout alone, without the surface's steps, which makes it
    // an independent check on them. In the rotated 7 x 5 plane, pixel (0, 0) gives (6 * 5 + 0) * 2
    // = 60, matching the start address above.
    size_t Index(int32_t x, int32_t y) const {
        const int32_t w = geometry.iWidth, h = geometry.iHeight;
        switch (layout) {
            case kPacked: return (static_cast<size_t>(y) * w + x) * bpp;
            case kBottomUp: return (static_cast<size_t>(h - 1 - y) * w + x) * bpp;
            case kRightToLeft: return (static_cast<size_t>(y) * w + (w - 1 - x)) * bpp;
            case kRotated: return (static_cast<size_t>(w - 1 - x) * h + y) * bpp;
        }
        // The switch covers the four layouts; this return is there for the compiler.
        return 0;
    }
    // Two-byte pixels are put together low byte first; one-byte planes return the raw weight.
    uint16_t Get(int32_t x, int32_t y) const {
        const size_t i = Index(x, y);
        return bpp == 2 ? static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8) : bytes[i];
    }
    // On a one-byte plane the high byte of v is dropped, so weights must stay within 0 to 255.
    void Set(int32_t x, int32_t y, uint16_t v) {
        const size_t i = Index(x, y);
        bytes[i] = static_cast<uint8_t>(v);
        if (bpp == 2) bytes[i + 1] = static_cast<uint8_t>(v >> 8);
    }
    void Fill(uint16_t v) {
        for (int32_t y = 0; y < geometry.iHeight; ++y)
            for (int32_t x = 0; x < geometry.iWidth; ++x) Set(x, y, v);
    }
    std::vector<uint8_t> bytes;
    int32_t bpp;
    Layout layout;
    SurfaceGeometry geometry;
    Surface surface;
};

// A source whose every pixel says where it came from.
uint16_t Tag(int32_t x, int32_t y) { return static_cast<uint16_t>(0x100 + y * 16 + x); }

// Tags are unique while x stays below 16, since Tag(16, 0) equals Tag(0, 1); no source here is
// wider than 16. They start at 0x100, so a tag cannot be mistaken for the black background.
void TagPlane(Plane& p) {
    for (int32_t y = 0; y < p.geometry.iHeight; ++y)
        for (int32_t x = 0; x < p.geometry.iWidth; ++x) p.Set(x, y, Tag(x, y));
}

// Sets nothing but the target, leaving alpha, tint, key, scale and palette at their defaults. The
// rectangle is in destination pixels and may reach outside the plane.
BlitContext ContextFor(Plane& dest, Rect r) {
    BlitContext c;
    c.pDestination = &dest.surface;
    c.rDestination = r;
    return c;
}

const uint16_t kWhite = 0xFFFF;
const uint16_t kBlack = 0x0000;
const uint16_t kMagenta = 0xF81F;

}  // namespace

TEST(GraphicsBlitter, ContextStartsWhiteTintMagentaKeyOpaque) {
    BlitContext c;
    EXPECT_EQ(c.pDestination, nullptr);
    EXPECT_EQ(c.pPalette, nullptr);
    EXPECT_EQ(c.uAlpha, 255);
    EXPECT_EQ(c.uTint, 0xFFFF);
    EXPECT_EQ(c.uKey, 0xF81F);
    EXPECT_EQ(c.fScaleX, 1.0f);
    EXPECT_EQ(c.fScaleY, 1.0f);
    c.SetTint(255, 0, 0);
    EXPECT_EQ(c.uTint, 0xF800);
    // The tint is kept both as a packed pixel and as separate 8-bit channels, and SetTint must
    // update the two together.
    EXPECT_EQ(c.uTintR, 255);
    c.SetColourKey(0, 255, 0);
    EXPECT_EQ(c.uKey, 0x07E0);
    // Traced: 0x12 gives red 2, 0x34 gives green 13 and 0x56 gives blue 10, packed as 0x11AA.
    EXPECT_EQ(ToRgb565(0x12, 0x34, 0x56), ((0x12 >> 3) << 11) | ((0x34 & 0xFC) << 3) | (0x56 >> 3));
}

// The two weights are alpha and 255 - alpha. They add up to 255 while the shift divides by 256, so
// even equal colours lose a step: green gives (63 * 127 + 63 * 128) >> 8 = 62.
TEST(GraphicsBlitter, BlendIsFieldwiseWithTheInverseWeight) {
    // (31 * 128) >> 8 = 15 for red and blue, (63 * 128) >> 8 = 31 for green.
    EXPECT_EQ(BlendRgb565(kBlack, kWhite, 128), (15 << 11) | (31 << 5) | 15);
    // White over white at 128 falls short: (31*127 + 31*128) >> 8 = 30.
    EXPECT_EQ(BlendRgb565(kWhite, kWhite, 128), (30 << 11) | (62 << 5) | 30);
}

// Every layout pairing copies the same picture, from an offset source rect.
TEST(GraphicsBlitter, PlainCopyHonoursEveryLayout) {
    const Layout layouts[] = {kPacked, kBottomUp, kRightToLeft, kRotated};
    for (Layout ls : layouts) {
        for (Layout ld : layouts) {
            // The two planes differ in width and height, so using one plane's row step for the
            // other would scatter the picture.
            Plane src(7, 5, 2, ls), dst(9, 6, 2, ld);
            TagPlane(src);
            dst.Fill(kBlack);
            BlitContext c = ContextFor(dst, Rect{3, 2, 4, 3});
            // The source rectangle is 5 x 4 but the destination is 4 x 3, and the destination size
            // decides how much is copied. Pixel (3, 2) shows Tag(2, 1) and pixel (6, 4) shows
            // Tag(5, 3).
            BlitRect(c, src.surface, Rect{2, 1, 5, 4});
            for (int32_t y = 0; y < 6; ++y) {
                for (int32_t x = 0; x < 9; ++x) {
                    const bool in = x >= 3 && x < 7 && y >= 2 && y < 5;
                    ASSERT_EQ(dst.Get(x, y), in ? Tag(x - 3 + 2, y - 2 + 1) : kBlack)
                        << "src layout " << ls << " dst layout " << ld << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(GraphicsBlitter, BlitCopiesTheWholeSource) {
    Plane src(3, 2, 2, kPacked), dst(5, 5, 2, kPacked);
    TagPlane(src);
    BlitContext c = ContextFor(dst, Rect{1, 1, 3, 2});
    Blit(c, src.surface);
    EXPECT_EQ(dst.Get(1, 1), Tag(0, 0));
    EXPECT_EQ(dst.Get(3, 2), Tag(2, 1));
    // One column right of the 3 x 2 target; it keeps the zero a new Plane starts with.
    EXPECT_EQ(dst.Get(4, 2), 0);
}

TEST(GraphicsBlitter, BlendedCopyOfWhiteOverBlackAtHalf) {
    Plane src(2, 2, 2, kPacked), dst(2, 2, 2, kBottomUp);
    src.Fill(kWhite);
    BlitContext c = ContextFor(dst, Rect{0, 0, 2, 2});
    c.uAlpha = 128;
    BlitRect(c, src.surface, Rect{0, 0, 2, 2});
    EXPECT_EQ(dst.Get(1, 1), (15 << 11) | (31 << 5) | 15);
    c.uAlpha = 0;
    // Blackened again because the blend above left a grey; at alpha 0 nothing of the white source
    // may arrive.
    dst.Fill(kBlack);
    BlitRect(c, src.surface, Rect{0, 0, 2, 2});
    EXPECT_EQ(dst.Get(0, 0), kBlack);
}

TEST(GraphicsBlitter, KeyedCopyLeavesKeyPixels) {
    Plane src(3, 1, 2, kPacked), dst(3, 1, 2, kRotated);
    src.Set(0, 0, 0x1234);
    src.Set(1, 0, kMagenta);
    src.Set(2, 0, kWhite);
    // A background that equals neither the key nor a source pixel, so a skipped pixel can be told
    // from a written one.
    dst.Fill(0x0841);
    BlitContext c = ContextFor(dst, Rect{0, 0, 3, 1});
    BlitKeyed(c, src.surface, Rect{0, 0, 3, 1});
    EXPECT_EQ(dst.Get(0, 0), 0x1234);
    EXPECT_EQ(dst.Get(1, 0), 0x0841);
    EXPECT_EQ(dst.Get(2, 0), kWhite);

    // Blended keyed: the key still skips, the rest blends.
    dst.Fill(kBlack);
    // The key is tested on the source pixel itself. If magenta were blended first, pixel 1 would
    // no longer be black.
    c.uAlpha = 128;
    BlitKeyed(c, src.surface, Rect{0, 0, 3, 1});
    EXPECT_EQ(dst.Get(1, 0), kBlack);
    EXPECT_EQ(dst.Get(2, 0), (15 << 11) | (31 << 5) | 15);
}

TEST(GraphicsBlitter, KeyedCopyWithAPaletteLooksUpEntries) {
    // Source pixels are 16-bit indices, so the table needs 65536 entries to cover whatever index
    // turns up.
    std::vector<uint16_t> palette(65536, 0);
    palette[5] = 0xABCD;
    Plane src(2, 1, 2, kPacked), dst(2, 1, 2, kPacked);
    src.Set(0, 0, 5);
    src.Set(1, 0, kMagenta);
    dst.Fill(0x1111);
    BlitContext c = ContextFor(dst, Rect{0, 0, 2, 1});
    c.pPalette = palette.data();
    BlitKeyed(c, src.surface, Rect{0, 0, 2, 1});
    EXPECT_EQ(dst.Get(0, 0), 0xABCD);
    // The key is compared with the raw index, before the lookup. Entry 0xF81F of the palette is 0,
    // so looking it up would have written 0 over the 0x1111.
    EXPECT_EQ(dst.Get(1, 0), 0x1111);
    // Plain copies have no palette loop: nothing is drawn.
    dst.Fill(0x1111);
    BlitRect(c, src.surface, Rect{0, 0, 2, 1});
    EXPECT_EQ(dst.Get(0, 0), 0x1111);
}

TEST(GraphicsBlitter, AlphaPlaneWeights) {
    struct Case {
        // Weight for the whole blit, stored in the context's uAlpha.
        uint8_t t;
        // Weight from the alpha plane. The two combine as (a * t) >> 8: 100 and 200 give 20000 >>
        // 8 = 78.
        uint8_t a;
        uint16_t expected;
    } cases[] = {
        {255, 0, kBlack},
        {255, 255, kWhite},
        {255, 128, BlendRgb565(kBlack, kWhite, 128)},
        {128, 255, BlendRgb565(kBlack, kWhite, (255 * 128) >> 8)},
        {128, 1, kBlack},  // (1 * 128) >> 8 = 0: untouched
        {200, 100, BlendRgb565(kBlack, kWhite, (100 * 200) >> 8)},
    };
    // The row with both weights at 255 expects pure white. The general blend could not reach it,
    // as (31 * 255) >> 8 is 30, so full weight has to be a straight copy.
    for (const Case& k : cases) {
        Plane colour(1, 1, 2, kPacked), alpha(1, 1, 1, kPacked), dst(1, 1, 2, kPacked);
        colour.Fill(kWhite);
        alpha.Fill(k.a);
        BlitContext c = ContextFor(dst, Rect{0, 0, 1, 1});
        c.uAlpha = k.t;
        BlitWithAlphaPlane(c, colour.surface, alpha.surface, Rect{0, 0, 1, 1});
        EXPECT_EQ(dst.Get(0, 0), k.expected) << int(k.t) << " " << int(k.a);
    }
}

// Unlike the alpha plane, a tint mask has no straight copy at full weight: (255 * 255) >> 8 = 254,
// and (31 * 254) >> 8 = 30 in red and blue. Code that needs the exact colour cannot rely on a mask
// of 255.
TEST(GraphicsBlitter, TintMaskAtFullWeightStopsOneShort) {
    Plane mask(3, 1, 1, kRightToLeft), dst(3, 1, 2, kPacked);
    mask.Set(0, 0, 255);
    mask.Set(1, 0, 0);
    mask.Set(2, 0, 128);
    BlitContext c = ContextFor(dst, Rect{0, 0, 3, 1});
    c.SetTint(255, 255, 255);
    BlitTintMask(c, mask.surface, Rect{0, 0, 3, 1});
    EXPECT_EQ(dst.Get(0, 0), BlendRgb565(kBlack, kWhite, 254));
    EXPECT_NE(dst.Get(0, 0), kWhite);
    EXPECT_EQ(dst.Get(1, 0), kBlack);
    EXPECT_EQ(dst.Get(2, 0), BlendRgb565(kBlack, kWhite, (128 * 255) >> 8));
}

// Clipping at each edge of the destination, plain and mirrored.
TEST(GraphicsBlitter, ClipsAtEveryEdge) {
    struct Case {
        Rect dest;
        bool mirrorX;
    } cases[] = {
        {{-5, 1, 8, 3}, false}, {{4, 1, 8, 3}, false}, {{1, -2, 4, 4}, false},
        {{1, 3, 4, 4}, false},  {{-5, 1, 8, 3}, true}, {{4, 1, 8, 3}, true},
        {{-3, -3, 20, 20}, false}, {{-3, -1, 12, 20}, true},
    };
    for (const Case& k : cases) {
        Plane src(16, 16, 2, kPacked), dst(6, 5, 2, kBottomUp);
        TagPlane(src);
        dst.Fill(kBlack);
        BlitContext c = ContextFor(dst, k.dest);
        if (k.mirrorX) c.fScaleX = -1.0f;
        // This rectangle reaches past the 16 x 16 source, yet the copy must go ahead, because
        // clipping to the 6 x 5 destination comes first. Over these cases the farthest source
        // pixel needed is column 9, row 9.
        BlitRect(c, src.surface, Rect{1, 2, 16, 16});
        for (int32_t y = 0; y < 5; ++y) {
            for (int32_t x = 0; x < 6; ++x) {
                const bool in = x >= k.dest.iX && x < k.dest.iX + k.dest.iWidth && y >= k.dest.iY &&
                                y < k.dest.iY + k.dest.iHeight;
                // Column i of the unclipped rectangle shows source column 1 + i,
                // or, mirrored, 1 + (width - 1 - i).
                const int32_t i = x - k.dest.iX;
                // Mirrored, a cut on the left removes the right-hand source columns. With the box
                // at -5 and width 8, x = 0 is i = 5 and shows column 1 + 7 - 5 = 3.
                const int32_t sx = 1 + (k.mirrorX ? k.dest.iWidth - 1 - i : i);
                const int32_t sy = 2 + (y - k.dest.iY);
                ASSERT_EQ(dst.Get(x, y), in ? Tag(sx, sy) : kBlack)
                    << "case " << k.dest.iX << "," << k.dest.iY << " mirror " << k.mirrorX << " at " << x << "," << y;
            }
        }
    }
}

TEST(GraphicsBlitter, StartingFiveLeftSkipsFiveSourceColumns) {
    Plane src(10, 1, 2, kPacked), dst(10, 1, 2, kPacked);
    TagPlane(src);
    BlitContext c = ContextFor(dst, Rect{-5, 0, 10, 1});
    BlitRect(c, src.surface, Rect{0, 0, 10, 1});
    // The box spans -5 to 4, so x = 0 shows source column 5 and x = 4 shows column 9. Pixel 5 lies
    // just past the box and stays 0.
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(dst.Get(x, 0), Tag(x + 5, 0));
    EXPECT_EQ(dst.Get(5, 0), 0);
}

TEST(GraphicsBlitter, OnlyMinusOneMirrors) {
    Plane src(3, 1, 2, kPacked), dst(3, 1, 2, kPacked);
    TagPlane(src);
    BlitContext c = ContextFor(dst, Rect{0, 0, 3, 1});
    // Scales other than -1 are treated as 1: no stretching and no mirroring, so the three pixels
    // arrive in order.
    c.fScaleX = 0.5f;
    c.fScaleY = 2.0f;
    BlitRect(c, src.surface, Rect{0, 0, 3, 1});
    EXPECT_EQ(dst.Get(0, 0), Tag(0, 0));
    EXPECT_EQ(dst.Get(2, 0), Tag(2, 0));
    c.fScaleX = -1.0f;
    BlitRect(c, src.surface, Rect{0, 0, 3, 1});
    EXPECT_EQ(dst.Get(0, 0), Tag(2, 0));
    EXPECT_EQ(dst.Get(2, 0), Tag(0, 0));
}

TEST(GraphicsBlitter, AlphaPlaneMirroredBothWaysAndVerticallyClipped) {
    Plane colour(4, 4, 2, kPacked), alpha(4, 4, 1, kRotated), dst(4, 3, 2, kPacked);
    TagPlane(colour);
    // The weights are laid out differently from the colours, so the two planes must be mirrored
    // and clipped with their own steps. At 255 they let the tags through unblended.
    alpha.Fill(255);
    // The 4 x 4 box starts one row above a destination of 3 rows. Mirrored both ways, pixel (0, 0)
    // shows Tag(3, 2).
    BlitContext c = ContextFor(dst, Rect{0, -1, 4, 4});
    c.fScaleX = -1.0f;
    c.fScaleY = -1.0f;
    BlitWithAlphaPlane(c, colour.surface, alpha.surface, Rect{0, 0, 4, 4});
    // Row y of the unclipped 4 x 4 box (box row y + 1) shows source row
    // 3 - (y + 1); the cut top row is the last source row.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(dst.Get(x, y), Tag(3 - x, 2 - y)) << x << "," << y;
    // Vertical mirroring alone ignores it for plain copies.
    Plane d2(4, 4, 2, kPacked);
    BlitContext c2 = ContextFor(d2, Rect{0, 0, 4, 4});
    c2.fScaleY = -1.0f;
    BlitRect(c2, colour.surface, Rect{0, 0, 4, 4});
    EXPECT_EQ(d2.Get(1, 0), Tag(1, 0));
}

// Mirroring, blending and palettes are not supported in every combination. These seven must leave
// the destination alone rather than fall back to a simpler copy.
TEST(GraphicsBlitter, CombinationsMarkedNothingLeaveTheDestination) {
    Plane colour(2, 2, 2, kPacked), alpha(2, 2, 1, kPacked), dst(2, 2, 2, kPacked);
    colour.Fill(kWhite);
    alpha.Fill(255);
    std::vector<uint16_t> palette(65536, 0x1234);
    // The run argument is a plain function pointer, so the lambdas passed to it must not capture
    // anything.
    auto check = [&](const char* what, void (*run)(BlitContext&, Plane&, Plane&), float sx, float sy,
                     uint8_t t, bool withPalette) {
        // Starts from black again, so one check cannot hide behind or spoil the next.
        dst.Fill(kBlack);
        BlitContext c = ContextFor(dst, Rect{0, 0, 2, 2});
        c.fScaleX = sx;
        c.fScaleY = sy;
        c.uAlpha = t;
        if (withPalette) c.pPalette = palette.data();
        run(c, colour, alpha);
        // One pixel is enough: the source is white throughout, the weights are 255 and the palette
        // holds 0x1234 throughout, so drawing in either direction would change (0, 0).
        EXPECT_EQ(dst.Get(0, 0), kBlack) << what;
    };
    auto rect = [](BlitContext& c, Plane& s, Plane&) { BlitRect(c, s.surface, Rect{0, 0, 2, 2}); };
    auto keyed = [](BlitContext& c, Plane& s, Plane&) { BlitKeyed(c, s.surface, Rect{0, 0, 2, 2}); };
    auto withAlpha = [](BlitContext& c, Plane& s, Plane& a) {
        BlitWithAlphaPlane(c, s.surface, a.surface, Rect{0, 0, 2, 2});
    };
    auto tint = [](BlitContext& c, Plane&, Plane& a) { BlitTintMask(c, a.surface, Rect{0, 0, 2, 2}); };
    check("rect mirrored blended", rect, -1.0f, 1.0f, 128, false);
    check("keyed mirrored palette", keyed, -1.0f, 1.0f, 255, true);
    check("keyed blended palette", keyed, 1.0f, 1.0f, 128, true);
    check("alpha mirrored blended", withAlpha, -1.0f, 1.0f, 128, false);
    check("alpha vertical palette", withAlpha, 1.0f, -1.0f, 255, true);
    check("tint mirrored", tint, -1.0f, 1.0f, 255, false);
    check("tint palette", tint, 1.0f, 1.0f, 255, true);
}

TEST(GraphicsBlitter, NothingOutsideOrWithoutPixels) {
    Plane src(2, 2, 2, kPacked), dst(4, 4, 2, kPacked);
    src.Fill(kWhite);
    // The first four touch the plane without overlapping it: columns run 0 to 3, so a box at 4
    // starts too late and a box at -2 of width 2 ends too early. The last has no width.
    const Rect outside[] = {{4, 0, 2, 2}, {0, 4, 2, 2}, {-2, 0, 2, 2}, {0, -2, 2, 2}, {0, 0, 0, 2}};
    for (const Rect& r : outside) {
        BlitContext c = ContextFor(dst, r);
        BlitRect(c, src.surface, Rect{0, 0, 2, 2});
    }
    // Looks at the raw bytes instead of Get, so a stray write anywhere in the buffer is caught.
    for (uint8_t b : dst.bytes) ASSERT_EQ(b, 0);
    // A plane with no pixels (an image not loaded) is never read.
    Surface empty;
    // This rectangle lies inside the destination, so what stops the next three calls is the plane
    // without pixels, not clipping.
    BlitContext c = ContextFor(dst, Rect{0, 0, 2, 2});
    BlitRect(c, empty, Rect{0, 0, 2, 2});
    BlitTintMask(c, empty, Rect{0, 0, 2, 2});
    BlitWithAlphaPlane(c, src.surface, empty, Rect{0, 0, 2, 2});
    for (uint8_t b : dst.bytes) ASSERT_EQ(b, 0);
    // A source rectangle reaching past its plane is refused, not overrun.
    BlitRect(c, src.surface, Rect{1, 1, 2, 2});
    for (uint8_t b : dst.bytes) ASSERT_EQ(b, 0);
}
