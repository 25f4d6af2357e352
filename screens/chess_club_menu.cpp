/*
 * Builds a menu of picture tiles in two stacked panels and sends each tile's tap to a screen the
 * menu holds itself. The widgets base is constructed before PopupWindow, so the window receives a
 * child list that is already filled. The constructor then arranges from the inside out: tiles into
 * panels, panels into a column, the column into the screen. Exhibition, championship and back
 * change the game state before they show or hide a window, while club info opens without touching
 * the state.
 */
#include "screens/chess_club_menu.h"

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

// Without a text table the result is an empty string, so the widgets are still built, with blank
// captions.
String PackText(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

Image* PackImage(int32_t index) { return g_pImages != nullptr ? g_pImages->Get(index) : nullptr; }

void SetState(int32_t state) {
    if (g_pGameStateMachine != nullptr) g_pGameStateMachine->SetState(state);
}

}  // namespace

// face takes the addresses of the other four widgets and measures the stack, so the description's
// width can be worked out only after the initialiser list has run.
ClubMenuTile::ClubMenuTile(int32_t image, int32_t captionText, int32_t descriptionText)
    : picture(nullptr, Point{0, 0}, PackImage(image)),
      caption(nullptr, PackText(captionText), &kTileCaptionStyle),
      description(nullptr, PackText(descriptionText), &kTileDescriptionStyle),
      button(nullptr, &g_backButtonSkin),
      face(&picture, &caption, &description, &button) {
    picture.SetKeyColour(kColourNone);
    // The description fills the rest of the tile beside the picture and
    // its caption.
    const int32_t width = g_menuTileSize.iX - face.GetStack().GetSize().iX - ChessClubMenu::kDescriptionGap;
    // If the tile were 300 wide and the stack 120, 300 - 120 - 5 would leave 175. A stack too wide
    // for the tile gives a negative result, which becomes 0.
    description.SetWidth(width > 0 ? width : 0);
    // Wraps the text at its new width first, because centring it vertically in the face depends on
    // the height.
    description.Relayout();
    face.AddSpacer(ChessClubMenu::kDescriptionGap);
    face.AddWidgetAligned(&description, kAlignVCenter);
    face.Arrange();
    button.SetLayout(&face);
}

// A tile is a plain struct and not a widget, so the panels list its button, picture, caption and
// description one by one.
ChessClubWidgets::ChessClubWidgets()
    : back(nullptr, PackText(kTextBack), &g_backButtonSkin),
      exhibitionTile(kExhibitionTileImage, kTextExhibitionTile, kTextExhibitionDescription),
      championshipTile(kChampionshipTileImage, kTextChampionshipTile, kTextChampionshipDescription),
      infoTile(kClubInfoTileImage, kTextClubInfoTile, kTextClubInfoDescription),
      firstPanelChildren{&exhibitionTile.button, &exhibitionTile.picture, &exhibitionTile.caption,
                         &exhibitionTile.description},
      firstPanel(nullptr, PackText(kTextFriendlyGamesPanel), &g_innerPanelFrameSkin, &firstPanelChildren),
      secondPanelChildren{&championshipTile.button, &championshipTile.picture, &championshipTile.caption,
                          &championshipTile.description, &infoTile.button, &infoTile.picture,
                          &infoTile.caption, &infoTile.description},
      secondPanel(nullptr, PackText(kTextChampionshipPanel), &g_innerPanelFrameSkin, &secondPanelChildren),
      exhibition(nullptr),
      championship(nullptr),
      info(nullptr),
      children{&firstPanel, &secondPanel, &back, &exhibition, &championship, &info} {}

ChessClubMenu::ChessClubMenu(Widget* owner)
    : PopupWindow(owner, PackText(kTextChessClubTitle), &g_menuFrameSkin, &children) {
    back.SetCallback(MakeMemberCallback(this, &ChessClubMenu::OnBack));
    back.SetWidth(kBackWidth);
    exhibitionTile.button.SetCallback(MakeMemberCallback(this, &ChessClubMenu::OnExhibition));
    championshipTile.button.SetCallback(MakeMemberCallback(this, &ChessClubMenu::OnChampionship));
    infoTile.button.SetCallback(MakeMemberCallback(this, &ChessClubMenu::OnClubInfo));

    // The button alone enters the column; its picture and texts were tied to it by SetLayout in
    // the tile's constructor.
    BoxLayout first(Point{0, 0}, kLayoutVertical);
    first.AddWidget(&exhibitionTile.button);
    first.Arrange();
    // The body is measured before the frame around it, and both before the panels are stacked
    // below, which needs their final sizes.
    firstPanel.pBody->Relayout();
    firstPanel.Relayout();
    firstPanel.SetOpensWithParent(true);

    BoxLayout second(Point{0, 0}, kLayoutVertical);
    second.AddWidget(&championshipTile.button);
    second.AddSpacer(kTileGap);
    second.AddWidget(&infoTile.button);
    second.Arrange();
    secondPanel.pBody->Relayout();
    secondPanel.Relayout();
    // The inner panels open together with the menu. The menu itself gets false further down and
    // waits for an explicit call.
    secondPanel.SetOpensWithParent(true);

    BoxLayout panels(kLayoutVertical);
    panels.AddWidget(&firstPanel);
    panels.AddSpacer(kPanelGap);
    panels.AddWidget(&secondPanel);
    BoxLayout screen(g_menuContentRect, kLayoutVertical);
    screen.iDefaultAlignment = kAlignLeft;
    screen.AddLayout(&panels);
    screen.AddWidget(&back);
    screen.Arrange();

    SetMinimumSize(g_screenSize.iX, g_screenSize.iY);
    SetOpensWithParent(false);
    SetClosesWithParent(false);
    pBody->Relayout();
    Relayout();
    ShowImmediately(false);
}

ChessClubMenu::~ChessClubMenu() {}

// The mode is stored before the state changes and the screen appears. Without settings that step
// is skipped and the screen still opens.
void ChessClubMenu::OnExhibition() {
    if (g_pGameSettings != nullptr) g_pGameSettings->iGameMode = kGameModeExhibition;
    SetState(kGameStateMenuNewGameChessClubExhibition);
    exhibition.SetVisible(true);
}

void ChessClubMenu::OnChampionship() {
    SetState(kGameStateMenuNewGameChessClubChampionship);
    championship.SetVisible(true);
}

void ChessClubMenu::OnClubInfo() { info.SetVisible(true); }

// The state goes back to the new-game menu before this window hides; the window is kept for the
// next visit.
void ChessClubMenu::OnBack() {
    SetState(kGameStateMenuNewGame);
    SetVisible(false);
}
