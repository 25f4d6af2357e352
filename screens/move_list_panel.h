// The move-list side panel: the moves of the game being played as numbered
// text, the move that led to the shown position set off in its own style.
// A navigation row and a review board are built beside it but never shown.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "framework/widgets/button.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/scroll_bar.h"
#include "framework/widgets/scroll_view.h"
#include "framework/widgets/toggle_button.h"
#include "game/game_listener.h"
#include "game/notation.h"
#include "screens/review_board.h"
#include "screens/side_panel.h"

class GameSession;
class GameSettings;

// Panel indices of the game screen's side panels.
constexpr int32_t kSidePanelMoveList = 2;
constexpr int32_t kSidePanelReplay = 3;

// Texts of the move panels.
constexpr int32_t kTextMoveListBoxTitle = 136;
constexpr int32_t kTextMoveListPanelTitle = 137;
constexpr int32_t kTextReplayPanelTitle = 84;
constexpr int32_t kTextReplayPlaying = 80;
constexpr int32_t kTextReplayStopped = 81;

// Pack images of the navigation buttons.
constexpr int32_t kImageFirstMove = 16;
constexpr int32_t kImageLastMove = 17;
constexpr int32_t kImagePlay = 107;

// Geometry of the move text.
constexpr int32_t kMoveTextWidth = 178;
constexpr int32_t kMoveListLinesPerPage = 11;
constexpr int32_t kReplayLinesPerPage = 4;
constexpr int32_t kMoveNumberColumn = 24;
constexpr int32_t kMoveColumn = 70;
constexpr int32_t kMoveSliderLength = 150;
// Style slots of the move text: the current move, then the moves after it.
constexpr int32_t kCurrentMoveSlot = 1;
constexpr int32_t kNormalMoveSlot = 2;

// A text of the text table (empty without one).
const String& MovePanelText(int32_t index);

// The numbered move text of the list: one line per move number, number and
// the two plies in three tab columns, the ply that produced move number
// `current` between the style switches to slot 1 and slot 2.
String BuildMoveListText(const MoveTextList& moves, int32_t current);

// The scroll value that puts the current move's line third from the top.
inline int32_t MoveListScrollValue(int32_t current) { return (current - 1) / 2 - 2; }

// The move text in its framed box, shared by both move panels.
struct MoveTextBox {
    explicit MoveTextBox(int32_t linesPerPage);
    // Gives the text to the view, then scrolls to the current move.
    void Show(const String& text, int32_t current);

    ScrollTextView textView;
    PopupWindow textBox;
};

// Built before the panel's container so that it can list them.
struct MoveListPanelParts {
    MoveListPanelParts();

    MoveTextBox text;
    // Never among the panel's children.
    ScrollBar slider;
    ImageButton firstButton;
    ImageButton lastButton;
    ImageButton playButton;
    ToggleButton playToggle;
    ReviewBoardPanel reviewPanel;
};

class MoveListPanel : private MoveListPanelParts, public SidePanel, public GameListener {
public:
    MoveListPanel(Widget* owner, SidePanelTab* tab, BoxLayout* tabStrip);
    ~MoveListPanel() override;

    void Attach(GameSession* session, GameSettings* settings);
    void BuildText();
    // The game screen's take-back.
    void RemoveLastMove();
    // When the game screen is shown.
    void ScrollToEnd();

    void OnMoveMade(GameSession* session, uint32_t move, uint8_t flags) override;
    void OnNewGame(GameSession* session) override;
    void OnBulkChange(int32_t begin) override;

    const MoveTextList& GetMoveTexts() const { return moveTexts; }
    ScrollTextView& GetTextView() { return text.textView; }
    PopupWindow& GetTextBox() { return text.textBox; }
    ScrollBar& GetSlider() { return slider; }
    ImageButton& GetFirstButton() { return firstButton; }
    ImageButton& GetLastButton() { return lastButton; }
    ReviewBoardView& GetReviewBoard() { return reviewPanel.GetView(); }
    ReviewBoardPanel& GetReviewPanel() { return reviewPanel; }
    GameSession* GetSession() const { return pSession; }

private:
    int32_t OnSliderChanged(int32_t value);
    int32_t CurrentMove() const;

    MoveTextList moveTexts;
    GameSession* pSession;
    GameSettings* pSettings;
};
