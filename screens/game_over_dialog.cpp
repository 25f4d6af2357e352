/*
 * Shows how a game ended and offers what to do next. Show() turns a result code into a text, a
 * winner and a sound, fills the two player boxes, adds the ladder box for a championship game, and
 * finishes with LayOut(), which shows the boxes that suit the mode. The widgets are allocated in a
 * temporary Parts object, whose pointers the dialog takes over and frees in its destructor. The
 * buttons call back into the dialog: OnSave() relies on the code that Show() stored, OnMenu() and
 * OnAgain() request a game state, and OnQuit() closes the main window.
 */
#include "screens/game_over_dialog.h"

#include "framework/graphics/colour.h"
#include "framework/platform/display.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/savedata.h"
#include "framework/widgets/box_layout.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/message_box.h"
#include "framework/widgets/rich_text_box.h"
#include "game/championship.h"
#include "game/game_session.h"
#include "game/game_sounds.h"
#include "game/pgn_files.h"
#include "game/players.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "port/wince/wince.h"
#include "screens/game_state_machine.h"
#include "screens/menu_widgets.h"
#include "screens/portraits.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

constexpr int32_t kCoachImage = 1;
constexpr int32_t kCentred = kAlignVCenter | kAlignHCenter;
// Wide enough for a club opponent's name beside the picture in a 151-pixel
// box; a longer name wraps and its box grows by the lines it needs.
constexpr int32_t kPlayerTextWidth = 96;
// One line each for the name, the moves and the time; FillPlayer() raises it when the text wraps.
constexpr int32_t kPlayerTextLines = 3;
constexpr int32_t kRemarkWidth = 105;
constexpr int32_t kRemarkLines = 4;
constexpr int32_t kLadderTextLines = 8;
constexpr int32_t kBoxGap = 5;
constexpr int32_t kButtonGap = 3;
// The bubble around the remark: its frame and its tail.
constexpr Margins kBubbleAroundRemark{6, 13, 5, 13};
// Distance from the bubble's corner to the remark. It is applied by hand in ShowChampionship(),
// after the bubble has its place.
constexpr Point kRemarkInBubble{6, 5};
constexpr int32_t kBubbleTailRight = 15;
constexpr int32_t kBubbleTailBottom = 8;
constexpr int32_t kLadderColumnWidth = 75;
// The opponent's word after the game runs across the ladder box, so the
// dialog keeps within the screen.
constexpr int32_t kLadderTextWidth = 290;
// Opponents in a round that is not a club's final; the count of those left starts from here.
constexpr int32_t kRoundOpponents = 4;

// One result: the index of its text and who won. The result code is the row's position in
// kResults, not a field.
struct ResultRow {
    int32_t iText;
    int32_t iWinner;  // kWinnerWhite, kWinnerBlack or kWinnerDraw
};

// Indexed by result code, so the order of the rows is fixed and a new result belongs at the end.
// Row 0 only fills the place of code 0, which counts as no result. Code 3, for example, gives text
// 109 and a draw.
const ResultRow kResults[] = {
    {0, kWinnerNone},
    {112, kWinnerWhite},  // black is checkmated
    {105, kWinnerBlack},  // white is checkmated
    {109, kWinnerDraw},   // stalemate
    {108, kWinnerDraw},   // repetition
    {102, kWinnerDraw},   // fifty moves
    {107, kWinnerDraw},   // only kings left
    {110, kWinnerBlack},  // black wins
    {103, kWinnerWhite},  // white wins
    {111, kWinnerBlack},  // white resigned
    {104, kWinnerWhite},  // black resigned
    {36, kWinnerBlack},   // white lost on time
    {26, kWinnerWhite},   // black lost on time
    {106, kWinnerDraw},   // draw agreed
    {101, kWinnerDraw},   // the board holds no more moves
};
// 15 rows, so the highest valid code is 14.
constexpr int32_t kResultRows = static_cast<int32_t>(sizeof kResults / sizeof kResults[0]);

