#include "screens/tab_page.h"

TabPage::TabPage(Widget* owner, const String&, FrameSkin* skin, const ChildList* children)
    : PopupWindow(owner, skin, children) {}

TabPage::~TabPage() {}
