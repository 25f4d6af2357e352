/*
 * Keeps the widget tree's geometry, visibility, focus and repaint bookkeeping. Setters store the
 * change and call InvalidateWidget; ReportDirtyRects, MarkDirtyIfIntersects, Paint and ClearDirty
 * then work on the dirty flags from parent to child. ClearDirty has to follow reporting and
 * painting, since it drops the flag both depend on and overwrites the area last drawn. Rectangles
 * are relative to the parent's content, whereas pen points travel down in root coordinates and are
 * converted in HitTest.
 */
#include "framework/widgets/widget.h"

#include "framework/graphics/canvas.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/widgets/render_frame.h"

Widget* g_pRootWidget = nullptr;
Widget* g_pPenTarget = nullptr;
Widget* g_pFocusWidget = nullptr;

// ---- Widget

Widget::Widget(Widget* /*owner*/, const Rect& rect)
    : uiFlags(kWidgetVisible),
      pParent(nullptr),
      rRect(rect),
      rDrawnRect(kEmptyRect),
      pNextSibling(nullptr),
      uAlpha(255) {
    AdvanceLoadingBar();
}

// A widget going away must not stay behind in the globals.
Widget::~Widget() {
    if (g_pFocusWidget == this) g_pFocusWidget = nullptr;
    if (g_pRootWidget == this) g_pRootWidget = nullptr;
    // Comes after the root is cleared: when the root itself goes away, the pen target becomes null
    // instead of pointing to it.
    if (g_pPenTarget == this) g_pPenTarget = g_pRootWidget;
}

Widget* Widget::FirstChild() { return nullptr; }

Rect Widget::GetPaintRect() const { return IsVisible() ? rRect : kEmptyRect; }

bool Widget::HitTest(Point p) const {
    // rRect is in the parent's content coordinates. With a parent at (100,50) scrolled by (0,20),
    // the origin is (100,30), so p (110,45) is tested as (10,15).
    const Point q = pParent != nullptr ? p - pParent->GetContentOrigin() : p;
    return RectContainsXY(rRect, q.iX, q.iY);
}

int32_t Widget::ReservedValueHook(int32_t value) { return value; }
void Widget::OnPenDown(Point) { SetFocus(); }
void Widget::OnPenMove(Point) {}
void Widget::ReservedPenHookA(int32_t) {}
void Widget::ReservedPenHookB(int32_t) {}
void Widget::OnPenUp(Point) {}
void Widget::OnKeyDown(GameKey, int32_t) {}
void Widget::OnKeyUp(GameKey, int32_t) {}
void Widget::OnChar(char16_t) {}
void Widget::ReservedKeyHook(int32_t) {}
void Widget::OnTick(int32_t) {}
void Widget::OnLanguageChanged(int32_t) {}
void Widget::OnVisibilityChanged() {}
bool Widget::OnParentVisibilityChanging(bool) { return true; }

void Widget::SetRect(const Rect& r) {
    rRect = r;
    InvalidateWidget(this);
}

void Widget::OnFocusGained() {}
void Widget::OnFocusLost() {}

// Drops the focus of whichever widget holds it, not just this one. That widget still has the focus
// while its OnFocusLost runs.
void Widget::ReleaseFocus() {
    Widget* old = g_pFocusWidget;
    if (old != nullptr) old->OnFocusLost();
    g_pFocusWidget = nullptr;
}

void Widget::SetVisible(bool visible) {
    if (IsVisible() == visible) return;
    // Flipping the bit is enough, since the check above ensures that it differs from the wanted
    // state.
    uiFlags ^= kWidgetVisible;
    InvalidateWidget(this);
    OnVisibilityChanged();
}

Rect Widget::GetRect() const { return rRect; }

void Widget::SetPosition(Point p) {
    rRect.iX = p.iX;
    rRect.iY = p.iY;
    InvalidateWidget(this);
}

void Widget::SetSize(Point size) {
    rRect.iWidth = size.iX;
    rRect.iHeight = size.iY;
    InvalidateWidget(this);
}

void Widget::Relayout() {}

void Widget::SetAlpha(uint8_t alpha) {
    if (alpha == uAlpha) return;
    uAlpha = alpha;
    InvalidateWidget(this);
}

