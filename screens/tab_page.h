// A page of a tabbed screen: an untitled frame around its children. The
// setup screens and the options window switch between such pages.
#pragma once

#include "framework/util/string.h"
#include "framework/widgets/popup_window.h"

class TabPage : public PopupWindow {
public:
    // The title names the page for its owner; the page itself shows none.
    TabPage(Widget* owner, const String& title, FrameSkin* skin, const ChildList* children);
    ~TabPage() override;
};

// A tab row's choice: hides every other visible page at once and shows page
// value (nothing more when value names no page).
void ShowOnlyPage(PopupWindow* const* pages, int32_t count, int32_t value);
