// The top of the widget tree and the owner of the game's long-lived objects:
// the three pages, the shared Yes/No box, the overlay slot, the audio players.
// It routes the pen and the keys, ticks the state machine, the music and the
// pages, and ends the program through the quit question.
#pragma once

#include <cstdint>

#include "framework/platform/app_hooks.h"
#include "framework/sound/sound.h"
#include "framework/util/key_value_text.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/message_box.h"
#include "framework/widgets/widget.h"
#include "game/game_sounds.h"
#include "game/music_player.h"
#include "screens/game_state_machine.h"

class EngineController;
class GameScreen;
class IntroScreen;
class MenuScreen;
class PieceSetBank;

// Text numbers of the quit question.
enum : int32_t {
    kTextQuitNo = 4,
    kTextQuitYes = 7,
    kTextQuitQuestion = 74,
    kTextQuitTitle = 75,
};
constexpr int32_t kMessageBoxPlacement = 34;
constexpr int32_t kMessageBoxMinimumWidth = 250;
constexpr int32_t kMessageBoxButtonWidth = 100;
constexpr int32_t kDefaultAnimationTime = 200;
constexpr int32_t kDefaultPieceSet = 3;
// Data blobs behind the engine's two opening books.
constexpr int32_t kBookTBlob = 26;
constexpr int32_t kBookBBlob = 25;

// The objects the root creates before its container part exists; they are
// the container's children, so they must be there first.
struct AppRootParts {
    explicit AppRootParts(GameStateFactory factory);
    ~AppRootParts();

    EngineController* pEngineController;
    PieceSetBank* pPieceSetBank;
    IntroScreen* pIntroScreen;
    MenuScreen* pMenuScreen;
    GameScreen* pGameScreen;
    Widget* pCurrentOverlay;
    ImageWidget* pOverlaySlot;
    MessageBoxWindow messageBox;
    int32_t iPreviousTime;
    bool bTicked;
    ChildList children;

private:
    static void CreateObjects(AppRootParts* parts, GameStateFactory factory);
};

class AppRoot : private AppRootParts, public WidgetContainer {
public:
    // The shell's way in: builds the one root on the first call.
    static AppRoot* Instance(ShellContext* context);
    static AppRoot* Existing();
    static bool CanClose() { return false; }
    // Tests build their own root over the headless device; the factory makes
    // the game states (null: states that do nothing).
    explicit AppRoot(ShellContext* context, GameStateFactory factory);
    ~AppRoot() override;

    void AskQuit();
    // The desktop window's close button: during a game the game screen's
    // exit question with its offer to save, then quitting; else AskQuit.
    void OnCloseButton();
    int32_t OnQuitConfirmed();
    void ShowOverlay(Widget* widget);
    void PublishAudio();

    void OnPenDown(Point p) override;
    void OnPenMove(Point p) override;
    void OnPenUp(Point p) override;
    void OnKeyDown(GameKey key, int32_t unused) override;
    void OnKeyUp(GameKey key, int32_t unused) override;
    void OnChar(char16_t c) override;
    // The shell passes the game time; pages get the time since the last tick.
    void OnTick(int32_t gameTime) override;
    bool OnParentVisibilityChanging(bool) override { return true; }
    void OnChildVisibilityChanged(bool) override {}

    MessageBoxWindow* GetMessageBox() { return &messageBox; }
    Widget* GetCurrentOverlay() const { return pCurrentOverlay; }
    IntroScreen* GetIntroScreen() const { return pIntroScreen; }
    MenuScreen* GetMenuScreen() const { return pMenuScreen; }
    GameScreen* GetGameScreenPage() const { return pGameScreen; }
    KeyValueText& GetExportText() { return exportText; }
    SoundChannel* GetEffectChannel() const { return effectChannel.Get(); }

private:
    AppRoot(const AppRoot&) = delete;
    AppRoot& operator=(const AppRoot&) = delete;
    Widget* PenTarget();

    SoundChannelRef effectChannel;
    GameSoundPlayer gameSounds;
    MusicPlayer music;
    KeyValueText exportText;
};

// Puts a widget into the root's overlay slot (the drop-down lists use it).
void ShowOverlay(Widget* widget);

// The hooks the shell calls; main registers them before WinMain.
const AppHooks& GetAppRootHooks();
void RegisterAppRootHooks();

extern GameScreen* g_pGameScreen;

// Creation steps as they complete, for tests that watch the order.
enum AppRootStep : int32_t {
    kRootPageSwitcher,
    kRootSaveBlockHostOrder,
    kRootMenuSheets,
    kRootEngineController,
    kRootGameSettings,
    kRootPieceSetBank,
    kRootSettingsDefaults,
    kRootGameSession,
    kRootStateMachine,
    kRootProfileManager,
    kRootPages,
    kRootOverlay,
    kRootMessageBox,
    kRootAudio,
    kRootIntroEntered,
};
typedef void (*AppRootStepObserver)(AppRootStep step);
void SetAppRootStepObserver(AppRootStepObserver observer);
