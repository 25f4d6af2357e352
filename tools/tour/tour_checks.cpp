/*
 * Helpers that inspect the live widget tree and the pixels of a canvas, and report what they find
 * as text. Geometry checks walk the shown widgets, compare each rectangle with the area its
 * ancestors leave it, and return a description and a reason for each problem. The pixel checks
 * work in pairs: a full repaint over a marker colour comes first, then a scan for pixels that
 * still hold the marker, or a comparison of two canvases. Both scans return an empty string when
 * there is nothing to report.
 */
#include "tools/tour/tour_checks.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "framework/graphics/canvas.h"
#include "framework/graphics/font.h"
#include "framework/widgets/button.h"
#include "framework/widgets/label.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/widgets/scroll_bar.h"
#include "framework/widgets/scroll_view.h"
#include "framework/widgets/text_style.h"
#include "framework/widgets/widget.h"

namespace tour {

namespace {

// typeid on the dereferenced pointer gives the dynamic class, so a derived widget is named as
// itself. The demangled buffer is malloc'ed and must go back through free; if demangling fails,
// the mangled name is used.
std::string ClassName(const Widget* w) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(*w).name();
    std::free(name);
    return out;
}

std::string RectText(const Rect& r) {
    // Four 32-bit numbers of at most 11 characters, five punctuation marks and the terminator need
    // 50 bytes, so nothing is cut.
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%d,%d %dx%d)", r.iX, r.iY, r.iWidth, r.iHeight);
    return buf;
}

// Touching edges count as inside: x 10 with width 20 fits an outer rectangle of the same x and
// width, since 30 <= 30.
bool Within(const Rect& inner, const Rect& outer) {
    return inner.iX >= outer.iX && inner.iY >= outer.iY && inner.iX + inner.iWidth <= outer.iX + outer.iWidth &&
           inner.iY + inner.iHeight <= outer.iY + outer.iHeight;
}

// The area a container leaves its children to draw in (its clip), in view
// coordinates: every container clips to its own rectangle.
Rect ClipOf(const Widget* w) {
    Rect clip = kScreenRect;
    // Starts at the parent, so the widget's own rectangle does not narrow the result. The result
    // can be empty when ancestors do not overlap.
    for (const WidgetContainer* p = w->GetParent(); p != nullptr; p = p->GetParent()) {
        const Point a = p->GetAbsolutePosition();
        const Rect own = p->GetOwnRect();
        clip = RectIntersection(clip, Rect{a.iX, a.iY, own.iWidth, own.iHeight});
    }
    return clip;
}

// Inside a scrolling view, children lie beyond its edges by design.
bool InsideScroller(const Widget* w) {
    for (const WidgetContainer* p = w->GetParent(); p != nullptr; p = p->GetParent()) {
        if (dynamic_cast<const ScrollView*>(p) != nullptr) return true;
        // A plain container counts as a scroller only while its offset is not zero.
        if (p->GetScroll().iX != 0 || p->GetScroll().iY != 0) return true;
    }
    return false;
}

// A popup on its way open or closed moves and cuts its contents for a few
// frames; its geometry counts once it is at rest.
bool InsideAnimation(const Widget* w) {
    // Starts at the widget itself, so a moving popup is skipped along with its contents.
    for (const Widget* p = w; p != nullptr; p = p->GetParent()) {
        auto* popup = dynamic_cast<const PopupWindow*>(p);
        if (popup != nullptr && popup->GetDirection() != 0) return true;
    }
    return false;
}

bool TakesPen(const Widget* w) {
    if (w->IgnoresPen()) return false;
    if (dynamic_cast<const Button*>(w) != nullptr) return true;
    if (dynamic_cast<const ScrollBar*>(w) != nullptr) return true;
    // A window takes the pen on its frame (it keeps taps from what lies under it).
    if (dynamic_cast<const PopupWindow*>(w) != nullptr) return true;
    return false;
}

}  // namespace

std::string Narrow(const String& s) {
    std::string out;
    // Works per UTF-16 unit, so a surrogate pair gives two question marks. The result is pure
    // ASCII, which lets Describe cut it at any byte.
    for (const char16_t* p = s.GetBuffer(); p && *p; ++p) out += *p < 0x80 ? static_cast<char>(*p) : '?';
    return out;
}

bool ShownOnScreen(const Widget* w) {
    for (const Widget* p = w; p != nullptr; p = p->GetParent())
        if (!p->IsVisible()) return false;
    return true;
}

std::string Describe(const Widget* w) {
    std::string out = ClassName(w) + " " + RectText(AbsoluteRect(w));
    std::string text;
    if (auto* b = dynamic_cast<const Button*>(w)) text = Narrow(b->GetCaption());
    if (auto* l = dynamic_cast<const Label*>(w)) text = Narrow(l->GetText());
    if (auto* r = dynamic_cast<const RichTextBox*>(w)) text = Narrow(r->GetText());
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    // Keeps the description on one line, so each report stays a single line of output.
    for (char& c : text)
        if (c == '\n') c = '|';
    if (!text.empty()) out += " \"" + text + "\"";
    return out;
}

