/*
 * Builds one side's panel and keeps its name, clock, turn marker and place on the screen up to
 * date. Arrange resets the contents and lays them out, Place does that and then picks a layout
 * point from the board style, the arrangement and the swap flag, and ToggleSwap flips the flag and
 * places again. Since each of these puts the clock's first text back, the caller has to feed the
 * time again afterwards. A tap swaps this panel and its partner together.
 */
#include "screens/player_panel.h"

#include <string>

#include "framework/graphics/colour.h"
#include "framework/graphics/font.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/layout.h"
#include "framework/widgets/box_layout.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/text_style.h"
#include "game/game_settings.h"
#include "screens/menu_widgets.h"
#include "screens/piece_set.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

constexpr char16_t kPlaceholderName[] = u"Some Body";
constexpr char16_t kPlaceholderClock[] = u"1:30:00";

// A temporary that keeps the child list alive while the base constructor runs; it is gone once
// that initialiser ends.
struct PanelChildren {
    PanelChildren(Widget* name, Widget* description, Widget* clock, Widget* marker, Widget* icon)
        : list{name, description, clock, marker, icon} {}
    const ChildList* Get() const { return &list; }
    ChildList list;
};

Image* SideIconPlaceholder() {
    if (g_pImageStrips == nullptr) return nullptr;
    ImageStrip* strip = g_pImageStrips->Get(PlayerPanel::kSideIconStrip);
    return strip != nullptr ? strip->GetFrame(1) : nullptr;
}

Image* TurnMarkerImage() { return g_pImages != nullptr ? g_pImages->Get(PlayerPanel::kTurnMarkerImage) : nullptr; }

// The values are x, y pairs in one flat array, so point 6 is read from words 12 and 13.
Point LayoutPoint(int32_t index) {
    if (g_pLayoutPoints == nullptr) return Point{0, 0};
    return Point{g_pLayoutPoints->aValues[2 * index], g_pLayoutPoints->aValues[2 * index + 1]};
}

int32_t NameCellWidth() {
    if (g_pLayoutRects == nullptr) return 0;
    // Four words per rectangle are taken off to turn the record's word number into an index of
    // aValues.
    return g_pLayoutRects->aValues[PlayerPanel::kNameWidthWord - 4 * kLayoutRectCount];
}

// A name wider than the name cell is cut to what fits, with a full stop
// where it was cut: the label draws one line and nothing clips it.
String FitName(const String& name, const TextStyle* style, int32_t cell) {
    // Without a known width or font there is nothing to measure against, so the name stays whole.
    if (cell <= 0 || style == nullptr || style->pFont == nullptr) return name;
    const Font& font = *style->pFont;
    const int32_t room = cell - style->margins.iLeft - style->margins.iRight;
    const char16_t* text = name.GetBuffer();
    if (font.MeasureText(text, -1, style->sSpacing) <= room) return name;
    const char16_t stop[] = u".";
    const int32_t stopWidth = font.MeasureText(stop, 1, style->sSpacing);
    int32_t n = name.GetLength();
    while (n > 0 && font.MeasureText(text, n, style->sSpacing) + stopWidth > room) --n;
    while (n > 0 && text[n - 1] == u' ') --n;
    // The loops above drop characters until the rest and the stop fit, then drop spaces at the
    // cut: a name cut after "Anna " becomes "Anna.". If nothing fits, the stop alone remains.
    std::u16string cut(text, static_cast<size_t>(n));
    cut += stop;
    return String(cut.c_str());
}

}  // namespace

// The children are created first, without an owner, because both the base class and the members
// need their pointers. The private constructor receives them as arguments.
PlayerPanel::PlayerPanel(Widget* owner, const Rect& layout, bool white, PlayerPanel* partner)
    : PlayerPanel(owner, layout, white, partner, new Label(nullptr, &kSecondTextViewStyle),
                  new Label(nullptr, &kSecondTextViewStyle), new Label(nullptr, &kSecondTextViewStyle),
                  new ImageWidget(nullptr, Point{0, 0}, TurnMarkerImage()),
                  new ImageWidget(nullptr, Point{0, 0}, SideIconPlaceholder())) {}

PlayerPanel::PlayerPanel(Widget* owner, const Rect& layout, bool white, PlayerPanel* partner, Label* name,
                         Label* description, Label* clock, ImageWidget* marker, ImageWidget* icon)
    : PopupWindow(owner, &g_highlightedPlayerPanelFrameSkin,
                  PanelChildren(name, description, clock, marker, icon).Get()),
      nameLabel(name),
      descriptionLabel(description),
      clockLabel(clock),
      sideIcon(icon),
      turnMarker(marker),
      bArrangement(0),
      bWhite(white ? 1 : 0),
      bSwapped(0),
      bTurn(1),
      iShownSeconds(0),
      pPartner(partner) {
    SetPosition(Point{layout.iX, layout.iY});
    SetMinimumSize(layout.iWidth, layout.iHeight);
    nameLabel->SetText(String(kPlaceholderName));
    clockLabel->SetText(String(kPlaceholderClock));
    // Comes last, as it works on the children and flags set up above.
    Arrange(0);
}

