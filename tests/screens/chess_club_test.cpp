// The chess-club screens over the built pack: the menu's tiles and back
// buttons moving a state machine of test states, the exhibition slider
// writing its opponent at once, and the championship screen rebuilt from the
// ladder (round rows, beaten rows, the final, a completed ladder, the
// ladder's progress and statistics), with the rows drawn off screen.
#include "screens/chess_club_menu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/layout.h"
#include "framework/resources/pack.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "game/championship.h"
#include "game/game_settings.h"
#include "game/players.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "port/device/device.h"
#include "screens/game_state_machine.h"
#include "screens/portraits.h"
#include "screens/profiles_screen.h"
#include "screens/state_log.h"
#include "screens/ui_layout.h"
#include "support/png_writer.h"
#include "support/pack_fixture.h"
#include "support/text_util.h"
#include "support/widget_tree.h"

namespace {

using testtext::Wide;
using testtext::Narrow;
using testsupport::Centre;

// Reads the text with this number from the loaded pack as a narrow string. It uses g_pTexts, so it
// can only be called once the fixture has set the pack up. Most expected texts come through here,
// which ties the tests to text numbers and not to wording.
std::string T(int32_t index) { return Narrow(g_pTexts->Get(index)); }

// Entered states, in order.
std::vector<int32_t>* s_entered = nullptr;

// A state without behaviour: its only effect is to append its number to s_entered when the machine
// enters it. Tests can thus compare a whole sequence of transitions with a plain list of numbers.
class EnteredState : public GameState {
public:
    explicit EnteredState(int32_t number) : GameState(number) {}
    int32_t Tick() override { return 1; }
    int32_t Enter(GameState*, void*) override {
        // The list is reached through a global because the machine's factory is a plain function
        // that receives only a number. While no fixture has set the list, entering a state records
        // nothing.
        if (s_entered != nullptr) s_entered->push_back(GetNumber());
        return 1;
    }
    int32_t Leave(GameState*) override { return 1; }
};

// The factory handed to GameStateMachine. Whatever number is asked for, it yields a recording
// state, so no real game state runs in these tests.
GameState* MakeEnteredState(int32_t number) { return new EnteredState(number); }

// Layout value i of the pack's area, for changing it in a test.
int32_t& LayoutValue(int32_t i) {
    // The flat index counts the point values first, then four numbers for each rectangle, then the
    // entries of aValues. An index beyond the points therefore has both counts taken off. The
    // result is a reference, so the fixture uses one call for reading, overriding and restoring.
    const int32_t rectValues = kLayoutRectCount * 4;
    if (i < kLayoutPointValueCount) return g_pLayoutPoints->aValues[i];
    return g_pLayoutRects->aValues[i - kLayoutPointValueCount - rectValues];
}

// Sets up one profile, its settings, a recording state machine and a visible menu under a probe
// root, and publishes them through the game's globals. Tests act through taps or by editing the
// profile's record, then read the widgets, the stored settings and entered_.
class ChessClubTest : public testsupport::PackFixture {
protected:
    // Popups open and close at once in these tests.
    ChessClubTest() : PackFixture(testsupport::kAnimationOff) {}

    void SetUp() override {
        PackFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be checked here before anything uses the pack.
        if (HasFatalFailure()) return;
        BuildMenuSheets();
        // All six values are saved before the overrides, although only four of them change below.
        for (int32_t i = 0; i < 6; ++i) savedLayout_[i] = LayoutValue(134 + i);
        // Fixes the highlight sizes the tests expect: 24 by 8 for an ordinary round (134, 135) and
        // 30 by 14 for a final (138, 139). They have to be in place before the menu is built and
        // refreshed.
        LayoutValue(134) = 24;
        LayoutValue(135) = 8;
        LayoutValue(138) = 30;
        LayoutValue(139) = 14;

        CreateSaveBlock();
        SaveBlockToHostOrder();
        SetProfileManagerHooks({nullptr, nullptr, nullptr, nullptr});
        manager_.reset(new ProfileManager());
        // Profile-dependent screens read the selected profile, so one is created and selected
        // before any widget exists.
        ASSERT_EQ(manager_->CreateProfile(String(u"Ada"), 0, String(), String()), kProfileOk);
        manager_->SelectProfile(String(u"Ada"));
        g_pProfileManager = manager_.get();
        settings_.reset(new GameSettings());
        g_pGameSettings = settings_.get();

        // The list is connected before the machine is created, and emptied again after the
        // starting state is set. Tests then see only the transitions they cause themselves.
        s_entered = &entered_;
        machine_.reset(new GameStateMachine(&MakeEnteredState));
        g_pGameStateMachine = machine_.get();
        machine_->SetState(kGameStateMenuNewGameChessClub);
        entered_.clear();

        // Built after the globals above are filled in. The menu starts hidden, so it is shown
        // explicitly at the end of SetUp; otherwise taps would not find its tiles.
        menu_.reset(new ChessClubMenu(nullptr));
        kids_.reset(new ChildList{menu_.get()});
        root_.reset(new ProbeContainer("root", Rect{0, 0, 320, 240}, kids_.get()));
        g_pRootWidget = g_pPenTarget = root_.get();
        menu_->SetVisible(true);
    }
    void TearDown() override {
        // The widget tree goes from the outside in: the root was given a pointer to the child
        // list, and the list holds a pointer to the menu.
        root_.reset();
        kids_.reset();
        menu_.reset();
        // Each of these globals is cleared before the object it points to is destroyed, so it
        // never refers to a deleted one.
        g_pGameStateMachine = nullptr;
        machine_.reset();
        s_entered = nullptr;
        g_pGameSettings = nullptr;
        settings_.reset();
        g_pProfileManager = nullptr;
        manager_.reset();
        // The overrides were written into the pack's own layout area, not into a copy, so they are
        // put back before the base fixture finishes.
        for (int32_t i = 0; i < 6; ++i) LayoutValue(134 + i) = savedLayout_[i];
        ReleaseMenuSheets();
        PackFixture::TearDown();
    }

