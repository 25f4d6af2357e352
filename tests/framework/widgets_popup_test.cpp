/*
 * Drives popup windows and message boxes by hand: the tests feed OnTick with milliseconds and pen
 * events to a root widget, then read the frame rectangle, direction, visibility and, in a few
 * cases, pixels. Opening and closing run in spring steps of 15 ms, and the contents appear, or the
 * window vanishes, at the twelfth step. The fixture supplies one frame skin whose insets and
 * corner sizes give the numbers expected throughout. A derived fixture turns animation off and
 * adds button skins and clicks for the message box tests. Widgets that receive the pen must hang
 * below a root stored in the global root and pen target.
 */
#include <gtest/gtest.h>

#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/widgets/box_layout.h"
#include "framework/widgets/button.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/message_box.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/widgets/text_style.h"
#include "widgets_fonts.h"
#include "widgets_probe.h"

namespace {

// The colours differ strongly, so one pixel tells which part of the window was drawn there. The
// fill and text colours are handed over by address, which works because they live as long as the
// program.
const Colour kCornerColour(250, 0, 0), kEdgeColour(0, 250, 0), kFill(0, 0, 200), kBackdrop(40, 40, 40);
const Colour kContentColour(250, 250, 0), kWhite(255, 255, 255);

// Percent of the opening at each spring step from a launch: the frame
// scale that step k shows (k from 1).
const int32_t kOpeningPercents[] = {0, 5, 13, 22, 32, 42, 51, 60, 67, 74, 79, 84, 88};

void Paint(Image& image, int32_t w, int32_t h, const Colour& c) {
    image.Create(w, h, kImageFormatColour);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) *image.ColourPixel(x, y) = c.ToRgb565();
}

// Receiver for member callbacks: Hit suits the closed callback, and Answer suits a button, where
// the returned value decides whether the box closes.
struct Counter {
    int calls = 0;
    // With 1 the message box closes after the click; a test sets 0 to keep it open.
    int32_t answer = 1;
    void Hit() { ++calls; }
    int32_t Answer() {
        ++calls;
        return answer;
    }
};

// Counts its own destruction through a pointer to the test's counter, so a test can see when a
// message box frees a callback it was given.
struct CountedCallback : Callback {
    explicit CountedCallback(int* deaths) : deaths(deaths) {}
    ~CountedCallback() override { ++*deaths; }
    int32_t Invoke(intptr_t) override { return 1; }
    int* deaths;
};

class Popups : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWidgetGlobals();
        // Set after the reset, so that the tests start with animation on; those that want
        // immediate changes switch it off themselves.
        g_bAnimatePopups = 1;
        // The 4 x 4 corners and 3-pixel edges are the source of the piece sizes checked below, and
        // two corners each way make the smallest frame 8 x 8.
        for (int i = 0; i < 4; ++i) Paint(corners[i], 4, 4, kCornerColour);
        Paint(horizontal, 300, 3, kEdgeColour);
        Paint(vertical, 3, 300, kEdgeColour);
        // The insets are in the order left, right, top, bottom: 5 and 6 add to the width, 7 and 8
        // to the height, and the body starts at (5, 7). The title style is passed by address and
        // filled in right after this, before a window is built from the skin.
        skin = FrameSkin{{&corners[0], &corners[1], &corners[2], &corners[3], &horizontal, &vertical, &vertical,
                          &horizontal},
                         nullptr,
                         &kFill,
                         nullptr,
                         Margins{5, 6, 7, 8},
                         Margins{0, 0, 0, 0},
                         &titleStyle,
                         kAlignHCenter | kAlignVCenter,
                         kPopupAnimated | kPopupAnimateWidth | kPopupAnimateHeight};
        titleStyle = TextStyle{&tf.font, &kWhite, &kColourNone, 255, 0, 0, 10, Margins{0, 0, 0, 0}, 0, 0};
    }
    void TearDown() override {
        // Several tests leave the switch at 0, and as a global it would carry over into the next
        // test.
        g_bAnimatePopups = 1;
        ResetWidgetGlobals();
    }
    // Frames of 15 ms after a 1 ms start: one spring step each.
    static void Prime(PopupWindow& w) { w.OnTick(1); }
    // With 1 ms left over from Prime, a tick of 15 makes 16, which is enough for one step and
    // leaves 1 ms again. Without Prime the first tick would run no step, and the step counts in
    // the tests would be one too high.
    static void Steps(PopupWindow& w, int n) {
        for (int i = 0; i < n; ++i) w.OnTick(15);
    }
    // Expected frame part of the way from small to full, a percent across and b percent down. It
    // moves the four edges and derives the size from them, because each edge is truncated to whole
    // pixels separately. With x from 21 to 0, right edge from 29 to 50 and 5 percent, left is 21 -
    // 1 = 20 and right is 29 + 1 = 30, so the width is 10.
    static Rect Scaled(const Rect& full, const Rect& small, int32_t a, int32_t b) {
        const int32_t left = small.iX + (full.iX - small.iX) * a / 100;
        const int32_t top = small.iY + (full.iY - small.iY) * b / 100;
        const int32_t right = small.iX + small.iWidth + (full.iX + full.iWidth - small.iX - small.iWidth) * a / 100;
        const int32_t bottom =
            small.iY + small.iHeight + (full.iY + full.iHeight - small.iY - small.iHeight) * b / 100;
        return Rect{left, top, right - left, bottom - top};
    }

    // Windows are built in the test bodies from the address of the skin, which in turn refers to
    // the images and the style. As fixture members these outlive the windows.
    TestFont tf;
    Image corners[4], horizontal, vertical;
    TextStyle titleStyle;
    FrameSkin skin;
};

