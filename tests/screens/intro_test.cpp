// The page switcher with its deferred switches, and the intro screen over
// the pack the build makes: its children, its drawing, and its timeline
// driven in the root's tick order over virtual time.
#include "screens/intro_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/animation_clip.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/data_blobs.h"
#include "framework/resources/layout.h"
#include "framework/resources/pack.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "screens/game_state_machine.h"
#include "screens/page_switcher.h"
#include "screens/state_log.h"
#include "screens/ui_styles.h"
#include "support/text_util.h"

namespace {

// Keeps each page index in the order it was told, so a test can check both that the hook ran and
// that it ran once per completed switch.
struct HookLog : PageChangedHook {
    void OnPageChanged(int32_t index) override { told.push_back(index); }
    std::vector<int32_t> told;
};

// ---- page switcher

class PageSwitcherTest : public ::testing::Test {
protected:
    // The child is made idle before its page is hidden, since a busy child would make the page
    // refuse. The log is cleared last, so the events of this preparation do not reach the tests.
    void SetUp() override {
        ResetWidgetGlobals();
        for (Probe* p : {&menus, &game}) p->SetVisible(false);
        closing.busy = false;
        page2.SetVisible(false);
        // The pages become numbers 0, 1 and 2 in this order, and page2 therefore stands for
        // kPageIntro. The casts give the braced list one common pointer type.
        for (Widget* p : {static_cast<Widget*>(&menus), static_cast<Widget*>(&game), static_cast<Widget*>(&page2)})
            ASSERT_TRUE(switcher.AddPage(p));
        switcher.SetPageChangedHook(&hook);
        log.events.clear();
    }
    void TearDown() override { ResetWidgetGlobals(); }

    // The root's order each frame: the switcher completes a pending switch,
    // then the current page ticks.
    void RootTick() {
        switcher.Update();
        // No page is current before the first selection, hence the null check. The page is fetched
        // after Update, so a page that has just been switched in gets its tick in the same frame.
        if (Widget* page = switcher.CurrentPage()) page->OnTick(40);
    }