// offset is subtracted, so it is the negated origin of the parent's content. A widget moved from x
// 10 to x 40 reports both places, or its old image would stay behind. An empty drawn rectangle
// means there is no old image.
void Widget::ReportDirtyRects(Point offset) {
    if (!IsDirty()) return;
    const Rect paint = GetPaintRect();
    AddDirtyRect(Rect{paint.iX - offset.iX, paint.iY - offset.iY, paint.iWidth, paint.iHeight});
    if (paint != rDrawnRect && !RectIsEmpty(rDrawnRect)) {
        AddDirtyRect(Rect{rDrawnRect.iX - offset.iX, rDrawnRect.iY - offset.iY, rDrawnRect.iWidth,
                          rDrawnRect.iHeight});
    }
}

void Widget::MarkDirtyIfIntersects(const Rect& r) {
    if (!IsDirty() && RectIntersects(GetPaintRect(), r)) SetDirty(true);
}

// After a full redraw every visible widget is on screen, dirty or not, so
// each remembers its area; otherwise a widget never invalidated since would
// leave its old image behind when it first moves or hides.
void Widget::ClearDirty() {
    if (!IsDirty() && !IsFullRedrawPending()) return;
    SetDirty(false);
    // A hidden widget stores the empty rectangle here, so its old place is not reported again.
    rDrawnRect = GetPaintRect();
}

void Widget::OnAttach(int32_t) {}

bool Widget::SetDirty(bool dirty) {
    const bool old = IsDirty();
    uiFlags = dirty ? (uiFlags | kWidgetDirty) : (uiFlags & ~kWidgetDirty);
    return old;
}

bool Widget::SetIgnoresPen(bool ignore) {
    const bool old = IgnoresPen();
    uiFlags = ignore ? (uiFlags | kWidgetIgnoresPen) : (uiFlags & ~kWidgetIgnoresPen);
    return old;
}

Point Widget::GetAbsolutePosition() const {
    if (pParent == nullptr) return GetPosition();
    // Only the scroll of the containers above counts; a container's own scroll moves its children,
    // not itself.
    return pParent->GetAbsolutePosition() + GetPosition() - pParent->GetScroll();
}

void Widget::SetFocus() {
    if (g_pFocusWidget == this) return;
    // The old widget is told before the pointer changes and the new one after, so HasFocus is true
    // inside both hooks.
    if (g_pFocusWidget != nullptr) g_pFocusWidget->OnFocusLost();
    g_pFocusWidget = this;
    OnFocusGained();
}

void Widget::CapturePen() { g_pPenTarget = this; }

void ReleasePenCapture() { g_pPenTarget = g_pRootWidget; }

void Widget::BringToFront() {
    // The last child is painted over the others and is hit-tested first, so the end of the list is
    // the front.
    if (pParent != nullptr) pParent->MoveChildToEnd(this);
    InvalidateWidget(this);
}

void Widget::Paint(Canvas& canvas) {
    // Children are reached through their container's Draw, so a dirty child under a clean
    // container is not painted here unless a full redraw is pending.
    if (!IsVisible() || !(IsDirty() || IsFullRedrawPending())) return;
    canvas.PushState();
    Draw(canvas);
    canvas.PopState();
}

// Records the area whatever the dirty flag says, and leaves that flag alone.
void Widget::RememberDrawnRect() { rDrawnRect = IsVisible() ? GetPaintRect() : kEmptyRect; }

// ---- ChildList

ChildList::ChildList(std::initializer_list<Widget*> widgets) : ChildList() {
    InitFromArray(widgets.begin(), static_cast<int32_t>(widgets.size()));
}

void ChildList::InitFromArray(Widget* const* widgets, int32_t count) {
    // Frees the old array before copying, so widgets must not point into this piece's own array. A
    // count of 0 or less leaves the piece empty; pNext is kept.
    Free();
    iCount = count > 0 ? count : 0;
    if (iCount == 0) return;
    ppArray = new Widget*[iCount];
    for (int32_t i = 0; i < iCount; ++i) ppArray[i] = widgets[i];
}

void ChildList::InitSingle(Widget* widget) { InitFromArray(&widget, 1); }

void ChildList::Chain(ChildList* other) {
    // Replaces an earlier link. The linked piece is borrowed and must stay alive as long as the
    // chain is walked.
    if (other != nullptr && other->ppArray != nullptr) pNext = other;
}

int32_t ChildList::TotalCount() const {
    int32_t n = 0;
    for (const ChildList* p = this; p != nullptr; p = p->pNext) n += p->iCount;
    return n;
}