TEST_F(Popups, SizesToBodyWithInsetsMinimumsAndPlacement) {
    Probe content("content", Rect{0, 0, 40, 20});
    ChildList body{&content};
    PopupWindow window(nullptr, &skin, &body);
    // The body's extent counts to its last pixel (39, 19), grown by the insets.
    EXPECT_EQ(window.GetFullRect().iWidth, 39 + 5 + 6);
    EXPECT_EQ(window.GetFullRect().iHeight, 19 + 7 + 8);
    EXPECT_EQ(window.pBody->GetPosition(), (Point{5, 7}));
    EXPECT_FALSE(window.GetTitle()->IsVisible());
    // The corners' size, centred in the full frame.
    EXPECT_EQ(window.GetContentFrameRect(), (Rect{21, 13, 8, 8}));

    // Frame pieces for the full size.
    EXPECT_EQ(window.GetPieceRect(kFrameTopRight), (Rect{46, 0, 4, 4}));
    EXPECT_EQ(window.GetPieceRect(kFrameBottomLeft), (Rect{0, 30, 4, 4}));
    // An edge runs between the corners: 50 - 4 - 4 = 42 long, and as thick as its image, 3.
    EXPECT_EQ(window.GetPieceRect(kFrameTop), (Rect{4, 0, 42, 3}));
    EXPECT_EQ(window.GetPieceRect(kFrameRight), (Rect{47, 4, 3, 26}));
    // The background begins inside the 3-pixel edges, so it reaches under the corners: 50 - 6 = 44
    // by 34 - 6 = 28.
    EXPECT_EQ(window.GetBackgroundRect(), (Rect{3, 3, 44, 28}));

    ChildList rootKids{&window};
    ProbeContainer root("root", kScreenRect, &rootKids);
    // The minimum replaces the width of 50 that the body needs; the height stays 34. Placement is
    // worked out within the parent, so the window has to be a child of root by now: (320 - 100) /
    // 2 = 110 across, and the bottom edge at 240.
    window.SetMinimumWidth(100);
    window.SetPlacement(kAlignHCenter | kAlignBottom);
    EXPECT_EQ(window.GetFullRect(), (Rect{110, 240 - 34, 100, 34}));
    EXPECT_EQ(window.GetRect(), window.GetFullRect());
    EXPECT_EQ(window.GetOwnRect(), window.GetFullRect());

    window.SetTitle(String(u"Title"));
    window.Relayout();
    EXPECT_TRUE(window.GetTitle()->IsVisible());
    EXPECT_EQ(window.GetTitle()->GetPosition(), (Point{0, 0}));
}

// Children passed as the window's own come after the title and the body and use coordinates of the
// window, not of the body.
TEST_F(Popups, OwnChildrenFollowTitleAndBodyAndTakeThePen) {
    ProbeLog log;
    Probe content("content", Rect{0, 0, 40, 20}, &log);
    Probe closer("closer", Rect{30, 0, 8, 8}, &log);
    ChildList body{&content};
    ChildList own{&closer};
    PopupWindow window(nullptr, String(u"Hi"), &skin, &body, &own);
    ASSERT_EQ(window.GetChildCount(), 3);
    EXPECT_EQ(window.GetChild(0), window.GetTitle());
    EXPECT_EQ(window.GetChild(1), window.pBody);
    EXPECT_EQ(window.GetChild(2), &closer);
    EXPECT_TRUE(window.GetTitle()->IgnoresPen());
    EXPECT_TRUE(window.GetTitle()->IsVisible());
    EXPECT_EQ(window.GetTitle()->GetText(), u"Hi");
    ChildList kids{&window};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    window.SetPosition(Point{10, 10});
    // Window position plus (31, 1), which lies inside the closer at (30, 0). The event order shows
    // that the child is given the focus first and loses it again when the window claims it.
    root.OnPenDown(Point{10 + 31, 10 + 1});
    EXPECT_EQ(log.events, (std::vector<std::string>{"closer:down", "closer:gained", "closer:lost"}));
    EXPECT_TRUE(window.HasFocus());  // the window takes the focus after its child
    // The title lies over the frame but lets the pen through.
    log.events.clear();
    root.OnPenDown(Point{10 + 1, 10 + 1});
    EXPECT_TRUE(log.events.empty());
}

// The minimum size given is that of the visible window. The margins are added to what is stored:
// 60 + 2 + 3 = 65 wide and 30 + 4 + 5 = 39 high.
TEST_F(Popups, OuterMarginsAreOutsideTheWindow) {
    skin.outerMargins = Margins{2, 3, 4, 5};
    Probe content("content", Rect{0, 0, 40, 20});
    ChildList body{&content};
    PopupWindow window(nullptr, &skin, &body);
    ChildList rootKids{&window};
    ProbeContainer root("root", kScreenRect, &rootKids);
    window.SetMinimumSize(60, 30);
    EXPECT_EQ(window.GetMinimumWidth(), 65);
    EXPECT_EQ(window.GetMinimumHeight(), 39);
    window.Relayout();
    window.SetPosition(Point{50, 40});
    // The position includes the left and top margins, so it is (50 - 2, 40 - 4), although
    // SetPosition was given the visible corner.
    EXPECT_EQ(window.GetPosition(), (Point{48, 36}));
    EXPECT_EQ(window.GetRect(), (Rect{50, 40, 60, 30}));
    EXPECT_FALSE(window.HitTest(Point{49, 40}));
    EXPECT_FALSE(window.HitTest(Point{50, 39}));
    EXPECT_TRUE(window.HitTest(Point{50, 40}));
    // The last pixel inside: 50 + 60 - 1 = 109 and 40 + 30 - 1 = 69. One further right misses,
    // even though it still falls within the outer margin.
    EXPECT_TRUE(window.HitTest(Point{109, 69}));
    EXPECT_FALSE(window.HitTest(Point{110, 69}));
}

TEST_F(Popups, ImmediateWheneverAnimationIsOff) {
    // Either switch alone must be enough to turn animation off: the first case clears the global
    // one, the second clears kPopupAnimated in the skin.
    struct Case {
        uint8_t global;
        uint8_t options;
    } cases[] = {
        {0, kPopupAnimated | kPopupAnimateWidth | kPopupAnimateHeight},
        {1, kPopupAnimateWidth | kPopupAnimateHeight},
    };
    for (const Case& c : cases) {
        g_bAnimatePopups = c.global;
        skin.uOptions = c.options;
        Probe content("content", Rect{0, 0, 40, 20});
        ChildList body{&content};
        PopupWindow window(nullptr, &skin, &body);
        Counter closed;
        window.SetClosedCallback(MakeMemberCallback(&closed, &Counter::Hit));

        window.SetVisible(false);
        EXPECT_FALSE(window.IsVisible());
        EXPECT_FALSE(window.pBody->IsVisible());
        EXPECT_FALSE(window.IsOpen());
        EXPECT_EQ(window.GetDirection(), 0);
        // The closed callback runs within SetVisible itself here, and opening the window
        // afterwards must not run it again.
        EXPECT_EQ(closed.calls, 1);

        window.SetVisible(true);
        EXPECT_TRUE(window.IsVisible());
        EXPECT_TRUE(window.pBody->IsVisible());
        EXPECT_TRUE(window.IsOpen());
        EXPECT_EQ(window.GetDirection(), 0);
        EXPECT_EQ(window.GetOwnRect(), window.GetFullRect());
        EXPECT_EQ(closed.calls, 1);
    }
}

