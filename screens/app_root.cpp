/*
 * Builds, runs and tears down the root widget together with the pages, message box, audio and game
 * services behind it. CreateObjects makes the services in a fixed order, since later ones use what
 * earlier ones publish in globals; the AppRoot constructor then publishes audio, adds the pages
 * and enters the intro state. The shell reaches the single root through a table of hooks. A tick
 * passes from the state machine and music to the current page, message box and overlay; pen input
 * goes to one of those three, keys to the page. A confirmed quit exports the profile before the
 * save block returns to file order.
 */
#include "screens/app_root.h"

#include <cstdlib>
#include <new>

#include "engine/book_files.h"
#include "framework/graphics/canvas.h"
#include "framework/platform/app_shell.h"
#include "framework/resources/data_blobs.h"
#include "framework/resources/text_table.h"
#include "framework/widgets/button.h"
#include "framework/widgets/callback.h"
#include "framework/widgets/popup_window.h"
#include "game/engine_controller.h"
#include "game/game_session.h"
#include "game/game_settings.h"
#include "game/notation.h"
#include "game/profile_export.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "screens/drop_down.h"
#include "screens/game_screen.h"
#include "screens/game_states.h"
#include "screens/intro_screen.h"
#include "screens/main_menu.h"
#include "screens/page_switcher.h"
#include "screens/piece_set.h"
#include "screens/portraits.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

// Published once the screen is built, and cleared just before it is deleted so that code run by
// its destructor no longer finds it here.
GameScreen* g_pGameScreen = nullptr;

namespace {

constexpr GameStateFactory kStateFactory = CreateGameState;

AppRootStepObserver s_observer = nullptr;
// Set near the end of the AppRoot constructor and cleared at the end of the destructor. While it
// is null, the close and quit hooks and the free ShowOverlay do nothing.
AppRoot* s_pRoot = nullptr;
// The root lives in static storage through placement new, so it is ended by an explicit destructor
// call and must never be passed to delete.
alignas(AppRoot) unsigned char s_rootStorage[sizeof(AppRoot)];

void Note(AppRootStep step) {
    if (s_observer) s_observer(step);
}

// Gives an empty string while no text table is loaded.
String Text(int32_t index) { return g_pTexts ? g_pTexts->Get(index) : String(); }

// ---- Profile manager hooks

void ApplyPreferencesHook(const ProfilePreferences& prefs, int32_t pieceSet) {
    // This call and the one at the end bracket the writes to the settings; an early return added
    // between them would leave the session inside the bulk change.
    if (g_pGameSession) g_pGameSession->NotifyBulkChange(1);
    if (GameSettings* settings = g_pGameSettings) {
        const int32_t mode = settings->iGameMode;
        const bool animate = prefs.bAnimateMoves != 0 && mode != kGameModeTutorial && mode != kGameModeReplay;
        // With animation off, or in tutorial and replay, the time becomes 1 rather than 0. A
        // preference of 300 ms gives 300 in the other modes.
        settings->iAnimationTime = animate ? prefs.iAnimationMs : 1;
        // A style that names no set keeps the one shown: the board needs one.
        if (const PieceSet* set = g_pPieceSetBank ? g_pPieceSetBank->GetSet(pieceSet) : nullptr)
            settings->pPieceSet = set;
    }
    if (g_pGameSession) g_pGameSession->NotifyBulkChange(0);
}

void ApplyVolumesHook(int32_t soundVolume, int32_t musicVolume) {
    // PublishAudio sets these pointers after the hooks are installed, so each one is checked
    // before use.
    if (g_pEffectChannel) g_pEffectChannel->SetVolume(soundVolume);
    if (g_pGameSoundPlayer) g_pGameSoundPlayer->SetVolume(soundVolume);
    MusicPlayer* music = g_pMusicPlayer;
    if (music == nullptr) return;
    music->SetVolume(musicVolume);
    // The fades aim at the slider's volume, and music switched off stays off
    // through every later change of track.
    const AudioOptions audio = g_pProfileManager ? g_pProfileManager->GetAudioOptions() : AudioOptions();
    // With a profile manager the switch and the volume are separate, so music can be on at volume
    // 0. Without one, the volume decides: 0 means off.
    const bool on = g_pProfileManager ? audio.bMusicOn != 0 : musicVolume != 0;
    music->SetMusicOptions(g_pProfileManager ? audio.uMusicVolume : musicVolume, on);
    if (!on)
        music->Stop();
    else
        music->Resume();
}

void ApplyPanelAnimationHook(bool on) { g_bAnimatePopups = on ? 1 : 0; }

void FillSavedGameHook(SavedGameRecord* record, int32_t) {
    // With no session the record is left untouched.
    if (g_pGameSession && record) g_pGameSession->SaveToRecord(record);
}

// ---- The engine's books are two data blobs of the pack

PackEntry* BookEntry(int32_t handle) {
    // The entry is looked up on each request and not cached. An unknown handle or absent pack
    // gives null, which the callers below turn into 0 bytes.
    if (g_pDataBlobs == nullptr) return nullptr;
    if (handle == kHostHandleBookT) return g_pDataBlobs->Get(kBookTBlob);
    if (handle == kHostHandleBookB) return g_pDataBlobs->Get(kBookBBlob);
    return nullptr;
}

uint32_t BookSize(void*, int32_t handle) {
    PackEntry* entry = BookEntry(handle);
    return entry ? entry->GetStoredSize() : 0;
}

uint32_t BookRead(void*, int32_t handle, uint32_t offset, void* dst, uint32_t n) {
    PackEntry* entry = BookEntry(handle);
    if (entry == nullptr || dst == nullptr) return 0;
    const uint32_t size = entry->GetStoredSize();
    // This must come before the clamp: with offset past size, the unsigned size - offset would
    // wrap to a huge number.
    if (offset >= size) return 0;
    // Cuts a read that runs past the end: size 100, offset 90 and n 20 leave n at 10.
    if (n > size - offset) n = size - offset;
    PackEntryStream stream(entry);
    stream.Seek(offset);
    // All or nothing: the clamped count if the stream delivers it, otherwise 0.
    return stream.Read(dst, n) ? n : 0;
}

const HostBookBackend kBookBackend = {BookSize, BookRead, nullptr};

// ---- Shell hooks

Widget* InstanceHook(ShellContext* context) { return AppRoot::Instance(context); }
bool CanCloseHook() { return AppRoot::CanClose(); }
// Goes through Existing, as QuitHook does, so a request that arrives without a root is ignored.
// InstanceHook is the one that creates the root.
void CloseButtonHook() {
    if (AppRoot* root = AppRoot::Existing()) root->OnCloseButton();
}

void QuitHook() {
    if (AppRoot* root = AppRoot::Existing()) root->AskQuit();
}

// Handed to the shell by address, so the table has to keep static lifetime.
const AppHooks kAppHooks = {InstanceHook, CanCloseHook, nullptr, CloseButtonHook};

// Runs at exit. The destructor clears s_pRoot itself, so a root that has already gone is not
// destroyed twice.
void DestroyAppRoot() {
    if (s_pRoot == nullptr) return;
    AppRoot* root = s_pRoot;
    root->~AppRoot();
}

}  // namespace

