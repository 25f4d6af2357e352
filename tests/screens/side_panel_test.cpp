// Side panels over the built pack: collapsing and expanding by tab and close
// button over frame time, the state written to the profile's records, tabs
// blinking every 400 ms while a collapsed panel has news, the slide-in game
// toolbar, and their drawing.
#include "screens/side_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "framework/graphics/colour.h"
#include "framework/widgets/box_layout.h"
#include "framework/widgets/image_widget.h"
#include "screens/toolbar.h"
#include "side_panel_fixture.h"

namespace {

using namespace sidepanels;

constexpr int32_t kTabCaption = 120;

// A panel with a plain body whose news the test sets.
struct NewsPanelBody {
    NewsPanelBody() : block(nullptr, Rect{0, 0, 120, 60}, kColourNone, Colour(40, 200, 40)), body{&block} {}
    SolidPanel block;
    ChildList body;
};

// The body holder is the first base, so the block and its child list are constructed before
// SidePanel receives the address of that list, and destroyed after it. With the bases swapped, the
// SidePanel constructor would be handed a list that does not exist yet.
class NewsPanel : private NewsPanelBody, public SidePanel {
public:
    NewsPanel(SidePanelTab* tab, BoxLayout* strip, int32_t index)
        : SidePanel(nullptr, String(u"NEWS"), &body, tab, strip, index) {
        PlaceCloseButton();
    }
    // The tab's blinking follows this answer. It is separate from the bNews flag that SetNewsFlag
    // raises: setting one leaves the other as it was, so a test can drive each alone.
    bool HasNews() override { return news; }
    void SetNewsFlag() { bNews = 1; }
    SolidPanel& Block() { return block; }
    bool news = false;
};

class SidePanelTest : public SidePanelFixture {
protected:
    void SetUp() override {
        SidePanelFixture::SetUp();
        tab_.reset(new SidePanelTab(nullptr, T(kTabCaption), &g_normalTabSkin, nullptr));
        strip_.reset(new BoxLayout(Point{0, 0}, kLayoutHorizontal));
        strip_->AddWidget(tab_.get());
        panel_.reset(new NewsPanel(tab_.get(), strip_.get(), kSidePanelCoach));
        // The panel and its tab are siblings under the root, so the tab can show while the panel
        // is hidden. The strip is not hung in the tree; it only places the tab.
        Hang({panel_.get(), tab_.get()});
        panel_->Relayout();  // placed now that it has a parent
        panel_->Collapse();
        // Run steps in whole 15 ms frames until the time is reached, so 1000 ms gives 67 ticks,
        // 1005 ms in all. Each test thus starts from a settled, collapsed panel.
        Run(1000);
    }
    void TearDown() override {
        // The root holds plain pointers to the panel and the tab, so it goes first. The panel
        // follows, before the strip and the tab whose pointers it was given, and the base then
        // drops the session, the profile and the sheets.
        root_.reset();
        panel_.reset();
        strip_.reset();
        tab_.reset();
        SidePanelFixture::TearDown();
    }

