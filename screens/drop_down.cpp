/*
 * Makes a button that opens a list of text lines and reports the line picked. The button owns the
 * popup and the popup owns the text view. Open places the popup and hands it to the presenter, or
 * shows it directly when none is installed. A tap on a line comes back through Select, which
 * changes the caption and then calls the selection callback.
 */
#include "screens/drop_down.h"

#include "framework/widgets/rich_text_box.h"
#include "framework/widgets/scroll_view.h"
#include "screens/selectable_list.h"

namespace {

OverlayPresenter s_presenter = nullptr;

// Gives a single widget a ChildList whose address can be passed to a base constructor. As a
// temporary it ends with that call, so the pointer from Get must not be kept beyond it.
struct OneChild {
    explicit OneChild(Widget* w) : list{w} {}
    const ChildList* Get() const { return &list; }
    ChildList list;
};

}  // namespace

void SetOverlayPresenter(OverlayPresenter presenter) { s_presenter = presenter; }
OverlayPresenter GetOverlayPresenter() { return s_presenter; }

// ---- DropDownPopup

DropDownPopup::DropDownPopup(DropDownList* list, const ScrollBarLook* look, const TextStyle* style,
                             FrameSkin* skin)
    : DropDownPopup(list, skin, new ScrollTextView(nullptr, look, style)) {}

// The view arrives as a parameter because the base is built before pView and already needs it in
// its child list.
DropDownPopup::DropDownPopup(DropDownList* list, FrameSkin* skin, ScrollTextView* view)
    : PopupWindow(list, skin, OneChild(view).Get()), pView(view), pList(list) {
    ShowImmediately(false);
}

DropDownPopup::~DropDownPopup() { delete pView; }

void DropDownPopup::OnPenDown(Point p) {
    // A list that is closing takes no second choice.
    if (!IsVisible() || GetDirection() == -1) return;
    RichTextBox* text = pView->GetTextBox();
    if (text->IsVisible() && text->HitTest(p)) {
        const int32_t line = TextLineAt(*text, p.iY);
        // A negative line means no line was hit: the list closes without a choice.
        if (line >= 0) pList->Select(line);
        SetVisible(false);
        return;
    }
    ScrollBar* bar = pView->GetVerticalBar();
    if (bar->IsVisible() && bar->HitTest(p)) {
        // The bar gets the tap through the view, and the list stays open for scrolling.
        pView->OnPenDown(p);
        return;
    }
    SetVisible(false);
}

// ---- DropDownList

DropDownList::DropDownList(Widget* owner, ButtonSkin* skin, const ScrollBarLook* look, const TextStyle* style,
                           FrameSkin* frameSkin)
    : CallbackButton(owner, skin),
      pSelectionCallback(nullptr),
      pPopup(new DropDownPopup(this, look, style, frameSkin)),
      iVisibleLines(0) {
    // The qualified name is needed: this class's own SetCallback stores the selection callback,
    // and the button would then not open the list.
    CallbackButton::SetCallback(MakeMemberCallback(this, &DropDownList::Open));
    SetVisibleLines(kDefaultVisibleLines);
}

DropDownList::~DropDownList() {
    delete pSelectionCallback;
    delete pPopup;
}

// Takes ownership. Passing the current pointer again must do nothing, or the callback would be
// deleted while still in use. Null removes the callback.
void DropDownList::SetCallback(Callback* callback) {
    if (callback == pSelectionCallback) return;
    delete pSelectionCallback;
    pSelectionCallback = callback;
}

void DropDownList::SetVisibleLines(int32_t n) {
    iVisibleLines = n;
    pPopup->GetView()->SetLinesPerPage(n);
}

void DropDownList::SetItems(const String& text, bool fit) {
    ScrollTextView* view = pPopup->GetView();
    RichTextBox* box = view->GetTextBox();
    // A shorter list shrinks the page to its lines; a new list gets the
    // full page back.
    view->SetLinesPerPage(iVisibleLines);
    if (!fit) {
        view->SetText(text);
        box->Relayout();
        view->Relayout();
        pPopup->Relayout();
    } else {
        // Measures at 700 wide, then shrinks to fit: a widest line of 120 gives the view 120 + 15
        // = 135. The button then takes the popup's outer width, frame included.
        view->SetWidth(kMeasureWidth);
        view->SetText(text);
        box->FitWidthToText();
        view->SetWidth(box->GetOwnRect().iWidth + kFitSlack);
        box->Relayout();
        view->Relayout();
        pPopup->Relayout();
        // A blank caption keeps the button one line high.
        SetCaption(String(u" "));
        SetWidth(pPopup->GetRect().iWidth);
    }
    box->Relayout();
}

// The caption changes first, so the callback already finds the new one in place.
void DropDownList::Select(int32_t line) {
    SetCaption(pPopup->GetView()->GetTextBox()->GetLineText(line));
    if (pSelectionCallback != nullptr) pSelectionCallback->Invoke(line);
}

void DropDownList::SetSelected(int32_t line) { SetCaption(pPopup->GetView()->GetTextBox()->GetLineText(line)); }

void DropDownList::Open() {
    // The visible area's corner in root coordinates.
    const Rect visible = GetRect();
    const Point own = GetPosition();
    const Point at = GetAbsolutePosition() + Point{visible.iX - own.iX, visible.iY - own.iY};
    // With its top at 100 and a height of 30, the button puts the list at 100 + 30 - 6 = 124, over
    // its bottom edge.
    pPopup->SetPosition(Point{at.iX, at.iY + visible.iHeight - kPopupOverlap});
    if (s_presenter != nullptr) {
        s_presenter(pPopup);
    } else {
        pPopup->SetVisible(true);
    }
}