String Text(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

// Null while no image pack is loaded.
Image* PackImage(int32_t index) { return g_pImages != nullptr ? g_pImages->Get(index) : nullptr; }

Image* PortraitImage(const PortraitCell& cell) { return GetPortraitImage(cell); }

// The new widget has no owner; the dialog's destructor deletes it through the pointer kept there.
ImageWidget* KeyedPicture(Image* image) {
    ImageWidget* w = new ImageWidget(nullptr, Point{0, 0}, image);
    w->SetKeyColour(kColourNone);
    return w;
}

RichTextBox* TextBox(int32_t width) {
    RichTextBox* box = new RichTextBox(nullptr, &kSecondTextViewStyle);
    box->SetWidth(width);
    return box;
}

// The box does not take over a and b: the destructor of the dialog deletes the box and both
// widgets one by one.
PopupWindow* Box(int32_t title, Widget* a, Widget* b) {
    ChildList body{a, b};
    return new PopupWindow(nullptr, Text(title), &g_innerPanelFrameSkin, &body);
}

// A box neither opens nor closes with the dialog by itself.
void MakeInner(PopupWindow* box) {
    // Show() and LayOut() decide which boxes are seen, depending on the game mode, so no automatic
    // opening or closing may interfere.
    box->SetAnimated(false);
    box->SetOpensWithParent(false);
    box->SetClosesWithParent(false);
}

}  // namespace

// Gives 0 for code 0, negative codes and codes past the table. Code 4 gives 108, code 15 gives 0.
int32_t GameOverResultText(int32_t code) { return code > 0 && code < kResultRows ? kResults[code].iText : 0; }

// ---- ResultBubble

ResultBubble::ResultBubble(Widget* owner) : SlicedBackground(owner) { TakePieces(); }

ResultBubble::~ResultBubble() {}

// Takes cell 1 from each of the four grids of the back button's skin. ShowChampionship() calls it
// again before sizing the bubble, so the pieces are those of the skin at that moment.
void ResultBubble::TakePieces() {
    for (int32_t p = 0; p < 4; ++p) apPieces[p] = g_backButtonSkin.GetGrid(p).GetCell(1);
}

// Leaves the tail out of the size reported for layout: a bubble of 124 by 70 counts as 109 by 62.
// A neighbour can so move up to the bubble's body and share the strip of the tail.
Rect ResultBubble::GetLayoutRect() const {
    return Rect{rRect.iX, rRect.iY, rRect.iWidth - kBubbleTailRight, rRect.iHeight - kBubbleTailBottom};
}

// ---- GameOverDialog