    std::unique_ptr<SidePanelTab> tab_;
    std::unique_ptr<BoxLayout> strip_;
    std::unique_ptr<NewsPanel> panel_;
};

TEST_F(SidePanelTest, StartsCollapsedWithTheCloseButtonTopRightAndSitsCentredAtTheBottom) {
    EXPECT_EQ(tab_->GetPanel(), panel_.get());
    EXPECT_EQ(panel_->GetFrameSkin(), &g_sidePanelFrameSkin);
    EXPECT_EQ(U(panel_->GetTitle()->GetText()), u"NEWS");
    EXPECT_TRUE(panel_->IsCollapsed());
    EXPECT_EQ(panel_->GetState().iX, 0);
    EXPECT_EQ(panel_->GetState().iY, 0);
    EXPECT_FALSE(panel_->GetNewsFlag());
    EXPECT_EQ(panel_->GetCloseButton().GetSkin(), &g_panelCloseButtonSkin);

    const Rect window = panel_->GetRect();
    // Halving whole pixels can lose one: a 201 pixel window centred on 320 starts at 59, and 59 +
    // 100 gives 159 instead of 160. Hence the tolerance of 1.
    EXPECT_NEAR(window.iX + window.iWidth / 2, kScreenWidth / 2, 1);
    EXPECT_EQ(window.iY + window.iHeight, kScreenHeight);
    // The close button's visible corner is the window's visible corner.
    const Rect close = panel_->GetCloseButton().GetRect();
    // The button's rectangle is relative to the panel, so it is compared with the skin's margins
    // and the panel's size, not with the window's place on the screen.
    const Margins& out = g_sidePanelFrameSkin.outerMargins;
    EXPECT_EQ(close.iY, out.iTop);
    EXPECT_EQ(close.iX + close.iWidth, panel_->GetSize().iX - out.iRight);
}

TEST_F(SidePanelTest, TheTabOpensThePanelOverFrameTimeAndTheCloseButtonCollapsesIt) {
    // The fixture switches animation off; it has to be on here, or the half-open and shrinking
    // states checked below would pass within a single call.
    g_bAnimatePopups = 1;
    ASSERT_TRUE(panel_->GetOptions() & kPopupAnimated);
    EXPECT_FALSE(panel_->IsVisible());
    EXPECT_TRUE(tab_->IsVisible());
    // A value other than 255, so that the check after the tap proves that opening restores full
    // opacity.
    panel_->SetAlpha(100);

    Tap(*tab_);
    EXPECT_FALSE(tab_->IsVisible());
    EXPECT_FALSE(panel_->IsCollapsed());
    EXPECT_EQ(panel_->GetAlpha(), 255);
    EXPECT_TRUE(panel_->IsVisible());
    EXPECT_EQ(panel_->GetDirection(), 1);  // opening, not yet open
    EXPECT_FALSE(panel_->IsOpen());
    EXPECT_EQ(StoredState(0).bCollapsed, 0);
    Run(3000);
    EXPECT_TRUE(panel_->IsOpen());
    EXPECT_EQ(panel_->GetDirection(), 0);
    EXPECT_TRUE(panel_->pBody->IsVisible());

    // Tap works out the button's place from its parent's content origin at the moment of the call,
    // so the panel must have finished opening first.
    Tap(panel_->GetCloseButton());
    EXPECT_TRUE(panel_->IsCollapsed());
    EXPECT_TRUE(tab_->IsVisible());
    EXPECT_EQ(StoredState(0).bCollapsed, 1);
    // The body disappears as soon as the collapse starts, while the frame stays visible until its
    // shrinking ends.
    EXPECT_FALSE(panel_->pBody->IsVisible());
    EXPECT_TRUE(panel_->IsVisible());  // still shrinking
    EXPECT_EQ(panel_->GetDirection(), -1);
    Run(3000);
    EXPECT_FALSE(panel_->IsVisible());
    EXPECT_FALSE(panel_->IsOpen());
}

TEST_F(SidePanelTest, EachPanelWritesItsOwnPreferenceRecord) {
    struct Case {
        int32_t index;
        int32_t record;
        size_t offset;
    };
    // Index 3 goes to record 4, not 3. The offsets pin the stored layout: the records start at
    // byte 16 and are 12 bytes apart, so record 4 lies at 16 + 4 * 12 = 64.
    const Case cases[] = {{0, 0, 16}, {1, 1, 28}, {2, 2, 40}, {3, 4, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(SidePanelStateRecord(c.index), c.record);
        EXPECT_EQ(offsetof(ProfilePreferences, panels) + c.record * sizeof(PanelState), c.offset);
        ProfilePreferences prefs = manager_->GetPreferences();
        // Neither an open nor a collapsed panel writes 7, so a record that still holds it was left
        // alone. Refilling on each pass also wipes what the previous case wrote.
        for (PanelState& s : prefs.panels) s = PanelState{7, 7, 7, 7};
        manager_->SetPreferences(prefs);
        SidePanelTab tab(nullptr, T(kTabCaption), &g_normalTabSkin, nullptr);
        // The panel is declared after its tab and so is destroyed before it. It is given no strip,
        // which expanding and collapsing must cope with.
        NewsPanel panel(&tab, nullptr, c.index);
        panel.Expand();
        for (int32_t r = 0; r < 6; ++r) {
            const PanelState s = StoredState(r);
            if (r == c.record) {
                EXPECT_EQ(s.iX, 0);
                EXPECT_EQ(s.iY, 0);
                EXPECT_EQ(s.bCollapsed, 0);
            } else {
                EXPECT_EQ(s.bCollapsed, 7) << "record " << r;
            }
        }
        panel.Collapse();
        EXPECT_EQ(StoredState(c.record).bCollapsed, 1);
    }
    // Indices on either side of the four panels have no record and give -1, so a caller must check
    // before using the result as an array index.
    EXPECT_EQ(SidePanelStateRecord(4), -1);
    EXPECT_EQ(SidePanelStateRecord(-1), -1);
    // Without a profile manager nothing is written and nothing breaks.
    g_pProfileManager = nullptr;
    panel_->Expand();
    g_pProfileManager = manager_.get();
}

TEST_F(SidePanelTest, ACollapsedPanelWithNewsMakesItsTabBlinkEvery400Ms) {
    panel_->news = true;
    // One millisecond short of the period nothing may change; the next tick brings the sum to
    // exactly 400, which already counts as a flip.
    tab_->OnTick(399);
    EXPECT_EQ(tab_->GetSkin(), &g_normalTabSkin);
    EXPECT_FALSE(tab_->IsBlinkOn());
    tab_->OnTick(1);
    EXPECT_EQ(tab_->GetSkin(), &g_attentionTabSkin);
    EXPECT_EQ(tab_->GetBlinkMs(), 0);
    tab_->OnTick(400);
    EXPECT_EQ(tab_->GetSkin(), &g_normalTabSkin);
    // A long frame flips twice and keeps the rest.
    tab_->OnTick(900);
    EXPECT_EQ(tab_->GetSkin(), &g_normalTabSkin);
    EXPECT_FALSE(tab_->IsBlinkOn());
    // 900 ms holds two periods of 400, normal to attention and back, and leaves 100. The 300 ms
    // tick that follows completes the next period.
    EXPECT_EQ(tab_->GetBlinkMs(), 100);
    tab_->OnTick(300);
    EXPECT_EQ(tab_->GetSkin(), &g_attentionTabSkin);

    // Collapsing again brings the normal look back.
    panel_->Collapse();
    EXPECT_EQ(tab_->GetSkin(), &g_normalTabSkin);
}

TEST_F(SidePanelTest, ABlinkingTabIsRedrawnInTheAttentionLookAndBack) {
    const uint16_t backdrop = kBackdrop;
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    FillCanvasWith(canvas, backdrop);
    FillCanvasWith(screen, backdrop);
    // Requested only before the first frame. The later frames rely on the tab asking for its own
    // repaint when its skin changes.
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    auto grab = [&screen](const Rect& r) {
        std::vector<uint16_t> px;
        for (int32_t y = r.iY; y < r.iY + r.iHeight; ++y)
            for (int32_t x = r.iX; x < r.iX + r.iWidth; ++x) px.push_back(PixelAt(screen, x, y));
        return px;
    };
    const Rect area{0, 0, 120, 40};
    const std::vector<uint16_t> quiet = grab(area);
    // Makes sure the tab was painted at all; otherwise the comparisons below could be made on bare
    // backdrop.
    EXPECT_GT(CountNot(screen, OnScreen(*tab_), backdrop), 0);

    panel_->news = true;
    tab_->OnTick(kTabBlinkMs);
    RenderFrame(canvas, screen);
    EXPECT_NE(grab(area), quiet);
    tab_->OnTick(kTabBlinkMs);
    RenderFrame(canvas, screen);
    // Every pixel of the area must match the first frame, so no trace of the attention look may
    // remain.
    EXPECT_EQ(grab(area), quiet);
}

TEST_F(SidePanelTest, NoBlinkingWithoutNewsOrWhileThePanelIsOpen) {
    tab_->OnTick(1000);
    EXPECT_EQ(tab_->GetSkin(), &g_normalTabSkin);
    // The skin alone proves little here: a blinking tab would flip twice in 1000 ms and look
    // normal again, but with 200 ms left on its counter. The zero shows that no time was counted.
    EXPECT_EQ(tab_->GetBlinkMs(), 0);
    panel_->news = true;
    panel_->Expand();
    tab_->OnTick(1000);
    EXPECT_EQ(tab_->GetSkin(), &g_normalTabSkin);
    EXPECT_EQ(tab_->GetBlinkMs(), 0);
}

TEST_F(SidePanelTest, ExpandingClearsTheNews) {
    panel_->SetNewsFlag();
    EXPECT_TRUE(panel_->GetNewsFlag());
    panel_->Collapse();
    EXPECT_TRUE(panel_->GetNewsFlag());
    panel_->Expand();
    EXPECT_FALSE(panel_->GetNewsFlag());
    // The base has no news of its own.
    SidePanel plain(nullptr, T(137), nullptr, nullptr, nullptr, 2);
    EXPECT_FALSE(plain.HasNews());
}

TEST_F(SidePanelTest, HideWithTabHidesAtOnceEvenWithAnimation) {
    g_bAnimatePopups = 1;
    panel_->Expand();
    Run(600);
    ASSERT_TRUE(panel_->IsOpen());
    // Unlike Collapse, this skips the shrinking and takes the tab away as well, so no frames are
    // run before the checks.
    panel_->HideWithTab();
    EXPECT_FALSE(panel_->IsVisible());
    EXPECT_FALSE(panel_->IsOpen());
    EXPECT_FALSE(tab_->IsVisible());
}

TEST_F(SidePanelTest, AnOpenPanelDrawsItsBodyAndACollapsedOneOnlyItsTab) {
    const uint16_t backdrop = kBackdrop;
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    FillCanvasWith(canvas, backdrop);
    FillCanvasWith(screen, backdrop);
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    const Rect window = panel_->GetRect();
    const Rect tab = OnScreen(*tab_);
    EXPECT_EQ(CountNot(screen, window, backdrop), 0);
    EXPECT_GT(CountNot(screen, tab, backdrop), tab.iWidth * tab.iHeight / 2);

    panel_->Expand();
    // Animation is off in this test, so the panel is fully open in the very next frame.
    RenderFrame(canvas, screen);
    const Rect block = OnScreen(panel_->Block());
    ASSERT_TRUE(RectContainsPoint(window, Point{block.iX, block.iY}));
    EXPECT_EQ(CountNot(screen, block, Colour(40, 200, 40).ToRgb565()), 0);
    EXPECT_GT(CountNot(screen, window, backdrop), window.iWidth * window.iHeight / 2);
}

// ---- toolbar

class ToolbarTest : public SidePanelFixture {
protected:
    void SetUp() override {
        SidePanelFixture::SetUp();
        toolbar_.reset(new GameToolbar(nullptr));
        Hang({toolbar_.get()});
        // Sliding changes only the vertical position; the 7 is there so that the tests can see the
        // column being kept.
        toolbar_->SetPosition(Point{7, 0});
        toolbar_->SlideIn();
    }
    void TearDown() override {
        root_.reset();
        toolbar_.reset();
        SidePanelFixture::TearDown();
    }
    int32_t HandleHeight() { return toolbar_->GetHandle().GetRect().iHeight; }
    // The qualified call asks the container part for its rectangle, whatever GetRect the toolbar
    // itself may offer.
    int32_t Extent() { return toolbar_->WidgetContainer::GetRect().iHeight; }

    std::unique_ptr<GameToolbar> toolbar_;
};

TEST_F(ToolbarTest, ButtonsStandInTheirColumnOrderAllAsWideAsTheWidest) {
    ASSERT_EQ(toolbar_->GetChildCount(), 7);
    EXPECT_EQ(toolbar_->GetChild(0), &toolbar_->GetHandle());
    EXPECT_EQ(U(toolbar_->GetHandle().GetCaption()), U(T(kTextToolbarHandle)));
    EXPECT_EQ(toolbar_->GetHandle().GetSkin(), &g_normalTabSkin);
    const int32_t order[] = {kTextToolbarExit,   kTextToolbarOptions,   kTextToolbarFlip,
                             kTextToolbarResign, kTextToolbarOfferDraw, kTextToolbarTakeBack};
    int32_t widest = 0;
    for (int32_t i = 0; i < 6; ++i) {
        const Button* b = static_cast<const Button*>(toolbar_->GetChild(i + 1));
        EXPECT_EQ(U(b->GetCaption()), U(T(order[i]))) << i;
        EXPECT_EQ(b->GetSkin(), &g_toolbarButtonSkin);
        EXPECT_FALSE(b->GetCaption().IsEmpty());
        // The toolbar has already stretched its buttons to a common width, so a free-standing
        // button with the same caption and skin is built to learn the natural one.
        Button alone(nullptr, b->GetCaption(), &g_toolbarButtonSkin);
        widest = std::max(widest, alone.GetRect().iWidth);
    }
    int32_t below = toolbar_->GetHandle().GetRect().iY + HandleHeight();
    for (int32_t i = 1; i < 7; ++i) {
        const Rect r = toolbar_->GetChild(i)->GetRect();
        EXPECT_EQ(r.iWidth, widest) << i;
        EXPECT_EQ(r.iX, 0);
        // Gaps between neighbours are allowed, overlaps are not, since each button must start at
        // or below the previous one's bottom edge.
        EXPECT_GE(r.iY, below) << "stacked from the top in child order";
        below = r.iY + r.iHeight;
    }
    // The handle keeps its caption's own size.
    Button handle(nullptr, T(kTextToolbarHandle), &g_normalTabSkin);
    EXPECT_EQ(toolbar_->GetHandle().GetRect().iWidth, handle.GetRect().iWidth);
}

TEST_F(ToolbarTest, TheHandleSlidesTheToolbarOutAndInAgain) {
    EXPECT_FALSE(toolbar_->IsOut());
    EXPECT_EQ(toolbar_->GetPosition(), (Point{7, kScreenHeight - HandleHeight()}));
    Tap(toolbar_->GetHandle());
    EXPECT_TRUE(toolbar_->IsOut());
    // The extent is the last row's coordinate, so one more row rises with
    // it: the lowest button's last row stands on the view's last row.
    EXPECT_EQ(toolbar_->GetPosition(), (Point{7, kScreenHeight - Extent() - 1}));
    // Every button is now wholly on the view.
    for (int32_t i = 1; i < 7; ++i) {
        const Rect r = OnScreen(*toolbar_->GetChild(i));
        EXPECT_LE(r.iY + r.iHeight, kScreenHeight) << i;
        EXPECT_GE(r.iY, 0);
    }
    Tap(toolbar_->GetHandle());
    EXPECT_FALSE(toolbar_->IsOut());
    EXPECT_EQ(toolbar_->GetPosition().iY, kScreenHeight - HandleHeight());
}

TEST_F(ToolbarTest, AnActionRunsThenTheToolbarSinksBackAndAReleaseOutsideSinksItToo) {
    int runs = 0;
    struct Counter : Callback {
        explicit Counter(int* n) : n(n) {}
        int32_t Invoke(intptr_t) override { return ++*n; }
        int* n;
    };
    toolbar_->flipButton.SetCallback(new Counter(&runs));
    toolbar_->SlideOut();
    Tap(toolbar_->flipButton);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(toolbar_->IsOut());

    toolbar_->SlideOut();
    const Rect r = OnScreen(toolbar_->flipButton);
    g_pPenTarget->OnPenDown(Centre(r));
    // Press and release are sent separately because Tap uses one point for both. The pen lifts 40
    // pixels past the right edge and 30 above the top, so the action must not run, yet the toolbar
    // still sinks and the button springs back.
    g_pPenTarget->OnPenUp(Point{r.iX + r.iWidth + 40, r.iY - 30});
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(toolbar_->IsOut());
    EXPECT_EQ(toolbar_->flipButton.GetState(), kButtonNormal);
}

TEST_F(ToolbarTest, OnlyTheHandleShowsUntilTheToolbarIsOut) {
    const uint16_t backdrop = kBackdrop;
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    FillCanvasWith(canvas, backdrop);
    FillCanvasWith(screen, backdrop);
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    // The first row of the resting handle. All rows above it must be plain backdrop while the
    // toolbar is in.
    const int32_t strip = kScreenHeight - HandleHeight();
    EXPECT_EQ(CountNot(screen, Rect{0, 0, kScreenWidth, strip}, backdrop), 0);
    const Rect handle = RectIntersection(OnScreen(toolbar_->GetHandle()), kScreenRect);
    EXPECT_GT(CountNot(screen, handle, backdrop), handle.iWidth * handle.iHeight / 3);

    toolbar_->SlideOut();
    RenderFrame(canvas, screen);
    for (int32_t i = 1; i < 7; ++i) {
        const Rect r = RectIntersection(OnScreen(*toolbar_->GetChild(i)), kScreenRect);
        EXPECT_GT(CountNot(screen, r, backdrop), r.iWidth * r.iHeight / 3) << i;
    }
    toolbar_->SlideIn();
    RenderFrame(canvas, screen);
    // The rows the buttons covered must be repainted with the background once the toolbar has
    // sunk, or their old pixels would still be counted here.
    EXPECT_EQ(CountNot(screen, Rect{0, 0, kScreenWidth, strip}, backdrop), 0);
}

}  // namespace
