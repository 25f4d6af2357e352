/*
 * Builds the setup screen for an exhibition game and keeps its choice in the profile. The
 * constructor wires the callbacks, lays everything out once and leaves the screen and its three
 * pages hidden. When the screen becomes visible, the stored opponent goes into the slider and the
 * first tab is selected. A slider move comes back through OnOpponent(), which refreshes the
 * picture and texts and writes the index into the exhibition settings. Start therefore has nothing
 * to collect: like back, it only asks the game state machine for another state.
 */
#include "screens/exhibition_screen.h"

#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/widgets/box_layout.h"
#include "game/game_settings.h"
#include "game/players.h"
#include "game/profile_manager.h"
#include "screens/championship_screen.h"
#include "screens/game_state_machine.h"
#include "screens/menu_widgets.h"
#include "screens/portraits.h"
#include "screens/profile_list.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

constexpr int32_t kTextBack = 195;
constexpr int32_t kTextSideAndClockTab = 374;
constexpr int32_t kTextCommentaryTab = 366;
// The exhibition lets the user choose the side but keeps loss on time and
// every commentary choice open.
constexpr int32_t kSideFlags = 3;
constexpr int32_t kCommentaryFlags = 31;

// Gives an empty string while no text table is loaded, so the widgets can be built without one.
String PackText(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

// OnOpponent() tests the result for null before it replaces the picture.
Image* OpponentPicture(int32_t opponent) { return GetPortraitImage(GetOpponentPortrait(opponent)); }

// Without a state machine the request is dropped silently.
void SetState(int32_t state) {
    if (g_pGameStateMachine != nullptr) g_pGameStateMachine->SetState(state);
}

// The widest text of the 45 entries from first.
String LongestOf(int32_t first) {
    // The caller must pass the first of 45 consecutive entries. The result is returned by value,
    // so it does not depend on this array, which ends with the function.
    String texts[kClubOpponents];
    for (int32_t i = 0; i < kClubOpponents; ++i) texts[i] = PackText(first + i);
    const String* longest = LongestString(texts, kClubOpponents);
    return longest != nullptr ? *longest : String();
}

}  // namespace

// Members are built in the order of their declaration, so each child list can take the addresses
// of widgets that already exist, and opponentPage can be given its finished list. The slider runs
// from 0 to 44, one step for each opponent.
ExhibitionWidgets::ExhibitionWidgets()
    : start(nullptr, PackText(kTextExhibitionStart), &g_startButtonSkin),
      back(nullptr, PackText(kTextBack), &g_backButtonSkin),
      opponentTab(nullptr, &g_tabSelectedSkin, &g_tabNormalSkin, PackText(kTextExhibitionOpponentTab)),
      sideTab(nullptr, &g_tabSelectedSkin, &g_tabNormalSkin, PackText(kTextSideAndClockTab)),
      commentaryTab(nullptr, &g_tabSelectedSkin, &g_tabNormalSkin, PackText(kTextCommentaryTab)),
      tabGroup(kGroupExclusive),
      portrait(nullptr, Point{0, 0}, OpponentPicture(0)),
      opponentCaption(nullptr, PackText(kTextExhibitionOpponentCaption), &kSetupLabelStyle),
      clubCaption(nullptr, PackText(kTextExhibitionClubCaption), &kSetupLabelStyle),
      name(nullptr, &kValueStyle),
      club(nullptr, &kValueStyle),
      biography(nullptr, &kValueStyle),
      slider(nullptr, g_sliderLength.iWidth, &g_sliderLook, 0, kClubOpponents - 1),
      opponentChildren{&portrait, &opponentCaption, &clubCaption, &name, &club, &biography, &slider},
      opponentPage(nullptr, PackText(kTextExhibitionOpponentTab), &g_tabPageFrameSkin, &opponentChildren),
      sidePage(nullptr),
      commentaryPage(nullptr),
      children{&start, &back, &opponentTab, &sideTab, &commentaryTab, &opponentPage, &sidePage, &commentaryPage} {}

