/*
 * Steps a loaded game back and forth, by hand or by timer, with the slider as the single point of
 * control. The jump buttons and OnTick only set the slider's value; OnSliderChanged then moves the
 * board view and rebuilds the text. OnNewGame sets the slider's range and rewinds, while
 * OnBulkChange refreshes the move texts after the board has been reloaded.
 */
#include "screens/replay_panel.h"

#include "framework/resources/asset_catalogue.h"
#include "game/game_session.h"
#include "game/game_settings.h"
#include "game/profile_manager.h"
#include "screens/board_view.h"
#include "screens/ui_skins.h"

namespace {

Image* PanelImage(int32_t index) { return g_pImages != nullptr ? g_pImages->Get(index) : nullptr; }

// Used as a temporary in the SidePanel initialiser, it lives until that constructor returns, so
// the pointer from Get stays valid throughout the call.
struct ReplayChildren {
    ReplayChildren(Widget* a, Widget* b, Widget* c, Widget* d, Widget* e, Widget* f) : list{a, b, c, d, e, f} {}
    const ChildList* Get() const { return &list; }
    ChildList list;
};

}  // namespace

// As the first base of ReplayPanel, this part is built before SidePanel receives the widgets'
// addresses and destroyed after SidePanel is gone.
ReplayPanelParts::ReplayPanelParts()
    : text(kReplayLinesPerPage),
      slider(nullptr, kMoveSliderLength, &g_replaySliderLook, 0, 0),
      firstButton(nullptr, &g_panelButtonSkin, PanelImage(kImageFirstMove)),
      lastButton(nullptr, &g_panelButtonSkin, PanelImage(kImageLastMove)),
      playToggle(nullptr, &g_panelButtonSkin, &g_panelButtonSkin, MovePanelText(kTextReplayStopped)),
      playButton(nullptr, &g_panelButtonSkin, PanelImage(kImagePlay)) {}

ReplayPanel::ReplayPanel(Widget* owner, SidePanelTab* tab, BoxLayout* tabStrip)
    : ReplayPanelParts(),
      SidePanel(owner, MovePanelText(kTextReplayPanelTitle),
                ReplayChildren(&text.textBox, &slider, &firstButton, &lastButton, &playToggle, &playButton).Get(),
                tab, tabStrip, kSidePanelReplay),
      pSession(nullptr),
      pSettings(nullptr),
      pBoardView(nullptr),
      bPlaying(0),
      iCurrent(0),
      uElapsedMs(0),
      row(kLayoutHorizontal),
      column(kLayoutVertical) {
    slider.SetCallback(MakeMemberCallback(this, &ReplayPanel::OnSliderChanged));
    firstButton.SetCallback(MakeMemberCallback(this, &ReplayPanel::OnFirst));
    lastButton.SetCallback(MakeMemberCallback(this, &ReplayPanel::OnLast));
    playToggle.SetCallback(MakeMemberCallback(this, &ReplayPanel::OnPlayToggled));
    playButton.SetCallback(MakeMemberCallback(this, &ReplayPanel::OnPlayButton));
    // The play button stays hidden and gets no place in Arrange; its click would merely flip the
    // toggle.
    playButton.SetVisible(false);
    Arrange();
}

ReplayPanel::~ReplayPanel() {
    if (pSession != nullptr) Detach(pSession);
}

// Fills the member layouts, so it runs once, from the constructor; a second call would add every
// widget again.
void ReplayPanel::Arrange() {
    row.iSpacing = 3;
    row.AddWidget(&firstButton);
    row.AddWidget(&slider);
    row.AddWidget(&lastButton);
    column.AddWidget(&text.textBox);
    column.AddSpacer(3);
    column.AddLayout(&row);
    column.AddSpacer(3);
    column.AddWidget(&playToggle);
    column.Arrange();
    Relayout();
    PlaceCloseButton();
    SetOpensWithParent(false);
}

void ReplayPanel::Attach(GameSession* session, GameSettings* settings, BoardView* boardView) {
    if (pSession != nullptr) Detach(pSession);
    pSession = session;
    pSettings = settings;
    pBoardView = boardView;
    // The qualified name is needed because the three-argument Attach hides the listener's own.
    GameListener::Attach(session);
}

int32_t ReplayPanel::CurrentMove() const { return pSession != nullptr ? pSession->Board().MoveNumber() : 0; }

// Marks the position by the board's move number, not iCurrent, so the board must have moved before
// this is called.
void ReplayPanel::BuildText() {
    const int32_t current = CurrentMove();
    text.Show(BuildMoveListText(moveTexts, current), current);
    const bool any = moveTexts.GetCount() != 0;
    slider.SetEnabled(any);
    firstButton.SetEnabled(any);
    lastButton.SetEnabled(any);
}

int32_t ReplayPanel::OnSliderChanged(int32_t value) {
    // Reaching the last move ends automatic play: the toggle goes off, and OnPlayToggled clears
    // bPlaying.
    if (value == slider.GetMax()) playToggle.SetState(false);
    iCurrent = value;
    if (pBoardView != nullptr) pBoardView->GoToMove(value);
    BuildText();
    return 1;
}

void ReplayPanel::OnFirst() { slider.SetValue(0); }

void ReplayPanel::OnLast() { slider.SetValue(slider.GetMax()); }

int32_t ReplayPanel::OnPlayToggled(int32_t on) {
    bPlaying = on != 0 ? 1 : 0;
    playToggle.SetCaption(MovePanelText(bPlaying ? kTextReplayPlaying : kTextReplayStopped));
    return 1;
}

void ReplayPanel::OnPlayButton() { playToggle.SetState(!playToggle.IsOn()); }

void ReplayPanel::OnTick(int32_t elapsedMs) {
    SidePanel::OnTick(elapsedMs);
    if (!bPlaying) return;
    uElapsedMs += static_cast<uint32_t>(elapsedMs);
    // A long frame can owe several steps: 4500 ms gives two and leaves 500 for the next tick.
    // Exactly 2000 gives none yet, as the comparison is strict.
    while (uElapsedMs > kReplayStepMs) {
        slider.SetValue(iCurrent + 1);
        uElapsedMs -= kReplayStepMs;
    }
}

void ReplayPanel::OnNewGame(GameSession* session) {
    if (session == nullptr || session != pSession) return;
    if (pSettings == nullptr || pSettings->iGameMode != kGameModeReplay) return;
    moveTexts.RebuildFromSession(*session);
    // The board's move number serves as the game's length, which holds only while the board stands
    // at its last move. The range must therefore be set before the slider rewinds to 0.
    slider.SetMax(CurrentMove());
    slider.SetValue(0);
    BuildText();
    playToggle.SetState(false);
}

void ReplayPanel::OnBulkChange(int32_t begin) {
    // A nonzero value announces the start of a bulk change, when the board is about to be
    // replaced; the texts are rebuilt only at its end.
    if (begin != 0 || pSession == nullptr) return;
    if (g_pProfileManager != nullptr) moveTexts.SetNotation(g_pProfileManager->GetPreferences().iNotation);
    moveTexts.Rebuild(pSession->Board());
    BuildText();
}