TEST_F(Popups, OpeningGrowsFrameByTheSpringsAndShowsContentsAtTheTwelfthStep) {
    ProbeLog log;
    Probe content("content", Rect{0, 0, 100, 50}, &log);
    ChildList body{&content};
    PopupWindow window(nullptr, &skin, &body);
    window.SetPosition(Point{20, 30});
    // A new window is already shown, so it has to be hidden first for SetVisible(true) to have
    // something to animate.
    window.ShowImmediately(false);
    const Rect full = window.GetFullRect();
    const Rect small = window.GetContentFrameRect();

    window.SetVisible(true);
    EXPECT_TRUE(window.IsVisible());
    EXPECT_FALSE(window.pBody->IsVisible());
    EXPECT_EQ(window.GetDirection(), 1);
    // The first frame shown is the 8 x 8 one, before a step has run.
    EXPECT_EQ(window.GetOwnRect(), small);

    // 15 ms is not enough for a step; 31 ms makes two and keeps 1 ms.
    window.OnTick(15);
    // A step needs more than 15 ms, so exactly 15 leaves the spring where it was.
    EXPECT_EQ(window.GetSpring(0).iPosition, 0);
    window.OnTick(16);
    EXPECT_EQ(window.GetOwnRect(), Scaled(full, small, kOpeningPercents[1], kOpeningPercents[1]));
    // The 1 ms kept plus 14 makes 15, which is still not enough, so the frame must stay as it was.
    window.OnTick(14);
    EXPECT_EQ(window.GetOwnRect(), Scaled(full, small, kOpeningPercents[1], kOpeningPercents[1]));
    window.OnTick(1);  // 16 ms
    EXPECT_EQ(window.GetOwnRect(), Scaled(full, small, kOpeningPercents[2], kOpeningPercents[2]));

    // Steps 4 to 11: growing, contents still hidden.
    for (int step = 4; step <= 11; ++step) {
        // The third step left 1 ms over, so Steps can go on from here without Prime.
        Steps(window, 1);
        EXPECT_EQ(window.GetOwnRect(), Scaled(full, small, kOpeningPercents[step - 1], kOpeningPercents[step - 1]))
            << step;
        EXPECT_FALSE(window.pBody->IsVisible()) << step;
        EXPECT_FALSE(window.IsOpen()) << step;
    }
    EXPECT_TRUE(log.events.empty());  // a hidden body is not ticked
    // The twelfth step: the contents appear and the window counts as open, although the frame is
    // still moving and the direction stays 1.
    Steps(window, 1);
    EXPECT_TRUE(window.pBody->IsVisible());
    EXPECT_TRUE(window.IsOpen());
    EXPECT_EQ(window.GetDirection(), 1);
    Steps(window, 1);
    // Two ticks have passed since the contents were last hidden, and only one of them reached the
    // content.
    EXPECT_EQ(log.events, std::vector<std::string>{"content:tick"});

    // Asking again while it opens restarts nothing.
    const Spring before = window.GetSpring(0);
    // The spring's position and velocity are compared, since a restart would return to the small
    // frame and make the window jump.
    window.SetVisible(true);
    EXPECT_EQ(window.GetSpring(0).iPosition, before.iPosition);
    EXPECT_EQ(window.GetSpring(0).iVelocity, before.iVelocity);

    // Steps run so far: 2 + 1 + 8 + 1 + 1 = 13. The limit of 200 ends the loop if the springs
    // never settle, and the range check after it then fails.
    int steps = 13;
    while (window.GetDirection() != 0 && steps < 200) {
        Steps(window, 1);
        ++steps;
    }
    EXPECT_GE(steps, 40);
    EXPECT_LE(steps, 50);
    EXPECT_EQ(window.GetOwnRect(), full);
    window.OnTick(100);  // idle: nothing moves
    EXPECT_EQ(window.GetOwnRect(), full);
    // Already open: showing again starts nothing.
    window.SetVisible(true);
    EXPECT_EQ(window.GetDirection(), 0);
    EXPECT_EQ(window.GetOwnRect(), full);
}

// Without the height option the frame has its full height from the start, so the vertical
// percentage passed to Scaled is 100.
TEST_F(Popups, AnimatingWidthOnlyKeepsFullHeight) {
    skin.uOptions = kPopupAnimated | kPopupAnimateWidth;
    Probe content("content", Rect{0, 0, 100, 50});
    ChildList body{&content};
    PopupWindow window(nullptr, &skin, &body);
    window.ShowImmediately(false);
    const Rect full = window.GetFullRect();
    const Rect small = window.GetContentFrameRect();
    window.SetVisible(true);
    EXPECT_EQ(window.GetOwnRect().iHeight, full.iHeight);
    EXPECT_EQ(window.GetOwnRect().iWidth, small.iWidth);
    Prime(window);
    // The fifth step shows the entry at index 4, 32 percent, because the first step still shows 0.
    Steps(window, 5);
    EXPECT_EQ(window.GetOwnRect(), Scaled(full, small, kOpeningPercents[4], 100));
    // The pieces follow the frame.
    EXPECT_EQ(window.GetPieceRect(kFrameBottomRight).iX, window.GetOwnRect().iWidth - 4);
}