// ExhibitionWidgets is the first base class, so its child list is complete when PopupWindow
// receives the address of it.
ExhibitionScreen::ExhibitionScreen(Widget* owner)
    : PopupWindow(owner, PackText(kTextExhibitionTitle), &g_setupFrameSkin, &children) {
    start.SetCallback(MakeMemberCallback(this, &ExhibitionScreen::OnStart));
    start.SetWidth(kButtonWidth);
    back.SetCallback(MakeMemberCallback(this, &ExhibitionScreen::OnBack));
    back.SetWidth(kButtonWidth);

    // The values 0, 1 and 2 are also the page numbers that Page() and OnTab() use; a change here
    // has to be made there too.
    opponentTab.SetValueAndGroup(0, &tabGroup);
    sideTab.SetValueAndGroup(1, &tabGroup);
    commentaryTab.SetValueAndGroup(2, &tabGroup);
    tabGroup.iDirection = kLayoutHorizontal;
    tabGroup.iSpacing = kTabSpacing;
    tabGroup.SetCallback(MakeMemberCallback(this, &ExhibitionScreen::OnTab));

    portrait.SetKeyColour(kColourNone);
    biography.SetStyle(1, &kFirstTextViewStyle);
    biography.SetStyle(2, &kSecondTextViewStyle);
    slider.SetCallback(MakeMemberCallback(this, &ExhibitionScreen::OnOpponent));

    sidePage.Init(kSideFlags);
    commentaryPage.Init(kCommentaryFlags);
    // Has to run before the button row is made, because that row takes its width from the finished
    // page.
    LayoutOpponentPage();

    // Back on the left and start on the right, as wide as the first page.
    BoxLayout buttons(Rect{0, 0, opponentPage.GetRect().iWidth, 0}, kLayoutHorizontal);
    buttons.AddWidget(&back);
    buttons.AddWidget(&start);
    // Only the tabs and the buttons take part in this layout. The pages are placed by hand below,
    // once the tabs have their final position.
    BoxLayout screen(g_menuContentRect, kLayoutVertical);
    screen.iDefaultAlignment = kAlignLeft;
    screen.AddLayout(&tabGroup);
    screen.AddLayout(&buttons);
    screen.Arrange();

    // The pages hang from the first tab's bottom edge, overlapping it.
    const Rect tab = opponentTab.GetRect();
    for (int32_t i = 0; i < kPages; ++i) {
        PopupWindow& page = Page(i);
        // Only the tab choice shows a page (see the setup screens).
        page.SetOpensWithParent(false);
        // A tab at y 20 with height 18 covers rows 20 to 37, so the page starts at 20 + 18 - 1 =
        // 37, on the tab's last row.
        page.SetPosition(Point{tab.iX, tab.iY + tab.iHeight - 1});
        page.ShowImmediately(false);
    }

    SetMinimumSize(g_screenSize.iX, g_screenSize.iY);
    // The screen does not follow its owner in either direction, so it has to be shown and hidden
    // explicitly.
    SetOpensWithParent(false);
    SetClosesWithParent(false);
    pBody->Relayout();
    Relayout();
    ShowImmediately(false);
}

ExhibitionScreen::~ExhibitionScreen() {}

// Every number other than 1 and 2 gives the opponent page, out-of-range ones included.
PopupWindow& ExhibitionScreen::Page(int32_t i) {
    if (i == 1) return sidePage;
    if (i == 2) return commentaryPage;
    return opponentPage;
}

