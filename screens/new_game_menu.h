// The new-game menus: a local game or the chess club, then a game against
// the computer or against a second person on the same device.
#pragma once

#include <cstdint>

#include "framework/widgets/button.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/rich_text_box.h"
#include "screens/chess_club_menu.h"
#include "screens/local_setup.h"
#include "screens/menu_widgets.h"

enum : int32_t {
    kTextNewGameClubDescription = 280,
    kTextNewGameClubTile = 281,
    kTextNewGameLocalDescription = 283,
    kTextNewGameLocalTile = 284,
    kTextNewGameTitle = 288,
    kTextVsComputerDescription = 298,
    kTextVsComputerTile = 299,
    kTextLocalGameTitle = 302,
    kTextVsHumanDescription = 303,
    kTextVsHumanTile = 304,
    kTextNewGamePanel = 320,
    kTextLocalGamePanel = 754,
};

constexpr int32_t kLocalGameTileImage = 130;
constexpr int32_t kChessClubTileImage = 127;
constexpr int32_t kVsHumanTileImage = 144;
constexpr int32_t kVsComputerTileImage = 143;

// A picture-and-caption tile with its description beside the face.
struct NewGameTile {
    // The parameters caption and description are plain numbers that share their names with two
    // members. Inside the constructor those names mean the parameters, so reaching the Label or
    // the RichTextBox there takes this->.
    NewGameTile(int32_t image, int32_t caption, int32_t description);
    ImageWidget picture;
    Label caption;
    RichTextBox description;
    LayoutButton button;
    MenuTile face;
};

// LocalGameMenu lists this struct as its first base, ahead of PopupWindow, so these widgets are
// constructed before the window and destroyed after it. Within the struct the declaration order is
// the construction order: panelChildren precedes panel, and children comes last, after the
// widgets.
struct LocalGameWidgets {
    LocalGameWidgets();
    CallbackButton back;
    NewGameTile humanTile;
    NewGameTile computerTile;
    ChildList panelChildren;
    PopupWindow panel;
    VsHumanSetupScreen humanSetup;
    VsComputerSetupScreen computerSetup;
    ChildList children;
};

// The widget base is private, so other classes reach the widgets through the accessors below. The
// references they return stay valid as long as the menu itself.
class LocalGameMenu : private LocalGameWidgets, public PopupWindow {
public:
    static constexpr int32_t kBackWidth = 100;
    static constexpr int32_t kTileGap = 3;
    static constexpr int32_t kDescriptionGap = 5;

    explicit LocalGameMenu(Widget* owner);
    ~LocalGameMenu() override;

    void OnVsHuman();
    void OnVsComputer();
    void OnBack();

    CallbackButton& BackButton() { return back; }
    LayoutButton& VsHumanTile() { return humanTile.button; }
    LayoutButton& VsComputerTile() { return computerTile.button; }
    PopupWindow& TilePanel() { return panel; }
    VsHumanSetupScreen& VsHumanSetup() { return humanSetup; }
    VsComputerSetupScreen& VsComputerSetup() { return computerSetup; }
};

// Follows the same base-before-window order as LocalGameWidgets, for the same reason.
struct NewGameWidgets {
    NewGameWidgets();
    CallbackButton back;
    NewGameTile localTile;
    NewGameTile clubTile;
    ChildList panelChildren;
    PopupWindow panel;
    // Held by value, so constructing a NewGameMenu also constructs this menu and, inside it, both
    // setup screens. They share the lifetime of the outer menu.
    LocalGameMenu local;
    ChessClubMenu club;
    ChildList children;
};

// LocalGameMenu is a member here and not a base, so its back, panel and children do not clash with
// the ones inherited from NewGameWidgets.
class NewGameMenu : private NewGameWidgets, public PopupWindow {
public:
    static constexpr int32_t kBackWidth = 100;
    // Two spacers of 3 between the tiles.
    static constexpr int32_t kTileSpacer = 3;

    explicit NewGameMenu(Widget* owner);
    ~NewGameMenu() override;

    void OnLocalGame();
    void OnChessClub();
    void OnBack();

    CallbackButton& BackButton() { return back; }
    LayoutButton& LocalGameTile() { return localTile.button; }
    LayoutButton& ChessClubTile() { return clubTile.button; }
    PopupWindow& TilePanel() { return panel; }
    LocalGameMenu& LocalGame() { return local; }
    ChessClubMenu& ChessClub() { return club; }
};
