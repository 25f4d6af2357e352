// A button that shows the selected line of a list and opens the list in a
// framed popup just below itself; tapping a line picks it.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "framework/widgets/button.h"
#include "framework/widgets/callback.h"
#include "framework/widgets/popup_window.h"

class DropDownList;
class ScrollTextView;
struct FrameSkin;
struct ScrollBarLook;
struct TextStyle;

// How an open list reaches the application root's overlay slot, where it
// gets the pen before the pages. The root installs it; without one the list
// just shows where it stands.
typedef void (*OverlayPresenter)(Widget* widget);
void SetOverlayPresenter(OverlayPresenter presenter);
OverlayPresenter GetOverlayPresenter();

// The open list: an untitled popup around one scrolling text view. While it
// is shown every tap comes here: a line picks it, the bar scrolls, anything
// else closes the list.
class DropDownPopup : public PopupWindow {
public:
    DropDownPopup(DropDownList* list, const ScrollBarLook* look, const TextStyle* style, FrameSkin* skin);
    ~DropDownPopup() override;

    void OnPenDown(Point p) override;

    ScrollTextView* GetView() const { return pView; }

private:
    DropDownPopup(DropDownList* list, FrameSkin* skin, ScrollTextView* view);

    ScrollTextView* const pView;
    DropDownList* const pList;
};

class DropDownList : public CallbackButton {
public:
    static constexpr int32_t kDefaultVisibleLines = 10;
    // How far the open list overlaps the button's bottom edge.
    static constexpr int32_t kPopupOverlap = 6;
    // The view's width while the widest item is measured, and the room
    // added to that width for the bar.
    static constexpr int32_t kMeasureWidth = 700;
    static constexpr int32_t kFitSlack = 15;

    DropDownList(Widget* owner, ButtonSkin* skin, const ScrollBarLook* look, const TextStyle* style,
                 FrameSkin* frameSkin);
    ~DropDownList() override;

    // One item per line (rich-text codes allowed). fit: the list and the
    // button take the width of the widest item.
    void SetItems(const String& text, bool fit);
    void SetVisibleLines(int32_t n);
    int32_t GetVisibleLines() const { return iVisibleLines; }
    // Caption = the line's text, then the selection callback hears the line.
    void Select(int32_t line);
    // The caption only.
    void SetSelected(int32_t line);
    // The selection callback (owned; receives the picked line index). The
    // button's own click callback stays the one that opens the list.
    void SetCallback(Callback* callback);
    // Opens the list below the button (the button's click).
    void Open();

    DropDownPopup* GetPopup() const { return pPopup; }

private:
    Callback* pSelectionCallback;
    DropDownPopup* const pPopup;
    int32_t iVisibleLines;
};
