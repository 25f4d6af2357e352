// The in-game page: the board, the players' panels, the side panels with
// their tabs, the slide-in toolbar and the modal windows (options,
// promotion, game over). It routes the pen to whichever modal window is
// open, keeps the player panels current, plays the move sounds and runs
// the toolbar's six actions.
#pragma once

#include <cstdint>

#include "framework/widgets/box_layout.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/widget.h"
#include "game/game_listener.h"
#include "screens/coach_panel.h"
#include "screens/game_over_dialog.h"
#include "screens/move_list_panel.h"
#include "screens/options_screen.h"
#include "screens/player_panel.h"
#include "screens/promotion_dialog.h"
#include "screens/replay_panel.h"
#include "screens/side_panel.h"
#include "screens/thinking_panel.h"
#include "screens/toolbar.h"

class BoardView;

// The base of the game screen and the menu screen.
class Screen : public WidgetContainer {
public:
    Screen(Widget* owner, const Rect& rect, const ChildList* children) : WidgetContainer(owner, rect, children) {}
};

// Texts of the screen's boxes and tabs.
enum : int32_t {
    kTextCancel = 5,
    kTextBoxOk = 6,
    kTextConfirm = 8,
    kTextDrawDeclined = 19,
    kTextDrawDeclinedTitle = 20,
    kTextOfferDraw = 21,
    kTextOfferDrawTitle = 22,
    kTextExitUnsaved = 57,
    kTextExitTitle = 58,
    kTextExitOverwrite = 59,
    kTextResign = 85,
    kTextResignTitle = 86,
    kTextTakeBack = 94,
    kTextTakeBackTitle = 95,
    kTextCoachTab = 120,
    kTextMovesTab = 121,
    kTextThinkingTab = 129,
};

constexpr int32_t kGameScreenBackground = 123;
constexpr int32_t kWhitePlayerPanelRect = 6;
constexpr int32_t kBlackPlayerPanelRect = 4;

// Sound-table entries of the piece movements.
enum : int32_t {
    kSoundCapture = 1,
    kSoundCastling = 2,
    kSoundCheck = 4,
    kSoundMoveFlag4 = 5,
    kSoundPieceStarts = 7,
};

constexpr int32_t kGameModeCount = 8;
constexpr int32_t kModeColumns = 14;
// Per game mode: which panels (columns 1, 2, 4, 6: 2 hides panel and tab)
// and toolbar buttons (columns 7-12: 0 shown, 1 disabled, 2 hidden) show.
extern const int32_t kModeVisibilityTable[kGameModeCount][kModeColumns];

// Built before the container so that it can list them.
struct GameScreenParts {
    GameScreenParts();
    ~GameScreenParts();

    ImageWidget background;
    BoardView* pBoardView;
    SidePanelTab coachTab;
    CoachPanel coachPanel;
    SidePanelTab thinkingTab;
    ThinkingPanel thinkingPanel;
    SidePanelTab moveListTab;
    MoveListPanel moveListPanel;
    SidePanelTab replayTab;
    ReplayPanel replayPanel;
    // By panel index: coach, thinking, move list, replay.
    SidePanel* apPanels[kSidePanelCount];
    BoxLayout outerRow;
    BoxLayout tabStrip;
    GameToolbar toolbar;
    GameOverDialog gameOverDialog;
    OptionsScreen optionsScreen;
    PlayerPanel whitePanel;
    PlayerPanel blackPanel;
    PromotionDialog promotionDialog;
    ChildList children;
};

class GameScreen : private GameScreenParts, public Screen, public GameListener {
public:
    explicit GameScreen(Widget* owner);
    ~GameScreen() override;

    void ShowGameOver(int32_t code);
    void ApplyModePanels();
    void ApplyModeToolbar();

    void OnPenDown(Point p) override;
    void OnPenUp(Point p) override;
    void OnTick(int32_t elapsedMs) override;
    void OnVisibilityChanged() override;

    void OnMoveMade(GameSession* session, uint32_t move, uint8_t flags) override;
    void OnPositionChanged(GameSession* session) override;
    void OnBoardFlipped(GameSession* session) override;
    void OnBulkChange(int32_t begin) override;
    void OnNewGame(GameSession* session) override;
    void OnDrawOffered() override;
    void OnDrawAccepted(uint8_t& flag) override;
    void OnDrawDeclined(uint8_t& flag) override;
    void OnReserved1() override {}
    void OnReserved2() override {}
    void OnAnimation(BoardView* view, const BoardAnimation* animation) override;

    // The exit question with its offer to save; with quitAfter the program
    // quits once the game is saved (the desktop window's close button).
    // False when the mode has no save slot, so there is nothing to offer.
    bool OpenExitQuestion(bool quitAfter);

    // The toolbar's actions.
    void OnExit();
    void OnOptions();
    void OnFlip();
    void OnTakeBack();
    void OnResign();
    void OnOfferDraw();

    BoardView* GetBoardView() const { return pBoardView; }
    CoachPanel& GetCoachPanel() { return coachPanel; }
    ThinkingPanel& GetThinkingPanel() { return thinkingPanel; }
    MoveListPanel& GetMoveListPanel() { return moveListPanel; }
    ReplayPanel& GetReplayPanel() { return replayPanel; }
    SidePanelTab& GetTab(int32_t panelIndex);
    GameToolbar& GetToolbar() { return toolbar; }
    GameOverDialog& GetGameOverDialog() { return gameOverDialog; }
    OptionsScreen& GetOptionsScreen() { return optionsScreen; }
    PlayerPanel& GetWhitePanel() { return whitePanel; }
    PlayerPanel& GetBlackPanel() { return blackPanel; }
    PromotionDialog& GetPromotionDialog() { return promotionDialog; }
    const BoxLayout& GetTabStrip() const { return tabStrip; }
    // The sound-table entry played last (-1: none yet).
    int32_t GetLastSound() const { return iLastSound; }

private:
    // The box confirmations; each lets the box close.
    int32_t OnExitConfirmed();
    int32_t OnTakeBackConfirmed();
    int32_t OnResignConfirmed();
    int32_t OnDrawConfirmed();
    int32_t OnHumanDrawConfirmed();

    void TakeBackOne();
    void PlacePanels();
    void SetTurnMarkers();
    void ArrangeTabs();
    void GameOver(int32_t code);
    void LeaveToMenus();
    void PlaySound(int32_t entry);
    GameSession* Session() const;
    int32_t Mode() const;

    // Stays valid for the game-over state, which reads it on entering.
    int32_t iResultCode;
    bool bQuitAfterExit;
    int32_t iLastSound;
    GameSession* pSession;
};
