/*
 * Runs the screen on which a game is played: it lays out board, player panels, side panels with
 * their tabs, and toolbar, then links them to one game session. The mode number picks a table row
 * that decides which panels and buttons appear. Toolbar presses arrive through member callbacks
 * and act on the session or open the shared message box, whose confirm button calls an
 * On...Confirmed method. News comes back through the listener methods, which update names, turn
 * markers, buttons and sounds. Agreed draws and resignations go through GameOver to the state
 * machine, and ShowGameOver fills and opens the closing dialog.
 */
#include "screens/game_screen.h"

#include "framework/graphics/canvas.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/layout.h"
#include "framework/resources/text_table.h"
#include "framework/widgets/callback.h"
#include "framework/widgets/message_box.h"
#include "game/computer_player.h"
#include "game/game_session.h"
#include "game/game_settings.h"
#include "game/game_sounds.h"
#include "game/players.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "screens/app_root.h"
#include "screens/board_view.h"
#include "screens/game_state_machine.h"
#include "screens/ui_skins.h"

// One row per mode, with the mode number in column 0. Columns 1, 2, 4 and 6 drive the move list,
// coach, thinking and replay panels, where 2 removes the panel together with its tab. Columns 7 to
// 12 drive the buttons in ApplyModeToolbar's order: 0 usable, 1 shown but disabled, 2 hidden. Row
// 7, for example, keeps just the replay tab, and hides resign, draw and take-back.
const int32_t kModeVisibilityTable[kGameModeCount][kModeColumns] = {
    {0, 0, 0, 2, 2, 2, 2, 0, 0, 0, 0, 0, 1, 0},
    {1, 0, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 1, 0},
    {2, 0, 0, 2, 2, 2, 2, 0, 0, 0, 0, 0, 1, 0},
    {3, 0, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 2, 0},
    {4, 0, 2, 0, 2, 2, 2, 2, 0, 0, 0, 0, 2, 2},
    {5, 0, 2, 0, 2, 2, 2, 2, 0, 0, 0, 0, 2, 2},
    {6, 2, 2, 2, 2, 0, 2, 0, 0, 1, 2, 2, 2, 0},
    {7, 2, 2, 2, 2, 2, 0, 0, 0, 0, 2, 2, 2, 0},
};

