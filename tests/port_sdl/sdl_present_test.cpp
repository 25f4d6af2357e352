// The SDL window over SDL's dummy video driver: which frames it shows. A
// frame that did not change is never shown again; changed frames are shown
// at most once per 16 ms, the one held back by a later pass or at once when
// the window is uncovered.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "port/device/device.h"
#include "port/gapi/gx.h"

// What SDL's own libraries keep allocated to the end is not ours to find.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace {

// Never a window on the desktop of whoever runs the tests.
const int g_dummyVideo = setenv("SDL_VIDEODRIVER", "dummy", 1);

// SDL let go at the end, so that what it holds is not taken for a leak.
class SdlShutdown : public ::testing::Environment {
public:
    void TearDown() override { SDL_Quit(); }
};
const auto* const g_shutdown = ::testing::AddGlobalTestEnvironment(new SdlShutdown);

std::vector<uint32_t> g_seen;
void Seen(uint32_t presents) { g_seen.push_back(presents); }

class SdlPresents : public ::testing::Test {
protected:
    void SetUp() override {
        (void)g_dummyVideo;
        if (DeviceIsHeadless()) GTEST_SKIP() << "runs on the SDL device only";
        if (!DeviceWindowCreate()) GTEST_SKIP() << "no SDL video";
        ASSERT_TRUE(GXOpenDisplay(nullptr, 0));
        DeviceSetPresentObserver(Seen);
        g_seen.clear();
    }
    void TearDown() override {
        DeviceSetPresentObserver(nullptr);
        GXCloseDisplay();
        DeviceWindowDestroy();
    }
    // Hands over one frame whose first pixel is `value`.
    static void Frame(uint16_t value) {
        uint16_t* frame = static_cast<uint16_t*>(GXBeginDraw());
        ASSERT_NE(frame, nullptr);
        frame[0] = value;
        GXEndDraw();
    }
    static void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

TEST_F(SdlPresents, UnchangedFramesAreNotShownAgain) {
    const uint32_t before = DevicePresentCount();
    Wait(20);
    Frame(1);
    EXPECT_EQ(DevicePresentCount(), before + 1);
    for (int i = 0; i < 50; ++i) Frame(1);
    Wait(20);
    DeviceIdlePass();
    DeviceIdlePass();
    EXPECT_EQ(DevicePresentCount(), before + 1);
    EXPECT_EQ(g_seen, std::vector<uint32_t>{before + 1});
}

TEST_F(SdlPresents, ChangedFramesAreShownAtMostOncePer16MsAndTheLastOneLater) {
    Wait(20);
    const uint32_t before = DevicePresentCount();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 2000; ++i) Frame(static_cast<uint16_t>(100 + i));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const uint32_t shown = DevicePresentCount() - before;
    EXPECT_GE(shown, 1u);
    EXPECT_LE(shown, static_cast<uint32_t>(ms / 16) + 1) << ms << " ms";
    // The last frame waits; a pass after 16 ms shows it, and only once.
    Wait(20);
    DeviceIdlePass();
    EXPECT_EQ(DevicePresentCount() - before, shown + 1);
    Wait(20);
    DeviceIdlePass();
    EXPECT_EQ(DevicePresentCount() - before, shown + 1);
    EXPECT_EQ(GXPortFrameBuffer()[0], static_cast<uint16_t>(100 + 1999));
}

TEST_F(SdlPresents, AnUncoveredWindowShowsTheFrameThatWaits) {
    Wait(20);
    Frame(7);
    const uint32_t before = DevicePresentCount();
    Frame(8);  // within 16 ms of the last: held back
    EXPECT_EQ(DevicePresentCount(), before);
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    DevicePollEvents();
    EXPECT_EQ(DevicePresentCount(), before + 1);
}

}  // namespace
