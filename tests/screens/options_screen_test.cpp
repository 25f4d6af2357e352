// The options window over the built pack: it reads the save block each time
// it opens and always starts on the first page, every control writes its
// field at once, the sound switch and volumes reach the players at once,
// the board preferences and the window animation reach the game only when
// the window closes (which saves), the speed slider's ends and bands, and
// the window drawn on an off-screen canvas.
#include "screens/options_screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/pack.h"
#include "framework/resources/savedata.h"
#include "framework/resources/text_table.h"
#include "framework/sound/sound.h"
#include "framework/util/system.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "game/game_sounds.h"
#include "game/music_player.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "port/device/device.h"
#include "port/sound/sound_headless.h"
#include "screens/ui_skins.h"
#include "support/pack_fixture.h"
#include "support/png_writer.h"
#include "support/text_util.h"

namespace {

using testtext::Wide;
using testtext::CePath;
using testtext::Narrow;

std::string T(int32_t index) { return Narrow(g_pTexts->Get(index)); }

bool ShowsSelected(RadioButton& b) { return b.GetSkin() == b.GetSelectedSkin(); }

// The one shown button of a cycling group.
RadioButton* Shown(ButtonGroup& g) {
    RadioButton* shown = nullptr;
    for (int32_t i = 0; i < g.GetButtonCount(); ++i) {
        if (g.ButtonAt(i)->IsVisible()) {
            if (shown != nullptr) return nullptr;
            shown = g.ButtonAt(i);
        }
    }
    return shown;
}

// What the application root does with the profile's options, recorded.
struct Applied {
    int32_t volumeCalls = 0;
    int32_t soundVolume = -1;
    int32_t musicVolume = -1;
    int32_t preferenceCalls = 0;
    int32_t pieceSet = -1;
    int32_t animationMs = -1;
    int32_t panelCalls = 0;
};
Applied s_applied;

void ApplyVolumesHook(int32_t sound, int32_t music) {
    ++s_applied.volumeCalls;
    s_applied.soundVolume = sound;
    s_applied.musicVolume = music;
    if (g_pGameSoundPlayer != nullptr) g_pGameSoundPlayer->SetVolume(sound);
    if (g_pMusicPlayer != nullptr) g_pMusicPlayer->SetMusicOptions(music, music != 0);
}

void ApplyPreferencesHook(const ProfilePreferences& prefs, int32_t set) {
    ++s_applied.preferenceCalls;
    s_applied.pieceSet = set;
    s_applied.animationMs = prefs.iAnimationMs;
}

void ApplyPanelAnimationHook(bool on) {
    ++s_applied.panelCalls;
    g_bAnimatePopups = on ? 1 : 0;
}

class OptionsScreenTest : public testsupport::PackFixture {
protected:
    // Popups open and close at once in these tests.
    OptionsScreenTest() : PackFixture(testsupport::kAnimationOff) {}

    void SetUp() override {
        PackFixture::SetUp();
        if (HasFatalFailure()) return;
        SoundSelectHeadless();
        sound_.reset(new SoundSystemRef());

        CreateSaveBlock();
        SaveBlockToHostOrder();
        s_applied = Applied();
        SetProfileManagerHooks({&ApplyPreferencesHook, &ApplyVolumesHook, &ApplyPanelAnimationHook, nullptr});
        manager_.reset(new ProfileManager());
        ASSERT_EQ(manager_->CreateProfile(String(u"Ada"), 1, String(), String()), kProfileOk);
        manager_->SelectProfile(String(u"Ada"));
        ASSERT_GE(manager_->GetCurrentSlot(), 0);
        g_pProfileManager = manager_.get();
        // Selecting the profile saved once; later saves are the window's.
        unlink((dir_ + "/boardwise.dat").c_str());
        // Closing applies the panel animation: off, so windows close at once.
        g_pSaveBlock->audio.bAnimatePanels = 0;
        gameSounds_.reset(new GameSoundPlayer());
        g_pGameSoundPlayer = gameSounds_.get();
        music_.reset(new MusicPlayer());
        g_pMusicPlayer = music_.get();
        s_applied = Applied();
    }
    void TearDown() override {
        screen_.reset();
        g_pMusicPlayer = nullptr;
        music_.reset();
        g_pGameSoundPlayer = nullptr;
        gameSounds_.reset();
        g_pProfileManager = nullptr;
        manager_.reset();
        SetProfileManagerHooks({nullptr, nullptr, nullptr, nullptr});
        sound_.reset();
        PackFixture::TearDown();
    }