// The widgets exist before the windows that list them are built.
struct GameOverDialog::Parts {
    // The initialisers run in the order of the declarations below, so each picture and text must
    // be declared before the box that takes it. The portraits begin with entry 0 and are replaced
    // when a result is shown.
    Parts()
        : blackPicture(KeyedPicture(PortraitImage(::GetProfileIcon(0)))),
          blackText(TextBox(kPlayerTextWidth)),
          blackBox(Box(kTextBlackBox, blackPicture, blackText)),
          whitePicture(KeyedPicture(PortraitImage(::GetProfileIcon(0)))),
          whiteText(TextBox(kPlayerTextWidth)),
          whiteBox(Box(kTextWhiteBox, whitePicture, whiteText)),
          ladderCaption(new Label(nullptr, Text(kTextLadderCaption), &kSetupLabelStyle)),
          ladderText(TextBox(kLadderTextWidth)),
          ladderLine1(new Label(nullptr, &kSetupLabelStyle)),
          ladderLine2(new Label(nullptr, &kSetupLabelStyle)),
          bubble(new ResultBubble(nullptr)),
          coachImage(KeyedPicture(PackImage(kCoachImage))),
          opponentPortrait(KeyedPicture(PortraitImage(::GetOpponentPortrait(0)))),
          remarkText(TextBox(kRemarkWidth)),
          ladderBox(nullptr),
          saveButton(new CallbackButton(nullptr, Text(kTextSaveReplay), &g_startButtonSkin)),
          againButton(new CallbackButton(nullptr, Text(kTextPlayAgain), &g_startButtonSkin)),
          menuButton(new CallbackButton(nullptr, Text(kTextGameOverMenu), &g_startButtonSkin)) {
        // The ladder box needs its eight widgets first, which is why it starts as null and is made
        // here.
        ChildList ladder{ladderCaption, ladderText, ladderLine1, ladderLine2,
                         bubble,        coachImage, opponentPortrait, remarkText};
        ladderBox = new PopupWindow(nullptr, Text(kTextLadderBox), &g_innerPanelFrameSkin, &ladder);
        // Only the boxes and the buttons are children of the dialog; the remaining widgets belong
        // to the lists of their boxes. The count in the next line must match this array.
        Widget* all[] = {blackBox, whiteBox, ladderBox, saveButton, againButton, menuButton};
        list.InitFromArray(all, 6);
    }
    ImageWidget* blackPicture;
    RichTextBox* blackText;
    PopupWindow* blackBox;
    ImageWidget* whitePicture;
    RichTextBox* whiteText;
    PopupWindow* whiteBox;
    Label* ladderCaption;
    RichTextBox* ladderText;
    Label* ladderLine1;
    Label* ladderLine2;
    ResultBubble* bubble;
    ImageWidget* coachImage;
    ImageWidget* opponentPortrait;
    RichTextBox* remarkText;
    PopupWindow* ladderBox;
    CallbackButton* saveButton;
    CallbackButton* againButton;
    CallbackButton* menuButton;
    ChildList list;
};

// The parts are made before the second constructor starts, so their list is ready when the
// PopupWindow base asks for it.
GameOverDialog::GameOverDialog(Widget* owner) : GameOverDialog(owner, new Parts()) {}

// Copies the widget pointers out of parts and takes over both the widgets and parts itself. The
// result and time labels are plain members and not in the child list.
GameOverDialog::GameOverDialog(Widget* owner, Parts* parts)
    : PopupWindow(owner, String(), &g_browserFrameSkin, &parts->list),
      blackPicture(parts->blackPicture),
      blackText(parts->blackText),
      blackBox(parts->blackBox),
      whitePicture(parts->whitePicture),
      whiteText(parts->whiteText),
      whiteBox(parts->whiteBox),
      ladderCaption(parts->ladderCaption),
      ladderText(parts->ladderText),
      ladderLine1(parts->ladderLine1),
      ladderLine2(parts->ladderLine2),
      bubble(parts->bubble),
      coachImage(parts->coachImage),
      opponentPortrait(parts->opponentPortrait),
      remarkText(parts->remarkText),
      ladderBox(parts->ladderBox),
      resultLabel(nullptr, &kSetupLabelStyle),
      timeLabel(nullptr, &kSetupLabelStyle),
      againButton(parts->againButton),
      menuButton(parts->menuButton),
      saveButton(parts->saveButton),
      iResult(kResultNone),
      iSound(0),
      bHumanWon(0) {
    // Frees the structure and its list only. The widgets are held by raw pointers, which the
    // dialog now owns.
    delete parts;

    blackText->SetLinesPerPage(kPlayerTextLines);
    whiteText->SetLinesPerPage(kPlayerTextLines);
    saveButton->SetCaptionAndCallback(Text(kTextSaveReplay), MakeMemberCallback(this, &GameOverDialog::OnSave));
    againButton->SetCallback(MakeMemberCallback(this, &GameOverDialog::OnAgain));
    menuButton->SetCaptionAndCallback(Text(kTextGameOverMenu), MakeMemberCallback(this, &GameOverDialog::OnMenu));

    ladderBox->SetMinimumWidth(g_contentWidth.iX);
    // Two boxes and the gap share the content width: 307 gives (307 - 5) / 2 = 151. An odd pixel
    // left over by the division is not used.
    const int32_t half = (g_contentWidth.iX - kBoxGap) / 2;
    blackBox->SetMinimumWidth(half);
    whiteBox->SetMinimumWidth(half);
    for (PopupWindow* box : {blackBox, whiteBox, ladderBox}) {
        MakeInner(box);
        box->ShowImmediately(false);
    }
    SetAnimated(false);
    SetDraggable(false);
    SetPlacement(kCentred);
}

