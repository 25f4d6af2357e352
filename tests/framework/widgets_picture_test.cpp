// Renders a small widget tree to an off-screen canvas, checks its pixels and
// the areas a later frame repaints, and writes widgets_picture.png into the
// build folder for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/widgets/text_style.h"
#include "widgets_fonts.h"
#include "widgets_probe.h"
#include "support/png_writer.h"

namespace {

const Colour kBackdrop(40, 40, 40);
const Colour kWindowFill(0, 0, 160);
const Colour kWindowBorder(255, 255, 0);
const Colour kTextWhite(255, 255, 255);
const Colour kTextOrange(255, 160, 0);
const Colour kStray(255, 0, 0);

TEST(WidgetsPicture, SmallTreeRendersAndRepaintsOnlyWhatChanged) {
    ResetWidgetGlobals();
    TestFont tf;
    const TextStyle body{&tf.font, &kTextWhite, &kColourNone, 255, 0, 0, 10, Margins{0, 0, 0, 0}, 0, 0};
    TextStyle accent = body;
    accent.pTextColour = &kTextOrange;
    accent.bUnderline = 1;

    // A 20 x 20 green tile with a magenta (keyed) 8 x 8 hole in the middle.
    Image tile;
    tile.Create(20, 20, kImageFormatColour);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const bool hole = x >= 6 && x < 14 && y >= 6 && y < 14;
            *tile.ColourPixel(x, y) = hole ? Colour(255, 0, 255).ToRgb565() : Colour(0, 200, 0).ToRgb565();
        }

    SolidPanel backdrop(nullptr, kScreenRect, kColourNone, kBackdrop);
    SolidPanel frame(nullptr, Rect{0, 0, 240, 180}, kWindowBorder, kWindowFill);
    Label title(nullptr, String(u"Widgets"), &body);
    title.SetPosition(Point{10, 10});
    ImageWidget picture(nullptr, Point{10, 40}, &tile);
    picture.SetKeyColour(kColourMagenta);
    RichTextBox text(nullptr, &body);
    text.SetStyle(1, &accent);
    text.SetRect(Rect{40, 40, 190, 60});
    text.SetText(String(u"A box that wraps \a1its words\a1 at the width.\nA new line."));
    // Reaches past the window: clipped by it.
    SolidPanel stray(nullptr, Rect{230, 170, 30, 30}, kColourNone, kStray);
    ChildList windowKids{&frame, &title, &picture, &text, &stray};
    ProbeContainer window("window", Rect{40, 30, 240, 180}, &windowKids);
    ChildList rootKids{&backdrop, &window};
    ProbeContainer root("root", kScreenRect, &rootKids);
    g_pRootWidget = g_pPenTarget = &root;

    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    RequestFullRedraw();
    RenderFrame(canvas, screen);

    EXPECT_EQ(PixelAt(screen, 5, 5), kBackdrop.ToRgb565());
    EXPECT_EQ(PixelAt(screen, 40, 30), kWindowBorder.ToRgb565());
    EXPECT_EQ(PixelAt(screen, 40, 209), kWindowBorder.ToRgb565());
    EXPECT_EQ(PixelAt(screen, 41, 31), kWindowFill.ToRgb565());
    // The label's first glyph at window (10, 10).
    EXPECT_GT((PixelAt(screen, 50, 40) >> 5) & 0x3F, 48);
    EXPECT_EQ(CountNot(screen, Rect{40 + 10 + 42, 40, 20, 8}, kWindowFill.ToRgb565()), 0);
    // The tile, and the window fill through its keyed hole.
    EXPECT_EQ(PixelAt(screen, 50, 70), Colour(0, 200, 0).ToRgb565());
    EXPECT_EQ(CountNot(screen, Rect{56, 76, 8, 8}, kWindowFill.ToRgb565()), 0);
    // The stray panel inside the window, cut at its edge.
    EXPECT_EQ(PixelAt(screen, 40 + 235, 30 + 175), kStray.ToRgb565());
    EXPECT_EQ(PixelAt(screen, 40 + 245, 30 + 185), kBackdrop.ToRgb565());
    // The styled run is orange (no blue), the plain text white.
    bool sawOrange = false;
    for (int32_t x = 80; x < 270 && !sawOrange; ++x) {
        const uint16_t p = PixelAt(screen, x, 70);
        sawOrange = (p >> 11) > 24 && (p & 0x1F) == 0 && ((p >> 5) & 0x3F) > 20;
    }
    EXPECT_TRUE(sawOrange);

    const std::string path = std::string(BW_BINARY_DIR) + "/widgets_picture.png";
    ASSERT_TRUE(testpng::WriteCanvas(screen, path)) << path;

    // A later frame: the title changes. Only its area reaches the screen.
    FillCanvasWith(canvas, 0);  // would show as black wherever repainted wrongly
    window.draws = 0;
    title.SetText(String(u"Changed!"));
    RenderFrame(canvas, screen);
    // New and old label areas: entry 0 is never merged, so two paints.
    EXPECT_EQ(window.draws, 2);
    EXPECT_GT((PixelAt(screen, 50 + 42, 40) >> 5) & 0x3F, 48);  // a 8th character now
    EXPECT_EQ(PixelAt(screen, 41, 31), kWindowFill.ToRgb565());
    EXPECT_EQ(PixelAt(screen, 5, 5), kBackdrop.ToRgb565());
    EXPECT_EQ(PixelAt(canvas, 5, 5), 0);  // the canvas was not repainted there
    ResetWidgetGlobals();
}

}  // namespace
