/*
 * Decides which scroll bars a view needs, shares the room between them and the content, and passes
 * bar values on as scroll offsets. SetRect stores the full area and calls Refresh, which hides
 * both bars and lets UpdateScrollBars measure and show them again. The measuring goes through
 * virtual methods, so the same pass works in pixels for ScrollPanel and in lines for
 * ScrollTextView. In the other direction a bar's callback stores the offset and calls
 * ScrollContentTo. UpdateScrollBars takes room only for bars it newly shows, so it must start from
 * the full viewport with both bars hidden.
 */
#include "framework/widgets/scroll_view.h"

#include "framework/widgets/render_frame.h"
#include "framework/widgets/rich_text_box.h"

namespace {

// The bars stay ahead of the chained children. The list is a temporary that ends with the base
// constructor call.
struct ViewChildren {
    ViewChildren(Widget* horizontal, Widget* vertical, const ChildList* more) : list{horizontal, vertical} {
        if (more != nullptr) list.Chain(const_cast<ChildList*>(more));
    }
    const ChildList* Get() const { return &list; }
    ChildList list;
};

struct OneChild {
    explicit OneChild(Widget* w) : list{w} {}
    const ChildList* Get() const { return &list; }
    ChildList list;
};

// Returns a reference, so the case without a look or skin needs a static object that outlives the
// call.
const Margins& PrevOuter(const ScrollBarLook* look) {
    static const Margins none{0, 0, 0, 0};
    if (look == nullptr || look->pPrevArrowSkin == nullptr) return none;
    return look->pPrevArrowSkin->outerMargins;
}

int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }

}  // namespace

// ---- ScrollView

ScrollView::ScrollView(Widget* owner, const ScrollBarLook* horizontalLook, const ScrollBarLook* verticalLook,
                       ScrollBar* horizontal, ScrollBar* vertical, const ChildList* children)
    : WidgetContainer(owner, kEmptyRect, ViewChildren(horizontal, vertical, children).Get()),
      pHorizontal(horizontal),
      pVertical(vertical),
      iScrollX(0),
      iScrollY(0),
      ptPage{0, 0},
      ptContent{0, 0},
      rViewport(kEmptyRect),
      rOuter(kEmptyRect),
      margins{0, 0, 0, 0} {
    const Margins& h = PrevOuter(horizontalLook);
    const Margins& v = PrevOuter(verticalLook);
    // Left comes from the horizontal look and top from the vertical one; right and bottom take the
    // larger of both, so 2 and 5 give 5.
    margins = Margins{h.iLeft, Max(h.iRight, v.iRight), v.iTop, Max(h.iBottom, v.iBottom)};
}

ScrollView::ScrollView(Widget* owner, const ScrollBarLook* horizontalLook, const ScrollBarLook* verticalLook,
                       const ChildList* children)
    : ScrollView(owner, horizontalLook, verticalLook, new ScrollBar(nullptr, 10, horizontalLook, 0, 10),
                 new ScrollBar(nullptr, 10, verticalLook, 0, 10), children) {
    // Setting a callback does not invoke it, so the pure virtual ScrollContentTo is not reached
    // while the derived class is still unbuilt. The bars' length and range of 10 hold only until
    // UpdateScrollBars sets real ones.
    pHorizontal->SetCallback(MakeMemberCallback(this, &ScrollView::OnHorizontalScroll));
    pVertical->SetCallback(MakeMemberCallback(this, &ScrollView::OnVerticalScroll));
    pHorizontal->BringToFront();
    pVertical->BringToFront();
    pHorizontal->SetVisible(false);
    pVertical->SetVisible(false);
}

// Each bar deletes its own callback. The content belongs to the derived class, whose destructor
// has already run by now.
ScrollView::~ScrollView() {
    delete pHorizontal;
    delete pVertical;
}

// Negative values are accepted but not applied.
int32_t ScrollView::OnHorizontalScroll(int32_t x) {
    if (x >= 0) {
        iScrollX = x;
        ScrollContentTo(iScrollX, iScrollY);
    }
    return 1;
}