// Each widget made in Parts has to be deleted here exactly once, including those inside the boxes.
// A widget added to Parts needs a line here as well.
GameOverDialog::~GameOverDialog() {
    delete blackBox;
    delete blackPicture;
    delete blackText;
    delete whiteBox;
    delete whitePicture;
    delete whiteText;
    delete ladderBox;
    delete ladderCaption;
    delete ladderText;
    delete ladderLine1;
    delete ladderLine2;
    delete bubble;
    delete coachImage;
    delete opponentPortrait;
    delete remarkText;
    delete saveButton;
    delete againButton;
    delete menuButton;
}

// Without a session the dialog still opens, as for a game against the computer, with empty names
// and zero times. The code is kept because OnSave() passes it on later.
void GameOverDialog::Show(int32_t code) {
    GameSession* session = g_pGameSession;
    GameSettings* settings = session != nullptr ? session->Settings() : nullptr;
    const int32_t mode = settings != nullptr ? settings->iGameMode : kGameModeVsComputer;
    iResult = code;

    // All boxes are switched on here; LayOut() hides those that the mode does not use.
    for (PopupWindow* box : {blackBox, whiteBox, ladderBox}) box->SetVisible(true);
    if (g_pMessageBox != nullptr) {
        // The callback goes first, so that hiding the message box cannot run an action left from
        // an earlier question.
        g_pMessageBox->ClearClosedCallback();
        g_pMessageBox->SetVisible(false);
    }

    // Network games take the human's side from the running session, other modes from the stored
    // settings of the mode. If neither is available, the human counts as black.
    bool humanWhite = false;
    if (mode == kGameModeNetworkLan || mode == kGameModeNetworkOnline) {
        humanWhite = settings != nullptr && settings->iWhiteType == kPlayerHuman;
    } else if (g_pProfileManager != nullptr) {
        humanWhite = g_pProfileManager->GetModeSettings(mode).bHumanPlaysWhite != 0;
    }

    // An unknown code keeps the old text and counts as a loss.
    int32_t winner = kWinnerNone;
    if (code > 0 && code < kResultRows) {
        resultLabel.SetText(Text(kResults[code].iText));
        winner = kResults[code].iWinner;
    }
    // White resigning is code 9, whose winner is black: with the human on black this gives 1, on
    // white 0.
    bHumanWon = winner == (humanWhite ? kWinnerWhite : kWinnerBlack) ? 1 : 0;
    // The draw is tested first, because a draw leaves bHumanWon at 0 and would otherwise sound
    // like a loss.
    iSound = winner == kWinnerDraw ? kSoundGameDrawn : bHumanWon ? kSoundGameWon : kSoundGameLost;
    if (g_pGameSoundPlayer != nullptr && g_pSounds != nullptr) g_pGameSoundPlayer->Play(g_pSounds->Get(iSound));

    // OnSave() disables the button after one use, so each new result has to enable it again.
    saveButton->SetEnabled(true);
    timeLabel.SetText(FormatTimeMs(session != nullptr ? static_cast<uint32_t>(session->clock.iElapsedMs) : 0));

    // Side 0 is black and side 1 is white, here and in FillPlayer().
    FillPlayer(0, blackPicture, blackText);
    FillPlayer(1, whitePicture, whiteText);

    // A network game cannot be restarted from here, and OnAgain() has no case for it.
    if (mode == kGameModeNetworkLan || mode == kGameModeNetworkOnline) {
        againButton->SetVisible(false);
    } else {
        againButton->SetCaptionAndCallback(Text(kTextPlayAgain), MakeMemberCallback(this, &GameOverDialog::OnAgain));
        againButton->SetVisible(true);
    }
    menuButton->SetCaptionAndCallback(Text(kTextGameOverMenu), MakeMemberCallback(this, &GameOverDialog::OnMenu));

    // Must follow the code above that shows the again button, since a won championship game hides
    // it. It also needs bHumanWon to be set.
    if (mode == kGameModeChampionship) ShowChampionship(bHumanWon != 0);
    // In an online game the menu button gets another caption and calls OnQuit() in place of
    // OnMenu().
    if (mode == kGameModeNetworkOnline) {
        againButton->SetVisible(false);
        menuButton->SetCaptionAndCallback(Text(kTextGameOverQuit), MakeMemberCallback(this, &GameOverDialog::OnQuit));
    }
    // Comes last, because it arranges boxes and buttons by the sizes and visibility set above.
    LayOut(mode);
}

