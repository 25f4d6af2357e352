/*
 * Turns a pen release over scrolling text into a line index and reports it through one owned
 * callback. OnPenUp stores the line before invoking the callback; ScrollContentTo reports the
 * stored line again once the base class has moved the text.
 */
#include "screens/selectable_list.h"

#include "framework/widgets/rich_text_box.h"

int32_t TextLineAt(const RichTextBox& text, int32_t penY) {
    const int32_t lineHeight = text.GetLineHeight();
    if (lineHeight <= 0) return -1;
    const int32_t dy = penY - text.GetAbsolutePosition().iY;
    // Division rounds toward zero, so a release just above the box would otherwise count as its
    // first visible line.
    if (dy < 0) return -1;
    const int32_t line = dy / lineHeight + text.GetFirstVisibleLine();
    return line < text.GetLineCount() ? line : -1;
}

SelectableTextList::SelectableTextList(Widget* owner, const ScrollBarLook* look, const TextStyle* style)
    : ScrollTextView(owner, look, style), pLineCallback(nullptr), iSelectedLine(0) {}

SelectableTextList::~SelectableTextList() { delete pLineCallback; }

void SelectableTextList::SetLineCallback(Callback* callback) {
    // Setting the same callback again must not delete it.
    if (callback == pLineCallback) return;
    delete pLineCallback;
    pLineCallback = callback;
}

void SelectableTextList::OnPenUp(Point p) {
    RichTextBox* text = GetTextBox();
    if (!text->IsVisible() || !text->HitTest(p)) {
        ScrollTextView::OnPenUp(p);
        return;
    }
    // A release below the last line selects nothing, so the selection the
    // owner hears after a scroll always names a line.
    const int32_t line = TextLineAt(*text, p.iY);
    if (line < 0) return;
    iSelectedLine = line;
    if (pLineCallback != nullptr) pLineCallback->Invoke(line);
}

void SelectableTextList::ScrollContentTo(int32_t x, int32_t y) {
    ScrollTextView::ScrollContentTo(x, y);
    if (pLineCallback != nullptr) pLineCallback->Invoke(iSelectedLine);
}