    // Members are built in order and point to earlier ones: the probes to log, kids to closing,
    // page2 to kids. Moving one up would hand out the address of an object not yet built.
    ProbeLog log;
    Probe menus{"menus", kScreenRect, &log};
    Probe game{"game", kScreenRect, &log};
    // While busy is true this child will not hide, and so its page will not either. The tests use
    // it to hold a switch open.
    Refuser closing{Rect{10, 10, 20, 20}};
    ChildList kids{&closing};
    ProbeContainer page2{"page2", kScreenRect, &kids, &log};
    HookLog hook;
    PageSwitcher switcher;
};

TEST_F(PageSwitcherTest, TheFirstSelectionShowsThePageAndLaterOnesSwitch) {
    EXPECT_EQ(switcher.GetCurrentIndex(), -1);
    EXPECT_EQ(switcher.CurrentPage(), nullptr);
    switcher.Select(kPageIntro);
    EXPECT_EQ(hook.told, std::vector<int32_t>{kPageIntro});
    EXPECT_TRUE(page2.IsVisible());
    EXPECT_EQ(switcher.GetCurrentIndex(), kPageIntro);

    // Puts the focus inside the page that is about to go. The switch must clear g_pFocusWidget, or
    // keys would still reach a hidden widget.
    closing.SetFocus();
    switcher.Select(kPageMenus);
    EXPECT_FALSE(page2.IsVisible());
    EXPECT_TRUE(menus.IsVisible());
    EXPECT_FALSE(game.IsVisible());
    EXPECT_EQ(g_pFocusWidget, nullptr);
    EXPECT_EQ(hook.told, (std::vector<int32_t>{kPageIntro, kPageMenus}));
    EXPECT_EQ(switcher.GetCurrentIndex(), kPageMenus);
    EXPECT_EQ(switcher.GetPreviousIndex(), kPageIntro);
    EXPECT_FALSE(switcher.IsPending());
}

TEST_F(PageSwitcherTest, SelectingTheCurrentPageOrNoPageDoesNothing) {
    switcher.Select(kPageMenus);
    log.events.clear();
    hook.told.clear();
    switcher.Select(kPageMenus);
    // Three pages are registered, so 0 to 2 are valid. The values cover below the range, the first
    // number past the end, the slot limit and the largest integer.
    for (int32_t bad : {-1, 3, 16, INT32_MAX}) switcher.Select(bad);
    EXPECT_TRUE(hook.told.empty());
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(menus.IsVisible());
    EXPECT_EQ(switcher.GetCurrentIndex(), kPageMenus);
}

TEST_F(PageSwitcherTest, APageThatRefusesToHideDefersTheSwitchToTheFrameItGoes) {
    switcher.Select(kPageIntro);
    closing.busy = true;  // still closing when the page is asked to go
    hook.told.clear();
    // The refusal leaves everything as it was: the old page stays current and visible, and the
    // hook is not told until the switch really happens.
    switcher.Select(kPageMenus);  // the closing child refuses
    EXPECT_TRUE(page2.IsVisible());
    EXPECT_FALSE(menus.IsVisible());
    EXPECT_TRUE(switcher.IsPending());
    EXPECT_EQ(switcher.GetCurrentIndex(), kPageIntro);
    EXPECT_TRUE(hook.told.empty());
    switcher.Select(kPageGame);  // a second selection replaces the pending one
    EXPECT_EQ(switcher.GetPendingIndex(), kPageGame);

    log.events.clear();
    RootTick();  // still closing: the old page keeps its tick
    EXPECT_TRUE(page2.IsVisible());
    EXPECT_FALSE(game.IsVisible());
    EXPECT_TRUE(hook.told.empty());

    closing.busy = false;
    // Stands in for the child's own report. It lets the page finish hiding, but the new page waits
    // for the switcher's next Update, so for a moment neither is visible.
    page2.OnChildVisibilityChanged(false);  // the child reports it has closed
    EXPECT_FALSE(page2.IsVisible());
    EXPECT_FALSE(game.IsVisible());  // not before the switcher's update
    // Cleared so that the log checked below holds just the frame in which the switch completes.
    log.events.clear();
    RootTick();
    EXPECT_TRUE(game.IsVisible());
    EXPECT_FALSE(menus.IsVisible());
    EXPECT_EQ(hook.told, std::vector<int32_t>{kPageGame});
    EXPECT_EQ(switcher.GetCurrentIndex(), kPageGame);
    EXPECT_FALSE(switcher.IsPending());
    // The new page ticks in the very frame the switch completes.
    EXPECT_EQ(log.events, (std::vector<std::string>{"game:visibility", "game:tick"}));
}

TEST_F(PageSwitcherTest, ASwitchThatGoesThroughAtOnceDropsAnOlderPendingOne) {
    switcher.Select(kPageIntro);
    closing.busy = true;
    switcher.Select(kPageGame);
    ASSERT_TRUE(switcher.IsPending());
    closing.busy = false;
    switcher.Select(kPageMenus);  // now the page goes at once
    EXPECT_TRUE(menus.IsVisible());
    EXPECT_FALSE(switcher.IsPending());
    // Update completes a pending switch once the old page is hidden. Hiding the menus by hand
    // gives a forgotten request for kPageGame its chance to fire, and none may be left.
    menus.SetVisible(false);  // hidden by something else: no stale switch
    switcher.Update();
    EXPECT_FALSE(game.IsVisible());
    EXPECT_EQ(switcher.GetCurrentIndex(), kPageMenus);
}

TEST(PageSwitcherSlots, SixteenPagesAtMost) {
    PageSwitcher switcher;
    std::vector<std::unique_ptr<Probe>> pages;
    // Seventeen pages are offered: numbers 0 to 15 are taken, and the one at i = 16 is refused
    // without changing the count.
    for (int32_t i = 0; i < 17; ++i) {
        pages.emplace_back(new Probe("p", kScreenRect));
        EXPECT_EQ(switcher.AddPage(pages.back().get()), i < kMaxPages) << i;
    }
    EXPECT_FALSE(switcher.AddPage(nullptr));
    EXPECT_EQ(switcher.GetPageCount(), kMaxPages);
}

// ---- intro screen over the built pack

std::string BuiltPackPath() { return std::string(BW_BINARY_DIR) + "/boardwise.RB"; }

using testtext::Wide;

// A log that cannot be opened reads as empty, which the size check in the test that uses it then
// catches.
std::string ReadAll(const char* path) {
    std::string out;
    FILE* f = fopen(path, "rb");
    if (f == nullptr) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
}

int s_packFailures = 0;
// Takes the place of the normal failure handler, so a failure adds to a number that a test can
// compare with 0.
void CountPackFailure(const char16_t*) { ++s_packFailures; }

// What the intro and menus states do on enter, as test states: the intro
// selects its page and starts the screen, the menus select theirs.
class IntroStateStandIn : public GameState {
public:
    using GameState::GameState;
    int32_t Tick() override { return 1; }
    int32_t Enter(GameState*, void* parameter) override {
        g_pPageSwitcher->Select(kPageIntro);
        // The parameter is used without a check, so each change into this state must pass the
        // IntroScreen. The page is selected before the timeline starts.
        static_cast<IntroScreen*>(parameter)->Start();
        return 1;
    }
    int32_t Leave(GameState*) override { return 1; }
};

class MenusStateStandIn : public GameState {
public:
    using GameState::GameState;
    int32_t Tick() override { return 1; }
    int32_t Enter(GameState*, void*) override {
        g_pPageSwitcher->Select(kPageMenus);
        return 1;
    }
    int32_t Leave(GameState*) override { return 1; }
};

// Makes states for the two numbers this flow visits and returns null for the others. The objects
// come from new and are given up through DeleteStates in Flow's destructor.
GameState* MakeFlowState(int32_t number) {
    if (number == kGameStateIntro) return new IntroStateStandIn(number);
    if (number == kGameStateMenus) return new MenusStateStandIn(number);
    return nullptr;
}

constexpr Point kFirstTitleAt{40, 50};
constexpr Point kSecondTitleAt{200, 150};

class IntroTest : public ::testing::Test {
protected:
    // The working directory is a temporary one because the state machine writes its log by a
    // relative name. The scratch buffer and the failure handler are in place before the pack is
    // opened.
    void SetUp() override {
        ResetWidgetGlobals();
        ASSERT_NE(nullptr, getcwd(oldCwd_, sizeof oldCwd_));
        char tmpl[] = "/tmp/bw_intro_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        dir_ = tmpl;
        ASSERT_EQ(0, chdir(dir_.c_str()));

        SetPackFailureHandler(&CountPackFailure);
        s_packFailures = 0;
        // The global pointer is borrowed for the test's own buffer; the old value is kept so that
        // TearDown can put it back before scratch_ is freed.
        scratchBefore_ = g_pScratchBuffer;
        scratch_.assign(kScratchBufferSize, 0);
        g_pScratchBuffer = scratch_.data();
        path_ = Wide(BuiltPackPath());
        ASSERT_TRUE(OpenResourcePackFrom(path_.c_str())) << BuiltPackPath();
        // Title positions of our own, so that each picture's place shows;
        // the pack's values come back afterwards.
        for (int32_t i = 0; i < kLayoutPointValueCount; ++i) savedPoints_[i] = g_pLayoutPoints->aValues[i];
        // Points lie in the table as pairs, with the x of point n at 2n and its y at 2n + 1. The
        // values must be written before a Flow is made, because the screen takes its title
        // positions from them when it is built.
        g_pLayoutPoints->aValues[2 * kIntroFirstTitlePoint] = kFirstTitleAt.iX;
        g_pLayoutPoints->aValues[2 * kIntroFirstTitlePoint + 1] = kFirstTitleAt.iY;
        g_pLayoutPoints->aValues[2 * kIntroSecondTitlePoint] = kSecondTitleAt.iX;
        g_pLayoutPoints->aValues[2 * kIntroSecondTitlePoint + 1] = kSecondTitleAt.iY;
        // Both flags start at 0, so finding them at 1 later shows that building the intro screen
        // set them.
        TimelineTimeIsDelta = 0;
        AnimationTimeIsDelta = 0;
    }
    // The flow goes first, while the pack, images and layout its widgets refer to are still there.
    // The layout values are put back before the pack is closed, and the log is removed before
    // rmdir, which needs an empty directory.
    void TearDown() override {
        flow_.reset();
        for (int32_t i = 0; i < kLayoutPointValueCount; ++i) g_pLayoutPoints->aValues[i] = savedPoints_[i];
        CloseResourcePack();
        for (int32_t i = 0; i < kPackImageCount; ++i) (*g_pImages)[i].Unload();
        (*g_pDataBlobs)[kDataBlobIntroClip].Unload();
        g_pScratchBuffer = scratchBefore_;
        SetPackFailureHandler(nullptr);
        TimelineTimeIsDelta = 0;
        AnimationTimeIsDelta = 0;
        ResetWidgetGlobals();
        ASSERT_EQ(0, chdir(oldCwd_));
        std::string log = dir_ + "/" + kStateLogFileName;
        remove(log.c_str());
        rmdir(dir_.c_str());
    }

