// The shared game-setup pages over the built pack: every choice written at
// once into the current profile's settings of the mode being set up, the
// refresh from those settings each time a page is shown (clock codes with
// and without loss on time, damaged codes), the category and preset lists
// reaching every time control, the flags that enable choices, the cycling
// commentary level, and a page drawn on an off-screen canvas.
#include "screens/setup_pages.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/pack.h"
#include "framework/resources/savedata.h"
#include "framework/resources/text_table.h"
#include "framework/util/system.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "game/clock.h"
#include "game/game_settings.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "port/device/device.h"
#include "screens/ui_skins.h"
#include "support/pack_fixture.h"
#include "support/text_util.h"

namespace {

using testtext::Wide;
using testtext::CePath;
using testtext::Narrow;

// Line i of a pack text.
std::string Line(int32_t text, int32_t i) {
    std::string all = Narrow(g_pTexts->Get(text));
    for (int32_t n = 0; n < i; ++n) {
        const size_t nl = all.find('\n');
        if (nl == std::string::npos) return std::string();
        all.erase(0, nl + 1);
    }
    return all.substr(0, all.find('\n'));
}

int32_t LineCount(int32_t text) {
    const std::string all = Narrow(g_pTexts->Get(text));
    if (all.empty()) return 0;
    int32_t n = 1;
    // Breaks are counted, plus one for the last line: three breaks make four lines. A break at the
    // very end would count as one more, empty line.
    for (char c : all) n += c == '\n';
    return n;
}

// The skin tells which choice is drawn as chosen, and it does so for a disabled button too, which
// its state could not.
bool ShowsSelected(RadioButton& b) { return b.GetSkin() == b.GetSelectedSkin(); }

// A profile manager with one profile, Ada, serves as the store. Tests change the stored record
// through Store, show a page, and read back with Stored what the page wrote; the page finds the
// record through the two global pointers and the game mode in settings_.
class SetupPagesTest : public testsupport::PackFixture {
protected:
    // Popups open and close at once in these tests.
    SetupPagesTest() : PackFixture(testsupport::kAnimationOff) {}

    void SetUp() override {
        PackFixture::SetUp();
        if (HasFatalFailure()) return;
        // The save block has to exist and be in host order before the profile manager is made on
        // top of it.
        CreateSaveBlock();
        SaveBlockToHostOrder();
        SetProfileManagerHooks({nullptr, nullptr, nullptr, nullptr});
        manager_.reset(new ProfileManager());
        ASSERT_EQ(manager_->CreateProfile(String(u"Ada"), 1, String(), String()), kProfileOk);
        manager_->SelectProfile(String(u"Ada"));
        ASSERT_GE(manager_->GetCurrentSlot(), 0);
        g_pProfileManager = manager_.get();
        settings_.iGameMode = kGameModeVsComputer;
        g_pGameSettings = &settings_;
    }
    void TearDown() override {
        // The pages go first, while the globals they read still point at something; the globals
        // are cleared before the manager they name is destroyed.
        clock_.reset();
        commentary_.reset();
        g_pGameSettings = nullptr;
        g_pProfileManager = nullptr;
        manager_.reset();
        PackFixture::TearDown();
    }

    SideAndClockPage& ClockPage(int32_t flags = 7) {
        // A second call destroys the page of the first, so an earlier reference must not be used
        // after it. The page is handed over closed, because it reads the store when it is shown
        // and the caller may want to change the record before that.
        clock_.reset(new SideAndClockPage(nullptr));
        clock_->Init(flags);
        clock_->ShowImmediately(false);
        return *clock_;
    }
    CommentaryPage& Commentary(int32_t flags = 31) {
        commentary_.reset(new CommentaryPage(nullptr));
        commentary_->Init(flags);
        commentary_->ShowImmediately(false);
        return *commentary_;
    }
    ModeSettings Stored(int32_t mode = kGameModeVsComputer) {
        return manager_->Current()->modeSettings[mode];
    }
    void Store(const ModeSettings& m, int32_t mode = kGameModeVsComputer) {
        manager_->Current()->modeSettings[mode] = m;
    }
    // The page shown again after the record changed behind it.
    static void Reopen(PopupWindow& page) {
        // Closing first makes the second call a real opening, which is when the page reads the
        // record.
        page.ShowImmediately(false);
        page.ShowImmediately(true);
    }