// The caller owns the result. count caps the copy and a shortfall is filled with null: pieces of 2
// and 3 widgets give the first 4 for a count of 4, and two trailing nulls for a count of 7.
Widget** ChildList::Flatten(int32_t count) const {
    if (count <= 0) return nullptr;
    Widget** out = new Widget*[count];
    int32_t k = 0;
    for (const ChildList* p = this; p != nullptr; p = p->pNext) {
        for (int32_t i = 0; i < p->iCount && k < count; ++i) out[k++] = p->ppArray[i];
    }
    while (k < count) out[k++] = nullptr;
    return out;
}

void ChildList::Free() {
    delete[] ppArray;
    ppArray = nullptr;
    iCount = 0;
}

// ---- WidgetContainer

WidgetContainer::WidgetContainer(Widget* owner, const Rect& rect, const ChildList* children)
    : Widget(owner, rect),
      rContent{0, 0, rect.iWidth, rect.iHeight},
      bRefused(0),
      iChildCount(children != nullptr ? children->TotalCount() : 0),
      ppChildren(children != nullptr ? children->Flatten(iChildCount) : nullptr),
      ptScroll{0, 0} {
    // The initialisers above run in member order: iChildCount is declared before ppChildren, so
    // Flatten gets a count that is already set.
    uiFlags |= kWidgetIsContainer;
    for (int32_t i = 0; i < iChildCount; ++i) {
        if (ppChildren[i] == nullptr) continue;
        ppChildren[i]->pParent = this;
        ppChildren[i]->pNextSibling = i + 1 < iChildCount ? ppChildren[i + 1] : nullptr;
    }
}

// Frees the array of pointers only; the child widgets are not deleted here.
WidgetContainer::~WidgetContainer() { delete[] ppChildren; }

Widget* WidgetContainer::FirstChild() { return iChildCount > 0 ? ppChildren[0] : nullptr; }

Rect WidgetContainer::GetPaintRect() const { return IsVisible() ? rRect : kEmptyRect; }

bool WidgetContainer::HitTest(Point p) const {
    const Point a = GetAbsolutePosition();
    const Rect screen{a.iX, a.iY, rRect.iWidth, rRect.iHeight};
    // The container's bounds alone are not a hit: a visible child that takes the pen must be under
    // the point. A press in a gap can so reach what lies behind, and children scrolled out of the
    // bounds are not hit.
    return RectContainsXY(screen, p.iX, p.iY) && ChildAtPoint(p) != nullptr;
}

Widget* WidgetContainer::ChildAtPoint(Point p) const {
    // Backwards, because later children are drawn on top.
    for (int32_t i = iChildCount - 1; i >= 0; --i) {
        Widget* c = ppChildren[i];
        if (c != nullptr && c->IsVisible() && !c->IgnoresPen() && c->HitTest(p)) return c;
    }
    return nullptr;
}

void WidgetContainer::OnPenDown(Point p) {
    Widget* c = ChildAtPoint(p);
    if (c != nullptr) {
        c->OnPenDown(p);
    } else {
        // A press that meets no child gives the focus to the container itself.
        Widget::OnPenDown(p);
    }
}

void WidgetContainer::OnPenMove(Point p) {
    // Looked up afresh for every move and release, so a drag that leaves one child goes on to the
    // next one under the pen. A widget that needs the whole drag has to capture the pen.
    Widget* c = ChildAtPoint(p);
    if (c != nullptr) c->OnPenMove(p);
}

void WidgetContainer::OnPenUp(Point p) {
    Widget* c = ChildAtPoint(p);
    if (c != nullptr) c->OnPenUp(p);
}

void WidgetContainer::OnKeyUp(GameKey key, int32_t unused) {
    for (int32_t i = 0; i < iChildCount; ++i) {
        // Goes to every visible child whatever the focus; a child that wants keys only when
        // focused must check that itself.
        if (ppChildren[i] != nullptr && ppChildren[i]->IsVisible()) ppChildren[i]->OnKeyUp(key, unused);
    }
}

void WidgetContainer::OnChar(char16_t c) {
    for (int32_t i = 0; i < iChildCount; ++i) {
        if (ppChildren[i] != nullptr && ppChildren[i]->IsVisible()) ppChildren[i]->OnChar(c);
    }
}

