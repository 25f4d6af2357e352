/*
 * Builds small widget trees on the stack and checks how containers and leaf widgets work together
 * while pen, focus, visibility, scrolling and layout pass through them. Children are made first,
 * gathered in a ChildList and handed to a container, which links them to itself and to one
 * another. Widgets also share global pointers for the root, the pen target and the focus, which
 * calls on single widgets change as a side effect. Probes append "name:event" strings to one log,
 * so the tests can compare the exact order of the calls.
 */
#include <gtest/gtest.h>

#include "framework/resources/data_blobs.h"
#include "widgets_probe.h"

namespace {

// The globals hold raw pointers to widgets that live on a test's stack, so they are reset on both
// sides of each test. The log is a fixture member because it must outlive the probes in the test
// body that hold its address.
class WidgetTree : public ::testing::Test {
protected:
    void SetUp() override { ResetWidgetGlobals(); }
    void TearDown() override { ResetWidgetGlobals(); }
    ProbeLog log;
};

TEST_F(WidgetTree, ChildListChainsPiecesInOrderAndLinksSiblings) {
    Probe a("a", Rect{0, 0, 1, 1}), b("b", Rect{0, 0, 1, 1}), c("c", Rect{0, 0, 1, 1});
    ChildList first{&a, &b};
    ChildList empty;
    empty.InitFromArray(nullptr, 0);
    ChildList single;
    single.InitSingle(&c);
    // A piece without an array is dropped, so pNext stays free and the next Chain call still
    // attaches directly to the first piece.
    first.Chain(&empty);  // holds no array: not linked
    EXPECT_EQ(first.pNext, nullptr);
    first.Chain(&single);
    EXPECT_EQ(first.TotalCount(), 3);

    // The container flattens the chain: two children from the first piece and one from the second
    // get the indexes 0, 1 and 2.
    ProbeContainer box("box", Rect{0, 0, 100, 100}, &first);
    ASSERT_EQ(box.GetChildCount(), 3);
    EXPECT_EQ(box.GetChild(0), &a);
    EXPECT_EQ(box.GetChild(1), &b);
    EXPECT_EQ(box.GetChild(2), &c);
    EXPECT_EQ(box.FirstChild(), &a);
    EXPECT_EQ(a.GetNextSibling(), &b);
    EXPECT_EQ(b.GetNextSibling(), &c);
    EXPECT_EQ(c.GetNextSibling(), nullptr);
    EXPECT_EQ(a.GetParent(), &box);
    EXPECT_TRUE(box.IsContainer());
    EXPECT_FALSE(a.IsContainer());

    // Reordering keeps the construction-order links.
    a.BringToFront();
    // The front is the last index, so the order is now b, c, a. GetNextSibling still answers a, b,
    // c, so it must not be used to find the drawing or hit order.
    EXPECT_EQ(box.GetChild(0), &b);
    EXPECT_EQ(box.GetChild(2), &a);
    EXPECT_EQ(a.GetNextSibling(), &b);

    // A null list is a valid way to build a container without children.
    ProbeContainer none("none", Rect{0, 0, 10, 10}, nullptr);
    EXPECT_EQ(none.GetChildCount(), 0);
    EXPECT_EQ(none.FirstChild(), nullptr);
}

TEST_F(WidgetTree, PenGoesToTopmostVisibleChildThatTakesThePen) {
    // Both edges belong to a rect of position and size: a covers 10 to 59 and b covers 40 to 89 on
    // each axis, so they overlap from 40 to 59. The two full-screen widgets are later in the list
    // and would win each hit if visibility and the ignore-pen flag were not respected.
    Probe a("a", Rect{10, 10, 50, 50}, &log), b("b", Rect{40, 40, 50, 50}, &log);
    Probe hidden("hidden", Rect{0, 0, 320, 240}, &log), glass("glass", Rect{0, 0, 320, 240}, &log);
    hidden.SetVisible(false);
    glass.SetIgnoresPen(true);
    ChildList kids{&a, &b, &hidden, &glass};
    ProbeContainer root("root", Rect{0, 0, 320, 240}, &kids, &log);
    g_pRootWidget = g_pPenTarget = &root;
    // Hiding a probe that has a log adds a visibility entry, which must go before the pen events
    // are compared.
    log.events.clear();

    EXPECT_EQ(root.ChildAtPoint(Point{45, 45}), &b);
    root.OnPenDown(Point{45, 45});
    EXPECT_EQ(g_pFocusWidget, &b);
    a.BringToFront();
    EXPECT_EQ(root.ChildAtPoint(Point{45, 45}), &a);
    // Inclusive edges.
    EXPECT_EQ(root.ChildAtPoint(Point{10, 10}), &a);
    // The last point inside b is 40 + 50 - 1 = 89, and 90 already lies outside.
    EXPECT_EQ(root.ChildAtPoint(Point{89, 89}), &b);
    EXPECT_EQ(root.ChildAtPoint(Point{90, 90}), nullptr);

    // Moves and releases follow whatever lies under the point.
    root.OnPenMove(Point{80, 80});
    // Only a lies under this point, so it gets the release although b got the press. A press does
    // not capture the pen by itself.
    root.OnPenUp(Point{15, 15});
    root.OnPenUp(Point{300, 5});
    // A pen-down where no child lies gives the container the focus.
    root.OnPenDown(Point{300, 200});
    EXPECT_EQ(g_pFocusWidget, &root);
    // The release at (300, 5) hits no child and leaves no entry. When the focus moves, the old
    // holder is told before the new one, hence "b:lost" before "root:gained".
    const std::vector<std::string> expected = {"root:down", "b:down", "b:gained", "b:move",
                                               "a:up", "root:down", "b:lost", "root:gained"};
    EXPECT_EQ(log.events, expected);
}

TEST_F(WidgetTree, EmptyAreaOfAContainerLetsThePenFallThrough) {
    Probe behind("behind", Rect{0, 0, 200, 200});
    Probe inner("inner", Rect{5, 5, 10, 10});
    ChildList innerKids{&inner};
    ProbeContainer panel("panel", Rect{50, 50, 100, 100}, &innerKids);
    ChildList kids{&behind, &panel};
    ProbeContainer root("root", Rect{0, 0, 320, 240}, &kids);

    // The panel covers 50 to 149, but its only child lies at 55 to 64 in absolute terms. A
    // container counts as hit only where one of its children is hit, so this point reaches the
    // widget behind it.
    EXPECT_FALSE(panel.HitTest(Point{120, 120}));
    EXPECT_EQ(root.ChildAtPoint(Point{120, 120}), &behind);
    EXPECT_TRUE(panel.HitTest(Point{56, 56}));
    // ChildAtPoint looks one level down and returns the panel, not the inner probe. The pen-down
    // below then travels on through the panel until the inner probe takes the focus.
    EXPECT_EQ(root.ChildAtPoint(Point{56, 56}), &panel);
    root.OnPenDown(Point{56, 56});
    EXPECT_EQ(g_pFocusWidget, &inner);
}

TEST_F(WidgetTree, ScrolledContainerConvertsPointsItself) {
    Probe child("child", Rect{0, 20, 10, 10});
    ChildList innerKids{&child};
    ProbeContainer view("view", Rect{100, 50, 60, 60}, &innerKids);
    ChildList kids{&view};
    ProbeContainer root("root", Rect{0, 0, 320, 240}, &kids);
    view.SetScroll(Point{0, 20});

    EXPECT_EQ(view.GetAbsolutePosition(), (Point{100, 50}));
    // The content origin is the absolute position minus the scroll: 50 - 20 = 30. The child at y
    // 20 therefore appears at 30 + 20 = 50, while the view itself does not move.
    EXPECT_EQ(view.GetContentOrigin(), (Point{100, 30}));
    EXPECT_EQ(child.GetAbsolutePosition(), (Point{100, 50}));
    EXPECT_TRUE(child.HitTest(Point{100, 50}));
    EXPECT_FALSE(child.HitTest(Point{100, 49}));
    EXPECT_EQ(root.ChildAtPoint(Point{100, 50}), &view);
    view.ScrollBy(Point{0, 5});
    EXPECT_EQ(view.GetScroll(), (Point{0, 25}));
    // With a scroll of 25 the child starts at 50 - 25 + 20 = 45 and ends at 54. The expression
    // gives 55, the first row below it, which was still inside before the last scroll.
    EXPECT_FALSE(child.HitTest(Point{100, 59 - 5 + 1}));
}

TEST_F(WidgetTree, PenCaptureSendsEventsToTheCapturerUntilReleased) {
    Probe a("a", Rect{0, 0, 10, 10});
    ChildList kids{&a};
    ProbeContainer root("root", Rect{0, 0, 320, 240}, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    a.CapturePen();
    EXPECT_EQ(g_pPenTarget, &a);
    EXPECT_TRUE(a.HasPenCapture());
    EXPECT_FALSE(root.HasPenCapture());
    // Releasing hands the pen back to the root widget, so the root pointer has to be set before a
    // capture is released.
    ReleasePenCapture();
    EXPECT_EQ(g_pPenTarget, &root);
    EXPECT_FALSE(a.HasPenCapture());
}

TEST_F(WidgetTree, FocusHooksRunOnlyOnARealChange) {
    Probe a("a", Rect{0, 0, 10, 10}, &log), b("b", Rect{0, 0, 10, 10}, &log);
    a.SetFocus();
    a.SetFocus();
    EXPECT_TRUE(a.HasFocus());
    b.SetFocus();
    // Releasing the focus leaves no holder at all; it does not return to the widget that had it
    // before.
    b.ReleaseFocus();
    EXPECT_EQ(g_pFocusWidget, nullptr);
    const std::vector<std::string> expected = {"a:gained", "a:lost", "b:gained", "b:lost"};
    EXPECT_EQ(log.events, expected);
}

TEST_F(WidgetTree, DestroyedWidgetLeavesTheGlobals) {
    Probe root("root", Rect{0, 0, 320, 240});
    g_pRootWidget = &root;
    {
        // The block ends the probe's life while it still holds both the focus and the capture. Its
        // destruction has to clear them, or the globals would point to a dead object. The pen
        // target falls back to the root even though this test never set it so.
        Probe gone("gone", Rect{0, 0, 5, 5});
        gone.SetFocus();
        gone.CapturePen();
    }
    EXPECT_EQ(g_pFocusWidget, nullptr);
    EXPECT_EQ(g_pPenTarget, &root);
}

TEST_F(WidgetTree, EventsTravelByTheirOwnRules) {
    Probe shown("shown", Rect{0, 0, 5, 5}, &log), hidden("hidden", Rect{0, 0, 5, 5}, &log);
    ChildList innerKids{&hidden};
    ProbeContainer inner("inner", Rect{0, 0, 50, 50}, &innerKids, &log);
    hidden.SetVisible(false);
    ChildList kids{&shown, &inner};
    ProbeContainer root("root", Rect{0, 0, 320, 240}, &kids, &log);
    log.events.clear();

    // A key-down is not passed on to the children, unlike the key-up that follows.
    root.OnKeyDown(kKeyLeft, 0);
    EXPECT_TRUE(log.events.empty());
    root.OnKeyUp(kKeyLeft, 0);
    root.OnChar(u'x');
    root.OnTick(16);
    root.OnLanguageChanged(1);
    root.OnAttach(0);
    // Key-up, char and tick skip the hidden probe, while language and attach reach it, so hidden
    // widgets stay up to date for when they are shown. The attach number grows by one for each
    // level: 0 at the root gives 1 for its child and 2 for its grandchild.
    const std::vector<std::string> expected = {"shown:keyup", "shown:char", "shown:tick",
                                               "shown:language", "hidden:language",
                                               "shown:attach1", "hidden:attach2"};
    EXPECT_EQ(log.events, expected);
}

TEST_F(WidgetTree, RefusingChildDelaysHidingUntilItReports) {
    Refuser popup(Rect{10, 10, 20, 20});
    Probe other("other", Rect{0, 0, 5, 5});
    ChildList screenKids{&popup, &other};
    ProbeContainer screen("screen", Rect{0, 0, 320, 240}, &screenKids, &log);
    ChildList rootKids{&screen};
    ProbeContainer root("root", Rect{0, 0, 320, 240}, &rootKids);

    // Hiding asks the children first. One refusal leaves the screen visible, logs nothing and
    // marks nothing dirty; only the pending refusal is remembered.
    screen.SetVisible(false);
    EXPECT_TRUE(screen.IsVisible());
    EXPECT_TRUE(screen.VisibilityRefused());
    EXPECT_EQ(popup.asked, 1);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(screen.IsDirty());

    // The popup finishes closing and reports its own change to the parent.
    popup.busy = false;
    // The report makes the screen try the held-back hide again, so the popup is asked a second
    // time. It now agrees, and the screen logs a single change and marks itself and its children
    // dirty.
    screen.OnChildVisibilityChanged(false);
    EXPECT_FALSE(screen.IsVisible());
    EXPECT_FALSE(screen.VisibilityRefused());
    EXPECT_EQ(popup.asked, 2);
    EXPECT_EQ(log.events, std::vector<std::string>{"screen:visibility"});
    EXPECT_TRUE(screen.IsDirty());
    EXPECT_TRUE(popup.IsDirty());
    EXPECT_TRUE(other.IsDirty());

    // A report without a pending refusal changes nothing.
    screen.OnChildVisibilityChanged(true);
    EXPECT_FALSE(screen.IsVisible());
}


TEST_F(WidgetTree, AShowAfterAHeldBackHideCancelsIt) {
    Refuser popup(Rect{10, 10, 20, 20});
    ChildList screenKids{&popup};
    ProbeContainer screen("screen", Rect{0, 0, 320, 240}, &screenKids, &log);
    ChildList rootKids{&screen};
    ProbeContainer root("root", Rect{0, 0, 320, 240}, &rootKids);

    screen.SetVisible(false);
    ASSERT_TRUE(screen.VisibilityRefused());
    // The player changes their mind before the popup has closed.
    screen.SetVisible(true);
    EXPECT_FALSE(screen.VisibilityRefused());
    popup.busy = false;
    screen.OnChildVisibilityChanged(false);
    EXPECT_TRUE(screen.IsVisible());
    EXPECT_TRUE(log.events.empty());
}
TEST_F(WidgetTree, EveryChildIsAskedEvenAfterARefusal) {
    Refuser first(Rect{0, 0, 5, 5}), second(Rect{0, 0, 5, 5});
    ChildList kids{&first, &second};
    ProbeContainer box("box", Rect{0, 0, 50, 50}, &kids);
    // The first refusal already settles the answer, but the loop must go on: stopping there would
    // leave second.asked at 0.
    box.SetVisible(false);
    EXPECT_EQ(first.asked, 1);
    EXPECT_EQ(second.asked, 1);
    EXPECT_TRUE(box.IsVisible());
}

TEST_F(WidgetTree, HiddenSubContainerAsksItsChildrenWhenItsParentShows) {
    Refuser deep(Rect{0, 0, 5, 5});
    // A Refuser starts out busy. It has to agree here, or sub would stay visible and the test
    // would not reach the hidden case.
    deep.busy = false;
    ChildList subKids{&deep};
    ProbeContainer sub("sub", Rect{0, 0, 50, 50}, &subKids);
    sub.SetVisible(false);
    EXPECT_EQ(deep.asked, 1);
    ChildList kids{&sub};
    ProbeContainer box("box", Rect{0, 0, 100, 100}, &kids);
    box.SetVisible(false);  // sub is hidden: asks its child about showing
    EXPECT_EQ(deep.asked, 2);
    EXPECT_FALSE(box.IsVisible());

    // A visible sub-container allows without asking.
    Refuser busy(Rect{0, 0, 5, 5});
    ChildList subKids2{&busy};
    ProbeContainer sub2("sub2", Rect{0, 0, 50, 50}, &subKids2);
    ChildList kids2{&sub2};
    ProbeContainer box2("box2", Rect{0, 0, 100, 100}, &kids2);
    // The probe below sub2 would refuse if asked, but sub2 answers for it, so the refusal never
    // reaches box2.
    box2.SetVisible(false);
    EXPECT_FALSE(box2.IsVisible());
    EXPECT_EQ(busy.asked, 0);
}

TEST_F(WidgetTree, SettersInvalidateOnlyOnRealChanges) {
    Probe w("w", Rect{0, 0, 10, 10}, &log);
    // A new widget is visible with alpha 255, so these two calls set what is already there.
    w.SetVisible(true);
    w.SetAlpha(255);
    EXPECT_FALSE(w.IsDirty());
    EXPECT_EQ(FrameNeeded, 0);
    EXPECT_TRUE(log.events.empty());

    w.SetAlpha(128);
    EXPECT_TRUE(w.IsDirty());
    EXPECT_EQ(FrameNeeded, 1);
    EXPECT_EQ(w.GetAlpha(), 128);

    // The flag is still set from the alpha change and must be cleared, or the next check would
    // pass without SetVisible doing anything.
    w.SetDirty(false);
    w.SetVisible(false);
    EXPECT_TRUE(w.IsDirty());
    EXPECT_EQ(log.events, std::vector<std::string>{"w:visibility"});

    Probe q("q", Rect{0, 0, 10, 10});
    ChildList kids{&q};
    ProbeContainer box("box", Rect{0, 0, 10, 10}, &kids, &log);
    log.events.clear();
    box.SetVisible(true);
    EXPECT_FALSE(box.IsDirty());
    EXPECT_TRUE(log.events.empty());
}

TEST_F(WidgetTree, ContentExtentAndReportedRectFollowVisibleChildren) {
    Probe a("a", Rect{5, 5, 10, 10}), b("b", Rect{20, 0, 5, 30}), far("far", Rect{100, 100, 5, 5});
    far.SetVisible(false);
    ChildList kids{&a, &b, &far};
    ProbeContainer box("box", Rect{7, 8, 200, 200}, &kids);
    EXPECT_EQ(box.GetContentRect(), (Rect{0, 0, 200, 200}));
    box.ComputeContentExtent();
    // The right edge is max(5 + 10, 20 + 5) = 25 and the bottom edge is max(5 + 10, 0 + 30) = 30.
    // The hidden child would have pushed both to 105.
    EXPECT_EQ(box.GetContentRect(), (Rect{0, 0, 25, 30}));
    // Edges, not extents; own size plays no part.
    EXPECT_EQ(box.GetRect(), (Rect{7, 8, 24, 29}));
    // Relayout takes the content size as the box's own size and keeps its position.
    box.Relayout();
    EXPECT_EQ(box.GetOwnRect(), (Rect{7, 8, 25, 30}));

    ProbeContainer empty("empty", Rect{1, 2, 50, 50}, nullptr);
    empty.ComputeContentExtent();
    // Without visible children the content is 1 by 1 rather than 0 by 0, so the reported edges
    // become 0 and not -1.
    EXPECT_EQ(empty.GetContentRect(), (Rect{0, 0, 1, 1}));
    EXPECT_EQ(empty.GetRect(), (Rect{1, 2, 0, 0}));
}

int g_barSteps = 0;

TEST_F(WidgetTree, EveryConstructionStepsTheLoadingBar) {
    SetPackItemHook([] { ++g_barSteps; });
    g_barSteps = 0;
    {
        Probe a("a", Rect{0, 0, 1, 1}), b("b", Rect{0, 0, 1, 1});
        ChildList kids{&a, &b};
        ProbeContainer box("box", Rect{0, 0, 10, 10}, &kids);
    }
    // The hook is global and would go on counting widgets of later tests. The count of 3 is two
    // probes and one container, so a container steps once and destruction does not step at all.
    SetPackItemHook(nullptr);
    EXPECT_EQ(g_barSteps, 3);
}

}  // namespace
