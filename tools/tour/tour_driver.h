// The tour's hands and eyes: the real shell objects and root over the
// headless device, taps and drags at the places widgets are drawn, virtual
// time, and the checks run on every presented frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/util/geometry.h"

class Widget;

namespace tour {

// A check failure that belongs to another piece of work: the stop, the
// widget (a part of its description) and the issue that owns it.
struct Expected {
    const char* stop;
    const char* widget;
    const char* issue;
};

class Driver {
public:
    // Starts the game in `saveDir` (empty: a new player) with the build's
    // pack; PNGs go to outDir.
    Driver(const std::string& outDir, const std::string& saveDir, const std::vector<Expected>& expected);
    ~Driver();

    // Names the stop that the following frames belong to.
    void Stop(const std::string& name);
    // Writes the current frame as NN-name.png for the current stop.
    void Shot();

    // One pass of the main loop, the clock moved by frameMs first.
    bool Pass(uint32_t frameMs = 16);
    void Frames(int32_t n);
    // Passes until nothing has been drawn for a while (at most maxMs).
    void Settle(uint32_t maxMs = 3000);
    // Passes while `busy` holds (at most maxMs); false when it still holds.
    bool WaitWhile(const std::function<bool()>& busy, uint32_t maxMs);

    void Tap(Point p);
    // Taps the shown widget whose caption or text is pack text `text`.
    void TapText(int32_t text, int32_t nth = 0);
    void TapWidget(Widget* w);
    // Taps the text when a widget the pen reaches says it; false otherwise.
    bool TryText(int32_t text);
    // Whether a tap at the widget's centre reaches it.
    static bool Reaches(Widget* w);
    void Drag(Point from, Point to);

    // The nth shown widget with pack text `text` as caption or text.
    Widget* FindText(int32_t text, int32_t nth = 0) const;
    Widget* FindCaption(const std::u16string& caption, int32_t nth = 0) const;
    bool Running() const { return bRunning; }

    // Every failure so far (expected ones not included).
    const std::vector<std::string>& Failures() const { return failures; }
    const std::vector<std::string>& ExpectedSeen() const { return expectedSeen; }
    uint32_t FrameCount() const { return uiFrame; }
    void Fail(const std::string& widget, const std::string& what);

    // Plants a stale pixel in the presented frame and a hole in a full
    // redraw; false when the checks miss either (they would prove nothing).
    bool ChecksSeeFaults();

    // The checks, run by the display after each presented frame.
    void CheckFrame(bool wasFull);

private:
    std::string outDir;
    std::string stop = "start";
    int32_t iStop = 0;
    uint32_t uiFrame = 0;
    bool bRunning = true;
    std::vector<Expected> expected;
    std::vector<std::string> failures;
    std::vector<std::string> expectedSeen;
    std::set<std::string> reported;
    struct Shell;
    std::unique_ptr<Shell> shell;
};

}  // namespace tour