    // Sends a full tap through the root. The pen-up goes to whatever g_pPenTarget is after the
    // pen-down, so a widget that captured the pen also gets the release. The target is then set
    // back to the root for the next tap.
    void Tap(Point p) {
        g_pPenTarget = root_.get();
        root_->OnPenDown(p);
        g_pPenTarget->OnPenUp(p);
        g_pPenTarget = root_.get();
    }
    // Taps by position, not by calling the widget. What lies at the widget's centre, and whether
    // it accepts the pen, is therefore part of each check.
    void Tap(Widget* w) { Tap(Centre(w)); }

    // A live reference into the selected profile. Writing through it does not notify the screens;
    // they catch up when opened or on Refresh().
    ChampionshipRecord& Record() { return manager_->Current()->championship; }
    // Sets the level and all four beaten flags. A shorter list is padded with zeros, so {1}
    // becomes 1, 0, 0, 0 and no flag survives from an earlier call. The chosen slot and the stored
    // opponent stay as they were.
    void SetLadder(int32_t level, std::vector<uint8_t> beaten) {
        Record().iLevel = static_cast<int16_t>(level);
        for (int32_t i = 0; i < 4; ++i) Record().abBeaten[i] = i < static_cast<int32_t>(beaten.size()) ? beaten[i] : 0;
    }
    ChampionshipScreen& Championship() { return menu_->Championship(); }
    // Opens the screen as a player would, which also loads the current ladder. The menu must be in
    // front, so call SetLadder() first and leave any open screen before calling this again.
    ChampionshipScreen& OpenChampionship() {
        Tap(&menu_->ChampionshipTile());
        return Championship();
    }
    // Reads from the profile manager and not from a widget, so it shows what has really been
    // stored.
    int32_t StoredOpponent(int32_t mode) { return manager_->GetModeSettings(mode).iOpponent; }