// Measures with the longest name and biography, then arranges from the inside out: rows, column,
// page, body, window. The layouts are handed over by address, so they all have to live until
// page.Arrange() has run.
void ExhibitionScreen::LayoutOpponentPage() {
    opponentPage.SetMinimumSize(g_contentWidth.iX, g_contentWidth.iY);
    slider.SetLength(g_sliderLength.iWidth);

    // Sized once for the longest texts, so the page never changes size.
    portrait.SizeToImage();
    const int32_t arrows = slider.GetPrevArrow()->GetRect().iWidth + slider.GetNextArrow()->GetRect().iWidth;
    // The biography gets what the slider length leaves free. With a slider of 300, a portrait of
    // 64 and two arrows of 12 it is 300 - 64 - 24 - 20 = 192. The slider and the portrait must
    // have their sizes before this.
    biography.SetWidth(g_sliderLength.iWidth - portrait.GetOwnRect().iWidth - arrows - kBiographyMargin);
    biography.SetLinesPerPage(kBiographyLines);
    biography.SetText(LongestOf(kTextOpponentBiography));
    biography.Relayout();
    name.SetText(LongestOf(kTextOpponentName));
    name.Relayout();
    club.SetText(String(u"50"));
    club.Relayout();
    Widget* captions[] = {&opponentCaption, &clubCaption};
    // Both captions get the width of the wider one, so the values beside them start in the same
    // column.
    const int32_t captionWidth = WidestWidget(captions, 2);
    for (Widget* w : captions) {
        const Rect r = w->GetOwnRect();
        w->SetRect(Rect{r.iX, r.iY, captionWidth, r.iHeight});
    }

    BoxLayout nameRow(kLayoutHorizontal);
    nameRow.bAutoSizeItems = 0;
    nameRow.AddWidget(&opponentCaption);
    nameRow.AddSpacer(kCaptionGap);
    nameRow.AddWidget(&name);
    BoxLayout clubRow(kLayoutHorizontal);
    clubRow.bAutoSizeItems = 0;
    clubRow.AddWidget(&clubCaption);
    clubRow.AddSpacer(kCaptionGap);
    clubRow.AddWidget(&club);
    BoxLayout column(kLayoutVertical);
    column.bAutoSizeItems = 0;
    column.iDefaultAlignment = kAlignLeft;
    column.AddLayout(&nameRow);
    column.AddLayout(&clubRow);
    column.AddSpacer(kBiographyGap);
    column.AddWidget(&biography);
    nameRow.Arrange();
    clubRow.Arrange();
    BoxLayout row(kLayoutHorizontal);
    row.AddWidgetAligned(&portrait, kAlignTop);
    row.AddSpacer(kPortraitGap);
    row.AddLayoutAligned(&column, kAlignTop);
    BoxLayout page(Point{0, 0}, kLayoutVertical);
    page.iDefaultAlignment = kAlignLeft;
    page.AddLayout(&row);
    page.AddSpacer(kSliderGap);
    page.AddWidget(&slider);
    page.Arrange();
    opponentPage.pBody->Relayout();
    opponentPage.Relayout();
}

// Also called when the screen is hidden, where nothing is to be done. Without a profile manager
// the slider keeps its last value.
void ExhibitionScreen::OnVisibilityChanged() {
    if (!IsVisible()) return;
    ProfileManager* manager = ScreenProfileManager();
    if (manager != nullptr) slider.SetValue(manager->GetModeSettings(kGameModeExhibition).iOpponent);
    tabGroup.SelectValue(0);
}

int32_t ExhibitionScreen::OnTab(int32_t value) {
    PopupWindow* pages[kPages] = {&Page(0), &Page(1), &Page(2)};
    ShowOnlyPage(pages, kPages, value);
    return 1;
}

// An index outside 0 to 44 returns 0 and changes neither the display nor the settings.
int32_t ExhibitionScreen::OnOpponent(int32_t index) {
    if (index < 0 || index >= kClubOpponents) return 0;
    // If there is no picture for this opponent, the previous one stays.
    if (Image* image = OpponentPicture(index)) portrait.SetImage(image);
    name.SetText(PackText(kTextOpponentName + index));
    biography.SetText(PackText(kTextOpponentBiography + index));
    // Fifteen opponents share a club: 0 to 14 give club 0, 15 to 29 club 1 and 30 to 44 club 2.
    // Index 31 gives 31 / 15 = 2.
    club.SetText(GetClubName(index / kOpponentsPerClub, false));
    if (ProfileManager* manager = ScreenProfileManager()) {
        // Reads the whole record, changes one field and writes it back, so the mode's other
        // settings survive.
        ModeSettings settings = manager->GetModeSettings(kGameModeExhibition);
        settings.iOpponent = static_cast<int16_t>(index);
        manager->SetModeSettings(kGameModeExhibition, settings);
    }
    return 1;
}

// The opponent was already stored by OnOpponent(). Unlike OnBack(), this does not hide the screen
// itself.
void ExhibitionScreen::OnStart() { SetState(kGameStateStartNewGameChessClubExhibition); }

void ExhibitionScreen::OnBack() {
    SetState(kGameStateMenuNewGameChessClub);
    SetVisible(false);
}
