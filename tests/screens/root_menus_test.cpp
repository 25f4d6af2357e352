// Menu screens driven through the real root with popup animation on: buttons
// pressed through the pen where they are drawn, windows that fit the view,
// the setup page reaching every time control, and pictures for a look.
#include "screens/root_menus_fixture.h"

#include <set>

#include "framework/widgets/scroll_view.h"
#include "framework/widgets/toggle_button.h"
#include "game/clock.h"
#include "game/game_settings.h"
#include "screens/drop_down.h"
#include "screens/game_library_screen.h"
#include "screens/game_state_machine.h"
#include "screens/local_setup.h"
#include "screens/saved_games_screen.h"
#include "screens/setup_pages.h"

namespace rootmenus {
namespace {

const char kGame[] = "[White \"A\"]\n[Black \"B\"]\n\n1. e4 e5 2. Nf3 Nc6 *\n";

// Every pen-taking part of a window must lie on the view.
void ExpectOnView(const Widget* w, const char* name) {
    const Rect r = OnScreenRect(w);
    EXPECT_TRUE(OnView(r)) << name << " at " << r.iX << "," << r.iY << " " << r.iWidth << "x" << r.iHeight;
}

TEST_F(RootMenusTest, BothBrowsersFitTheViewAndTheirOkButtonsStartTheGame) {
    WriteFile(HistoricFolder() + "/Morphy.pgn", kGame);
    MakeRootOnMenus();
    // A saved game of the first category (two players).
    SavedGameRecord* g = g_pProfileManager->GetSavedGame(kGameModeVsHuman);
    ASSERT_NE(g, nullptr);
    g->SetEmpty();
    g->iSide = 1;
    g->date = SavedGameDate{2005, 4, 1, 10, 30, 0};
    std::snprintf(g->szOpponent, sizeof g->szOpponent, "%s", "Bob");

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
        const Rect ok = OnScreenRect(&browser->okButton), back = OnScreenRect(&browser->backButton);
        EXPECT_EQ(ok.iY, back.iY);
        EXPECT_GT(ok.iX, back.iX + back.iWidth);
        EXPECT_LE(ok.iX + ok.iWidth, 320);
        EXPECT_GE(ok.iX + ok.iWidth, 320 - 12);
        Render(c.picture);

        Tap(&browser->okButton);
        EXPECT_EQ(g_pGameStateMachine->GetCurrent(), c.state);
        // Back to the menus with the browser closed by its own back button.
        g_pGameStateMachine->SetState(kGameStateMenus);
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
        const bool increment = control >= 21;
        const int32_t code = control % 21;
        const bool forfeit = code > 10;
        const int32_t plain = forfeit ? code - 10 : code;
        // A clock category first: the switch shows only with one.
        PickFromList(page.CategoryList(), 0);
        if (page.ClockSwitch().IsOn() != increment) Tap(&page.ClockSwitch());
        ASSERT_EQ(page.ClockSwitch().IsOn(), increment);
        if (plain == 0) {
            PickFromList(page.CategoryList(), 3);
        } else {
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
        EXPECT_EQ(clock.State().iControl, control);
        reached.insert(clock.State().iControl);
    }
    EXPECT_EQ(static_cast<int32_t>(reached.size()), kTimeControlCount);
}

}  // namespace
}  // namespace rootmenus
