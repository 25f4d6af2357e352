// The application root over the built pack and the headless device: the
// order in which it creates the game's objects, the defaults it gives the
// settings, where taps, keys and ticks go, the overlay slot, and the quit
// path that exports the profiles and leaves the save block in file order.
#include "screens/app_root.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/book_files.h"
#include "framework/graphics/image.h"
#include "framework/resources/data_blobs.h"
#include "framework/platform/app_shell.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/pack.h"
#include "framework/resources/savedata.h"
#include "framework/util/system.h"
#include "framework/widgets/button.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/render_frame.h"
#include "framework/graphics/canvas.h"
#include "support/png_writer.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "game/engine_controller.h"
#include "game/game_session.h"
#include "game/game_settings.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "game/music_player.h"
#include "port/device/device.h"
#include "port/sound/sound_headless.h"
#include "screens/drop_down.h"
#include "screens/game_screen.h"
#include "screens/game_states.h"
#include "screens/intro_screen.h"
#include "screens/main_menu.h"
#include "screens/page_switcher.h"
#include "screens/piece_set.h"
#include "support/pack_fixture.h"
#include "support/text_util.h"

namespace {

using testtext::CePath;
using testtext::Narrow;
using testtext::Wide;

// Which of the published objects exist at each creation step.
enum : uint32_t {
    kHasSwitcher = 1u << 0,
    kHasEngine = 1u << 1,
    kHasSettings = 1u << 2,
    kHasBank = 1u << 3,
    kHasSession = 1u << 4,
    kHasMachine = 1u << 5,
    kHasProfiles = 1u << 6,
    kHasGameScreen = 1u << 7,
    kHasBox = 1u << 8,
    kHasMusic = 1u << 9,
    kHasEffects = 1u << 10,
};

struct StepSeen {
    AppRootStep step;
    uint32_t present;
    bool hostOrder;
};
std::vector<StepSeen> g_steps;

void WatchStep(AppRootStep step) {
    uint32_t present = 0;
    if (g_pPageSwitcher) present |= kHasSwitcher;
    if (g_pEngineController) present |= kHasEngine;
    if (g_pGameSettings) present |= kHasSettings;
    if (g_pPieceSetBank) present |= kHasBank;
    if (g_pGameSession) present |= kHasSession;
    if (g_pGameStateMachine) present |= kHasMachine;
    if (g_pProfileManager) present |= kHasProfiles;
    if (g_pGameScreen) present |= kHasGameScreen;
    if (g_pMessageBox) present |= kHasBox;
    if (g_pMusicPlayer) present |= kHasMusic;
    if (g_pEffectChannel) present |= kHasEffects;
    // The defaults leave -1 as the last profile; in file order it reads 0xFFFF
    // as well, so look at a value that differs: the music volume.
    const AudioOptions& audio = g_pSaveBlock->audio;
    AudioOptions fresh;
    fresh.SetDefault();
    g_steps.push_back({step, present, audio.uMusicVolume == fresh.uMusicVolume});
}

// A page that tells what reached it and the ticks' milliseconds.
class PagePeek : public Probe {
public:
    PagePeek(ProbeLog* log) : Probe("page", kScreenRect, log) {}
    void OnTick(int32_t elapsedMs) override { ticks.push_back(elapsedMs); }
    std::vector<int32_t> ticks;
};

class AppRootTest : public testsupport::PackFixture {
protected:
    // Popups open and close at once in these tests.
    AppRootTest() : PackFixture(testsupport::kAnimationOff) {}

    // The mixer runs before the pack is read, so its samples are real.
    void BeforePackOpens() override {
        SoundSelectHeadless();
        sound_.reset(new SoundSystemRef());
    }
    void AfterPackCloses() override { sound_.reset(); }

    void SetUp() override {
        PackFixture::SetUp();
        if (HasFatalFailure()) return;
        // As the shell leaves it: read from the file, still in file order.
        CreateSaveBlock();
    }
    void TearDown() override {
        root_.reset();
        SetAppRootStepObserver(nullptr);
        PackFixture::TearDown();
    }

