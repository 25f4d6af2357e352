// The coach panel, where the game talks to the player: remarks when the
// evaluation swings, hints on request and a greeting at each new game, in a
// speech bubble beside the coach's portrait, with the hint button below.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "framework/widgets/button.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/widgets/scroll_view.h"
#include "game/game_listener.h"
#include "screens/side_panel.h"

// Texts of the coach panel.
constexpr int32_t kTextHintUnratedTitle = 10;
constexpr int32_t kTextHintUnratedQuestion = 11;
constexpr int32_t kTextHintCancel = 5;
constexpr int32_t kTextHintConfirm = 8;
constexpr int32_t kTextHintButton = 37;
constexpr int32_t kTextCoachGreeting = 38;
constexpr int32_t kTextHintThinking = 39;
constexpr int32_t kTextCoachPanelTitle = 40;

constexpr int32_t kCoachImage = 1;
constexpr int32_t kCoachPortrait = 44;
constexpr int32_t kCoachTextWidth = 200;
constexpr int32_t kCoachTextLines = 3;
// The bubble around the text, and the tail that reaches past its layout
// rectangle towards the coach.
constexpr Margins kCoachBubbleAroundText{8, 15, 8, 16};
constexpr Point kCoachTextInBubble{8, 8};
constexpr int32_t kCoachBubbleTailRight = 15;
constexpr int32_t kCoachBubbleTailBottom = 8;
constexpr int32_t kCoachHintGap = 5;

class CoachBubble : public SlicedBackground {
public:
    explicit CoachBubble(Widget* owner);
    ~CoachBubble() override;
    // Less the tail, so that the coach's picture sits beside the bubble.
    Rect GetRect() const override;
};

// Built before the panel so that the panel can list them.
struct CoachPanelParts {
    CoachPanelParts();

    // Built as the other panels' text views are, but never shown.
    ScrollTextView spareView;
    ChildList spare;
    PopupWindow spareBox;
    CoachBubble bubble;
    ImageWidget coachImage;
    ImageWidget portrait;
    RichTextBox messageText;
    CallbackButton hintButton;
    ChildList body;
};

class CoachPanel : private CoachPanelParts, public SidePanel, public GameListener {
public:
    CoachPanel(Widget* owner, SidePanelTab* tab, BoxLayout* tabStrip);
    ~CoachPanel() override;

    void ShowMessage(const String& text);

    bool HasNews() override;
    void OnTick(int32_t elapsedMs) override;

    void OnMoveMade(GameSession* session, uint32_t move, uint8_t flags) override;
    void OnNewGame(GameSession* session) override;
    void OnEvalRose(const String& comment) override;
    void OnEvalFell(const String& comment) override;
    void OnHintReady(const String& hint) override;

    // The hint button's action (asks first in a rated game).
    void OnHintButton();

    bool IsUnread() const { return bUnread != 0; }
    CoachBubble& GetBubble() { return bubble; }
    ImageWidget& GetCoachImage() { return coachImage; }
    ImageWidget& GetPortrait() { return portrait; }
    RichTextBox& GetMessageText() { return messageText; }
    CallbackButton& GetHintButton() { return hintButton; }

private:
    void RequestHint();

    uint8_t bUnread;
};
