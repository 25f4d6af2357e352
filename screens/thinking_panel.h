// The thinking panel: an empty text pane titled "THINKING". Every game mode
// hides it; nothing writes into it.
#pragma once

#include <cstdint>

#include "framework/widgets/popup_window.h"
#include "framework/widgets/scroll_view.h"
#include "screens/side_panel.h"

constexpr int32_t kThinkingTextWidth = 200;
constexpr int32_t kThinkingTextLines = 3;
constexpr int32_t kThinkingColumn = 100;

// Built before the panel so that the panel can list them.
struct ThinkingPanelParts {
    ThinkingPanelParts();

    ScrollTextView textView;
    ChildList view;
    PopupWindow textBox;
    ChildList body;
};

class ThinkingPanel : private ThinkingPanelParts, public SidePanel {
public:
    ThinkingPanel(Widget* owner, SidePanelTab* tab, BoxLayout* tabStrip);
    ~ThinkingPanel() override;

    ScrollTextView& GetTextView() { return textView; }
    PopupWindow& GetTextBox() { return textBox; }
};
