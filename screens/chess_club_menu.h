// The chess club's menu: an exhibition game against any club member, the
// next championship game, and the page about the clubs.
#pragma once

#include <cstdint>

#include "framework/widgets/button.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/rich_text_box.h"
#include "screens/championship_screen.h"
#include "screens/club_info_screen.h"
#include "screens/exhibition_screen.h"
#include "screens/menu_widgets.h"

// Indices into the text table, passed to PackText. The enum is unscoped, so the values convert to
// int32_t without a cast.
enum : int32_t {
    kTextFriendlyGamesPanel = 96,
    kTextClubInfoTile = 208,
    kTextClubInfoDescription = 210,
    kTextExhibitionTile = 275,
    kTextChampionshipDescription = 277,
    kTextChampionshipTile = 279,
    kTextChessClubTitle = 281,
    kTextExhibitionDescription = 282,
    kTextChampionshipPanel = 789,
};

// Indices into the image table, looked up through PackImage when a tile is built.
constexpr int32_t kExhibitionTileImage = 128;
constexpr int32_t kChampionshipTileImage = 124;
constexpr int32_t kClubInfoTileImage = 141;

// A picture-and-caption tile with its description beside the face.
struct ClubMenuTile {
    ClubMenuTile(int32_t image, int32_t caption, int32_t description);
    ImageWidget picture;
    Label caption;
    RichTextBox description;
    LayoutButton button;
    // Stays below the four widgets because its constructor takes their addresses and needs them
    // built.
    MenuTile face;
};

// A separate base, so that the widgets exist before the PopupWindow base is built and outlive it
// on destruction. Members are built in the order declared here: tiles before the lists that point
// to them, lists before their panels, and the screens before the final list.
struct ChessClubWidgets {
    ChessClubWidgets();
    CallbackButton back;
    ClubMenuTile exhibitionTile;
    ClubMenuTile championshipTile;
    ClubMenuTile infoTile;
    ChildList firstPanelChildren;
    PopupWindow firstPanel;
    ChildList secondPanelChildren;
    PopupWindow secondPanel;
    // The three screens are held by value and so live exactly as long as the menu; they are
    // created hidden or shown through its handlers, not allocated on demand.
    ExhibitionScreen exhibition;
    ChampionshipScreen championship;
    ClubInfoScreen info;
    ChildList children;
};

// The order of the bases matters: with PopupWindow first, the child list would be passed on before
// it was built.
class ChessClubMenu : private ChessClubWidgets, public PopupWindow {
public:
    static constexpr int32_t kBackWidth = 100;
    static constexpr int32_t kPanelGap = 7;
    static constexpr int32_t kTileGap = 3;
    // Used twice by ClubMenuTile, once taken off the description's width and once as the spacer,
    // so that the two agree.
    static constexpr int32_t kDescriptionGap = 5;

    explicit ChessClubMenu(Widget* owner);
    ~ChessClubMenu() override;

    void OnExhibition();
    void OnChampionship();
    void OnClubInfo();
    void OnBack();

    CallbackButton& BackButton() { return back; }
    LayoutButton& ExhibitionTile() { return exhibitionTile.button; }
    LayoutButton& ChampionshipTile() { return championshipTile.button; }
    LayoutButton& ClubInfoTile() { return infoTile.button; }
    PopupWindow& FirstPanel() { return firstPanel; }
    PopupWindow& SecondPanel() { return secondPanel; }
    ExhibitionScreen& Exhibition() { return exhibition; }
    ChampionshipScreen& Championship() { return championship; }
    ClubInfoScreen& ClubInfo() { return info; }
};
