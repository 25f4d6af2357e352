/*
 * Shows the player's place on the championship ladder, the opponents of the current round and the
 * club statistics, and lets one opponent be chosen. Each time the screen becomes visible, Refresh
 * reads the ladder from the profile manager, fills the rows, moves the ladder bars and picks a
 * row. A tap on a row goes through its mark and the button group to OnOpponent and ChooseRow,
 * which stores the choice for the game started later. Sizes depend on texts, so layout runs from
 * the inside out: row contents, row, round page, then the fit above the buttons.
 */
#include "screens/championship_screen.h"

#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/layout.h"
#include "framework/widgets/box_layout.h"
#include "game/championship.h"
#include "game/players.h"
#include "game/game_settings.h"
#include "game/profile_manager.h"
#include "screens/game_state_machine.h"
#include "screens/menu_widgets.h"
#include "screens/portraits.h"
#include "screens/profile_list.h"
#include "screens/profiles_screen.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

constexpr int32_t kTextBack = 195;
const Colour kLadderFill(73, 121, 168);

// Without a text pack the captions are empty strings; PackImage likewise gives null without an
// image pack.
String PackText(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

Image* PackImage(int32_t index) { return g_pImages != nullptr ? g_pImages->Get(index) : nullptr; }

Image* OpponentPicture(int32_t opponent) { return GetPortraitImage(GetOpponentPortrait(opponent)); }

void SetState(int32_t state) {
    if (g_pGameStateMachine != nullptr) g_pGameStateMachine->SetState(state);
}

Point ImageSize(const ImageWidget& w) {
    const Rect r = w.GetOwnRect();
    return Point{r.iWidth, r.iHeight};
}

}  // namespace

// Rounds count from 0 within a club and are shown from 1, so a remainder of 0 reads as round 1.
// The final round has a text of its own.
String ChampionshipRoundText(int32_t level) {
    const int32_t round = level % kLadderRoundsPerClub;
    if (round == kLadderFinalRound) return PackText(kTextFinalRound);
    String out = PackText(kTextRoundPrefix);
    out += String(round + 1);
    return out;
}

// ---- OpponentRow

OpponentRowWidgets::OpponentRowWidgets()
    : mark(nullptr, &g_choiceSelectedSkin, &g_choiceNormalSkin),
      name(nullptr, &kSetupLabelStyle),
      portrait(nullptr, Point{0, 0}, OpponentPicture(0)),
      biography(nullptr, &kValueStyle),
      popupChildren{&name, &portrait, &biography},
      popup(nullptr, &g_rowFrameSkin, &popupChildren),
      children{&mark, &popup} {}

OpponentRow::OpponentRow(Widget* owner, ButtonGroup* group, int32_t value)
    : WidgetContainer(owner, Rect{0, 0, 0, 0}, &children), iEnabled(1), bChosen(0) {
    mark.SetValueAndGroup(value, group);
    portrait.SetKeyColour(kColourNone);
    biography.SetWidth(kBiographyWidth);
    // The popup neither animates nor follows its parent, so SetChosen decides by itself when it
    // closes and opens.
    popup.SetAnimated(false);
    popup.SetOpensWithParent(false);
    popup.SetClosesWithParent(false);
    popup.SetMinimumWidth(kPopupMinWidth);
    ShowOpponent(0);
    biography.SetVisible(false);
    portrait.SetVisible(false);
    Layout();
}

OpponentRow::~OpponentRow() {}

// The texts of the opponents lie one after another, so the index is added to the first one's
// number. If no picture is found, the previous one stays. The row is not laid out here; Refresh
// gets that done through ChooseRow.
void OpponentRow::ShowOpponent(int32_t index) {
    biography.SetText(PackText(kTextOpponentBiography + index));
    if (Image* image = OpponentPicture(index)) portrait.SetImage(image);
    portrait.SizeToImage();
    name.SetText(PackText(kTextOpponentName + index));
    name.Relayout();
}

// Visibility and line count must be settled before Layout, which measures the widgets. The popup
// is closed and opened again afterwards, so it ends up open whether the row is chosen or not.
void OpponentRow::SetChosen(bool chosen) {
    bChosen = chosen ? 1 : 0;
    portrait.SetVisible(chosen);
    biography.SetVisible(chosen);
    biography.SetLinesPerPage(ShownBiographyLines());
    biography.Relayout();
    Layout();
    popup.ShowImmediately(false);
    popup.ShowImmediately(true);
}

void OpponentRow::SetBiographyWidth(int32_t width) {
    biography.SetWidth(width);
    biography.Relayout();
    Layout();
}

