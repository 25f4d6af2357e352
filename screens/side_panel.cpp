/*
 * Keeps a panel window and its tab in opposite states: Expand shows the window and hides the tab,
 * Collapse does the reverse, and HideWithTab hides both. A tap on the tab leads to Expand and the
 * close button to Collapse, and both end by writing the state to the profile's preferences. Panel
 * and tab hold plain pointers to each other without owning them, so each use is preceded by a null
 * test.
 */
#include "screens/side_panel.h"

#include "framework/widgets/box_layout.h"
#include "game/profile_manager.h"
#include "screens/ui_skins.h"

namespace {

// One widget as a child list that lives as long as the expression.
struct OneChild {
    explicit OneChild(Widget* widget) : list{widget} {}
    const ChildList* Get() const { return &list; }
    ChildList list;
};

}  // namespace

int32_t SidePanelStateRecord(int32_t panelIndex) {
    static const int32_t kRecords[kSidePanelCount] = {0, 1, 2, 4};
    return panelIndex >= 0 && panelIndex < kSidePanelCount ? kRecords[panelIndex] : -1;
}

// ---- SidePanelTab

SidePanelTab::SidePanelTab(Widget* owner, const String& caption, ButtonSkin* skin, SidePanel* panel)
    : CallbackButton(owner, caption, skin), pPanel(panel), iBlinkMs(0), bBlinkOn(0) {
    SetCallback(MakeMemberCallback(this, &SidePanelTab::OnTapped));
}

// Tab and panel forget each other, whichever goes first.
SidePanelTab::~SidePanelTab() {
    if (pPanel != nullptr) pPanel->ForgetTab(this);
}

void SidePanelTab::OnTapped() {
    SetVisible(false);
    if (pPanel != nullptr) pPanel->Expand();
}

void SidePanelTab::OnTick(int32_t elapsedMs) {
    CallbackButton::OnTick(elapsedMs);
    // The blink time stands still while the panel is open or has no news.
    if (pPanel == nullptr || !pPanel->HasNews() || !pPanel->IsCollapsed()) return;
    iBlinkMs += elapsedMs;
    // A long tick may span several half periods: 900 ms from zero flips the skin twice and carries
    // 100 ms over.
    while (iBlinkMs >= kTabBlinkMs) {
        bBlinkOn ^= 1;
        iBlinkMs -= kTabBlinkMs;
    }
    SetSkin(bBlinkOn ? &g_attentionTabSkin : &g_normalTabSkin);
}

// ---- SidePanel

SidePanelCloseButton::SidePanelCloseButton() : closeButton(nullptr, &g_panelCloseButtonSkin) {}

SidePanel::SidePanel(Widget* owner, const String& title, const ChildList* body, SidePanelTab* tab,
                     BoxLayout* tabStrip, int32_t panelIndex)
    : SidePanelCloseButton(),
      PopupWindow(owner, title, &g_sidePanelFrameSkin, body, OneChild(&closeButton).Get()),
      bNews(0),
      pTab(tab),
      pTabStrip(tabStrip),
      state{0, 0, 1, 0},
      iPanelIndex(panelIndex) {
    Init();
}

SidePanel::~SidePanel() {
    // The tab may have been claimed by another panel since, and that link has to survive.
    if (pTab != nullptr && pTab->GetPanel() == this) pTab->SetPanel(nullptr);
}

void SidePanel::Init() {
    closeButton.SetCallback(MakeMemberCallback(this, &SidePanel::Collapse));
    SetPlacement(kSidePanelPlacement);
    // This replaces whatever panel the tab was built with.
    if (pTab != nullptr) pTab->SetPanel(this);
}

void SidePanel::ForgetTab(SidePanelTab* tab) {
    if (pTab == tab) pTab = nullptr;
}

// A plain panel has no news, so its tab blinks only if a subclass overrides this.
bool SidePanel::HasNews() { return false; }

void SidePanel::Expand() {
    SetAlpha(255);
    pBody->SetVisible(true);
    state.bCollapsed = 0;
    if (pTab != nullptr) pTab->SetVisible(false);
    // The strip is arranged after the tab has changed, so that it works from the tab's new
    // visibility.
    if (pTabStrip != nullptr) pTabStrip->Arrange();
    SetVisible(true);
    bNews = 0;
    StoreState();
}

void SidePanel::Collapse() {
    pBody->SetVisible(false);
    if (pTab != nullptr) pTab->SetVisible(true);
    state.bCollapsed = 1;
    if (pTabStrip != nullptr) pTabStrip->Arrange();
    // Blinking may have stopped on the attention skin, and OnTick sets no skin when there is no
    // news.
    if (pTab != nullptr) pTab->SetSkin(&g_normalTabSkin);
    SetVisible(false);
    StoreState();
}

// Leaves bCollapsed and the stored preferences as they are, so hiding does not count as
// collapsing.
void SidePanel::HideWithTab() {
    ShowImmediately(false);
    if (pTab != nullptr) pTab->SetVisible(false);
}

// Written for the profile, though panels are always built collapsed.
void SidePanel::StoreState() {
    const int32_t record = SidePanelStateRecord(iPanelIndex);
    if (record < 0 || g_pProfileManager == nullptr) return;
    // The whole record is read first so that the other panels and preferences keep their values.
    ProfilePreferences prefs = g_pProfileManager->GetPreferences();
    prefs.panels[record] = state;
    g_pProfileManager->SetPreferences(prefs);
}

void SidePanel::PlaceCloseButton() {
    const Margins& out = GetFrameSkin() != nullptr ? GetFrameSkin()->outerMargins : Margins{0, 0, 0, 0};
    const Point size = GetSize();
    // The area inside the frame's margins: a 200 by 100 panel with margins of 8 leaves 184 by 84,
    // starting at 8, 8.
    BoxLayout layout(Rect{out.iLeft, out.iTop, size.iX - out.iLeft - out.iRight, size.iY - out.iTop - out.iBottom},
                     kLayoutVertical);
    layout.AddWidgetAligned(&closeButton, kAlignTop | kAlignRight);
    layout.Arrange();
}
