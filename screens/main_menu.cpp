/*
 * Builds the main menu page and opens the screen that belongs to a pressed menu button. The
 * widgets live in a base class constructed ahead of Screen, so the child list handed to Screen
 * already points at finished objects. A press travels from the button group to OnMenuSelected,
 * which stores the id, and on to OnMenuButton, which looks up the screen, shows it and moves the
 * state machine. FillScreenTable has to run before the first press, because until then ScreenOf
 * gives null and nothing opens.
 */
#include "screens/main_menu.h"

#include "framework/graphics/colour.h"
#include "framework/platform/display.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/layout.h"
#include "framework/widgets/box_layout.h"
#include "screens/game_state_machine.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

const char16_t kVersion[] = u" v1.0.13";
constexpr uint8_t kVersionAlpha = 127;

MenuScreen::QuitHandler s_quitHandler = nullptr;

String PackText(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

Image* PackImage(int32_t index) { return g_pImages != nullptr ? g_pImages->Get(index) : nullptr; }

// A point takes two neighbouring layout values, so value 28 reads x from 28 and y from 29.
Point LayoutPoint(int32_t value) { return Point{GetLayoutValue(value), GetLayoutValue(value + 1)}; }

// A rectangle takes four neighbouring values: 176 reads x, y, width and height from 176 to 179.
Rect LayoutRect(int32_t value) {
    return Rect{GetLayoutValue(value), GetLayoutValue(value + 1), GetLayoutValue(value + 2),
                GetLayoutValue(value + 3)};
}

}  // namespace

// Captions and pictures are fetched once, here. The text and image packs must therefore be loaded
// before a menu is built, or it keeps empty texts and null images.
MenuScreenWidgets::MenuScreenWidgets()
    // With its OK button: nothing else on the menu closes the options, and
    // they are applied only when the window closes.
    : options(nullptr, 0, 0, true),
      newGame(nullptr),
      savedGames(nullptr),
      library(nullptr),
      rules(nullptr, PackText(kTextRulesBody), PackText(kTextRulesTitle)),
      profiles(nullptr),
      howToPlay(nullptr, PackText(kTextHowToPlayBody), PackText(kTextHowToPlayTitle)),
      menuButtons{{nullptr, &g_mainMenuButtonSkin, &g_mainMenuButtonSkin},
                  {nullptr, &g_mainMenuButtonSkin, &g_mainMenuButtonSkin},
                  {nullptr, &g_mainMenuButtonSkin, &g_mainMenuButtonSkin},
                  {nullptr, &g_mainMenuButtonSkin, &g_mainMenuButtonSkin},
                  {nullptr, &g_mainMenuButtonSkin, &g_mainMenuButtonSkin},
                  {nullptr, &g_mainMenuButtonSkin, &g_mainMenuButtonSkin},
                  {nullptr, &g_mainMenuButtonSkin, &g_mainMenuButtonSkin}},
      group(0),
      background(nullptr, Point{0, 0}, PackImage(kMenuBackgroundImage)),
      secondPicture(nullptr, Point{0, 0}, PackImage(kMenuSecondImage)),
      thirdPicture(nullptr, Point{0, 0}, PackImage(kMenuThirdImage)),
      exitButton(nullptr, PackText(kTextMenuExit), &g_mainMenuButtonSkin),
      version(nullptr, &kVersionTextStyle),
      children{&background,     &secondPicture,  &thirdPicture,   &version,        &exitButton,
               &menuButtons[0], &menuButtons[1], &menuButtons[2], &menuButtons[3], &menuButtons[4],
               &menuButtons[5], &menuButtons[6], &newGame,        &rules,          &options,
               &howToPlay,      &savedGames,     &library,        &profiles} {}