TEST_F(Popups, ClosingHidesContentsAtOnceAndTheWindowAtTheTwelfthStep) {
    Probe content("content", Rect{0, 0, 100, 50});
    ChildList body{&content};
    PopupWindow window(nullptr, &skin, &body);
    Counter closed;
    window.SetClosedCallback(MakeMemberCallback(&closed, &Counter::Hit));
    window.ShowImmediately(false);
    // Hiding immediately counts as a closing too, so the count starts from 1 and the animated
    // closing brings it to 2.
    EXPECT_EQ(closed.calls, 1);
    window.ShowImmediately(true);
    const Rect full = window.GetFullRect();
    const Rect small = window.GetContentFrameRect();

    window.SetVisible(false);
    EXPECT_EQ(window.GetDirection(), -1);
    EXPECT_TRUE(window.IsVisible());
    EXPECT_FALSE(window.pBody->IsVisible());
    Prime(window);
    for (int step = 1; step <= 11; ++step) {
        Steps(window, 1);
        // Closing mirrors the opening: step 1 still shows 100 percent, step 2 shows 95, step 3
        // shows 87.
        const int32_t p = 100 - kOpeningPercents[step - 1];
        EXPECT_EQ(window.GetOwnRect(), Scaled(full, small, p, p)) << step;
        EXPECT_TRUE(window.IsVisible()) << step;
    }
    // The callback has to wait until the window is really hidden, not run when the closing starts.
    EXPECT_EQ(closed.calls, 1);
    Steps(window, 1);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(window.GetDirection(), 0);
    EXPECT_EQ(closed.calls, 2);
    // Ticks after the closing has ended must not report it again.
    Steps(window, 3);
    EXPECT_EQ(closed.calls, 2);

    // Reopening after a closing cut short starts from rest, as the first time.
    window.SetVisible(true);
    Prime(window);
    // Closing ended at its twelfth step with the springs still under way. If their position or
    // speed were carried over, the contents would appear at a different step than in a first
    // opening.
    Steps(window, 11);
    EXPECT_FALSE(window.pBody->IsVisible());
    Steps(window, 1);
    EXPECT_TRUE(window.pBody->IsVisible());
}

// Closed callbacks may clear themselves, as the game-over question does.
struct SelfClearing {
    PopupWindow* window = nullptr;
    int calls = 0;
    // Clears the callback while the call through it is still running, so the window must be able
    // to finish that call after the callback has been taken away.
    void Closed() {
        ++calls;
        window->ClearClosedCallback();
    }
};

TEST_F(Popups, AClosedCallbackMayClearItself) {
    // Runs both ways of closing: with 0 the callback comes from inside SetVisible, with 1 from
    // inside OnTick. With 0 the ticks below find the window already hidden.
    for (uint8_t animate : {0, 1}) {
        g_bAnimatePopups = animate;
        Probe content("content", Rect{0, 0, 20, 20});
        ChildList body{&content};
        PopupWindow window(nullptr, &skin, &body);
        window.ShowImmediately(true);
        SelfClearing owner;
        owner.window = &window;
        window.SetClosedCallback(MakeMemberCallback(&owner, &SelfClearing::Closed));
        window.SetVisible(false);
        Prime(window);
        Steps(window, 12);
        EXPECT_FALSE(window.IsVisible()) << int(animate);
        EXPECT_EQ(owner.calls, 1) << int(animate);
        // Closes the window once more to show that the cleared callback stays cleared; the count
        // would be 2 otherwise.
        window.ShowImmediately(true);
        window.ShowImmediately(false);
        EXPECT_EQ(owner.calls, 1) << int(animate);
    }
}

// A parent cannot hide while a child that closes with it is still animating. The request makes the
// child start closing, is marked as refused on the parent, and is carried out once the child is
// hidden.
TEST_F(Popups, ParentHidingWaitsForClosingChildAndRetries) {
    skin.uOptions |= kPopupClosesWithParent | kPopupOpensWithParent;
    Probe content("content", Rect{0, 0, 100, 50});
    ChildList body{&content};
    PopupWindow window(nullptr, &skin, &body);
    window.ShowImmediately(true);
    ProbeLog log;
    ChildList kids{&window};
    ProbeContainer parent("parent", kScreenRect, &kids, &log);

    parent.SetVisible(false);
    EXPECT_TRUE(parent.IsVisible());
    EXPECT_TRUE(parent.VisibilityRefused());
    EXPECT_EQ(window.GetDirection(), -1);
    Prime(window);
    // Only the window is ticked here and the parent is not asked again, so it is the end of the
    // child's closing that makes the parent hide.
    Steps(window, 11);
    EXPECT_TRUE(parent.IsVisible());
    Steps(window, 1);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_FALSE(parent.IsVisible());
    EXPECT_FALSE(parent.VisibilityRefused());

    // Showing the parent opens the window with it.
    parent.SetVisible(true);
    EXPECT_TRUE(parent.IsVisible());
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(window.GetDirection(), 1);

    // Without animation the parent hides at once.
    g_bAnimatePopups = 0;
    // The window was still opening from the previous part; this settles it as open, so that the
    // hiding below starts from a known state.
    window.ShowImmediately(true);
    parent.SetVisible(false);
    EXPECT_FALSE(parent.IsVisible());
    EXPECT_FALSE(window.IsVisible());
}

// Requests made against a running animation are kept, the last one wins,
// and it is carried out when the animation ends.
TEST_F(Popups, RequestsAgainstTheAnimationWaitForItsEnd) {
    // One row for each way in which requests can cross a running animation. The first request
    // starts the movement and the others arrive while it runs.
    struct Case {
        const char* name;
        bool startOpen;      // window open (else closed) before the first request
        int firstSteps;      // steps run after the first request
        std::vector<bool> requests;
        bool endsOpen;
    };
    // In the first row the window opens fully and then closes by itself. In the third, the last
    // request asks for what the running animation already does, so the window simply ends open.
    const Case cases[] = {
        {"hide while opening", false, 3, {true, false}, false},
        {"show while closing", true, 3, {false, true}, true},
        {"hide then show while opening", false, 3, {true, false, true}, true},
        {"show then hide while closing", true, 3, {false, true, false}, false},
    };
    for (const Case& c : cases) {
        Probe content("content", Rect{0, 0, 100, 50});
        ChildList body{&content};
        PopupWindow window(nullptr, &skin, &body);
        Counter closed;
        window.ShowImmediately(c.startOpen);
        window.SetClosedCallback(MakeMemberCallback(&closed, &Counter::Hit));
        window.SetVisible(c.requests[0]);
        Prime(window);
        // Three steps leave the animation well short of the twelfth, where the visible state
        // changes.
        Steps(window, c.firstSteps);
        for (size_t i = 1; i < c.requests.size(); ++i) window.SetVisible(c.requests[i]);
        // Both conditions are needed: a kept request starts a second movement when the first one
        // ends, so a direction of 0 alone does not mean that the window has settled. The limit of
        // 300 stops a window that never does.
        for (int step = 0; step < 300 && (window.GetDirection() != 0 || window.GetPendingRequest() != 0); ++step)
            Steps(window, 1);
        EXPECT_EQ(window.GetDirection(), 0) << c.name;
        EXPECT_EQ(window.IsVisible(), c.endsOpen) << c.name;
        EXPECT_EQ(window.IsOpen(), c.endsOpen) << c.name;
        EXPECT_EQ(window.pBody->IsVisible(), c.endsOpen) << c.name;
        if (c.endsOpen) {
            EXPECT_EQ(window.GetOwnRect(), window.GetFullRect()) << c.name;
        }
    }
}

