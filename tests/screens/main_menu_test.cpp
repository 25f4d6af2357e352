// The main menu and the new-game menus over the built pack: each menu
// button and tile opens its screen and moves a state machine of test
// states, back buttons hide, the exit button asks through the message box,
// and the menu is drawn off screen.
#include "screens/main_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/resources/layout.h"
#include "framework/resources/savedata.h"
#include "framework/widgets_fonts.h"
#include "game/save_block.h"
#include "main_menu_fixture.h"
#include "support/png_writer.h"

namespace {

using namespace menutest;

// Walks the group by position from top to bottom and collects the ids found there, so order,
// spacing, width and captions are checked in one pass.
TEST_F(MainMenuTest, ButtonsStandInOrderOfOneWidthWithExitLast) {
    std::vector<int32_t> ids;
    // Far above the screen, so the first button passes the comparison wherever it stands.
    int32_t lastBottom = -1000;
    const int32_t width = menu_->MenuButton(1)->GetRect().iWidth;
    EXPECT_GT(width, 0);
    for (int32_t i = 0; i < kMenuEntryCount; ++i) {
        RadioButton* b = menu_->Group().ButtonAt(i);
        ids.push_back(b->GetValue());
        const Rect r = b->GetRect();
        // Buttons may touch but not overlap: a top equal to the bottom of the one before still
        // passes.
        EXPECT_GE(r.iY, lastBottom) << i;
        lastBottom = r.iY + r.iHeight;
        EXPECT_EQ(r.iWidth, width) << i;
        // Captions are looked up by the button's id, not its position. The button at position 0
        // has id 2, so its caption is kMenuCaptions[2].
        EXPECT_EQ(Narrow(b->GetCaption()), T(kMenuCaptions[b->GetValue()])) << i;
    }
    EXPECT_EQ(ids, std::vector<int32_t>({2, 4, 5, 3, 1, 6, 7}));
    const Rect exit = menu_->ExitButton().GetRect();
    // After the loop lastBottom is the bottom of the lowest group button, which puts the exit
    // button, not itself in the walk, below them all.
    EXPECT_GE(exit.iY, lastBottom);
    EXPECT_EQ(exit.iWidth, width);
    EXPECT_EQ(Narrow(menu_->ExitButton().GetCaption()), T(kTextMenuExit));
    EXPECT_FALSE(T(kTextMenuExit).empty());

    // The column sits in the bottom right corner of its rectangle.
    const Rect column{GetLayoutValue(kMenuColumnRectValue), GetLayoutValue(kMenuColumnRectValue + 1),
                      GetLayoutValue(kMenuColumnRectValue + 2), GetLayoutValue(kMenuColumnRectValue + 3)};
    // A layout that gives the column no size has no corner to compare with, so the check is left
    // out then.
    if (column.iWidth > 0 && column.iHeight > 0) {
        EXPECT_EQ(exit.iX + exit.iWidth, column.iX + column.iWidth);
        EXPECT_EQ(exit.iY + exit.iHeight, column.iY + column.iHeight);
    }

    // Every screen starts hidden; the version label is never shown.
    EXPECT_TRUE(OpenScreens().empty());
    EXPECT_FALSE(menu_->VersionLabel().IsVisible());
    EXPECT_EQ(Narrow(menu_->VersionLabel().GetText()), " v1.0.13");
    EXPECT_TRUE(entered_.empty());
}

// Checks four things that must agree after a tap: the visible screens, the logged state, the
// opened id and the selected id.
TEST_F(MainMenuTest, EachButtonOpensItsScreenAndEntersItsState) {
    struct Case {
        int32_t id;
        int32_t state;
    };
    const Case cases[] = {
        {1, kGameStateMenuEnvironmentSettings}, {2, kGameStateMenuNewGame},    {3, kGameStateMenuProfileOpen},
        {4, kGameStateMenuLoadGame},            {5, kGameStateMenuGameLibrary}, {6, kGameStateMenuImportGame},
        {7, kGameStateMenuTutorials},
    };
    for (const Case& c : cases) {
        // Hides the screen left open by the case before, which could otherwise cover the next
        // button and take its tap. Clearing the log afterwards leaves just the entries of the
        // coming tap.
        for (int32_t id = 1; id <= kMenuEntryCount; ++id) static_cast<PopupWindow*>(menu_->ScreenOf(id))->ShowImmediately(false);
        entered_.clear();
        Tap(menu_->MenuButton(c.id));
        // The whole list is compared, so a second screen opened by mistake fails as well as a
        // missing one.
        EXPECT_EQ(OpenScreens(), std::vector<int32_t>({c.id})) << c.id;
        EXPECT_EQ(entered_, std::vector<int32_t>({c.state})) << c.id;
        EXPECT_EQ(menu_->GetOpenedId(), c.id);
        EXPECT_EQ(menu_->GetSelectedId(), c.id);
    }
    // The screens are the right ones.
    EXPECT_EQ(menu_->ScreenOf(1), static_cast<Widget*>(&menu_->Options()));
    EXPECT_EQ(menu_->ScreenOf(2), static_cast<Widget*>(&menu_->NewGame()));
    EXPECT_EQ(menu_->ScreenOf(3), static_cast<Widget*>(&menu_->Profiles()));
    // These two are told apart by their title texts, where the first three are compared by
    // address.
    EXPECT_EQ(Narrow(static_cast<PopupWindow*>(menu_->ScreenOf(6))->GetTitle()->GetText()), T(kTextRulesTitle));
    EXPECT_EQ(Narrow(static_cast<PopupWindow*>(menu_->ScreenOf(7))->GetTitle()->GetText()), T(kTextHowToPlayTitle));
}

TEST_F(MainMenuTest, IdZeroOpensNothingAndAReopenLogsAgain) {
    // Called directly because no button carries id 0; the ids run from 1 to 7.
    menu_->OnMenuSelected(0);
    EXPECT_TRUE(OpenScreens().empty());
    EXPECT_TRUE(entered_.empty());
    EXPECT_EQ(menu_->GetOpenedId(), 0);

    Tap(menu_->MenuButton(2));
    // Directly on the button: the open new-game menu covers it for taps.
    menu_->Group().Select(menu_->MenuButton(2));
    EXPECT_EQ(OpenScreens(), std::vector<int32_t>({2}));
    // Selecting the button of a screen that is already open enters its state a second time, though
    // the set of open screens stays {2}.
    EXPECT_EQ(entered_, std::vector<int32_t>({kGameStateMenuNewGame, kGameStateMenuNewGame}));
}

// Guards the order in which the pen is offered: an open screen has to come before the buttons it
// covers, or a tap would go through to them.
TEST_F(MainMenuTest, AnOpenScreenTakesThePenBeforeTheMenuButtons) {
    Tap(menu_->MenuButton(2));
    entered_.clear();
    // The new-game menu covers the whole screen: taps on the menu's own
    // buttons reach it, and no other screen opens.
    for (int32_t id = 1; id <= kMenuEntryCount; ++id) {
        Tap(Centre(menu_->MenuButton(id)));
        // Fatal, since the checks below mean nothing once the covering menu has closed.
        ASSERT_TRUE(menu_->NewGame().IsVisible());
        EXPECT_EQ(menu_->GetOpenedId(), 2) << id;
        for (int32_t other = 1; other <= kMenuEntryCount; ++other)
            if (other != 2) {
                EXPECT_FALSE(menu_->ScreenOf(other)->IsVisible()) << id;
            }
    }
    // Taps may land on parts of the new-game menu and log other states, so an empty log is not
    // demanded. Another kGameStateMenuNewGame is ruled out, as that is what pressing button 2
    // again would log.
    for (int32_t s : entered_) EXPECT_NE(s, kGameStateMenuNewGame);
}

// Hiding resets the menu's opened id to 0 but leaves the screen's own visibility alone, so the
// screen is there again when the menu is shown. GetOpenedId can therefore be 0 while a screen is
// open.
TEST_F(MainMenuTest, HidingTheMenuForgetsTheOpenedScreenButKeepsItOpen) {
    Tap(menu_->MenuButton(2));
    ASSERT_EQ(menu_->GetOpenedId(), 2);
    menu_->SetVisible(false);
    EXPECT_EQ(menu_->GetOpenedId(), 0);
    menu_->SetVisible(true);
    EXPECT_TRUE(menu_->ScreenOf(2)->IsVisible());
}

TEST_F(MainMenuTest, TheOptionsCloseByTheirOkButton) {
    Tap(menu_->MenuButton(1));
    ASSERT_TRUE(menu_->Options().IsVisible());
    ASSERT_TRUE(menu_->Options().OkButton().IsVisible());
    // Removes the entry logged on opening, so the last check sees what closing does: no state is
    // entered.
    entered_.clear();
    Tap(&menu_->Options().OkButton());
    EXPECT_FALSE(menu_->Options().IsVisible());
    EXPECT_TRUE(entered_.empty());
}

TEST_F(MainMenuTest, ExitGoesOnlyThroughTheRootsQuestion) {
    // No root: no question of the menu's own, and the block stays as it is.
    Tap(&menu_->ExitButton());
    EXPECT_FALSE(box_->IsVisible());
    // SetUp put the save block in host order, and a tap with no handler set must leave it so.
    EXPECT_FALSE(g_SaveBlockDescriptor.bInFileOrder);
    EXPECT_TRUE(entered_.empty());

    // With the root's handler in place, the root asks, once per tap.
    MenuScreen::SetQuitHandler(&CountQuit);
    Tap(&menu_->ExitButton());
    EXPECT_EQ(s_quitAsked, 1);
    EXPECT_FALSE(box_->IsVisible());
    Tap(&menu_->ExitButton());
    EXPECT_EQ(s_quitAsked, 2);
}

// Goes down and back up through the new-game menus, checking visibility and log at the steps. The
// taps build on each other: a menu must be open before its tiles can be reached, so the order
// matters.
TEST_F(MainMenuTest, NewGameTilesOpenTheirMenusAndBackButtonsReturn) {
    Tap(menu_->MenuButton(2));
    NewGameMenu& ng = menu_->NewGame();
    EXPECT_EQ(Narrow(ng.GetTitle()->GetText()), T(kTextNewGameTitle));
    EXPECT_FALSE(ng.LocalGame().IsVisible());
    EXPECT_FALSE(ng.ChessClub().IsVisible());
    entered_.clear();

    Tap(&ng.LocalGameTile());
    EXPECT_TRUE(ng.LocalGame().IsVisible());
    EXPECT_EQ(entered_, std::vector<int32_t>({kGameStateMenuNewGameLocal}));

    struct Case {
        // These point into widgets that belong to menu_, so the table is good for the length of
        // the test.
        LayoutButton* tile;
        PopupWindow* setup;
        CallbackButton* setupBack;
        int32_t state;
        int32_t mode;
    };
    LocalGameMenu& local = ng.LocalGame();
    const Case cases[] = {
        {&local.VsHumanTile(), &local.VsHumanSetup(), &local.VsHumanSetup().BackButton(),
         kGameStateMenuNewGameLocalVSHuman, kGameModeVsHuman},
        {&local.VsComputerTile(), &local.VsComputerSetup(), &local.VsComputerSetup().BackButton(),
         kGameStateMenuNewGameLocalVSComputer, kGameModeVsComputer},
    };
    for (const Case& c : cases) {
        // Overwrites the mode left by the case before, so the check below reads what this tap
        // stored.
        settings_->iGameMode = 5;
        entered_.clear();
        Tap(c.tile);
        EXPECT_EQ(entered_, std::vector<int32_t>({c.state}));
        EXPECT_EQ(settings_->iGameMode, c.mode);
        EXPECT_TRUE(c.setup->IsVisible());
        // The setup's back button returns to the local-game menu.
        Tap(c.setupBack);
        EXPECT_FALSE(c.setup->IsVisible());
        EXPECT_TRUE(local.IsVisible());
        // The log was cleared before the tile was tapped, so it holds the way in and the way back:
        // first the setup's state, then the local-game state entered again by the back button.
        EXPECT_EQ(entered_, std::vector<int32_t>({c.state, kGameStateMenuNewGameLocal}));
    }

    entered_.clear();
    Tap(&local.BackButton());
    EXPECT_FALSE(local.IsVisible());
    EXPECT_EQ(entered_, std::vector<int32_t>({kGameStateMenuNewGame}));

    Tap(&ng.ChessClubTile());
    EXPECT_TRUE(ng.ChessClub().IsVisible());
    // The log was not cleared after the local-game menu closed, so the list still begins with the
    // kGameStateMenuNewGame logged by that back button.
    EXPECT_EQ(entered_, std::vector<int32_t>({kGameStateMenuNewGame, kGameStateMenuNewGameChessClub}));
    Tap(&ng.ChessClub().BackButton());
    EXPECT_FALSE(ng.ChessClub().IsVisible());

    // Leaving the new-game menu is no change of state, and the menu keeps
    // its selection.
    entered_.clear();
    Tap(&ng.BackButton());
    EXPECT_FALSE(ng.IsVisible());
    EXPECT_TRUE(entered_.empty());
    // Closing by the back button leaves the opened id at 2, unlike hiding the whole menu, which
    // sets it to 0.
    EXPECT_EQ(menu_->GetOpenedId(), 2);
}

// Nothing is tapped here: the rectangles are already in place while the menus are still hidden.
TEST_F(MainMenuTest, NewGameMenusLayOutPanelAboveBackButton) {
    NewGameMenu& ng = menu_->NewGame();
    LocalGameMenu& local = ng.LocalGame();
    struct Case {
        PopupWindow* panel;
        CallbackButton* back;
    };
    const Case cases[] = {{&ng.TilePanel(), &ng.BackButton()}, {&local.TilePanel(), &local.BackButton()}};
    for (const Case& c : cases) {
        const Rect panel = c.panel->GetRect();
        const Rect back = c.back->GetRect();
        // The panel hangs from the top of the content rectangle and the back button stands in its
        // bottom left corner. The panel's height is not fixed by the test; it just may not reach
        // past the button's top.
        EXPECT_EQ(panel.iY, g_menuContentRect.iY);
        EXPECT_EQ(back.iX, g_menuContentRect.iX);
        EXPECT_EQ(back.iY + back.iHeight, g_menuContentRect.iY + g_menuContentRect.iHeight);
        EXPECT_EQ(back.iWidth, NewGameMenu::kBackWidth);
        EXPECT_LE(panel.iY + panel.iHeight, back.iY);
        EXPECT_LE(panel.iX + panel.iWidth, g_menuContentRect.iX + g_menuContentRect.iWidth);
    }
    // The tiles 6 apart in the new-game panel, 3 in the local one.
    EXPECT_EQ(ng.ChessClubTile().GetRect().iY,
              ng.LocalGameTile().GetRect().iY + ng.LocalGameTile().GetRect().iHeight + 2 * NewGameMenu::kTileSpacer);
    // Compared for equality, so the second tile must start exactly kTileGap below the bottom of
    // the first.
    EXPECT_EQ(local.VsComputerTile().GetRect().iY,
              local.VsHumanTile().GetRect().iY + local.VsHumanTile().GetRect().iHeight + LocalGameMenu::kTileGap);
}

// Each picture is taken from where the taps before it have led, so the calls cannot be reordered
// freely. The pixel counts catch a blank screen; the written images are for looking at by eye.
TEST_F(MainMenuTest, MenusDrawAndArePicturedForALook) {
    Canvas canvas(320, 240), screen(320, 240);
    // Pixels that still have this value count as not drawn, so a widget painting in the same
    // colour would lower the count.
    const uint16_t backdrop = 0x1234;
    // Most of what the widget covers on screen is drawn.
    auto draw = [&](const char* name, const Rect& covered) {
        // Both canvases are wiped before each picture, or pixels from the one before would count
        // as drawn.
        FillCanvasWith(canvas, backdrop);
        FillCanvasWith(screen, backdrop);
        // Asks for everything to be painted again, since the wipe also removed widgets that have
        // not changed since the last frame.
        RequestFullRedraw();
        RenderFrame(canvas, screen);
        // For the full screen that is 320 * 240 / 2, so more than 38400 of the 76800 pixels must
        // differ from the backdrop.
        EXPECT_GT(CountNot(screen, covered, backdrop), covered.iWidth * covered.iHeight / 2) << name;
        // The name tells the pictures of one run apart and is the same in the next run. The path
        // is printed if writing fails.
        const std::string path = std::string(BW_BINARY_DIR) + "/main_menu_" + name + ".png";
        EXPECT_TRUE(testpng::WriteCanvas(screen, path)) << path;
    };
    const Rect top = menu_->MenuButton(2)->GetRect();
    const Rect exit = menu_->ExitButton().GetRect();
    // Button 2 stands first in the column, so this rectangle runs from its top to the bottom of
    // the exit button, one button wide.
    draw("menu", Rect{top.iX, top.iY, top.iWidth, exit.iY + exit.iHeight - top.iY});
    Tap(menu_->MenuButton(2));
    draw("new_game", Rect{0, 0, 320, 240});
    Tap(&menu_->NewGame().LocalGameTile());
    draw("local_game", Rect{0, 0, 320, 240});
    Tap(&menu_->NewGame().LocalGame().VsComputerTile());
    draw("vs_computer", Rect{0, 0, 320, 240});
    // A stronger opponent: the bar grows over the scale.
    menu_->NewGame().LocalGame().VsComputerSetup().Slider().SetValue(30);
    draw("vs_computer_strength", Rect{0, 0, 320, 240});
    // Returns to the local-game menu first, because the open computer setup would lie over the
    // tile tapped next.
    Tap(&menu_->NewGame().LocalGame().VsComputerSetup().BackButton());
    Tap(&menu_->NewGame().LocalGame().VsHumanTile());
    draw("vs_human", Rect{0, 0, 320, 240});
}

}  // namespace
