// The game screen's information panels: a framed window that is either open
// or collapsed to a small tab in the screen's tab strip. A collapsed panel's
// tab blinks while the panel has something the player has not seen.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "framework/widgets/button.h"
#include "framework/widgets/popup_window.h"
#include "game/save_block.h"

class BoxLayout;
class SidePanel;

// Panel indices; the move-list (2) and replay (3) panels name theirs in
// screens/move_list_panel.h.
constexpr int32_t kSidePanelCoach = 0;
constexpr int32_t kSidePanelThinking = 1;
constexpr int32_t kSidePanelCount = 4;

// Centred at the bottom of the game screen.
constexpr int32_t kSidePanelPlacement = 36;
// Half a blink period of a tab whose panel has news.
constexpr int32_t kTabBlinkMs = 400;

// The preference record that keeps a panel's state (the fourth panel's
// record is the fifth, as the save file has it); -1 for no panel.
int32_t SidePanelStateRecord(int32_t panelIndex);

class SidePanelTab : public CallbackButton {
public:
    // The panel may follow: a side panel built with this tab claims it.
    SidePanelTab(Widget* owner, const String& caption, ButtonSkin* skin, SidePanel* panel);
    ~SidePanelTab() override;

    void OnTick(int32_t elapsedMs) override;

    void SetPanel(SidePanel* panel) { pPanel = panel; }
    SidePanel* GetPanel() const { return pPanel; }
    int32_t GetBlinkMs() const { return iBlinkMs; }
    bool IsBlinkOn() const { return bBlinkOn != 0; }

private:
    void OnTapped();

    SidePanel* pPanel;
    int32_t iBlinkMs;
    uint8_t bBlinkOn;
};

// Built before the window so that it can be one of the window's children.
struct SidePanelCloseButton {
    SidePanelCloseButton();
    CallbackButton closeButton;
};

class SidePanel : private SidePanelCloseButton, public PopupWindow {
public:
    SidePanel(Widget* owner, const String& title, const ChildList* body, SidePanelTab* tab, BoxLayout* tabStrip,
              int32_t panelIndex);
    ~SidePanel() override;

    virtual bool HasNews();

    void Expand();
    void Collapse();
    void HideWithTab();
    void StoreState();
    void PlaceCloseButton();
    // A tab that is going away.
    void ForgetTab(SidePanelTab* tab);

    bool IsCollapsed() const { return state.bCollapsed != 0; }
    const PanelState& GetState() const { return state; }
    int32_t GetPanelIndex() const { return iPanelIndex; }
    SidePanelTab* GetTab() const { return pTab; }
    CallbackButton& GetCloseButton() { return closeButton; }
    bool GetNewsFlag() const { return bNews != 0; }

protected:
    // Set by a subclass when it has something unread.
    uint8_t bNews;

private:
    void Init();

    SidePanelTab* pTab;
    BoxLayout* pTabStrip;
    PanelState state;
    int32_t iPanelIndex;
};
