/*
 * Checks the drawing canvas and its helpers: colour packing, the alpha stack, fills, outlines,
 * lines, clipping, surface copies and images. Tests set state on a Canvas (colour, alpha, origin,
 * clip, key, scale), make a drawing call and read pixels back by surface coordinates, past the
 * origin and clip. Drawing passes through that shared state, so the order of setters and draws
 * matters: a clip, origin or alpha set earlier still applies to later calls in the same test. Most
 * checks count pixels of a value, so stray drawing elsewhere shows as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/graphics/blitter.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"

namespace {

// Takes surface coordinates and ignores origin and clip. There is no range check, so x and y must
// lie on the surface.
uint16_t Px(const Canvas& c, int32_t x, int32_t y) {
    return *reinterpret_cast<const uint16_t*>(c.PixelAddress(x, y));
}

// Writes memory directly, so the clip, origin, alpha and colour neither limit it nor change; a
// test can wipe the picture and keep its drawing state.
void Clear(Canvas& c, uint16_t v) {
    for (int32_t y = 0; y < c.GetHeight(); ++y)
        for (int32_t x = 0; x < c.GetWidth(); ++x) *reinterpret_cast<uint16_t*>(c.PixelAddress(x, y)) = v;
}

// Scans the whole surface, including what lies outside the clip, so pixels drawn in the wrong
// place are counted too.
int32_t CountValue(const Canvas& c, uint16_t v) {
    int32_t n = 0;
    for (int32_t y = 0; y < c.GetHeight(); ++y)
        for (int32_t x = 0; x < c.GetWidth(); ++x) n += Px(c, x, y) == v;
    return n;
}

const uint16_t kWhite565 = 0xFFFF;

}  // namespace

TEST(GraphicsColour, ValuesAndNamedColours) {
    const Colour c(0x12, 0x34, 0x56);
    // Red sits in the low byte: 0x12 + (0x34 << 8) + (0x56 << 16) = 0x563412.
    EXPECT_EQ(c.GetValue(), 0x563412u);
    EXPECT_EQ(c.Red(), 0x12);
    EXPECT_EQ(c.Green(), 0x34);
    EXPECT_EQ(c.Blue(), 0x56);
    EXPECT_EQ(Colour().GetValue(), 0u);
    // Red 0x12 loses its low three bits and becomes 0x10. The packed result is 0x11AA.
    EXPECT_EQ(c.ToRgb565(), (0x10 << 8) | (0x34 << 3) | (0x56 >> 3));
    // "No colour" is plain magenta, 0xF81F once packed, so code that compares colours cannot tell
    // the two apart.
    EXPECT_TRUE(kColourNone.Equals(kColourMagenta));
    EXPECT_TRUE(kColourNone.Equals(Colour(255, 0, 255)));
    EXPECT_FALSE(kColourWhite.Equals(kColourGrey));
    EXPECT_EQ(kColourNone.ToRgb565(), 0xF81F);
    // The bytes read blue, green, red from the top: blue 0xFF, green 0x80, red 0x80.
    EXPECT_EQ(kColourLightBlue.GetValue(), 0xFF8080u);
    EXPECT_EQ(CountSetBits(0), 0);
    EXPECT_EQ(CountSetBits(0xFFFFFFFFu), 32);
    EXPECT_EQ(CountSetBits(0x80000101u), 3);
}

TEST(GraphicsCanvas, StartsPackedScreenSizedAndReset) {
    Canvas c;
    EXPECT_EQ(c.GetWidth(), 320);
    EXPECT_EQ(c.GetHeight(), 240);
    EXPECT_EQ(c.GetPixelStep(), 2);
    EXPECT_EQ(c.GetRowStride(), 640);
    EXPECT_EQ(c.GetClipRect(), kScreenRect);
    EXPECT_EQ(c.GetAlpha(), 255);
    EXPECT_EQ(c.GetDepth(), 0);
    EXPECT_FALSE(c.IsKeyOn());
    EXPECT_EQ(c.GetColour().GetValue(), 0u);
    EXPECT_EQ(c.GetOrigin(), (Point{0, 0}));
}

// A push starts a state that reads 255, and the enclosing alpha comes in when SetAlpha is called,
// not at the push. A nested state that skips SetAlpha therefore reports 255 even inside a
// container at 128.
TEST(GraphicsCanvas, AlphaMultipliesDownNestedStates) {
    Canvas c(4, 4);
    c.PushState();
    c.SetAlpha(128);  // a container at 128
    c.PushState();
    EXPECT_EQ(c.GetAlpha(), 255);  // each state starts opaque
    c.SetAlpha(128);
    // 16384 / 255 is 64.25, and the fraction is dropped.
    EXPECT_EQ(c.GetAlpha(), 64);   // 128 * 128 / 255
    c.SetColour(kColourRed);
    c.SetKeyColour(kColourMagenta);
    c.PopState();
    EXPECT_EQ(c.GetAlpha(), 128);
    // Colour and key are not restored by the pop; the next push resets them.
    EXPECT_TRUE(c.IsKeyOn());
    c.PushState();
    EXPECT_FALSE(c.IsKeyOn());
    EXPECT_EQ(c.GetColour().GetValue(), 0u);
}

TEST(GraphicsCanvas, AlphaStackClampsDeepPushesAndStaysBalanced) {
    Canvas c(4, 4);
    // Indexed by depth, with 255 for the bottom. The multiplied alphas shrink on the way down, 230
    // and then about 207, so restoring the wrong level would be noticed.
    uint8_t alphaAt[20] = {255};
    for (int32_t d = 1; d <= 19; ++d) {
        c.PushState();
        c.SetAlpha(230);
        alphaAt[d] = c.GetAlpha();
    }
    EXPECT_EQ(c.GetDepth(), 19);
    for (int32_t i = 0; i < 30; ++i) c.PushState();  // far past the stack
    EXPECT_EQ(c.GetDepth(), 19);
    // Pushes beyond the limit leave the depth at 19 but are still counted, so the 30 matching pops
    // cancel them before a real level is given up. Without that count, deeply nested drawing would
    // come back with the wrong alpha.
    for (int32_t i = 0; i < 30; ++i) c.PopState();
    EXPECT_EQ(c.GetDepth(), 19);
    // A pop gives back the alpha in force when its push was made.
    for (int32_t d = 19; d >= 1; --d) {
        c.PopState();
        ASSERT_EQ(c.GetAlpha(), alphaAt[d - 1]) << d;
        ASSERT_EQ(c.GetDepth(), d - 1);
    }
    c.PopState();  // one pop too many stays at the bottom
    EXPECT_EQ(c.GetDepth(), 0);
    EXPECT_EQ(c.GetAlpha(), 255);
}

TEST(GraphicsCanvas, FillAtZeroOpaqueAndHalfAlpha) {
    Canvas c(8, 8);
    c.SetColour(kColourWhite);
    c.SetAlpha(0);
    c.FillRect(Rect{0, 0, 8, 8});
    // At alpha 0 the fill writes nothing, so the 64 pixels of the 8 x 8 canvas are still 0.
    EXPECT_EQ(CountValue(c, 0), 64);
    c.SetAlpha(255);
    c.SetColour(Colour(0x12, 0x34, 0x56));
    c.FillRect(Rect{1, 1, 2, 2});
    EXPECT_EQ(Px(c, 1, 1), Colour(0x12, 0x34, 0x56).ToRgb565());
    EXPECT_EQ(Px(c, 3, 1), 0);
    c.SetColour(kColourWhite);
    c.SetAlpha(128);
    c.FillRect(Rect{4, 4, 2, 2});
    EXPECT_EQ(Px(c, 4, 4), (15 << 11) | (31 << 5) | 15);
}

TEST(GraphicsCanvas, BlendedFillFallsOneShortAtFullAlpha) {
    Canvas c(2, 1);
    // The static fills take a surface rectangle, a packed colour and a weight directly, and use
    // none of the canvas's state. Weight 255 gets no special case here: (31 * 255) >> 8 = 30.
    Canvas::FillRectBlended(c, Rect{0, 0, 2, 1}, 0x001F, 255);
    EXPECT_EQ(Px(c, 0, 0), 30);
    // Negative differences shift arithmetically: 31 -> 0 at 128 gives 15.
    Clear(c, 0x001F);
    // (0 - 31) * 128 = -3968, and the shift rounds down to -16, so 31 - 16 = 15. A division
    // rounding toward zero would give -15 and leave 16.
    Canvas::FillRectBlended(c, Rect{0, 0, 1, 1}, 0, 128);
    EXPECT_EQ(Px(c, 0, 0), 15);
    // Not wholly inside: nothing.
    Canvas::FillRectOpaque(c, Rect{1, 0, 2, 1}, 0x1234);
    EXPECT_EQ(Px(c, 1, 0), 0x001F);
}

TEST(GraphicsCanvas, FillFollowsOriginAndClip) {
    Canvas c(10, 10);
    c.SetColour(kColourWhite);
    c.SetOrigin(Point{2, 3});
    // The clip is in surface coordinates and does not move with the origin; if it did, the fill
    // below would cover 5 x 5 pixels instead of 3 x 2.
    c.SetClipRect(Rect{0, 0, 5, 5});
    c.FillRect(Rect{0, 0, 6, 6});  // (2,3)..(7,8) trimmed to (2,3)..(4,4)
    EXPECT_EQ(CountValue(c, kWhite565), 3 * 2);
    EXPECT_EQ(Px(c, 2, 3), kWhite565);
    EXPECT_EQ(Px(c, 4, 4), kWhite565);
    // A clip larger than the surface still fills what the surface holds.
    Clear(c, 0);
    c.SetOrigin(Point{0, 0});
    c.SetClipRect(Rect{-10, -10, 100, 100});
    // Covers -5 to 2 both ways, of which 0 to 2 is on the surface: 3 x 3 = 9 pixels. A clip that
    // reaches off the surface must not let writes follow it.
    c.FillRect(Rect{-5, -5, 8, 8});
    EXPECT_EQ(CountValue(c, kWhite565), 9);
}

TEST(GraphicsCanvas, FillHonoursANegativeRowStride) {
    // A canvas laid upside down over its own buffer.
    Canvas c(4, 3);
    uint8_t* first = c.GetPixels();
    // Starts at the last of the three memory rows, byte 16, and steps back 8 bytes a row. A fill
    // that assumed a positive step would run past the end of the buffer.
    c.SetPixels(first + 2 * c.GetRowStride(), 2, -c.GetRowStride());
    c.SetClipRect(Rect{0, 0, 4, 3});
    c.SetColour(kColourWhite);
    c.FillRect(Rect{0, 0, 4, 1});
    const uint16_t* mem = reinterpret_cast<const uint16_t*>(first);
    EXPECT_EQ(mem[2 * 4], kWhite565);  // picture row 0 is the last memory row
    EXPECT_EQ(mem[0], 0);
    // Puts back the layout the canvas was built with: 4 pixels of 2 bytes make a row of 8.
    c.SetPixels(first, 2, 8);
}

// An outline crossing the clip keeps its visible edges, trimmed; a fill of
// the same rectangle is trimmed alike.
TEST(GraphicsCanvas, OutlineCrossingTheClipIsDrawnTrimmed) {
    Canvas c(20, 20);
    c.SetColour(kColourWhite);
    c.SetClipRect(Rect{5, 5, 10, 10});
    c.DrawRectOutline(Rect{2, 8, 6, 4});  // x 2..7, y 8..11: left edge outside
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            // The clip's left limit must not turn into an edge: column 5 is set at y 8 and 11,
            // where the top and bottom edges cross it, but not at y 9 and 10.
            const bool border = (x == 7 && y >= 8 && y <= 11) || ((y == 8 || y == 11) && x >= 5 && x <= 7);
            ASSERT_EQ(Px(c, x, y), border ? kWhite565 : 0) << x << "," << y;
        }
    }
    // Every edge outside: nothing.
    Clear(c, 0);
    c.DrawRectOutline(Rect{0, 0, 3, 3});
    EXPECT_EQ(CountValue(c, 0), 400);
    // Inside: the full border of a 4 x 3 rectangle is 10 pixels.
    c.DrawRectOutline(Rect{6, 6, 4, 3});
    // Two rows of 4 and two columns of 3, less the 4 shared corners: 8 + 6 - 4 = 10.
    EXPECT_EQ(CountValue(c, kWhite565), 10);
}

// Corners belong to two edges, and in a rectangle one pixel high or wide opposite edges coincide.
// Drawing them twice would blend twice and leave a brighter pixel, so the count of singly blended
// ones would drop.
TEST(GraphicsCanvas, BlendedOutlineBlendsEachPixelOnce) {
    Canvas c(10, 10);
    c.SetColour(kColourWhite);
    c.SetAlpha(128);
    const uint16_t once = (15 << 11) | (31 << 5) | 15;
    c.DrawRectOutline(Rect{1, 1, 4, 4});
    // A 4 x 4 border has 16 - 4 = 12 pixels.
    EXPECT_EQ(CountValue(c, once), 12);
    Clear(c, 0);
    c.DrawRectOutline(Rect{1, 1, 1, 1});  // a single pixel
    EXPECT_EQ(CountValue(c, once), 1);
    Clear(c, 0);
    c.DrawRectOutline(Rect{1, 1, 5, 1});  // a single row
    EXPECT_EQ(CountValue(c, once), 5);
}

TEST(GraphicsCanvas, Lines) {
    Canvas c(20, 20);
    c.SetColour(kColourWhite);
    // Lines have no blended form: below full alpha nothing is drawn at all.
    c.SetAlpha(200);
    c.DrawLine(Point{0, 5}, Point{10, 5});
    EXPECT_EQ(CountValue(c, kWhite565), 0);
    c.SetAlpha(255);
    c.DrawLine(Point{0, 5}, Point{10, 5});
    EXPECT_EQ(CountValue(c, kWhite565), 10);
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(Px(c, x, 5), kWhite565);
    EXPECT_EQ(Px(c, 10, 5), 0);
    // Drawn from the left end whichever is given first; the far end is not plotted.
    Clear(c, 0);
    c.DrawLine(Point{6, 6}, Point{0, 0});
    // Columns 0 to 5 are plotted. Swapping the ends moves the left-out pixel as well, so it is (6,
    // 6) although the call named that point first.
    EXPECT_EQ(CountValue(c, kWhite565), 6);
    EXPECT_EQ(Px(c, 0, 0), kWhite565);
    EXPECT_EQ(Px(c, 6, 6), 0);
    // Steep lines step every row.
    Clear(c, 0);
    c.DrawLine(Point{3, 1}, Point{3, 9});
    // Rows 1 to 8, with the end row 9 left out.
    EXPECT_EQ(CountValue(c, kWhite565), 8);
}

TEST(GraphicsCanvas, LinesAreClippedToTheClipRectangle) {
    Canvas c(20, 20);
    c.SetColour(kColourWhite);
    c.SetClipRect(Rect{5, 5, 5, 5});
    c.DrawLine(Point{0, 7}, Point{20, 7});
    // The clipped far end (9, 7) is not plotted, as with any line.
    for (int32_t x = 0; x < 20; ++x) EXPECT_EQ(Px(c, x, 7), (x >= 5 && x <= 8) ? kWhite565 : 0) << x;
    Clear(c, 0);
    c.DrawLine(Point{-100, -100}, Point{100, 100});
    EXPECT_EQ(CountValue(c, kWhite565), 4);  // (5,5)..(8,8); the clipped far end (9,9) is not plotted
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x)
            if (Px(c, x, y) != 0) {
                // Looser than the count above: it tests containment in the clip, whose last row
                // and column are 9.
                EXPECT_TRUE(x >= 5 && x <= 9 && y >= 5 && y <= 9) << x << "," << y;
            }
    // Wholly outside, and huge coordinates, draw nothing and do not crash.
    Clear(c, 0);
    // Stays at x 4 or less, just left of the clip that begins at 5.
    c.DrawLine(Point{0, 0}, Point{4, 19});
    // The ends are 4,000,000,000 apart, more than a 32-bit int can hold, so clipping needs wider
    // arithmetic. Near x = 0 the line is at about y 21, below the clip.
    c.DrawLine(Point{-2000000000, 3}, Point{2000000000, 40});
    c.DrawLine(Point{12, 100}, Point{12, -100});
    // This one does cross the clip, which is why the loop tests containment rather than an empty
    // canvas. The last check uses row 6, away from both clipped ends, since one of them is not
    // plotted.
    c.DrawLine(Point{7, 100}, Point{7, -100});
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x)
            if (Px(c, x, y) != 0) {
                ASSERT_TRUE(x >= 5 && x <= 9 && y >= 5 && y <= 9) << x << "," << y;
            }
    EXPECT_EQ(Px(c, 7, 6), kWhite565);
}

TEST(GraphicsCanvas, ClipBlitRectsMovesTheSourceOffset) {
    Rect d{-3, 2, 10, 10};
    Point s{1, 1};
    // Three columns are cut on the left and two rows at the top, so the source point moves from
    // (1, 1) to (4, 3) and the picture stays in place.
    EXPECT_TRUE(ClipBlitRects(d, s, Rect{0, 4, 5, 5}));
    EXPECT_EQ(d, (Rect{0, 4, 5, 5}));
    EXPECT_EQ(s, (Point{4, 3}));
    Rect e{10, 10, 2, 2};
    Point t{0, 0};
    // The rectangle begins at 10 while the bounds end at 9; touching does not count as
    // overlapping, and false tells the caller to draw nothing.
    EXPECT_FALSE(ClipBlitRects(e, t, Rect{0, 0, 10, 10}));
}

TEST(GraphicsCanvas, CopySurfaceRectCopiesOnlyInsideTheScreen) {
    Canvas a, b;
    Clear(a, 0x1111);
    CopySurfaceRect(b, Rect{300, 230, 40, 40}, a);
    // Columns 300 to 319 and rows 230 to 239 remain of the 40 x 40 asked for.
    EXPECT_EQ(CountValue(b, 0x1111), 20 * 10);
    EXPECT_EQ(Px(b, 319, 239), 0x1111);
    EXPECT_EQ(Px(b, 299, 239), 0);
    CopySurfaceRect(b, Rect{400, 0, 10, 10}, a);
    EXPECT_EQ(CountValue(b, 0x1111), 200);
}

namespace {
// A 4 x 2 colour image whose pixels say where they are.
void MakeTagged(Image& image, int32_t w, int32_t h, uint16_t format) {
    image.Create(w, h, format);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Which planes exist depends on the format, so each is tested before it is written.
            // Alpha is set to 255 so the tags come through unblended.
            if (image.GetColourPlane().pPixels) *image.ColourPixel(x, y) = static_cast<uint16_t>(0x100 + y * 16 + x);
            if (image.GetAlphaPlane().pPixels) *image.AlphaPixel(x, y) = 255;
        }
}
}  // namespace

TEST(GraphicsCanvas, DrawImageTopLeftPartAndMirroredRightPart) {
    Image image;
    MakeTagged(image, 6, 3, kImageFormatColour);
    Canvas c(10, 10);
    // The 2 x 2 box is smaller than the 6 x 3 image: it shows the top left part and does not
    // shrink the picture to fit.
    c.DrawImage(image, Rect{1, 1, 2, 2});
    EXPECT_EQ(Px(c, 1, 1), 0x100);
    EXPECT_EQ(Px(c, 2, 2), 0x111);
    EXPECT_EQ(Px(c, 3, 1), 0);
    Clear(c, 0);
    c.SetScaleX(-1.0f);
    c.DrawImage(image, Rect{1, 1, 2, 2});
    EXPECT_EQ(Px(c, 1, 1), 0x105);  // the right-hand columns, mirrored
    // Mirroring takes columns from the image's right end inward, 5 and then 4, while rows still
    // start at the top. A mirrored box narrower than the image thus shows a different part of it.
    EXPECT_EQ(Px(c, 2, 1), 0x104);
    EXPECT_EQ(Px(c, 2, 2), 0x114);
    EXPECT_EQ(CountValue(c, 0), 96);
}

TEST(GraphicsCanvas, DrawImageClipsAndKeys) {
    Image image;
    MakeTagged(image, 4, 4, kImageFormatColour);
    *image.ColourPixel(3, 3) = 0xF81F;
    Canvas c(10, 10);
    c.SetOrigin(Point{2, 2});
    c.SetClipRect(Rect{3, 3, 10, 10});
    c.SetKeyColour(kColourMagenta);
    c.DrawImage(image, Rect{0, 0, 4, 4});
    EXPECT_EQ(Px(c, 2, 2), 0);       // clipped
    EXPECT_EQ(Px(c, 3, 3), 0x111);   // source offset follows the clip
    EXPECT_EQ(Px(c, 5, 5), 0);       // key pixel left alone
    // The image covers 2 to 5 and the clip starts at 3, leaving 3 x 3 pixels; the key pixel takes
    // one more away, so 8 are drawn.
    EXPECT_EQ(CountValue(c, 0), 100 - 8);
}

TEST(GraphicsCanvas, MaskImageDrawsInTheCanvasColour) {
    Image mask;
    mask.Create(2, 1, kImageFormatMask);
    *mask.AlphaPixel(0, 0) = 255;
    Canvas c(4, 4);
    c.SetColour(kColourWhite);
    c.DrawImage(mask, Rect{0, 0, 2, 1});
    // A mask of 255 at full canvas alpha weighs (255 * 255) >> 8 = 254, so the result is slightly
    // darker than the canvas colour.
    EXPECT_EQ(Px(c, 0, 0), BlendRgb565(0, 0xFFFF, 254));
    EXPECT_EQ(Px(c, 1, 0), 0);
}

TEST(GraphicsCanvas, ImageWithoutPlanesDrawsNothing) {
    Image none;   // never loaded, no source
    Image format1;
    // An image created without planes still has a size, so DrawImage has to test for the planes
    // and not for the dimensions.
    format1.Create(3, 3, kImageFormatNone);
    Canvas c(4, 4);
    c.SetColour(kColourWhite);
    c.DrawImage(none, Rect{0, 0, 4, 4});
    c.DrawImage(format1, Rect{0, 0, 4, 4});
    EXPECT_EQ(CountValue(c, 0), 16);
}