// Unlike the case of an open window, the closing cannot start at once here: it has to wait until
// the opening has ended. The parent must stay visible through both movements, or the window would
// lose the ticks that bring it to its end.
TEST_F(Popups, AStillOpeningWindowThatClosesWithItsParentHoldsTheParentBack) {
    skin.uOptions |= kPopupClosesWithParent;
    Probe content("content", Rect{0, 0, 100, 50});
    ChildList body{&content};
    PopupWindow window(nullptr, &skin, &body);
    window.ShowImmediately(false);
    ChildList kids{&window};
    ProbeContainer parent("parent", kScreenRect, &kids);
    window.SetVisible(true);
    Prime(window);
    // Four steps put the window in the middle of its opening, before the contents are shown.
    Steps(window, 4);
    ASSERT_FALSE(window.IsOpen());

    parent.SetVisible(false);
    EXPECT_TRUE(parent.IsVisible());
    EXPECT_TRUE(parent.VisibilityRefused());
    // The parent keeps ticking its window, which opens, closes, and lets
    // the parent go.
    for (int step = 0; step < 300 && parent.IsVisible(); ++step) parent.OnTick(15);
    EXPECT_FALSE(parent.IsVisible());
    EXPECT_FALSE(window.IsVisible());
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(window.GetDirection(), 0);
}

TEST_F(Popups, AnImmediateChangeTakesThePopupsInsideAlongAtOnce) {
    // The inner window takes its options from the same skin, so it opens and closes together with
    // the outer one.
    skin.uOptions |= kPopupClosesWithParent | kPopupOpensWithParent;
    Probe content("content", Rect{0, 0, 40, 20});
    ChildList innerBody{&content};
    PopupWindow inner(nullptr, &skin, &innerBody);
    ChildList outerBody{&inner};
    PopupWindow outer(nullptr, &skin, &outerBody);
    // Hiding and showing the outer window takes the inner one through both changes, and neither
    // may leave it animating.
    outer.ShowImmediately(false);
    outer.ShowImmediately(true);
    EXPECT_TRUE(inner.IsOpen());
    EXPECT_EQ(inner.GetDirection(), 0);
    // The inner window is still opening when the outer one goes at once.
    inner.ShowImmediately(false);
    // Brings the inner window back into the middle of an opening, with animation on, while the
    // outer one stays open.
    inner.SetVisible(true);
    ASSERT_EQ(inner.GetDirection(), 1);
    // An animated closing of the inner window would refuse and hold the outer one back; an
    // immediate change has to finish it on the spot instead.
    outer.ShowImmediately(false);
    EXPECT_FALSE(outer.IsVisible());
    EXPECT_FALSE(inner.IsVisible());
    EXPECT_EQ(inner.GetDirection(), 0);
    // Animation is still on for what follows.
    outer.SetVisible(true);
    EXPECT_EQ(outer.GetDirection(), 1);
}

TEST_F(Popups, ABusyBodyChildHoldsTheWindowBack) {
    g_bAnimatePopups = 0;
    // A child that refuses to change its visibility while busy is set. Animation is off, so the
    // refusal alone keeps the window on screen.
    Refuser busy(Rect{0, 0, 10, 10});
    ChildList body{&busy};
    PopupWindow window(nullptr, &skin, &body);
    window.SetVisible(false);
    EXPECT_TRUE(window.IsVisible());
    EXPECT_TRUE(window.VisibilityRefused());
    busy.busy = false;
    // The test asks again itself after the child is free, and this time the change goes through at
    // once.
    window.SetVisible(false);
    EXPECT_FALSE(window.IsVisible());
}

TEST_F(Popups, DraggingMovesTheWindowAndTheBodyKeepsItsPen) {
    // Replaces the animation options instead of adding to them, so dragging is the only behaviour
    // switched on.
    skin.uOptions = kPopupDraggable;
    ProbeLog log;
    Probe content("content", Rect{0, 0, 40, 20}, &log);
    ChildList body{&content};
    PopupWindow window(nullptr, &skin, &body);
    ChildList kids{&window};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    window.SetPosition(Point{50, 40});

    // On the frame, away from the body: a drag.
    root.OnPenDown(Point{51, 41});
    EXPECT_TRUE(window.IsDragging());
    EXPECT_TRUE(window.HasPenCapture());
    // While the window has captured the pen, the global target is the window and not root, so
    // moves and the release go through g_pPenTarget.
    g_pPenTarget->OnPenMove(Point{61, 46});
    EXPECT_EQ(window.GetRect().iX, 60);
    EXPECT_EQ(window.GetRect().iY, 45);
    EXPECT_EQ(window.GetFullRect().iX, 60);
    g_pPenTarget->OnPenMove(Point{41, 31});
    // Positions follow from the point where the pen went down: it is now 10 left of and 10 above
    // (51, 41), so the window is at (40, 30). The distance from the previous move, 20 and 15,
    // gives the same place.
    EXPECT_EQ(window.GetRect().iX, 40);
    EXPECT_EQ(window.GetRect().iY, 30);
    g_pPenTarget->OnPenUp(Point{41, 31});
    EXPECT_FALSE(window.IsDragging());
    // The release must give the pen back to root, or later presses would still go to the window.
    EXPECT_EQ(g_pPenTarget, &root);
    EXPECT_TRUE(log.events.empty());

    // On the body: the body's widget gets the pen, no drag.
    root.OnPenDown(Point{40 + 5 + 2, 30 + 7 + 2});
    EXPECT_FALSE(window.IsDragging());
    // The content gains the focus and keeps it; the window does not take it over as it did from a
    // child of its own.
    EXPECT_EQ(log.events, (std::vector<std::string>{"content:down", "content:gained"}));
    EXPECT_EQ(window.GetRect().iX, 40);

    // Not draggable: the frame takes the focus only.
    window.SetDraggable(false);
    root.OnPenDown(Point{41, 31});
    EXPECT_FALSE(window.IsDragging());
    // Without dragging there is no reason to capture the pen, so root stays the target while the
    // window still takes the focus.
    EXPECT_EQ(g_pPenTarget, &root);
    EXPECT_TRUE(window.HasFocus());
}