void WidgetContainer::OnTick(int32_t elapsedMs) {
    for (int32_t i = 0; i < iChildCount; ++i) {
        // Hidden children get no ticks, so time they count from ticks stands still.
        if (ppChildren[i] != nullptr && ppChildren[i]->IsVisible()) ppChildren[i]->OnTick(elapsedMs);
    }
}

void WidgetContainer::OnLanguageChanged(int32_t language) {
    for (int32_t i = 0; i < iChildCount; ++i) {
        // Hidden children are told too, or they would miss the change and show up later in the old
        // language.
        if (ppChildren[i] != nullptr) ppChildren[i]->OnLanguageChanged(language);
    }
}

bool WidgetContainer::OnParentVisibilityChanging(bool) { return ChildrenAllowVisibility(true); }

void WidgetContainer::SetRect(const Rect& r) {
    rRect = r;
    InvalidateWidget(this);
}

void WidgetContainer::SetVisible(bool visible) {
    // Asking for what is already the case cancels a change held back
    // earlier, so the retry after the child reports does not undo it.
    if (IsVisible() == visible) {
        bRefused = 0;
        return;
    }
    // On a refusal bRefused stays set, and OnChildVisibilityChanged tries again once a child
    // container has changed.
    if (!ChildrenAllowVisibility(visible)) return;
    uiFlags ^= kWidgetVisible;
    // Paint skips clean widgets, so the direct children are marked along with the container.
    InvalidateAll();
    OnVisibilityChanged();
    bRefused = 0;
    // Lets a parent whose own change was held back by this container try again.
    if (pParent != nullptr) pParent->OnChildVisibilityChanged(visible);
}

bool WidgetContainer::ChildrenAllowVisibility(bool visible) {
    if (IsVisible() == visible) return true;
    bool allowed = true;
    for (int32_t i = 0; i < iChildCount; ++i) {
        if (ppChildren[i] == nullptr) continue;
        // The loop goes on after a refusal, so every child hears of the wish.
        if (!ppChildren[i]->OnParentVisibilityChanging(visible)) {
            bRefused = 1;
            allowed = false;
        }
    }
    return allowed;
}

void WidgetContainer::OnChildVisibilityChanged(bool visible) {
    // The retry takes the child's new state: if a hide was held back, a child that hides repeats
    // it, while one that shows cancels it through SetVisible's first check.
    if (bRefused) SetVisible(visible);
}

Rect WidgetContainer::GetRect() const {
    int32_t w = 0;
    int32_t h = 0;
    for (int32_t i = 0; i < iChildCount; ++i) {
        const Widget* c = ppChildren[i];
        if (c == nullptr || !c->IsVisible()) continue;
        // The reported size follows the visible children, with nested containers answering for
        // theirs; GetOwnRect gives the stored size.
        const Rect r = c->GetRect();
        if (r.iX + r.iWidth - 1 > w) w = r.iX + r.iWidth - 1;
        if (r.iY + r.iHeight - 1 > h) h = r.iY + r.iHeight - 1;
    }
    return Rect{rRect.iX, rRect.iY, w, h};
}

void WidgetContainer::SetPosition(Point p) {
    // Moves and resizes go through the virtual SetRect, so an override of it sees them all.
    SetRect(Rect{p.iX, p.iY, rRect.iWidth, rRect.iHeight});
}

void WidgetContainer::SetSize(Point size) {
    SetRect(Rect{rRect.iX, rRect.iY, size.iX, size.iY});
}

void WidgetContainer::Relayout() {
    // Must come first, as SetSize reads the rContent computed here.
    ComputeContentExtent();
    SetSize(Point{rContent.iWidth, rContent.iHeight});
}

void WidgetContainer::ReportDirtyRects(Point offset) {
    Widget::ReportDirtyRects(offset);
    // A hidden container's children were drawn inside its clip, so its own last area covers
    // theirs.
    if (!IsVisible()) return;
    // For a container at (100,50) scrolled by (0,20) and an offset of 0 this is (-100,-30); a
    // child at (10,5) is then reported at (110,35).
    const Point inner = offset + ptScroll - GetPosition();
    for (int32_t i = 0; i < iChildCount; ++i) {
        if (ppChildren[i] != nullptr) ppChildren[i]->ReportDirtyRects(inner);
    }
}