MenuScreen::MenuScreen(Widget* owner)
    : Screen(owner, Rect{0, 0, g_screenSize.iX, g_screenSize.iY}, &children),
      apScreens{},
      bTableFilled(false),
      iSelectedId(0),
      iOpenedId(0) {
    group.SetCallback(MakeMemberCallback(this, &MenuScreen::OnMenuSelected));
    exitButton.SetCallback(MakeMemberCallback(this, &MenuScreen::OnExit));

    background.SetPosition(Point{0, 0});
    secondPicture.SetPosition(LayoutPoint(kMenuSecondImageValue));
    thirdPicture.SetPosition(LayoutPoint(kMenuThirdImageValue));

    for (int32_t i = 0; i < kMenuEntryCount; ++i) {
        // Position and id differ: position 0 holds id 2, so the top button gets the new-game
        // caption. The id becomes the button's value, and OnMenuSelected uses it to index the
        // tables.
        const int32_t id = kMenuButtonOrder[i];
        menuButtons[i].SetValueCaptionAndGroup(id, PackText(kMenuCaptions[id]), &group);
    }
    group.EqualizeWidths();
    // The exit button is outside the group, so it copies its width from a menu button once the
    // group has made them equal.
    exitButton.SetWidth(menuButtons[kMenuEntryCount - 1].GetRect().iWidth);

    // Two steps: the buttons and the exit button form one column first, then the finished column
    // is set as a single item into the corner of its rectangle.
    BoxLayout column(kLayoutVertical);
    column.AddLayout(&group);
    column.AddWidgetAligned(&exitButton, kAlignRight);
    column.Arrange();
    BoxLayout corner(LayoutRect(kMenuColumnRectValue), kLayoutVertical);
    corner.AddLayoutAligned(&column, kAlignRight | kAlignBottom);
    corner.Arrange();

    // The label must not take taps meant for what lies under it.
    version.SetIgnoresPen(true);
    version.SetText(String(kVersion));
    version.SetAlpha(kVersionAlpha);
    BoxLayout bottom(Rect{0, 0, g_screenSize.iX, g_screenSize.iY}, kLayoutVertical);
    bottom.AddWidgetAligned(&version, kAlignBottom);
    bottom.Arrange();
    // Hidden only after it has been placed, so showing it later through VersionLabel needs no
    // further layout.
    version.SetVisible(false);
}

MenuScreen::~MenuScreen() {}

// The handler is shared by all menus, and passing null turns the exit button off.
void MenuScreen::SetQuitHandler(QuitHandler handler) { s_quitHandler = handler; }

void MenuScreen::FillScreenTable() {
    if (!bTableFilled) {
        // The index is the menu id, and it must agree with kMenuCaptions and kMenuStates: id 4 is
        // the saved games here, the load-game caption there and the load-game state. A new entry
        // means changing all of them together.
        apScreens[1] = &options;
        apScreens[2] = &newGame;
        apScreens[3] = &profiles;
        apScreens[4] = &savedGames;
        apScreens[5] = &library;
        apScreens[6] = &rules;
        apScreens[7] = &howToPlay;
        bTableFilled = true;
    }
    // Placement is repeated on every call, while the pointers above are stored once.
    const Rect area = LayoutRect(kMenuScreenRectValue);
    for (int32_t id = 1; id <= kMenuEntryCount; ++id) {
        // The cast is unchecked, so whatever goes into the table must be a PopupWindow.
        PopupWindow* screen = static_cast<PopupWindow*>(apScreens[id]);
        // Each screen is shown just for the layout and then hidden whatever its state was before,
        // so a call while one is open hides it.
        screen->ShowImmediately(true);
        BoxLayout place(area, kLayoutHorizontal);
        place.bAutoSizeItems = 0;
        place.AddWidgetAligned(screen, kAlignBottom);
        place.Arrange();
        screen->ShowImmediately(false);
    }
}

int32_t MenuScreen::OnMenuSelected(int32_t id) {
    iSelectedId = id;
    OnMenuButton();
    return 1;
}

void MenuScreen::OnMenuButton() {
    if (iSelectedId == 0) return;
    Widget* screen = ScreenOf(iSelectedId);
    // Besides an unfilled table this catches ids outside 1-7, which keeps the kMenuStates index
    // below in range.
    if (screen == nullptr) return;
    screen->SetVisible(true);
    if (g_pGameStateMachine != nullptr) g_pGameStateMachine->SetState(kMenuStates[iSelectedId]);
    // Set last, so it names a screen that was really shown, while iSelectedId can hold an id that
    // opened nothing.
    iOpenedId = iSelectedId;
}

void MenuScreen::OnVisibilityChanged() {
    Screen::OnVisibilityChanged();
    // The selected id is kept, so OnMenuButton can open the same screen again later.
    if (!IsVisible()) iOpenedId = 0;
}

RadioButton* MenuScreen::MenuButton(int32_t id) {
    // The buttons are stored in screen order, so the id cannot serve as an index: id 1 sits at
    // index 4.
    for (RadioButton& button : menuButtons) {
        if (button.GetValue() == id) return &button;
    }
    return nullptr;
}

void MenuScreen::OnExit() {
    // Only the root quits: its question exports the profiles before the
    // block is converted and the window goes.
    if (s_quitHandler != nullptr) s_quitHandler();
}