void SetAppRootStepObserver(AppRootStepObserver observer) { s_observer = observer; }

const AppHooks& GetAppRootHooks() { return kAppHooks; }
void RegisterAppRootHooks() { RegisterAppHooks(&kAppHooks); }

// ---- Creation

AppRootParts::AppRootParts(GameStateFactory factory)
    : pEngineController(nullptr),
      pPieceSetBank(nullptr),
      pIntroScreen(nullptr),
      pMenuScreen(nullptr),
      pGameScreen(nullptr),
      pCurrentOverlay(nullptr),
      pOverlaySlot(nullptr),
      messageBox((CreateObjects(this, factory), nullptr), &g_browserFrameSkin, &kValueStyle, &g_backButtonSkin,
                 &g_startButtonSkin),
      iPreviousTime(0),
      bTicked(false),
      children{pGameScreen, pMenuScreen, pIntroScreen, &messageBox, pOverlaySlot} {}

// Runs ahead of the message box: the pages come first.
void AppRootParts::CreateObjects(AppRootParts* parts, GameStateFactory factory) {
    // This function is called from a comma expression inside the initialiser of messageBox. The
    // pointers in parts have been set to null by then, and children, which copies them, is filled
    // afterwards. The declaration order of the members decides this, not the order of the
    // initialiser list, so moving a member can break it.
    g_pPageSwitcher = new PageSwitcher();
    Note(kRootPageSwitcher);
    // The shell read the block as the file holds it; outside input is
    // repaired before anything reads it.
    SaveBlockToHostOrder();
    // Needs the block in host order, so it follows the conversion, and it precedes the
    // ProfileManager, which is given the same block.
    ValidateSaveBlock(g_pSaveBlock);
    Note(kRootSaveBlockHostOrder);
    BuildMenuSheets();
    Note(kRootMenuSheets);
    // In place before the engine controller is built, and removed only after the controller is
    // deleted.
    HostSetBookBackend(&kBookBackend);
    parts->pEngineController = new EngineController();
    Note(kRootEngineController);
    g_pGameSettings = new GameSettings();
    Note(kRootGameSettings);
    parts->pPieceSetBank = new PieceSetBank();
    g_pPieceSetBank = parts->pPieceSetBank;
    Note(kRootPieceSetBank);
    // Starting values, set before the session receives the settings pointer. Selecting a profile
    // further down may replace the animation time and piece set through ApplyPreferencesHook.
    g_pGameSettings->iAnimationTime = kDefaultAnimationTime;
    g_pGameSettings->pPieceSet = parts->pPieceSetBank->GetSet(kDefaultPieceSet);
    g_pGameSettings->iOpponentIndex = 0;
    g_pGameSettings->iBlackType = kPlayerComputer;
    g_pGameSettings->iWhiteType = kPlayerHuman;
    Note(kRootSettingsDefaults);
    g_pGameSession = new GameSession(g_pGameSettings);
    Note(kRootGameSession);
    g_pGameStateMachine = new GameStateMachine(factory);
    // A null factory leaves the game-over road out.
    if (factory) InstallGameOverRoad();
    Note(kRootStateMachine);
    // The hooks go in before a profile is selected, so preferences applied by that selection can
    // reach the settings, session and piece sets created above.
    SetProfileManagerHooks(
        {ApplyPreferencesHook, ApplyVolumesHook, ApplyPanelAnimationHook, FillSavedGameHook});
    g_pProfileManager = new ProfileManager(g_pSaveBlock);
    g_pProfileManager->SelectLastProfile();
    Note(kRootProfileManager);
    // The pages hide their windows while they are built: at once, whatever
    // the player chose; the saved choice is applied once they stand.
    g_bAnimatePopups = 0;
    parts->pGameScreen = new GameScreen(nullptr);
    parts->pMenuScreen = new MenuScreen(nullptr);
    parts->pIntroScreen = new IntroScreen(nullptr);
    Note(kRootPages);
    // An empty, hidden placeholder. It keeps pCurrentOverlay non-null and marks the place in the
    // child list that the first real overlay takes over.
    parts->pOverlaySlot = new ImageWidget(nullptr, Rect{0, 0, 0, 0}, nullptr);
    parts->pOverlaySlot->SetVisible(false);
    parts->pCurrentOverlay = parts->pOverlaySlot;
    g_pGameScreen = parts->pGameScreen;
    Note(kRootOverlay);
}

