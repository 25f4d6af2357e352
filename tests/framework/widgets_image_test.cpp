/*
 * Checks ImageWidget and SolidPanel in two ways: by the pixels they leave on a canvas and by the
 * rectangles they add to the global dirty list. The list tests run in a cycle: change or mark the
 * widget, have it reported, compare Entries, then empty the list before the next step. A widget
 * remembers the area it reported last, so a later change can also repaint the place it left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/resources/stream.h"
#include "framework/widgets/image_widget.h"
#include "widgets_fonts.h"
#include "widgets_probe.h"

namespace {

const uint16_t kMagenta565 = Colour(255, 0, 255).ToRgb565();
const uint16_t kGreen565 = Colour(0, 255, 0).ToRgb565();

class ImageWidgets : public ::testing::Test {
protected:
    void SetUp() override { ResetWidgetGlobals(); }
    void TearDown() override { ResetWidgetGlobals(); }
    static void DrawOnce(Widget& w, Canvas& c) {
        c.PushState();
        w.Draw(c);
        c.PopState();
    }
    // 4 x 4 green with a magenta top-left pixel.
    static void KeyedImage(Image& image) {
        image.Create(4, 4, kImageFormatColour);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x) *image.ColourPixel(x, y) = kGreen565;
        *image.ColourPixel(0, 0) = kMagenta565;
    }
    // Copies the used part of the global array, so a comparison covers count and order as well as
    // the rectangles.
    std::vector<Rect> Entries() const { return std::vector<Rect>(DirtyRects, DirtyRects + DirtyRectCount); }
};

TEST_F(ImageWidgets, WithoutAnImageNothingIsDrawnOrReported) {
    ImageWidget w(nullptr, Rect{5, 5, 10, 10}, nullptr);
    EXPECT_TRUE(RectIsEmpty(w.GetPaintRect()));
    w.SetDirty(true);
    w.ReportDirtyRects(Point{0, 0});
    EXPECT_EQ(DirtyRectCount, 0);
    Canvas canvas(20, 20);
    DrawOnce(w, canvas);
    EXPECT_EQ(CountNot(canvas, Rect{0, 0, 20, 20}, 0), 0);
    // With no picture there is no size to scale from, so the scale stays at 1.
    w.FitImageToSize();
    EXPECT_EQ(w.GetScaleX(), 1.0f);
}

TEST_F(ImageWidgets, ColourKeyLeavesKeyedPixelsUntouched) {
    Image image;
    KeyedImage(image);
    ImageWidget w(nullptr, Point{3, 2}, &image);
    EXPECT_EQ(w.GetOwnRect(), (Rect{3, 2, 4, 4}));
    EXPECT_FALSE(w.IsKeyOn());
    Canvas canvas(10, 10);
    FillCanvasWith(canvas, 0x1111);
    DrawOnce(w, canvas);
    EXPECT_EQ(PixelAt(canvas, 3, 2), kMagenta565);
    EXPECT_EQ(PixelAt(canvas, 4, 2), kGreen565);

    w.SetKeyColour(kColourMagenta);
    EXPECT_TRUE(w.IsKeyOn());
    // The refill matters: the first draw left magenta at (3, 2), which a skipped pixel would
    // otherwise still show.
    FillCanvasWith(canvas, 0x1111);
    DrawOnce(w, canvas);
    EXPECT_EQ(PixelAt(canvas, 3, 2), 0x1111);
    EXPECT_EQ(PixelAt(canvas, 6, 5), kGreen565);
    EXPECT_EQ(PixelAt(canvas, 7, 5), 0x1111);
    EXPECT_EQ(CountNot(canvas, Rect{3, 2, 4, 4}, kGreen565), 1);
}

TEST_F(ImageWidgets, MaskImagesTakeTheTint) {
    Image mask;
    mask.Create(2, 2, kImageFormatMask);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x) *mask.AlphaPixel(x, y) = 255;
    ImageWidget w(nullptr, Point{0, 0}, &mask);
    w.SetTint(Colour(0, 0, 255));
    Canvas canvas(4, 4);
    DrawOnce(w, canvas);
    const uint16_t p = PixelAt(canvas, 1, 1);  // blended: nearly full blue
    // In RGB565 the low five bits are blue, 31 at most; the bits above are green and red.
    EXPECT_GE(p & 0x1F, 30);
    EXPECT_EQ(p >> 5, 0);
    EXPECT_EQ(PixelAt(canvas, 2, 2), 0);
}

TEST_F(ImageWidgets, SettersInvalidateOnlyOnRealChanges) {
    Image image, other;
    KeyedImage(image);
    KeyedImage(other);
    ImageWidget w(nullptr, Point{0, 0}, &image);
    // Each call hands over the value already held. Scale is in percent, so 100 is 1.0; a 4 x 4
    // widget at (0, 0) has its centre at 4 / 2 = 2 and its last pixel at 4 - 1 = 3.
    w.SetImage(&image);
    w.SetTint(Colour(255, 255, 255));
    w.SetScaleX(100.0f);
    w.SetScaleY(100.0f);
    w.SetAlpha(255);
    w.SetPosition(Point{0, 0});
    w.SetRect(Rect{0, 0, 4, 4});
    w.SizeToImage();
    w.SetCentre(Point{2, 2});
    w.SetBottomRight(Point{3, 3});
    EXPECT_FALSE(w.IsDirty());

    const struct {
        const char* what;
        void (*change)(ImageWidget&, Image*);
    } changes[] = {
        {"image", [](ImageWidget& x, Image* o) { x.SetImage(o); }},
        {"tint", [](ImageWidget& x, Image*) { x.SetTint(Colour(1, 2, 3)); }},
        {"key", [](ImageWidget& x, Image*) { x.SetKeyColour(kColourMagenta); }},
        {"scale", [](ImageWidget& x, Image*) { x.SetScaleX(-100.0f); }},
        {"alpha", [](ImageWidget& x, Image*) { x.SetAlpha(9); }},
        {"centre", [](ImageWidget& x, Image*) { x.SetCentre(Point{10, 10}); }},
        {"bottom right", [](ImageWidget& x, Image*) { x.SetBottomRight(Point{30, 30}); }},
        {"size", [](ImageWidget& x, Image*) { x.SetSize(Point{8, 8}); }},
    };
    // The changes pile up on one widget, so the table's order matters: bottom right (30, 30) moves
    // the 4 x 4 widget to 30 - 4 + 1 = 27, and the size then grows to 8 x 8 from there. Clearing
    // the flag keeps an earlier change from passing for a later one.
    for (const auto& c : changes) {
        w.SetDirty(false);
        c.change(w, &other);
        EXPECT_TRUE(w.IsDirty()) << c.what;
    }
    EXPECT_EQ(w.GetImage(), &other);
    EXPECT_EQ(w.GetScaleX(), -1.0f);
    EXPECT_EQ(w.GetOwnRect(), (Rect{27, 27, 8, 8}));
    // Relayout drops the 8 x 8 and returns to the picture's own size.
    w.Relayout();
    EXPECT_EQ(w.GetSize(), (Point{4, 4}));
}

TEST_F(ImageWidgets, FitModeFollowsTheWidgetSize) {
    Image image;
    image.Create(100, 50, kImageFormatColour);
    ImageWidget w(nullptr, Rect{0, 0, 10, 10}, &image);
    // In fit mode a size change scales each axis by itself, widget over picture: 200 / 100 = 2 and
    // 200 / 50 = 4, so proportions are not kept.
    w.SetFitMode(1);
    w.SetRect(Rect{0, 0, 200, 200});
    EXPECT_FLOAT_EQ(w.GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(w.GetScaleY(), 4.0f);
    w.SetSize(Point{50, 50});
    EXPECT_FLOAT_EQ(w.GetScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(w.GetScaleY(), 1.0f);
}

// One strip frame: logical 20 x 10, its 4 x 3 pixels at offset (2, 1).
struct OffsetFrame {
    OffsetFrame() {
        sheet.Create(4, 3, kImageFormatColour);
        std::vector<uint8_t> bytes;
        // Written as 16-bit numbers, low byte first. The buffer ends with the constructor, so the
        // strip has to be read here.
        for (int32_t v : {1, 20, 10, 2, 1, 4, 3, 0, 0}) {
            bytes.push_back(static_cast<uint8_t>(v));
            bytes.push_back(static_cast<uint8_t>(v >> 8));
        }
        MemoryStream in(bytes.data(), bytes.size());
        strip.Read(in);
        strip.Bind(&sheet);
    }
    Image sheet;
    ImageStrip strip;
};

TEST_F(ImageWidgets, OffsetFramesReportTheirPixelBlockWithAMargin) {
    OffsetFrame f;
    ImageWidget w(nullptr, Point{100, 50}, f.strip.GetFrame(0));
    ASSERT_EQ(w.GetSize(), (Point{20, 10}));
    EXPECT_EQ(w.GetPaintRect(), kEmptyRect);  // nothing drawn yet
    w.SetDirty(true);
    w.ReportDirtyRects(Point{0, 0});
    // The block starts at 100 + 2, 50 + 1 and grows by 5 on each side; the paint rectangle keeps
    // the bare 4 x 3.
    EXPECT_EQ(Entries(), (std::vector<Rect>{{102 - 5, 51 - 5, 4 + 10, 3 + 10}}));
    EXPECT_EQ(w.GetPaintRect(), (Rect{102, 51, 4, 3}));

    // Mirrored: the block sits at the other side, and the old one is repainted.
    ClearDirtyRectArray();
    w.SetScaleX(-100.0f);
    w.ReportDirtyRects(Point{0, 0});
    // Mirroring turns offset 2 into 20 - 2 - 4 = 14. The new area comes first, the one reported
    // before it second.
    EXPECT_EQ(Entries(), (std::vector<Rect>{{100 + 14 - 5, 46, 14, 13}, {97, 46, 14, 13}}));
    EXPECT_EQ(w.GetPaintRect(), (Rect{114, 51, 4, 3}));

    ClearDirtyRectArray();
    w.SetScaleY(-100.0f);
    w.ReportDirtyRects(Point{10, 10});
    // Upside down the offset is 10 - 1 - 3 = 6, and the point passed in is subtracted, here 10 on
    // both axes.
    EXPECT_EQ(Entries().front(), (Rect{114 - 5 - 10, 50 + 6 - 5 - 10, 14, 13}));
}

TEST_F(ImageWidgets, TakingThePictureAwayRepaintsWhereItWas) {
    Image image;
    KeyedImage(image);
    OffsetFrame f;
    struct Case {
        const char* name;
        Image* picture;
        Point at;
        Rect area;  // what must be repainted once the picture is gone
    } cases[] = {
        {"plain", &image, Point{30, 20}, Rect{30, 20, 4, 4}},
        {"offset frame", f.strip.GetFrame(0), Point{100, 50}, Rect{102 - 5, 51 - 5, 4 + 10, 3 + 10}},
    };
    for (const Case& c : cases) {
        ClearDirtyRectArray();
        ImageWidget w(nullptr, c.at, c.picture);
        w.SetDirty(true);
        w.ReportDirtyRects(Point{0, 0});
        // The widget's flag and the global list are separate; both are emptied so that what
        // follows comes from taking the picture away.
        w.ClearDirty();
        ClearDirtyRectArray();

        w.SetImage(nullptr);
        EXPECT_TRUE(w.IsDirty()) << c.name;
        w.ReportDirtyRects(Point{0, 0});
        const std::vector<Rect> got = Entries();
        bool covered = false;
        // The intersection equals the area just when r contains it whole, so a larger rectangle
        // also passes.
        for (const Rect& r : got) covered = covered || RectIntersection(r, c.area) == c.area;
        EXPECT_TRUE(covered) << c.name;
        // Reported once: the next frame has nothing left to repaint.
        w.ClearDirty();
        ClearDirtyRectArray();
        w.SetDirty(true);
        w.ReportDirtyRects(Point{0, 0});
        EXPECT_EQ(DirtyRectCount, 0) << c.name;
    }
}

TEST_F(ImageWidgets, SolidPanelFillsAndOutlines) {
    const Colour border(255, 255, 0), fill(0, 0, 255);
    SolidPanel panel(nullptr, Rect{2, 3, 6, 5}, border, fill);
    Canvas canvas(12, 12);
    DrawOnce(panel, canvas);
    EXPECT_EQ(PixelAt(canvas, 2, 3), border.ToRgb565());
    // The last pixel is at 2 + 6 - 1 = 7 and 3 + 5 - 1 = 7; inside the one-pixel border the fill
    // is 4 x 3.
    EXPECT_EQ(PixelAt(canvas, 7, 7), border.ToRgb565());
    EXPECT_EQ(PixelAt(canvas, 4, 3), border.ToRgb565());
    EXPECT_EQ(CountNot(canvas, Rect{3, 4, 4, 3}, fill.ToRgb565()), 0);
    EXPECT_EQ(PixelAt(canvas, 8, 8), 0);
    EXPECT_EQ(PixelAt(canvas, 1, 3), 0);

    SolidPanel outline(nullptr, Rect{2, 3, 6, 5}, border, kColourNone);
    Canvas c2(12, 12);
    DrawOnce(outline, c2);
    EXPECT_EQ(PixelAt(c2, 2, 3), border.ToRgb565());
    EXPECT_EQ(CountNot(c2, Rect{3, 4, 4, 3}, 0), 0);

    SolidPanel fillOnly(nullptr, Rect{0, 0, 3, 3}, kColourNone, fill);
    Canvas c3(4, 4);
    DrawOnce(fillOnly, c3);
    // Without a border the fill reaches the outermost pixels too.
    EXPECT_EQ(CountNot(c3, Rect{0, 0, 3, 3}, fill.ToRgb565()), 0);
}

TEST_F(ImageWidgets, SolidPanelResizeRepaintsOldAndNewArea) {
    SolidPanel panel(nullptr, Rect{10, 10, 40, 40}, kColourNone, Colour(1, 1, 1));
    ChildList kids{&panel};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = &root;
    Canvas canvas(kScreenWidth, kScreenHeight), target(kScreenWidth, kScreenHeight);
    RequestFullRedraw();
    // A first full frame gives the panel an area already on screen, which the resize then has to
    // report as the old one.
    RenderFrame(canvas, target);

    panel.SetBottomRight(Point{19, 19});
    // Unlike ImageWidget, the panel keeps its top-left corner and resizes: 19 - 10 + 1 = 10.
    EXPECT_EQ(panel.GetOwnRect(), (Rect{10, 10, 10, 10}));
    CollectDirtyRects();
    EXPECT_EQ(Entries(), (std::vector<Rect>{{10, 10, 10, 10}, {10, 10, 40, 40}}));
    ClearDirtyRectArray();
    panel.SetDirty(false);
    panel.SetSize(panel.GetSize());
    panel.SetPosition(panel.GetPosition());
    EXPECT_FALSE(panel.IsDirty());
}

}  // namespace