    int32_t savedLayout_[6] = {};
    std::unique_ptr<ProfileManager> manager_;
    std::unique_ptr<GameSettings> settings_;
    std::vector<int32_t> entered_;
    std::unique_ptr<GameStateMachine> machine_;
    std::unique_ptr<ChessClubMenu> menu_;
    std::unique_ptr<ChildList> kids_;
    std::unique_ptr<ProbeContainer> root_;
};

TEST_F(ChessClubTest, ScreensAreBuiltHidden) {
    // A second menu is built here because the fixture has already made its own visible.
    ChessClubMenu menu(nullptr);
    EXPECT_FALSE(menu.IsVisible());
    EXPECT_FALSE(menu.Exhibition().IsVisible());
    EXPECT_FALSE(menu.Championship().IsVisible());
    EXPECT_FALSE(menu.ClubInfo().IsVisible());
    EXPECT_EQ(Narrow(menu.GetTitle()->GetText()), T(kTextChessClubTitle));
    EXPECT_TRUE(entered_.empty());

    // Two panels 7 pixels apart at the top, back at the bottom left.
    const Rect first = menu.FirstPanel().GetRect();
    const Rect second = menu.SecondPanel().GetRect();
    const Rect back = menu.BackButton().GetRect();
    EXPECT_EQ(first.iX, g_menuContentRect.iX);
    EXPECT_EQ(first.iY, g_menuContentRect.iY);
    EXPECT_EQ(second.iY, first.iY + first.iHeight + ChessClubMenu::kPanelGap);
    EXPECT_EQ(back.iX, g_menuContentRect.iX);
    EXPECT_EQ(back.iY + back.iHeight, g_menuContentRect.iY + g_menuContentRect.iHeight);
    EXPECT_EQ(back.iWidth, ChessClubMenu::kBackWidth);
    // The tiles stay inside their panels.
    for (PopupWindow* panel : {&menu.FirstPanel(), &menu.SecondPanel()}) {
        for (int32_t i = 0; i < panel->pBody->GetChildCount(); ++i) {
            // The child's rectangle is relative to the panel body, so its right edge is compared
            // with the body's own width and needs no offset.
            const Rect r = panel->pBody->GetChild(i)->GetRect();
            EXPECT_LE(r.iX + r.iWidth, panel->pBody->GetOwnRect().iWidth) << i;
        }
    }
    EXPECT_LE(second.iX + second.iWidth, g_menuContentRect.iX + g_menuContentRect.iWidth);

    // The information text: the content width, 15 lines a page.
    EXPECT_EQ(menu.ClubInfo().Text().GetRect().iWidth, g_menuContentRect.iWidth);
    EXPECT_EQ(menu.ClubInfo().Text().GetTextBox()->GetLinesPerPage(), ClubInfoScreen::kLinesPerPage);

    // The exhibition biography leaves room for the portrait and the slider's arrows.
    ExhibitionScreen& ex = menu.Exhibition();
    // The slider spans the whole available length. What remains for the biography is that length
    // less the portrait, both arrows and the margin.
    const int32_t arrows = ex.Slider().GetPrevArrow()->GetRect().iWidth + ex.Slider().GetNextArrow()->GetRect().iWidth;
    EXPECT_EQ(ex.Biography().GetRect().iWidth,
              g_sliderLength.iWidth - ex.Portrait().GetRect().iWidth - arrows - ExhibitionScreen::kBiographyMargin);
    EXPECT_EQ(ex.Slider().GetLength(), g_sliderLength.iWidth);
}

TEST_F(ChessClubTest, TilesAndBackButtonsMoveTheStateMachine) {
    // Starts from a different mode, so the check after the tap proves that the tile itself
    // switched to exhibition.
    settings_->iGameMode = kGameModeVsComputer;
    Tap(&menu_->ExhibitionTile());
    EXPECT_EQ(settings_->iGameMode, kGameModeExhibition);
    EXPECT_TRUE(menu_->Exhibition().IsVisible());
    Tap(&menu_->Exhibition().StartButton());
    Tap(&menu_->Exhibition().BackButton());
    EXPECT_FALSE(menu_->Exhibition().IsVisible());

    Tap(&menu_->ChampionshipTile());
    EXPECT_TRUE(Championship().IsVisible());
    Tap(&Championship().StartButton());
    Tap(&Championship().BackButton());
    EXPECT_FALSE(Championship().IsVisible());

    // Three entries per screen: opening it, starting a game, and going back to the club. Start
    // does not close the screen here, since the test states do nothing, which is why back can
    // still be tapped afterwards.
    const std::vector<int32_t> expected = {
        kGameStateMenuNewGameChessClubExhibition,   kGameStateStartNewGameChessClubExhibition,
        kGameStateMenuNewGameChessClub,             kGameStateMenuNewGameChessClubChampionship,
        kGameStateStartNewGameChessClubChampionship, kGameStateMenuNewGameChessClub,
    };
    EXPECT_EQ(entered_, expected);

    // The information page changes no state; the menu's back leaves the club.
    entered_.clear();
    Tap(&menu_->ClubInfoTile());
    EXPECT_TRUE(menu_->ClubInfo().IsVisible());
    EXPECT_EQ(Narrow(menu_->ClubInfo().Text().GetTextBox()->GetText()), T(kTextClubInfo));
    // The text must exceed one page, so the page really depends on the text box's paging.
    EXPECT_GT(menu_->ClubInfo().Text().GetTextBox()->GetLineCount(), ClubInfoScreen::kLinesPerPage);
    Tap(&menu_->ClubInfo().Back());
    EXPECT_FALSE(menu_->ClubInfo().IsVisible());
    EXPECT_TRUE(entered_.empty());
    Tap(&menu_->BackButton());
    EXPECT_FALSE(menu_->IsVisible());
    EXPECT_EQ(entered_, std::vector<int32_t>{kGameStateMenuNewGame});
}

TEST_F(ChessClubTest, ExhibitionSliderShowsTheOpponentAndStoresItAtOnce) {
    struct Case {
        int32_t opponent;
        int32_t club;
    };
    // The values sit on club borders. With 15 opponents to a club, 14 / 15 = 0 is the last of the
    // first club, 15 / 15 = 1 opens the second, and 30 and 44 are the first and last of the third.
    const Case cases[] = {{44, 2}, {14, 0}, {15, 1}, {0, 0}, {30, 2}};
    // Remembered before the slider moves, to show at the end that only the exhibition settings
    // were written.
    const int32_t championshipBefore = StoredOpponent(kGameModeChampionship);
    Tap(&menu_->ExhibitionTile());
    ExhibitionScreen& ex = menu_->Exhibition();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opponent);
        ex.Slider().SetValue(c.opponent);
        EXPECT_EQ(ex.Slider().GetValue(), c.opponent);
        EXPECT_EQ(Narrow(ex.Name().GetText()), T(kTextOpponentName + c.opponent));
        EXPECT_EQ(Narrow(ex.Biography().GetText()), T(kTextOpponentBiography + c.opponent));
        EXPECT_EQ(Narrow(ex.Club().GetText()), T(kClubNameTexts[c.club]));
        EXPECT_EQ(ex.Portrait().GetImage(), GetPortraitImage(GetOpponentPortrait(c.opponent)));
        // Written into the exhibition settings before the screen closes.
        EXPECT_EQ(StoredOpponent(kGameModeExhibition), c.opponent);
    }
    // One literal name anchors the lookup. The other comparisons read both sides from the same
    // texts and would also agree if those texts were wrong.
    EXPECT_EQ(T(kClubNameTexts[2]), "Tollvine");
    // The other modes keep their own opponent.
    EXPECT_EQ(StoredOpponent(kGameModeChampionship), championshipBefore);
}

