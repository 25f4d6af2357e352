// The replay panel, the one panel of replay mode: the loaded game's moves,
// a slider over them, jumps to the first and last move, and a toggle that
// lets the game play by itself one move every two seconds.
#pragma once

#include <cstdint>

#include "framework/widgets/box_layout.h"
#include "screens/move_list_panel.h"

class BoardView;

// One automatic step per this much frame time.
constexpr uint32_t kReplayStepMs = 2000;

struct ReplayPanelParts {
    ReplayPanelParts();

    MoveTextBox text;
    ScrollBar slider;
    ImageButton firstButton;
    ImageButton lastButton;
    ToggleButton playToggle;
    ImageButton playButton;
};

class ReplayPanel : private ReplayPanelParts, public SidePanel, public GameListener {
public:
    ReplayPanel(Widget* owner, SidePanelTab* tab, BoxLayout* tabStrip);
    ~ReplayPanel() override;

    void Attach(GameSession* session, GameSettings* settings, BoardView* boardView);
    void BuildText();

    void OnTick(int32_t elapsedMs) override;

    void OnNewGame(GameSession* session) override;
    void OnBulkChange(int32_t begin) override;

    const MoveTextList& GetMoveTexts() const { return moveTexts; }
    ScrollTextView& GetTextView() { return text.textView; }
    PopupWindow& GetTextBox() { return text.textBox; }
    ScrollBar& GetSlider() { return slider; }
    ImageButton& GetFirstButton() { return firstButton; }
    ImageButton& GetLastButton() { return lastButton; }
    ToggleButton& GetPlayToggle() { return playToggle; }
    ImageButton& GetPlayButton() { return playButton; }
    bool IsPlaying() const { return bPlaying != 0; }
    int32_t GetCurrent() const { return iCurrent; }
    uint32_t GetElapsedMs() const { return uElapsedMs; }

private:
    int32_t OnSliderChanged(int32_t value);
    void OnFirst();
    void OnLast();
    int32_t OnPlayToggled(int32_t on);
    void OnPlayButton();
    int32_t CurrentMove() const;
    void Arrange();

    MoveTextList moveTexts;
    GameSession* pSession;
    GameSettings* pSettings;
    BoardView* pBoardView;
    uint8_t bPlaying;
    int32_t iCurrent;
    uint32_t uElapsedMs;
    BoxLayout row;
    BoxLayout column;
};