// Returning 1 accepts the value; on 0 the bar would keep its old one and the thumb would not move.
int32_t ScrollView::OnVerticalScroll(int32_t y) {
    if (y >= 0) {
        iScrollY = y;
        ScrollContentTo(iScrollX, iScrollY);
    }
    return 1;
}

// The rectangle given excludes the margins. rRect is inflated by them, and GetRect takes them off
// again.
void ScrollView::SetRect(const Rect& r) {
    rOuter = r;
    rViewport = r;
    Rect own = r;
    RectInflateByMargins(own, margins);
    rRect = own;
    InvalidateAll();
    Refresh();
}

Rect ScrollView::GetRect() const {
    Rect r = rRect;
    RectDeflateByMargins(r, margins);
    return r;
}

void ScrollView::SetPosition(Point p) {
    // Callers give the origin without margins, as GetRect reports it, so it is shifted back to
    // that of rRect.
    const Point origin{p.iX - margins.iLeft, p.iY - margins.iTop};
    if (origin == GetPosition()) return;
    rRect.iX = origin.iX;
    rRect.iY = origin.iY;
    InvalidateAll();
}

void ScrollView::Refresh() {
    rViewport = rOuter;
    pHorizontal->SetVisible(false);
    pVertical->SetVisible(false);
    UpdateScrollBars();
}

// Say the page is 200 by 100, the content 190 by 150 and a bar 16 thick. The first pass shows the
// vertical bar and leaves a width of 184; now 190 is too wide, so the second shows the horizontal
// bar and leaves a height of 84. The third only measures, and its overflow of 6 by 66 becomes the
// bars' range.
void ScrollView::UpdateScrollBars() {
    Point over{0, 0};
    // Each pass shows one more bar, so three passes settle it.
    for (int32_t pass = 0; pass < 3; ++pass) {
        // The content has to take the current viewport before it is measured, as the page extent
        // depends on it.
        SetViewportRect(rViewport);
        ptPage = GetPageExtent();
        ptContent = GetContentExtent();
        over = Point{ptContent.iX - ptPage.iX, ptContent.iY - ptPage.iY};
        if (over.iY >= 1 && !pVertical->IsVisible()) {
            rViewport.iWidth -= pVertical->GetRect().iWidth;
            pVertical->SetVisible(true);
            continue;
        }
        if (over.iX >= 1 && !pHorizontal->IsVisible()) {
            rViewport.iHeight -= pHorizontal->GetRect().iHeight;
            pHorizontal->SetVisible(true);
            continue;
        }
        break;
    }
    // Lengths first: the thumb's size is a share of the travel they give.
    pVertical->SetPosition(Point{rViewport.iWidth, 0});
    pVertical->SetLength(rViewport.iHeight);
    pHorizontal->SetPosition(Point{0, rViewport.iHeight});
    pHorizontal->SetLength(rViewport.iWidth);
    if (pVertical->IsVisible()) {
        // The maximum goes first: SetThumbLength proposes the held value again, which clamps it
        // and scrolls the content. A value of 80 with a new maximum of 50 thus ends at 50.
        pVertical->SetMax(over.iY);
        // The thumb gets the page's share of the content: 400 with an overflow of 100 gives 1000 -
        // 250 = 750.
        pVertical->SetThumbLength(ptContent.iY > 0 ? 1000 - over.iY * 1000 / ptContent.iY : 1000);
    }
    if (pHorizontal->IsVisible()) {
        pHorizontal->SetMax(over.iX);
        pHorizontal->SetThumbLength(ptContent.iX > 0 ? 1000 - over.iX * 1000 / ptContent.iX : 1000);
    }
    // Up to here only the viewport's size mattered; its final origin lies inside the margins.
    rViewport.iX = margins.iLeft;
    rViewport.iY = margins.iTop;
    SetViewportRect(rViewport);
}

// ---- ScrollPanel