namespace {

// This and the two helpers below give an empty string, a null image or an empty rectangle when
// their table is not there, so the parts can be constructed without it.
String Text(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

Image* PackImage(int32_t index) { return g_pImages != nullptr ? &(*g_pImages)[index] : nullptr; }

Rect LayoutRect(int32_t index) { return g_pLayoutRects != nullptr ? g_pLayoutRects->aRects[index] : Rect{0, 0, 0, 0}; }

}  // namespace

// The two player panels hold each other's address, so whichever is constructed first gets a
// pointer to one that does not exist yet. Their constructors may store that pointer but must not
// use it.
GameScreenParts::GameScreenParts()
    : background(nullptr, Point{0, 0}, PackImage(kGameScreenBackground)),
      pBoardView(new BoardView(nullptr)),
      coachTab(nullptr, Text(kTextCoachTab), &g_normalTabSkin, nullptr),
      coachPanel(nullptr, &coachTab, &tabStrip),
      thinkingTab(nullptr, Text(kTextThinkingTab), &g_normalTabSkin, nullptr),
      thinkingPanel(nullptr, &thinkingTab, &tabStrip),
      moveListTab(nullptr, Text(kTextMovesTab), &g_normalTabSkin, nullptr),
      moveListPanel(nullptr, &moveListTab, &tabStrip),
      replayTab(nullptr, Text(kTextMovesTab), &g_normalTabSkin, nullptr),
      replayPanel(nullptr, &replayTab, &tabStrip),
      apPanels{&coachPanel, &thinkingPanel, &moveListPanel, &replayPanel},
      outerRow(kLayoutHorizontal),
      tabStrip(kLayoutHorizontal),
      toolbar(nullptr),
      gameOverDialog(nullptr),
      optionsScreen(nullptr, 0, 0, true),
      whitePanel(nullptr, LayoutRect(kWhitePlayerPanelRect), true, &blackPanel),
      blackPanel(nullptr, LayoutRect(kBlackPlayerPanelRect), false, &whitePanel),
      promotionDialog(nullptr),
      children{&background,    pBoardView,      &blackPanel,   &whitePanel,   &moveListPanel, &coachPanel,
               &thinkingPanel, &replayPanel,    &optionsScreen, &promotionDialog, &moveListTab, &coachTab,
               &thinkingTab,   &replayTab,      &toolbar,      &gameOverDialog} {}

// The board view is the one part made with new, so it is deleted here. The destructor body of
// GameScreen has run by then and has taken the view off the session's listeners.
GameScreenParts::~GameScreenParts() { delete pBoardView; }

// The session pointer is taken once and kept, so a later change of g_pGameSession is not noticed,
// and the session must outlive the screen because the destructor still calls it. An iLastSound of
// -1 means that no sound has been asked for yet.
GameScreen::GameScreen(Widget* owner)
    : GameScreenParts(), Screen(owner, kScreenRect, &children), iResultCode(0), bQuitAfterExit(false), iLastSound(-1),
      pSession(g_pGameSession) {
    GameSettings* settings = pSession != nullptr ? pSession->Settings() : g_pGameSettings;
    pBoardView->AttachGame(pSession, settings);
    moveListPanel.Attach(pSession, settings);
    replayPanel.Attach(pSession, settings, pBoardView);
    if (pSession != nullptr) pSession->AddListener(&coachPanel);

    // Placed now that they hang in the screen: centred on its bottom edge.
    for (SidePanel* panel : apPanels) panel->Relayout();

    toolbar.exitButton.SetCallback(MakeMemberCallback(this, &GameScreen::OnExit));
    toolbar.optionsButton.SetCallback(MakeMemberCallback(this, &GameScreen::OnOptions));
    toolbar.flipButton.SetCallback(MakeMemberCallback(this, &GameScreen::OnFlip));
    toolbar.takeBackButton.SetCallback(MakeMemberCallback(this, &GameScreen::OnTakeBack));
    toolbar.resignButton.SetCallback(MakeMemberCallback(this, &GameScreen::OnResign));
    toolbar.drawButton.SetCallback(MakeMemberCallback(this, &GameScreen::OnOfferDraw));

    pBoardView->SetVisible(false);
    optionsScreen.ShowImmediately(false);
    for (SidePanel* panel : apPanels) panel->ShowImmediately(false);
    gameOverDialog.ShowImmediately(false);
    promotionDialog.ShowImmediately(false);

    tabStrip.iSpacing = 3;
    tabStrip.iDefaultAlignment = kAlignBottom;
    tabStrip.AddWidget(&moveListTab);
    tabStrip.AddWidget(&coachTab);
    tabStrip.AddWidget(&thinkingTab);
    tabStrip.AddWidget(&replayTab);
    outerRow.iDefaultAlignment = kAlignBottom;
    outerRow.AddSpacer(7);
    // The tabs start to the right of the toolbar: 7 for its left margin, its own width, then a gap
    // of 3. The 7 must match the x given to toolbar.SetPosition below.
    outerRow.AddSpacer(toolbar.GetHandle().GetRect().iWidth);
    outerRow.AddSpacer(3);
    outerRow.AddLayoutAligned(&tabStrip, kAlignBottom);
    ArrangeTabs();
    toolbar.SetPosition(Point{7, 0});
    toolbar.SlideIn();

    if (pSession != nullptr) {
        pSession->AddListener(this);
        pSession->AddListener(&promotionDialog);
    }
}

// Takes off the listeners registered in the constructor as well as the three parts that were
// handed the session through their attach calls. A listener left behind would be called after its
// destruction.
GameScreen::~GameScreen() {
    if (pSession != nullptr) {
        pSession->RemoveListener(this);
        pSession->RemoveListener(&promotionDialog);
        pSession->RemoveListener(&coachPanel);
        pSession->RemoveListener(&moveListPanel);
        pSession->RemoveListener(&replayPanel);
        pSession->RemoveListener(pBoardView);
    }
}

GameSession* GameScreen::Session() const { return pSession; }

// The session's own settings come before the global ones; with neither, the mode is 0. Callers
// that index the table check the range themselves, since the value is returned unchecked.
int32_t GameScreen::Mode() const {
    const GameSettings* settings = pSession != nullptr ? pSession->Settings() : g_pGameSettings;
    return settings != nullptr ? settings->iGameMode : 0;
}

SidePanelTab& GameScreen::GetTab(int32_t panelIndex) {
    switch (panelIndex) {
        case kSidePanelCoach: return coachTab;
        case kSidePanelThinking: return thinkingTab;
        case kSidePanelMoveList: return moveListTab;
        default: return replayTab;
    }
}

void GameScreen::ShowGameOver(int32_t code) {
    gameOverDialog.Show(code);
    gameOverDialog.SetVisible(true);
}

void GameScreen::ApplyModePanels() {
    const int32_t mode = Mode();
    // A mode from a damaged record shows as a game against the computer.
    const int32_t* row = kModeVisibilityTable[mode >= 0 && mode < kGameModeCount ? mode : 0];
    row[2] == 2 ? coachPanel.HideWithTab() : coachPanel.Collapse();
    row[4] == 2 ? thinkingPanel.HideWithTab() : thinkingPanel.Collapse();
    row[1] == 2 ? moveListPanel.HideWithTab() : moveListPanel.Collapse();
    row[6] == 2 ? replayPanel.HideWithTab() : replayPanel.Collapse();
}

void GameScreen::ApplyModeToolbar() {
    const int32_t mode = Mode();
    const int32_t* row = kModeVisibilityTable[mode >= 0 && mode < kGameModeCount ? mode : 0];
    Button* buttons[kGameToolbarButtons] = {&toolbar.exitButton,   &toolbar.optionsButton, &toolbar.flipButton,
                                            &toolbar.resignButton, &toolbar.drawButton,    &toolbar.takeBackButton};
    // Button i reads column 7 + i, so the order of the array above is tied to the table. In mode 0
    // the take-back button (i = 5) reads column 12, finds 1, and is shown disabled until
    // OnMoveMade enables it.
    for (int32_t i = 0; i < kGameToolbarButtons; ++i) {
        buttons[i]->SetVisible(row[7 + i] != 2);
        buttons[i]->SetEnabled(row[7 + i] == 0);
    }
    toolbar.LayoutButtons();
}

// The row sizes itself to its contents and then sits on the bottom edge.
void GameScreen::ArrangeTabs() {
    // The strip lies inside the outer row, so it is arranged first; the row then measures the
    // strip's new size.
    tabStrip.Arrange();
    outerRow.Arrange();
    outerRow.SetOrigin(Point{0, kScreenHeight - outerRow.GetSize().iY});
}

// ---- widget operations

void GameScreen::OnPenDown(Point p) {
    if (gameOverDialog.IsVisible())
        gameOverDialog.OnPenDown(p);
    else if (optionsScreen.IsVisible())
        optionsScreen.OnPenDown(p);
    else if (promotionDialog.IsVisible())
        promotionDialog.OnPenDown(p);
    else
        Screen::OnPenDown(p);
}

// The order must match OnPenDown. The target is chosen afresh, so if the press opened or closed a
// dialog, the release goes to a different receiver.
void GameScreen::OnPenUp(Point p) {
    if (gameOverDialog.IsVisible())
        gameOverDialog.OnPenUp(p);
    else if (optionsScreen.IsVisible())
        optionsScreen.OnPenUp(p);
    else if (promotionDialog.IsVisible())
        promotionDialog.OnPenUp(p);
    else
        Screen::OnPenUp(p);
}

void GameScreen::OnTick(int32_t elapsedMs) {
    Screen::OnTick(elapsedMs);
    // A running replay goes on while its panel is collapsed.
    if (!replayPanel.IsVisible() && replayTab.IsVisible()) replayPanel.OnTick(elapsedMs);
    if (pSession == nullptr) return;
    whitePanel.SetClock(pSession->clock.white.iSecondsLeft);
    blackPanel.SetClock(pSession->clock.black.iSecondsLeft);
}

// Runs on hiding too, which needs no work. Each showing applies the mode again, so a side panel
// left open comes back collapsed. The tabs are arranged last because the mode decides which of
// them are present.
void GameScreen::OnVisibilityChanged() {
    if (!IsVisible()) return;
    pBoardView->SetVisible(true);
    moveListPanel.ScrollToEnd();
    ApplyModePanels();
    ApplyModeToolbar();
    toolbar.drawButton.SetEnabled(true);
    ArrangeTabs();
}

// ---- listener operations

void GameScreen::OnMoveMade(GameSession*, uint32_t, uint8_t) {
    toolbar.takeBackButton.SetEnabled(true);
    SetTurnMarkers();
}

void GameScreen::OnPositionChanged(GameSession*) {
    PlacePanels();
    SetTurnMarkers();
}

void GameScreen::OnBoardFlipped(GameSession*) { PlacePanels(); }

// A new board style moves the board, and the panels with it.
void GameScreen::OnBulkChange(int32_t begin) {
    if (begin == 0) PlacePanels();
}

// The take-back button stays disabled until a move is made. If either player is missing, both
// panels are cleared, so no name from the previous game remains.
void GameScreen::OnNewGame(GameSession* session) {
    toolbar.takeBackButton.SetEnabled(false);
    Player* white = session != nullptr ? session->pWhitePlayer : nullptr;
    Player* black = session != nullptr ? session->pBlackPlayer : nullptr;
    if (white != nullptr && black != nullptr) {
        whitePanel.SetName(white->GetName());
        whitePanel.SetDescription(white->GetDescription());
        blackPanel.SetName(black->GetName());
        blackPanel.SetDescription(black->GetDescription());
    } else {
        whitePanel.SetName(String());
        whitePanel.SetDescription(String());
        blackPanel.SetName(String());
        blackPanel.SetDescription(String());
    }
    PlacePanels();
    SetTurnMarkers();
    toolbar.SlideIn();
}

// The panels always get opposite places: white 0 and black 1, or the reverse on a flipped board.
void GameScreen::PlacePanels() {
    const bool flipped = pSession != nullptr && pSession->bFlipped != 0;
    whitePanel.Place(flipped ? 1 : 0);
    blackPanel.Place(flipped ? 0 : 1);
}

// Side 1 is white and side 0 black. With no session or no player to move, white carries the
// marker.
void GameScreen::SetTurnMarkers() {
    Player* toMove = pSession != nullptr ? pSession->GetPlayerToMove() : nullptr;
    whitePanel.SetTurn(toMove == nullptr || toMove->bSide == 1);
    blackPanel.SetTurn(toMove != nullptr && toMove->bSide == 0);
}

void GameScreen::OnAnimation(BoardView* view, const BoardAnimation* animation) {
    // The review board's animations are silent.
    if (view != pBoardView || animation == nullptr) return;
    // One sound per call, the first match winning. While the running flag is set, it is the
    // castling or the starting sound; otherwise check comes before capture, so a capture that
    // gives check plays just the check sound.
    const uint8_t f = animation->uFlags;
    if (f & kAnimationRunning)
        PlaySound(f & kMoveFlagCastling ? kSoundCastling : kSoundPieceStarts);
    else if (f & kMoveFlagCheck)
        PlaySound(kSoundCheck);
    else if (f & kMoveFlagCapture)
        PlaySound(kSoundCapture);
    else if (f & 0x10)
        PlaySound(kSoundMoveFlag4);
}

void GameScreen::PlaySound(int32_t entry) {
    // Recorded even when there is no player or sound table to play it.
    iLastSound = entry;
    if (g_pGameSoundPlayer != nullptr && g_pSounds != nullptr) g_pGameSoundPlayer->Play(g_pSounds->Get(entry));
}

// Reached through BroadcastTwoPass from OnOfferDraw or OnHumanDrawConfirmed. It acts only while
// the flag is 0 and leaves the flag as it is.
void GameScreen::OnDrawAccepted(uint8_t& flag) {
    if (flag == 0) GameOver(kResultDrawAgreed);
}

void GameScreen::OnDrawDeclined(uint8_t& flag) {
    if (flag != 0 || g_pMessageBox == nullptr) return;
    g_pMessageBox->Reset();
    g_pMessageBox->SetTitle(Text(kTextDrawDeclinedTitle));
    g_pMessageBox->SetText(Text(kTextDrawDeclined));
    g_pMessageBox->SetConfirmButton(Text(kTextBoxOk), nullptr);
    g_pMessageBox->Open();
}

void GameScreen::OnDrawOffered() {
    // The message box is shared, and Reset would wipe a question that is still open, so an offer
    // arriving then is dropped.
    if (g_pMessageBox == nullptr || g_pMessageBox->IsVisible()) return;
    g_pMessageBox->Reset();
    g_pMessageBox->SetTitle(Text(kTextOfferDrawTitle));
    g_pMessageBox->SetText(Text(kTextOfferDraw));
    g_pMessageBox->SetCancelButton(Text(kTextCancel), nullptr);
    g_pMessageBox->SetConfirmButton(Text(kTextConfirm), MakeMemberCallback(this, &GameScreen::OnDrawConfirmed));
    g_pMessageBox->Open();
}

int32_t GameScreen::OnDrawConfirmed() {
    GameOver(kResultDrawAgreed);
    return 1;
}

void GameScreen::GameOver(int32_t code) {
    // The state machine receives the code by address, so it is kept in a member and not in a local
    // that would end with this call.
    iResultCode = code;
    if (g_pGameStateMachine != nullptr) g_pGameStateMachine->SetState(kGameStateGameOver, &iResultCode);
}

void GameScreen::LeaveToMenus() {
    pBoardView->SetVisible(false);
    if (g_pGameStateMachine != nullptr) g_pGameStateMachine->SetState(kGameStateMenus);
}

// ---- toolbar actions

void GameScreen::OnExit() {
    if (!OpenExitQuestion(false)) LeaveToMenus();
}

// True means the question is open and the confirm callback will do the leaving; false means
// nothing was asked and the caller must leave by itself, as OnExit does. Modes without a save slot
// give false.
bool GameScreen::OpenExitQuestion(bool quitAfter) {
    const int32_t mode = Mode();
    if (!ProfileManager::HasSaveSlot(mode) || g_pMessageBox == nullptr) return false;
    // The callback takes no arguments, so the choice waits in a member. Setting it at each opening
    // also overwrites what a cancelled quit left behind.
    bQuitAfterExit = quitAfter;
    const bool used = g_pProfileManager != nullptr && g_pProfileManager->IsSavedGameUsed(mode);
    g_pMessageBox->Reset();
    g_pMessageBox->SetTitle(Text(kTextExitTitle));
    g_pMessageBox->SetText(Text(used ? kTextExitOverwrite : kTextExitUnsaved));
    g_pMessageBox->SetCancelButton(Text(kTextCancel), nullptr);
    g_pMessageBox->SetConfirmButton(Text(kTextConfirm), MakeMemberCallback(this, &GameScreen::OnExitConfirmed));
    g_pMessageBox->Open();
    return true;
}

int32_t GameScreen::OnExitConfirmed() {
    if (g_pProfileManager != nullptr) {
        g_pProfileManager->SaveCurrentGame(Mode());
        // On disk at once: a crash before the next write would lose the game.
        SaveDataNow();
    }
    if (bQuitAfterExit) {
        bQuitAfterExit = false;
        // Without an application root the quit falls through to the menus, so the screen is left
        // either way.
        if (AppRoot* root = AppRoot::Existing()) {
            root->OnQuitConfirmed();
            return 1;
        }
    }
    LeaveToMenus();
    return 1;
}

void GameScreen::OnOptions() { optionsScreen.SetVisible(true); }

void GameScreen::OnFlip() {
    if (pSession != nullptr) pSession->FlipBoard();
}

void GameScreen::OnTakeBack() {
    if (pSession == nullptr) return;
    // Taking moves back does not disable the button, so a press with no moves left ends here.
    if (pSession->clock.white.iMovesMade == 0 && pSession->clock.black.iMovesMade == 0) return;
    // After a loss on time the player is asked first, because taking back also lifts the forfeit.
    // Without a message box it happens at once.
    if (pSession->clock.bTimeForfeit == 0 || g_pMessageBox == nullptr) {
        OnTakeBackConfirmed();
        return;
    }
    g_pMessageBox->Reset();
    g_pMessageBox->SetTitle(Text(kTextTakeBackTitle));
    g_pMessageBox->SetText(Text(kTextTakeBack));
    g_pMessageBox->SetCancelButton(Text(kTextCancel), nullptr);
    g_pMessageBox->SetConfirmButton(Text(kTextConfirm), MakeMemberCallback(this, &GameScreen::OnTakeBackConfirmed));
    g_pMessageBox->Open();
}

int32_t GameScreen::OnTakeBackConfirmed() {
    TakeBackOne();
    return 1;
}

// Needs a session; OnTakeBack checks for one first. With the human to move against the computer,
// pass one undoes the reply, finds the computer to move and goes on; pass two undoes the human's
// move and stops. Between two humans, or while the computer is still to move, one pass is enough.
void GameScreen::TakeBackOne() {
    // At most two plies: the computer's reply, then the human's own move.
    for (int32_t ply = 0; ply < 2; ++ply) {
        BoardModel& board = pSession->Board();
        Player* mover = pSession->GetPlayerNotToMove();
        // A computer's first move stays.
        if (mover != nullptr && mover->iType == kPlayerComputer && board.MoveNumber() <= 1) break;
        // Read before Undo, which changes the side to move; the clock is given the side from
        // before the undo.
        const bool blackToMove = board.IsBlackToMove();
        // If there is nothing to undo, the loop ends before clock, view and move list are touched,
        // so they stay in step with the board.
        if (!board.Undo()) break;
        pSession->clock.SetTimeForfeit(false);
        pSession->clock.MoveTakenBack(blackToMove);
        board.HideMovesAfterCurrent();
        pBoardView->Resynchronise(true);
        pBoardView->MarkLastMoveOfBoard();
        moveListPanel.RemoveLastMove();
        Player* now = pSession->GetPlayerToMove();
        if (now == nullptr || now->iType != kPlayerComputer) break;
    }
    SetTurnMarkers();
}

void GameScreen::OnResign() {
    if (g_pMessageBox == nullptr) return;
    g_pMessageBox->Reset();
    g_pMessageBox->SetTitle(Text(kTextResignTitle));
    g_pMessageBox->SetText(Text(kTextResign));
    g_pMessageBox->SetCancelButton(Text(kTextCancel), nullptr);
    g_pMessageBox->SetConfirmButton(Text(kTextConfirm), MakeMemberCallback(this, &GameScreen::OnResignConfirmed));
    g_pMessageBox->Open();
}

int32_t GameScreen::OnResignConfirmed() {
    const int32_t mode = Mode();
    bool whiteResigns;
    // In mode 1 the side to move resigns: with black to move the result is kResultBlackResigns. In
    // the other modes the profile tells which colour the human plays, whoever is to move, and
    // white is assumed without a profile manager.
    if (mode == 1)
        whiteResigns = pSession == nullptr || !pSession->Board().IsBlackToMove();
    else
        whiteResigns = g_pProfileManager == nullptr || g_pProfileManager->GetModeSettings(mode).bHumanPlaysWhite != 0;
    GameOver(whiteResigns ? kResultWhiteResigns : kResultBlackResigns);
    return 1;
}

void GameScreen::OnOfferDraw() {
    if (pSession == nullptr) return;
    Player* computer = nullptr;
    if (pSession->pBlackPlayer != nullptr && pSession->pBlackPlayer->iType == kPlayerComputer)
        computer = pSession->pBlackPlayer;
    else if (pSession->pWhitePlayer != nullptr && pSession->pWhitePlayer->iType == kPlayerComputer)
        computer = pSession->pWhitePlayer;
    // A computer answers at once: a draw counter other than 0 declines. The answer goes to the
    // session's listeners, this screen among them, so OnDrawDeclined or OnDrawAccepted here does
    // the rest. With no computer in the game, the question below is put to the players.
    if (computer != nullptr) {
        const bool declines = static_cast<ComputerPlayer*>(computer)->iDrawCounter != 0;
        pSession->BroadcastTwoPass(declines ? &GameListener::OnDrawDeclined : &GameListener::OnDrawAccepted);
        return;
    }
    if (g_pMessageBox == nullptr) return;
    g_pMessageBox->Reset();
    g_pMessageBox->SetTitle(Text(kTextOfferDrawTitle));
    g_pMessageBox->SetText(Text(kTextOfferDraw));
    g_pMessageBox->SetCancelButton(Text(kTextCancel), nullptr);
    g_pMessageBox->SetConfirmButton(Text(kTextConfirm), MakeMemberCallback(this, &GameScreen::OnHumanDrawConfirmed));
    g_pMessageBox->Open();
}

// Unlike OnDrawConfirmed, which ends the game directly, this tells all listeners, and the game
// ends through this screen's own OnDrawAccepted.
int32_t GameScreen::OnHumanDrawConfirmed() {
    if (pSession != nullptr) pSession->BroadcastTwoPass(&GameListener::OnDrawAccepted);
    return 1;
}