// Writes one player's picture, name, move count and time into the box of that side. The box is
// laid out here from the inside outwards; LayOut() later only places it.
void GameOverDialog::FillPlayer(int32_t side, ImageWidget* picture, RichTextBox* text) {
    GameSession* session = g_pGameSession;
    Player* player = session != nullptr ? session->GetPlayer(static_cast<uint8_t>(side)) : nullptr;
    if (player != nullptr) {
        // Without a portrait the picture from before stays.
        if (Image* image = PortraitImage(player->GetPortrait())) picture->SetImage(image);
    }
    picture->SizeToImage();
    const ClockSide* clock = session != nullptr ? (side ? &session->clock.white : &session->clock.black) : nullptr;
    const String name = player != nullptr ? player->GetName() : String();
    const int32_t made = clock != nullptr ? clock->iMovesMade : 0;
    // Only a count of exactly 1 takes the singular text; 0 uses the plural.
    const String moves = Text(made == 1 ? kTextOneMoveMade : kTextMovesMade);
    const String used = FormatTimeMs(clock != nullptr ? static_cast<uint32_t>(clock->iMilliseconds) : 0);
    text->SetText(String(u"%s\n%d %s\n%s", name, made, moves, used));
    text->Relayout();
    // The line count is known only after the first layout, so the text is laid out, measured,
    // resized and laid out again. A name that wraps onto two lines makes 4 lines; shorter texts
    // keep 3, so that the two boxes stay alike.
    const int32_t lines = text->GetLineCount();
    text->SetLinesPerPage(lines > kPlayerTextLines ? lines : kPlayerTextLines);
    text->Relayout();

    PopupWindow* box = side ? whiteBox : blackBox;
    BoxLayout row(kLayoutHorizontal);
    row.AddWidget(picture);
    row.AddSpacer(kBoxGap);
    row.AddWidget(text);
    row.Arrange();
    box->pBody->Relayout();
    box->Relayout();
}