ScrollPanel::ScrollPanel(Widget* owner, const ScrollBarLook* horizontalLook, const ScrollBarLook* verticalLook,
                         WidgetContainer* inner)
    : ScrollView(owner, horizontalLook, verticalLook, OneChild(inner).Get()), pInner(inner) {}

ScrollPanel::ScrollPanel(Widget* owner, const ScrollBarLook* horizontalLook, const ScrollBarLook* verticalLook,
                         const ChildList* children)
    : ScrollPanel(owner, horizontalLook, verticalLook, new WidgetContainer(nullptr, kEmptyRect, children)) {}

ScrollPanel::~ScrollPanel() { delete pInner; }

void ScrollPanel::ScrollContentTo(int32_t x, int32_t y) { pInner->SetScroll(Point{x, y}); }

// The last pixel's coordinates, so a child one pixel past the page still fits.
Point ScrollPanel::GetContentExtent() {
    // Must run before GetRect is read. The content comes from GetRect and the page from GetSize of
    // the same container, and their difference is the overflow.
    pInner->ComputeContentExtent();
    const Rect r = pInner->GetRect();
    return Point{r.iWidth, r.iHeight};
}

Point ScrollPanel::GetPageExtent() { return pInner->GetSize(); }

void ScrollPanel::SetViewportRect(const Rect& r) { pInner->SetRect(r); }

// ---- ScrollTextView

ScrollTextView::ScrollTextView(Widget* owner, const ScrollBarLook* look, RichTextBox* text)
    : ScrollView(owner, look, look, OneChild(text).Get()), pText(text) {}

ScrollTextView::ScrollTextView(Widget* owner, const ScrollBarLook* look, const TextStyle* style)
    : ScrollTextView(owner, look, new RichTextBox(nullptr, style)) {}

ScrollTextView::~ScrollTextView() { delete pText; }

// The vertical offset is a line index; the horizontal one has no use here.
void ScrollTextView::ScrollContentTo(int32_t, int32_t y) { pText->ScrollToLine(y); }

// The width is 0 here and in the page extent, so the horizontal bar is never shown. With 30 lines
// and 12 per page the overflow is 29 - 11 = 18, the last top line.
Point ScrollTextView::GetContentExtent() { return Point{0, pText->GetLineCount() - 1}; }

Point ScrollTextView::GetPageExtent() { return Point{0, pText->GetLinesPerPage() - 1}; }

void ScrollTextView::SetViewportRect(const Rect& r) { pText->SetRect(r); }

void ScrollTextView::SetText(const String& text) {
    rViewport = rOuter;
    pText->SetText(text);
    pHorizontal->SetVisible(false);
    pVertical->SetVisible(false);
    // Goes back to the first line through the bar's callback, after the new text is in and before
    // the bars are measured.
    pVertical->SetValue(0);
    UpdateScrollBars();
}

void ScrollTextView::SetLinesPerPage(int32_t n) {
    pText->SetLinesPerPage(n);
    FitToTextBox();
}

// The width given is the view's, bar included.
void ScrollTextView::SetWidth(int32_t width) {
    pText->SetWidth(width);
    const Rect at = GetRect();
    // The height is read after SetWidth, so it is the text box's height at the new width.
    SetRect(Rect{at.iX, at.iY, width, pText->GetOwnRect().iHeight});
}

void ScrollTextView::Relayout() { FitToTextBox(); }

// The view takes the text box's size, plus the room of a bar it shows, so
// that repeated fitting does not narrow the text by a bar each time.
void ScrollTextView::FitToTextBox() {
    const Rect text = pText->GetOwnRect();
    int32_t w = text.iWidth;
    int32_t h = text.iHeight;
    // Read before SetRect, which hides the bars. A text 184 wide beside a bar of 16 asks for 200,
    // and showing the bar again leaves 184.
    if (pVertical->IsVisible()) w += pVertical->GetRect().iWidth;
    if (pHorizontal->IsVisible()) h += pHorizontal->GetRect().iHeight;
    const Rect at = GetRect();
    SetRect(Rect{at.iX, at.iY, w, h});
}