    // The parts of the root that the intro meets: the three pages, the
    // switcher and the machine, ticked in the root's order.
    struct Flow {
        // Pages are added in the order of their numbers and all start hidden. The globals are set
        // because the states and the intro find the switcher and the machine through them.
        Flow() : menus("menus", kScreenRect, &log), game("game", kScreenRect, &log), intro(nullptr) {
            menus.SetVisible(false);
            game.SetVisible(false);
            switcher.AddPage(&menus);
            switcher.AddPage(&game);
            switcher.AddPage(&intro);
            intro.SetVisible(false);
            g_pPageSwitcher = &switcher;
            g_pGameStateMachine = &machine;
            log.events.clear();
        }
        // The globals are cleared before the states are deleted and the members destroyed, so
        // nothing can reach a half-destroyed flow through them.
        ~Flow() {
            g_pGameStateMachine = nullptr;
            g_pPageSwitcher = nullptr;
            machine.DeleteStates();
        }
        // Takes an absolute game time and gives the page the difference from the previous tick.
        // The first tick always passes 0, so times 1000 and 1042 act just like 0 and 42. The order
        // of machine, switcher and page is the one the tests rely on.
        void Tick(uint32_t t) {
            machine.Tick();
            const uint32_t delta = first ? 0 : t - previous;
            first = false;
            previous = t;
            switcher.Update();
            if (Widget* page = switcher.CurrentPage()) page->OnTick(static_cast<int32_t>(delta));
        }