void OpponentRow::LimitBiography(int32_t lines) {
    iBiographyLimit = lines;
    biography.SetLinesPerPage(ShownBiographyLines());
    biography.Relayout();
    Layout();
}

// A limit counts only between 1 and kBiographyLines - 1; 0 means no limit, and anything larger
// falls back to kBiographyLines.
int32_t OpponentRow::ShownBiographyLines() const {
    return iBiographyLimit > 0 && iBiographyLimit < kBiographyLines ? iBiographyLimit : kBiographyLines;
}

void OpponentRow::SetEnabled(bool enabled) {
    iEnabled = enabled ? 1 : 0;
    mark.SetEnabled(enabled);
    popup.SetAlpha(enabled ? kEnabledAlpha : kDisabledAlpha);
}

// A tap anywhere on the row works like a click on its mark. The point is not used, so Refresh can
// pass any value to choose a row.
void OpponentRow::OnPenUp(Point) {
    if (iEnabled) mark.OnClick();
}

// Works from the inside out: the popup's contents are arranged first, then its body and frame take
// their size, and only then can the outer row place the mark beside a popup of the right height.
// An unchosen row holds the name alone.
void OpponentRow::Layout() {
    BoxLayout inner(Point{0, 0}, kLayoutHorizontal);
    BoxLayout text(kLayoutVertical);
    if (bChosen) {
        text.AddWidget(&name);
        text.AddWidget(&biography);
        inner.AddWidgetAligned(&portrait, kAlignTop);
        inner.AddSpacer(kPortraitGap);
        inner.AddLayoutAligned(&text, kAlignTop);
    } else {
        inner.AddWidget(&name);
    }
    inner.Arrange();
    popup.pBody->Relayout();
    popup.Relayout();

    BoxLayout row(Point{0, 0}, kLayoutHorizontal);
    row.AddWidgetAligned(&mark, kAlignVCenter);
    row.AddSpacer(kMarkGap);
    row.AddWidgetAligned(&popup, kAlignVCenter);
    row.Arrange();
    Relayout();
}

// ---- ChampionshipScreen

ChampionshipWidgets::ChampionshipWidgets()
    : start(nullptr, PackText(kTextChampionshipStart), &g_startButtonSkin),
      back(nullptr, PackText(kTextBack), &g_backButtonSkin),
      ladder(nullptr, Point{0, 0}, PackImage(kLadderImage)),
      progress(nullptr, Rect{0, 0, 0, 0}, kColourNone, kLadderFill),
      highlight(nullptr, Rect{0, 0, 0, 0}, kColourNone, kLadderFill),
      marker(nullptr, Point{0, 0}, PackImage(kLadderMarkerImage)),
      roundCaption(nullptr, PackText(kTextRoundCaption), &kSecondTextViewStyle),
      opponentGroup(kGroupExclusive),
      rows{{nullptr, &opponentGroup, 0},
           {nullptr, &opponentGroup, 1},
           {nullptr, &opponentGroup, 2},
           {nullptr, &opponentGroup, 3}},
      roundChildren{&roundCaption, &rows[0], &rows[1], &rows[2], &rows[3]},
      roundPage(nullptr, String(), &g_tabPageFrameSkin, &roundChildren),
      statistics(nullptr, &kValueStyle),
      statisticsChildren{&statistics},
      statisticsPage(nullptr, PackText(kTextClubStatistics), &g_tabPageFrameSkin, &statisticsChildren),
      roundTab(nullptr, &g_tabSelectedSkin, &g_tabNormalSkin, String()),
      statisticsTab(nullptr, &g_tabSelectedSkin, &g_tabNormalSkin, PackText(kTextClubStatistics)),
      tabGroup(kGroupExclusive),
      // The buttons come last: a round with a long biography can reach
      // below the page's height, and must not cover them.
      children{&progress, &highlight, &marker,        &ladder, &roundPage,
               &statisticsPage, &roundTab,  &statisticsTab, &start,  &back} {}

