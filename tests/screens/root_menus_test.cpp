// Menu screens driven through the real root with popup animation on: buttons
// pressed through the pen where they are drawn, windows that fit the view,
// the setup page reaching every time control, and pictures for a look.
#include "screens/root_menus_fixture.h"

#include <set>

#include "framework/widgets/scroll_view.h"
#include "framework/widgets/toggle_button.h"
#include "game/clock.h"
#include "game/game_session.h"
#include "screens/game_screen.h"
#include "screens/game_states.h"
#include "game/game_settings.h"
#include "screens/drop_down.h"
#include "screens/game_library_screen.h"
#include "screens/game_state_machine.h"
#include "screens/local_setup.h"
#include "screens/saved_games_screen.h"
#include "screens/setup_pages.h"
#include "framework/widgets/label.h"
#include "framework/widgets/message_box.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/graphics/colour.h"
#include "framework/widgets/scroll_bar.h"
#include "framework/widgets/text_entry.h"
#include "screens/chess_club_menu.h"
#include "screens/exhibition_screen.h"
#include "screens/profile_editor.h"
#include "screens/profile_list.h"
#include "screens/profiles_screen.h"

namespace rootmenus {
namespace {

// Two moves by each side and an unfinished result. The last test counts on this length: both
// opened games must show 4 moves.
const char kGame[] = "[White \"A\"]\n[Black \"B\"]\n\n1. e4 e5 2. Nf3 Nc6 *\n";

// Every pen-taking part of a window must lie on the view.
void ExpectOnView(const Widget* w, const char* name) {
    // A part that touches the edge still passes, so a window of 320 by 240 at the corner is on the
    // view. The check is not fatal, and the rectangle is printed to show how far a part sticks
    // out.
    const Rect r = AbsoluteRect(w);
    EXPECT_TRUE(OnView(r)) << name << " at " << r.iX << "," << r.iY << " " << r.iWidth << "x" << r.iHeight;
}

TEST_F(RootMenusTest, BothBrowsersFitTheViewAndTheirOkButtonsStartTheGame) {
    // Written before the root and its menus are built, so the library finds the game whenever it
    // looks into the folder.
    WriteFile(HistoricFolder() + "/Morphy.pgn", kGame);
    MakeRootOnMenus();
    // A saved game of the first category (two players).
    SavedGameRecord* g = g_pProfileManager->GetSavedGame(kGameModeVsHuman);
    ASSERT_NE(g, nullptr);
    g->SetEmpty();
    g->iSide = 1;
    g->date = SavedGameDate{2005, 4, 1, 10, 30, 0};
    std::snprintf(g->szOpponent, sizeof g->szOpponent, "%s", "Bob");

    // id is the menu entry to tap, state the one that OK must lead to, and picture names both the
    // PNG and the trace of a failure.
    struct Case {
        int32_t id;
        int32_t state;
        const char* picture;
    };
    for (const Case& c : {Case{5, kGameStateStartImportGame, "browser_library"},
                          Case{4, kGameStateStartLoadGame, "browser_saved_games"}}) {
        SCOPED_TRACE(c.picture);
        OpenMenuEntry(c.id);
        BrowserScreen* browser = static_cast<BrowserScreen*>(Menu().ScreenOf(c.id));
        ASSERT_TRUE(browser->IsVisible());
        ExpectOnView(browser, "window");
        ExpectOnView(&browser->okButton, "OK");
        ExpectOnView(&browser->backButton, "back");
        // OK at the row's right edge, back at its left.
        const Rect ok = AbsoluteRect(&browser->okButton), back = AbsoluteRect(&browser->backButton);
        EXPECT_EQ(ok.iY, back.iY);
        EXPECT_GT(ok.iX, back.iX + back.iWidth);
        EXPECT_LE(ok.iX + ok.iWidth, 320);
        // Together with the line above this places the right edge of OK between 308 and 320.
        EXPECT_GE(ok.iX + ok.iWidth, 320 - 12);
        Render(c.picture);

        Tap(&browser->okButton);
        // The root was made without a state factory, so the state number is what is checked here;
        // whether the game really opens is left to the last test.
        EXPECT_EQ(g_pGameStateMachine->GetCurrent(), c.state);
        // Back to the menus with the browser closed by its own back button.
        g_pGameStateMachine->SetState(kGameStateMenus);
        // The browser is still open after OK, so it has to be closed before the next round taps a
        // menu entry underneath it.
        Tap(&browser->backButton);
        EXPECT_FALSE(browser->IsVisible());
    }
}

class ClockWalkTest : public RootMenusTest {
protected:
    void PickFromList(DropDownList& list, int32_t line) {
        Tap(&list);
        DropDownPopup* popup = list.GetPopup();
        ASSERT_TRUE(popup->IsVisible());
        const RichTextBox* box = popup->GetView()->GetTextBox();
        const Point at = box->GetAbsolutePosition();
        Tap(Point{at.iX + 10, at.iY + box->GetLineHeight() * line + box->GetLineHeight() / 2});
        EXPECT_FALSE(popup->IsVisible());
    }
};

TEST_F(ClockWalkTest, TheSetupPageReachesEveryOneOfTheFortyTwoControls) {
    MakeRootOnMenus();
    OpenMenuEntry(2);
    Tap(&Menu().NewGame().LocalGameTile());
    Tap(&Menu().NewGame().LocalGame().VsComputerTile());
    VsComputerSetupScreen& setup = Menu().NewGame().LocalGame().VsComputerSetup();
    ASSERT_TRUE(setup.IsVisible());
    Tap(&setup.Tab(1));
    SideAndClockPage& page = static_cast<SideAndClockPage&>(setup.Page(1));
    ASSERT_TRUE(page.IsVisible());
    Render("setup_clock_page");

    std::set<int32_t> reached;
    for (int32_t control = 0; control < kTimeControlCount; ++control) {
        SCOPED_TRACE(control);
        // A control number is split into what has to be chosen. The upper 21 are those with an
        // increment, and within each half codes above 10 are 1 to 10 with loss on time. Control 35
        // gives increment, code 14, loss on time and plain 4, hence category 1 and the first line
        // of its presets.
        const bool increment = control >= 21;
        const int32_t code = control % 21;
        const bool forfeit = code > 10;
        const int32_t plain = forfeit ? code - 10 : code;
        // A clock category first: the switch shows only with one.
        PickFromList(page.CategoryList(), 0);
        // A tap turns the switch over, so it is tapped only when it stands wrong from the round
        // before.
        if (page.ClockSwitch().IsOn() != increment) Tap(&page.ClockSwitch());
        ASSERT_EQ(page.ClockSwitch().IsOn(), increment);
        if (plain == 0) {
            // No clock is the fourth category. It is picked after the switch was set, because the
            // switch disappears with it.
            PickFromList(page.CategoryList(), 3);
        } else {
            // Loss on time comes before the lists, because the stored code takes it in when a
            // category or preset is chosen. The category picked at the top of the round matters
            // here too: with no clock the two buttons are disabled.
            Tap(forfeit ? &page.ForfeitYes() : &page.ForfeitNo());
            const int32_t category = plain >= 7 ? 2 : plain >= 4 ? 1 : 0;
            const int32_t base = category == 2 ? 7 : category == 1 ? 4 : 1;
            PickFromList(page.CategoryList(), category);
            PickFromList(page.PresetList(), plain - base);
        }
        const ModeSettings m = g_pProfileManager->GetModeSettings(kGameModeVsComputer);
        EXPECT_EQ(m.bIncrement != 0, increment);
        ChessClock clock;
        clock.Start(m.iClock, m.bIncrement != 0, m.bTimeForfeit != 0);
        // The clock puts the number together again from the three stored values: code 14 with the
        // increment set must come out as 14 + 21 = 35.
        EXPECT_EQ(clock.State().iControl, control);
        reached.insert(clock.State().iControl);
    }
    EXPECT_EQ(static_cast<int32_t>(reached.size()), kTimeControlCount);
}


void MakeProfile(const char16_t* name, int32_t icon) {
    ASSERT_EQ(g_pProfileManager->CreateProfile(String(name), icon, String(), String()), kProfileOk);
}

// The keyboard page is whole on the view, its OK below the last row of keys.
void ExpectWholeKeyboardPage(TextEntryScreen& page) {
    ASSERT_TRUE(page.IsVisible());
    ExpectOnView(&page, "keyboard page");
    ExpectOnView(page.pOk, "keyboard OK");
    int32_t lowestKey = 0;
    for (const char16_t* row : kKeyboardRows) {
        for (const char16_t* c = row; *c != 0; ++c) {
            const RadioButton* key = page.pKeyboard->FindKey(*c);
            ASSERT_NE(key, nullptr);
            ExpectOnView(key, "key");
            const Rect r = AbsoluteRect(key);
            if (r.iY + r.iHeight > lowestKey) lowestKey = r.iY + r.iHeight;
        }
    }
    // lowestKey is the largest bottom edge met, so OK may touch the last row but not overlap it.
    EXPECT_GE(AbsoluteRect(page.pOk).iY, lowestKey);
}

// The editor's title is drawn in the band above its icon panel.
void ExpectTitleShows(ProfileEditor& editor, Canvas& screen) {
    const Rect window = AbsoluteRect(&editor);
    const Rect panel = AbsoluteRect(editor.pIconPanel);
    const Rect band{window.iX, window.iY, window.iWidth, panel.iY - window.iY};
    ASSERT_GE(band.iHeight, 12);
    const uint16_t black = Colour(0, 0, 0).ToRgb565();
    // CountNot counts the pixels that differ from black, so the area less that count is the number
    // of black ones. In a band of 320 by 16, which has 5120 pixels, 5000 others would leave 120.
    const int32_t dark = band.iWidth * band.iHeight - CountNot(screen, band, black);
    EXPECT_GT(dark, 8);
}

TEST_F(RootMenusTest, TheProfilesScreensKeyboardPageOpensWholeAndTypesTheName) {
    MakeRootOnMenus();
    MakeProfile(u"Ada", 3);
    g_pProfileManager->SelectProfile(String(u"Ada"));
    g_pProfileManager->Current()->totals[0].iWon = 4;
    OpenMenuEntry(3);
    ProfilesScreen& screen = Menu().Profiles();
    ASSERT_TRUE(screen.IsVisible());
    ExpectOnView(&screen, "profiles screen");
    // The statistics of a profile that has played.
    EXPECT_EQ(screen.pStats->GetLineCount(), 4);
    EXPECT_EQ(AbsoluteRect(screen.pStats).iHeight, 4 * screen.pStats->GetLineHeight());
    Render("profiles_screen");

    Tap(screen.pEdit);
    ProfileEditor& editor = *screen.pEditor;
    ASSERT_TRUE(editor.IsVisible());
    ExpectOnView(&editor, "editor");
    ExpectOnView(editor.pOk, "editor OK");
    // Its title is above the icon panel, not under it.
    EXPECT_EQ(Narrow(editor.GetTitle()->GetText()), Narrow(g_pTexts->Get(kTextEditProfileTitle)));
    ExpectTitleShows(editor, Render("profiles_editor"));
    // The screen's back button lies under the editor: a tap there stays in it.
    const Point back = Centre(screen.pBack);
    EXPECT_TRUE(RectContainsXY(AbsoluteRect(&editor), back.iX, back.iY));

    Tap(editor.pNameField);
    TextEntryScreen& page = *editor.pTextEntry;
    ExpectWholeKeyboardPage(page);
    EXPECT_EQ(root_->GetCurrentOverlay(), static_cast<Widget*>(&page));
    Render("profiles_keyboard");
    // Three presses of the '<' key remove the letters of Ada, and the name typed in small letters
    // comes out as Bea, its first letter raised.
    for (char16_t c : std::u16string(u"<<<bea")) Tap(page.pKeyboard->FindKey(c));
    Tap(page.pOk);
    EXPECT_FALSE(page.IsVisible());
    EXPECT_EQ(Narrow(editor.pNameField->GetText()), "Bea");
    Tap(editor.pOk);
    EXPECT_FALSE(editor.IsVisible());
    EXPECT_EQ(Narrow(g_pProfileManager->GetName()), "Bea");
}

TEST_F(RootMenusTest, TheVsHumanEditorCoversTheSetupScreenSoAGameCannotStartMidEdit) {
    MakeRootOnMenus();
    MakeProfile(u"Ada", 3);
    g_pProfileManager->SelectProfile(String(u"Ada"));
    OpenMenuEntry(2);
    Tap(&Menu().NewGame().LocalGameTile());
    Tap(&Menu().NewGame().LocalGame().VsHumanTile());
    VsHumanSetupScreen& setup = Menu().NewGame().LocalGame().VsHumanSetup();
    ASSERT_TRUE(setup.IsVisible());
    Tap(&setup.Tab(0));
    ProfileList& list = setup.List();
    // No partner yet: the row says what it is for.
    EXPECT_EQ(list.pTopName->GetText(), g_pTexts->Get(kTextNoPartner));
    EXPECT_TRUE(list.pTopRating->GetText().IsEmpty());
    // The centres are taken while the setup screen is in front, to be tapped again once the editor
    // lies over it.
    const Point start = Centre(&setup.StartButton());
    const Point back = Centre(&setup.BackButton());

    Tap(list.pNewButton);
    ProfileEditor& editor = setup.Editor();
    ASSERT_TRUE(editor.IsVisible());
    const Rect r = AbsoluteRect(&editor);
    EXPECT_EQ(r.iWidth, 320);
    EXPECT_EQ(r.iHeight, 240);
    ExpectOnView(&editor, "editor");
    EXPECT_EQ(Narrow(editor.GetTitle()->GetText()), Narrow(g_pTexts->Get(kTextNewProfileTitle)));
    ExpectTitleShows(editor, Render("vs_human_editor"));
    // Where the setup screen's buttons are drawn, the editor takes the pen.
    const int32_t state = g_pGameStateMachine->GetCurrent();
    Tap(start);
    Tap(back);
    // Start would have changed the state and back would have closed the setup screen, so these two
    // checks show that neither tap reached its button.
    EXPECT_EQ(g_pGameStateMachine->GetCurrent(), state);
    EXPECT_TRUE(setup.IsVisible());

    // A new profile typed on the keyboard page becomes the partner.
    EXPECT_TRUE(editor.IsVisible());
    Tap(editor.pNameField);
    ExpectWholeKeyboardPage(*editor.pTextEntry);
    for (char16_t c : std::u16string(u"cy")) Tap(editor.pTextEntry->pKeyboard->FindKey(c));
    Tap(editor.pTextEntry->pOk);
    Tap(editor.pOk);
    EXPECT_FALSE(editor.IsVisible());
    EXPECT_EQ(Narrow(g_pProfileManager->GetPartnerSummary().name), "Cy");
    EXPECT_EQ(Narrow(list.pTopName->GetText()), "Cy");

    // The drop list offers the other profiles but never the default one.
    Tap(list.pTopRow);
    ASSERT_TRUE(list.pDropList->IsVisible());
    // Ada and Cy both exist, but Ada is the selected profile, so one row is left.
    ASSERT_EQ(list.GetListedCount(), 1);
    EXPECT_EQ(Narrow(list.apRows[0]->sName), "Cy");
    Render("vs_human_partner_list");
    Tap(list.apRows[0]);
    EXPECT_FALSE(list.pDropList->IsVisible());
}

TEST_F(RootMenusTest, TheExhibitionSliderFollowsADragFarToTheLeft) {
    MakeRootOnMenus();
    OpenMenuEntry(2);
    Tap(&Menu().NewGame().ChessClubTile());
    Tap(&Menu().NewGame().ChessClub().ExhibitionTile());
    ExhibitionScreen& exhibition = Menu().NewGame().ChessClub().Exhibition();
    ASSERT_TRUE(exhibition.IsVisible());
    Tap(&exhibition.Tab(0));
    ScrollBar& slider = exhibition.Slider();
    for (int32_t from : {30, 3}) {
        SCOPED_TRACE(from);
        // The thumb moves with the value, so its centre is read after this.
        slider.SetValue(from);
        const Point thumb = Centre(slider.GetThumb());
        ExpectOnView(slider.GetThumb(), "thumb");
        g_pPenTarget = root_.get();
        g_pPenTarget->OnPenDown(thumb);
        // The move to the right shows that the thumb was really taken before the drag goes far
        // left. The pen calls are made one by one because Tap would lift the pen at once.
        g_pPenTarget->OnPenMove(Point{thumb.iX + 40, thumb.iY});
        EXPECT_GT(slider.GetValue(), from);
        // x is -60, outside the view, and the value must stop at 0 instead of going below.
        g_pPenTarget->OnPenMove(Point{-60, thumb.iY});
        g_pPenTarget->OnPenUp(Point{-60, thumb.iY});
        g_pPenTarget = root_.get();
        EXPECT_EQ(slider.GetValue(), 0);
        EXPECT_EQ(g_pProfileManager->GetModeSettings(kGameModeExhibition).iOpponent, 0);
    }
}


// The only quit road: the menu's exit button asks the root's question, in
// words, and No leaves everything as it was.
TEST_F(RootMenusTest, TheExitButtonAsksTheRootsQuestionInWords) {
    MakeRootOnMenus();
    Tap(&Menu().ExitButton());
    MessageBoxWindow* box = root_->GetMessageBox();
    ASSERT_TRUE(box->IsVisible());
    ExpectOnView(box, "quit question");
    EXPECT_FALSE(box->GetTitle()->GetText().IsEmpty());
    EXPECT_FALSE(box->GetTextBox()->GetText().IsEmpty());
    EXPECT_FALSE(box->GetConfirmButton()->GetCaption().IsEmpty());
    EXPECT_FALSE(box->GetCancelButton()->GetCaption().IsEmpty());
    Render("quit_question");
    Tap(box->GetCancelButton());
    EXPECT_FALSE(box->IsVisible());
    // The flag has not been raised, so answering No has not turned the save block to its file
    // order.
    EXPECT_FALSE(g_SaveBlockDescriptor.bInFileOrder);
}


// With the game's own states: each browser's OK, pressed where it is drawn,
// opens its game on the game page.
TEST_F(RootMenusTest, EachBrowsersOkOpensItsGameOnTheGamePage) {
    WriteFile(HistoricFolder() + "/Anderssen.pgn", kGame);
    // With the real state factory a change of state runs the game's own code, unlike in the first
    // test. MakeRootOnMenus selects the menu page but sets no state, so the state is set by hand
    // before anything is tapped.
    MakeRootOnMenus(&CreateGameState);
    g_pGameStateMachine->SetState(kGameStateMenus);
    Settle();
    ASSERT_EQ(g_pPageSwitcher->CurrentPage(), static_cast<Widget*>(root_->GetMenuScreen()));

    OpenMenuEntry(5);
    BrowserScreen* library = static_cast<BrowserScreen*>(Menu().ScreenOf(5));
    Tap(&library->okButton);
    EXPECT_EQ(g_pPageSwitcher->CurrentPage(), static_cast<Widget*>(root_->GetGameScreenPage()));
    EXPECT_EQ(g_pGameSession->Board().VisibleLength(), 4);  // at the game's last move
    Render("browser_library_opened");

    // Back in the menus, a game of two players saved from that position.
    g_pGameStateMachine->SetState(kGameStateMenus);
    Settle();
    library->SetVisible(false);
    Settle();
    // The session still holds the imported game after the return to the menus. The record is
    // filled before the menu entry is opened, so that the browser has one entry to list.
    FillSavedGame(g_pProfileManager->GetSavedGame(kGameModeVsHuman), g_pGameSession->Board(), g_pGameSession->clock,
                  kGameModeVsHuman, g_pProfileManager->GetModeSettings(kGameModeVsHuman), nullptr, 0,
                  String(u"Bob"));
    OpenMenuEntry(4);
    BrowserScreen* saved = static_cast<BrowserScreen*>(Menu().ScreenOf(4));
    ASSERT_EQ(saved->GetEntryCount(), 1);
    Tap(&saved->okButton);
    EXPECT_EQ(g_pGameStateMachine->GetCurrent(), kGameStatePlaying);
    EXPECT_EQ(g_pPageSwitcher->CurrentPage(), static_cast<Widget*>(root_->GetGameScreenPage()));
    EXPECT_EQ(g_pGameSession->Board().VisibleLength(), 4);
    Render("browser_saved_game_opened");
}

}  // namespace
}  // namespace rootmenus
