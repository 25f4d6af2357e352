/*
 * Checks partial redrawing in two halves: the global list of dirty rectangles, and the frames
 * rendered from it, in which widgets report their areas and those covering an entry are painted on
 * a canvas and copied to a target. List, flags and root pointers are global, so both fixtures
 * reset them before and after each test. The frame fixture also renders one full frame first, so
 * that later draws come from the change a test makes. Probe counters and pixel values show what
 * was touched. The last test covers the frame rate meter alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "widgets_probe.h"

namespace {

class DirtyRectList : public ::testing::Test {
protected:
    void SetUp() override { ResetWidgetGlobals(); }
    void TearDown() override { ResetWidgetGlobals(); }
    // A copy of the entries in use; slots from DirtyRectCount on may hold leftovers and are left
    // out.
    std::vector<Rect> Entries() const { return std::vector<Rect>(DirtyRects, DirtyRects + DirtyRectCount); }
};

// Entry 0 sits far away in every case, since it is never merged.
struct MergeCase {
    const char* what;
    Rect a;
    Rect b;
    std::vector<Rect> after;  // entries 1.. after merging
};

TEST_F(DirtyRectList, PairsOfEntriesMergeByNeighbourhoodAndFill) {
    // Takes slot 0 and lies far from the other rectangles, so a and b land in slots 1 and 2, where
    // merging applies to them.
    const Rect far{300, 230, 5, 5};
    const std::vector<MergeCase> cases = {
        {"three empty columns: neighbours, joined", {0, 0, 10, 10}, {13, 0, 10, 10}, {{0, 0, 23, 10}}},
        {"four empty columns: not neighbours", {0, 0, 10, 10}, {14, 0, 10, 10}, {{0, 0, 10, 10}, {14, 0, 10, 10}}},
        {"side by side: union 20 x 10", {0, 0, 10, 10}, {10, 0, 10, 10}, {{0, 0, 20, 10}}},
        {"diagonal: too little of the union filled", {0, 0, 10, 10}, {12, 12, 10, 10},
         {{0, 0, 10, 10}, {12, 12, 10, 10}}},
        {"inside the other: the outer one", {0, 0, 50, 50}, {10, 10, 5, 5}, {{0, 0, 50, 50}}},
        {"outer after the inner one", {10, 10, 5, 5}, {0, 0, 50, 50}, {{0, 0, 50, 50}}},
        {"overlap cut off, then joined", {0, 0, 20, 10}, {10, 0, 20, 10}, {{0, 0, 30, 10}}},
        {"crossing bars: neither cut, not joined", {0, 18, 40, 4}, {18, 0, 4, 40},
         {{0, 18, 40, 4}, {18, 0, 4, 40}}},
    };
    // Each case starts from an empty list, and the order of a and b matters: the inner rectangle
    // is tried both before and after the outer one.
    for (const MergeCase& c : cases) {
        ClearDirtyRectArray();
        AddDirtyRect(far);
        AddDirtyRect(c.a);
        AddDirtyRect(c.b);
        MergeDirtyRects();
        std::vector<Rect> expected = {far};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(Entries(), expected) << c.what;
    }
}

TEST_F(DirtyRectList, EntryZeroIsNeverMerged) {
    AddDirtyRect(Rect{0, 0, 10, 10});
    AddDirtyRect(Rect{0, 0, 10, 10});
    MergeDirtyRects();
    EXPECT_EQ(DirtyRectCount, 2);
    // Lies inside both equal entries. Entry 1 absorbs it and the count returns to 2, while entry 0
    // stays apart although it is identical to entry 1.
    AddDirtyRect(Rect{2, 2, 4, 4});
    MergeDirtyRects();
    EXPECT_EQ(Entries(), (std::vector<Rect>{{0, 0, 10, 10}, {0, 0, 10, 10}}));
}

TEST_F(DirtyRectList, AddedRectanglesAreClippedToTheScreen) {
    // The screen is 320 x 240, so 310 + 20 is cut at 320 and 230 + 20 at 240, which leaves 10 x
    // 10.
    AddDirtyRect(Rect{310, 230, 20, 20});
    AddDirtyRect(Rect{5, 5, 0, 7});  // empty: dropped
    AddDirtyRect(Rect{400, 10, 10, 10});  // off screen: kept, empty
    // Emptiness counts as passed in, before clipping: of the three calls the 0 x 7 one adds
    // nothing, while the off-screen one takes a slot and becomes empty there.
    ASSERT_EQ(DirtyRectCount, 2);
    EXPECT_EQ(DirtyRects[0], (Rect{310, 230, 10, 10}));
    EXPECT_TRUE(RectIsEmpty(DirtyRects[1]));
}

TEST_F(DirtyRectList, RectanglesWithoutAreaAreNeverAddedNorMet) {
    // The sides have to be tested one by one: -3 x -3 has a product of 9, so a test on the product
    // would take it for a real area.
    const Rect empties[] = {{5, 5, 0, 7}, {5, 5, 7, 0}, {50, 50, -10, 20}, {50, 50, 20, -1}, {50, 50, -3, -3}};
    for (const Rect& r : empties) {
        const std::string name = std::to_string(r.iWidth) + "x" + std::to_string(r.iHeight);
        ClearDirtyRectArray();
        AddDirtyRect(r);
        EXPECT_EQ(DirtyRectCount, 0) << name;
        EXPECT_FALSE(RectIntersects(r, kScreenRect)) << name;
        // A widget whose area has gone negative reports and takes nothing.
        Probe w("w", r);
        w.SetDirty(true);
        w.ReportDirtyRects(Point{0, 0});
        EXPECT_EQ(DirtyRectCount, 0) << name;
        // Starts from a clean flag, so that a dirty widget afterwards could only come from
        // MarkDirtyIfIntersects.
        w.SetDirty(false);
        w.MarkDirtyIfIntersects(kScreenRect);
        EXPECT_FALSE(w.IsDirty()) << name;
    }
}

// Each of the five crosses is a flat and an upright bar that fill too little of their 40 x 40
// union for the normal merge. With the far entry that makes 11, and three forced joins bring the
// list down to 8.
TEST_F(DirtyRectList, SecondPassJoinsOverlapsUntilEightRemain) {
    AddDirtyRect(Rect{300, 230, 5, 5});
    for (int32_t k = 0; k < 5; ++k) {
        AddDirtyRect(Rect{60 * k, 118, 40, 4});
        AddDirtyRect(Rect{60 * k + 18, 100, 4, 40});
    }
    ASSERT_EQ(DirtyRectCount, 11);
    MergeDirtyRects();
    ASSERT_EQ(DirtyRectCount, 8);
    // From the end: the last three crosses were joined, the first two were not.
    EXPECT_EQ(DirtyRects[1], (Rect{0, 118, 40, 4}));
    // Upright bar of the second cross: 60 * 1 + 18 = 78. Two entries each for crosses 0 and 1 fill
    // slots 1 to 4, so the joined ones start at slot 5.
    EXPECT_EQ(DirtyRects[4], (Rect{78, 100, 4, 40}));
    EXPECT_EQ(DirtyRects[5], (Rect{120, 100, 40, 40}));
    EXPECT_EQ(DirtyRects[7], (Rect{240, 100, 40, 40}));
}

TEST_F(DirtyRectList, OverflowTurnsTheFrameIntoAFullRedraw) {
    // Fills the list exactly, on a grid of 8 columns and 4 rows whose 10 x 10 cells do not touch.
    // The full redraw is requested by the add after the last free slot, not by the one that takes
    // it.
    for (int32_t i = 0; i < kMaxDirtyRects; ++i) AddDirtyRect(Rect{(i % 8) * 40, (i / 8) * 60, 10, 10});
    ASSERT_EQ(DirtyRectCount, 32);
    EXPECT_EQ(FullRedraw, 0);
    AddDirtyRect(Rect{5, 200, 10, 10});
    EXPECT_EQ(FullRedraw, 1);
    EXPECT_EQ(DirtyRectCount, 32);
    AddDirtyRect(Rect{5, 200, 10, 10});
    EXPECT_EQ(DirtyRectCount, 32);
    // Removal keeps the order: the former entry 1, at x = 40, moves down into slot 0.
    RemoveDirtyRect(0);
    EXPECT_EQ(DirtyRectCount, 31);
    EXPECT_EQ(DirtyRects[0], (Rect{40, 0, 10, 10}));
}

uint16_t Px(const Canvas& c, int32_t x, int32_t y) {
    return *reinterpret_cast<const uint16_t*>(c.PixelAddress(x, y));
}

void FillCanvas(Canvas& c, uint16_t v) {
    for (int32_t y = 0; y < c.GetHeight(); ++y)
        for (int32_t x = 0; x < c.GetWidth(); ++x) *reinterpret_cast<uint16_t*>(c.PixelAddress(x, y)) = v;
}

// Four widgets on a root: a, b apart; d lies on c.
class FrameRendering : public ::testing::Test {
protected:
    // The child list takes the addresses of the probes and the root that of the list, so the
    // members have to stay declared in this order: probes, list, root.
    FrameRendering()
        : a("a", Rect{10, 10, 20, 20}),
          b("b", Rect{100, 100, 20, 20}),
          c("c", Rect{200, 10, 30, 30}),
          d("d", Rect{210, 20, 10, 10}),
          kids{&a, &b, &c, &d},
          root("root", kScreenRect, &kids),
          canvas(kScreenWidth, kScreenHeight),
          target(kScreenWidth, kScreenHeight) {}
    void SetUp() override {
        ResetWidgetGlobals();
        g_pRootWidget = g_pPenTarget = &root;
        // After this first frame the widgets are drawn and clean. Its draws are then zeroed, so a
        // test counts just its own.
        RequestFullRedraw();
        RenderFrame(canvas, target);
        ZeroCounts();
    }
    // Runs before the fixture's members are destroyed, so the globals let go of root while it
    // still exists.
    void TearDown() override { ResetWidgetGlobals(); }
    void ZeroCounts() { a.draws = b.draws = c.draws = d.draws = root.draws = 0; }

    Probe a, b, c, d;
    ChildList kids;
    ProbeContainer root;
    Canvas canvas;
    Canvas target;
};

TEST_F(FrameRendering, FullRedrawDrawsEverythingOnceAndCleansUp) {
    ZeroCounts();
    // a is made clean on purpose: a full redraw has to paint it all the same.
    a.SetDirty(false);
    RequestFullRedraw();
    // Probes paint no pixels themselves, so the fill value passes through to the target and marks
    // which parts were copied.
    FillCanvas(canvas, 0x1234);
    RenderFrame(canvas, target);
    EXPECT_EQ(root.draws, 1);
    EXPECT_EQ(a.draws + b.draws + c.draws + d.draws, 4);
    EXPECT_EQ(FullRedraw, 0);
    EXPECT_EQ(DirtyRectCount, 0);
    EXPECT_FALSE(root.IsDirty());
    EXPECT_EQ(a.GetDrawnRect(), a.GetOwnRect());
    EXPECT_EQ(Px(target, 0, 0), 0x1234);
    EXPECT_EQ(Px(target, 319, 239), 0x1234);
}

TEST_F(FrameRendering, NothingChangedDrawsNothing) {
    FillCanvas(canvas, 0x4321);
    RenderFrame(canvas, target);  // no frame needed
    // Set by hand to get past the check for a needed frame. Nothing is dirty, so nothing is
    // copied, yet the request is used up and the flag goes back to 0.
    FrameNeeded = 1;
    RenderFrame(canvas, target);  // needed, but nobody is dirty
    EXPECT_EQ(root.draws + a.draws + b.draws + c.draws + d.draws, 0);
    EXPECT_EQ(Px(target, 5, 5), 0);
    EXPECT_EQ(FrameNeeded, 0);
}

TEST_F(FrameRendering, OnlyWidgetsCoveringDirtyAreasAreDrawn) {
    // Changing the alpha marks d dirty. Its area, columns 210 to 219 and rows 20 to 29, lies
    // inside c, so root and c are repainted beneath it, while a and b are not touched.
    d.SetAlpha(100);
    FillCanvas(canvas, 0x0F0F);
    RenderFrame(canvas, target);
    EXPECT_EQ(d.draws, 1);
    EXPECT_EQ(c.draws, 1);  // lies below d
    EXPECT_EQ(a.draws, 0);
    EXPECT_EQ(b.draws, 0);
    EXPECT_EQ(root.draws, 1);
    EXPECT_EQ(d.clipAtDraw, d.GetOwnRect());
    // Only the dirty area reached the target.
    EXPECT_EQ(Px(target, 210, 20), 0x0F0F);
    EXPECT_EQ(Px(target, 219, 29), 0x0F0F);
    // One pixel left of the area and one right of it: both keep the 0 from the first frame
    // although the whole canvas was filled.
    EXPECT_EQ(Px(target, 209, 20), 0);
    EXPECT_EQ(Px(target, 220, 29), 0);
    EXPECT_FALSE(c.IsDirty());
    EXPECT_FALSE(d.IsDirty());

    ZeroCounts();
    RenderFrame(canvas, target);
    EXPECT_EQ(root.draws + a.draws + b.draws + c.draws + d.draws, 0);
}

TEST_F(FrameRendering, MovedWidgetRepaintsItsOldAndNewPlace) {
    // Old and new place are 20 empty columns apart (30 to 49), too far to be merged, so both stay
    // as entries.
    a.SetPosition(Point{50, 10});
    CollectDirtyRects();
    EXPECT_EQ(std::vector<Rect>(DirtyRects, DirtyRects + DirtyRectCount),
              (std::vector<Rect>{{50, 10, 20, 20}, {10, 10, 20, 20}}));
    // Empties the list so that RenderFrame collects for itself; a is still dirty, since collecting
    // does not clear the flag.
    DirtyRectCount = 0;
    RenderFrame(canvas, target);
    // Painted once per entry, clipped to each.
    EXPECT_EQ(a.draws, 2);
    EXPECT_EQ(root.draws, 2);
    EXPECT_EQ(b.draws + c.draws + d.draws, 0);
    EXPECT_EQ(a.GetDrawnRect(), (Rect{50, 10, 20, 20}));
}

TEST_F(FrameRendering, WidgetInvalidatedWhileItsContainerIsHiddenWaits) {
    Probe inner("inner", Rect{0, 0, 10, 10});
    ChildList innerKids{&inner};
    ProbeContainer hiddenBox("box", Rect{150, 150, 40, 40}, &innerKids);
    ChildList kids2{&hiddenBox};
    ProbeContainer root2("root2", kScreenRect, &kids2);
    g_pRootWidget = &root2;
    hiddenBox.SetVisible(false);
    RequestFullRedraw();
    RenderFrame(canvas, target);
    // Cleared by hand, so that the dirty state checked below comes from SetAlpha.
    inner.SetDirty(false);
    inner.draws = 0;

    inner.SetAlpha(7);
    RenderFrame(canvas, target);
    EXPECT_EQ(inner.draws, 0);
    EXPECT_TRUE(inner.IsDirty());

    // The box's area is entry 0, which is never merged, so the inner
    // widget's own entry stays beside it and it is painted for both.
    hiddenBox.SetVisible(true);
    RenderFrame(canvas, target);
    EXPECT_EQ(inner.draws, 2);
    EXPECT_FALSE(inner.IsDirty());
    EXPECT_EQ(inner.originAtDraw, (Point{150, 150}));
}

TEST_F(FrameRendering, HidingReportsTheAreaLastDrawn) {
    b.SetVisible(false);
    RenderFrame(canvas, target);
    EXPECT_EQ(b.draws, 0);
    // The root is painted once, over the place b has left; b's drawn area then becomes empty, so
    // it has nothing more to report there.
    EXPECT_EQ(root.draws, 1);
    EXPECT_TRUE(RectIsEmpty(b.GetDrawnRect()));
}

TEST_F(FrameRendering, ScrolledChildrenReportAndDrawInScreenCoordinates) {
    Probe inner("inner", Rect{0, 20, 10, 10});
    ChildList innerKids{&inner};
    ProbeContainer view("view", Rect{100, 50, 60, 60}, &innerKids);
    ChildList kids2{&view};
    ProbeContainer root2("root2", kScreenRect, &kids2);
    g_pRootWidget = &root2;
    // Inner sits at y = 20 in the view, so a scroll of 20 brings it to the view's top edge: 50 +
    // 20 - 20 = 50 on the screen.
    view.SetScroll(Point{0, 20});
    RequestFullRedraw();
    RenderFrame(canvas, target);
    inner.draws = 0;

    inner.SetAlpha(9);
    CollectDirtyRects();
    ASSERT_EQ(DirtyRectCount, 1);
    EXPECT_EQ(DirtyRects[0], (Rect{100, 50, 10, 10}));
    DirtyRectCount = 0;
    RenderFrame(canvas, target);
    EXPECT_EQ(inner.draws, 1);
    // The origin is that of the scrolled content, 50 - 20 = 30, and not the corner of inner, which
    // lies 20 further down.
    EXPECT_EQ(inner.originAtDraw, (Point{100, 30}));
    EXPECT_EQ(inner.clipAtDraw, (Rect{100, 50, 10, 10}));
}

TEST_F(FrameRendering, OverflowingFrameTakesTheFullPath) {
    std::vector<Probe*> many;
    std::vector<Widget*> list;
    // One probe more than the list holds. The 33rd, at (0, 192), makes the frame a full one.
    for (int32_t i = 0; i < 33; ++i) {
        many.push_back(new Probe("p", Rect{(i % 8) * 40, (i / 8) * 48, 10, 10}));
        list.push_back(many.back());
    }
    ChildList kids2;
    kids2.InitFromArray(list.data(), static_cast<int32_t>(list.size()));
    ProbeContainer root2("root2", kScreenRect, &kids2);
    g_pRootWidget = &root2;
    RequestFullRedraw();
    RenderFrame(canvas, target);
    for (Probe* p : many) p->draws = 0;
    for (Probe* p : many) p->SetAlpha(3);
    FillCanvas(canvas, 0x7777);
    RenderFrame(canvas, target);
    // One draw each, since a full redraw is a single pass and not one pass per entry. The corner
    // pixel below lies under no probe and is copied too.
    for (Probe* p : many) EXPECT_EQ(p->draws, 1);
    EXPECT_EQ(Px(target, 319, 239), 0x7777);
    EXPECT_EQ(FullRedraw, 0);
    for (Probe* p : many) delete p;
}

TEST(FrameRateMeter, AveragesOverTheLast64Frames) {
    FrameRateMeter meter;
    // Stamps run from 0 to 1260 ms. With 64 of them the meter still reports 0; the 65th, at 1280
    // ms, gives the first rate: 1280 - 20 = 1260 ms, about 50.8 frames per second.
    for (int32_t i = 0; i < 64; ++i) meter.Tick(i * 20);
    EXPECT_EQ(meter.GetFramesPerSecond(), 0.0f);
    meter.Tick(64 * 20);  // 64 frames over 1.26 s since the stamp of frame 1
    EXPECT_NEAR(meter.GetFramesPerSecond(), 64.0f / 1.26f, 0.01f);
}

}  // namespace