ChampionshipScreen::ChampionshipScreen(Widget* owner)
    : PopupWindow(owner, PackText(kTextChampionshipTitle), &g_setupFrameSkin, &children),
      aiRoundOpponents{0, 0, 0, 0},
      iRoundCount(0),
      iChosenRow(0) {
    start.SetCallback(MakeMemberCallback(this, &ChampionshipScreen::OnStart));
    start.SetWidth(kButtonWidth);
    back.SetCallback(MakeMemberCallback(this, &ChampionshipScreen::OnBack));
    back.SetWidth(kButtonWidth);
    ladder.SetKeyColour(kColourNone);
    marker.SetKeyColour(kColourNone);
    opponentGroup.SetCallback(MakeMemberCallback(this, &ChampionshipScreen::OnOpponent));

    statistics.SetWidth(kStatisticsWidth);
    statistics.SetLinesPerPage(kStatisticsLines);
    statistics.SetTabStop(0, kStatisticsTab);
    statistics.SetStyle(1, &kSecondTextViewStyle);
    statistics.SetText(ProfileStatisticsText(0, 0, 0));
    statistics.Relayout();

    // OnTab tells the pages apart by these values, 0 and 1.
    roundTab.SetValueAndGroup(0, &tabGroup);
    statisticsTab.SetValueAndGroup(1, &tabGroup);
    tabGroup.iDirection = kLayoutHorizontal;
    tabGroup.iSpacing = kTabSpacing;
    tabGroup.SetCallback(MakeMemberCallback(this, &ChampionshipScreen::OnTab));

    // The pages fill what the ladder picture and the marker leave of the
    // page width; the round page stands as tall as the picture beside it.
    const Point ladderSize = ImageSize(ladder);
    const Point markerSize = ImageSize(marker);
    // With a content width of 600, a picture 150 wide and a marker 30 wide, the pages get 420. The
    // tab is laid out next because its height is taken off the picture's.
    const int32_t pageWidth = g_contentWidth.iX - ladderSize.iX - markerSize.iX;
    roundTab.Relayout();
    const int32_t pageHeight = ladderSize.iY - roundTab.GetRect().iHeight;
    roundPage.SetMinimumSize(pageWidth, pageHeight > 0 ? pageHeight : 0);
    statisticsPage.SetMinimumSize(pageWidth, 0);
    // Only the tab choice shows a page; opening with the screen would show
    // both once its opening animation reveals the contents.
    roundPage.SetOpensWithParent(false);
    statisticsPage.SetOpensWithParent(false);
    ArrangeRoundPage();
    BoxLayout statsColumn(Point{0, 0}, kLayoutVertical);
    statsColumn.AddWidget(&statistics);
    statsColumn.Arrange();
    statisticsPage.pBody->Relayout();
    statisticsPage.Relayout();

    BoxLayout column(kLayoutVertical);
    column.iDefaultAlignment = kAlignLeft;
    column.AddLayout(&tabGroup);
    BoxLayout side(kLayoutHorizontal);
    side.AddWidgetAligned(&ladder, kAlignTop);
    side.AddWidgetAligned(&marker, kAlignTop);
    side.AddLayoutAligned(&column, kAlignTop);
    BoxLayout buttons(Rect{0, 0, g_contentWidth.iX, 0}, kLayoutHorizontal);
    buttons.AddWidget(&back);
    buttons.AddWidget(&start);
    BoxLayout screen(g_menuContentRect, kLayoutVertical);
    screen.iDefaultAlignment = kAlignLeft;
    screen.AddLayout(&side);
    screen.AddLayout(&buttons);
    screen.Arrange();

    // A chosen row's biography takes what the page leaves beside the
    // portrait, not less than the row's usual width.
    {
        // Row 0 is chosen for a moment to measure a full row. With a page body 400 wide and a row
        // of 340, the spare width is 400 - 340 - 1 = 59, which is added to the biographies of all
        // rows. With nothing to spare they keep their usual width.
        rows[0].SetChosen(true);
        ArrangeRoundPage();
        const int32_t spare = roundPage.pBody->GetOwnRect().iWidth - rows[0].GetOwnRect().iWidth - 1;
        rows[0].SetChosen(false);
        if (spare > 0)
            for (int32_t n = 0; n < kRows; ++n) rows[n].SetBiographyWidth(OpponentRow::kBiographyWidth + spare);
        ArrangeRoundPage();
    }
    // Needs the final places of the tab and the back button, so it follows the arrangement of the
    // whole screen.
    PlacePages();
    roundPage.ShowImmediately(false);
    statisticsPage.ShowImmediately(false);

    SetMinimumSize(g_screenSize.iX, g_screenSize.iY);
    SetOpensWithParent(false);
    SetClosesWithParent(false);
    pBody->Relayout();
    Relayout();
    ShowImmediately(false);
}

ChampionshipScreen::~ChampionshipScreen() {}

void ChampionshipScreen::OnVisibilityChanged() {
    if (!IsVisible()) return;
    Refresh();
    tabGroup.SelectValue(0);
}

