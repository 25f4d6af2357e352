/*
 * Builds the new-game menu and the local-game menu nested inside it, each a panel of two tiles
 * with a back button. Choosing a tile first reports the new state to the state machine and then
 * shows a child window that was built hidden. The widget structs create the parts and their child
 * lists, while the menu constructors wire the callbacks and do the layout, working from the tiles
 * outwards to the panel and then the screen.
 */
#include "screens/new_game_menu.h"

#include "framework/graphics/colour.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/widgets/box_layout.h"
#include "game/game_settings.h"
#include "screens/game_state_machine.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

constexpr int32_t kTextBack = 195;

String PackText(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

Image* PackImage(int32_t index) { return g_pImages != nullptr ? g_pImages->Get(index) : nullptr; }

void SetState(int32_t state) {
    // Without a state machine the menus still open and close; only the state report is dropped.
    if (g_pGameStateMachine != nullptr) g_pGameStateMachine->SetState(state);
}

void SetGameMode(int32_t mode) {
    // Without a settings object the mode is dropped silently and the setup window opens all the
    // same.
    if (g_pGameSettings != nullptr) g_pGameSettings->iGameMode = mode;
}

// Lays out a panel of tiles: its body takes the size of what the layout
// placed in it.
void FinishPanel(PopupWindow& panel) {
    // The body goes first because the window is then laid out around the body's new size.
    panel.pBody->Relayout();
    panel.Relayout();
    // No handler opens the panel, so it has to appear together with its menu.
    panel.SetOpensWithParent(true);
}

// Stretches a menu to at least the whole screen and leaves it hidden. It must be the last layout
// step, after the panel and the back button have been placed, since the body is measured here.
void FinishMenu(PopupWindow& menu) {
    menu.SetMinimumSize(g_screenSize.iX, g_screenSize.iY);
    // Opening is left to the tile handlers; following the parent would bring up every nested menu
    // at once.
    menu.SetOpensWithParent(false);
    menu.SetClosesWithParent(false);
    menu.pBody->Relayout();
    menu.Relayout();
    menu.ShowImmediately(false);
}

}  // namespace

// The face has already arranged picture and caption and given itself to the button by the time
// this body runs. The description can only be added now because its width depends on the finished
// stack.
NewGameTile::NewGameTile(int32_t image, int32_t captionText, int32_t descriptionText)
    : picture(nullptr, Point{0, 0}, PackImage(image)),
      caption(nullptr, PackText(captionText), &kTileCaptionStyle),
      description(nullptr, PackText(descriptionText), &kTileDescriptionStyle),
      button(nullptr, &g_backButtonSkin),
      face(&picture, &caption, &description, &button) {
    picture.SetKeyColour(kColourNone);
    // The description fills the rest of the tile beside the picture.
    const int32_t width = g_menuTileSize.iX - face.GetStack().GetSize().iX - LocalGameMenu::kDescriptionGap;
    // The width is what the stack and the gap leave over: a tile 300 wide with a stack of 90 and a
    // gap of 10 would leave 200. A stack too wide for the tile gives 0 instead of a negative
    // width.
    description.SetWidth(width > 0 ? width : 0);
    // The text has to be laid out at its new width before the face is arranged around it.
    description.Relayout();
    face.AddSpacer(LocalGameMenu::kDescriptionGap);
    face.AddWidgetAligned(&description, kAlignVCenter);
    face.Arrange();
    // Set a second time so that the button takes the size of the face with the description
    // included.
    button.SetLayout(&face);
}

// The panel lists each tile's button, picture, caption and description side by side as its own
// children. The face is a layout and not a widget, so it stays out of the list. A part added to
// NewGameTile has to be entered here and in NewGameWidgets too.
LocalGameWidgets::LocalGameWidgets()
    : back(nullptr, PackText(kTextBack), &g_backButtonSkin),
      humanTile(kVsHumanTileImage, kTextVsHumanTile, kTextVsHumanDescription),
      computerTile(kVsComputerTileImage, kTextVsComputerTile, kTextVsComputerDescription),
      panelChildren{&humanTile.button,    &humanTile.picture,    &humanTile.caption,    &humanTile.description,
                    &computerTile.button, &computerTile.picture, &computerTile.caption, &computerTile.description},
      panel(nullptr, PackText(kTextLocalGamePanel), &g_innerPanelFrameSkin, &panelChildren),
      humanSetup(nullptr),
      computerSetup(nullptr),
      children{&panel, &back, &humanSetup, &computerSetup} {}

