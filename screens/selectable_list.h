// A scrolling text view whose lines can be tapped: the owner hears the
// tapped line, and hears the selected line again after every scroll so that
// it can redraw its highlight.
#pragma once

#include <cstdint>

#include "framework/widgets/callback.h"
#include "framework/widgets/scroll_view.h"

class SelectableTextList : public ScrollTextView {
public:
    SelectableTextList(Widget* owner, const ScrollBarLook* look, const TextStyle* style);
    ~SelectableTextList() override;

    void OnPenUp(Point p) override;
    void ScrollContentTo(int32_t x, int32_t y) override;

    // Owned; receives a line index.
    void SetLineCallback(Callback* callback);
    int32_t GetSelectedLine() const { return iSelectedLine; }

private:
    Callback* pLineCallback;
    int32_t iSelectedLine;
};

class RichTextBox;
// The line of a text box under a root-coordinate y, counted from its first
// visible line; -1 above the box or past its last line.
int32_t TextLineAt(const RichTextBox& text, int32_t penY);