// Does nothing without a profile manager. The opponents must be loaded before a row is chosen at
// the end, as ChooseRow reads aiRoundOpponents and iRoundCount.
void ChampionshipScreen::Refresh() {
    ProfileManager* manager = ScreenProfileManager();
    if (manager == nullptr) return;
    ChampionshipLadder& l = manager->Ladder();
    const bool completed = Ladder::IsCompleted(l);
    start.SetEnabled(!completed);

    const int32_t level = Ladder::GetLevel(l);
    const int32_t club = Ladder::GetClub(l);
    String caption = GetClubName(club, true);
    caption += PackText(kTextRoundSeparator);
    caption += ChampionshipRoundText(level);
    roundTab.SetCaption(caption);
    // The first tab's width follows its caption; the second moves along.
    tabGroup.Arrange();
    PlacePages();

    iRoundCount = Ladder::GetRoundOpponents(l, aiRoundOpponents);
    for (int32_t n = 0; n < kRows; ++n) {
        if (n < iRoundCount) {
            rows[n].ShowOpponent(aiRoundOpponents[n]);
            rows[n].SetVisible(true);
        } else {
            rows[n].SetVisible(false);
        }
    }

    uint8_t beaten[kLadderRoundSlots] = {0, 0, 0, 0};
    const int32_t flags = Ladder::GetRoundBeatenFlags(l, beaten);
    int32_t beatenCount = 0;
    // Rows past the number of flags returned count as not beaten. A beaten opponent's row is
    // dimmed and no longer reacts to a tap.
    for (int32_t n = 0; n < kRows; ++n) {
        const bool isBeaten = n < flags && beaten[n] != 0;
        if (isBeaten) ++beatenCount;
        rows[n].SetEnabled(!isBeaten);
    }
    // Each beaten opponent makes the current round's bar more opaque. The limit matters because
    // 256 cast to uint8_t would turn it clear.
    const int32_t alpha = kAlphaPerBeaten * beatenCount;
    highlight.SetAlpha(static_cast<uint8_t>(alpha > 255 ? 255 : alpha));

    PlaceLadder(level, club);

    const GameTotals t = Ladder::GetClubTotals(l);
    statistics.SetText(ProfileStatisticsText(t.iWon, t.iLost, t.iTied));
    statistics.Relayout();

    // With the ladder completed, row 0 is shown directly, without asking whether its opponent is
    // beaten.
    if (completed) {
        ChooseRow(0);
        return;
    }
    // Takes the first opponent not yet beaten, by the same path as a tap, so the button group
    // knows of the choice too.
    for (int32_t n = 0; n < iRoundCount; ++n) {
        if (rows[n].IsEnabled()) {
            rows[n].OnPenUp(Point{0, 0});
            break;
        }
    }
}

void ChampionshipScreen::PlaceLadder(int32_t level, int32_t club) {
    const bool final = level % kLadderRoundsPerClub == kLadderFinalRound;
    const int32_t roundHeight = GetLayoutValue(kRoundHighlightHeightValue);
    const int32_t finalHeight = GetLayoutValue(kFinalHighlightHeightValue);
    // Height of the rounds already passed: each club passed holds one final round, the rest are
    // ordinary ones. For level 9 and club 2, with heights of 20 and 30, that is 7 * 20 + 2 * 30 =
    // 200.
    const int32_t offset = (level - club) * roundHeight + club * finalHeight;

    const Rect pic = ladder.GetOwnRect();
    const int32_t x2 = pic.iX + pic.iWidth - 1;
    const int32_t y2 = pic.iY + pic.iHeight - 1;
    // The bar grows upwards from the picture's bottom edge. For a picture at y 0 and 300 high, y2
    // is 299, and an offset of 200 gives a top of 100 and a last line of 299.
    progress.SetRect(Rect{x2 - pic.iWidth + 1, y2 - offset + 1, pic.iWidth, offset});

    const int32_t w = GetLayoutValue(final ? kFinalHighlightWidthValue : kRoundHighlightWidthValue);
    const int32_t h = final ? finalHeight : roundHeight;
    // Read back after progress has been placed, because the current round's bar stands directly on
    // top of it.
    const Rect bar = progress.GetOwnRect();
    highlight.SetRect(Rect{bar.iX, bar.iY - h, w, h});

    const int32_t markerHeight = marker.GetOwnRect().iHeight;
    // Just right of the picture, with its middle level with the middle of the highlight bar.
    marker.SetPosition(Point{x2 + 1, y2 + 1 - markerHeight / 2 - offset - h / 2});
}

