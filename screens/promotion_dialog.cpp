/*
 * Runs the pawn promotion question from the session's request to the played move.
 * OnPromotionNeeded stores the session and the two squares, fills the window for the mover's side
 * and shows it; OnChoice then keeps the selected code until OnOk turns squares and code into a
 * move. Two parallel tables tie each column's picture to its code. The widgets are built in a
 * temporary Parts object because the base window needs its child list before the dialog's own
 * members exist.
 */
#include "screens/promotion_dialog.h"

#include "framework/resources/asset_catalogue.h"
#include "framework/widgets/box_layout.h"
#include "framework/widgets/button.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/radio_button.h"
#include "game/game_session.h"
#include "screens/piece_set.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

// Both tables are indexed by column and must keep the same order, as codes and piece types number
// the pieces differently. Column 2, the knight, has code 1 but piece type 2; column 3, the bishop,
// has code 2 but type 3.
const int32_t kPromotionCodes[kPromotionPieceCount] = {kPromotionQueen, kPromotionRook, kPromotionKnight,
                                                       kPromotionBishop};
const int32_t kPromotionPieceTypes[kPromotionPieceCount] = {5, 4, 2, 3};

namespace {

// What every picture shows until the dialog is first filled.
constexpr int32_t kPlaceholderImage = 6;
constexpr int32_t kOkButtonWidth = 100;
constexpr int32_t kSideSpacer = 20;
constexpr int32_t kButtonSpacer = 10;
constexpr int32_t kCentred = kAlignVCenter | kAlignHCenter;

Image* Placeholder() { return g_pImages != nullptr ? g_pImages->Get(kPlaceholderImage) : nullptr; }

String Text(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

}  // namespace

// The widgets exist before the window that lists them is built.
struct PromotionDialog::Parts {
    Parts() {
        for (int32_t i = 0; i < kPromotionPieceCount; ++i) {
            pieces[i] = new ImageWidget(nullptr, Point{0, 0}, Placeholder());
            badges[i] = new ImageWidget(nullptr, Point{0, 0}, Placeholder());
            radios[i] = new RadioButton(nullptr, &g_choiceSelectedSkin, &g_choiceNormalSkin);
        }
        prompt = new Label(nullptr, Text(kTextPromotionPrompt), &kValueStyle);
        ok = new CallbackButton(nullptr, Text(kTextOk), &g_startButtonSkin);
        // Three widgets for each of the four columns plus the prompt and OK make 3 * 4 + 2 = 14
        // slots, and n ends at exactly 14. A widget added to Parts needs a slot here as well.
        Widget* all[3 * kPromotionPieceCount + 2];
        int32_t n = 0;
        for (ImageWidget* w : badges) all[n++] = w;
        for (ImageWidget* w : pieces) all[n++] = w;
        for (RadioButton* w : radios) all[n++] = w;
        all[n++] = prompt;
        all[n++] = ok;
        list.InitFromArray(all, n);
    }
    ImageWidget* pieces[kPromotionPieceCount];
    ImageWidget* badges[kPromotionPieceCount];
    RadioButton* radios[kPromotionPieceCount];
    Label* prompt;
    CallbackButton* ok;
    ChildList list;
};

PromotionDialog::PromotionDialog(Widget* owner) : PromotionDialog(owner, new Parts()) {}

PromotionDialog::PromotionDialog(Widget* owner, Parts* parts)
    : PopupWindow(owner, Text(kTextPromotionTitle), &g_browserFrameSkin, &parts->list),
      group(kGroupExclusive),
      pPrompt(parts->prompt),
      pOkButton(parts->ok),
      iChoice(kPromotionQueen),
      uFrom(0),
      uTo(0),
      pSession(nullptr) {
    for (int32_t i = 0; i < kPromotionPieceCount; ++i) {
        apPieces[i] = parts->pieces[i];
        apBadges[i] = parts->badges[i];
        apRadios[i] = parts->radios[i];
    }
    // The widget pointers now sit in the dialog's members, so only their carrier goes; the widgets
    // themselves are deleted in the destructor.
    delete parts;

    group.SetCallback(MakeMemberCallback(this, &PromotionDialog::OnChoice));
    for (int32_t i = 0; i < kPromotionPieceCount; ++i) apRadios[i]->SetValueAndGroup(kPromotionCodes[i], &group);
    // The buttons need their codes first, or there would be no queen value to select. iChoice
    // already starts as queen, so the stored choice and the marked button agree from the outset.
    group.SelectValue(kPromotionQueen);
    pOkButton->SetCallback(MakeMemberCallback(this, &PromotionDialog::OnOk));

    SetPlacement(kCentred);
    SetDraggable(true);
    SetOpensWithParent(false);
}

PromotionDialog::~PromotionDialog() {
    // The group only lists the buttons; it goes before them.
    group.SetCallback(nullptr);
    group.Clear();
    // This body runs before the PopupWindow destructor, so the children go while the base window
    // still exists.
    for (int32_t i = 0; i < kPromotionPieceCount; ++i) {
        delete apBadges[i];
        delete apPieces[i];
        delete apRadios[i];
    }
    delete pPrompt;
    delete pOkButton;
}

// The value is a promotion code, not a column index: picking the knight in column 2 stores 1,
// which OnOk can pass on unchanged.
int32_t PromotionDialog::OnChoice(int32_t value) {
    iChoice = value;
    return 1;
}

// The session must be stored before FillForSide, which reads the piece set from its settings.
// iChoice is not reset here, so the previous selection carries over to the next promotion.
void PromotionDialog::OnPromotionNeeded(GameSession* session, int32_t side, uint32_t from, uint32_t to) {
    pSession = session;
    uFrom = from;
    uTo = to;
    FillForSide(side);
    SetVisible(true);
}

// Closes the question without playing a move.
void PromotionDialog::OnNewGame(GameSession*) {
    if (IsVisible()) ShowImmediately(false);
}

void PromotionDialog::FillForSide(int32_t side) {
    pOkButton->SetWidth(kOkButtonWidth);
    // The colour is a bit joined to the piece type: a black queen is 5 | 0 = 5, a white one 5 |
    // kPieceWhiteBit.
    const int32_t colour = side ? kPieceWhiteBit : 0;
    const PieceSet* set = pSession != nullptr && pSession->Settings() != nullptr ? pSession->Settings()->pPieceSet
                                                                                 : nullptr;
    for (int32_t i = 0; i < kPromotionPieceCount; ++i) {
        Image* piece = set != nullptr ? set->PieceImage(kPromotionPieceTypes[i] | colour, 0, false) : nullptr;
        Image* badge = set != nullptr ? set->BadgeImage(0) : nullptr;
        // Without a set the placeholder stays rather than an empty widget.
        if (piece != nullptr) apPieces[i]->SetImage(piece);
        if (badge != nullptr) apBadges[i]->SetImage(badge);
        // Sizes must be settled before the layout below measures the widgets, since another piece
        // set can bring pictures of another size.
        apPieces[i]->SizeToImage();
        apBadges[i]->SizeToImage();
    }

    BoxLayout columns[kPromotionPieceCount];
    BoxLayout row(kLayoutHorizontal);
    row.AddSpacer(kSideSpacer);
    for (int32_t i = 0; i < kPromotionPieceCount; ++i) {
        columns[i].AddWidget(apPieces[i]);
        columns[i].AddWidgetAligned(apRadios[i], kAlignHCenter);
        // Aligning the columns at the bottom keeps the radio buttons level even if the pictures
        // differ in height.
        row.AddLayoutAligned(&columns[i], kAlignBottom);
    }
    row.AddSpacer(kSideSpacer);
    BoxLayout column(kLayoutVertical);
    column.AddWidget(pPrompt);
    column.AddLayout(&row);
    column.AddSpacer(kButtonSpacer);
    column.AddWidgetAligned(pOkButton, kAlignRight);
    column.Arrange();

    // The badges are in no layout. They take their place from the pictures' corners, which are
    // final only after Arrange.
    for (int32_t i = 0; i < kPromotionPieceCount; ++i) apBadges[i]->SetBottomRight(apPieces[i]->GetBottomRight());
    pBody->Relayout();
    Relayout();
}

// The move is put together only now, from the remembered squares and the latest choice. Without a
// session the click just closes the window.
void PromotionDialog::OnOk() {
    if (pSession != nullptr) {
        uint32_t move = 0;
        pSession->Board().CreateMove(uFrom, uTo, static_cast<uint32_t>(iChoice), &move);
        pSession->PlayMove(move);
    }
    SetVisible(false);
}