TEST_F(ChessClubTest, ExhibitionOpensOnTheStoredOpponentAndTheFirstPage) {
    // The settings are changed as a copy and handed back whole, so the mode's other fields keep
    // their values.
    ModeSettings s = manager_->GetModeSettings(kGameModeExhibition);
    s.iOpponent = 37;
    manager_->SetModeSettings(kGameModeExhibition, s);
    ExhibitionScreen& ex = menu_->Exhibition();
    // Leaves the third page selected beforehand; otherwise finding the first page on opening would
    // prove nothing.
    ex.TabGroup().SelectValue(2);
    Tap(&menu_->ExhibitionTile());
    EXPECT_EQ(ex.Slider().GetValue(), 37);
    EXPECT_EQ(Narrow(ex.Name().GetText()), T(kTextOpponentName + 37));
    EXPECT_TRUE(ex.OpponentPage().IsVisible());
    EXPECT_FALSE(ex.SidePage().IsVisible());
    EXPECT_FALSE(ex.Commentary().IsVisible());

    // A tab shows its page alone; the pages hang from the first tab.
    Tap(&ex.Tab(1));
    EXPECT_FALSE(ex.OpponentPage().IsVisible());
    EXPECT_TRUE(ex.SidePage().IsVisible());
    const Rect tab = ex.Tab(0).GetRect();
    for (int32_t i = 0; i < ExhibitionScreen::kPages; ++i) {
        EXPECT_EQ(ex.Page(i).GetRect().iX, tab.iX);
        // The page starts on the tab's last pixel row, one pixel of overlap, so tab and page join
        // without a gap.
        EXPECT_EQ(ex.Page(i).GetRect().iY, tab.iY + tab.iHeight - 1);
    }
    // The captions share one width; the start button sits at the first page's right.
    EXPECT_EQ(ex.OpponentCaption().GetSize().iX, ex.ClubCaption().GetSize().iX);
    const Rect page = ex.OpponentPage().GetRect();
    const Rect start = ex.StartButton().GetRect();
    EXPECT_EQ(start.iX + start.iWidth, page.iX + page.iWidth);
    EXPECT_GT(start.iY, page.iY);
}

TEST_F(ChessClubTest, RoundRowsShowTheRoundsOpponentsAndChooseTheFirst) {
    SetLadder(9, {});  // club 1, round 2
    ChampionshipScreen& ch = OpenChampionship();
    // A fatal check, because the loop below assumes four rows in the round.
    ASSERT_EQ(ch.GetRoundOpponentCount(), 4);
    for (int32_t n = 0; n < 4; ++n) {
        // Level 9 is the third level of club 1, whose levels are 7 to 13. The club's opponents
        // start at 15 and this round's start 4 further on, giving 19 to 22.
        EXPECT_EQ(ch.GetRoundOpponent(n), 15 + 4 + n);
        EXPECT_TRUE(ch.Row(n).IsVisible());
        EXPECT_EQ(Narrow(ch.Row(n).Name().GetText()), T(kTextOpponentName + 19 + n));
        EXPECT_EQ(ch.Row(n).Box().GetAlpha(), OpponentRow::kEnabledAlpha);
    }
    // Rounds are counted from zero inside the club but shown from one: 9 - 7 = 2 appears as "3".
    EXPECT_EQ(Narrow(ch.RoundTab().GetCaption()), T(kClubAltNameTexts[1]) + T(kTextRoundSeparator) +
                                                       T(kTextRoundPrefix) + "3");
    EXPECT_EQ(ch.GetChosenRow(), 0);
    EXPECT_TRUE(ch.Row(0).IsChosen());
    EXPECT_TRUE(ch.Row(0).Biography().IsVisible());
    EXPECT_FALSE(ch.Row(1).Biography().IsVisible());
    // Opening the screen already chooses and stores a row, so a game can be started without
    // tapping any opponent.
    EXPECT_EQ(StoredOpponent(kGameModeChampionship), 19);
    EXPECT_EQ(Record().iChosenSlot, 0);
    EXPECT_EQ(ch.Highlight().GetAlpha(), 0);
    EXPECT_TRUE(ch.RoundPage().IsVisible());
    EXPECT_TRUE(ch.StartButton().GetState() != kButtonDisabled);

    // A tap on another row's box chooses it and stores it at once.
    Tap(&ch.Row(2).Name());
    // The tap landed on the name label, yet it counts for the whole box. The stored opponent is
    // the round's first plus the row: 19 + 2 = 21.
    EXPECT_EQ(ch.GetChosenRow(), 2);
    EXPECT_TRUE(ch.Row(2).IsChosen());
    EXPECT_FALSE(ch.Row(0).IsChosen());
    EXPECT_EQ(StoredOpponent(kGameModeChampionship), 21);
    EXPECT_EQ(Record().iChosenSlot, 2);
    EXPECT_EQ(ch.Row(2).Mark().GetSkin(), ch.Row(2).Mark().GetSelectedSkin());
    EXPECT_EQ(ch.Row(0).Mark().GetSkin(), ch.Row(0).Mark().GetNormalSkin());
    // The rows stand 5 pixels apart under the caption.
    for (int32_t n = 1; n < 4; ++n) {
        const Rect above = ch.Row(n - 1).GetRect();
        EXPECT_EQ(ch.Row(n).GetRect().iY, above.iY + above.iHeight + ChampionshipScreen::kRowSpacing);
    }
}