    void MakeRoot() {
        root_.reset(new AppRoot(nullptr, nullptr));
        g_bAnimatePopups = 0;
    }
    // A probe as the current page, beside the three real ones.
    void ShowPeekPage() {
        ASSERT_TRUE(g_pPageSwitcher->AddPage(&page_));
        g_pPageSwitcher->Select(3);
        g_pPageSwitcher->Update();
        ASSERT_EQ(g_pPageSwitcher->CurrentPage(), &page_);
        log_.events.clear();
    }
    static Point Centre(Widget* w) {
        const Point a = w->GetAbsolutePosition();
        const Rect r = w->GetRect();
        return Point{a.iX + r.iWidth / 2, a.iY + r.iHeight / 2};
    }
    // The pen and key events only; focus changes are the widgets' own affair.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const std::string& e : log_.events)
            if (e.find(":gained") == std::string::npos && e.find(":lost") == std::string::npos) out.push_back(e);
        return out;
    }
    void Tap(Point p) {
        root_->OnPenDown(p);
        root_->OnPenUp(p);
    }

    std::unique_ptr<SoundSystemRef> sound_;
    std::unique_ptr<AppRoot> root_;
    ProbeLog log_;
    PagePeek page_{&log_};
};

TEST_F(AppRootTest, CreatesTheGameObjectsInOrder) {
    g_steps.clear();
    SetAppRootStepObserver(&WatchStep);
    MakeRoot();
    const uint32_t a = kHasSwitcher, b = a | kHasEngine, c = b | kHasSettings, d = c | kHasBank,
                   e = d | kHasSession, f = e | kHasMachine, g = f | kHasProfiles, h = g | kHasGameScreen,
                   i = h | kHasBox, j = i | kHasMusic | kHasEffects;
    const std::vector<std::pair<AppRootStep, uint32_t>> expected = {
        {kRootPageSwitcher, a},   {kRootSaveBlockHostOrder, a}, {kRootMenuSheets, a},
        {kRootEngineController, b}, {kRootGameSettings, c},    {kRootPieceSetBank, d},
        {kRootSettingsDefaults, d}, {kRootGameSession, e},      {kRootStateMachine, f},
        {kRootProfileManager, g}, {kRootPages, g},              {kRootOverlay, h},
        {kRootMessageBox, h},     {kRootAudio, h | kHasMusic | kHasEffects}, {kRootIntroEntered, j},
    };
    ASSERT_EQ(g_steps.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(g_steps[k].step, expected[k].first);
        EXPECT_EQ(g_steps[k].present, expected[k].second);
        // File order until the root converts the block, host order after.
        EXPECT_EQ(g_steps[k].hostOrder, k >= 1);
    }
    EXPECT_EQ(g_pMessageBox, root_->GetMessageBox());
    EXPECT_EQ(g_pGameScreen, root_->GetGameScreenPage());
    EXPECT_EQ(g_pMusicPlayer != nullptr && g_pGameSoundPlayer != nullptr, true);
    EXPECT_EQ(g_pGameStateMachine->GetCurrent(), kGameStateIntro);
    EXPECT_GE(g_pProfileManager->GetCurrentSlot(), 0);
}

