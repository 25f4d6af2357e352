// The live widget tree as the player sees it: what is shown, where it is
// drawn, and what the pen reaches at a point.
#pragma once

#include <vector>

#include "framework/util/geometry.h"
#include "framework/widgets/widget.h"

namespace testsupport {

// Every shown widget under w, depth first; a hidden one hides its children.
inline void CollectShown(Widget* w, std::vector<Widget*>& out) {
    if (w == nullptr || !w->IsVisible()) return;
    out.push_back(w);
    if (!w->IsContainer()) return;
    auto* c = static_cast<WidgetContainer*>(w);
    for (int32_t i = 0; i < c->GetChildCount(); ++i) CollectShown(c->GetChild(i), out);
}

// Every shown widget of the root's tree, depth first.
inline std::vector<Widget*> ShownWidgets() {
    std::vector<Widget*> out;
    CollectShown(g_pRootWidget, out);
    return out;
}

// The widget's visible area in view coordinates.
inline Rect AbsoluteRect(const Widget* w) {
    const Rect r = w->GetRect();
    const Point own = w->GetPosition();
    const Point a = w->GetAbsolutePosition();
    return Rect{a.iX + r.iX - own.iX, a.iY + r.iY - own.iY, r.iWidth, r.iHeight};
}

inline Point Centre(const Widget* w) {
    const Rect r = AbsoluteRect(w);
    return Point{r.iX + r.iWidth / 2, r.iY + r.iHeight / 2};
}

// The widget the pen reaches at p (descending through containers from `from`).
inline Widget* WidgetAt(Point p, Widget* from = g_pRootWidget) {
    Widget* w = from;
    while (w != nullptr && w->IsContainer()) {
        Widget* c = static_cast<WidgetContainer*>(w)->ChildAtPoint(p);
        if (c == nullptr) break;
        w = c;
    }
    return w;
}

// Whether a tap at the widget's middle reaches it: the pen lands on it or
// on something inside it. Text that ignores the pen counts as reached, as
// the tap lands on whatever it is drawn on.
inline bool TapReaches(const Widget* w) {
    if (w->IgnoresPen()) return true;
    const Widget* hit = WidgetAt(Centre(w));
    for (const Widget* p = hit; p != nullptr; p = p->GetParent())
        if (p == w) return true;
    for (const Widget* p = w; p != nullptr; p = p->GetParent())
        if (p == hit) return true;
    return false;
}

}  // namespace testsupport
