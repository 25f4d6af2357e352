/*
 * Gives the game's states their behaviour and supplies the factory that makes them. A start state
 * fills the shared session from the profile's settings or a stored game, creates and seats the
 * players, sets the clock, starts the session and moves on to kGameStatePlaying, all within its
 * Enter. A game ends either through the playing state's clock check or through the session's hook,
 * and both pass a result code to the game-over state. That state records and saves the result on
 * its first tick, then shows the results. The states share the global session, profile manager and
 * message box, so the order of steps matters.
 */
#include "screens/game_states.h"

#include <new>

#include "framework/resources/savedata.h"
#include "framework/resources/text_table.h"
#include "framework/widgets/message_box.h"
#include "game/championship.h"
#include "game/computer_player.h"
#include "game/game_session.h"
#include "game/game_settings.h"
#include "game/human_player.h"
#include "game/music_player.h"
#include "game/pgn_files.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "game/snapshot.h"
#include "game/statistics.h"
#include "screens/app_root.h"
#include "screens/game_library_screen.h"
#include "screens/game_screen.h"
#include "screens/intro_screen.h"
#include "screens/page_switcher.h"

namespace {

String Text(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

// Called from an Enter, this nests inside the machine's running SetState: the next state has been
// entered by the time it returns. The parameter is passed on as a bare pointer and must stay valid
// until the target's Enter has read it.
void SetState(int32_t state, void* parameter = nullptr) {
    if (g_pGameStateMachine != nullptr) g_pGameStateMachine->SetState(state, parameter);
}

void SelectPage(int32_t page) {
    if (g_pPageSwitcher != nullptr) g_pPageSwitcher->Select(page);
}

void PlayMusic(int32_t track) {
    if (g_pMusicPlayer != nullptr) g_pMusicPlayer->Play(track);
}

void ApplyPreferences() {
    if (g_pProfileManager != nullptr) g_pProfileManager->ApplyPreferences();
}

// Without a profile manager the defaults stand in, so callers get a filled record either way.
ModeSettings ModeSettingsOf(int32_t mode) {
    if (g_pProfileManager != nullptr) return g_pProfileManager->GetModeSettings(mode);
    ModeSettings s;
    s.SetDefault();
    return s;
}

ProfileSummary CurrentSummary() {
    return g_pProfileManager != nullptr ? g_pProfileManager->GetCurrentSummary() : ProfileSummary();
}

ProfileSummary PartnerSummary() {
    return g_pProfileManager != nullptr ? g_pProfileManager->GetPartnerSummary() : ProfileSummary();
}

// Every start state sets all four switches, so nothing a replay or another
// mode left behind reaches the next game.
void SetDisplaySwitches(GameSettings& settings, const ModeSettings& mode) {
    settings.bShowLastMove = mode.bShowLastMove ? 1 : 0;
    settings.bShowLegalTargets = mode.bShowLegalTargets ? 1 : 0;
    // Selection and check marking do not depend on the profile; they are on for every game that
    // comes through here.
    settings.bShowSelection = settings.bShowCheck = 1;
}

// The cast leaves a seat alone when it is empty or its player is not a HumanPlayer.
void SetIdentity(Player* player, const ProfileSummary& summary) {
    if (HumanPlayer* human = dynamic_cast<HumanPlayer*>(player)) human->SetIdentity(summary);
}

// The board shows the current profile's side at the bottom. Starting a game
// turns a flipped board back, so the turn is made once the game has begun.
void FaceHumanSide(GameSession& session, bool humanPlaysWhite) {
    // FlipBoard toggles, so it is called only when the board faces the wrong way. With the human
    // playing black the wanted value is 1: a bFlipped of 0 causes a flip, a 1 does not.
    if (session.bFlipped != (humanPlaysWhite ? 0 : 1)) session.FlipBoard();
}

// Call after CreatePlayers, because it writes into the player objects, and after
// settings.iOpponentIndex is set, because the computer player takes its opponent from there.
void SeatAgainstComputer(GameSession& session, bool humanPlaysWhite) {
    SetIdentity(humanPlaysWhite ? session.pWhitePlayer : session.pBlackPlayer, CurrentSummary());
    Player* computer = humanPlaysWhite ? session.pBlackPlayer : session.pWhitePlayer;
    if (ComputerPlayer* cpu = dynamic_cast<ComputerPlayer*>(computer))
        cpu->iOpponentIndex = session.pSettings->iOpponentIndex;
}

// The current profile takes the side named by the flag and the partner profile the other. The
// players must already have been created.
void SeatTwoHumans(GameSession& session, bool currentPlaysWhite) {
    SetIdentity(session.pWhitePlayer, currentPlaysWhite ? CurrentSummary() : PartnerSummary());
    SetIdentity(session.pBlackPlayer, currentPlaysWhite ? PartnerSummary() : CurrentSummary());
}

// A bad record in the save data falls back to the first club opponent.
int32_t OpponentIndex(int32_t stored) { return stored >= 0 && stored < kClubOpponentCount ? stored : 0; }

// Reads iOpponentIndex, so the index has to be stored and range-checked before this call.
void LoadOpponent(GameSettings& settings) { LoadedOpponent::Load(&settings.opponent, settings.iOpponentIndex); }

void ShowImportFailed() {
    if (g_pMessageBox == nullptr) return;
    g_pMessageBox->Reset();
    g_pMessageBox->SetText(Text(kTextImportFailed));
    g_pMessageBox->SetConfirmButton(Text(kTextStateOk), nullptr);
    g_pMessageBox->Open();
}

void ShowGameOverDialog(int32_t code) {
    if (g_pGameScreen != nullptr) g_pGameScreen->ShowGameOver(code);
}

// The results box's closed callback: shows the dialog once, and lets itself
// go first, so nothing of it is touched afterwards.
class ShowGameOverOnClose : public Callback {
public:
    explicit ShowGameOverOnClose(int32_t code) : iCode(code) {}
    int32_t Invoke(intptr_t) override {
        // The code is copied to the stack because iCode goes away with the object on the next
        // line.
        const int32_t code = iCode;
        if (g_pMessageBox != nullptr) g_pMessageBox->ClearClosedCallback();  // deletes this
        ShowGameOverDialog(code);
        return 1;
    }

private:
    int32_t iCode;
};

// Where the session's game-over road leaves its code for the state.
int32_t s_iRoadCode = 0;

// The machine hands on a pointer, so the code needs storage that outlives this call.
// GameStateGameOver::Enter copies the value at once, so a later result may overwrite it.
void EnterGameOverFromRoad(int32_t code) {
    s_iRoadCode = code;
    if (g_pGameStateMachine != nullptr) g_pGameStateMachine->SetState(kGameStateGameOver, &s_iRoadCode);
}

}  // namespace

// Returns an index into the text table, for example 109 for a stalemate, or 0 when the result has
// no message. Resignations and agreed draws give 0; the game-over state sends them straight to the
// dialog.
int32_t GameOverMessageText(int32_t code) {
    switch (code) {
        case kResultWhiteMates: return 112;
        case kResultBlackMates: return 105;
        case kResultStalemate: return 109;
        case kResultRepetition: return 108;
        case kResultFiftyMoves: return 102;
        case kResultKingsOnly: return 107;
        case kResultMoveLimit: return 101;
        case kResultBlackWins: return 110;
        case kResultWhiteWins: return 103;
        case kResultWhiteTimeout: return 36;
        case kResultBlackTimeout: return 26;
        default: return 0;
    }
}

int32_t GameStateIntro::Enter(GameState*, void* parameter) {
    SelectPage(kPageIntro);
    // The parameter must point to an IntroScreen, as the cast checks nothing. With null the page
    // is shown but no intro is started.
    if (parameter != nullptr) static_cast<IntroScreen*>(parameter)->Start();
    return 1;
}

// A damaged save file was found at start: told once, over the menus.
static void TellSaveFileNotice() {
    const SaveFileNotice notice = TakeSaveFileNotice();
    if (notice == kSaveNoticeNone || g_pMessageBox == nullptr) return;
    // Drops a callback left by an earlier use of the shared box, so that closing this notice
    // cannot trigger it.
    g_pMessageBox->ClearClosedCallback();
    g_pMessageBox->Reset();
    g_pMessageBox->SetTitle(Text(kTextSaveNoticeTitle));
    g_pMessageBox->SetText(Text(notice == kSaveNoticeBackupLoaded ? kTextSaveFromBackup : kTextSaveStartedAfresh));
    g_pMessageBox->SetConfirmButton(Text(kTextStateOk), nullptr);
    g_pMessageBox->Open();
}

int32_t GameStateMenus::Enter(GameState*, void*) {
    PlayMusic(kMenuMusicTrack);
    SelectPage(kPageMenus);
    // The game's images go only after the menu page has been selected. GameStatePlaying::Enter
    // keeps the same order the other way round.
    UnloadGameImages();
    TellSaveFileNotice();
    return 1;
}

int32_t GameStatePlaying::Enter(GameState*, void*) {
    PlayMusic(0);
    // Rearms the time-out check in Tick for the new stay in this state.
    bTimeOutBoxShown = 0;
    bSecondFlag = 0;
    SelectPage(kPageGame);
    UnloadMenuImages();
    return 1;
}

// Ends the game when the clock has run out, at most once per stay. Without time forfeit an expired
// clock changes nothing and play goes on.
int32_t GameStatePlaying::Tick() {
    GameSession* session = g_pGameSession;
    if (session == nullptr || !session->clock.bExpired || bTimeOutBoxShown) return 1;
    if (!session->clock.bTimeForfeit) return 1;
    bTimeOutBoxShown = 1;
    // The side to move is the one charged with the time-out: with black to move the code is
    // kResultBlackTimeout. The code is kept in a member because the next state receives its
    // address.
    iTimeoutCode = session->Board().IsBlackToMove() ? kResultBlackTimeout : kResultWhiteTimeout;
    SetState(kGameStateGameOver, &iTimeoutCode);
    return 1;
}

int32_t GameStateStartNewGameLocalVSHuman::Enter(GameState*, void*) {
    GameSession* session = g_pGameSession;
    if (session == nullptr) return 1;
    GameSettings& settings = *session->pSettings;
    settings.iGameMode = kGameModeVsHuman;
    ApplyPreferences();
    // The 1 opens a bulk change for the listeners and the 0 below closes it; each path through a
    // start state has to pair the two.
    session->NotifyBulkChange(1);
    session->Board().ResetToStartPosition();
    settings.iWhiteType = settings.iBlackType = kPlayerHuman;
    settings.bFromSavedGame = 0;
    session->NotifyBulkChange(0);
    // The order here is fixed: player types first, then the player objects, then the identities
    // written into them.
    session->CreatePlayers();

    const ModeSettings mode = ModeSettingsOf(kGameModeVsHuman);
    SetDisplaySwitches(settings, mode);
    settings.CaptureStart(mode);
    const bool currentPlaysWhite = mode.bHumanPlaysWhite != 0;
    SeatTwoHumans(*session, currentPlaysWhite);

    session->clock.Start(mode.iClock, mode.bIncrement != 0, mode.bTimeForfeit != 0);
    session->Start();
    FaceHumanSide(*session, currentPlaysWhite);
    // Comes last, since the playing state is entered during this call and should find the session
    // already started.
    SetState(kGameStatePlaying);
    return 1;
}

// iMode chooses the settings record and the game mode, so the same steps serve exhibition games as
// well as ordinary games against the computer.
int32_t GameStateStartNewGameLocalVSComputer::Enter(GameState*, void*) {
    GameSession* session = g_pGameSession;
    if (session == nullptr) return 1;
    GameSettings& settings = *session->pSettings;
    if (iMode == kGameModeExhibition) settings.bFromSavedGame = 0;
    settings.iGameMode = iMode;
    session->Board().ResetToStartPosition();
    const ModeSettings mode = ModeSettingsOf(iMode);
    ApplyPreferences();
    session->NotifyBulkChange(1);

    // A stored index outside 0 to kClubOpponentCount - 1 becomes 0. The checked value stays in the
    // settings, where both LoadOpponent and SeatAgainstComputer read it, so the loaded opponent
    // and the computer player agree.
    settings.iOpponentIndex = OpponentIndex(mode.iOpponent);
    LoadOpponent(settings);
    SetDisplaySwitches(settings, mode);
    settings.bFromSavedGame = 0;

    const bool humanPlaysWhite = mode.bHumanPlaysWhite != 0;
    settings.iWhiteType = humanPlaysWhite ? kPlayerHuman : kPlayerComputer;
    settings.iBlackType = humanPlaysWhite ? kPlayerComputer : kPlayerHuman;

    session->NotifyBulkChange(0);
    session->CreatePlayers();
    settings.CaptureStart(mode);
    SeatAgainstComputer(*session, humanPlaysWhite);

    session->clock.Start(mode.iClock, mode.bIncrement != 0, mode.bTimeForfeit != 0);
    session->Start();
    FaceHumanSide(*session, humanPlaysWhite);
    SetState(kGameStatePlaying);
    return 1;
}

// Starts the next championship game. It follows the steps of a game against the computer, but the
// ladder decides the human's colour and the clock is fixed. Without a profile manager there is no
// ladder, and nothing is started.
int32_t GameStateStartNewGameChessClubChampionship::Enter(GameState*, void*) {
    GameSession* session = g_pGameSession;
    if (session == nullptr || g_pProfileManager == nullptr) return 1;
    GameSettings& settings = *session->pSettings;
    ChampionshipLadder& ladder = g_pProfileManager->Ladder();
    settings.iGameMode = kGameModeChampionship;
    settings.bFromSavedGame = 0;
    settings.iLadderLevel = Ladder::GetLevel(ladder);
    settings.iGameNumber = 0;
    Ladder::ResetOutcome(ladder);

    session->Board().ResetToStartPosition();
    ModeSettings mode = ModeSettingsOf(kGameModeChampionship);
    ApplyPreferences();
    session->NotifyBulkChange(1);

    settings.iOpponentIndex = OpponentIndex(mode.iOpponent);
    LoadOpponent(settings);
    SetDisplaySwitches(settings, mode);

    const bool humanPlaysBlack = Ladder::HumanPlaysBlack(ladder);
    // The ladder's colour replaces the one in the profile and is written back, so the stored
    // settings match the game being played.
    mode.bHumanPlaysWhite = humanPlaysBlack ? 0 : 1;
    g_pProfileManager->SetModeSettings(kGameModeChampionship, mode);

    settings.iWhiteType = humanPlaysBlack ? kPlayerComputer : kPlayerHuman;
    settings.iBlackType = humanPlaysBlack ? kPlayerHuman : kPlayerComputer;

    session->NotifyBulkChange(0);
    session->CreatePlayers();
    settings.CaptureStart(mode);
    SeatAgainstComputer(*session, !humanPlaysBlack);

    // No increment and time forfeit on, whatever the profile's settings say, so
    // GameStatePlaying::Tick can end a championship game on time.
    session->clock.Start(kChampionshipClock, false, true);
    session->Start();
    FaceHumanSide(*session, !humanPlaysBlack);
    SetState(kGameStatePlaying);
    return 1;
}

// Continues a stored game. The parameter must point to a SavedGameEntry; its slot selects both the
// game record and the mode settings saved with it.
int32_t GameStateStartLoadGame::Enter(GameState*, void* parameter) {
    GameSession* session = g_pGameSession;
    if (session == nullptr || g_pProfileManager == nullptr || parameter == nullptr) return 1;
    // Copied, so the later steps do not depend on the caller's object.
    const SavedGameEntry entry = *static_cast<const SavedGameEntry*>(parameter);
    const int32_t slot = entry.iSavedGameSlot;
    SavedGameRecord* record = g_pProfileManager->GetSavedGame(slot);
    ModeSettings* stored = g_pProfileManager->GetSavedGameModeSettings(slot);
    GameSettings& settings = *session->pSettings;
    GameSnapshot snapshot;
    // The snapshot is filled only from a used record. The test below checks its conditions from
    // left to right, so LoadSnapshot is not reached with an unfilled one.
    if (record != nullptr && record->IsUsed()) snapshot.TakeFromSavedGame(*record);
    // A slot that is empty or whose game does not load gives no game.
    if (record == nullptr || stored == nullptr || !record->IsUsed() || !session->Board().LoadSnapshot(snapshot)) {
        // Settings, clock and mode settings have not been written yet on this path.
        ShowImportFailed();
        SetState(kGameStateMenuMain);
        return 1;
    }

    // The slot number doubles as the game mode. The game-over state relies on this when it frees
    // the slot by iGameMode.
    settings.iGameMode = slot;
    settings.bFromSavedGame = 1;
    settings.savedGame = entry;
    g_pProfileManager->OnSavedGameLoaded(entry);
    // Restored from the record instead of started afresh, so the game goes on with its saved
    // clock.
    session->clock.Restore(record->clock);

    // Taken by value before the write-back, because stored points to data held by the profile
    // manager.
    const ModeSettings mode = *stored;
    g_pProfileManager->SetModeSettings(slot, mode);

    session->NotifyBulkChange(1);
    SetDisplaySwitches(settings, mode);
    const bool humanPlaysWhite = mode.bHumanPlaysWhite != 0;
    const bool twoHumans = slot == kGameModeVsHuman;
    // Only a game against the computer has an opponent to load; in the two-player slot both sides
    // are human and the opponent index is left as it was.
    if (!twoHumans) {
        settings.iOpponentIndex = OpponentIndex(mode.iOpponent);
        LoadOpponent(settings);
        settings.iWhiteType = humanPlaysWhite ? kPlayerHuman : kPlayerComputer;
        settings.iBlackType = humanPlaysWhite ? kPlayerComputer : kPlayerHuman;
    } else {
        settings.iWhiteType = settings.iBlackType = kPlayerHuman;
    }
    session->NotifyBulkChange(0);
    session->CreatePlayers();
    ApplyPreferences();
    settings.CaptureStart(mode);
    if (twoHumans)
        SeatTwoHumans(*session, humanPlaysWhite);
    else
        SeatAgainstComputer(*session, humanPlaysWhite);

    session->Start();
    FaceHumanSide(*session, humanPlaysWhite);
    SetState(kGameStatePlaying);
    return 1;
}

// Loads a recorded game for viewing, with a ViewerPlayer on each side. The bulk change opened at
// the top is closed on the successful and the failed path alike.
int32_t GameStateStartImportGame::Enter(GameState*, void* parameter) {
    GameSession* session = g_pGameSession;
    if (session == nullptr) return 1;
    GameSettings& settings = *session->pSettings;
    settings.iGameMode = kGameModeReplay;
    session->NotifyBulkChange(1);
    session->Board().ResetToStartPosition();
    PgnTags tags;

    // Stays 0 when there is no parameter or iHistoric is neither 0 nor 1, so those cases end in
    // the same failure message as a game that does not load.
    int32_t loaded = 0;
    if (const ImportGameParameter* game = static_cast<const ImportGameParameter*>(parameter)) {
        if (game->iHistoric == 0)
            loaded = PgnGameFiles::LoadReplay(session->Board(), &tags, game->title);
        else if (game->iHistoric == 1)
            loaded = PgnGameFiles::LoadHistoricGame(session->Board(), &tags, game->title);
    }

    if (loaded) {
        session->Board().RedoAll();
        settings.iWhiteType = settings.iBlackType = kPlayerViewer;
        // A replay has no use for move aids, so only the check marking stays on.
        settings.bShowLastMove = settings.bShowLegalTargets = settings.bShowSelection = 0;
        settings.bShowCheck = 1;
        settings.bFromSavedGame = 0;
        session->NotifyBulkChange(0);
        session->CreatePlayers();
        // The name is set only when the loaded game has the tag; otherwise the viewer keeps the
        // name it was created with.
        if (ViewerPlayer* white = dynamic_cast<ViewerPlayer*>(session->pWhitePlayer))
            if (const char* name = tags.Get(PgnTags::kWhite)) white->SetName(String(name));
        if (ViewerPlayer* black = dynamic_cast<ViewerPlayer*>(session->pBlackPlayer))
            if (const char* name = tags.Get(PgnTags::kBlack)) black->SetName(String(name));
        // With time forfeit off, GameStatePlaying::Tick cannot end a replay on time.
        session->clock.Start(0, false, false);
        ApplyPreferences();
        session->Start();
        SetState(kGameStatePlaying);
    } else {
        ShowImportFailed();
        SetState(kGameStateMenuMain);
        session->NotifyBulkChange(0);
    }
    // Reached on both paths, and only after the player names have been read from the tags.
    tags.Free();
    return 1;
}

// Only notes the result; the work waits for the first Tick, when the machine has finished the
// state change. The code is copied, so the caller's storage is not needed later. A null parameter
// counts as kResultNone.
int32_t GameStateGameOver::Enter(GameState*, void* parameter) {
    bPending = 1;
    bDone = 0;
    iResult = parameter != nullptr ? *static_cast<const int32_t*>(parameter) : kResultNone;
    return 1;
}

int32_t GameStateGameOver::Tick() {
    // Tick runs every frame, but bDone lets the recording and the boxes happen once per entry.
    if (!bPending || bDone) return 1;
    GameSession* session = g_pGameSession;
    if (session != nullptr) {
        GameSettings& settings = *session->pSettings;
        // For a continued game iGameMode is also its slot number, so this frees the slot it was
        // loaded from.
        if (settings.bFromSavedGame == 1) {
            // A continued game frees its save slot.
            if (g_pProfileManager != nullptr) g_pProfileManager->ClearSavedGame(settings.iGameMode);
            settings.bFromSavedGame = 0;
        }
        session->Suspend();
        if (g_pProfileManager != nullptr) RecordGameResult(*g_pProfileManager, *session, iResult);
    }
    bDone = 1;
    // Runs after the slot is freed and the result recorded, so both changes are part of what is
    // saved.
    SaveDataNow();

    // These results come from the players' own decision, so the message box is skipped and the
    // dialog opens directly. Clearing the callback keeps an older one from opening the dialog
    // again.
    if (iResult == kResultWhiteResigns || iResult == kResultBlackResigns || iResult == kResultDrawAgreed) {
        ShowGameOverDialog(iResult);
        if (g_pMessageBox != nullptr) g_pMessageBox->ClearClosedCallback();
        return 1;
    }
    if (g_pMessageBox == nullptr) {
        ShowGameOverDialog(iResult);
        return 1;
    }
    g_pMessageBox->Reset();
    g_pMessageBox->SetTitle(Text(kTextGameOverTitle));
    const int32_t message = GameOverMessageText(iResult);
    // With no message for the result, the box shows just its title and button.
    if (message != 0) g_pMessageBox->SetText(Text(message));
    g_pMessageBox->SetDraggable(true);
    g_pMessageBox->SetConfirmButton(Text(kTextStateOk), nullptr);
    // The dialog has to wait until the player closes this box. The box holds the callback until
    // ClearClosedCallback deletes it, which the callback does itself when invoked.
    g_pMessageBox->SetClosedCallback(new (std::nothrow) ShowGameOverOnClose(iResult));
    g_pMessageBox->Open();
    return 1;
}

int32_t GameStateConnectionLost::Enter(GameState*, void*) {
    // Each lost connection starts unacknowledged, even if an earlier one was confirmed.
    bAcknowledged = 0;
    if (g_pMessageBox == nullptr) return 1;
    g_pMessageBox->ClearClosedCallback();
    g_pMessageBox->Reset();
    g_pMessageBox->SetTitle(Text(kTextConnectionLostTitle));
    g_pMessageBox->SetText(Text(kTextConnectionLost));
    g_pMessageBox->SetConfirmButton(Text(kTextStateNo), nullptr);
    // The callback points back to this state object; Leave removes it so that the box does not
    // keep it for later uses.
    g_pMessageBox->SetClosedCallback(MakeMemberCallback(this, &GameStateConnectionLost::OnClosed));
    g_pMessageBox->Open();
    return 1;
}

// Also takes the box down when the state changes before the player has closed it.
int32_t GameStateConnectionLost::Leave(GameState*) {
    if (g_pMessageBox == nullptr) return 1;
    g_pMessageBox->SetVisible(false);
    g_pMessageBox->ClearClosedCallback();
    return 1;
}

void GameStateConnectionLost::OnClosed() { bAcknowledged = 1; }

// The factory handed to the state machine. Null is a valid answer: the machine then uses a
// GameStateDefault, which also covers a failed allocation here.
GameState* CreateGameState(int32_t number) {
    switch (number) {
        case kGameStateIntro: return new (std::nothrow) GameStateIntro(number);
        case kGameStateMenus: return new (std::nothrow) GameStateMenus(number);
        case kGameStatePlaying: return new (std::nothrow) GameStatePlaying(number);
        case kGameStateStartNewGameLocalVSHuman: return new (std::nothrow) GameStateStartNewGameLocalVSHuman(number);
        case kGameStateStartNewGameLocalVSComputer:
            return new (std::nothrow) GameStateStartNewGameLocalVSComputer(number);
        case kGameStateStartNewGameChessClubExhibition:
            return new (std::nothrow) GameStateStartNewGameChessClubExhibition(number);
        case kGameStateStartNewGameChessClubChampionship:
            return new (std::nothrow) GameStateStartNewGameChessClubChampionship(number);
        // These five numbers share one class, and each object still carries its own number.
        case kGameStateStartNewGameOnlineLANJoin:
        case kGameStateStartNewGameOnlineLANHost:
        case kGameStateStartNewGameOnlineZone:
        case kGameStateStartTutorial:
        case kGameStateEndTutorial: return new (std::nothrow) GameStateNotEntered(number);
        case kGameStateStartImportGame: return new (std::nothrow) GameStateStartImportGame(number);
        case kGameStateStartLoadGame: return new (std::nothrow) GameStateStartLoadGame(number);
        case kGameStateGameOver: return new (std::nothrow) GameStateGameOver(number);
        case kGameStateConnectionLost: return new (std::nothrow) GameStateConnectionLost(number);
        default: return nullptr;
    }
}

// Connects the session's results to the game-over state. It needs to run before the first game can
// end other than by GameStatePlaying::Tick, which goes to that state directly.
void InstallGameOverRoad() { SetGameOverHook(&EnterGameOverFromRoad); }