// Fills the ladder box with the opponent's remark, the state of the ladder and, after a win, the
// opponent's longer text. A draw arrives here as humanWon false and is treated like a loss.
void GameOverDialog::ShowChampionship(bool humanWon) {
    GameSettings* settings = g_pGameSession != nullptr ? g_pGameSession->Settings() : nullptr;
    const int32_t opponent = settings != nullptr ? settings->iOpponentIndex : 0;
    if (Image* image = PortraitImage(::GetOpponentPortrait(opponent))) opponentPortrait->SetImage(image);
    opponentPortrait->SizeToImage();
    coachImage->SizeToImage();
    remarkText->SetLinesPerPage(kRemarkLines);

    if (humanWon) {
        remarkText->SetText(GetOpponentLossRemark(opponent));
        ladderText->SetLinesPerPage(kLadderTextLines);
        ladderText->SetText(GetOpponentGameOverText(opponent));
        ladderCaption->SetVisible(true);
        ladderText->SetVisible(true);
        // After a win there is no replay of the same game; the other branch keeps the button.
        againButton->SetVisible(false);
    } else {
        remarkText->SetText(GetOpponentWinRemark(opponent));
        ladderCaption->SetVisible(false);
        ladderText->SetVisible(false);
        againButton->SetCaptionAndCallback(Text(kTextPlayAgain), MakeMemberCallback(this, &GameOverDialog::OnAgain));
    }
    remarkText->Relayout();
    ladderText->Relayout();

    String line1, line2;
    if (g_pProfileManager != nullptr) {
        ChampionshipLadder& ladder = g_pProfileManager->Ladder();
        const int32_t level = Ladder::GetLevel(ladder);
        const String club = GetClubName(Ladder::GetClub(ladder), false);
        switch (Ladder::GetOutcome(ladder)) {
            case kLadderNoAdvance: {
                // The level counts from 0, so level 2 is shown as round 3.
                line1 = String(u"%s / %s %d", club, Text(kTextLadderRound), level + 1);
                // A club's final round has a single opponent. In other rounds the count starts at
                // 4 and drops by one for each flag set: with two beaten, 4 - 2 = 2 are left.
                int32_t left = 1;
                if (level % kLadderRoundsPerClub != kLadderFinalRound) {
                    uint8_t beaten[kLadderRoundSlots] = {};
                    const int32_t n = Ladder::GetRoundBeatenFlags(ladder, beaten);
                    left = kRoundOpponents;
                    for (int32_t i = 0; i < n; ++i) left -= beaten[i] != 0;
                }
                line2 = String(u"%d %s", left, Text(kTextOpponentsLeft));
                break;
            }
            case kLadderRoundComplete:
                // Uses the level without adding 1, unlike the case above: at level 3 this line
                // names round 3.
                line1 = String(u"%s / %s %d", club, Text(kTextLadderRound), level);
                line2 = Text(kTextNextRound);
                break;
            case kLadderClub1Won:
                line1 = Text(kTextClub1Won);
                line2 = Text(kTextClubWonSecondLine);
                break;
            case kLadderClub2Won:
                line1 = Text(kTextClub2Won);
                line2 = Text(kTextClubWonSecondLine);
                break;
            case kLadderClub3Won:
                line1 = Text(kTextClub3Won);
                line2 = Text(kTextClubWonSecondLine);
                break;
            default:
                break;
        }
    }
    // Set in every case, so an outcome without a text, or a missing profile manager, clears the
    // lines of the previous game.
    ladderLine1->SetText(line1);
    ladderLine2->SetText(line2);

    // The bubble frames the remark and leaves room for its tail.
    const Rect remark = remarkText->GetRect();
    bubble->TakePieces();
    // Follows the remark's size, so it has to come after the remark has been laid out with its new
    // text.
    bubble->SetSize(Point{remark.iWidth + kBubbleAroundRemark.iLeft + kBubbleAroundRemark.iRight,
                          remark.iHeight + kBubbleAroundRemark.iTop + kBubbleAroundRemark.iBottom});
    BoxLayout lines(kLayoutVertical);
    lines.AddWidget(ladderLine1);
    lines.AddWidget(ladderLine2);
    BoxLayout row(kLayoutHorizontal);
    row.AddWidget(bubble);
    row.AddWidget(coachImage);
    row.AddWidget(opponentPortrait);
    // At least the ladder text's width.
    BoxLayout head(kLayoutVertical);
    head.AddLayout(&lines);
    head.AddLayout(&row);
    BoxLayout column(kLayoutVertical);
    column.AddLayoutAlignedMin(&head, 0, kLadderColumnWidth, 0);
    column.AddSpacer(kBoxGap);
    column.AddWidget(ladderCaption);
    column.AddWidget(ladderText);
    column.Arrange();
    // The remark is in no layout because it lies on top of the bubble. It can be placed only after
    // Arrange() has moved the bubble.
    remarkText->SetPosition(bubble->GetPosition() + kRemarkInBubble);
    ladderBox->pBody->Relayout();
    ladderBox->Relayout();
    ladderBox->SetVisible(true);
}