TEST_F(Popups, DrawsFrameBackgroundAndContents) {
    SolidPanel backdrop(nullptr, kScreenRect, kColourNone, kBackdrop);
    SolidPanel content(nullptr, Rect{0, 0, 40, 20}, kColourNone, kContentColour);
    ChildList body{&content};
    PopupWindow window(nullptr, &skin, &body);
    ChildList kids{&backdrop, &window};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    window.SetPosition(Point{100, 80});  // full 50 x 34

    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    // The first frame has no earlier state to build on, so the whole screen is requested.
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    EXPECT_EQ(PixelAt(screen, 100, 80), kCornerColour.ToRgb565());
    EXPECT_EQ(PixelAt(screen, 149, 113), kCornerColour.ToRgb565());
    EXPECT_EQ(PixelAt(screen, 120, 81), kEdgeColour.ToRgb565());   // top edge
    EXPECT_EQ(PixelAt(screen, 148, 100), kEdgeColour.ToRgb565());  // right edge
    // Column 103 is 3 pixels into the window: past the edge image (0 to 2) and before the body,
    // which starts at 5.
    EXPECT_EQ(PixelAt(screen, 103, 100), kFill.ToRgb565());         // background, left of the body
    EXPECT_EQ(CountNot(screen, Rect{105, 87, 40, 20}, kContentColour.ToRgb565()), 0);
    EXPECT_EQ(PixelAt(screen, 99, 80), kBackdrop.ToRgb565());
    // The window covers 100 to 149 across and 80 to 113 down, so this is the first pixel beyond
    // its corner.
    EXPECT_EQ(PixelAt(screen, 150, 114), kBackdrop.ToRgb565());

    // Opening: the small frame is drawn without the contents, and the old
    // area is repainted with what lies behind.
    window.ShowImmediately(false);
    window.SetVisible(true);
    RenderFrame(canvas, screen);
    const Rect small = window.GetContentFrameRect();
    // The small frame lies at (21, 13) within the window, so on screen it is at (121, 93) and ends
    // at (128, 100).
    EXPECT_EQ(small, (Rect{121, 93, 8, 8}));
    EXPECT_EQ(PixelAt(screen, 121, 93), kCornerColour.ToRgb565());
    EXPECT_EQ(PixelAt(screen, 128, 100), kCornerColour.ToRgb565());
    EXPECT_EQ(PixelAt(screen, 110, 90), kBackdrop.ToRgb565());
    EXPECT_EQ(CountNot(screen, Rect{105, 87, 40, 20}, kContentColour.ToRgb565()), 40 * 20);
    // Exactly 64 pixels of the old window area may differ from the backdrop: the four 4 x 4
    // corners, which fill the small frame completely.
    EXPECT_EQ(CountNot(screen, Rect{100, 80, 50, 34}, kBackdrop.ToRgb565()), 8 * 8);
    // The root and pen target globals were set to a local widget, so the globals are reset while
    // that widget still exists.
    ResetWidgetGlobals();
}

class MessageBoxes : public Popups {
protected:
    void SetUp() override {
        // The base has to run first, because it turns animation on and the next line turns it off
        // again. The base TearDown restores it.
        Popups::SetUp();
        g_bAnimatePopups = 0;
        buttonStyle = TextStyle{&tf.font, &kWhite, &kColourNone, 255, 0, 0, 10, Margins{0, 0, 0, 0}, 0, 0};
    }
    // Padding of 2 on each side makes a button 4 pixels wider than its caption. The skin is
    // returned by value, so the caller has to keep it alive as long as the box that is given its
    // address.
    ButtonSkin MakeButtonSkin() {
        return ButtonSkin(nullptr, 0, kLayoutVertical, Margins{0, 0, 0, 0}, &kColourMagenta, 0,
                          Margins{2, 2, 2, 2}, Margins{0, 0, 0, 0}, {&buttonStyle, nullptr, nullptr, nullptr, nullptr},
                          {nullptr, nullptr, nullptr, nullptr, nullptr}, kAlignHCenter | kAlignVCenter);
    }
    // Presses and releases in the middle of the button, in screen coordinates. The press enters
    // through root, so the button is found by hit testing; the release goes to whatever then holds
    // the pen, which after a capture is not root.
    static void Click(ProbeContainer& root, Button* b) {
        const Rect own = b->GetOwnRect();
        const Point at = b->GetAbsolutePosition() + Point{own.iWidth / 2, own.iHeight / 2};
        root.OnPenDown(at);
        g_pPenTarget->OnPenUp(at);
    }
    TextStyle buttonStyle;

    // A box with button skins of its own, on a full-view root that takes
    // the pen, at least 250 wide.
    struct BoxOnRoot {
        explicit BoxOnRoot(MessageBoxes& t)
            : cancelSkin(t.MakeButtonSkin()),
              confirmSkin(t.MakeButtonSkin()),
              box(nullptr, &t.skin, &t.titleStyle, &cancelSkin, &confirmSkin),
              kids{&box},
              root("root", kScreenRect, &kids) {
            g_pRootWidget = g_pPenTarget = &root;
            box.SetMinimumWidth(250);
        }
        // The order of these members matters: they are built from top to bottom and destroyed in
        // reverse. The box takes the addresses of the skins, the list that of the box, and root
        // that of the list.
        ButtonSkin cancelSkin, confirmSkin;
        MessageBoxWindow box;
        ChildList kids;
        ProbeContainer root;
    };
};

