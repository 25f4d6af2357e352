/*
 * Stacks a handle and its buttons in one column and slides it by changing only the y position:
 * raised, the whole column shows; lowered, just the handle does. The game toolbar builds its
 * buttons first, then the container that lists them, and only then gives each button its toolbar
 * pointer and lays the column out. A button's release goes through the ordinary callback handling
 * before the column sinks.
 */
#include "screens/toolbar.h"

#include <initializer_list>

#include "framework/resources/text_table.h"
#include "framework/widgets/box_layout.h"
#include "screens/ui_skins.h"

namespace {

// Yields an empty caption while there is no text table, so a toolbar can be built without one.
String ToolbarText(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

// The handle and the buttons as one child list for the container.
struct ToolbarChildren {
    ToolbarChildren(Widget* handle, Button* const* buttons, int32_t count) {
        first.InitSingle(handle);
        // With no buttons the second list is left unchained and the container gets the handle
        // alone.
        if (buttons != nullptr && count > 0) {
            rest.ppArray = new Widget*[count];
            rest.iCount = count;
            for (int32_t i = 0; i < count; ++i) rest.ppArray[i] = buttons[i];
            first.Chain(&rest);
        }
    }
    const ChildList* Get() const { return &first; }
    ChildList first;
    ChildList rest;
};

}  // namespace

// ---- ToolbarButton

ToolbarButton::ToolbarButton(Widget* owner, const String& caption, ButtonSkin* skin, SlideToolbar* toolbar)
    : CallbackButton(owner, caption, skin), pToolbar(toolbar) {}

ToolbarButton::~ToolbarButton() {}

// The toolbar sinks back whether or not the release was a click.
void ToolbarButton::OnPenUp(Point p) {
    // The base handling comes first, so the button deals with the release while the column is
    // still where the pen met it. A button without a toolbar acts as a plain callback button.
    CallbackButton::OnPenUp(p);
    if (pToolbar != nullptr) pToolbar->SlideIn();
}

// ---- SlideToolbar

SlideToolbarHandle::SlideToolbarHandle(const String& caption, ButtonSkin* skin) : handle(nullptr, caption, skin) {}

// The handle sits in the first base, so it exists before the container lists it. The temporary
// child list lives until the container's constructor returns.
SlideToolbar::SlideToolbar(Widget* owner, const String& handleCaption, Button* const* buttons, int32_t count,
                           ButtonSkin* handleSkin)
    : SlideToolbarHandle(handleCaption, handleSkin),
      WidgetContainer(owner, kEmptyRect, ToolbarChildren(&handle, buttons, count).Get()),
      bOut(0) {
    handle.SetCallback(MakeMemberCallback(this, &SlideToolbar::Toggle));
}

SlideToolbar::~SlideToolbar() {}

void SlideToolbar::Toggle() {
    if (bOut) {
        SlideIn();
    } else {
        SlideOut();
    }
}

// Gives the buttons one common width: 40, 55 and 48 all become 55. The loops start at 1 because
// child 0 is the handle, which keeps its own width.
void SlideToolbar::LayoutButtons() {
    int32_t widest = 0;
    for (int32_t i = 1; i < iChildCount; ++i) {
        const int32_t w = ppChildren[i]->GetRect().iWidth;
        if (w > widest) widest = w;
    }
    for (int32_t i = 1; i < iChildCount; ++i) {
        // Every child after the handle is one of the buttons we were given.
        static_cast<Button*>(ppChildren[i])->SetWidth(widest);
    }
    handle.Relayout();
    BoxLayout column(kLayoutVertical);
    for (int32_t i = 0; i < iChildCount; ++i) column.AddWidget(ppChildren[i]);
    // Stacking follows the widths and the handle's own layout, so the column is arranged from
    // final sizes.
    column.Arrange();
    Relayout();
}

// The extent is the last row's coordinate, not a height: one row more
// rises, or the lowest button's last row stays below the edge.
void SlideToolbar::SlideOut() {
    const int32_t parentHeight = pParent != nullptr ? pParent->GetOwnRect().iHeight : 0;
    SetPosition(Point{rRect.iX, parentHeight - WidgetContainer::GetRect().iHeight - 1});
    bOut = 1;
}

// In a parent 240 high, a handle 20 high puts the column at y 220, leaving just the handle above
// the edge. Without a parent the height counts as 0.
void SlideToolbar::SlideIn() {
    const int32_t parentHeight = pParent != nullptr ? pParent->GetOwnRect().iHeight : 0;
    SetPosition(Point{rRect.iX, parentHeight - handle.GetRect().iHeight});
    bOut = 0;
}

// ---- GameToolbar

GameToolbarButtons::GameToolbarButtons()
    : exitButton(nullptr, ToolbarText(kTextToolbarExit), &g_toolbarButtonSkin, nullptr),
      optionsButton(nullptr, ToolbarText(kTextToolbarOptions), &g_toolbarButtonSkin, nullptr),
      flipButton(nullptr, ToolbarText(kTextToolbarFlip), &g_toolbarButtonSkin, nullptr),
      takeBackButton(nullptr, ToolbarText(kTextToolbarTakeBack), &g_toolbarButtonSkin, nullptr),
      resignButton(nullptr, ToolbarText(kTextToolbarResign), &g_toolbarButtonSkin, nullptr),
      drawButton(nullptr, ToolbarText(kTextToolbarOfferDraw), &g_toolbarButtonSkin, nullptr),
      apColumn{&exitButton, &optionsButton, &flipButton, &resignButton, &drawButton, &takeBackButton} {}

GameToolbar::GameToolbar(Widget* owner)
    : GameToolbarButtons(),
      SlideToolbar(owner, ToolbarText(kTextToolbarHandle), apColumn, kGameToolbarButtons, &g_normalTabSkin) {
    // The buttons were built with a null toolbar because it did not exist yet; this closes the
    // loop.
    for (ToolbarButton* b : {&exitButton, &optionsButton, &flipButton, &resignButton, &drawButton, &takeBackButton})
        b->SetToolbar(this);
    LayoutButtons();
}

GameToolbar::~GameToolbar() {}