// Has to run again whenever a row changes its size, and before the page is measured. The body is
// laid out before the frame around it.
void ChampionshipScreen::ArrangeRoundPage() {
    BoxLayout column(Point{0, 0}, kLayoutVertical);
    column.iSpacing = kRowSpacing;
    column.iDefaultAlignment = kAlignLeft;
    column.AddWidget(&roundCaption);
    for (int32_t n = 0; n < kRows; ++n) column.AddWidget(&rows[n]);
    column.Arrange();
    roundPage.pBody->Relayout();
    roundPage.Relayout();
}

// The pages hang from the first tab's bottom edge, overlapping its frame
// line, and reach down to a gap above the button row: the tab's height
// follows its caption, which the refresh sets.
void ChampionshipScreen::PlacePages() {
    const Rect tab = roundTab.GetRect();
    const Point at{tab.iX, tab.iY + tab.iHeight - 1};
    roundPage.SetPosition(at);
    statisticsPage.SetPosition(at);
    const int32_t bottom = back.GetRect().iY - kPageGap;
    const int32_t height = bottom - roundPage.GetRect().iY;
    // This sets a minimum only, so contents can still make the page taller; FitChosenRow deals
    // with that case. The position is set again after the new layout.
    if (height > 0 && height != roundPage.GetRect().iHeight) {
        roundPage.SetMinimumHeight(height);
        roundPage.Relayout();
        roundPage.SetPosition(at);
    }
}

// Fewer lines of the chosen biography until the round page ends above the
// button row; a long biography would otherwise run under it.
void ChampionshipScreen::FitChosenRow() {
    // Expects the row to be chosen and the page arranged, since it measures both as they stand.
    if (iChosenRow < 0 || iChosenRow >= kRows) return;
    OpponentRow& row = rows[iChosenRow];
    const int32_t bottom = back.GetRect().iY - kPageGap;
    const Rect page = roundPage.GetRect();
    const int32_t excess = page.iY + page.iHeight - bottom;
    if (excess <= 0) return;
    const int32_t lineHeight = row.Biography().GetLineHeight();
    if (lineHeight <= 0) return;
    const int32_t shown = row.Biography().GetRect().iHeight / lineHeight;
    const int32_t fewer = (excess + lineHeight - 1) / lineHeight;
    // At least 1, because a limit of 0 would bring back the full length.
    row.LimitBiography(shown - fewer > 1 ? shown - fewer : 1);
    row.SetChosen(true);
    ArrangeRoundPage();
    roundPage.SetPosition(Point{page.iX, page.iY});
}

int32_t ChampionshipScreen::OnOpponent(int32_t row) {
    ChooseRow(row);
    return 1;
}

void ChampionshipScreen::ChooseRow(int32_t row) {
    iChosenRow = row;
    ProfileManager* manager = ScreenProfileManager();
    if (manager != nullptr) {
        Ladder::SetChosenOpponent(manager->Ladder(), row);
        // The ladder stores the row, the mode settings the opponent's own number. Reading the
        // settings first keeps their other values, and the range test leaves out rows that have no
        // opponent this round.
        if (row >= 0 && row < iRoundCount) {
            ModeSettings settings = manager->GetModeSettings(kGameModeChampionship);
            settings.iOpponent = static_cast<int16_t>(aiRoundOpponents[row]);
            manager->SetModeSettings(kGameModeChampionship, settings);
        }
    }
    // Row 0 shows as chosen even when the group did not select it.
    for (int32_t n = 0; n < kRows; ++n) rows[n].Mark().ShowSelected(n == row);
    // Limits from an earlier choice are lifted first, so FitChosenRow starts from the full
    // biography and shortens only the row now chosen.
    for (int32_t n = 0; n < kRows; ++n) rows[n].LimitBiography(0);
    for (int32_t n = 0; n < kRows; ++n) rows[n].SetChosen(n == row);
    ArrangeRoundPage();
    FitChosenRow();
    roundPage.ShowImmediately(false);
    roundPage.ShowImmediately(true);
}

// Both pages are closed before one is opened, as they share the same place. The marker is shown
// only together with the round page.
int32_t ChampionshipScreen::OnTab(int32_t value) {
    roundPage.ShowImmediately(false);
    statisticsPage.ShowImmediately(false);
    if (value == 0) roundPage.SetVisible(true);
    if (value == 1) statisticsPage.SetVisible(true);
    marker.SetVisible(value == 0);
    return 1;
}

// Passes on no opponent, since ChooseRow has already stored the choice.
void ChampionshipScreen::OnStart() { SetState(kGameStateStartNewGameChessClubChampionship); }

void ChampionshipScreen::OnBack() {
    SetState(kGameStateMenuNewGameChessClub);
    SetVisible(false);
}