TEST_F(MessageBoxes, SequenceLaysOutTextAndButtonsAndAnswers) {
    ButtonSkin cancelSkin = MakeButtonSkin(), confirmSkin = MakeButtonSkin();
    MessageBoxWindow box(nullptr, &skin, &titleStyle, &cancelSkin, &confirmSkin);
    EXPECT_EQ(box.GetConfirmButton()->GetCaption(), u"Yes");
    EXPECT_EQ(box.GetCancelButton()->GetCaption(), u"No");
    EXPECT_EQ(box.GetCancelButton()->GetSkin(), &cancelSkin);
    // The skin sets neither of these two options, so the box adds them itself.
    EXPECT_TRUE(box.GetOptions() & kPopupOpensWithParent);
    EXPECT_TRUE(box.GetOptions() & kPopupClosesWithParent);
    ChildList kids{&box};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    box.SetMinimumButtonWidth(100);
    box.SetMinimumWidth(250);
    box.SetPlacement(kAlignHCenter | kAlignVCenter);
    box.ShowImmediately(false);

    Counter yes, no;
    // Has to be set before the first click on confirm, which is expected to leave the box open.
    yes.answer = 0;
    // Reset drops the texts, captions and callbacks of the previous question, so a box can be used
    // again without showing leftovers.
    box.Reset();
    box.SetTitle(String(u"Quit"));
    box.SetText(String(u"Do you really want to leave the game now?"));
    box.SetConfirmButton(String(u"Leave"), MakeMemberCallback(&yes, &Counter::Answer));
    box.SetCancelButton(String(u"Stay"), MakeMemberCallback(&no, &Counter::Answer));
    box.Open();

    EXPECT_TRUE(box.IsVisible());
    EXPECT_TRUE(box.GetTitle()->IsVisible());
    RichTextBox* text = box.GetTextBox();
    EXPECT_TRUE(text->IsVisible());
    EXPECT_EQ(text->GetRect().iWidth, 250);
    EXPECT_EQ(text->GetLineCount(), 1);
    EXPECT_EQ(text->GetLinesPerPage(), 1);  // shrunk to the lines used
    EXPECT_EQ(text->GetRect().iHeight, 10);
    const Rect cancel = box.GetCancelButton()->GetRect();
    const Rect confirm = box.GetConfirmButton()->GetRect();
    EXPECT_EQ(cancel.iWidth, 100);
    EXPECT_EQ(confirm.iWidth, 100);
    // Below the text and a 10-pixel gap; cancel at the left edge, confirm at the right.
    EXPECT_EQ(cancel.iY, 10 + 10);
    EXPECT_EQ(cancel.iX, 0);
    // The spare 49 pixels split in two whole gaps of 24.
    EXPECT_EQ(confirm.iX, 100 + 24 + 1 + 24);
    // The row is 250 wide, and 250 - 100 - 1 - 100 leaves 49. Halving it loses a pixel, so confirm
    // ends at 249 and not at the edge.
    EXPECT_EQ(confirm.iX + confirm.iWidth, 249);
    // Centred on the screen.
    const Rect r = box.GetRect();
    EXPECT_EQ(r.iX, (320 - r.iWidth) / 2);
    EXPECT_EQ(r.iY, (240 - r.iHeight) / 2);
    // The extent counts to the last pixel, so 250 gives 249, and the side insets make it 260.
    EXPECT_EQ(r.iWidth, 250 - 1 + 5 + 6);

    // The confirm callback answers 0: the box stays.
    Click(root, box.GetConfirmButton());
    EXPECT_EQ(yes.calls, 1);
    EXPECT_TRUE(box.IsVisible());
    Click(root, box.GetCancelButton());
    EXPECT_EQ(no.calls, 1);
    EXPECT_FALSE(box.IsVisible());

    // Next question: a caption without a callback just closes; the cancel
    // button is not shown.
    box.Reset();
    box.SetTitle(String(u"Note"));
    box.SetText(String(u"Saved."));
    // Giving a caption alone is enough to show the button; a button without a caption stays
    // hidden, as cancel does here.
    box.SetConfirmCaption(String(u"OK"));
    box.Open();
    EXPECT_TRUE(box.IsVisible());
    EXPECT_FALSE(box.GetCancelButton()->IsVisible());
    EXPECT_TRUE(box.GetConfirmButton()->IsVisible());
    Click(root, box.GetConfirmButton());
    // The count stays at 1, which shows that Reset removed the first question's callback from the
    // button.
    EXPECT_EQ(yes.calls, 1);
    EXPECT_FALSE(box.IsVisible());

    // A caption longer than the minimum width gets its full width, though an
    // earlier question widened the button to the minimum.
    box.Reset();
    box.SetTitle(String(u"Save"));
    box.SetText(String(u"Keep this game?"));
    box.SetConfirmCaption(String(u"Keep it for later"));  // 17 letters: 102 + 4 pixels
    box.SetCancelCaption(String(u"No"));
    box.Open();
    EXPECT_EQ(box.GetConfirmButton()->GetRect().iWidth, 17 * 6 + 4);
    // "No" needs just 2 * 6 + 4 = 16 pixels and is widened to the minimum, while the longer
    // caption beside it goes beyond that.
    EXPECT_EQ(box.GetCancelButton()->GetRect().iWidth, 100);
}

// A confirm that asks a follow-up question through the same box, as "quit?"
// followed by "save first?" does.
struct FollowUp {
    MessageBoxWindow* box = nullptr;
    int asked = 0, answered = 0;
    // Runs as the confirm callback of the first question and builds the second one inside the same
    // call.
    int32_t Ask() {
        ++asked;
        // This drops the callback that is running at this moment, so the box has to keep it usable
        // until the call returns.
        box->Reset();
        box->SetTitle(String(u"Save"));
        box->SetText(String(u"Save the game first?"));
        box->SetConfirmButton(String(u"Save"), MakeMemberCallback(this, &FollowUp::Answered));
        box->Open();
        // An answer of 1 normally closes the box. Here it belongs to the old question, so the box
        // must not apply it to the new one.
        return 1;
    }
    int32_t Answered() {
        ++answered;
        return 1;
    }
};

