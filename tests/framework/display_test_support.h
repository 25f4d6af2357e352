// A fresh headless display and input for each test: no windows, a closed
// frame buffer, the widget globals and the switch-off check reset, and a
// pack that cannot be reopened, with a failure handler that counts the
// attempts instead of ending the program.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/platform/display.h"
#include "framework/platform/input.h"
#include "framework/resources/pack.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/widget.h"
#include "port/device/device.h"
#include "port/gapi/gx.h"
#include "port/shell/shell.h"

namespace displaytest {

inline int g_packFailures = 0;
inline void CountPackFailure(const char16_t*) { ++g_packFailures; }

// Records the pen points and keys that reach it, and paints one colour.
class RecordingRoot : public Widget {
public:
    explicit RecordingRoot(const Rect& r = kScreenRect) : Widget(nullptr, r) {}
    void OnPenDown(Point p) override { events.push_back("down " + Text(p)); }
    void OnPenMove(Point p) override { events.push_back("move " + Text(p)); }
    void OnPenUp(Point p) override { events.push_back("up " + Text(p)); }
    void OnKeyDown(GameKey key, int32_t) override { events.push_back("keydown " + std::to_string(key)); }
    void OnKeyUp(GameKey key, int32_t) override { events.push_back("keyup " + std::to_string(key)); }
    void Draw(Canvas& canvas) override {
        ++draws;
        Rect r = GetRect();
        Canvas::FillRectOpaque(canvas, r, colour);
    }
    static std::string Text(Point p) { return std::to_string(p.iX) + "," + std::to_string(p.iY); }
    std::vector<std::string> events;
    uint16_t colour = 0x1234;
    int draws = 0;
};

class DisplayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DeviceSelectHeadless());
        Clean();
    }
    void TearDown() override {
        Clean();
        SetPackFailureHandler(nullptr);
    }
    void Clean() {
        HeadlessResetWindows();
        GXCloseDisplay();
        GXCloseInput();
        GXPortSetDefaultKeys(nullptr);
        HeadlessSetOemInfo(nullptr);
        HeadlessResetWindowRaiseCount();
        HeadlessResetClock();
        SHPortSetStorageCards(nullptr, 0);
        SetCloseHandlers(nullptr, nullptr, nullptr);
        SetPackFailureHandler(CountPackFailure);
        // A pack path that cannot open, so every reopen shows in the count.
        OpenResourcePackFrom(u"\\nonexistent-boardwise-folder\\missing.RB");
        g_packFailures = 0;
        ResetSuspendCheck();
        g_bPaused = 0;
        g_bInputBlocked = 0;
        g_hMainWindow = nullptr;
        g_pRootWidget = nullptr;
        g_pPenTarget = nullptr;
        g_pFocusWidget = nullptr;
        ClearDirtyRectArray();
        FrameNeeded = 0;
        FullRedraw = 0;
        UseDirtyRects = 1;
    }
    // Saves the frame next to the test log when the test has failed.
    void KeepFrameIfFailed(const char* name) {
        if (HasFailure()) HeadlessWriteFrame((::testing::TempDir() + name + ".ppm").c_str());
    }
};

}  // namespace displaytest