void PaintFull(Canvas& canvas, uint16_t marker) {
    // The marker goes down before the widgets paint, so whatever they leave untouched keeps it for
    // MarkerPixels. Without a root widget the whole screen stays marker.
    Canvas::FillRectOpaque(canvas, kScreenRect, marker);
    if (g_pRootWidget == nullptr) return;
    const uint8_t wasFull = FullRedraw;
    FullRedraw = 1;
    canvas.ResetState();
    canvas.SetOrigin(Point{0, 0});
    canvas.SetClipRect(kScreenRect);
    g_pRootWidget->Paint(canvas);
    // Puts back the caller's value, so that the forced full redraw does not leak into the next
    // ordinary frame.
    FullRedraw = wasFull;
}

namespace {

// How many screen pixels `picked` picks, and the box around them, written
// into `format` (a count and a rectangle); empty when it picks none.
template <typename Picked>
std::string PickedPixels(Picked picked, const char* format) {
    int32_t count = 0;
    // The minima start past the screen and the maxima before it, so the first hit sets all four.
    int32_t x0 = kScreenWidth, y0 = kScreenHeight, x1 = -1, y1 = -1;
    for (int32_t y = 0; y < kScreenHeight; ++y)
        for (int32_t x = 0; x < kScreenWidth; ++x) {
            if (!picked(x, y)) continue;
            ++count;
            if (x < x0) x0 = x;
            if (y < y0) y0 = y;
            if (x > x1) x1 = x;
            if (y > y1) y1 = y;
        }
    if (count == 0) return std::string();
    char buf[96];
    // The bounds are inclusive, hence the + 1: a single hit at (5,7) gives x0 = x1 = 5 and a 1x1
    // box. The format must take an int and then a string.
    std::snprintf(buf, sizeof buf, format, count, RectText(Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1}).c_str());
    return buf;
}

uint16_t PixelAt(const Canvas& canvas, int32_t x, int32_t y) {
    return *reinterpret_cast<const uint16_t*>(canvas.PixelAddress(x, y));
}

}  // namespace

// A pixel drawn in the marker's own colour counts as unpainted too, so the marker must be a colour
// the screen does not use.
std::string MarkerPixels(const Canvas& canvas, uint16_t marker) {
    return PickedPixels([&](int32_t x, int32_t y) { return PixelAt(canvas, x, y) == marker; },
                        "%d unpainted pixels within %s");
}

std::string Differences(const Canvas& a, const Canvas& b) {
    return PickedPixels([&](int32_t x, int32_t y) { return PixelAt(a, x, y) != PixelAt(b, x, y); },
                        "%d pixels differ within %s");
}

std::vector<Problem> GeometryProblems() {
    std::vector<Problem> out;
    for (Widget* w : ShownWidgets()) {
        const Rect r = AbsoluteRect(w);
        if (RectIsEmpty(r)) continue;
        const Rect clip = ClipOf(w);
        // Wholly clipped away: nothing of it shows or takes the pen.
        if (RectIsEmpty(RectIntersection(r, clip))) continue;
        if (InsideAnimation(w)) continue;
        if (TakesPen(w) && !Within(r, kScreenRect) && !InsideScroller(w))
            out.push_back({Describe(w), "takes the pen but lies partly off the view"});
        // Text and caption checks below do not apply to scrolled content, which may be cut at the
        // view's edge.
        if (InsideScroller(w)) continue;
        if (auto* l = dynamic_cast<Label*>(w)) {
            // Where the text itself is drawn (the rectangle holds margins).
            const TextStyle* style = l->GetStyle();
            if (!l->GetText().IsEmpty() && style != nullptr && style->pFont != nullptr) {
                const Point a = l->GetAbsolutePosition();
                const Rect text{a.iX + style->margins.iLeft, a.iY + style->margins.iTop,
                                style->pFont->MeasureText(l->GetText().GetBuffer(), -1, style->sSpacing),
                                style->pFont->GetHeight()};
                // Measured against the ancestors' clip, not the label's own rectangle: text wider
                // than its label passes while the container still shows it.
                if (!Within(text, clip))
                    out.push_back({Describe(w), "text " + RectText(text) + " cut by its container " + RectText(clip)});
            }
        }
        if (auto* b = dynamic_cast<Button*>(w)) {
            const TextStyle* style = b->GetCurrentStyle();
            ButtonSkin* skin = b->GetSkin();
            if (style != nullptr && style->pFont != nullptr && skin != nullptr && !b->GetCaption().IsEmpty()) {
                const int32_t tw = style->pFont->MeasureText(b->GetCaption().GetBuffer(), -1, style->sSpacing);
                const Margins& in = skin->captionInsets;
                // A button 100 wide with insets 5 and 7 has room for 88: a caption of 88 passes,
                // one of 89 is reported.
                const int32_t room = b->GetOwnRect().iWidth - in.iLeft - in.iRight;
                if (tw > room) {
                    char buf[80];
                    std::snprintf(buf, sizeof buf, "caption %d pixels wide, room for %d", tw, room);
                    out.push_back({Describe(w), buf});
                }
            }
        }
    }
    return out;
}

void DumpTree() {
    for (Widget* w : ShownWidgets()) {
        int depth = 0;
        // Depth is the number of ancestors, printed as two blanks each, so a grandchild of the
        // root is indented by four.
        for (const Widget* p = w->GetParent(); p != nullptr; p = p->GetParent()) ++depth;
        std::fprintf(stderr, "%*s%s\n", depth * 2, "", Describe(w).c_str());
    }
}

}  // namespace tour