TEST_F(ChessClubTest, BeatenRowsAreFadedAndCannotBeChosen) {
    // Rows 0 and 2 are beaten, so the test covers both a beaten row ahead of the first open one
    // and one behind it.
    SetLadder(2, {1, 0, 1, 0});
    ChampionshipScreen& ch = OpenChampionship();
    EXPECT_EQ(ch.Row(0).Box().GetAlpha(), OpponentRow::kDisabledAlpha);
    EXPECT_EQ(ch.Row(2).Box().GetAlpha(), OpponentRow::kDisabledAlpha);
    EXPECT_EQ(ch.Row(1).Box().GetAlpha(), OpponentRow::kEnabledAlpha);
    EXPECT_EQ(ch.Row(0).Mark().GetState(), kButtonDisabled);
    // Two of four beaten.
    EXPECT_EQ(ch.Highlight().GetAlpha(), 128);
    // The refresh passes over the beaten first row.
    EXPECT_EQ(ch.GetChosenRow(), 1);
    // Level 2 starts at opponent 4, so row 1 stores 5, and row 3 further down stores 7.
    EXPECT_EQ(StoredOpponent(kGameModeChampionship), 5);
    EXPECT_EQ(Record().iChosenSlot, 1);

    // Neither the box nor the mark of a beaten row takes a tap.
    Tap(&ch.Row(0).Name());
    Tap(&ch.Row(2).Mark());
    EXPECT_EQ(ch.GetChosenRow(), 1);
    EXPECT_EQ(StoredOpponent(kGameModeChampionship), 5);
    EXPECT_EQ(Record().iChosenSlot, 1);
    Tap(&ch.Row(3).Mark());
    EXPECT_EQ(ch.GetChosenRow(), 3);
    EXPECT_EQ(StoredOpponent(kGameModeChampionship), 7);
}

TEST_F(ChessClubTest, HighlightAlphaFollowsTheBeatenCount) {
    // Each beaten opponent adds 64 to the alpha, so three give 192. The chosen row is the first
    // one not beaten: {0, 1, 1, 0} gives row 0 and {1, 1, 1, 0} gives row 3.
    const struct {
        std::vector<uint8_t> beaten;
        int32_t alpha;
        int32_t chosen;
    } cases[] = {{{0, 0, 0, 0}, 0, 0}, {{1, 0, 0, 0}, 64, 1}, {{0, 1, 1, 0}, 128, 0}, {{1, 1, 1, 0}, 192, 3}};
    for (const auto& c : cases) {
        SetLadder(1, c.beaten);
        // Refresh() is called without opening the screen; it updates the rows and the highlight
        // while they are hidden.
        Championship().Refresh();
        EXPECT_EQ(Championship().Highlight().GetAlpha(), c.alpha);
        EXPECT_EQ(Championship().GetChosenRow(), c.chosen);
    }
}

TEST_F(ChessClubTest, TheFinalShowsOneRowAndTheFinalsHighlight) {
    SetLadder(13, {});  // club 1's final
    ChampionshipScreen& ch = OpenChampionship();
    ASSERT_EQ(ch.GetRoundOpponentCount(), 1);
    // Level 13 is the seventh and last of club 1. Its single opponent is the club's last: 15 + 14
    // = 29.
    EXPECT_EQ(ch.GetRoundOpponent(0), 29);
    EXPECT_TRUE(ch.Row(0).IsVisible());
    for (int32_t n = 1; n < 4; ++n) EXPECT_FALSE(ch.Row(n).IsVisible());
    EXPECT_EQ(Narrow(ch.RoundTab().GetCaption()), T(kClubAltNameTexts[1]) + T(kTextRoundSeparator) + T(kTextFinalRound));
    EXPECT_EQ(Narrow(ChampionshipRoundText(13)), T(kTextFinalRound));
    EXPECT_EQ(ch.Highlight().GetOwnRect().iWidth, 30);
    EXPECT_EQ(ch.Highlight().GetOwnRect().iHeight, 14);
    EXPECT_EQ(StoredOpponent(kGameModeChampionship), 29);

    // Going back from the final to the four-row round before it checks that the hidden rows return
    // and the highlight shrinks to the ordinary size.
    SetLadder(12, {});
    ch.Refresh();
    EXPECT_EQ(ch.Highlight().GetOwnRect().iWidth, 24);
    EXPECT_EQ(ch.Highlight().GetOwnRect().iHeight, 8);
    for (int32_t n = 0; n < 4; ++n) EXPECT_TRUE(ch.Row(n).IsVisible());
}

