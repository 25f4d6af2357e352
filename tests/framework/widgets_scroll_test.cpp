/*
 * Checks scroll bars and the two views built on them, one for text and one for a panel of child
 * widgets. Every change of a bar's value, whether from SetValue, an arrow, the track or the thumb,
 * is clamped and then put to a callback that may refuse it; in the views an accepted value scrolls
 * the content. Sizes follow from picture-less skins, so positions can be worked out by hand. Tests
 * that use the pen need g_pPenTarget set to a root first, because presses go through it and the
 * pressed widget may hold it until the release.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/graphics/colour.h"
#include "framework/widgets/button.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/widgets/scroll_bar.h"
#include "framework/widgets/scroll_view.h"
#include "framework/widgets/text_style.h"
#include "widgets_fonts.h"
#include "widgets_probe.h"

namespace {

const Colour kWhite(255, 255, 255);

// Accepts every proposal up to a limit and records them all.
struct Veto {
    std::vector<int32_t> asked;
    // High enough to accept every value these tests propose; a test that wants refusals lowers it.
    int32_t limit = 1 << 30;
    int32_t Ask(int32_t v) {
        // Noted before the verdict, so asked.back() shows a refused proposal too.
        asked.push_back(v);
        return v <= limit;
    }
};

// Skins without pictures: a button's size is its piece minimum.
ButtonSkin PlainSkin(int32_t w, int32_t h, const Margins& outer = Margins{0, 0, 0, 0}) {
    // Margins run left, right, top, bottom. The whole minimum sits in the left and top pieces, so
    // PlainSkin(10, 4) gives a button 10 wide and 4 high.
    return ButtonSkin(nullptr, 0, kLayoutVertical, Margins{w, 0, h, 0}, &kColourMagenta, 0, Margins{0, 0, 0, 0},
                      outer, {nullptr, nullptr, nullptr, nullptr, nullptr},
                      {nullptr, nullptr, nullptr, nullptr, nullptr}, 0);
}

class ScrollBars : public ::testing::Test {
protected:
    void SetUp() override { ResetWidgetGlobals(); }
    void TearDown() override { ResetWidgetGlobals(); }

    // Vertical: 10 x 10 arrows, a 10-wide track, a thumb of at least 4,
    // travelling 1 pixel inside each end of the track.
    ButtonSkin arrowV = PlainSkin(10, 10), trackV = PlainSkin(10, 1), thumbV = PlainSkin(10, 4);
    // The look keeps pointers to the skins, so these are declared before it. Both ends use the
    // same arrow skin.
    ScrollBarLook vertical{&arrowV, &trackV, &arrowV, &thumbV, Margins{0, 0, 1, 1}, kLayoutVertical};
    ButtonSkin trackH = PlainSkin(1, 10), thumbH = PlainSkin(4, 10);
    ScrollBarLook horizontal{&arrowV, &trackH, &arrowV, &thumbH, Margins{1, 1, 0, 0}, kLayoutHorizontal};

    // Goes through the pen target like a real press, so hit testing and capture take part. It
    // leaves the pen down; the test sends the release itself.
    static void Press(Widget* w) {
        const Rect r = w->GetRect();
        const Point at = w->GetAbsolutePosition() + Point{r.iWidth / 2, r.iHeight / 2};
        g_pPenTarget->OnPenDown(at);
    }
    static void Tap(Widget* w) {
        const Rect r = w->GetRect();
        const Point at = w->GetAbsolutePosition() + Point{r.iWidth / 2, r.iHeight / 2};
        g_pPenTarget->OnPenDown(at);
        // The global is read again on purpose: the press may have made another widget the pen
        // target, and the release has to reach that one.
        g_pPenTarget->OnPenUp(at);
    }
    static Point ThumbStart(ScrollBar& bar) { return bar.GetThumb()->GetAbsolutePosition(); }
};

TEST_F(ScrollBars, BuildsTrackArrowsAndThumbAlongItsLength) {
    ScrollBar bar(nullptr, 100, &vertical, 0, 50);
    EXPECT_EQ(bar.GetValue(), 0);
    EXPECT_EQ(bar.GetStep(), 1);
    EXPECT_EQ(bar.GetChild(0), bar.GetTrack());
    EXPECT_EQ(bar.GetChild(1), bar.GetPrevArrow());
    // The thumb comes after the track, so it is drawn over it and takes a tap where the two
    // overlap.
    EXPECT_EQ(bar.GetChild(2), bar.GetThumb());
    EXPECT_EQ(bar.GetChild(3), bar.GetNextArrow());
    EXPECT_EQ(bar.GetPrevArrow()->GetRect(), (Rect{0, 0, 10, 10}));
    // The track gets what the arrows leave: 100 - 10 - 10 = 80, starting below the first arrow.
    EXPECT_EQ(bar.GetTrack()->GetRect(), (Rect{0, 10, 10, 80}));
    EXPECT_EQ(bar.GetNextArrow()->GetRect(), (Rect{0, 90, 10, 10}));
    EXPECT_EQ(bar.GetOwnRect(), (Rect{0, 0, 10, 100}));
    EXPECT_TRUE(bar.GetPrevArrow()->IsAutoRepeat());
    EXPECT_TRUE(bar.GetNextArrow()->IsAutoRepeat());
    // 10 % of the travel the smallest thumb leaves: 80 - 2 - 4 = 74.
    EXPECT_EQ(bar.GetThumb()->GetRect().iHeight, 7);
    // 71 pixels: the track less the margin of 1 at each end and the thumb's 7. The thumb therefore
    // starts at 10 + 1 = 11.
    EXPECT_EQ(bar.GetTravel(), 80 - 2 - 7);
    EXPECT_EQ(bar.GetThumb()->GetRect(), (Rect{0, 11, 10, 7}));
    // At the minimum the previous arrow is off.
    EXPECT_EQ(bar.GetPrevArrow()->GetState(), kButtonDisabled);
    EXPECT_EQ(bar.GetNextArrow()->GetState(), kButtonNormal);

    bar.SetThumbLength(500);
    EXPECT_EQ(bar.GetThumb()->GetRect().iHeight, 37);  // 500 * 74 / 1000
    bar.SetThumbLength(99);                             // below 100: kept
    EXPECT_EQ(bar.GetThumb()->GetRect().iHeight, 37);
}

TEST_F(ScrollBars, ValuesAreClampedAndChangeOnlyWhenTheCallbackAccepts) {
    ScrollBar bar(nullptr, 100, &vertical, 0, 50);
    bar.SetValue(20);  // no callback: never moves
    EXPECT_EQ(bar.GetValue(), 0);

    Veto veto;
    veto.limit = 40;
    bar.SetCallback(MakeMemberCallback(&veto, &Veto::Ask));
    const int32_t travel = bar.GetTravel();
    // The rows run in order on one bar, so a refused row shows the value left by the row before
    // it. The proposal 60 is clamped to 50 first and then refused, as 50 is above the limit of 40.
    struct Case {
        int32_t proposed;
        int32_t asked;
        int32_t value;
        bool prevOn, nextOn;
    } cases[] = {
        {20, 20, 20, true, true},
        {-5, 0, 0, false, true},
        {45, 45, 0, false, true},  // refused: the value and the arrows stay
        {60, 50, 0, false, true},
        {40, 40, 40, true, true},
    };
    for (const Case& c : cases) {
        bar.SetValue(c.proposed);
        EXPECT_EQ(veto.asked.back(), c.asked) << c.proposed;
        EXPECT_EQ(bar.GetValue(), c.value) << c.proposed;
        // For value 20 the thumb stands at 11 + 71 * 20 / 50 = 39, with the fraction cut off. A
        // refusal leaves it where it was.
        EXPECT_EQ(bar.GetThumb()->GetRect().iY, 11 + travel * c.value / 50) << c.proposed;
        EXPECT_EQ(bar.GetPrevArrow()->GetState() != kButtonDisabled, c.prevOn) << c.proposed;
        EXPECT_EQ(bar.GetNextArrow()->GetState() != kButtonDisabled, c.nextOn) << c.proposed;
    }

    // A disabled bar keeps its arrows off wherever the value goes.
    bar.SetEnabled(false);
    bar.SetValue(20);
    EXPECT_EQ(bar.GetPrevArrow()->GetState(), kButtonDisabled);
    EXPECT_EQ(bar.GetNextArrow()->GetState(), kButtonDisabled);
    EXPECT_EQ(bar.GetThumb()->GetState(), kButtonDisabled);
    bar.SetEnabled(true);
    bar.SetValue(20);
    EXPECT_EQ(bar.GetNextArrow()->GetState(), kButtonNormal);
}

TEST_F(ScrollBars, PixelsAndValuesConvertInWholeSteps) {
    ScrollBar bar(nullptr, 100, &vertical, 0, 50);
    const int32_t travel = bar.GetTravel();  // 71
    EXPECT_EQ(bar.ValueToPixel(50), travel);
    EXPECT_EQ(bar.ValueToPixel(25), travel * 25 / 50);
    // 30 * 50 / 71 is 21 in whole numbers.
    EXPECT_EQ(bar.PixelToValue(30), 30 * 50 / travel);
    bar.SetStep(5);
    EXPECT_EQ(bar.PixelToValue(30), 20);  // 21 cut to whole steps
    // Steps are cut toward zero on both sides: -21 becomes -20, not -25.
    EXPECT_EQ(bar.PixelToValue(-30), -20);

    // With equal ends the range is 0 and cannot be divided by, so both conversions answer 0,
    // whether the ends are 0 or 7.
    ScrollBar empty(nullptr, 100, &vertical, 0, 0);
    EXPECT_EQ(empty.ValueToPixel(0), 0);
    EXPECT_EQ(empty.PixelToValue(40), 0);
    ScrollBar flat(nullptr, 100, &vertical, 7, 7);
    EXPECT_EQ(flat.ValueToPixel(7), 0);
    EXPECT_EQ(flat.PixelToValue(40), 0);
    // A bar too short for its thumb has no travel.
    ScrollBar tiny(nullptr, 20, &vertical, 0, 10);
    EXPECT_LE(tiny.GetTravel(), 0);
    EXPECT_EQ(tiny.PixelToValue(5), 0);
}

TEST_F(ScrollBars, ArrowsStepAndRepeatWhileHeld) {
    ScrollBar bar(nullptr, 100, &vertical, 0, 50);
    Veto veto;
    bar.SetCallback(MakeMemberCallback(&veto, &Veto::Ask));
    ChildList kids{&bar};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    bar.SetStep(4);

    // A full tap is one step, not one for the press and another for the release.
    Tap(bar.GetNextArrow());
    EXPECT_EQ(bar.GetValue(), 4);
    Tap(bar.GetNextArrow());
    Tap(bar.GetPrevArrow());
    EXPECT_EQ(bar.GetValue(), 4);

    // Held: after 600 ms one step per 50 ms; the release adds one more.
    Press(bar.GetNextArrow());
    root.OnTick(600);
    EXPECT_EQ(bar.GetValue(), 4);
    // 101 ms hold two periods of 50 ms, so two steps of 4 are added: 4 becomes 12, and the release
    // makes it 16.
    root.OnTick(101);
    EXPECT_EQ(bar.GetValue(), 4 + 2 * 4);
    g_pPenTarget->OnPenUp(bar.GetNextArrow()->GetAbsolutePosition() + Point{5, 5});
    EXPECT_EQ(bar.GetValue(), 4 + 3 * 4);

    // A reversed range steps the other way.
    ScrollBar reversed(nullptr, 100, &vertical, 50, 0);
    reversed.SetCallback(MakeMemberCallback(&veto, &Veto::Ask));
    reversed.SetValue(50);
    reversed.StepForward();
    EXPECT_EQ(reversed.GetValue(), 49);
    reversed.StepBack();
    reversed.StepBack();
    EXPECT_EQ(reversed.GetValue(), 50);
}

TEST_F(ScrollBars, TrackClicksHalveTheDistanceToTheEndOnThePensSide) {
    ScrollBar bar(nullptr, 100, &vertical, 0, 50);
    Veto veto;
    bar.SetCallback(MakeMemberCallback(&veto, &Veto::Ask));
    ChildList kids{&bar};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    bar.SetValue(20);

    // Presses and releases at one spot. The press enters at the root, the release goes to
    // whichever widget then holds the pen.
    auto trackTap = [&](int32_t y) {
        root.OnPenDown(Point{5, y});
        g_pPenTarget->OnPenUp(Point{5, y});
    };
    const int32_t thumbBottom = ThumbStart(bar).iY + bar.GetThumb()->GetRect().iHeight;
    // The value goes half of the way to the end: 20 + (50 - 20) / 2 = 35.
    trackTap(thumbBottom + 20);  // after the thumb: toward 50
    EXPECT_EQ(bar.GetValue(), 35);
    trackTap(12);  // before: toward 0
    // 35 / 2 is cut to 17, which leaves 18.
    EXPECT_EQ(bar.GetValue(), 35 - 17);

    // The pen exactly at the thumb's start (the thumb takes that tap): toward min.
    root.OnPenDown(ThumbStart(bar));
    g_pPenTarget->OnPenUp(ThumbStart(bar));
    EXPECT_EQ(bar.GetValue(), 18);
    // Called directly, as the thumb covers this spot. It takes no point and works from the pen's
    // last position; a pen level with the thumb's start counts as before it: 18 - 9 = 9.
    bar.PageTowardPen();
    EXPECT_EQ(bar.GetValue(), 9);

    // Tapping on and on reaches each end, and the arrow there turns off.
    for (int i = 0; i < 10; ++i) trackTap(10);
    EXPECT_EQ(bar.GetValue(), 0);
    EXPECT_EQ(bar.GetPrevArrow()->GetState(), kButtonDisabled);
    for (int i = 0; i < 10; ++i) trackTap(88);
    EXPECT_EQ(bar.GetValue(), 50);
    EXPECT_EQ(bar.GetNextArrow()->GetState(), kButtonDisabled);
}

TEST_F(ScrollBars, DraggingTheThumbFollowsThePenThroughTheCallback) {
    ScrollBar bar(nullptr, 100, &vertical, 0, 50);
    Veto veto;
    veto.limit = 30;
    bar.SetCallback(MakeMemberCallback(&veto, &Veto::Ask));
    ChildList kids{&bar};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    bar.SetPosition(Point{100, 20});
    const int32_t travel = bar.GetTravel();

    // Grabbed 5 right of and 2 below the thumb's corner. The value follows the distance from this
    // point, so grabbing off the corner makes no jump.
    const Point start = ThumbStart(bar) + Point{5, 2};
    root.OnPenDown(start);
    ASSERT_TRUE(bar.GetThumb()->IsDragging());
    g_pPenTarget->OnPenMove(start + Point{0, 20});
    // 20 * 50 / 71 = 14.
    EXPECT_EQ(bar.GetValue(), 20 * 50 / travel);
    // Beyond what the owner accepts: the last accepted value stays.
    g_pPenTarget->OnPenMove(start + Point{0, 60});
    // 60 * 50 / 71 = 42, above the limit of 30, so the value stays at 14.
    EXPECT_EQ(veto.asked.back(), 60 * 50 / travel);
    EXPECT_EQ(bar.GetValue(), 20 * 50 / travel);
    // Moving sideways changes nothing along the axis.
    g_pPenTarget->OnPenMove(start + Point{40, 40});
    EXPECT_EQ(bar.GetValue(), 40 * 50 / travel);
    EXPECT_EQ(bar.GetThumb()->GetState(), kButtonPressed);
    g_pPenTarget->OnPenUp(start + Point{40, 40});
    EXPECT_FALSE(bar.GetThumb()->IsDragging());
    EXPECT_EQ(g_pPenTarget, &root);
    // The root has the pen again, so a move after the release no longer reaches the thumb.
    root.OnPenMove(start);
    EXPECT_EQ(bar.GetValue(), 40 * 50 / travel);

    // A disabled thumb does not drag.
    bar.SetEnabled(false);
    root.OnPenDown(ThumbStart(bar) + Point{5, 2});
    EXPECT_FALSE(bar.GetThumb()->IsDragging());
}

TEST_F(ScrollBars, OuterMarginsOfTheArrowsAreOutsideTheBar) {
    ButtonSkin prev = PlainSkin(10, 10, Margins{1, 0, 2, 0}), next = PlainSkin(10, 10, Margins{0, 3, 0, 4});
    ScrollBarLook look{&prev, &trackV, &next, &thumbV, Margins{0, 0, 1, 1}, kLayoutVertical};
    ScrollBar bar(nullptr, 100, &look, 0, 10);
    bar.SetPosition(Point{30, 40});
    EXPECT_EQ(bar.GetPosition(), (Point{30, 40}));
    const Rect own = bar.GetOwnRect();
    // The set position is the outer corner, and the bar's visible part starts inside it: 30 + 1
    // and 40 + 2. The width loses 1 + 3 and the height 2 + 4, taken from the previous and the next
    // arrow.
    EXPECT_EQ(bar.GetRect(), (Rect{31, 42, own.iWidth - 4, own.iHeight - 6}));
}

class ScrollViews : public ScrollBars {
protected:
    void SetUp() override {
        ScrollBars::SetUp();
        // Points into tf and to colours outside the function, so the style is valid as long as the
        // fixture is. Lines are 10 pixels high.
        style = TextStyle{&tf.font, &kWhite, &kColourNone, 255, 0, 0, 10, Margins{0, 0, 0, 0}, 0, 0};
    }
    // No line break follows the last number, so the text has exactly n lines, "0" to n - 1.
    static String Lines(int n) {
        String s;
        for (int i = 0; i < n; ++i) {
            if (i > 0) s += u"\n";
            s += String(static_cast<int32_t>(i));
        }
        return s;
    }
    TestFont tf;
    TextStyle style;
};

TEST_F(ScrollViews, FortyLinesInTenShowTheVerticalBar) {
    ScrollTextView view(nullptr, &vertical, &style);
    EXPECT_FALSE(view.GetVerticalBar()->IsVisible());
    EXPECT_FALSE(view.GetHorizontalBar()->IsVisible());
    view.SetRect(Rect{20, 30, 100, 100});
    view.SetText(Lines(40));

    ScrollBar* bar = view.GetVerticalBar();
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_FALSE(view.GetHorizontalBar()->IsVisible());
    EXPECT_EQ(bar->GetMin(), 0);
    // Ten lines of 10 pixels fit in the height of 100, so the last first line is 40 - 10 = 30.
    EXPECT_EQ(bar->GetMax(), 30);
    // 1000 - 30 * 1000 / 39 = 231 per mille of the travel (74 with the smallest thumb).
    EXPECT_EQ(bar->GetThumb()->GetRect().iHeight, 231 * 74 / 1000);
    EXPECT_EQ(bar->GetPosition(), (Point{90, 0}));
    EXPECT_EQ(bar->GetLength(), 100);
    // The bar takes its 10 pixels from the text, while the view keeps its outer size.
    EXPECT_EQ(view.GetTextBox()->GetOwnRect(), (Rect{0, 0, 90, 100}));
    EXPECT_EQ(view.GetRect(), (Rect{20, 30, 100, 100}));

    bar->SetValue(12);
    EXPECT_EQ(view.GetTextBox()->GetFirstVisibleLine(), 12);
    EXPECT_EQ(view.GetScrollPosition().iY, 12);
    bar->SetValue(99);
    EXPECT_EQ(bar->GetValue(), 30);
    EXPECT_EQ(view.GetTextBox()->GetFirstVisibleLine(), 30);

    // New text starts at the top again; text that fits shows no bar.
    view.SetText(Lines(5));
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(view.GetTextBox()->GetFirstVisibleLine(), 0);
    EXPECT_EQ(view.GetTextBox()->GetOwnRect(), (Rect{0, 0, 100, 100}));
}

TEST_F(ScrollViews, ScrollingRedrawsTheLinesFromTheBarsValue) {
    // Line k holds k % 7 + 1 letters, so the top line's ink shows which it is.
    String text;
    for (int k = 0; k < 40; ++k) {
        if (k > 0) text += u"\n";
        for (int i = 0; i <= k % 7; ++i) text += u"x";
    }
    ScrollTextView view(nullptr, &vertical, &style);
    ChildList kids{&view};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    view.SetRect(Rect{20, 30, 100, 100});
    view.SetText(text);
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    // Counts letters by looking at one pixel in each 6-wide letter cell of the first row of text
    // and testing the six middle bits of its 16-bit value for brightness. The bound of 12 ends the
    // loop if every cell is lit; no line has more than 7 letters.
    auto topLineLetters = [&]() {
        int n = 0;
        while (n < 12 && ((PixelAt(screen, 20 + 6 * n + 2, 30 + 2) >> 5) & 0x3F) > 48) ++n;
        return n;
    };
    EXPECT_EQ(topLineLetters(), 1);
    view.GetVerticalBar()->SetValue(12);
    RenderFrame(canvas, screen);
    EXPECT_EQ(topLineLetters(), 12 % 7 + 1);
    view.GetVerticalBar()->StepForward();
    RenderFrame(canvas, screen);
    EXPECT_EQ(topLineLetters(), 13 % 7 + 1);
    // Done here because view and root are locals: TearDown runs after they are gone.
    ResetWidgetGlobals();
}

TEST_F(ScrollViews, FittingToTheTextBoxKeepsTheTextWidth) {
    ScrollTextView view(nullptr, &vertical, &style);
    view.SetWidth(120);
    view.SetLinesPerPage(6);
    EXPECT_EQ(view.GetRect().iWidth, 120);
    EXPECT_EQ(view.GetRect().iHeight, 60);
    view.SetText(Lines(20));
    EXPECT_TRUE(view.GetVerticalBar()->IsVisible());
    EXPECT_EQ(view.GetTextBox()->GetOwnRect().iWidth, 110);
    // Refitting (a layout does it on every arrange) does not narrow the text further.
    for (int i = 0; i < 3; ++i) view.Relayout();
    EXPECT_EQ(view.GetTextBox()->GetOwnRect().iWidth, 110);
    EXPECT_EQ(view.GetRect().iWidth, 120);
    view.SetLinesPerPage(5);
    EXPECT_EQ(view.GetRect(), (Rect{0, 0, 120, 50}));
    EXPECT_EQ(view.GetTextBox()->GetOwnRect().iWidth, 110);
    // A width is the view's, with the bar inside it.
    view.SetWidth(150);
    EXPECT_EQ(view.GetRect().iWidth, 150);
    EXPECT_EQ(view.GetTextBox()->GetOwnRect().iWidth, 140);
}

TEST_F(ScrollViews, ADropDownListFitsItsViewToTheWidestLine) {
    ScrollTextView view(nullptr, &vertical, &style);
    view.SetLinesPerPage(10);
    // Much wider than the text needs, so that the widest line is measured without wrapping.
    view.SetWidth(700);
    view.SetText(Lines(25));  // "0" to "24": at most 2 letters
    view.GetTextBox()->FitWidthToText();
    EXPECT_EQ(view.GetTextBox()->GetWidestLine(), 12);
    // 12 for the widest line and 15 more, of which the bar takes 10, leaving the text box 17.
    view.SetWidth(12 + 15);
    // Laid out repeatedly on purpose: the sizes below have to hold with the bar's width taken off
    // once.
    view.GetTextBox()->Relayout();
    view.Relayout();
    view.GetTextBox()->Relayout();
    EXPECT_TRUE(view.GetVerticalBar()->IsVisible());
    EXPECT_EQ(view.GetRect(), (Rect{0, 0, 27, 100}));
    EXPECT_EQ(view.GetTextBox()->GetOwnRect(), (Rect{0, 0, 17, 100}));
    EXPECT_EQ(view.GetVerticalBar()->GetMax(), 15);
}

TEST_F(ScrollViews, PanelOverflowCountsFromTheLastPixel) {
    struct Case {
        int32_t w, h;
        bool hBar, vBar;
        int32_t hMax, vMax;
        Rect viewport;
    } cases[] = {
        {101, 20, false, false, 0, 0, {0, 0, 100, 60}},  // one pixel beyond the page: fits
        {102, 20, true, false, 1, 0, {0, 0, 100, 50}},   // two beyond: range 0 to 1
        {102, 55, true, true, 11, 4, {0, 0, 90, 50}},    // the vertical bar follows the horizontal one
        {60, 80, false, true, 0, 19, {0, 0, 90, 60}},
    };
    for (const Case& c : cases) {
        Probe child("child", Rect{0, 0, c.w, c.h});
        ChildList kids{&child};
        ScrollPanel panel(nullptr, &horizontal, &vertical, &kids);
        panel.SetRect(Rect{10, 10, 100, 60});
        EXPECT_EQ(panel.GetHorizontalBar()->IsVisible(), c.hBar) << c.w << "x" << c.h;
        EXPECT_EQ(panel.GetVerticalBar()->IsVisible(), c.vBar) << c.w << "x" << c.h;
        // The range is compared just for a bar that is shown; the positions further down are
        // checked for hidden bars too.
        if (c.hBar) {
            EXPECT_EQ(panel.GetHorizontalBar()->GetMax(), c.hMax) << c.w << "x" << c.h;
        }
        if (c.vBar) {
            EXPECT_EQ(panel.GetVerticalBar()->GetMax(), c.vMax) << c.w << "x" << c.h;
        }
        EXPECT_EQ(panel.GetInner()->GetOwnRect(), c.viewport) << c.w << "x" << c.h;
        EXPECT_EQ(panel.GetHorizontalBar()->GetPosition(), (Point{0, c.viewport.iHeight}));
        EXPECT_EQ(panel.GetVerticalBar()->GetPosition(), (Point{c.viewport.iWidth, 0}));
    }
}

TEST_F(ScrollViews, PanelBarsScrollTheInnerContainer) {
    Probe child("child", Rect{0, 0, 150, 90});
    ChildList kids{&child};
    ScrollPanel panel(nullptr, &horizontal, &vertical, &kids);
    ChildList rootKids{&panel};
    ProbeContainer root("root", kScreenRect, &rootKids);
    g_pRootWidget = g_pPenTarget = &root;
    panel.SetRect(Rect{10, 10, 100, 60});
    // The bars are drawn over the content and hit first.
    EXPECT_EQ(panel.GetChild(panel.GetChildCount() - 1), panel.GetVerticalBar());
    EXPECT_EQ(panel.GetChild(panel.GetChildCount() - 2), panel.GetHorizontalBar());

    // Thumbs sized for the bars' final lengths: 1000 - 39 * 1000 / 89 = 562 per
    // mille of a 50-pixel bar's travel (30 - 2 - 4 with the smallest thumb).
    EXPECT_EQ(panel.GetVerticalBar()->GetMax(), 39);
    EXPECT_EQ(panel.GetVerticalBar()->GetLength(), 50);
    EXPECT_EQ(panel.GetVerticalBar()->GetThumb()->GetRect().iHeight, 562 * 24 / 1000);

    panel.GetHorizontalBar()->SetValue(7);
    panel.GetVerticalBar()->SetValue(3);
    EXPECT_EQ(panel.GetInner()->GetScroll(), (Point{7, 3}));
    EXPECT_EQ(panel.GetScrollPosition(), (Point{7, 3}));
    // Tapped through the root, so this also shows that the arrow is hit rather than the content;
    // the scroll goes from 3 to 4.
    Tap(panel.GetVerticalBar()->GetNextArrow());
    EXPECT_EQ(panel.GetInner()->GetScroll(), (Point{7, 4}));
    // Scrolling moves the content's origin up and left of the panel's corner at (10, 10).
    EXPECT_EQ(panel.GetInner()->GetContentOrigin(), (Point{10 - 7, 10 - 4}));
}

TEST_F(ScrollViews, MarginsComeFromTheArrowSkins) {
    // Eight different numbers, so that each side of the result shows where it came from.
    ButtonSkin prevH = PlainSkin(10, 10, Margins{1, 2, 3, 4}), prevV = PlainSkin(10, 10, Margins{5, 6, 7, 8});
    ScrollBarLook h{&prevH, &trackH, &arrowV, &thumbH, Margins{1, 1, 0, 0}, kLayoutHorizontal};
    ScrollBarLook v{&prevV, &trackV, &arrowV, &thumbV, Margins{0, 0, 1, 1}, kLayoutVertical};
    Probe child("child", Rect{0, 0, 10, 10});
    ChildList kids{&child};
    ScrollPanel panel(nullptr, &h, &v, &kids);
    // The left margin is the horizontal arrow's 1; right, top and bottom match the vertical
    // arrow's 6, 7 and 8. They apply although the 10 x 10 child needs no bar.
    EXPECT_EQ(panel.GetMargins(), (Margins{1, 6, 7, 8}));
    panel.SetRect(Rect{20, 30, 100, 60});
    EXPECT_EQ(panel.GetRect(), (Rect{20, 30, 100, 60}));
    // The own area grows outward around the set rectangle: 20 - 1 and 30 - 7 for the corner, 100 +
    // 1 + 6 and 60 + 7 + 8 for the size.
    EXPECT_EQ(panel.GetOwnRect(), (Rect{19, 23, 107, 75}));
    EXPECT_EQ(panel.GetInner()->GetOwnRect(), (Rect{1, 7, 100, 60}));
    // A panel's position is the corner inside its margins, unlike that of a bare ScrollBar, which
    // is the corner outside them.
    panel.SetPosition(Point{40, 50});
    EXPECT_EQ(panel.GetRect(), (Rect{40, 50, 100, 60}));
}

}  // namespace