    OptionsScreen& Screen(bool showOk = true) {
        screen_.reset(new OptionsScreen(nullptr, 0, 0, showOk));
        return *screen_;
    }
    OptionsScreen& Opened() {
        OptionsScreen& s = Screen();
        s.SetVisible(true);
        return s;
    }
    // Runs the open or close animation to its end.
    static void Settle(OptionsScreen& s) {
        for (int32_t i = 0; i < 400; ++i) s.OnTick(kPopupStepMs + 1);
    }
    AudioOptions& Audio() { return g_pSaveBlock->audio; }
    ProfilePreferences& Prefs() { return manager_->Current()->prefs; }
    bool DataFileWritten() {
        struct stat st;
        return stat((dir_ + "/boardwise.dat").c_str(), &st) == 0 && st.st_size > 0;
    }

    std::unique_ptr<SoundSystemRef> sound_;
    std::unique_ptr<ProfileManager> manager_;
    std::unique_ptr<GameSoundPlayer> gameSounds_;
    std::unique_ptr<MusicPlayer> music_;
    std::unique_ptr<OptionsScreen> screen_;
};

TEST_F(OptionsScreenTest, BuiltHiddenWithoutApplyingAnything) {
    OptionsScreen& s = Screen();
    EXPECT_FALSE(s.IsVisible());
    EXPECT_EQ(s_applied.preferenceCalls, 0);
    EXPECT_EQ(s_applied.panelCalls, 0);
    EXPECT_EQ(s_applied.volumeCalls, 0);
    EXPECT_FALSE(DataFileWritten());
    EXPECT_EQ(Narrow(s.GetTitle()->GetText()), T(kTextOptionsTitle));
    EXPECT_EQ(Narrow(s.Tab(0).GetCaption()), T(kTextDisplayPage));
    EXPECT_EQ(Narrow(s.Tab(1).GetCaption()), T(kTextSoundPage));
    EXPECT_EQ(Narrow(s.Tab(2).GetCaption()), T(kTextBoardPage));
    // Music is not offered; the display switch is on no page.
    EXPECT_FALSE(s.MusicToggle().IsVisible());
    EXPECT_FALSE(s.MusicSlider().IsVisible());
    EXPECT_EQ(s.DisplayToggle().GetParent(), nullptr);
    // Both volumes run up to the sound system's top level.
    EXPECT_EQ(s.SoundSlider().GetMin(), 0);
    EXPECT_EQ(s.SoundSlider().GetMax(), g_pSoundSystem->GetMaxLevel());
    EXPECT_EQ(s.MusicSlider().GetMax(), g_pSoundSystem->GetMaxLevel());
}

TEST_F(OptionsScreenTest, OpeningReadsTheSaveBlockAndStartsOnTheFirstPage) {
    Audio().bAnimatePanels = 0;
    Audio().bSoundOn = 1;
    Audio().uSoundVolume = 77;
    Prefs().iBoardStyle = 0;
    Prefs().iPieceVariant = 1;
    Prefs().iNotation = 1;
    Prefs().bAnimateMoves = 1;
    Prefs().iAnimationMs = 450;
    OptionsScreen& s = Opened();
    EXPECT_FALSE(s.AnimatePanelsToggle().IsOn());
    EXPECT_TRUE(s.SoundToggle().IsOn());
    EXPECT_EQ(s.SoundSlider().GetValue(), 77);
    EXPECT_EQ(Shown(s.StyleGroup())->GetValue(), 0);
    EXPECT_EQ(Shown(s.ViewGroup())->GetValue(), 1);
    EXPECT_EQ(Shown(s.NotationGroup())->GetValue(), 1);
    EXPECT_EQ(s.SpeedSlider().GetValue(), 450);
    EXPECT_EQ(Narrow(s.SpeedLabel().GetText()), T(387));
    EXPECT_TRUE(s.Page(0).IsVisible());
    EXPECT_FALSE(s.Page(1).IsVisible());
    EXPECT_FALSE(s.Page(2).IsVisible());
    EXPECT_TRUE(ShowsSelected(s.Tab(0)));

    // Another page, a change behind the window's back, then open again.
    s.Tab(2).OnClick();
    EXPECT_TRUE(s.Page(2).IsVisible());
    EXPECT_FALSE(s.Page(0).IsVisible());
    s.SetVisible(false);
    Prefs().iBoardStyle = 1;
    Audio().uSoundVolume = 30;
    s.SetVisible(true);
    EXPECT_TRUE(s.Page(0).IsVisible());
    EXPECT_FALSE(s.Page(2).IsVisible());
    EXPECT_EQ(Shown(s.StyleGroup())->GetValue(), 1);
    EXPECT_EQ(s.SoundSlider().GetValue(), 30);
    // Reading wrote nothing else.
    EXPECT_EQ(Audio().uSoundVolume, 30);
    EXPECT_EQ(Prefs().iAnimationMs, 450);
}

TEST_F(OptionsScreenTest, TheTabsShowOnePageAtATime) {
    OptionsScreen& s = Opened();
    for (int32_t tab : {1, 2, 0, 2, 1}) {
        s.Tab(tab).OnClick();
        for (int32_t p = 0; p < kOptionsPageCount; ++p) EXPECT_EQ(s.Page(p).IsVisible(), p == tab) << tab;
        EXPECT_TRUE(ShowsSelected(s.Tab(tab)));
    }
    // The pages share one place under the tabs, above the OK button.
    for (int32_t p = 1; p < kOptionsPageCount; ++p) EXPECT_EQ(s.Page(p).GetPosition(), s.Page(0).GetPosition());
    for (int32_t p = 0; p < kOptionsPageCount; ++p) {
        EXPECT_GE(s.Page(p).GetPosition().iY, s.Tab(0).GetPosition().iY + s.Tab(0).GetRect().iHeight);
        EXPECT_LT(s.Page(p).GetPosition().iY + s.Page(p).GetRect().iHeight, s.OkButton().GetPosition().iY + 1);
        EXPECT_GE(s.Page(p).GetRect().iWidth, 308);
    }
}

TEST_F(OptionsScreenTest, SwitchesAreWrittenAtOnce) {
    OptionsScreen& s = Opened();
    const uint8_t panels = Audio().bAnimatePanels;
    s.AnimatePanelsToggle().OnClick();
    EXPECT_EQ(Audio().bAnimatePanels, panels ? 0 : 1);
    const uint8_t display = Audio().bDisplayOption;
    s.DisplayToggle().OnClick();
    EXPECT_EQ(Audio().bDisplayOption, display ? 0 : 1);
    s.MusicToggle().OnClick();
    EXPECT_EQ(Audio().bMusicOn, 0);
    EXPECT_FALSE(s.MusicSlider().IsEnabled());
    s.MusicToggle().OnClick();
    EXPECT_EQ(Audio().bMusicOn, 1);
    EXPECT_TRUE(s.MusicSlider().IsEnabled());
    // Nothing of this reached the game yet.
    EXPECT_EQ(s_applied.panelCalls, 0);
    EXPECT_EQ(s_applied.preferenceCalls, 0);
}

TEST_F(OptionsScreenTest, SoundSwitchAndVolumesReachThePlayersAtOnce) {
    Audio().bSoundOn = 1;
    Audio().bMusicOn = 1;
    Audio().uSoundVolume = 200;
    Audio().uMusicVolume = 180;
    OptionsScreen& s = Opened();
    s_applied = Applied();

    s.SoundSlider().SetValue(120);
    EXPECT_EQ(Audio().uSoundVolume, 120);
    EXPECT_EQ(s_applied.soundVolume, 120);
    EXPECT_EQ(s_applied.musicVolume, 180);

    s.SoundToggle().OnClick();
    EXPECT_EQ(Audio().bSoundOn, 0);
    EXPECT_FALSE(s.SoundSlider().IsEnabled());
    EXPECT_EQ(s_applied.soundVolume, 0);  // a switched-off channel is silent
    s.SoundToggle().OnClick();
    EXPECT_EQ(Audio().bSoundOn, 1);
    EXPECT_EQ(s_applied.soundVolume, 120);

    s.MusicSlider().SetValue(60);
    EXPECT_EQ(Audio().uMusicVolume, 60);
    EXPECT_EQ(s_applied.musicVolume, 60);
    // Out of range values stay inside the slider.
    s.SoundSlider().SetValue(100000);
    EXPECT_EQ(Audio().uSoundVolume, g_pSoundSystem->GetMaxLevel());
    s.SoundSlider().SetValue(-5);
    EXPECT_EQ(Audio().uSoundVolume, 0);
    EXPECT_GT(s_applied.volumeCalls, 4);
}

TEST_F(OptionsScreenTest, TheMusicSwitchStopsAndResumesTheMusic) {
    OptionsScreen& s = Opened();
    s.Tab(1).OnClick();
    // No track was playing: stopping and resuming leave the player quiet.
    s.MusicToggle().OnClick();
    EXPECT_EQ(Audio().bMusicOn, 0);
    EXPECT_NE(music_->GetPhase(), MusicPlayer::kPhasePlaying);
    s.MusicToggle().OnClick();
    EXPECT_EQ(Audio().bMusicOn, 1);
    g_pMusicPlayer = nullptr;  // without a music player the switch still writes
    s.MusicToggle().OnClick();
    EXPECT_EQ(Audio().bMusicOn, 0);
}

TEST_F(OptionsScreenTest, TheBoardGroupsCycleAndWriteAtOnce) {
    Prefs().iBoardStyle = 2;
    Prefs().iPieceVariant = 0;
    Prefs().iNotation = 0;
    OptionsScreen& s = Opened();
    const int32_t styles[] = {0, 1, 2, 0};
    for (int32_t style : styles) {
        Shown(s.StyleGroup())->OnClick();
        EXPECT_EQ(Prefs().iBoardStyle, style);
        ASSERT_NE(Shown(s.StyleGroup()), nullptr);
        EXPECT_EQ(Shown(s.StyleGroup())->GetValue(), style);
    }
    Shown(s.ViewGroup())->OnClick();
    EXPECT_EQ(Prefs().iPieceVariant, 1);
    Shown(s.ViewGroup())->OnClick();
    EXPECT_EQ(Prefs().iPieceVariant, 0);
    Shown(s.NotationGroup())->OnClick();
    EXPECT_EQ(Prefs().iNotation, 1);
    // Equally wide buttons: the one shown keeps its width.
    for (ButtonGroup* g : {&s.StyleGroup(), &s.ViewGroup(), &s.NotationGroup()})
        for (int32_t i = 1; i < g->GetButtonCount(); ++i)
            EXPECT_EQ(g->ButtonAt(i)->GetRect().iWidth, g->ButtonAt(0)->GetRect().iWidth);
    // The game sees none of it until the window closes.
    EXPECT_EQ(s_applied.preferenceCalls, 0);
}

TEST_F(OptionsScreenTest, MoveAnimationOffDisablesTheSpeedSliderButKeepsItsValue) {
    Prefs().bAnimateMoves = 1;
    Prefs().iAnimationMs = 300;
    OptionsScreen& s = Opened();
    EXPECT_TRUE(s.SpeedSlider().IsEnabled());
    s.AnimateGroup().ButtonAt(0)->OnClick();
    EXPECT_EQ(Prefs().bAnimateMoves, 0);
    EXPECT_FALSE(s.SpeedSlider().IsEnabled());
    EXPECT_EQ(s.SpeedSlider().GetValue(), 300);
    EXPECT_EQ(Prefs().iAnimationMs, 300);
    s.AnimateGroup().ButtonAt(1)->OnClick();
    EXPECT_EQ(Prefs().bAnimateMoves, 1);
    EXPECT_TRUE(s.SpeedSlider().IsEnabled());
    // Both buttons show, one selected.
    EXPECT_TRUE(s.AnimateGroup().ButtonAt(0)->IsVisible());
    EXPECT_TRUE(ShowsSelected(*s.AnimateGroup().ButtonAt(1)));
    EXPECT_FALSE(ShowsSelected(*s.AnimateGroup().ButtonAt(0)));
}

struct SpeedCase {
    int32_t ms;
    int32_t text;
};

TEST_F(OptionsScreenTest, SpeedBandsAndSliderEnds) {
    const SpeedCase cases[] = {{10, 389}, {199, 389}, {200, 388}, {399, 388}, {400, 387}, {599, 387},
                               {600, 386}, {799, 386}, {800, 385}, {1000, 385}};
    for (const SpeedCase& c : cases) EXPECT_EQ(Narrow(OptionsScreen::SpeedText(c.ms)), T(c.text)) << c.ms;
    for (int32_t t = 385; t <= 389; ++t) EXPECT_FALSE(g_pTexts->Get(t).IsEmpty()) << t;

    OptionsScreen& s = Opened();
    EXPECT_EQ(s.SpeedSlider().GetMin(), 1000);  // the left end: slowest
    EXPECT_EQ(s.SpeedSlider().GetMax(), 10);
    EXPECT_EQ(s.SpeedSlider().GetStep(), 50);
    s.SpeedSlider().SetValue(1000);
    s.SpeedSlider().StepForward();  // one step to the right is faster
    EXPECT_EQ(Prefs().iAnimationMs, 950);
    EXPECT_EQ(Narrow(s.SpeedLabel().GetText()), T(385));
    s.SpeedSlider().SetValue(0);
    EXPECT_EQ(Prefs().iAnimationMs, 10);
    EXPECT_EQ(Narrow(s.SpeedLabel().GetText()), T(389));
    s.SpeedSlider().SetValue(5000);
    EXPECT_EQ(Prefs().iAnimationMs, 1000);
}

// Closing applies: volumes and panel animation, then the preferences with
// the piece set they choose, and the data file is written.
TEST_F(OptionsScreenTest, ClosingAppliesTheOptionsAndSaves) {
    Audio().bAnimatePanels = 1;
    g_bAnimatePopups = 1;
    OptionsScreen& s = Opened();
    Settle(s);
    s.AnimatePanelsToggle().OnClick();
    Shown(s.StyleGroup())->OnClick();  // style 2 -> 0
    Shown(s.ViewGroup())->OnClick();   // perspective
    s.SpeedSlider().SetValue(700);
    EXPECT_EQ(g_bAnimatePopups, 1);  // not before the window closes
    EXPECT_EQ(s_applied.preferenceCalls, 0);
    s.OkButton().OnClick();
    // The window closes with its animation and applies once it has closed.
    Settle(s);
    EXPECT_FALSE(s.IsVisible());
    EXPECT_EQ(s_applied.panelCalls, 1);
    EXPECT_EQ(g_bAnimatePopups, 0);
    EXPECT_EQ(s_applied.preferenceCalls, 1);
    EXPECT_EQ(s_applied.pieceSet, 5);  // style 0, perspective
    EXPECT_EQ(s_applied.animationMs, 700);
    EXPECT_TRUE(DataFileWritten());

    // Switching it back on takes effect at the next close.
    s.SetVisible(true);
    s.AnimatePanelsToggle().OnClick();
    EXPECT_EQ(Audio().bAnimatePanels, 1);
    s.SetVisible(false);
    EXPECT_FALSE(s.IsVisible());  // no animation now
    EXPECT_EQ(g_bAnimatePopups, 1);
    EXPECT_EQ(s_applied.preferenceCalls, 2);
    // A hide of a window that is already closed applies nothing again.
    s.ShowImmediately(false);
    EXPECT_EQ(s_applied.preferenceCalls, 2);
}

struct PieceSetCase {
    int32_t style;
    int32_t view;
    int32_t set;
};

TEST_F(OptionsScreenTest, StyleAndViewChooseThePieceSet) {
    const PieceSetCase cases[] = {{2, 0, 0}, {2, 1, 1}, {1, 0, 2}, {1, 1, 3}, {0, 0, 4}, {0, 1, 5}};
    OptionsScreen& s = Screen();
    for (const PieceSetCase& c : cases) {
        s.SetVisible(true);
        s.StyleGroup().SelectValue(c.style);
        s.ViewGroup().SelectValue(c.view);
        s.SetVisible(false);
        EXPECT_FALSE(s.IsVisible());
        EXPECT_EQ(s_applied.pieceSet, c.set) << c.style << "/" << c.view;
    }
}

TEST_F(OptionsScreenTest, TheOkButtonShowsOnlyWhenAsked) {
    EXPECT_FALSE(Screen(false).OkButton().IsVisible());
    EXPECT_TRUE(Screen(true).OkButton().IsVisible());
    EXPECT_EQ(Narrow(screen_->OkButton().GetCaption()), T(kTextOptionsOk));
    EXPECT_EQ(screen_->OkButton().GetRect().iWidth, kOkButtonWidth);
}

// Values no button has (a damaged file) still leave a button to tap.
TEST_F(OptionsScreenTest, DamagedPreferencesStillShowAChoice) {
    Prefs().iBoardStyle = 77;
    Prefs().iNotation = -3;
    Prefs().iPieceVariant = 9;
    Prefs().iAnimationMs = -200;
    Audio().uSoundVolume = 60000;
    OptionsScreen& s = Opened();
    for (ButtonGroup* g : {&s.StyleGroup(), &s.ViewGroup(), &s.NotationGroup()}) EXPECT_NE(Shown(*g), nullptr);
    EXPECT_EQ(Prefs().iBoardStyle, 2);
    EXPECT_EQ(Prefs().iNotation, 0);
    EXPECT_EQ(Prefs().iPieceVariant, 1);
    EXPECT_EQ(Prefs().iAnimationMs, 10);
    EXPECT_EQ(Audio().uSoundVolume, g_pSoundSystem->GetMaxLevel());
}

TEST_F(OptionsScreenTest, TheOpenWindowDrawsItsFrameTabsAndPage) {
    OptionsScreen& s = Opened();
    s.SetPosition(Point{0, 0});
    s.Tab(2).OnClick();
    g_pRootWidget = &s;
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    const uint16_t backdrop = 0x1234;
    FillCanvasWith(canvas, backdrop);
    FillCanvasWith(screen, backdrop);
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    const Rect window = s.GetRect();
    EXPECT_LE(window.iX + window.iWidth, kScreenWidth);
    EXPECT_LE(window.iY + window.iHeight, kScreenHeight);
    EXPECT_GT(CountNot(screen, window, backdrop), window.iWidth * window.iHeight / 2);
    for (Widget* w : {static_cast<Widget*>(&s.Tab(0)), static_cast<Widget*>(&s.SpeedSlider()),
                      static_cast<Widget*>(Shown(s.StyleGroup())), static_cast<Widget*>(&s.OkButton())}) {
        const Point at = w->GetAbsolutePosition();
        const Rect r{at.iX, at.iY, w->GetSize().iX, w->GetSize().iY};
        EXPECT_TRUE(RectContainsPoint(window, Point{r.iX, r.iY}));
        EXPECT_GT(CountNot(screen, r, backdrop), 0);
    }
    const std::string path = std::string(BW_BINARY_DIR) + "/options_board_page.png";
    EXPECT_TRUE(testpng::WriteCanvas(screen, path)) << path;
    g_pRootWidget = nullptr;
}

}  // namespace
