// What the tour checks at every frame, and its ways of finding widgets in
// the live tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/util/geometry.h"
#include "framework/util/string.h"
#include "support/widget_tree.h"

class Canvas;
class Widget;

namespace tour {

// A back-buffer value that nothing the game draws uses.
constexpr uint16_t kMarker = 0xF81E;
constexpr uint16_t kSecondMarker = 0x07C1;

// Where widgets are drawn, what is shown, what the pen reaches.
using testsupport::AbsoluteRect;
using testsupport::Centre;
using testsupport::ShownWidgets;
using testsupport::WidgetAt;

struct Problem {
    std::string widget;  // what is at fault ("" for whole-frame faults)
    std::string what;
};

// Whether the widget and every container above it are visible.
bool ShownOnScreen(const Widget* w);
// Class name and, where it has one, its text.
std::string Describe(const Widget* w);
std::string Narrow(const String& s);

// Repaints the whole tree into `canvas` as a full redraw would, on a
// background of `marker`, without touching the frame's dirty state.
void PaintFull(Canvas& canvas, uint16_t marker);

// Pixels of `canvas` that still hold `marker`, as a short description
// (first few spots and the count); empty when there are none.
std::string MarkerPixels(const Canvas& canvas, uint16_t marker);
// Where two canvases of screen size differ; empty when they agree.
std::string Differences(const Canvas& a, const Canvas& b);

// The geometry checks over every shown widget: pen-taking widgets wholly
// on the view, label and caption texts inside their widgets.
std::vector<Problem> GeometryProblems();

// Writes the shown tree to stderr (for people writing tour steps).
void DumpTree();

}  // namespace tour