        // Declared first because the probes keep its address and write to it, also when they are
        // hidden in the constructor.
        ProbeLog log;
        PageSwitcher switcher;
        GameStateMachine machine{&MakeFlowState};
        Probe menus;
        Probe game;
        IntroScreen intro;
        bool first = true;
        uint32_t previous = 0;
    };

    Flow& MakeFlow() {
        // The old flow must be gone before the new one is built: its destructor sets the two
        // globals to null and would otherwise wipe out what the new constructor has just stored.
        flow_.reset();
        flow_.reset(new Flow());
        return *flow_;
    }

    char oldCwd_[PATH_MAX];
    std::string dir_;
    uint8_t* scratchBefore_ = nullptr;
    std::vector<uint8_t> scratch_;
    std::u16string path_;
    std::unique_ptr<Flow> flow_;
    int32_t savedPoints_[kLayoutPointValueCount];
};

TEST_F(IntroTest, ChildrenInOrderOverTheWholeScreen) {
    Flow& f = MakeFlow();
    IntroScreen& intro = f.intro;
    EXPECT_EQ(intro.GetOwnRect(), kScreenRect);
    ASSERT_EQ(intro.GetChildCount(), 5);
    // The panel must be child 0, since it is the black ground on which the pictures lie. A wrong
    // type gives null and stops the test before it is used.
    SolidPanel* panel = dynamic_cast<SolidPanel*>(intro.GetChild(0));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetOwnRect(), kScreenRect);
    EXPECT_EQ(panel->GetFillColour().ToRgb565(), kColourBlack.ToRgb565());
    EXPECT_EQ(panel->GetBorderColour().ToRgb565(), kColourBlack.ToRgb565());
    const struct {
        int32_t child, image;
        Point at;
    } pictures[] = {
        {1, kIntroBackgroundImage, Point{0, 0}},
        {2, kIntroFirstTitleImage, kFirstTitleAt},
        {3, kIntroSecondTitleImage, kSecondTitleAt},
    };
    for (const auto& p : pictures) {
        ImageWidget* w = dynamic_cast<ImageWidget*>(intro.GetChild(p.child));
        ASSERT_NE(w, nullptr) << p.child;
        EXPECT_EQ(w->GetImage(), g_pImages->Get(p.image)) << p.child;
        EXPECT_EQ(w->GetPosition(), p.at) << p.child;
        EXPECT_EQ(w->GetSize(), g_pImages->Get(p.image)->GetSize()) << p.child;
    }
    Label* caption = dynamic_cast<Label*>(intro.GetChild(4));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->GetText().IsEmpty());
    EXPECT_EQ(caption->GetStyle(), &kIntroTextStyle);
    // The clip's widget is no child: nothing draws it.
    for (int32_t i = 0; i < intro.GetChildCount(); ++i) EXPECT_NE(intro.GetChild(i), intro.GetClipWidget());
    EXPECT_EQ(intro.GetSkipThreshold(), 0);
    // Pages tick with the frame's delta from now on.
    EXPECT_EQ(TimelineTimeIsDelta, 1);
    EXPECT_EQ(AnimationTimeIsDelta, 1);
}