AppRootParts::~AppRootParts() {}

// The parts base has to be constructed before the container base, because the container is given
// the children list that the parts fill in.
AppRoot::AppRoot(ShellContext* /*context*/, GameStateFactory factory)
    : AppRootParts(factory), WidgetContainer(nullptr, kScreenRect, &children) {
    Note(kRootMessageBox);
    // Comes before the saved options are applied, so that the volume hook finds the players.
    PublishAudio();
    // The saved options as the options window would leave them: animation,
    // display, volumes and the music switch.
    if (g_pProfileManager) g_pProfileManager->ApplyAudioOptions();
    Note(kRootAudio);
    g_pPageSwitcher->AddPage(pMenuScreen);
    g_pPageSwitcher->AddPage(pGameScreen);
    g_pPageSwitcher->AddPage(pIntroScreen);
    // All three pages start hidden; the state set at the end of this constructor is given the
    // intro page.
    pIntroScreen->SetVisible(false);
    pMenuScreen->SetVisible(false);
    pGameScreen->SetVisible(false);
    pMenuScreen->FillScreenTable();
    MenuScreen::SetQuitHandler(QuitHook);
    messageBox.SetPlacement(kMessageBoxPlacement);
    messageBox.ShowImmediately(false);
    g_pMessageBox = &messageBox;
    messageBox.SetMinimumWidth(kMessageBoxMinimumWidth);
    messageBox.SetMinimumButtonWidth(kMessageBoxButtonWidth);
    // The qualified name picks the free function; plain ShowOverlay would name the member here.
    SetOverlayPresenter(::ShowOverlay);
    // Set before the intro state is entered, so code reached from there can already use Existing.
    // An earlier root, if there is one, keeps the place.
    if (s_pRoot == nullptr) s_pRoot = this;
    g_pGameStateMachine->SetState(kGameStateIntro, pIntroScreen);
    Note(kRootIntroEntered);
}

