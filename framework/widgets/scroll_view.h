// Containers that fit some content into a viewport and show a horizontal or
// a vertical scroll bar only when the content does not fit. ScrollPanel
// scrolls a container of widgets by pixels, ScrollTextView a rich text box
// by lines.
#pragma once

#include <cstdint>

#include "framework/util/geometry.h"
#include "framework/util/string.h"
#include "framework/widgets/scroll_bar.h"
#include "framework/widgets/widget.h"

class RichTextBox;
struct TextStyle;

// Base of both views. A derived class supplies the four scrolling and measuring methods and owns
// the content; this class owns the bars and decides when they show.
class ScrollView : public WidgetContainer {
public:
    // The two bars come first; further children follow them.
    ScrollView(Widget* owner, const ScrollBarLook* horizontalLook, const ScrollBarLook* verticalLook,
               const ChildList* children);
    ~ScrollView() override;

    void SetRect(const Rect& r) override;
    Rect GetRect() const override;
    void SetPosition(Point p) override;

    // Takes the offset in the same unit as the extents, since the overflow becomes the bar's
    // maximum.
    virtual void ScrollContentTo(int32_t x, int32_t y) = 0;
    virtual Point GetContentExtent() = 0;
    // Subtracted from the content extent; a difference of 1 or more calls for a bar.
    virtual Point GetPageExtent() = 0;
    // Called several times in one update with shrinking sizes, so the extents must follow each
    // call at once.
    virtual void SetViewportRect(const Rect& r) = 0;

    void Refresh();
    void UpdateScrollBars();

    ScrollBar* GetHorizontalBar() const { return pHorizontal; }
    ScrollBar* GetVerticalBar() const { return pVertical; }
    Point GetScrollPosition() const { return Point{iScrollX, iScrollY}; }
    const Rect& GetViewportRect() const { return rViewport; }
    const Margins& GetMargins() const { return margins; }
    Point GetLastContentExtent() const { return ptContent; }
    Point GetLastPageExtent() const { return ptPage; }

    // Bar callbacks; both return 1, so the bar takes every value.
    int32_t OnHorizontalScroll(int32_t x);
    int32_t OnVerticalScroll(int32_t y);

protected:
    ScrollBar* const pHorizontal;
    ScrollBar* const pVertical;
    // Last offsets taken from the bars. Both are kept because ScrollContentTo needs the pair even
    // when one bar moves.
    int32_t iScrollX;
    int32_t iScrollY;
    Point ptPage;
    // Content extent from the last measuring pass, in pixels or lines as the derived class counts.
    Point ptContent;
    // Room left for the content once the shown bars have taken theirs.
    Rect rViewport;
    // Full area from the last SetRect, without margins; each new layout starts from it.
    Rect rOuter;
    Margins margins;

private:
    // Takes the bars ready made, because the base class needs them in its child list before the
    // members exist.
    ScrollView(Widget* owner, const ScrollBarLook* horizontalLook, const ScrollBarLook* verticalLook,
               ScrollBar* horizontal, ScrollBar* vertical, const ChildList* children);
};

class ScrollPanel : public ScrollView {
public:
    ScrollPanel(Widget* owner, const ScrollBarLook* horizontalLook, const ScrollBarLook* verticalLook,
                const ChildList* children);
    ~ScrollPanel() override;

    void ScrollContentTo(int32_t x, int32_t y) override;
    Point GetContentExtent() override;
    Point GetPageExtent() override;
    void SetViewportRect(const Rect& r) override;
    WidgetContainer* GetInner() const { return pInner; }

private:
    ScrollPanel(Widget* owner, const ScrollBarLook* horizontalLook, const ScrollBarLook* verticalLook,
                WidgetContainer* inner);
    // Created by the public constructor and deleted by the destructor.
    WidgetContainer* const pInner;
};

class ScrollTextView : public ScrollView {
public:
    // Both bars use the one look.
    ScrollTextView(Widget* owner, const ScrollBarLook* look, const TextStyle* style);
    ~ScrollTextView() override;

    void Relayout() override;
    void ScrollContentTo(int32_t x, int32_t y) override;
    Point GetContentExtent() override;
    Point GetPageExtent() override;
    void SetViewportRect(const Rect& r) override;

    void SetText(const String& text);
    RichTextBox* GetTextBox() const { return pText; }
    void SetLinesPerPage(int32_t n);
    void SetWidth(int32_t width);

private:
    ScrollTextView(Widget* owner, const ScrollBarLook* look, RichTextBox* text);
    // Calls SetRect, so the bars are laid out anew.
    void FitToTextBox();
    RichTextBox* const pText;
};