TEST_F(MessageBoxes, AConfirmThatAsksAFollowUpLeavesTheNewQuestionOpen) {
    for (const uint8_t animate : {0, 1}) {
        g_bAnimatePopups = animate;
        // Built anew for each round, so the second one does not inherit a question or an animation
        // from the first.
        BoxOnRoot on(*this);
        MessageBoxWindow& box = on.box;
        ProbeContainer& root = on.root;
        box.ShowImmediately(true);
        FollowUp follow;
        follow.box = &box;
        box.Reset();
        box.SetTitle(String(u"Quit"));
        box.SetText(String(u"Leave the game?"));
        box.SetConfirmButton(String(u"Leave"), MakeMemberCallback(&follow, &FollowUp::Ask));
        box.Open();

        Click(root, box.GetConfirmButton());  // the callback is freed by Reset while it runs without the fix
        EXPECT_EQ(follow.asked, 1) << int(animate);
        EXPECT_TRUE(box.IsVisible()) << int(animate);
        // A direction of 0 means that no closing was started; with animation on, the box could
        // otherwise still be visible while on its way out.
        EXPECT_EQ(box.GetDirection(), 0) << int(animate);
        EXPECT_EQ(box.GetConfirmButton()->GetCaption(), u"Save") << int(animate);

        Click(root, box.GetConfirmButton());
        EXPECT_EQ(follow.answered, 1) << int(animate);
        EXPECT_EQ(follow.asked, 1) << int(animate);
        // With animation on, the answer only starts the closing, so ticks are needed until it
        // ends. With animation off the loop does not run.
        for (int i = 0; i < 100 && box.GetDirection() != 0; ++i) box.OnTick(15);
        EXPECT_FALSE(box.IsVisible()) << int(animate);
        // The globals still refer to the root inside this round's BoxOnRoot, which is destroyed at
        // the end of the loop body.
        ResetWidgetGlobals();
    }
}

// The box owns the callbacks it is given and frees each of them once, whether it is replaced,
// reset or still set when the box is destroyed.
TEST_F(MessageBoxes, ResetAndReplacingFreeTheUserCallbacks) {
    ButtonSkin cancelSkin = MakeButtonSkin(), confirmSkin = MakeButtonSkin();
    int deaths = 0;
    {
        MessageBoxWindow box(nullptr, &skin, &titleStyle, &cancelSkin, &confirmSkin);
        box.SetConfirmButton(String(u"A"), new CountedCallback(&deaths));
        box.SetConfirmButton(String(u"B"), new CountedCallback(&deaths));
        EXPECT_EQ(deaths, 1);
        box.SetCancelButton(String(u"C"), new CountedCallback(&deaths));
        box.Reset();
        // One was freed by the replacement, and Reset frees the current confirm and cancel
        // callbacks: 1 + 2 = 3.
        EXPECT_EQ(deaths, 3);
        EXPECT_FALSE(box.GetConfirmButton()->IsVisible());
        EXPECT_FALSE(box.GetCancelButton()->IsVisible());
        EXPECT_FALSE(box.GetTextBox()->IsVisible());
        EXPECT_FALSE(box.GetTitle()->IsVisible());
        box.SetCancelButton(String(u"D"), new CountedCallback(&deaths));
    }
    // The inner scope has destroyed the box by now, and with it the last callback.
    EXPECT_EQ(deaths, 4);
}

TEST_F(MessageBoxes, AnimatedBoxOpensAndClosesThroughTheSprings) {
    // The fixture has turned animation off, so it is turned on again before the box is built.
    g_bAnimatePopups = 1;
    BoxOnRoot on(*this);
    MessageBoxWindow& box = on.box;
    ProbeContainer& root = on.root;
    box.SetPlacement(kAlignHCenter | kAlignVCenter);
    box.ShowImmediately(false);
    box.Reset();
    box.SetTitle(String(u"Resign"));
    box.SetText(String(u"Resign this game?"));
    box.SetConfirmCaption(String(u"Yes"));
    box.SetCancelCaption(String(u"No"));
    box.Open();
    EXPECT_EQ(box.GetDirection(), 1);
    EXPECT_FALSE(box.pBody->IsVisible());
    Prime(box);
    Steps(box, 12);
    EXPECT_TRUE(box.pBody->IsVisible());
    // Together with the 12 steps before, this is well past the 40 to 50 that an opening takes. The
    // click must find the box at rest, because a request to close during the opening would be kept
    // until its end.
    Steps(box, 60);
    EXPECT_EQ(box.GetDirection(), 0);
    Click(root, box.GetCancelButton());
    EXPECT_EQ(box.GetDirection(), -1);
    EXPECT_TRUE(box.IsVisible());
    Prime(box);
    Steps(box, 12);
    EXPECT_FALSE(box.IsVisible());
}

}  // namespace

// A screen lays out its button row while the row is hidden (closed, or not
// yet opened by the animation): the body, sized to its visible children,
// then clipped the far button. The minimum size is the body's room.
TEST_F(Popups, BodyFillsTheMinimumSizeSoAChildShownLaterIsWhole) {
    SolidPanel backdrop(nullptr, kScreenRect, kColourNone, kBackdrop);
    SolidPanel near(nullptr, Rect{0, 0, 40, 20}, kColourNone, kContentColour);
    SolidPanel far(nullptr, Rect{70, 30, 30, 10}, kColourNone, kContentColour);
    ChildList body{&near, &far};
    PopupWindow window(nullptr, &skin, &body);
    ChildList kids{&backdrop, &window};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    // Hidden while the sizes are worked out, so the visible children need no more than 40 x 20.
    far.SetVisible(false);
    window.SetMinimumSize(120, 60);
    // The body is laid out first and the window after it, with the minimum size already set,
    // because the window takes its size from the body.
    window.pBody->Relayout();
    window.Relayout();
    window.SetPosition(Point{100, 80});
    // Its own rectangle, the one it clips to (its extent counts only the
    // children shown).
    const Rect inner = window.pBody->GetOwnRect();
    // The minimum less the insets leaves 109 by 45, enough for the far panel, which reaches to 100
    // by 40.
    EXPECT_EQ(inner.iWidth, 120 - 5 - 6);
    EXPECT_EQ(inner.iHeight, 60 - 7 - 8);

    // Shown without another layout, so the panel has just the room that was set aside while it was
    // hidden.
    far.SetVisible(true);
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    const Point at = window.pBody->GetAbsolutePosition();
    EXPECT_EQ(CountNot(screen, Rect{at.iX + 70, at.iY + 30, 30, 10}, kContentColour.ToRgb565()), 0);
    ResetWidgetGlobals();
}