TEST_F(IntroTest, TheClipComesFromItsBlobAndGoesWhenTheIntroEnds) {
    Flow& f = MakeFlow();
    PackEntry* blob = g_pDataBlobs->Get(kDataBlobIntroClip);
    ASSERT_NE(blob->GetData(), nullptr);
    ASSERT_GE(blob->GetSize(), 40u);
    // The sixth 32-bit word of the blob, at byte 20, holds the frame count with its lowest byte
    // first. It is put together byte by byte, which needs no alignment, and the top byte is made
    // unsigned before the shift by 24. The size check above keeps the read inside the blob.
    const uint8_t* word5 = blob->GetData() + 20;
    const int32_t frames = static_cast<int32_t>(word5[0] | word5[1] << 8 | word5[2] << 16 | uint32_t(word5[3]) << 24);
    const SpriteAnimation& clip = f.intro.GetAnimation();
    ASSERT_NE(clip.GetClip(), nullptr);
    EXPECT_EQ(clip.GetClip()->GetFrameCount(), frames);
    EXPECT_EQ(clip.GetFrameRate(), kIntroFrameRate);
    EXPECT_EQ(f.intro.GetTimeline().GetFrameRate(), kIntroFrameRate);
    // The timeline holds a single event, an end at frame 0, which is why the intro is over as soon
    // as that frame has passed.
    ASSERT_EQ(f.intro.GetTimeline().GetEventCount(), 1);
    EXPECT_EQ(f.intro.GetTimeline().GetEvent(0)->iType, kTimelineEnd);
    EXPECT_EQ(f.intro.GetTimeline().GetEvent(0)->iStartFrame, 0);
    EXPECT_NE(clip.GetClip()->GetImage(), nullptr);
    // The base picture's own pixels are let go once the clip has its copy.
    EXPECT_FALSE(g_pImages->Get(kIntroClipBaseImage)->IsLoaded());

    f.machine.SetState(kGameStateIntro, &f.intro);
    f.Tick(0);
    // 50 ms is more than the 41.67 ms one frame lasts, so this second tick ends the intro and
    // changes to the menus within it.
    f.Tick(50);
    ASSERT_EQ(f.machine.GetCurrent(), kGameStateMenus);
    EXPECT_EQ(clip.GetClip()->GetImage(), nullptr);
    // The clip's own picture is gone by now, so its widget must refer to the base image again and
    // not to freed memory.
    EXPECT_EQ(f.intro.GetClipWidget()->GetImage(), g_pImages->Get(kIntroClipBaseImage));
}