TEST_F(ChessClubTest, ACompletedLadderDisablesStartAndShowsRowZeroChosen) {
    SetLadder(kLadderLastLevel, {1});
    ChampionshipScreen& ch = OpenChampionship();
    EXPECT_EQ(ch.StartButton().GetState(), kButtonDisabled);
    // With no unbeaten row left, the choice falls back to row 0. The row is marked as chosen yet
    // stays faded, and its opponent, 2 * 15 + 14 = 44, is still stored.
    EXPECT_EQ(ch.GetChosenRow(), 0);
    EXPECT_TRUE(ch.Row(0).IsChosen());
    EXPECT_EQ(ch.Row(0).Mark().GetSkin(), ch.Row(0).Mark().GetSelectedSkin());
    EXPECT_EQ(ch.Row(0).Box().GetAlpha(), OpponentRow::kDisabledAlpha);
    EXPECT_EQ(StoredOpponent(kGameModeChampionship), 44);
    // Opening the screen recorded a state of its own, so the list is emptied to show that the
    // disabled button adds none.
    entered_.clear();
    Tap(&ch.StartButton());
    EXPECT_TRUE(entered_.empty());

    // A new profile's ladder opens the start button again.
    SetLadder(0, {});
    ch.Refresh();
    EXPECT_NE(ch.StartButton().GetState(), kButtonDisabled);
}