// The shell's root lives until the process ends and goes in its exit
// handler; run in a child process so that this one keeps its globals.
TEST_F(AppRootTest, TheShellsRootIsBuiltOnceAndGoesAtExit) {
    EXPECT_EXIT(
        {
            const AppHooks& hooks = GetAppRootHooks();
            Widget* first = hooks.pfnInstance(nullptr);
            Widget* second = hooks.pfnInstance(nullptr);
            const bool same = first != nullptr && first == second && AppRoot::Existing() == first;
            std::exit(same && g_pMessageBox != nullptr ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(AppRootTest, WithTheGameStatesItStartsIntoTheIntro) {
    root_.reset(new AppRoot(nullptr, CreateGameState));
    ASSERT_NE(g_pGameStateMachine->GetState(kGameStateIntro), nullptr);
    EXPECT_EQ(g_pGameStateMachine->GetCurrent(), kGameStateIntro);
    root_->OnTick(1000);
    EXPECT_EQ(g_pPageSwitcher->CurrentPage(), static_cast<Widget*>(root_->GetIntroScreen()));
    EXPECT_TRUE(root_->GetIntroScreen()->IsVisible());
    EXPECT_FALSE(root_->GetMenuScreen()->IsVisible());
    EXPECT_FALSE(root_->GetGameScreenPage()->IsVisible());
    // The intro's clip runs on the root's ticks.
    const uint32_t before = root_->GetIntroScreen()->GetTimeline().GetElapsed();
    for (int32_t t = 1040; t <= 2000; t += 40) root_->OnTick(t);
    EXPECT_GT(root_->GetIntroScreen()->GetTimeline().GetElapsed(), before);
}

// A save cut short on the disk: the game starts from the backup and says
// so once, in the message box over the menus, with the options of a new
// player (popups animated).
TEST_F(AppRootTest, ADamagedSaveIsToldOnceOverTheMenus) {
    SaveBlockToHostOrder();
    std::snprintf(g_pSaveBlock->profiles[0].szName, 32, "Ada");
    g_pSaveBlock->iLastProfile = 0;
    g_pSaveBlock->profiles[0].iRating = 1300;
    WriteSaveData();
    g_pSaveBlock->profiles[0].iRating = 1400;
    WriteSaveData();
    ASSERT_EQ(0, truncate((dir_ + "/boardwise.dat").c_str(), 100));

    // The next run, as the shell starts it.
    ResetDataPaths();
    CreateSaveBlock();
    ASSERT_TRUE(LoadSaveFile());
    root_.reset(new AppRoot(nullptr, CreateGameState));
    EXPECT_EQ(g_bAnimatePopups, 1);
    EXPECT_EQ(g_pSaveBlock->profiles[0].iRating, 1300);
    MessageBoxWindow* box = root_->GetMessageBox();
    int32_t t = 1000;
    for (; t < 120000 && g_pGameStateMachine->GetCurrent() != kGameStateMenus; t += 40) root_->OnTick(t);
    ASSERT_EQ(g_pGameStateMachine->GetCurrent(), kGameStateMenus);
    for (int32_t end = t + 2000; t < end; t += 40) root_->OnTick(t);
    ASSERT_TRUE(box->IsVisible());
    EXPECT_EQ(Narrow(box->GetTitle()->GetText()), Narrow(g_pTexts->Get(kTextSaveNoticeTitle)));
    EXPECT_EQ(Narrow(box->GetTextBox()->GetText()), Narrow(g_pTexts->Get(kTextSaveFromBackup)));
    EXPECT_FALSE(Narrow(g_pTexts->Get(kTextSaveFromBackup)).empty());
    {
        Canvas canvas(320, 240), screen(320, 240);
        g_pRootWidget = root_.get();
        RequestFullRedraw();
        RenderFrame(canvas, screen);
        g_pRootWidget = nullptr;
        EXPECT_TRUE(testpng::WriteCanvas(screen, std::string(BW_BINARY_DIR) + "/save_notice.png"));
    }

    Tap(Centre(box->GetConfirmButton()));
    for (int32_t end = t + 2000; t < end; t += 40) root_->OnTick(t);
    EXPECT_FALSE(box->IsVisible());
    // Back to the menus later: not told again.
    g_pGameStateMachine->SetState(kGameStateMenus, nullptr);
    for (int32_t end = t + 2000; t < end; t += 40) root_->OnTick(t);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(g_pSaveBlock->profiles[0].iRating, 1300);
}

// Nothing readable left: a fresh default profile, the damaged file kept,
// and the player told so.
TEST_F(AppRootTest, ASaveWithNoGoodCopyStartsAfreshAndSaysSo) {
    {
        FILE* f = std::fopen((dir_ + "/boardwise.dat").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a save at all", f);
        std::fclose(f);
    }
    ResetDataPaths();
    CreateSaveBlock();
    ASSERT_FALSE(LoadSaveFile());
    root_.reset(new AppRoot(nullptr, CreateGameState));
    EXPECT_TRUE(g_pSaveBlock->profiles[0].IsUsed());
    EXPECT_EQ(0, access((dir_ + "/boardwise.dat.damaged").c_str(), F_OK));
    MessageBoxWindow* box = root_->GetMessageBox();
    int32_t t = 1000;
    for (; t < 120000 && g_pGameStateMachine->GetCurrent() != kGameStateMenus; t += 40) root_->OnTick(t);
    for (int32_t end = t + 2000; t < end; t += 40) root_->OnTick(t);
    ASSERT_TRUE(box->IsVisible());
    EXPECT_EQ(Narrow(box->GetTextBox()->GetText()), Narrow(g_pTexts->Get(kTextSaveStartedAfresh)));
    EXPECT_FALSE(Narrow(g_pTexts->Get(kTextSaveStartedAfresh)).empty());
    // The fresh profile's save went beside it, not over it.
    FILE* f = std::fopen((dir_ + "/boardwise.dat.damaged").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char kept[64] = {};
    EXPECT_GT(std::fread(kept, 1, sizeof kept - 1, f), 0u);
    std::fclose(f);
    EXPECT_STREQ(kept, "not a save at all");
}

TEST_F(AppRootTest, SettingsDefaultsPagesAndChildren) {
    MakeRoot();
    EXPECT_EQ(g_pGameSettings->iBlackType, kPlayerComputer);
    EXPECT_EQ(g_pGameSettings->iWhiteType, kPlayerHuman);
    EXPECT_EQ(g_pGameSettings->iOpponentIndex, 0);
    EXPECT_NE(g_pGameSettings->pPieceSet, nullptr);
    EXPECT_EQ(g_pGameSession->Settings(), g_pGameSettings);
    // The pages in the switcher and the children in drawing order: the
    // overlay last, so it is asked first.
    EXPECT_EQ(root_->GetChildCount(), 5);
    EXPECT_EQ(root_->GetChild(0), static_cast<Widget*>(root_->GetGameScreenPage()));
    EXPECT_EQ(root_->GetChild(1), root_->GetMenuScreen());
    EXPECT_EQ(root_->GetChild(2), static_cast<Widget*>(root_->GetIntroScreen()));
    EXPECT_EQ(root_->GetChild(3), static_cast<Widget*>(root_->GetMessageBox()));
    EXPECT_EQ(root_->GetChild(4), root_->GetCurrentOverlay());
    EXPECT_FALSE(root_->GetCurrentOverlay()->IsVisible());
    EXPECT_FALSE(root_->GetMessageBox()->IsVisible());
    EXPECT_EQ(root_->GetMessageBox()->GetMinimumButtonWidth(), kMessageBoxButtonWidth);
    EXPECT_EQ(GetOverlayPresenter(), &ShowOverlay);
    EXPECT_FALSE(AppRoot::CanClose());
    EXPECT_EQ(GetAppRootHooks().pfnCanClose(), false);
    EXPECT_EQ(GetAppRootHooks().pfnSaveNow, nullptr);
}

TEST_F(AppRootTest, TheFirstTickPassesZeroAndLaterOnesTheTimeBetween) {
    MakeRoot();
    ShowPeekPage();
    root_->OnTick(5000);
    root_->OnTick(5040);
    root_->OnTick(5040);
    EXPECT_EQ(page_.ticks, (std::vector<int32_t>{0, 40, 0}));
}

// A page that holds its hide back once (as a page does while a popup on it
// is still closing) and goes during its next tick.
class SlowToHidePage : public WidgetContainer {
public:
    SlowToHidePage() : WidgetContainer(nullptr, kScreenRect, nullptr) {}
    void SetVisible(bool visible) override {
        if (!visible && IsVisible() && !bAsked) {
            bAsked = true;
            return;
        }
        WidgetContainer::SetVisible(visible);
    }
    void OnTick(int32_t) override {
        if (bAsked && IsVisible()) WidgetContainer::SetVisible(false);
    }
    bool bAsked = false;
};

// Otherwise one frame would show no page at all: every pixel left stale.
TEST_F(AppRootTest, APageThatGoesDuringItsTickIsFollowedInTheSameFrame) {
    MakeRoot();
    SlowToHidePage slow;
    ASSERT_TRUE(g_pPageSwitcher->AddPage(&slow));
    g_pPageSwitcher->Select(3);
    g_pPageSwitcher->Update();
    ASSERT_EQ(g_pPageSwitcher->CurrentPage(), &slow);
    ASSERT_TRUE(g_pPageSwitcher->AddPage(&page_));
    page_.SetVisible(false);
    g_pPageSwitcher->Select(4);
    EXPECT_TRUE(slow.IsVisible());
    EXPECT_FALSE(page_.IsVisible());
    root_->OnTick(100);
    EXPECT_FALSE(slow.IsVisible());
    EXPECT_TRUE(page_.IsVisible());
    EXPECT_EQ(g_pPageSwitcher->CurrentPage(), &page_);
}

TEST_F(AppRootTest, TapsGoToTheOverlayThenTheMessageBoxThenThePage) {
    MakeRoot();
    ShowPeekPage();
    const Point p{160, 120};
    Tap(p);
    root_->OnKeyDown(kKeyNone, 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"page:down", "page:up", "page:keydown"}));

    // The quit question takes the pen; cancelling closes it untouched.
    log_.events.clear();
    root_->AskQuit();
    MessageBoxWindow* box = root_->GetMessageBox();
    ASSERT_TRUE(box->IsVisible());
    Tap(Centre(box->GetCancelButton()));
    EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(Events().empty());
    // Keys still go to the page while the box is open.
    root_->AskQuit();
    root_->OnKeyDown(kKeyNone, 0);
    EXPECT_EQ(Events(), std::vector<std::string>{"page:keydown"});

    // A visible overlay is asked before the open box.
    log_.events.clear();
    Probe overlay("overlay", Rect{0, 0, 320, 240}, &log_);
    root_->ShowOverlay(&overlay);
    EXPECT_EQ(root_->GetCurrentOverlay(), &overlay);
    EXPECT_EQ(root_->GetChild(root_->GetChildCount() - 1), &overlay);
    EXPECT_EQ(root_->GetChildCount(), 5);
    Tap(p);
    EXPECT_EQ(Events(), (std::vector<std::string>{"overlay:down", "overlay:up"}));
    EXPECT_TRUE(box->IsVisible());
    // Hidden again, it gives the pen back to the box.
    overlay.SetVisible(false);
    log_.events.clear();
    Tap(Centre(box->GetCancelButton()));
    EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(Events().empty());
    root_->ShowOverlay(nullptr);
    EXPECT_EQ(root_->GetCurrentOverlay(), &overlay);
}

TEST_F(AppRootTest, AskingTwiceOpensOneQuestion) {
    MakeRoot();
    root_->AskQuit();
    MessageBoxWindow* box = root_->GetMessageBox();
    ASSERT_TRUE(box->IsVisible());
    EXPECT_EQ(Narrow(box->GetCancelButton()->GetCaption()), Narrow(g_pTexts->Get(kTextQuitNo)));
    // A second ask while the box is up would reset it; the confirm stays.
    box->GetConfirmButton()->SetVisible(false);
    root_->AskQuit();
    EXPECT_FALSE(box->GetConfirmButton()->IsVisible());
}

TEST_F(AppRootTest, TheEnginesBooksReadTheirPackBlobs) {
    MakeRoot();
    const struct {
        const char* name;
        int32_t blob;
    } books[] = {{"t", kBookTBlob}, {"b", kBookBBlob}};
    for (const auto& book : books) {
        SCOPED_TRACE(book.name);
        PackEntry* entry = g_pDataBlobs->Get(book.blob);
        const int32_t handle = HostOpenFile(book.name);
        const uint32_t size = entry->GetStoredSize();
        ASSERT_GT(size, 16u);
        ASSERT_EQ(static_cast<uint32_t>(HostFileSize(handle)), size);
        std::vector<uint8_t> head(16), tail(8, 0xAA);
        HostSeek(handle, 0);
        ASSERT_EQ(HostRead(head.data(), 1, 16, handle), 16);
        EXPECT_EQ(0, std::memcmp(head.data(), entry->GetData(), 16));
        // A read past the end gives only what is there.
        HostSeek(handle, static_cast<int32_t>(size - 4));
        EXPECT_EQ(HostRead(tail.data(), 1, 8, handle), 4);
        EXPECT_EQ(0, std::memcmp(tail.data(), entry->GetData() + size - 4, 4));
        EXPECT_EQ(HostNotAtEnd(handle), 0);
    }
}

TEST_F(AppRootTest, AppliedPreferencesSetTheAnimationTimeAndThePieceSet) {
    MakeRoot();
    const struct {
        int32_t mode, style, variant, animate, ms;
        int32_t time, set;
    } cases[] = {
        {kGameModeVsComputer, 1, 1, 1, 300, 300, 3},
        {kGameModeVsHuman, 2, 0, 0, 300, 1, 0},
        {kGameModeTutorial, 0, 1, 1, 300, 1, 5},
        {kGameModeReplay, 0, 0, 1, 250, 1, 4},
        // A style that names no set keeps the one shown.
        {kGameModeVsComputer, 9, 0, 1, 120, 120, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style * 100 + c.mode);
        g_pGameSettings->iGameMode = c.mode;
        ProfilePreferences prefs = g_pProfileManager->GetPreferences();
        prefs.iBoardStyle = c.style;
        prefs.iPieceVariant = static_cast<int16_t>(c.variant);
        prefs.bAnimateMoves = static_cast<int16_t>(c.animate);
        prefs.iAnimationMs = static_cast<int16_t>(c.ms);
        g_pProfileManager->SetPreferences(prefs);
        g_pProfileManager->ApplyPreferences();
        EXPECT_EQ(g_pGameSettings->iAnimationTime, c.time);
        EXPECT_EQ(g_pGameSettings->pPieceSet, g_pPieceSetBank->GetSet(c.set));
    }
}

TEST_F(AppRootTest, VolumesReachTheEffectChannelAndTheGameSounds) {
    MakeRoot();
    ASSERT_NE(g_pEffectChannel, nullptr);
    ASSERT_EQ(g_pEffectChannel, root_->GetEffectChannel());
    AudioOptions audio = g_pProfileManager->GetAudioOptions();
    audio.bSoundOn = 1;
    audio.uSoundVolume = 77;
    g_pProfileManager->SetAudioOptions(audio);
    g_pProfileManager->ApplyVolumes();
    EXPECT_EQ(g_pEffectChannel->GetVolume(), 77);
    EXPECT_EQ(g_pGameSoundPlayer->GetChannel()->GetVolume(), 77);
    audio.bSoundOn = 0;
    g_pProfileManager->SetAudioOptions(audio);
    g_pProfileManager->ApplyVolumes();
    EXPECT_EQ(g_pEffectChannel->GetVolume(), 0);
}

TEST_F(AppRootTest, TheMenusExitButtonAsksTheRootsQuestionOnce) {
    MakeRoot();
    g_pPageSwitcher->Select(kPageMenus);
    g_pPageSwitcher->Update();
    ASSERT_EQ(g_pPageSwitcher->CurrentPage(), static_cast<Widget*>(root_->GetMenuScreen()));
    MessageBoxWindow* box = root_->GetMessageBox();
    Tap(Centre(&root_->GetMenuScreen()->ExitButton()));
    ASSERT_TRUE(box->IsVisible());
    EXPECT_EQ(Narrow(box->GetConfirmButton()->GetCaption()), Narrow(g_pTexts->Get(kTextQuitYes)));
    box->GetConfirmButton()->SetVisible(false);
    root_->GetMenuScreen()->OnExit();
    EXPECT_FALSE(box->GetConfirmButton()->IsVisible());
}

TEST_F(AppRootTest, QuittingExportsTheProfilesAndLeavesTheBlockInFileOrder) {
    MakeRoot();
    ASSERT_EQ(g_pProfileManager->CreateProfile(String(u"Ada"), 3, String(u"Fr"), String()), kProfileOk);
    g_pProfileManager->SelectProfile(String(u"Ada"));
    ProfileRecord* ada = g_pProfileManager->Current();
    ASSERT_NE(ada, nullptr);
    ada->totals[0].iWon = 7;
    ada->totals[0].iLost = 2;
    // The numbers the profiles screen lists.
    GameTotals shown = {0, 0, 0, 0};
    ProfileSummaryArray list;
    g_pProfileManager->ListProfiles(&list, false);
    for (int32_t k = 0; k < list.Count(); ++k)
        if (Narrow(list[k].name) == "Ada") shown = list[k].totals;
    ASSERT_EQ(shown.iWon, 7);

    std::unique_ptr<SaveBlock> before(new SaveBlock(*g_pSaveBlock));
    root_->AskQuit();
    ASSERT_TRUE(root_->GetMessageBox()->IsVisible());
    root_->GetMessageBox()->OnConfirmClicked();
    EXPECT_FALSE(root_->GetMessageBox()->IsVisible());

    const std::string text = Narrow(root_->GetExportText().GetText());
    EXPECT_NE(text.find("profile_name=Ada"), std::string::npos) << text;
    EXPECT_NE(text.find("profile_gameswon=" + std::to_string(shown.iWon)), std::string::npos) << text;
    EXPECT_NE(text.find("profile_gameslost=" + std::to_string(shown.iLost)), std::string::npos) << text;

    // In file order now: back in host order it is the block from before
    // with the export block filled in.
    std::unique_ptr<SaveBlock> after(new SaveBlock(*g_pSaveBlock));
    ConvertSaveBlockToHostOrder(after.get());
    EXPECT_EQ(std::string(after->exportBlock.text, text.size()), text);
    EXPECT_EQ(0, std::memcmp(&after->profiles, &before->profiles, sizeof before->profiles));
    EXPECT_EQ(0, std::memcmp(&after->audio, &before->audio, sizeof before->audio));
    EXPECT_EQ(after->iLastProfile, before->iLastProfile);

    // What the main loop writes then reads back as the same file-order bytes.
    std::unique_ptr<SaveBlock> stored(new SaveBlock(*g_pSaveBlock));
    WriteSaveFile();
    std::memset(g_pSaveBlock, 0, sizeof(SaveBlock));
    ASSERT_TRUE(LoadSaveFile());
    EXPECT_EQ(0, std::memcmp(g_pSaveBlock, stored.get(), sizeof(SaveBlock)));
    // Leave the block in host order for the root's own end.
    SaveBlockToHostOrder();
}

// The audio options as the shell leaves them: in the block read from the
// file, in file order.
void SetStoredAudio(bool animate, bool musicOn, uint16_t musicVolume) {
    SaveBlockToHostOrder();
    AudioOptions& audio = g_pSaveBlock->audio;
    audio.bAnimatePanels = animate ? 1 : 0;
    audio.bMusicOn = musicOn ? 1 : 0;
    audio.uMusicVolume = musicVolume;
    SaveBlockToFileOrder();
}

uint8_t g_animateWhilePagesBuilt = 0xEE;
void WatchAnimationSwitch(AppRootStep step) {
    if (step == kRootPages) g_animateWhilePagesBuilt = g_bAnimatePopups;
}

// A player who turned popup animation off finds it off after a restart, and
// one who left it on finds it on; the pages are built with it off either way.
TEST_F(AppRootTest, TheSavedPopupAnimationChoiceHoldsFromTheStart) {
    for (bool animate : {false, true}) {
        SCOPED_TRACE(animate);
        root_.reset();
        CreateSaveBlock();
        SetStoredAudio(animate, true, 120);
        g_bAnimatePopups = 1;  // as the program starts
        g_animateWhilePagesBuilt = 0xEE;
        SetAppRootStepObserver(&WatchAnimationSwitch);
        root_.reset(new AppRoot(nullptr, CreateGameState));
        SetAppRootStepObserver(nullptr);
        EXPECT_EQ(g_animateWhilePagesBuilt, 0);
        EXPECT_EQ(g_bAnimatePopups, animate ? 1 : 0);
    }
}

// Runs the root's frames on the virtual clock up to `until` ms of game time.
void RunRoot(AppRoot* root, int32_t* now, int32_t until, int32_t frame = 40) {
    for (; *now < until; *now += frame) {
        HeadlessAdvanceTime(static_cast<uint32_t>(frame));
        root->OnTick(*now);
    }
}

// Music switched off stays off at the start and after every change of track;
// switched on, every track fades up to the slider's volume; a change in the
// options reaches the music at once.
TEST_F(AppRootTest, TheSavedMusicSwitchAndVolumeHoldThroughTheRealRoot) {
    int32_t now = 1000;
    SetStoredAudio(false, false, 90);
    root_.reset(new AppRoot(nullptr, CreateGameState));
    RunRoot(root_.get(), &now, 3000);
    ASSERT_EQ(g_pGameStateMachine->GetCurrent(), kGameStateMenus);
    EXPECT_EQ(g_pMusicPlayer->GetPhase(), MusicPlayer::kPhaseStopped);
    SongPlayer* song = g_pMusicPlayer->GetSongPlayer();
    EXPECT_TRUE(song == nullptr || !song->IsPlaying());
    // A game and back to the menus: still silent.
    g_pGameStateMachine->SetState(kGameStateStartNewGameLocalVSHuman);
    RunRoot(root_.get(), &now, 4000);
    g_pGameStateMachine->SetState(kGameStateMenus);
    RunRoot(root_.get(), &now, 5000);
    EXPECT_EQ(g_pMusicPlayer->GetPhase(), MusicPlayer::kPhaseStopped);

    // Switched on in the options, at volume 90: the menu music fades up to 90.
    AudioOptions audio = g_pProfileManager->GetAudioOptions();
    audio.bMusicOn = 1;
    audio.uMusicVolume = 90;
    g_pProfileManager->SetAudioOptions(audio);
    g_pProfileManager->ApplyAudioOptions();
    RunRoot(root_.get(), &now, 6500);
    ASSERT_EQ(g_pMusicPlayer->GetPhase(), MusicPlayer::kPhasePlaying);
    song = g_pMusicPlayer->GetSongPlayer();
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(song->IsPlaying());
    EXPECT_EQ(song->GetVolume(), 90);
    // And off again: it fades out and stops.
    audio.bMusicOn = 0;
    g_pProfileManager->SetAudioOptions(audio);
    g_pProfileManager->ApplyAudioOptions();
    RunRoot(root_.get(), &now, 7500);
    EXPECT_EQ(g_pMusicPlayer->GetPhase(), MusicPlayer::kPhaseStopped);
    EXPECT_FALSE(song->IsPlaying());

    // Saved on at volume 60, a new start fades the menu music up to 60.
    root_.reset();
    CreateSaveBlock();
    SetStoredAudio(true, true, 60);
    root_.reset(new AppRoot(nullptr, CreateGameState));
    RunRoot(root_.get(), &now, 10000);
    ASSERT_EQ(g_pGameStateMachine->GetCurrent(), kGameStateMenus);
    song = g_pMusicPlayer->GetSongPlayer();
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(song->IsPlaying());
    EXPECT_EQ(song->GetVolume(), 60);
}

// A root whose overlay has left its child list, as a widget that took the
// slot's place and went would leave it.
class RootWithoutOverlay : public AppRoot {
public:
    RootWithoutOverlay() : AppRoot(nullptr, nullptr) {
        for (int32_t i = 0; i < iChildCount; ++i)
            if (ppChildren[i] == GetCurrentOverlay()) ppChildren[i] = nullptr;
    }
};

TEST_F(AppRootTest, AnOverlayThatIsNotFoundIsAppendedAndReplacesNoPage) {
    std::unique_ptr<RootWithoutOverlay> root(new RootWithoutOverlay());
    Probe overlay("overlay", Rect{0, 0, 320, 240}, &log_);
    const int32_t before = root->GetChildCount();
    root->ShowOverlay(&overlay);
    EXPECT_EQ(root->GetChildCount(), before + 1);
    EXPECT_EQ(root->GetChild(0), static_cast<Widget*>(root->GetGameScreenPage()));
    EXPECT_EQ(root->GetChild(root->GetChildCount() - 1), &overlay);
    EXPECT_EQ(root->GetCurrentOverlay(), &overlay);
    root->OnPenDown(Point{160, 120});
    root->OnPenUp(Point{160, 120});
    EXPECT_EQ(Events(), (std::vector<std::string>{"overlay:down", "overlay:up"}));
    root.reset();
}

// The desktop close button: in a game that can be saved, the game screen's
// exit question, whose Yes saves the game and quits; in the menus the
// root's own quit question.
TEST_F(AppRootTest, TheCloseButtonDuringAGameOffersToSaveItThenQuits) {
    int32_t now = 1000;
    root_.reset(new AppRoot(nullptr, CreateGameState));
    g_bAnimatePopups = 0;
    ASSERT_EQ(g_pProfileManager->CreateProfile(String(u"Ada"), 3, String(u"Fr"), String()), kProfileOk);
    g_pProfileManager->SelectProfile(String(u"Ada"));
    RunRoot(root_.get(), &now, 2000);
    ASSERT_EQ(g_pGameStateMachine->GetCurrent(), kGameStateMenus);
    MessageBoxWindow* box = root_->GetMessageBox();
    GetAppRootHooks().pfnCloseButton();
    ASSERT_TRUE(box->IsVisible());
    EXPECT_EQ(Narrow(box->GetTitle()->GetText()), Narrow(g_pTexts->Get(kTextQuitTitle)));
    // Worded: a title, a question and two captions.
    EXPECT_FALSE(Narrow(box->GetTitle()->GetText()).empty());
    EXPECT_FALSE(Narrow(box->GetTextBox()->GetText()).empty());
    EXPECT_FALSE(Narrow(box->GetConfirmButton()->GetCaption()).empty());
    EXPECT_FALSE(Narrow(box->GetCancelButton()->GetCaption()).empty());
    box->OnCancelClicked();
    EXPECT_FALSE(box->IsVisible());

    g_pGameStateMachine->SetState(kGameStateStartNewGameLocalVSComputer);
    RunRoot(root_.get(), &now, 3000);
    ASSERT_EQ(g_pGameStateMachine->GetCurrent(), kGameStatePlaying);
    ASSERT_EQ(g_pGameSettings->iGameMode, kGameModeVsComputer);
    ASSERT_FALSE(g_pProfileManager->IsSavedGameUsed(kGameModeVsComputer));
    GetAppRootHooks().pfnCloseButton();
    ASSERT_TRUE(box->IsVisible());
    EXPECT_EQ(Narrow(box->GetTitle()->GetText()), Narrow(g_pTexts->Get(kTextExitTitle)));
    // No: the game goes on, nothing saved.
    box->OnCancelClicked();
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(g_pGameStateMachine->GetCurrent(), kGameStatePlaying);
    EXPECT_FALSE(g_pProfileManager->IsSavedGameUsed(kGameModeVsComputer));
    // Yes: saved, and the quit path ran (the block is in file order now).
    GetAppRootHooks().pfnCloseButton();
    ASSERT_TRUE(box->IsVisible());
    box->OnConfirmClicked();
    SaveBlockToHostOrder();
    EXPECT_TRUE(g_pProfileManager->IsSavedGameUsed(kGameModeVsComputer));
    EXPECT_NE(Narrow(root_->GetExportText().GetText()).find("profile_name=Ada"), std::string::npos);
}

}  // namespace