AppRoot::~AppRoot() {
    // Removed only if it is still ours; a presenter installed by someone else stays.
    if (GetOverlayPresenter() == ::ShowOverlay) SetOverlayPresenter(nullptr);
    MenuScreen::SetQuitHandler(nullptr);
    if (g_pRootWidget == this) g_pRootWidget = nullptr;
    delete pIntroScreen;
    pIntroScreen = nullptr;
    delete pMenuScreen;
    pMenuScreen = nullptr;
    g_pGameScreen = nullptr;
    delete pGameScreen;
    pGameScreen = nullptr;
    // Cleared before the state machine is deleted, so a late game-over call cannot reach states
    // that have gone.
    SetGameOverHook(nullptr);
    if (g_pGameStateMachine) {
        g_pGameStateMachine->DeleteStates();
        delete g_pGameStateMachine;
        g_pGameStateMachine = nullptr;
    }
    // The global goes first, so nothing can pick up the bank while it is being deleted.
    if (g_pPieceSetBank == pPieceSetBank) g_pPieceSetBank = nullptr;
    delete pPieceSetBank;
    pPieceSetBank = nullptr;
    // The session still points at the settings while it goes.
    GameSettings* settings = g_pGameSettings;
    delete g_pGameSession;
    g_pGameSession = nullptr;
    g_pGameSettings = nullptr;
    delete settings;
    delete pEngineController;
    pEngineController = nullptr;
    // The controller has gone by now, so it can no longer ask for book data.
    HostSetBookBackend(nullptr);
    delete g_pProfileManager;
    g_pProfileManager = nullptr;
    SetProfileManagerHooks({nullptr, nullptr, nullptr, nullptr});
    // The slot may hold a widget someone else put there; only ours is freed.
    for (int32_t i = 0; i < iChildCount; ++i)
        if (ppChildren[i] == pOverlaySlot) ppChildren[i] = nullptr;
    delete pOverlaySlot;
    pOverlaySlot = nullptr;
    pCurrentOverlay = nullptr;
    delete g_pPageSwitcher;
    g_pPageSwitcher = nullptr;
    // Undoes BuildMenuSheets, and waits until the pages have been deleted.
    ReleaseMenuSheets();
    NotationSymbols::Release();
    if (g_pMessageBox == &messageBox) g_pMessageBox = nullptr;
    if (g_pEffectChannel == effectChannel.Get()) g_pEffectChannel = nullptr;
    // From here on Existing returns null, which turns the close and quit hooks into no-ops.
    if (s_pRoot == this) s_pRoot = nullptr;
}

AppRoot* AppRoot::Instance(ShellContext* context) {
    if (s_pRoot == nullptr) {
        // The result of new is not kept because the constructor stores itself in s_pRoot.
        // Construction happens on the first call; later calls return the same root.
        new (s_rootStorage) AppRoot(context, kStateFactory);
        std::atexit(DestroyAppRoot);
    }
    return s_pRoot;
}

AppRoot* AppRoot::Existing() { return s_pRoot; }

void AppRoot::PublishAudio() {
    g_pEffectChannel = effectChannel.Get();
    g_pGameSoundPlayer = &gameSounds;
    g_pMusicPlayer = &music;
    // Repeats the volumes now that the pointers are set; ApplyVolumesHook skips players that are
    // not there yet.
    if (g_pProfileManager) g_pProfileManager->ApplyVolumes();
}

// ---- Tick and input

void AppRoot::OnTick(int32_t gameTime) {
    // States run first, so a page change they request can be picked up by the Update below before
    // a page is ticked.
    g_pGameStateMachine->Tick();
    // Music receives the absolute time, while the widgets below receive the time since the last
    // tick.
    music.Update(static_cast<uint32_t>(gameTime));
    // The first tick has no predecessor and counts as 0 elapsed. If it comes at 5000, delta is 0;
    // a second one at 5016 gives 16.
    if (!bTicked) {
        iPreviousTime = gameTime;
        bTicked = true;
    }
    const int32_t delta = gameTime - iPreviousTime;
    iPreviousTime = gameTime;
    g_pPageSwitcher->Update();
    if (Widget* page = g_pPageSwitcher->CurrentPage()) page->OnTick(delta);
    // The page has already been ticked, so it keeps running beneath an open message box or
    // overlay.
    if (messageBox.IsVisible()) messageBox.OnTick(delta);
    if (pCurrentOverlay && pCurrentOverlay->IsVisible()) pCurrentOverlay->OnTick(delta);
    // A page that held its hide back (a closing popup) may have gone during
    // its tick; show the next one in the same frame, or that frame would
    // present no page at all.
    g_pPageSwitcher->Update();
}