TEST_F(IntroTest, TheIntroEndsOnceItsFirstFrameHasPassed) {
    // At 24 frames a second the first frame ends after 41.67 ms.
    const struct {
        std::vector<uint32_t> ticks;  // game times of the root's ticks
        size_t endsOnTick;            // 1-based
    } cases[] = {
        {{0, 42}, 2},
        {{1000, 1042}, 2},
        {{0, 41, 42}, 3},
        {{0, 16, 33, 50}, 4},
        {{0, 0, 0, 500}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks.size());
        Flow& f = MakeFlow();
        f.machine.SetState(kGameStateIntro, &f.intro);
        EXPECT_TRUE(f.intro.IsVisible());
        EXPECT_EQ(f.switcher.GetCurrentIndex(), kPageIntro);
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            f.Tick(c.ticks[i]);
            // The index i counts from 0 and endsOnTick from 1, so with endsOnTick = 2 the tick at
            // i = 1 is the first that finds the intro over.
            const bool ended = i + 1 >= c.endsOnTick;
            EXPECT_EQ(f.machine.GetCurrent(), ended ? kGameStateMenus : kGameStateIntro) << "tick " << i + 1;
            EXPECT_EQ(f.switcher.GetCurrentIndex(), ended ? kPageMenus : kPageIntro) << "tick " << i + 1;
            EXPECT_EQ(f.intro.IsVisible(), !ended) << "tick " << i + 1;
            EXPECT_EQ(f.menus.IsVisible(), ended) << "tick " << i + 1;
        }
        EXPECT_FALSE(f.intro.GetTimeline().IsRunning());
    }
    const std::string log = ReadAll(kStateLogFileName);
    // The runs of all the cases go into one log, so only its tail is compared with one full run.
    // The check of the sizes keeps the subtraction below from wrapping round.
    const std::string run = " -> kGameStateIntro = kGameStateIntro\nkGameStateIntro -> kGameStateMenus = kGameStateMenus\n";
    ASSERT_GE(log.size(), run.size());
    EXPECT_EQ(log.substr(log.size() - run.size()), run);
}

TEST_F(IntroTest, ATapSkipsOnlyAfterTheThresholdFrame) {
    Flow& f = MakeFlow();
    f.machine.SetState(kGameStateIntro, &f.intro);
    f.Tick(0);
    f.intro.OnPenDown(Point{160, 120});  // frame 0 is not above threshold 0
    EXPECT_EQ(f.machine.GetCurrent(), kGameStateIntro);
    EXPECT_TRUE(f.intro.IsVisible());

    // With a threshold of -1, frame 0 is above it and the same tap now skips. The change to the
    // menus happens inside OnPenDown, with no tick in between.
    f.intro.SetSkipThreshold(-1);
    f.intro.OnPenDown(Point{160, 120});
    EXPECT_EQ(f.machine.GetCurrent(), kGameStateMenus);
    EXPECT_TRUE(f.menus.IsVisible());
    EXPECT_FALSE(f.intro.IsVisible());
    EXPECT_EQ(f.intro.GetAnimation().GetClip()->GetImage(), nullptr);
}