// The panel owns its five children but not its partner.
PlayerPanel::~PlayerPanel() {
    delete nameLabel;
    delete descriptionLabel;
    delete clockLabel;
    delete sideIcon;
    delete turnMarker;
}

void PlayerPanel::SetName(const String& name) {
    // In a tutorial the name passed in is ignored in favour of the side's fixed text.
    const bool tutorial =
        g_pGameSettings != nullptr && g_pGameSettings->iGameMode == kGameModeTutorial && g_pTexts != nullptr;
    const String shown = tutorial ? g_pTexts->Get(bWhite ? kTutorialWhiteText : kTutorialBlackText) : name;
    nameLabel->SetText(FitName(shown, nameLabel->GetStyle(), NameCellWidth()));
    // Just the flag changes here; the panel moves to its normal point at the next Place.
    bSwapped = 0;
}

void PlayerPanel::SetDescription(const String& text) { descriptionLabel->SetText(text); }

void PlayerPanel::SetTurn(bool turn) {
    bTurn = turn ? 1 : 0;
    turnMarker->SetVisible(turn);
    SetFrameSkin(turn ? &g_highlightedPlayerPanelFrameSkin : &g_playerPanelFrameSkin);
}

void PlayerPanel::SetClock(int32_t seconds) {
    // A time already on show costs no new text, so the clock can be fed as often as the caller
    // likes.
    if (seconds == iShownSeconds) return;
    clockLabel->SetText(FormatTimeSeconds(seconds));
    iShownSeconds = seconds;
}

void PlayerPanel::Arrange(int32_t arrangement) {
    // Any value other than 1 is taken as the near side.
    bArrangement = arrangement == 1 ? 1 : 0;

    // Shown while the layout is made; SetTurn at the end hides it again if the other side is to
    // move.
    turnMarker->SetVisible(true);
    clockLabel->SetText(String(kPlaceholderClock));
    // No time shown yet: even a clock of 0 seconds now differs and replaces the text above.
    iShownSeconds = -1;
    descriptionLabel->SetVisible(false);
    nameLabel->SetVisible(true);
    turnMarker->SetKeyColour(kColourNone);
    sideIcon->SetKeyColour(kColourNone);

    if (g_pPieceSetBank != nullptr) {
        if (const PieceSet* set = g_pPieceSetBank->GetSet(kKingPieceSet)) {
            // The king is the frame for display row 1. If the set has none, the icon keeps the
            // picture it had.
            if (Image* king = set->PieceImage(bWhite ? kWhiteKing : kBlackKing, 1, false)) sideIcon->SetImage(king);
        }
    }

    BoxLayout column(kLayoutVertical);
    column.iDefaultAlignment = kAlignHCenter;
    column.AddWidget(sideIcon);
    column.AddWidget(clockLabel);
    column.AddSpacer(3);
    column.AddWidgetMin(turnMarker, 9, 5);

    // The cell has a fixed width, so the name's length does not move the column. The name is
    // aligned towards the column in both arrangements: right when the cell comes first, left when
    // it comes second.
    BoxLayout nameCell(Rect{0, 0, NameCellWidth(), 0}, kLayoutVertical);
    nameCell.AddWidgetAligned(nameLabel, bArrangement == 1 ? kAlignRight : kAlignLeft);

    BoxLayout row(kLayoutHorizontal);
    if (bArrangement == 1) {
        row.AddLayout(&nameCell);
        row.AddSpacer(kNameGap);
        row.AddLayout(&column);
    } else {
        row.AddLayout(&column);
        row.AddSpacer(kNameGap);
        row.AddLayout(&nameCell);
    }
    row.Arrange();
    Relayout();
    SetTurn(bTurn != 0);
}

void PlayerPanel::Place(int32_t arrangement) {
    Arrange(arrangement);
    const PieceSet* set = g_pGameSettings != nullptr ? g_pGameSettings->pPieceSet : nullptr;
    const bool perspective = set != nullptr && set->IsPerspective();
    // By board style, then near or far, then unswapped or swapped.
    static constexpr int32_t kPoints[2][2][2] = {
        {{kNearPoint, kNearSwappedPoint}, {kFarPoint, kFarSwappedPoint}},
        {{kPerspectiveNearPoint, kPerspectiveNearSwappedPoint}, {kPerspectiveFarPoint, kPerspectiveFarSwappedPoint}},
    };
    // A perspective board, arrangement 1 and no swap select kPoints[1][1][0], which is point 24.
    // Without settings or a piece set the first table is used.
    SetPosition(LayoutPoint(kPoints[perspective ? 1 : 0][bArrangement == 1 ? 1 : 0][bSwapped ? 1 : 0]));
}

void PlayerPanel::ToggleSwap() {
    bSwapped = bSwapped ? 0 : 1;
    Place(bArrangement);
}

void PlayerPanel::OnPenUp(Point) {
    ToggleSwap();
    // ToggleSwap does not call the partner, so the two panels cannot set each other off. A panel
    // that is its own partner would swap twice and end where it began, hence the second test.
    if (pPartner != nullptr && pPartner != this) pPartner->ToggleSwap();
}
