/*
 * Assembles the panel from the inside out: text view, box around it, then the side panel that
 * lists the box as its body.
 */
#include "screens/thinking_panel.h"

#include "framework/widgets/rich_text_box.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

ThinkingPanelParts::ThinkingPanelParts()
    : textView(nullptr, &g_scrollBarLook, &kThinkingPanelStyle),
      view{&textView},
      textBox(nullptr, &g_innerPanelFrameSkin, &view),
      body{&textBox} {
    RichTextBox* text = textView.GetTextBox();
    for (int32_t column = 0; column < 3; ++column) text->SetTabStop(column, kThinkingColumn);
    textView.SetWidth(kThinkingTextWidth);
    textView.SetLinesPerPage(kThinkingTextLines);
    textView.SetPosition(Point{0, 0});
    // The box is laid out only now, after the view has its width, line count and position, so it
    // fits the final size.
    textBox.Relayout();
}

ThinkingPanel::ThinkingPanel(Widget* owner, SidePanelTab* tab, BoxLayout* tabStrip)
    : ThinkingPanelParts(), SidePanel(owner, String(u"THINKING"), &body, tab, tabStrip, kSidePanelThinking) {
    SetDraggable(true);
    // Sized with the box showing; the box then waits for the panel to open.
    Relayout();
    PlaceCloseButton();
    // Set before hiding, so the box comes back with its panel.
    textBox.SetOpensWithParent(true);
    textBox.ShowImmediately(false);
}

ThinkingPanel::~ThinkingPanel() {}
