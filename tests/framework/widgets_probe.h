// Test widgets for the widget suites: a plain widget and a container that
// record what reaches them.
#pragma once

#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/widget.h"

// Probes hold a plain pointer to a log, so several can share one and their entries interleave in
// call order. The log has to outlive the probes that write to it.
struct ProbeLog {
    std::vector<std::string> events;
    void Add(const std::string& e) { events.push_back(e); }
};

class Probe : public Widget {
public:
    // Without a log the notes are dropped, but the probe still counts its draws and keeps the last
    // clip and origin.
    Probe(const char* name, const Rect& r, ProbeLog* log = nullptr) : Widget(nullptr, r), name(name), log(log) {}
    void OnPenDown(Point p) override {
        Note("down");
        // The base handler runs after the note, so a press still has its normal effect on the
        // widget.
        Widget::OnPenDown(p);
    }
    void OnPenMove(Point) override { Note("move"); }
    void OnPenUp(Point) override { Note("up"); }
    void OnKeyDown(GameKey, int32_t) override { Note("keydown"); }
    void OnKeyUp(GameKey, int32_t) override { Note("keyup"); }
    void OnChar(char16_t) override { Note("char"); }
    void OnTick(int32_t) override { Note("tick"); }
    void OnLanguageChanged(int32_t) override { Note("language"); }
    void OnFocusGained() override { Note("gained"); }
    void OnFocusLost() override { Note("lost"); }
    void OnVisibilityChanged() override { Note("visibility"); }
    // The depth becomes part of the entry: depth 2 on a probe named "a" gives "a:attach2".
    void OnAttach(int32_t depth) override { Note("attach" + std::to_string(depth)); }
    void Draw(Canvas& canvas) override {
        ++draws;
        // Overwritten on each draw, so after two draws just the second clip and origin are left.
        clipAtDraw = canvas.GetClipRect();
        originAtDraw = canvas.GetOrigin();
        Note("draw");
    }
    void Note(const std::string& e) {
        if (log != nullptr) log->Add(name + ":" + e);
    }

    std::string name;
    ProbeLog* log;
    int draws = 0;
    Rect clipAtDraw{0, 0, 0, 0};
    Point originAtDraw{0, 0};
};

class ProbeContainer : public WidgetContainer {
public:
    ProbeContainer(const char* name, const Rect& r, const ChildList* children, ProbeLog* log = nullptr)
        : WidgetContainer(nullptr, r, children), name(name), log(log) {}
    void OnPenDown(Point p) override {
        // Logged before the base call, so the container's entry precedes whatever its children add
        // for the same press.
        if (log != nullptr) log->Add(name + ":down");
        WidgetContainer::OnPenDown(p);
    }
    void OnFocusGained() override {
        if (log != nullptr) log->Add(name + ":gained");
    }
    void OnVisibilityChanged() override {
        if (log != nullptr) log->Add(name + ":visibility");
    }
    void Draw(Canvas& canvas) override {
        ++draws;
        // The base call is what draws the children; without it their counts would stay at 0.
        WidgetContainer::Draw(canvas);
    }
    std::string name;
    ProbeLog* log;
    int draws = 0;
};

// A child that refuses any visibility change of its parent while "busy",
// the way a popup still animating does.
class Refuser : public Probe {
public:
    Refuser(const Rect& r) : Probe("refuser", r) {}
    bool OnParentVisibilityChanging(bool) override {
        // Counts refusals and consents alike, so a test can tell that the question was put at all.
        ++asked;
        return !busy;
    }
    bool busy = true;
    int asked = 0;
};

// Puts the frame globals back to an idle state between tests.
inline void ResetWidgetGlobals() {
    // No widget is deleted here. Clearing the pointers keeps the next test from meeting a widget
    // that belonged to the previous one.
    g_pRootWidget = nullptr;
    g_pPenTarget = nullptr;
    g_pFocusWidget = nullptr;
    ClearDirtyRectArray();
    FrameNeeded = 0;
    FullRedraw = 0;
    UseDirtyRects = 1;
}