void WidgetContainer::MarkDirtyIfIntersects(const Rect& r) {
    Widget::MarkDirtyIfIntersects(r);
    if (!IsVisible()) return;
    const Point shift = GetPosition() - ptScroll;
    // The reverse conversion: an area at (110,35) becomes (10,5) for the same container.
    const Rect inner{r.iX - shift.iX, r.iY - shift.iY, r.iWidth, r.iHeight};
    for (int32_t i = 0; i < iChildCount; ++i) {
        if (ppChildren[i] != nullptr) ppChildren[i]->MarkDirtyIfIntersects(inner);
    }
}

void WidgetContainer::ClearDirty() {
    Widget::ClearDirty();
    // Children of a hidden container keep their flags and remembered areas until it is shown.
    if (!IsVisible()) return;
    for (int32_t i = 0; i < iChildCount; ++i) {
        if (ppChildren[i] != nullptr) ppChildren[i]->ClearDirty();
    }
}

void WidgetContainer::OnAttach(int32_t depth) {
    for (int32_t i = 0; i < iChildCount; ++i) {
        if (ppChildren[i] != nullptr) ppChildren[i]->OnAttach(depth + 1);
    }
}

void WidgetContainer::Draw(Canvas& canvas) {
    const Point shift = GetPosition() - ptScroll;
    canvas.MoveOrigin(shift.iX, shift.iY);
    const Rect savedClip = canvas.GetClipRect();
    const Point a = GetAbsolutePosition();
    // The clip is in absolute coordinates, unlike the moved origin. Intersecting with the saved
    // clip keeps nested children inside every container above them.
    canvas.SetClipRect(RectIntersection(Rect{a.iX, a.iY, rRect.iWidth, rRect.iHeight}, savedClip));
    for (int32_t i = 0; i < iChildCount; ++i) {
        if (ppChildren[i] == nullptr) continue;
        // Set again for each child, so each starts from the container's alpha.
        canvas.SetAlpha(uAlpha);
        ppChildren[i]->Paint(canvas);
    }
    canvas.SetClipRect(savedClip);
    canvas.MoveOrigin(-shift.iX, -shift.iY);
}

void WidgetContainer::SetScroll(Point p) {
    // Not clamped to the content. A positive scroll moves the children left and up.
    ptScroll = p;
    InvalidateWidget(this);
}

void WidgetContainer::ScrollBy(Point d) {
    ptScroll = ptScroll + d;
    InvalidateWidget(this);
}

void WidgetContainer::ReservedContainerHook(int32_t) {}

void WidgetContainer::InvalidateAll() {
    InvalidateWidget(this);
    for (int32_t i = 0; i < iChildCount; ++i) {
        // Reaches direct children only, not their descendants.
        if (ppChildren[i] != nullptr) InvalidateWidget(ppChildren[i]);
    }
}

void WidgetContainer::MoveChildToEnd(Widget* child) {
    int32_t at = -1;
    for (int32_t i = 0; i < iChildCount; ++i) {
        if (ppChildren[i] == child) {
            at = i;
            break;
        }
    }
    if (at < 0) return;
    // The others close up and keep their order: A B C D becomes A C D B when B moves. An unknown
    // child changes nothing.
    for (int32_t i = at; i + 1 < iChildCount; ++i) ppChildren[i] = ppChildren[i + 1];
    ppChildren[iChildCount - 1] = child;
}

void WidgetContainer::ComputeContentExtent() {
    int32_t right = 0;
    int32_t bottom = 0;
    for (int32_t i = 0; i < iChildCount; ++i) {
        const Widget* c = ppChildren[i];
        if (c == nullptr || !c->IsVisible()) continue;
        if (c->rRect.iX + c->rRect.iWidth - 1 > right) right = c->rRect.iX + c->rRect.iWidth - 1;
        if (c->rRect.iY + c->rRect.iHeight - 1 > bottom) bottom = c->rRect.iY + c->rRect.iHeight - 1;
    }
    // right and bottom are the last pixels covered, hence the added 1: a child at x 10 with width
    // 20 gives 29 and a content width of 30. Without visible children the content is 1 by 1.
    rContent = Rect{0, 0, right + 1, bottom + 1};
}

Point WidgetContainer::GetContentOrigin() const {
    const Point base = pParent != nullptr ? pParent->GetContentOrigin() : Point{0, 0};
    // Where content point (0,0) lies in root coordinates. Unlike GetAbsolutePosition it includes
    // this container's own scroll.
    return base + GetPosition() - ptScroll;
}