// Puts the boxes for this mode above a bar with save over menu on one side and again on the other.
// It runs for each result, since texts and visible buttons differ from game to game.
void GameOverDialog::LayOut(int32_t mode) {
    BoxLayout players(kLayoutHorizontal);
    players.AddWidget(blackBox);
    players.AddSpacer(kBoxGap);
    players.AddWidget(whiteBox);
    BoxLayout buttons(kLayoutVertical);
    buttons.AddWidget(saveButton);
    buttons.AddSpacer(kButtonGap);
    buttons.AddWidget(menuButton);
    BoxLayout bar(Rect{0, 0, g_contentWidth.iX, 0}, kLayoutHorizontal);
    bar.AddLayoutAligned(&buttons, kAlignBottom);
    bar.AddWidgetAligned(againButton, kAlignBottom);

    // The two labels serve as storage for the result and the time; the player sees them joined in
    // the title.
    SetTitle(String(u"%s %s", resultLabel.GetText(), timeLabel.GetText()));
    BoxLayout column(kLayoutVertical);
    // A championship game shows the ladder box alone, other modes the two player boxes. The hidden
    // boxes are also left out of the column, so they take up no room.
    if (mode == kGameModeChampionship) {
        ladderBox->SetVisible(true);
        blackBox->SetVisible(false);
        whiteBox->SetVisible(false);
        column.AddWidget(ladderBox);
    } else {
        ladderBox->SetVisible(false);
        column.AddLayout(&players);
    }
    column.AddSpacer(kBoxGap);
    column.AddLayout(&bar);
    column.Arrange();
    pBody->Relayout();
    Relayout();
    BringToFront();
}

// Only requests the state; the dialog does not hide itself here.
void GameOverDialog::OnMenu() {
    if (g_pGameStateMachine != nullptr) g_pGameStateMachine->SetState(kGameStateMenus);
}

// Hides the dialog first, even if there is then nothing to start. The mode of the finished game
// selects the start state, and modes without a case, such as the network ones, start nothing.
void GameOverDialog::OnAgain() {
    SetVisible(false);
    GameSettings* settings = g_pGameSession != nullptr ? g_pGameSession->Settings() : nullptr;
    if (settings == nullptr || g_pGameStateMachine == nullptr) return;
    switch (settings->iGameMode) {
        case kGameModeVsComputer:
            g_pGameStateMachine->SetState(kGameStateStartNewGameLocalVSComputer);
            break;
        case kGameModeVsHuman:
            g_pGameStateMachine->SetState(kGameStateStartNewGameLocalVSHuman);
            break;
        case kGameModeExhibition:
            g_pGameStateMachine->SetState(kGameStateStartNewGameChessClubExhibition);
            break;
        case kGameModeChampionship:
            g_pGameStateMachine->SetState(kGameStateStartNewGameChessClubChampionship);
            break;
        default:
            break;
    }
}

void GameOverDialog::OnSave() {
    // The file name, or why it could not be written.
    const String name = g_pGameSession != nullptr ? PgnGameFiles::SaveGame(*g_pGameSession, iResult) : String();
    // Disabled whatever SaveGame() returned, so one result is written at most once. Show() enables
    // it for the next game.
    saveButton->SetEnabled(false);
    // Without a message box the game has still been saved; only the notice is left out.
    if (g_pMessageBox == nullptr) return;
    g_pMessageBox->Reset();
    g_pMessageBox->SetTitle(Text(kTextSaveReplay));
    g_pMessageBox->SetText(String(u"%s\n\"%s\"", Text(kTextReplaySavedAs), name));
    g_pMessageBox->SetConfirmButton(Text(kTextGameOverOk), nullptr);
    g_pMessageBox->Open();
}

// Puts the save block into file order before the window is destroyed. If there is no main window,
// only the block is changed.
void GameOverDialog::OnQuit() {
    // A second tap before the window is gone must not swap the block back.
    if (!g_SaveBlockDescriptor.bInFileOrder) SaveBlockToFileOrder();
    if (g_hMainWindow != nullptr) DestroyWindow(g_hMainWindow);
}
