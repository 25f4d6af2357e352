// The main menu, page 0 of the page switcher: its pictures, seven menu
// buttons and the exit button, and the owner of every menu screen.
#pragma once

#include <cstdint>

#include "framework/widgets/button.h"
#include "framework/widgets/button_group.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/radio_button.h"
#include "screens/game_library_screen.h"
#include "screens/game_screen.h"
#include "screens/game_state_machine.h"
#include "screens/info_text_screen.h"
#include "screens/new_game_menu.h"
#include "screens/options_screen.h"
#include "screens/profiles_screen.h"
#include "screens/saved_games_screen.h"

enum : int32_t {
    kTextMenuHowToPlay = 308,
    kTextMenuOptions = 310,
    kTextMenuLoadGame = 311,
    kTextMenuNewGame = 312,
    kTextMenuProfiles = 313,
    kTextMenuGameLibrary = 314,
    kTextMenuRules = 317,
    kTextMenuExit = 349,
};

constexpr int32_t kMenuBackgroundImage = 123;
constexpr int32_t kMenuSecondImage = 129;
constexpr int32_t kMenuThirdImage = 133;
// Layout values: the two pictures' points, the screens' rectangle and the
// rectangle whose bottom right corner holds the menu column.
constexpr int32_t kMenuSecondImageValue = 28;
constexpr int32_t kMenuThirdImageValue = 40;
constexpr int32_t kMenuScreenRectValue = 120;
constexpr int32_t kMenuColumnRectValue = 176;

constexpr int32_t kMenuEntryCount = 7;
// Top to bottom on screen.
constexpr int32_t kMenuButtonOrder[kMenuEntryCount] = {2, 4, 5, 3, 1, 6, 7};
// The state of each menu id (index 0 unused).
constexpr int32_t kMenuStates[kMenuEntryCount + 1] = {
    kGameStateNone,          kGameStateMenuEnvironmentSettings, kGameStateMenuNewGame,    kGameStateMenuProfileOpen,
    kGameStateMenuLoadGame,  kGameStateMenuGameLibrary,         kGameStateMenuImportGame, kGameStateMenuTutorials,
};
constexpr int32_t kMenuCaptions[kMenuEntryCount + 1] = {
    0, kTextMenuOptions, kTextMenuNewGame, kTextMenuProfiles, kTextMenuLoadGame, kTextMenuGameLibrary, kTextMenuRules,
    kTextMenuHowToPlay,
};

struct MenuScreenWidgets {
    MenuScreenWidgets();
    OptionsScreen options;
    NewGameMenu newGame;
    SavedGamesScreen savedGames;
    GameLibraryScreen library;
    InfoTextScreen rules;
    ProfilesScreen profiles;
    InfoTextScreen howToPlay;
    RadioButton menuButtons[kMenuEntryCount];  // in screen order
    ButtonGroup group;
    ImageWidget background;
    ImageWidget secondPicture;
    ImageWidget thirdPicture;
    CallbackButton exitButton;
    Label version;
    ChildList children;
};

class MenuScreen : private MenuScreenWidgets, public Screen {
public:
    // The root's quit question, the only way out; without one (a menu with
    // no root) the exit button does nothing.
    typedef void (*QuitHandler)();
    static void SetQuitHandler(QuitHandler handler);

    explicit MenuScreen(Widget* owner);
    ~MenuScreen() override;

    void OnVisibilityChanged() override;

    // Places the seven screens over their rectangle.
    void FillScreenTable();
    void OnMenuButton();
    int32_t OnMenuSelected(int32_t id);
    void OnExit();

    int32_t GetSelectedId() const { return iSelectedId; }
    int32_t GetOpenedId() const { return iOpenedId; }
    // The screen of menu id 1-7 (null for any other id, and before the table is filled).
    Widget* ScreenOf(int32_t id) const { return id >= 1 && id <= kMenuEntryCount ? apScreens[id] : nullptr; }
    // The menu button of id 1-7.
    RadioButton* MenuButton(int32_t id);
    ButtonGroup& Group() { return group; }
    CallbackButton& ExitButton() { return exitButton; }
    Label& VersionLabel() { return version; }
    NewGameMenu& NewGame() { return newGame; }
    OptionsScreen& Options() { return options; }
    ProfilesScreen& Profiles() { return profiles; }

private:
    // Per menu, not static: a second menu must never open the first one's screens.
    Widget* apScreens[kMenuEntryCount + 1];
    bool bTableFilled;
    int32_t iSelectedId;
    int32_t iOpenedId;
};