LocalGameMenu::LocalGameMenu(Widget* owner)
    : PopupWindow(owner, PackText(kTextLocalGameTitle), &g_menuFrameSkin, &children) {
    back.SetCallback(MakeMemberCallback(this, &LocalGameMenu::OnBack));
    back.SetWidth(kBackWidth);
    humanTile.button.SetCallback(MakeMemberCallback(this, &LocalGameMenu::OnVsHuman));
    computerTile.button.SetCallback(MakeMemberCallback(this, &LocalGameMenu::OnVsComputer));

    // Only the buttons are placed in the column; picture, caption and description belong to the
    // face of their button.
    BoxLayout tiles(Point{0, 0}, kLayoutVertical);
    tiles.AddWidget(&humanTile.button);
    tiles.AddSpacer(kTileGap);
    tiles.AddWidget(&computerTile.button);
    tiles.Arrange();
    // The panel needs its final size before the screen layout below can put the back button under
    // it.
    FinishPanel(panel);

    BoxLayout screen(g_menuContentRect, kLayoutVertical);
    screen.iDefaultAlignment = kAlignLeft;
    screen.AddWidget(&panel);
    screen.AddWidget(&back);
    screen.Arrange();
    FinishMenu(*this);
    // Both setup windows start hidden, so opening this menu shows just its tiles.
    humanSetup.ShowImmediately(false);
    computerSetup.ShowImmediately(false);
}

LocalGameMenu::~LocalGameMenu() {}

void LocalGameMenu::OnVsHuman() {
    SetState(kGameStateMenuNewGameLocalVSHuman);
    // The mode is stored before the setup window appears, so the window comes up with the choice
    // already in the settings.
    SetGameMode(kGameModeVsHuman);
    humanSetup.SetVisible(true);
}

void LocalGameMenu::OnVsComputer() {
    SetState(kGameStateMenuNewGameLocalVSComputer);
    SetGameMode(kGameModeVsComputer);
    computerSetup.SetVisible(true);
}

void LocalGameMenu::OnBack() {
    // The new-game menu is what remains once this one is hidden, so the state returns to that
    // menu's own.
    SetState(kGameStateMenuNewGame);
    SetVisible(false);
}

NewGameWidgets::NewGameWidgets()
    : back(nullptr, PackText(kTextBack), &g_backButtonSkin),
      localTile(kLocalGameTileImage, kTextNewGameLocalTile, kTextNewGameLocalDescription),
      clubTile(kChessClubTileImage, kTextNewGameClubTile, kTextNewGameClubDescription),
      panelChildren{&localTile.button, &localTile.picture, &localTile.caption, &localTile.description,
                    &clubTile.button,  &clubTile.picture,  &clubTile.caption,  &clubTile.description},
      panel(nullptr, PackText(kTextNewGamePanel), &g_innerPanelFrameSkin, &panelChildren),
      local(nullptr),
      club(nullptr),
      children{&panel, &back, &local, &club} {}

NewGameMenu::NewGameMenu(Widget* owner)
    : PopupWindow(owner, PackText(kTextNewGameTitle), &g_menuFrameSkin, &children) {
    back.SetCallback(MakeMemberCallback(this, &NewGameMenu::OnBack));
    back.SetWidth(kBackWidth);
    localTile.button.SetCallback(MakeMemberCallback(this, &NewGameMenu::OnLocalGame));
    clubTile.button.SetCallback(MakeMemberCallback(this, &NewGameMenu::OnChessClub));

    BoxLayout tiles(Point{0, 0}, kLayoutVertical);
    tiles.AddWidget(&localTile.button);
    // The two spacers add up, leaving twice kTileSpacer between the tiles.
    tiles.AddSpacer(kTileSpacer);
    tiles.AddSpacer(kTileSpacer);
    tiles.AddWidget(&clubTile.button);
    tiles.Arrange();
    FinishPanel(panel);

    BoxLayout screen(g_menuContentRect, kLayoutVertical);
    screen.bAutoSizeItems = 0;
    screen.iDefaultAlignment = kAlignLeft;
    screen.AddWidget(&panel);
    screen.AddWidget(&back);
    screen.Arrange();
    FinishMenu(*this);
    local.ShowImmediately(false);
    club.ShowImmediately(false);
}

NewGameMenu::~NewGameMenu() {}

void NewGameMenu::OnLocalGame() {
    // No game mode is set at this level; LocalGameMenu does that when an opponent type is picked.
    SetState(kGameStateMenuNewGameLocal);
    local.SetVisible(true);
}

void NewGameMenu::OnChessClub() {
    // The state is reported before the window is shown, in the same order as for the local game.
    SetState(kGameStateMenuNewGameChessClub);
    club.SetVisible(true);
}

// Leaving the new-game menu is no step of the game's flow.
void NewGameMenu::OnBack() { SetVisible(false); }