TEST_F(IntroTest, DrawsBlackOverTheScreenWithThePicturesInPlace) {
    Flow& f = MakeFlow();
    // A white sheet under the intro: each pixel that the intro fails to cover stays white and can
    // be counted.
    SolidPanel under(nullptr, kScreenRect, kColourNone, Colour(255, 255, 255));
    ChildList kids{&under, &f.intro};
    ProbeContainer root("root", kScreenRect, &kids);
    // The frame is drawn from this local root. ResetWidgetGlobals in TearDown clears the globals
    // after the test.
    g_pRootWidget = g_pPenTarget = &root;
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    const uint16_t white = Colour(255, 255, 255).ToRgb565();
    const uint16_t black = kColourBlack.ToRgb565();

    RequestFullRedraw();
    RenderFrame(canvas, screen);
    EXPECT_EQ(CountNot(screen, kScreenRect, white), 0);  // hidden: nothing of the intro

    f.machine.SetState(kGameStateIntro, &f.intro);
    // No redraw is asked for here: showing the page must by itself mark the screen as needing to
    // be drawn.
    RenderFrame(canvas, screen);
    // The backdrop picture over black everywhere but where the two titles lie.
    Image& backdrop = *g_pImages->Get(kIntroBackgroundImage);
    // The expected picture is put together apart from the widgets, with black first and the
    // backdrop at its own size on top, so any part the backdrop does not reach must be black.
    Canvas expected(kScreenWidth, kScreenHeight);
    Canvas::FillRectOpaque(expected, kScreenRect, black);
    expected.DrawImage(backdrop, Rect{0, 0, backdrop.GetSize().iX, backdrop.GetSize().iY});
    const Rect titles[] = {
        Rect{kFirstTitleAt.iX, kFirstTitleAt.iY, g_pImages->Get(kIntroFirstTitleImage)->GetSize().iX,
             g_pImages->Get(kIntroFirstTitleImage)->GetSize().iY},
        Rect{kSecondTitleAt.iX, kSecondTitleAt.iY, g_pImages->Get(kIntroSecondTitleImage)->GetSize().iX,
             g_pImages->Get(kIntroSecondTitleImage)->GetSize().iY},
    };
    int32_t inTitles = 0;
    for (const Rect& r : titles) inTitles += r.iWidth * r.iHeight;
    // Pixels under the titles are left out of the comparison. If the titles took half the screen
    // or more, too little would be compared, so the test stops and says so.
    ASSERT_LT(inTitles, kScreenWidth * kScreenHeight / 2) << "the titles have grown: pick other checks";
    int32_t stray = 0, whiteLeft = 0;
    for (int32_t y = 0; y < kScreenHeight; ++y)
        for (int32_t x = 0; x < kScreenWidth; ++x) {
            // White is counted over the whole screen, titles included, while the comparison with
            // the expected picture covers only the pixels outside them.
            if (PixelAt(screen, x, y) == white) ++whiteLeft;
            bool inside = false;
            for (const Rect& r : titles) inside = inside || RectContainsXY(r, x, y);
            if (!inside && PixelAt(screen, x, y) != PixelAt(expected, x, y)) ++stray;
        }
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(whiteLeft, 0);  // nothing of what lay under the intro shows

    // The intro ends: the menus page (a probe that draws nothing) leaves the
    // white backdrop showing again.
    f.Tick(0);
    // 42 ms pass the end of the first frame, so the intro hides here, and hiding must again mark
    // the screen for drawing without a request from the test.
    f.Tick(42);
    ASSERT_FALSE(f.intro.IsVisible());
    RenderFrame(canvas, screen);
    EXPECT_EQ(CountNot(screen, kScreenRect, white), 0);
}

TEST_F(IntroTest, UnloadingFreesOnlyTheirOwnPictures) {
    // One picture from inside each range: 100 lies in the game's 89 to 122 and 130 in the menus'
    // 123 to 144.
    const int32_t menuImage = 130, gameImage = 100;
    Image* menu = g_pImages->Get(menuImage);
    Image* game = g_pImages->Get(gameImage);
    menu->EnsureLoaded();
    game->EnsureLoaded();
    ASSERT_TRUE(menu->IsLoaded());
    ASSERT_TRUE(game->IsLoaded());
    UnloadGameImages();
    EXPECT_TRUE(menu->IsLoaded());
    EXPECT_FALSE(game->IsLoaded());
    // Loaded again so that the second call is tested the other way round, with both pictures
    // present before it.
    game->EnsureLoaded();
    UnloadMenuImages();
    EXPECT_FALSE(menu->IsLoaded());
    EXPECT_TRUE(game->IsLoaded());
    // The boundaries: 122 is the game's last, 123 the menus' first, 144 their last.
    for (int32_t i : {88, 89, 122, 123, 144}) g_pImages->Get(i)->EnsureLoaded();
    // Image 88 lies just below the game's range and has to survive both calls, while 122 and 123
    // show that neither call reaches over the border between the two ranges.
    UnloadMenuImages();
    EXPECT_TRUE(g_pImages->Get(88)->IsLoaded());
    EXPECT_TRUE(g_pImages->Get(122)->IsLoaded());
    EXPECT_FALSE(g_pImages->Get(123)->IsLoaded());
    EXPECT_FALSE(g_pImages->Get(144)->IsLoaded());
    UnloadGameImages();
    EXPECT_TRUE(g_pImages->Get(88)->IsLoaded());
    EXPECT_FALSE(g_pImages->Get(89)->IsLoaded());
    EXPECT_FALSE(g_pImages->Get(122)->IsLoaded());
    // None of the loads above may have reported a pack failure; otherwise a picture could count as
    // unloaded for the wrong reason.
    EXPECT_EQ(s_packFailures, 0);
}

}  // namespace