TEST_F(ChessClubTest, LadderPositionFollowsTheLevel) {
    // Images of known size stand in for the pack's, so the expected geometry can be worked out
    // from plain numbers.
    Image ladder, marker;
    ladder.Create(40, 200, kImageFormatColour);
    marker.Create(10, 9, kImageFormatColour);
    ChampionshipScreen& ch = Championship();
    ch.Ladder().SetImage(&ladder);
    ch.Ladder().SizeToImage();
    ch.Ladder().SetPosition(Point{5, 30});
    ch.Marker().SetImage(&marker);
    ch.Marker().SizeToImage();
    // The ladder's last column and row, both inclusive: 44 and 229. The bar is anchored to this
    // corner and grows upwards.
    const int32_t x2 = 5 + 40 - 1, y2 = 30 + 200 - 1;
    // The offset is the summed height of the levels below: 8 for a round and 14 for a final. Level
    // 8 has seven rounds and one final beneath it, 7 * 8 + 14 = 70; level 20 has eighteen rounds
    // and two finals, 144 + 28 = 172.
    const struct {
        int32_t level;
        int32_t offset;
        int32_t highlightHeight;
    } cases[] = {{0, 0, 8}, {3, 24, 8}, {6, 48, 14}, {8, 7 * 8 + 14, 8}, {20, 18 * 8 + 28, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        SetLadder(c.level, {});
        ch.Refresh();
        const Rect bar = ch.Progress().GetOwnRect();
        EXPECT_EQ(bar.iWidth, 40);
        EXPECT_EQ(bar.iHeight, c.offset);
        EXPECT_EQ(bar.iX + bar.iWidth - 1, x2);
        EXPECT_EQ(bar.iY + bar.iHeight - 1, y2);
        const Rect hl = ch.Highlight().GetOwnRect();
        EXPECT_EQ(hl.iX, bar.iX);
        // The highlight stands directly on top of the bar. At level 0 the bar has no height, and
        // the highlight then rests on the ladder's bottom edge.
        EXPECT_EQ(hl.iY + hl.iHeight, bar.iY);
        EXPECT_EQ(hl.iHeight, c.highlightHeight);
        EXPECT_EQ(ch.Marker().GetPosition().iX, x2 + 1);
        // Centres the 9-pixel marker on the highlight, with halves rounded down. For level 6 this
        // is 230 - 4 - 48 - 7 = 171.
        EXPECT_EQ(ch.Marker().GetPosition().iY, y2 + 1 - 9 / 2 - c.offset - c.highlightHeight / 2);
    }
    // The images are locals while the screen lives until TearDown, so they must be detached before
    // this test returns.
    ch.Ladder().SetImage(nullptr);
    ch.Marker().SetImage(nullptr);
}

TEST_F(ChessClubTest, TheSecondTabMovesAlongWithTheRoundTitle) {
    // The order mixes ordinary rounds and finals, so the title changes between steps and the
    // second tab has to be placed anew each time.
    for (int32_t level : {0, 20, 6}) {
        SCOPED_TRACE(level);
        SetLadder(level, {});
        Championship().Refresh();
        const Rect first = Championship().RoundTab().GetRect();
        const Rect second = Championship().StatisticsTab().GetRect();
        EXPECT_EQ(second.iX, first.iX + first.iWidth + ChampionshipScreen::kTabSpacing);
        EXPECT_EQ(second.iY, first.iY);
    }
}

TEST_F(ChessClubTest, ADamagedStoredOpponentIsShownInRange) {
    for (int16_t stored : {int16_t(300), int16_t(-5)}) {
        ModeSettings s = manager_->GetModeSettings(kGameModeExhibition);
        s.iOpponent = stored;
        manager_->SetModeSettings(kGameModeExhibition, s);
        // Closes the screen left open by the previous pass, so the tap below opens it again and
        // loads the new value.
        menu_->Exhibition().ShowImmediately(false);
        Tap(&menu_->ExhibitionTile());
        const int32_t shown = stored < 0 ? 0 : kClubOpponents - 1;
        EXPECT_EQ(menu_->Exhibition().Slider().GetValue(), shown);
        EXPECT_EQ(Narrow(menu_->Exhibition().Name().GetText()), T(kTextOpponentName + shown));
        // Opening the screen also repairs the record: 300 is replaced by the last opponent and -5
        // by 0.
        EXPECT_EQ(StoredOpponent(kGameModeExhibition), shown);
    }
}

TEST_F(ChessClubTest, StatisticsPageShowsTheClubsTotals) {
    SetLadder(8, {});
    Record().levelTotals[7] = GameTotals{2, 1, 0, 0};
    Record().levelTotals[8] = GameTotals{1, 3, 2, 0};
    Record().levelTotals[3] = GameTotals{9, 9, 9, 0};  // another club
    ChampionshipScreen& ch = OpenChampionship();
    // Only levels 7 to 13 count for level 8's club: 2 + 1 = 3, 1 + 3 = 4 and 0 + 2 = 2. The nines
    // at level 3 would show up at once if clubs were mixed.
    EXPECT_EQ(Narrow(ch.Statistics().GetText()), Narrow(ProfileStatisticsText(3, 4, 2)));
    EXPECT_EQ(Narrow(ch.StatisticsTab().GetCaption()), T(kTextClubStatistics));

    Tap(&ch.StatisticsTab());
    EXPECT_TRUE(ch.StatisticsPage().IsVisible());
    EXPECT_FALSE(ch.RoundPage().IsVisible());
    EXPECT_FALSE(ch.Marker().IsVisible());
    Tap(&ch.RoundTab());
    EXPECT_TRUE(ch.RoundPage().IsVisible());
    EXPECT_FALSE(ch.StatisticsPage().IsVisible());
    EXPECT_TRUE(ch.Marker().IsVisible());
}

TEST_F(ChessClubTest, ProgressShowsThroughTheLaddersKeyedParts) {
    Image ladder;
    ladder.Create(40, 160, kImageFormatColour);
    // The left half is filled with the key colour, which is not drawn, and the right half with
    // opaque black. One picture thus tests both what shows through and what covers.
    for (int32_t y = 0; y < 160; ++y)
        for (int32_t x = 0; x < 40; ++x) *ladder.ColourPixel(x, y) = x < 20 ? kColourNone.ToRgb565() : 0x0000;
    SetLadder(3, {1, 1, 0, 0});
    ChampionshipScreen& ch = OpenChampionship();
    ch.Ladder().SetImage(&ladder);
    ch.Ladder().SizeToImage();
    ch.Refresh();
    Canvas canvas(320, 240), screen(320, 240);
    FillCanvasWith(canvas, 0x1234);
    FillCanvasWith(screen, 0x1234);
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    // Widget rectangles are relative to their parent, so the parent's content origin is added to
    // get screen pixels.
    const Point origin = ch.Ladder().GetParent()->GetContentOrigin();
    const Rect bar = ch.Progress().GetOwnRect();
    ASSERT_EQ(bar.iHeight, 3 * 8);
    const uint16_t fill = Colour(73, 121, 168).ToRgb565();
    // The keyed left half shows the bar; the opaque right half covers it.
    EXPECT_EQ(PixelAt(screen, origin.iX + bar.iX + 5, origin.iY + bar.iY + bar.iHeight / 2), fill);
    EXPECT_EQ(PixelAt(screen, origin.iX + bar.iX + 30, origin.iY + bar.iY + bar.iHeight / 2), 0x0000);
    // The half-transparent highlight lies above the bar, neither bar nor backdrop.
    const Rect hl = ch.Highlight().GetOwnRect();
    // Redraws the whole frame with the given alpha and samples the highlight at mid-height, 5
    // pixels in, where the ladder image is keyed out.
    auto highlightPixel = [&](uint8_t alpha) {
        ch.Highlight().SetAlpha(alpha);
        RequestFullRedraw();
        RenderFrame(canvas, screen);
        return PixelAt(screen, origin.iX + hl.iX + 5, origin.iY + hl.iY + hl.iHeight / 2);
    };
    const uint16_t half = highlightPixel(128);
    const uint16_t none = highlightPixel(0);
    // Fully opaque, the highlight has the bar's own colour, so at 128 it must differ both from
    // that and from the bare background.
    EXPECT_EQ(highlightPixel(255), fill);
    EXPECT_NE(half, fill);
    EXPECT_NE(half, none);
    ch.Ladder().SetImage(nullptr);
    RequestFullRedraw();
    RenderFrame(canvas, screen);
}

TEST_F(ChessClubTest, BeatenRowsDrawFaded) {
    SetLadder(4, {1, 0, 0, 0});
    ChampionshipScreen& ch = OpenChampionship();
    Canvas canvas(320, 240), screen(320, 240);
    const uint16_t backdrop = 0x1234;
    // Draws a fresh frame over a known backdrop and returns the widget's pixels row by row.
    // Filling both canvases first keeps the previous drawing out of the comparison.
    auto drawn = [&](Widget* w) {
        FillCanvasWith(canvas, backdrop);
        FillCanvasWith(screen, backdrop);
        RequestFullRedraw();
        RenderFrame(canvas, screen);
        const Rect r = w->GetRect();
        const Point at = w->GetParent()->GetContentOrigin() + Point{r.iX, r.iY};
        std::vector<uint16_t> pixels;
        for (int32_t y = 0; y < r.iHeight; ++y)
            for (int32_t x = 0; x < r.iWidth; ++x) pixels.push_back(PixelAt(screen, at.iX + x, at.iY + y));
        return pixels;
    };
    PopupWindow& box = ch.Row(0).Box();
    // An empty box would give two empty lists and make the comparison meaningless.
    ASSERT_GT(box.GetRect().iWidth, 0);
    const std::vector<uint16_t> faded = drawn(&box);
    EXPECT_GT(CountNot(screen, ch.GetRect(), backdrop), 0);
    // Enables the row directly and leaves the ladder record alone, so the same box with the same
    // content is drawn twice and only the fading differs.
    ch.Row(0).SetEnabled(true);
    const std::vector<uint16_t> full = drawn(&box);
    ASSERT_EQ(faded.size(), full.size());
    int32_t differing = 0;
    for (size_t i = 0; i < faded.size(); ++i) differing += faded[i] != full[i];
    // Some pixels may look alike in both drawings, so the test asks for more than a quarter to
    // differ and not for all of them.
    EXPECT_GT(differing, static_cast<int32_t>(faded.size()) / 4);
}

TEST_F(ChessClubTest, ScreensDrawAndArePicturedForALook) {
    SetLadder(9, {0, 1, 0, 0});
    Canvas canvas(320, 240), screen(320, 240);
    const uint16_t backdrop = 0x1234;
    auto draw = [&](const char* name, PopupWindow& window) {
        FillCanvasWith(canvas, backdrop);
        FillCanvasWith(screen, backdrop);
        RequestFullRedraw();
        RenderFrame(canvas, screen);
        Rect r = window.GetRect();
        // Only what lies on the screen.
        const int32_t right = std::min(r.iX + r.iWidth, 320), bottom = std::min(r.iY + r.iHeight, 240);
        // Clips the window to the 320 by 240 screen. The right and bottom edges were computed from
        // the unclipped position, so moving the left or top edge to 0 also shortens the size
        // correctly.
        r.iX = std::max(r.iX, 0);
        r.iY = std::max(r.iY, 0);
        r.iWidth = right - r.iX;
        r.iHeight = bottom - r.iY;
        // More than half of the window must differ from the backdrop, which a window that drew
        // only its frame or a few letters would not reach.
        EXPECT_GT(CountNot(screen, r, backdrop), r.iWidth * r.iHeight / 2) << name;
        const std::string path = std::string(BW_BINARY_DIR) + "/chess_club_" + name + ".png";
        EXPECT_TRUE(testpng::WriteCanvas(screen, path)) << path;
    };
    draw("menu", *menu_);
    // Each screen is left by its back button before the next tile is tapped, because the tiles
    // belong to the menu behind it.
    Tap(&menu_->ExhibitionTile());
    draw("exhibition", menu_->Exhibition());
    Tap(&menu_->Exhibition().BackButton());
    Tap(&menu_->ChampionshipTile());
    draw("championship", Championship());
    Tap(&Championship().BackButton());
    Tap(&menu_->ClubInfoTile());
    draw("club_info", menu_->ClubInfo());
}

}  // namespace