    std::unique_ptr<ProfileManager> manager_;
    GameSettings settings_;
    std::unique_ptr<SideAndClockPage> clock_;
    std::unique_ptr<CommentaryPage> commentary_;
};

TEST_F(SetupPagesTest, TheClockTextsHoldTheLinesTheListsNeed) {
    // Four categories are three kinds of clock and no clock. The presets number 3 + 3 + 4 = 10,
    // one for each plain code from 1 to 10.
    EXPECT_EQ(LineCount(kTextClockCategories), 4);
    EXPECT_EQ(LineCount(kTextClockPresets0), 3);
    EXPECT_EQ(LineCount(kTextClockPresets1), 3);
    EXPECT_EQ(LineCount(kTextClockPresets2), 4);
    for (int32_t t : {kTextSetupClockSwitch0, kTextSetupClockSwitch1, kTextSetupClockSwitch2, kTextSetupSide,
                      kTextSetupForfeit, kTextSetupClock, kTextSetupWhite, kTextSetupBlack, kTextCommentaryCaption,
                      kTextCommentaryLevel0, kTextCommentaryLevel1, kTextCommentaryLevel2, kTextCommentaryLevel3,
                      kTextDisplayCaption, kTextShowLegalTargets, kTextShowLastMove}) {
        EXPECT_FALSE(g_pTexts->Get(t).IsEmpty()) << t;
    }
}

struct ClockCase {
    int32_t stored;
    int16_t forfeit;
    int32_t category;
    int32_t preset;
};

// Every plain code, with loss on time as stored, comes back as its category
// and preset; 11-20 are 1-10 again.
TEST_F(SetupPagesTest, RefreshShowsTheStoredClockCodeAsCategoryAndPreset) {
    // The first code of each category: they cover 1 to 3, 4 to 6 and 7 to 10.
    const int32_t bases[3] = {1, 4, 7};
    SideAndClockPage& page = ClockPage();
    for (int32_t code = 0; code <= kLastPlainClockCode; ++code) {
        for (int16_t forfeit = 0; forfeit <= 1; ++forfeit) {
            ModeSettings m = Stored();
            m.iClock = code;
            m.bTimeForfeit = forfeit;
            Store(m);
            Reopen(page);
            // Code 18 becomes 8, which is category 2, and 8 - 7 = 1 makes it the second preset.
            // Code 0 is the one without a clock.
            const int32_t plain = code > 10 ? code - 10 : code;
            const int32_t category = plain == 0 ? 3 : plain >= 7 ? 2 : plain >= 4 ? 1 : 0;
            SCOPED_TRACE("code " + std::to_string(code) + " forfeit " + std::to_string(forfeit));
            EXPECT_EQ(Narrow(page.CategoryList().GetCaption()), Line(kTextClockCategories, category));
            EXPECT_EQ(page.PresetList().IsVisible(), category != 3);
            EXPECT_EQ(page.ClockSwitch().IsVisible(), category != 3);
            EXPECT_EQ(page.ForfeitYes().GetState() != kButtonDisabled, category != 3);
            if (category != 3) {
                const int32_t preset = plain - bases[category];
                EXPECT_EQ(page.GetPreset(), preset);
                EXPECT_EQ(page.GetCategoryBase(), bases[category]);
                const int32_t presetText = category == 0 ? kTextClockPresets0
                                          : category == 1 ? kTextClockPresets1 : kTextClockPresets2;
                EXPECT_EQ(Narrow(page.PresetList().GetCaption()), Line(presetText, preset));
                EXPECT_EQ(Narrow(page.ClockSwitch().GetCaption()),
                          Narrow(g_pTexts->Get(kTextSetupClockSwitch0 + category)));
                // The buttons follow the stored flag and not the code: code 14 stored with the
                // flag at 0 shows No, although 14 lies in the range with loss on time.
                EXPECT_EQ(ShowsSelected(page.ForfeitYes()), forfeit != 0);
                EXPECT_EQ(ShowsSelected(page.ForfeitNo()), forfeit == 0);
                EXPECT_EQ(Stored().bTimeForfeit, forfeit);
            } else {
                // No clock: loss on time is off and cannot be chosen.
                EXPECT_TRUE(ShowsSelected(page.ForfeitNo()));
                // Opening the page is not purely a read. With code 0 and the flag stored as 1, the
                // flag is written back as 0.
                EXPECT_EQ(Stored().bTimeForfeit, 0);
            }
            // Showing the page never rewrites the code.
            EXPECT_EQ(Stored().iClock, code);
        }
    }
}

TEST_F(SetupPagesTest, CodeFourteenWithLossOnTimeIsTheSecondCategorysFirstPreset) {
    ModeSettings m = Stored();
    m.iClock = 14;
    m.bTimeForfeit = 1;
    Store(m);
    SideAndClockPage& page = ClockPage();
    page.ShowImmediately(true);
    EXPECT_EQ(page.GetCategoryBase(), 4);
    EXPECT_EQ(page.GetPreset(), 0);
    EXPECT_TRUE(page.GetForfeit());
    EXPECT_TRUE(ShowsSelected(page.ForfeitYes()));
    EXPECT_EQ(Narrow(page.PresetList().GetCaption()), Line(kTextClockPresets1, 0));
    EXPECT_EQ(Stored().iClock, 14);
}

// Through the lists every plain control 0-20 can be stored; with the
// increment flag the start states reach the other 21 of the 42.
TEST_F(SetupPagesTest, TheListsReachEveryTimeControl) {
    SideAndClockPage& page = ClockPage();
    page.ShowImmediately(true);
    std::set<int32_t> codes;
    for (int32_t forfeit = 0; forfeit <= 1; ++forfeit) {
        for (int32_t c = 0; c < 4; ++c) {
            // On the second pass the value is set while the page still stands at no clock from the
            // first pass. Code 11 can only come from the category choice that follows, so the
            // value must be taken up even then.
            if (c < 3) page.ForfeitGroup().SelectValue(forfeit);
            page.CategoryList().Select(c);
            codes.insert(Stored().iClock);
            const int32_t presetTexts[4] = {kTextClockPresets0, kTextClockPresets1, kTextClockPresets2, 0};
            // Choosing a category already stores its first preset, so the presets start from 1.
            // The test on c stands before the line count and keeps the fourth category, which has
            // no preset text, from being looked up.
            for (int32_t p = 1; c < 3 && p < LineCount(presetTexts[c]); ++p) {
                page.PresetList().Select(p);
                codes.insert(Stored().iClock);
            }
        }
    }
    ASSERT_EQ(codes.size(), 21u);
    EXPECT_EQ(*codes.begin(), 0);
    EXPECT_EQ(*codes.rbegin(), 20);
    for (int32_t code : codes) {
        // Codes up to 20 are stored; the increment adds the offset to reach the other half of the
        // table, where moves and seconds must be the same.
        ASSERT_LT(code + kTimeControlIncrementOffset, kTimeControlCount);
        const TimeControl& plain = kTimeControls[code];
        const TimeControl& inc = kTimeControls[code + kTimeControlIncrementOffset];
        EXPECT_EQ(plain.iMoves, inc.iMoves) << code;
        EXPECT_EQ(plain.iSeconds, inc.iSeconds) << code;
        if (code > 10) {
            EXPECT_EQ(kTimeControls[code].iSeconds, kTimeControls[code - 10].iSeconds) << code;
        }
    }
}

struct CategoryCase {
    int32_t category;
    int32_t forfeit;
    int32_t code;
};

TEST_F(SetupPagesTest, ChoosingACategoryResetsThePresetAndStoresItsFirstCode) {
    // The expected code is the category's first one, 1, 4 or 7, with 10 added for loss on time; no
    // clock gives 0 whatever was chosen before.
    const CategoryCase cases[] = {
        {0, 0, 1}, {1, 0, 4}, {2, 0, 7}, {0, 1, 11}, {1, 1, 14}, {2, 1, 17}, {3, 1, 0}, {3, 0, 0},
    };
    SideAndClockPage& page = ClockPage();
    page.ShowImmediately(true);
    for (const CategoryCase& c : cases) {
        // Each case begins from category 2 and its last preset, so that a preset of 0 afterwards
        // comes from the reset and not from the case before.
        page.CategoryList().Select(2);
        page.PresetList().Select(3);
        page.ForfeitGroup().SelectValue(c.forfeit);
        page.CategoryList().Select(c.category);
        EXPECT_EQ(Stored().iClock, c.code) << c.category << "/" << c.forfeit;
        EXPECT_EQ(page.GetPreset(), 0);
        if (c.category == 3) {
            EXPECT_EQ(Stored().bTimeForfeit, 0);
            EXPECT_FALSE(page.PresetList().IsVisible());
        } else {
            EXPECT_EQ(Narrow(page.PresetList().GetCaption()),
                      Line(c.category == 0 ? kTextClockPresets0 : c.category == 1 ? kTextClockPresets1
                                                                                   : kTextClockPresets2, 0));
        }
    }
}

TEST_F(SetupPagesTest, ChangingOnlyLossOnTimeLeavesTheClockCode) {
    SideAndClockPage& page = ClockPage();
    page.ShowImmediately(true);
    page.CategoryList().Select(1);
    page.PresetList().Select(2);
    ASSERT_EQ(Stored().iClock, 6);
    page.ForfeitYes().OnClick();
    EXPECT_EQ(Stored().bTimeForfeit, 1);
    EXPECT_EQ(Stored().iClock, 6);
    // The next preset choice takes the forfeit flag into the code.
    page.PresetList().Select(1);
    // 4 for the category, 1 for the preset and 10 for loss on time, which the click alone had not
    // added.
    EXPECT_EQ(Stored().iClock, 15);
    page.ForfeitNo().OnClick();
    EXPECT_EQ(Stored().bTimeForfeit, 0);
    // The code keeps its 10 although the flag is now 0. The two may disagree in the store, and on
    // the next showing the flag decides which button is selected.
    EXPECT_EQ(Stored().iClock, 15);
}

TEST_F(SetupPagesTest, SideAndClockSwitchAreWrittenAtOnce) {
    SideAndClockPage& page = ClockPage();
    page.ShowImmediately(true);
    page.SideBlack().OnClick();
    EXPECT_EQ(Stored().bHumanPlaysWhite, 0);
    EXPECT_TRUE(ShowsSelected(page.SideBlack()));
    page.SideWhite().OnClick();
    EXPECT_EQ(Stored().bHumanPlaysWhite, 1);
    // The switch is hidden while there is no clock, so a category has to be chosen before it can
    // be clicked.
    page.CategoryList().Select(0);
    ASSERT_TRUE(page.ClockSwitch().IsVisible());
    const bool before = page.ClockSwitch().IsOn();
    // The switch chooses the controls with an increment, which the start
    // states read; its own field follows.
    page.ClockSwitch().OnClick();
    EXPECT_EQ(Stored().bIncrement, before ? 0 : 1);
    EXPECT_EQ(Stored().bClockSwitch, before ? 0 : 1);
    page.ClockSwitch().OnClick();
    EXPECT_EQ(Stored().bIncrement, before ? 1 : 0);
    EXPECT_EQ(Stored().bClockSwitch, before ? 1 : 0);
}

// The writes go to the mode being set up and to no other.
TEST_F(SetupPagesTest, WritesGoToTheGameSettingsMode) {
    const ModeSettings vsComputer = Stored(kGameModeVsComputer);
    settings_.iGameMode = kGameModeExhibition;
    SideAndClockPage& page = ClockPage(3);
    page.ShowImmediately(true);
    page.SideBlack().OnClick();
    page.CategoryList().Select(2);
    page.PresetList().Select(3);
    EXPECT_EQ(Stored(kGameModeExhibition).bHumanPlaysWhite, 0);
    EXPECT_EQ(Stored(kGameModeExhibition).iClock, 10);
    EXPECT_EQ(0, memcmp(&vsComputer, &manager_->Current()->modeSettings[kGameModeVsComputer], sizeof vsComputer));
    // The fields that the page does not edit keep their values.
    EXPECT_EQ(Stored(kGameModeExhibition).iCoachLevel, 3);
}

TEST_F(SetupPagesTest, ThePageReadsTheStoreAgainEachTimeItIsShown) {
    SideAndClockPage& page = ClockPage();
    page.ShowImmediately(true);
    EXPECT_TRUE(ShowsSelected(page.SideWhite()));
    ModeSettings m = Stored();
    m.bHumanPlaysWhite = 0;
    m.iClock = 9;
    m.bIncrement = 1;
    Store(m);
    // Still the old view while it stays open.
    EXPECT_TRUE(ShowsSelected(page.SideWhite()));
    page.ShowImmediately(false);
    EXPECT_TRUE(ShowsSelected(page.SideWhite()));  // hiding reads nothing
    page.ShowImmediately(true);
    EXPECT_TRUE(ShowsSelected(page.SideBlack()));
    EXPECT_EQ(page.GetCategoryBase(), 7);
    EXPECT_EQ(page.GetPreset(), 2);
    EXPECT_TRUE(page.ClockSwitch().IsOn());
}

TEST_F(SetupPagesTest, WithoutTheSideFlagTheSideButtonsAreDisabledButShowTheStoredSide) {
    ModeSettings m = Stored();
    m.bHumanPlaysWhite = 0;
    Store(m);
    // 6 is the full set of 7 without the 1, the flag that enables the side buttons.
    SideAndClockPage& page = ClockPage(6);
    page.ShowImmediately(true);
    EXPECT_EQ(page.SideWhite().GetState(), kButtonDisabled);
    EXPECT_EQ(page.SideBlack().GetState(), kButtonDisabled);
    EXPECT_TRUE(ShowsSelected(page.SideBlack()));
    EXPECT_FALSE(ShowsSelected(page.SideWhite()));
    // This replaces the first page, so page must not be used from here on.
    SideAndClockPage& enabled = ClockPage(7);
    EXPECT_NE(enabled.SideWhite().GetState(), kButtonDisabled);
}

// A code from a damaged file is shown as no clock and left as it is.
TEST_F(SetupPagesTest, ADamagedClockCodeShowsNoClock) {
    SideAndClockPage& page = ClockPage();
    // The list takes values below 0, the first one past the last code, and the largest int. 41 is
    // a valid row of the table of controls but not a code that is stored: the increment is kept in
    // a field of its own.
    for (int32_t code : {-1, -100000, 21, 41, 99, 0x7fffffff}) {
        ModeSettings m = Stored();
        m.iClock = code;
        m.bTimeForfeit = 1;
        Store(m);
        Reopen(page);
        EXPECT_EQ(page.GetCategoryBase(), 0) << code;
        EXPECT_FALSE(page.PresetList().IsVisible()) << code;
        EXPECT_EQ(Stored().iClock, code);
    }
}

TEST_F(SetupPagesTest, TheCommentaryLevelCyclesFromMostToNone) {
    CommentaryPage& page = Commentary();
    page.ShowImmediately(true);
    // Defaults carry level 0: only its button shows.
    ASSERT_EQ(Stored().iCommentary, 0);
    // Button i carries level 3 - i, so level 0 belongs to the last button.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(page.LevelButton(i).IsVisible(), i == 3) << i;
    // A click goes one level down, and from 0 round to 3. The fifth value shows that the round
    // closes.
    const int32_t expected[] = {3, 2, 1, 0, 3};
    for (int32_t level : expected) {
        // The click has to go to the button of the present level, which is a different one after
        // each click, so it is looked up anew in each round.
        RadioButton* shown = nullptr;
        for (int32_t i = 0; i < 4; ++i)
            if (page.LevelButton(i).IsVisible()) shown = &page.LevelButton(i);
        ASSERT_NE(shown, nullptr);
        shown->OnClick();
        EXPECT_EQ(Stored().iCommentary, level);
        // Full commentary remarks on swings of 20, some and little on 50, none never.
        EXPECT_EQ(Stored().iCoachLevel, level == 3 ? 0 : level == 0 ? 3 : 1) << level;
        int32_t visible = 0;
        for (int32_t i = 0; i < 4; ++i) visible += page.LevelButton(i).IsVisible();
        EXPECT_EQ(visible, 1);
        EXPECT_TRUE(page.LevelButton(3 - level).IsVisible());
    }
    // The four buttons are equally wide and share one spot.
    for (int32_t i = 1; i < 4; ++i) {
        EXPECT_EQ(page.LevelButton(i).GetRect().iWidth, page.LevelButton(0).GetRect().iWidth);
        EXPECT_EQ(page.LevelButton(i).GetPosition(), page.LevelButton(0).GetPosition());
    }
}

TEST_F(SetupPagesTest, CommentaryRefreshAndSwitchesWriteAtOnce) {
    ModeSettings m = Stored();
    m.iCommentary = 2;
    m.bShowLegalTargets = 1;
    m.bShowLastMove = 0;
    Store(m);
    CommentaryPage& page = Commentary();
    page.ShowImmediately(true);
    EXPECT_TRUE(page.LevelButton(1).IsVisible());
    EXPECT_TRUE(page.LegalTargetsSwitch().IsOn());
    EXPECT_FALSE(page.LastMoveSwitch().IsOn());
    page.LegalTargetsSwitch().OnClick();
    page.LastMoveSwitch().OnClick();
    EXPECT_EQ(Stored().bShowLegalTargets, 0);
    EXPECT_EQ(Stored().bShowLastMove, 1);
    EXPECT_EQ(Stored().iCommentary, 2);

    // A level no button has (a damaged file) still leaves a button to tap.
    m = Stored();
    m.iCommentary = 9;
    Store(m);
    Reopen(page);
    int32_t visible = 0;
    for (int32_t i = 0; i < 4; ++i) visible += page.LevelButton(i).IsVisible();
    EXPECT_EQ(visible, 1);
    // Unlike a damaged clock code, which is left alone, a level out of range is replaced in the
    // store when the page opens.
    EXPECT_GE(Stored().iCommentary, 0);
    EXPECT_LE(Stored().iCommentary, 3);
}

struct FlagCase {
    int32_t flags;
    bool levels;
    bool legal;
    bool last;
};

TEST_F(SetupPagesTest, CommentaryFlagsEnableTheirChoices) {
    // 2 enables the levels, 4 the legal targets and 8 the last move. 28 is 4 + 8 + 16 and so
    // leaves the levels disabled; 31 holds all three.
    const FlagCase cases[] = {
        {31, true, true, true}, {28, false, true, true}, {2, true, false, false},
        {4, false, true, false}, {8, false, false, true}, {0, false, false, false},
    };
    for (const FlagCase& c : cases) {
        CommentaryPage& page = Commentary(c.flags);
        page.ShowImmediately(true);
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(page.LevelButton(i).GetState() != kButtonDisabled, c.levels) << c.flags << " " << i;
        EXPECT_EQ(page.LegalTargetsSwitch().GetState() != kButtonDisabled, c.legal) << c.flags;
        EXPECT_EQ(page.LastMoveSwitch().GetState() != kButtonDisabled, c.last) << c.flags;
    }
    // With flags 28 the switches still write.
    CommentaryPage& page = Commentary(28);
    page.ShowImmediately(true);
    const int16_t before = Stored().bShowLastMove;
    page.LastMoveSwitch().OnClick();
    EXPECT_NE(Stored().bShowLastMove, before);
}

// Without a profile nothing is written and nothing breaks.
TEST_F(SetupPagesTest, WithoutAProfileManagerThePagesStillWork) {
    SideAndClockPage& page = ClockPage();
    CommentaryPage& commentary = Commentary();
    // The pages are built while the manager is there, and the pointer is taken away before they
    // are shown, so opening them as well as the clicks has to cope with null.
    g_pProfileManager = nullptr;
    page.ShowImmediately(true);
    commentary.ShowImmediately(true);
    page.CategoryList().Select(1);
    page.SideBlack().OnClick();
    commentary.LastMoveSwitch().OnClick();
    g_pProfileManager = manager_.get();
    // Select(1) would have stored 4 and SideBlack would have stored 0; the values are still the
    // defaults because there was no record to write to.
    EXPECT_EQ(Stored().iClock, 0);
    EXPECT_EQ(Stored().bHumanPlaysWhite, 1);
}

TEST_F(SetupPagesTest, APageDrawsItsFrameAndChoicesInsideItsRectangle) {
    SideAndClockPage& page = ClockPage();
    page.SetPosition(Point{6, 20});
    page.ShowImmediately(true);
    // A clock category makes the preset list visible, and that list is among the widgets looked at
    // below.
    page.CategoryList().Select(2);
    const Rect r = page.GetRect();
    EXPECT_GE(r.iWidth, 308);
    EXPECT_GT(r.iHeight, 60);
    g_pRootWidget = &page;
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    const uint16_t backdrop = 0x1234;
    // A pixel counts as drawn when it differs from this colour, so both canvases have to be filled
    // with it before the frame is rendered.
    FillCanvasWith(canvas, backdrop);
    FillCanvasWith(screen, backdrop);
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    // Nothing outside the page; its frame and its buttons inside.
    EXPECT_EQ(CountNot(screen, Rect{0, 0, kScreenWidth, r.iY}, backdrop), 0);
    EXPECT_GT(CountNot(screen, r, backdrop), 0);
    // Each choice lies inside the page and draws something.
    for (Widget* w : {static_cast<Widget*>(&page.SideWhite()), static_cast<Widget*>(&page.ForfeitNo()),
                      static_cast<Widget*>(&page.CategoryList()), static_cast<Widget*>(&page.PresetList())}) {
        const Point at = w->GetAbsolutePosition();
        const Rect own{at.iX, at.iY, w->GetSize().iX, w->GetSize().iY};
        // This tests the top left corner of the choice, not its far edges.
        EXPECT_TRUE(RectContainsPoint(r, Point{own.iX, own.iY}));
        EXPECT_GT(CountNot(screen, own, backdrop), 0);
    }
    // The page lives on in clock_ until TearDown destroys it, so the global must let go of it
    // first.
    g_pRootWidget = nullptr;
}

}  // namespace
