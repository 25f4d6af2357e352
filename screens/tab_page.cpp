/*
 * Builds an untitled page and switches a row of pages.
 */
#include "screens/tab_page.h"

TabPage::TabPage(Widget* owner, const String&, FrameSkin* skin, const ChildList* children)
    : PopupWindow(owner, skin, children) {}

TabPage::~TabPage() {}

void ShowOnlyPage(PopupWindow* const* pages, int32_t count, int32_t value) {
    for (int32_t i = 0; i < count; ++i) {
        if (i != value && pages[i]->IsVisible()) pages[i]->ShowImmediately(false);
    }
    // With count 3, a value of -1 or 3 leaves no page showing.
    if (value >= 0 && value < count) pages[value]->SetVisible(true);
}