// Whatever the round and the chosen opponent (the longest biographies
// included), the pages hang from the tab row as its caption sets it and end
// above the button row; the rows stay inside the round page.
TEST_F(ChessClubTest, TheRoundPageFitsBetweenTheTabRowAndTheButtons) {
    // Covers all 21 levels, seven for each of the three clubs, so the four-row rounds and the
    // single-row finals are both laid out.
    for (int32_t level = 0; level < 21; ++level) {
        SetLadder(level, {});
        ChampionshipScreen& ch = OpenChampionship();
        for (int32_t r = 0; r < ch.GetRoundOpponentCount(); ++r) {
            // The chosen row shows its biography and so changes the layout of the page. The fit is
            // therefore checked again for each choice and not once per level.
            ch.ChooseRow(r);
            const Rect tab = ch.RoundTab().GetRect();
            const Rect page = ch.RoundPage().GetRect();
            const Rect back = ch.BackButton().GetRect();
            EXPECT_EQ(page.iY, tab.iY + tab.iHeight - 1) << level << " " << r;
            EXPECT_EQ(ch.StatisticsPage().GetRect().iY, page.iY) << level;
            EXPECT_LE(page.iY + page.iHeight, back.iY - ChampionshipScreen::kPageGap) << level << " " << r;
            const Point origin = ch.RoundPage().pBody->GetPosition();
            const Rect body = ch.RoundPage().pBody->GetOwnRect();
            for (int32_t n = 0; n < ch.GetRoundOpponentCount(); ++n) {
                const Rect row = ch.Row(n).GetRect();
                // Two steps of containment: each row must end inside the page body, and the body,
                // placed at its offset, inside the page.
                EXPECT_LE(row.iY + row.iHeight, body.iHeight) << level << " " << r << " " << n;
                EXPECT_LE(origin.iY + body.iHeight, page.iHeight) << level;
            }
            EXPECT_TRUE(ch.Row(r).Biography().IsVisible());
            // The biography must keep room for at least one line of text, so the page cannot be
            // made to fit by squeezing it away.
            EXPECT_GE(ch.Row(r).Biography().GetRect().iHeight, ch.Row(r).Biography().GetLineHeight());
        }
        // Returns to the menu, so that the next level's tap on the tile finds it and opens the
        // screen afresh.
        ch.OnBack();
    }
}