// A visible overlay comes before the message box, and the box before the page. One target gets the
// event, and the choice is made afresh for each down, move and up.
Widget* AppRoot::PenTarget() {
    if (pCurrentOverlay && pCurrentOverlay->IsVisible()) return pCurrentOverlay;
    if (messageBox.IsVisible()) return &messageBox;
    return g_pPageSwitcher->CurrentPage();
}

void AppRoot::OnPenDown(Point p) {
    if (Widget* target = PenTarget()) target->OnPenDown(p);
}

void AppRoot::OnPenMove(Point p) {
    if (Widget* target = PenTarget()) target->OnPenMove(p);
}

void AppRoot::OnPenUp(Point p) {
    if (Widget* target = PenTarget()) target->OnPenUp(p);
}

// Keys and characters do not go through PenTarget: the current page gets them even while a message
// box or overlay is visible.
void AppRoot::OnKeyDown(GameKey key, int32_t unused) {
    if (Widget* page = g_pPageSwitcher->CurrentPage()) page->OnKeyDown(key, unused);
}

void AppRoot::OnKeyUp(GameKey key, int32_t unused) {
    if (Widget* page = g_pPageSwitcher->CurrentPage()) page->OnKeyUp(key, unused);
}

void AppRoot::OnChar(char16_t c) {
    if (Widget* page = g_pPageSwitcher->CurrentPage()) page->OnChar(c);
}

// ---- Overlay

void AppRoot::ShowOverlay(Widget* widget) {
    if (widget == nullptr) return;
    widget->SetParent(this);
    // Index of the current overlay in the child list, or -1 if it is no longer there.
    int32_t at = -1;
    for (int32_t i = 0; i < iChildCount; ++i) {
        if (ppChildren[i] == pCurrentOverlay) {
            at = i;
            break;
        }
    }
    bool present = false;
    // A widget that is already a child must not be entered twice; it is only made visible and
    // moved to the end.
    for (int32_t i = 0; i < iChildCount; ++i) present = present || ppChildren[i] == widget;
    if (at >= 0 && !present) {
        // With the initial five children the placeholder sits at index 4, and the first overlay
        // replaces it there. The displaced widget is not freed; pOverlaySlot is still deleted by
        // the destructor.
        ppChildren[at] = widget;
    } else if (!present) {
        // No overlay in the list: the widget joins the end rather than take
        // the place of a page.
        Widget** grown = new Widget*[iChildCount + 1];
        for (int32_t i = 0; i < iChildCount; ++i) grown[i] = ppChildren[i];
        grown[iChildCount] = widget;
        // The container's list must therefore be an array made with new[]. Five children become
        // six, with the old order kept.
        delete[] ppChildren;
        ppChildren = grown;
        ++iChildCount;
    }
    pCurrentOverlay = widget;
    widget->SetVisible(true);
    // Comes after the list has been updated, since the widget has to be in it to be moved.
    MoveChildToEnd(widget);
}

void ShowOverlay(Widget* widget) {
    if (AppRoot* root = AppRoot::Existing()) root->ShowOverlay(widget);
}

// ---- Quitting

void AppRoot::AskQuit() {
    // A repeated request must not reset a question that is already on screen, whatever that
    // question is.
    if (messageBox.IsVisible()) return;
    messageBox.Reset();
    messageBox.SetTitle(Text(kTextQuitTitle));
    messageBox.SetText(Text(kTextQuitQuestion));
    messageBox.SetConfirmButton(Text(kTextQuitYes), MakeMemberCallback(this, &AppRoot::OnQuitConfirmed));
    messageBox.SetCancelButton(Text(kTextQuitNo), nullptr);
    messageBox.Open();
}

void AppRoot::OnCloseButton() {
    if (messageBox.IsVisible()) return;
    // Both must hold: the playing state and the game screen as the current page. In the playing
    // state with another page showing, the general quit question is asked instead.
    const bool playing = g_pGameStateMachine != nullptr && g_pGameStateMachine->GetCurrent() == kGameStatePlaying &&
                         g_pPageSwitcher != nullptr && g_pPageSwitcher->CurrentPage() == pGameScreen;
    // False means the game screen did not open its own question, so the general one follows.
    if (playing && pGameScreen->OpenExitQuestion(true)) return;
    AskQuit();
}

int32_t AppRoot::OnQuitConfirmed() {
    // Export while the block is still in host order.
    WriteProfileExport(g_pSaveBlock, g_pProfileManager, &exportText);
    // After this the block must not be read as host-order data. It is done before the main window
    // is destroyed, so the block is already in file order when that teardown starts.
    SaveBlockToFileOrder();
    DestroyMainWindow();
    return 1;
}
