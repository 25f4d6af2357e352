/*
 * Runs Timeline, SpriteAnimation and PageSelector against recording probes, and checks what
 * happens, in which order and on which step. A timeline turns elapsed time into frames and fires
 * events that show, hide, fade, notify, animate or end; an animation steps a clip and puts the
 * clip's picture into its ImageWidget; a selector keeps one page visible. Clips are built in
 * memory, so each frame has a known colour. The two time-mode globals decide whether Update takes
 * a step or an absolute tick, and the fixture sets them to steps and back. Tests call Start before
 * Update, since a stopped timeline or animation ignores time.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "framework/graphics/animation_clip.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/widgets/callback.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/page_selector.h"
#include "framework/widgets/sprite_animation.h"
#include "framework/widgets/timeline.h"
#include "widgets_fonts.h"
#include "widgets_probe.h"

namespace {

// ---- clip blobs built in memory

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    // Lowest byte first whatever the host's byte order: 258 becomes 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Builds one compressed block: three words holding the packed size, the raw size and a fixed
// value, then the zlib stream. Pixels are written low byte first, so sixteen of them give 32 raw
// bytes.
std::vector<uint8_t> PackBlock(const std::vector<uint16_t>& pixels) {
    std::vector<uint8_t> raw;
    for (uint16_t p : pixels) {
        raw.push_back(static_cast<uint8_t>(p));
        raw.push_back(static_cast<uint8_t>(p >> 8));
    }
    // The worst-case size, needed because compress cannot grow its output. The call then
    // overwrites size with the bytes really used, and the resize drops the rest so that the stored
    // packed size is exact.
    uLongf size = compressBound(raw.size());
    std::vector<uint8_t> z(size);
    compress(z.data(), &size, raw.data(), raw.size());
    z.resize(size);
    std::vector<uint8_t> out;
    Put32(out, static_cast<uint32_t>(z.size()));
    Put32(out, static_cast<uint32_t>(raw.size()));
    Put32(out, 0x19741227);
    out.insert(out.end(), z.begin(), z.end());
    return out;
}

// A clip of count frames on a 4 x 4 picture: frame i (1 and up) paints the
// whole picture with colour i.
std::vector<uint8_t> SolidFramesClip(int32_t count) {
    std::vector<uint8_t> out;
    // The clip header is ten words, with the frame count at index 5.
    const int32_t words[10] = {0, 0, 0, 0, 0, count, 0, 0, 0, 0};
    for (int32_t w : words) Put32(out, static_cast<uint32_t>(w));
    // Frame 0 has no record because it is the base picture itself. A count of 3 therefore writes
    // two records, painting colours 1 and 2.
    for (int32_t i = 1; i < count; ++i) {
        const std::vector<uint8_t> data = PackBlock(std::vector<uint16_t>(16, static_cast<uint16_t>(i)));
        // Words 4 and 5 give the painted area and word 6 the block's length. That length leaves
        // out the zero bytes added afterwards to bring the next record to a multiple of four.
        const int32_t header[12] = {0, 0, 0, 0, 4, 4, static_cast<int32_t>(data.size()), 0, 0, 0, 0, 0};
        for (int32_t w : header) Put32(out, static_cast<uint32_t>(w));
        out.insert(out.end(), data.begin(), data.end());
        while (out.size() % 4) out.push_back(0);
    }
    return out;
}

// 257, well above the frame colours used here (19 at the most), so a base pixel cannot be mistaken
// for a painted frame.
constexpr uint16_t kBasePixel = 0x0101;

void MakeBase(Image& base) {
    base.Create(4, 4, kImageFormatColour);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) *base.ColourPixel(x, y) = kBasePixel;
}

// ---- recorders

struct FrameLog {
    // Copies the values during the call. The frame named in info and the frame the clip stands on
    // are kept apart because they differ when a loop rewinds.
    void OnFrame(SpriteAnimationFrame* info) {
        frames.push_back(info->iFrame);
        last.push_back(info->bIsLast);
        animation = info->pAnimation;
        clipFrames.push_back(info->pAnimation->GetClip()->GetCurrentFrame());
    }
    std::vector<int32_t> frames;
    std::vector<bool> last;
    std::vector<int32_t> clipFrames;
    SpriteAnimation* animation = nullptr;
};

// Writes its name and the frame into the shared log, so notifications can be ordered against
// visibility changes from probes using the same log.
class Notes : public TimelineNotifyTarget {
public:
    Notes(ProbeLog* log, const char* name) : log(log), name(name) {}
    void OnTimelineFrame(int32_t frame) override { log->Add(name + ":" + std::to_string(frame)); }
    ProbeLog* log;
    std::string name;
};

// Counts through a pointer and takes no frame argument, which suits a run of thousands of steps
// where only the total matters.
struct FrameCounter {
    void Count() { ++*count; }
    int32_t* count;
};

struct EndLog {
    explicit EndLog(ProbeLog* log) : log(log) {}
    void OnEnd(int32_t frame) { log->Add("end:" + std::to_string(frame)); }
    ProbeLog* log;
};

// With both globals at 1, Update takes the milliseconds since the last call. TearDown puts 0 back
// because the globals are shared with every other test in the program; tests for absolute ticks
// set 0 themselves.
class TimeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWidgetGlobals();
        TimelineTimeIsDelta = 1;
        AnimationTimeIsDelta = 1;
    }
    void TearDown() override {
        TimelineTimeIsDelta = 0;
        AnimationTimeIsDelta = 0;
        ResetWidgetGlobals();
    }
};

using TimelineTest = TimeFixture;
using SpriteAnimationTest = TimeFixture;

// ---- Timeline

struct FrameCase {
    std::vector<uint32_t> steps;
    int32_t eventFrame;
    bool fired;
    int32_t currentFrame;
};

// An event fires when its frame is over, not when it begins. Frame 0 ends at 41.67 ms, so 41 is
// too early and 42 is enough. Frame 2 ends at exactly 125 ms; the case with 124 would fail if each
// frame were rounded down to 41 ms, as three of those make 123. Splitting the time into several
// steps must give the same answer as one step.
TEST_F(TimelineTest, EventsFireOnceTheirFrameHasPassed) {
    // At 24 frames per second frame f ends at (f + 1) * 1000 / 24 ms.
    const FrameCase cases[] = {
        {{41}, 0, false, 0},
        {{42}, 0, true, 1},
        {{41, 1}, 0, true, 1},
        {{100}, 1, true, 2},
        {{100}, 2, false, 2},
        {{124}, 2, false, 2},
        {{125}, 2, true, 3},
        {{0, 0, 0}, 0, false, 0},
        {{20, 20, 20, 20, 20}, 2, false, 2},
        {{20, 20, 20, 20, 20, 20, 20}, 2, true, 3},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.eventFrame);
        ProbeLog log;
        EndLog ender(&log);
        MemberCallback<EndLog, void, int32_t> callback(&ender, &EndLog::OnEnd);
        Timeline t;
        t.SetEndCallback(&callback);
        t.AddEndEvent(c.eventFrame);
        t.Start();
        for (uint32_t s : c.steps) t.Update(s);
        EXPECT_EQ(log.events.size(), c.fired ? 1u : 0u);
        // An end event stops the timeline; without it the timeline keeps running.
        EXPECT_EQ(t.IsRunning(), !c.fired);
        EXPECT_EQ(t.GetCurrentFrame(), c.currentFrame);
        if (c.fired) {
            EXPECT_EQ(log.events[0], "end:" + std::to_string(c.eventFrame));
        }
    }
}

TEST_F(TimelineTest, ALargeStepFiresEverythingInFrameThenListOrder) {
    ProbeLog log;
    Probe a("a", Rect{0, 0, 4, 4}, &log), b("b", Rect{0, 0, 4, 4}, &log), c("c", Rect{0, 0, 4, 4}, &log);
    Notes first(&log, "n1"), second(&log, "n2");
    EndLog ender(&log);
    MemberCallback<EndLog, void, int32_t> callback(&ender, &EndLog::OnEnd);
    Timeline t;
    t.SetEndCallback(&callback);
    // Added out of frame order on purpose. Firing goes by frame first and by order of adding
    // within a frame, so a comes before n2 on frame 3.
    t.AddShowEvent(3, &a);
    t.AddNotifyEvent(1, &first);
    t.AddShowEvent(2, &b);
    t.AddHideEvent(5, &b);
    t.AddNotifyEvent(3, &second);
    t.AddEndEvent(4);
    t.AddShowEvent(6, &c);   // after the end, in the same step: still fires
    t.AddShowEvent(40, &c);  // the closing event
    t.Start();
    EXPECT_FALSE(a.IsVisible());
    EXPECT_FALSE(b.IsVisible());
    EXPECT_FALSE(c.IsVisible());
    log.events.clear();

    // 7000 / 24 is cut to 291, and the added 1 gives 292 ms, just past the end of frame 6 at
    // 291.67.
    t.Update(1000 * 7 / 24 + 1);  // frames 0 to 6 pass
    const std::vector<std::string> expected = {"n1:1",         "b:visibility", "a:visibility", "n2:3",
                                               "end:4",        "b:visibility", "c:visibility"};
    EXPECT_EQ(log.events, expected);
    EXPECT_TRUE(a.IsVisible());
    EXPECT_FALSE(b.IsVisible());
    EXPECT_TRUE(c.IsVisible());
    EXPECT_FALSE(t.IsRunning());

    // Stopped: nothing more happens, however much time passes.
    log.events.clear();
    // Hiding c makes a late firing of the event on frame 40 visible. It also writes to the log,
    // which is why the log is cleared once more.
    c.SetVisible(false);
    log.events.clear();
    // 5000 ms would cover 120 frames, far beyond frame 40, but a stopped timeline gathers no time
    // and its frame stays at 7.
    t.Update(5000);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(t.GetCurrentFrame(), 7);

    // Started again, it runs from frame 0 once more.
    t.Start();
    // Start hides the widgets again and so fills the log; the clear leaves only what the update
    // does.
    log.events.clear();
    // 83 + 1 = 84 ms, just past the end of frame 1 at 83.33, so frames 0 and 1 are over and n1
    // alone is due.
    t.Update(1000 * 2 / 24 + 1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"n1:1"}));
}

TEST_F(TimelineTest, StepsOfOneFrameFireEachEventOnItsOwnStep) {
    ProbeLog log;
    Notes n(&log, "n");
    Timeline t;
    t.SetFrameRate(10);  // 100 ms a frame
    for (int32_t f : {0, 2, 2, 5}) t.AddNotifyEvent(f, &n);
    t.Start();
    std::vector<size_t> counts;
    for (int i = 0; i < 7; ++i) {
        t.Update(100);
        counts.push_back(log.events.size());
    }
    // Step i completes frame i. The two events on frame 2 fire together in the third step, and
    // steps without an event leave the count as it was.
    EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 3, 3, 3, 4, 4}));
    EXPECT_EQ(log.events, (std::vector<std::string>{"n:0", "n:2", "n:2", "n:5"}));
    EXPECT_TRUE(t.IsRunning());  // no end event: it just runs on
}

// Over a fade from frame 2 with length 10, frame f moves the alpha by 255 * (f - 2) / 10, cut to a
// whole number. On frame 7 that is 127, so the fade in stands at 127 and the fade out at 255 - 127
// = 128. Before the range the alpha keeps its old value, and after it the final one.
TEST_F(TimelineTest, FadesSetAlphaAcrossTheirRangeAndVisibilityFollowsIt) {
    Probe out("out", Rect{0, 0, 4, 4}), in("in", Rect{0, 0, 4, 4});
    Timeline t;
    t.SetFrameRate(10);
    t.AddFadeOutEvent(2, 10, &out);
    t.AddFadeInEvent(2, 10, &in);
    // Start leaves the last event's widget alone. Ending on an event without a widget means both
    // probes are hidden at first.
    t.AddEndEvent(30);
    t.Start();
    struct Seen {
        int32_t frame, outAlpha, inAlpha;
        bool outVisible, inVisible;
    };
    const Seen expected[] = {
        {0, 255, 255, false, false},  // before the range nothing is touched
        {1, 255, 255, false, false},  {2, 255, 0, true, false},    {3, 230, 25, true, true},
        {7, 128, 127, true, true},    {11, 26, 229, true, true},   {12, 0, 255, false, true},
        {13, 0, 255, false, true},  // past the range: stays
    };
    // Starts at -1 because the first update of 100 ms completes frame 0.
    int32_t frame = -1;
    for (const Seen& s : expected) {
        while (frame < s.frame) {
            t.Update(100);
            ++frame;
        }
        SCOPED_TRACE(s.frame);
        EXPECT_EQ(out.GetAlpha(), s.outAlpha);
        EXPECT_EQ(in.GetAlpha(), s.inAlpha);
        EXPECT_EQ(out.IsVisible(), s.outVisible);
        EXPECT_EQ(in.IsVisible(), s.inVisible);
    }
}

TEST_F(TimelineTest, AFadingWidgetIsShownOnlyAboveAlphaFive) {
    // Over 51 frames the alpha moves by 5 a frame.
    Probe in("in", Rect{0, 0, 4, 4}), out("out", Rect{0, 0, 4, 4});
    Timeline t;
    t.SetFrameRate(10);
    t.AddFadeInEvent(0, 51, &in);
    t.AddFadeOutEvent(0, 51, &out);
    t.AddEndEvent(100);
    t.Start();
    const int32_t inAlpha[] = {0, 5, 10};
    const int32_t outAlpha[] = {255, 250, 245};
    for (int32_t f = 0; f < 3; ++f) {
        t.Update(100);
        EXPECT_EQ(in.GetAlpha(), inAlpha[f]);
        // Alpha 5 still counts as hidden, so the widget first appears on frame 2 with alpha 10.
        EXPECT_EQ(in.IsVisible(), f == 2) << f;
        EXPECT_EQ(out.GetAlpha(), outAlpha[f]);
    }
    t.Update(100 * 48);  // frames 3 to 50: the fade out reaches 5 on frame 50
    EXPECT_EQ(out.GetAlpha(), 5);
    EXPECT_FALSE(out.IsVisible());
    // Frame 51 is the end of the range, where both fades reach their exact final values.
    t.Update(100);
    EXPECT_EQ(out.GetAlpha(), 0);
    EXPECT_EQ(in.GetAlpha(), 255);
}

TEST_F(TimelineTest, AFadeCrossedInOneStepEndsWhereItsLastFrameLeavesIt) {
    Probe out("out", Rect{0, 0, 4, 4}), in("in", Rect{0, 0, 4, 4}), cut("cut", Rect{0, 0, 4, 4});
    Timeline t;
    t.SetFrameRate(10);
    t.AddFadeOutEvent(1, 4, &out);
    t.AddFadeInEvent(1, 4, &in);
    t.AddFadeInEvent(2, 0, &cut);  // no length: a cut, not a division by zero
    t.AddEndEvent(30);
    t.Start();
    // Frames 0 to 19 pass in one call, so none of the fades is seen part way. Each must still
    // leave its final alpha and visibility, and the end event on frame 30 is not reached.
    t.Update(2000);
    EXPECT_EQ(out.GetAlpha(), 0);
    EXPECT_FALSE(out.IsVisible());
    EXPECT_EQ(in.GetAlpha(), 255);
    EXPECT_TRUE(in.IsVisible());
    EXPECT_EQ(cut.GetAlpha(), 255);
    EXPECT_TRUE(cut.IsVisible());
}

TEST_F(TimelineTest, FadesDrawBlendedAndNotAtAllOnceHidden) {
    // These values fit RGB565 without loss (31, 63, 31), so the opaque picture can be compared
    // exactly.
    const Colour backdropColour(0, 0, 0), tileColour(248, 252, 248);
    Image tile;
    tile.Create(8, 8, kImageFormatColour);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) *tile.ColourPixel(x, y) = tileColour.ToRgb565();
    SolidPanel backdrop(nullptr, kScreenRect, kColourNone, backdropColour);
    ImageWidget picture(nullptr, Point{10, 10}, &tile);
    ChildList kids{&backdrop, &picture};
    ProbeContainer root("root", kScreenRect, &kids);
    // The frame renderer finds the widget tree through these globals, so the root must be set
    // before the first RenderFrame.
    g_pRootWidget = g_pPenTarget = &root;
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);

    Timeline t;
    t.SetFrameRate(10);
    t.AddFadeOutEvent(0, 2, &picture);
    // As the last event it takes the place the picture would otherwise have; Start would not hide
    // the picture if its fade were last.
    t.AddEndEvent(10);
    t.Start();
    // Asks for everything once. The later frames rely on the redraw requests that the fade itself
    // causes.
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    EXPECT_EQ(PixelAt(screen, 12, 12), backdropColour.ToRgb565());

    t.Update(100);  // frame 0: alpha 255, shown
    RenderFrame(canvas, screen);
    EXPECT_EQ(PixelAt(screen, 12, 12), tileColour.ToRgb565());
    EXPECT_EQ(PixelAt(screen, 9, 9), backdropColour.ToRgb565());

    t.Update(100);  // frame 1: alpha 128, half way
    RenderFrame(canvas, screen);
    const uint16_t p = PixelAt(screen, 12, 12);
    // The top five bits are red. Alpha 128 of 255 on 31 gives about 15.6, and the limits leave
    // room for the way the blend rounds.
    const int32_t red = p >> 11;
    EXPECT_GT(red, 10);
    EXPECT_LT(red, 22);

    t.Update(100);  // frame 2: alpha 0, hidden; the backdrop is repainted
    RenderFrame(canvas, screen);
    EXPECT_FALSE(picture.IsVisible());
    EXPECT_EQ(CountNot(screen, Rect{10, 10, 8, 8}, backdropColour.ToRgb565()), 0);
}

// Probes begin visible, so last staying visible shows that Start passes over the final event in
// the list. For an animation event the widget concerned is the one the animation draws into.
TEST_F(TimelineTest, StartHidesTheWidgetsOfEveryEventButTheLast) {
    Probe shown("shown", Rect{0, 0, 4, 4}), faded("faded", Rect{0, 0, 4, 4}), last("last", Rect{0, 0, 4, 4});
    Image base;
    MakeBase(base);
    ImageWidget sprite(nullptr, Point{0, 0}, &base);
    const auto blob = SolidFramesClip(3);
    SpriteAnimation animation(&sprite, blob.data(), static_cast<uint32_t>(blob.size()));
    Timeline t;
    t.AddShowEvent(5, &shown);
    t.AddFadeInEvent(5, 3, &faded);
    t.AddStartAnimationEvent(5, &animation);
    t.AddShowEvent(9, &last);
    t.Start();
    EXPECT_FALSE(shown.IsVisible());
    EXPECT_FALSE(faded.IsVisible());
    EXPECT_FALSE(sprite.IsVisible());
    EXPECT_TRUE(last.IsVisible());
    EXPECT_EQ(t.GetCurrentFrame(), 0);
    EXPECT_EQ(t.GetElapsed(), 0u);
}

// Each update of 100 ms completes one frame, so the start on frame 1 shows after the second update
// and the stop on frame 3 after the fourth. Stopping leaves the widget visible.
TEST_F(TimelineTest, AnimationEventsStartAndStopTheAnimationAndShowItsWidget) {
    Image base;
    MakeBase(base);
    ImageWidget sprite(nullptr, Point{0, 0}, &base);
    const auto blob = SolidFramesClip(20);
    SpriteAnimation animation(&sprite, blob.data(), static_cast<uint32_t>(blob.size()));
    Timeline t;
    t.SetFrameRate(10);
    t.AddStartAnimationEvent(1, &animation);
    t.AddStopAnimationEvent(3, &animation);
    t.AddEndEvent(50);
    t.Start();
    EXPECT_FALSE(sprite.IsVisible());
    t.Update(100);
    EXPECT_FALSE(animation.IsPlaying());
    t.Update(100);
    EXPECT_TRUE(sprite.IsVisible());
    EXPECT_TRUE(animation.IsPlaying());
    t.Update(100);
    EXPECT_TRUE(animation.IsPlaying());
    t.Update(100);
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_TRUE(sprite.IsVisible());
}

TEST_F(TimelineTest, FrameRateReachesTheAnimationsOfAllButTheLastEvent) {
    Image base;
    MakeBase(base);
    ImageWidget w1(nullptr, Point{0, 0}, &base), w2(nullptr, Point{0, 0}, &base);
    const auto blob = SolidFramesClip(3);
    SpriteAnimation a1(&w1, blob.data(), static_cast<uint32_t>(blob.size()));
    SpriteAnimation a2(&w2, blob.data(), static_cast<uint32_t>(blob.size()));
    EXPECT_EQ(a1.GetFrameRate(), 24);
    Timeline t;
    EXPECT_EQ(t.GetFrameRate(), 24);
    t.AddStartAnimationEvent(0, &a1);
    t.AddStopAnimationEvent(4, &a2);
    // The rate is handed to the animations already in the list, so it has to be set after the
    // events are added. The last event is passed over, which is why a2 keeps its 24.
    t.SetFrameRate(12);
    EXPECT_EQ(t.GetFrameRate(), 12);
    EXPECT_EQ(a1.GetFrameRate(), 12);
    EXPECT_EQ(a2.GetFrameRate(), 24);
}

// In this mode an update adds the difference from the previous tick. The first call after Start
// has nothing to compare with and only stores 50000; treating it as a step would fire both events
// at once. Then 150 ms complete frame 0 and 200 ms complete frame 1.
TEST_F(TimelineTest, AbsoluteTicksUseTheDifferenceAndTheFirstOnlyRecords) {
    TimelineTimeIsDelta = 0;
    ProbeLog log;
    Notes n(&log, "n");
    Timeline t;
    t.SetFrameRate(10);
    t.AddNotifyEvent(0, &n);
    t.AddNotifyEvent(1, &n);
    t.Start();
    t.Update(50000);  // a tick count far from 0: only the reference
    EXPECT_EQ(t.GetElapsed(), 0u);
    EXPECT_TRUE(log.events.empty());
    t.Update(50150);
    EXPECT_EQ(t.GetElapsed(), 150u);
    EXPECT_EQ(log.events, (std::vector<std::string>{"n:0"}));
    t.Update(50200);
    EXPECT_EQ(log.events, (std::vector<std::string>{"n:0", "n:1"}));
}

TEST_F(TimelineTest, EventsBeyondTheFirstGrowthStepAllFire) {
    ProbeLog log;
    Notes n(&log, "n");
    Timeline t;
    t.SetFrameRate(10);
    for (int32_t i = 0; i < 70; ++i) t.AddNotifyEvent(i, &n);
    EXPECT_EQ(t.GetEventCount(), 70);
    EXPECT_EQ(t.GetEvent(69)->iStartFrame, 69);
    // An index past the end gives null, so callers can probe for it.
    EXPECT_EQ(t.GetEvent(70), nullptr);
    t.Start();
    // 7000 ms at 100 ms a frame complete frames 0 to 69, the last event included.
    t.Update(7000);
    ASSERT_EQ(log.events.size(), 70u);
    EXPECT_EQ(log.events.back(), "n:69");
}

// Each kind of event that takes a target gets null here, apart from the hide event. All of them
// must be passed over, both when Start hides widgets and when they fire, and the end event must
// stop the timeline even with no callback set.
TEST_F(TimelineTest, EventsWithoutTheirTargetsAreHarmless) {
    Timeline t;
    t.AddShowEvent(0, nullptr);
    t.AddFadeInEvent(0, 2, nullptr);
    t.AddStartAnimationEvent(1, nullptr);
    t.AddStopAnimationEvent(1, nullptr);
    t.AddNotifyEvent(1, nullptr);
    t.AddEndEvent(2);  // no end callback
    t.Start();
    t.Update(1000);
    EXPECT_FALSE(t.IsRunning());
    Timeline idle;
    idle.Update(1000);  // never started
    EXPECT_EQ(idle.GetElapsed(), 0u);
}

// ---- SpriteAnimation

TEST_F(SpriteAnimationTest, ASingleRunStepsAtItsRateAndStopsOnTheLastFrame) {
    // The first 41 ms bring the clip from the base picture to frame 1. Until then the widget keeps
    // its own image; from then on it points at the clip's picture, which changes in place from
    // frame to frame.
    Image base;
    MakeBase(base);
    ImageWidget sprite(nullptr, Point{0, 0}, &base);
    const auto blob = SolidFramesClip(5);
    SpriteAnimation animation(&sprite, blob.data(), static_cast<uint32_t>(blob.size()));
    FrameLog frames;
    MemberCallback<FrameLog, void, SpriteAnimationFrame*> callback(&frames, &FrameLog::OnFrame);
    animation.SetFrameCallback(&callback);
    EXPECT_FALSE(animation.IsPlaying());
    animation.Update(1000);  // stopped: nothing
    EXPECT_TRUE(frames.frames.empty());

    animation.Start();
    // 1000 / 24 cut to whole milliseconds. Unlike the timeline, the animation steps by this
    // rounded length, so 41 ms are enough here.
    EXPECT_EQ(animation.GetFrameDuration(), 41);
    animation.Update(40);
    EXPECT_TRUE(frames.frames.empty());
    EXPECT_EQ(sprite.GetImage(), &base);
    animation.Update(1);
    EXPECT_EQ(frames.frames, (std::vector<int32_t>{1}));
    EXPECT_EQ(sprite.GetImage(), animation.GetClip()->GetImage());
    EXPECT_EQ(*sprite.GetImage()->ColourPixel(2, 2), 1);
    EXPECT_TRUE(sprite.IsDirty());

    // A step of many frames plays the rest and no frame beyond the last.
    animation.Update(1000);
    EXPECT_EQ(frames.frames, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(frames.last, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(frames.animation, &animation);
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_EQ(animation.GetClip()->GetCurrentFrame(), 4);
    EXPECT_EQ(*sprite.GetImage()->ColourPixel(0, 0), 4);
    animation.Update(1000);
    EXPECT_EQ(frames.frames.size(), 4u);
}

TEST_F(SpriteAnimationTest, ALoopingAnimationRewindsAfterItsLastFrame) {
    Image base;
    MakeBase(base);
    ImageWidget sprite(nullptr, Point{0, 0}, &base);
    const auto blob = SolidFramesClip(3);
    SpriteAnimation animation(&sprite, blob.data(), static_cast<uint32_t>(blob.size()));
    FrameLog frames;
    MemberCallback<FrameLog, void, SpriteAnimationFrame*> callback(&frames, &FrameLog::OnFrame);
    animation.SetFrameCallback(&callback);
    animation.SetLooping(true);
    animation.SetFrameRate(10);
    animation.Start();
    EXPECT_EQ(animation.GetFrameDuration(), 100);
    // With three frames the five steps are 1, 2, rewind, 1, 2. The rewind takes a full 100 ms of
    // its own, names frame 2 in its report, and finds the clip already at 0.
    for (int i = 0; i < 5; ++i) animation.Update(100);
    // The rewind step reports the frame it leaves and shows the base picture.
    EXPECT_EQ(frames.frames, (std::vector<int32_t>{1, 2, 2, 1, 2}));
    EXPECT_EQ(frames.clipFrames, (std::vector<int32_t>{1, 2, 0, 1, 2}));
    EXPECT_EQ(frames.last, (std::vector<bool>{false, true, true, false, true}));
    EXPECT_TRUE(animation.IsPlaying());
    // The sixth step is the second rewind, so the widget shows the base colour again, and the
    // callback count ends at 6.
    animation.Update(100);
    EXPECT_EQ(*sprite.GetImage()->ColourPixel(3, 3), kBasePixel);
    animation.Stop();
    animation.Update(1000);
    EXPECT_EQ(frames.frames.size(), 6u);
}

TEST_F(SpriteAnimationTest, AbsoluteTicksAccumulateTheirDifferences) {
    AnimationTimeIsDelta = 0;
    Image base;
    MakeBase(base);
    ImageWidget sprite(nullptr, Point{0, 0}, &base);
    const auto blob = SolidFramesClip(10);
    SpriteAnimation animation(&sprite, blob.data(), static_cast<uint32_t>(blob.size()));
    animation.SetFrameRate(10);
    animation.Start();
    animation.Update(70000);  // only the reference
    EXPECT_EQ(animation.GetClip()->GetCurrentFrame(), 0);
    // 99 ms after the reference is one short of a frame; the next tick completes it. The step of
    // 250 ms then adds two frames, to 3, and leaves 50 ms over.
    animation.Update(70099);
    EXPECT_EQ(animation.GetClip()->GetCurrentFrame(), 0);
    animation.Update(70100);
    EXPECT_EQ(animation.GetClip()->GetCurrentFrame(), 1);
    animation.Update(70350);
    EXPECT_EQ(animation.GetClip()->GetCurrentFrame(), 3);
}

TEST_F(SpriteAnimationTest, StartWhilePlayingKeepsTheTimeGathered) {
    Image base;
    MakeBase(base);
    ImageWidget sprite(nullptr, Point{0, 0}, &base);
    const auto blob = SolidFramesClip(10);
    SpriteAnimation animation(&sprite, blob.data(), static_cast<uint32_t>(blob.size()));
    animation.SetFrameRate(10);
    animation.Start();
    animation.Update(60);
    // Starting afresh would drop the 60 ms, and the 40 that follow would not complete a frame. 60
    // + 40 = 100 does.
    animation.Start();  // ignored
    animation.Update(40);
    EXPECT_EQ(animation.GetClip()->GetCurrentFrame(), 1);
}

// Rates of 0 and below give a duration of 0, which has to mean no stepping, as a loop taking 0 ms
// off each time would not end. For 2000 the division 1000 / 2000 also gives 0, but the duration is
// held at 1 ms, so 3000 ms make 3000 steps.
TEST_F(SpriteAnimationTest, ExtremeRatesNeverStallTheUpdate) {
    Image base;
    MakeBase(base);
    ImageWidget sprite(nullptr, Point{0, 0}, &base);
    const auto blob = SolidFramesClip(4);
    struct RateCase {
        int32_t rate, duration, frames;
    };
    // No rate stands still; a rate above 1000 still takes 1 ms a frame.
    for (const RateCase& c : {RateCase{0, 0, 0}, RateCase{-5, 0, 0}, RateCase{2000, 1, 3000}}) {
        SCOPED_TRACE(c.rate);
        // Built anew on the same widget for each rate, so no time or frame carries over from the
        // case before.
        SpriteAnimation animation(&sprite, blob.data(), static_cast<uint32_t>(blob.size()));
        int32_t steps = 0;
        FrameCounter counter{&steps};
        MemberCallback<FrameCounter, void> callback(&counter, &FrameCounter::Count);
        animation.SetFrameCallback(&callback);
        animation.SetFrameRate(c.rate);
        animation.SetLooping(true);
        animation.Start();
        EXPECT_EQ(animation.GetFrameDuration(), c.duration);
        animation.Update(3000);
        EXPECT_TRUE(animation.IsPlaying());
        EXPECT_EQ(steps, c.frames);
    }
}

TEST_F(SpriteAnimationTest, UnloadGivesTheWidgetItsOwnImageBackAndStepsNothing) {
    Image base;
    MakeBase(base);
    ImageWidget sprite(nullptr, Point{0, 0}, &base);
    const auto blob = SolidFramesClip(6);
    SpriteAnimation animation(&sprite, blob.data(), static_cast<uint32_t>(blob.size()));
    FrameLog frames;
    MemberCallback<FrameLog, void, SpriteAnimationFrame*> callback(&frames, &FrameLog::OnFrame);
    animation.SetFrameCallback(&callback);
    animation.Start();
    // 100 ms cover two frames of 41, enough for the widget to have switched to the clip's picture.
    animation.Update(100);
    ASSERT_EQ(sprite.GetImage(), animation.GetClip()->GetImage());
    // The widget must be given its own image back, since the clip's picture it was showing is gone
    // afterwards.
    animation.Unload();
    EXPECT_EQ(animation.GetClip()->GetImage(), nullptr);
    EXPECT_EQ(sprite.GetImage(), &base);
    const size_t before = frames.frames.size();
    animation.Update(1000);
    EXPECT_EQ(frames.frames.size(), before);
    // Comparing the pointer is not enough: drawing proves that the image returned still has its
    // pixels.
    Canvas canvas(8, 8);
    canvas.PushState();
    sprite.Draw(canvas);
    canvas.PopState();
    EXPECT_EQ(PixelAt(canvas, 1, 1), kBasePixel);
    animation.Unload();  // twice is harmless
}

TEST_F(SpriteAnimationTest, TheBasePicturesPixelsAreLetGoOnceTheClipHasItsCopy) {
    // A picture that can come back (as pack pictures do): a copy of another.
    Image original, base;
    MakeBase(original);
    base.CopyFrom(&original);
    ImageWidget sprite(nullptr, Point{0, 0}, &base);
    const auto blob = SolidFramesClip(2);
    SpriteAnimation animation(&sprite, blob.data(), static_cast<uint32_t>(blob.size()));
    // The clip holds its own copy of the pixels, so the base may be unloaded to save memory. That
    // depends on the picture being able to come back, which is why base is made with CopyFrom.
    EXPECT_FALSE(base.IsLoaded());
    EXPECT_EQ(*animation.GetClip()->GetImage()->ColourPixel(3, 3), kBasePixel);
    animation.SetLooping(true);
    animation.Start();
    animation.Update(41);  // frame 1
    EXPECT_EQ(*sprite.GetImage()->ColourPixel(3, 3), 1);
    // Frame 1 is the last of two, so this step rewinds and needs the base pixels again after they
    // were let go.
    animation.Update(41);  // rewound: the base picture comes back
    EXPECT_EQ(animation.GetClip()->GetCurrentFrame(), 0);
    EXPECT_EQ(*sprite.GetImage()->ColourPixel(3, 3), kBasePixel);
}

TEST_F(SpriteAnimationTest, AnAnimationGoneLeavesTheWidgetItsOwnImage) {
    Image base;
    MakeBase(base);
    ImageWidget sprite(nullptr, Point{0, 0}, &base);
    const auto blob = SolidFramesClip(3);
    {
        SpriteAnimation animation(&sprite, blob.data(), static_cast<uint32_t>(blob.size()));
        animation.Start();
        animation.Update(41);
        // Makes sure the widget really shows the clip's picture before the animation goes out of
        // scope; otherwise the check after the block would prove nothing.
        ASSERT_NE(sprite.GetImage(), &base);
    }
    EXPECT_EQ(sprite.GetImage(), &base);
    Canvas canvas(8, 8);
    canvas.PushState();
    sprite.Draw(canvas);
    canvas.PopState();
    EXPECT_EQ(PixelAt(canvas, 1, 1), kBasePixel);
}

// Follows frames all the way to the screen canvas. A full redraw is requested once, so each later
// picture appears only if the animation step marks its widget for redrawing.
TEST_F(SpriteAnimationTest, ClipFramesReachTheScreenThroughTheFrameRenderer) {
    Image base;
    MakeBase(base);
    const Colour backdropColour(0, 0, 0);
    SolidPanel backdrop(nullptr, kScreenRect, kColourNone, backdropColour);
    ImageWidget sprite(nullptr, Point{20, 30}, &base);
    ChildList kids{&backdrop, &sprite};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    const auto blob = SolidFramesClip(4);
    SpriteAnimation animation(&sprite, blob.data(), static_cast<uint32_t>(blob.size()));
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    EXPECT_EQ(PixelAt(screen, 21, 31), kBasePixel);

    animation.Start();
    for (uint16_t expected : {1, 2, 3}) {
        animation.Update(41);
        RenderFrame(canvas, screen);
        EXPECT_EQ(CountNot(screen, Rect{20, 30, 4, 4}, expected), 0) << expected;
        // One pixel to the left of the picture at x 20: painting a frame must not spill over its
        // edge.
        EXPECT_EQ(PixelAt(screen, 19, 30), backdropColour.ToRgb565());
    }
    // Hides the widget by way of its animation; the backdrop must then be painted over all sixteen
    // pixels.
    animation.SetWidgetVisible(false);
    RenderFrame(canvas, screen);
    EXPECT_EQ(CountNot(screen, Rect{20, 30, 4, 4}, backdropColour.ToRgb565()), 0);
}

TEST_F(SpriteAnimationTest, DamagedOrMissingClipsOnlyEverShowTheBase) {
    Image base;
    MakeBase(base);
    ImageWidget sprite(nullptr, Point{0, 0}, &base);
    std::vector<uint8_t> cut = SolidFramesClip(5);
    // The header still promises five frames while the data stops half way, so reading must be
    // checked against the size given.
    cut.resize(cut.size() / 2);
    // Seven bytes, fewer than the forty of the clip header, so not even the frame count can be
    // read.
    const std::vector<uint8_t> junk(7, 0xFF);
    struct Source {
        const uint8_t* data;
        uint32_t size;
    };
    for (const Source& s : {Source{cut.data(), static_cast<uint32_t>(cut.size())},
                            Source{junk.data(), static_cast<uint32_t>(junk.size())}, Source{nullptr, 0}}) {
        SpriteAnimation animation(&sprite, s.data, s.size);
        animation.Start();
        // 2000 ms allow 48 steps, more than the five frames announced, so the animation has
        // stopped by the end whatever part of the clip could be used.
        animation.Update(2000);
        EXPECT_FALSE(animation.IsPlaying());
    }
    EXPECT_EQ(sprite.GetImage(), &base);
    // The cast picks the constructor taking a pack entry, as a bare nullptr could be ambiguous.
    // With neither widget nor clip, each call below has to do nothing.
    SpriteAnimation none(nullptr, static_cast<PackEntry*>(nullptr));
    none.Start();
    none.Update(1000);
    none.SetWidgetVisible(true);
    none.Unload();
}

// ---- PageSelector

class RecordingSelector : public PageSelector {
public:
    // Records the request before passing it on, so refused indices are logged as well. The page
    // change itself is made by the base class.
    void Select(int32_t index, int32_t data) override {
        calls.push_back(std::to_string(index) + "/" + std::to_string(data));
        PageSelector::Select(index, data);
    }
    std::vector<std::string> calls;
};

TEST(PageSelectorTest, SelectHidesTheCurrentPageAndShowsTheNewOne) {
    ResetWidgetGlobals();
    ProbeLog log;
    Probe p0("p0", Rect{0, 0, 4, 4}, &log), p1("p1", Rect{0, 0, 4, 4}, &log), p2("p2", Rect{0, 0, 4, 4}, &log);
    // Pages start hidden because adding one is not expected to hide it. The log is cleared so that
    // it holds changes made by Select alone.
    for (Probe* p : {&p0, &p1, &p2}) p->SetVisible(false);
    log.events.clear();
    RecordingSelector s;
    EXPECT_EQ(s.CurrentPage(), nullptr);
    EXPECT_EQ(s.GetCurrentIndex(), -1);
    EXPECT_EQ(s.GetPreviousIndex(), -1);
    for (Probe* p : {&p0, &p1, &p2}) EXPECT_TRUE(s.AddPage(p));
    EXPECT_EQ(s.GetPageCount(), 3);

    PageSelector& base = s;  // through the base: the override is the hook
    base.Select(2, 7);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"2/7"}));
    EXPECT_EQ(s.CurrentPage(), &p2);
    // Nothing was selected before, so the previous index stays -1 and no page is hidden; the log
    // has the one entry for p2.
    EXPECT_EQ(s.GetPreviousIndex(), -1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"p2:visibility"}));

    log.events.clear();
    base.Select(0, 0);
    // The old page is hidden before the new one is shown, so the two are not visible together.
    EXPECT_EQ(log.events, (std::vector<std::string>{"p2:visibility", "p0:visibility"}));
    EXPECT_FALSE(p2.IsVisible());
    EXPECT_TRUE(p0.IsVisible());
    EXPECT_EQ(s.GetCurrentIndex(), 0);
    EXPECT_EQ(s.GetPreviousIndex(), 2);

    // The current page again: only the previous index moves.
    log.events.clear();
    base.Select(0, 0);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(s.GetCurrentIndex(), 0);
    EXPECT_EQ(s.GetPreviousIndex(), 0);
    EXPECT_TRUE(p0.IsVisible());

    // No such page: nothing changes.
    for (int32_t bad : {3, 16, -2}) base.Select(bad, 0);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(s.GetCurrentIndex(), 0);
    EXPECT_EQ(s.GetPreviousIndex(), 0);

    // -1 shows none.
    base.Select(-1, 0);
    EXPECT_FALSE(p0.IsVisible());
    EXPECT_EQ(s.CurrentPage(), nullptr);
    EXPECT_EQ(s.GetPreviousIndex(), 0);
    ResetWidgetGlobals();
}

TEST(PageSelectorTest, SixteenSlotsAndNoMore) {
    ResetWidgetGlobals();
    std::vector<Probe*> pages;
    // One page more than the selector has slots, to meet the limit.
    for (int i = 0; i < 17; ++i) pages.push_back(new Probe("p", Rect{0, 0, 1, 1}));
    PageSelector s;
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(s.AddPage(pages[i]));
    EXPECT_FALSE(s.AddPage(pages[16]));
    EXPECT_FALSE(s.AddPage(nullptr));
    EXPECT_EQ(s.GetPageCount(), 16);
    s.Select(15, 0);
    EXPECT_EQ(s.CurrentPage(), pages[15]);
    // Index 16 was never filled, so the request is refused and page 15 stays current.
    s.Select(16, 0);
    EXPECT_EQ(s.CurrentPage(), pages[15]);
    // The selector does not own its pages, so the test that created them deletes them.
    for (Probe* p : pages) delete p;
    ResetWidgetGlobals();
}

}  // namespace
