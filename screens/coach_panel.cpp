/*
 * Turns game events into one message in a speech bubble and runs the request for a hint. Messages
 * go through ShowMessage, which refits the bubble and arranges the panel's contents again. Remarks
 * and hints raise bUnread; a tick of the open panel or a move that leaves the computer to play
 * lowers it. A hint request suspends the session, and the arrival of the hint resumes it.
 */
#include "screens/coach_panel.h"

#include "framework/graphics/colour.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/text_table.h"
#include "framework/widgets/box_layout.h"
#include "framework/widgets/message_box.h"
#include "game/game_session.h"
#include "game/game_settings.h"
#include "game/players.h"
#include "screens/portraits.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

String CoachText(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

Image* PackImage(int32_t index) { return g_pImages != nullptr ? g_pImages->Get(index) : nullptr; }

}  // namespace

// ---- CoachBubble

// The bubble is the back-button skin's highlighted look.
CoachBubble::CoachBubble(Widget* owner) : SlicedBackground(owner) {
    for (int32_t piece = 0; piece < 4; ++piece) apPieces[piece] = g_backButtonSkin.GetGrid(piece).GetCell(1);
}

CoachBubble::~CoachBubble() {}

// The corner stays and the size shrinks: a bubble of 230 by 90 reports 215 by 82, so a neighbour
// in a layout overlaps the tail.
Rect CoachBubble::GetRect() const {
    return Rect{rRect.iX, rRect.iY, rRect.iWidth - kCoachBubbleTailRight, rRect.iHeight - kCoachBubbleTailBottom};
}

// ---- CoachPanel

CoachPanelParts::CoachPanelParts()
    : spareView(nullptr, &g_scrollBarLook, &kSecondTextViewStyle),
      spare{&spareView},
      spareBox(nullptr, &g_innerPanelFrameSkin, &spare),
      bubble(nullptr),
      coachImage(nullptr, Point{0, 0}, PackImage(kCoachImage)),
      portrait(nullptr, Point{0, 0}, GetPortraitImage(GetOpponentPortrait(kCoachPortrait))),
      messageText(nullptr, &kValueStyle),
      hintButton(nullptr, CoachText(kTextHintButton), &g_startButtonSkin),
      body{&bubble, &coachImage, &portrait, &messageText, &hintButton} {
    spareView.SetWidth(kCoachTextWidth);
    spareView.SetLinesPerPage(kCoachTextLines);
    spareBox.Relayout();
    coachImage.SetKeyColour(kColourNone);
    portrait.SetKeyColour(kColourNone);
}

// The parts base is built first, so body is complete when SidePanel receives it. The greeting goes
// in before Relayout, which then measures the panel with its contents placed, and the close button
// is placed after that.
CoachPanel::CoachPanel(Widget* owner, SidePanelTab* tab, BoxLayout* tabStrip)
    : CoachPanelParts(),
      SidePanel(owner, CoachText(kTextCoachPanelTitle), &body, tab, tabStrip, kSidePanelCoach),
      bUnread(0) {
    hintButton.SetCallback(MakeMemberCallback(this, &CoachPanel::OnHintButton));
    ShowMessage(CoachText(kTextCoachGreeting));
    Relayout();
    PlaceCloseButton();
    SetOpensWithParent(false);
}

CoachPanel::~CoachPanel() {}

// Leaves bUnread alone; a caller whose message counts as news sets it first.
void CoachPanel::ShowMessage(const String& text) {
    messageText.SetWidth(kCoachTextWidth);
    messageText.SetLinesPerPage(kCoachTextLines);
    messageText.SetText(text);

    // Taken after SetText, so the bubble is sized from the text box as it now stands.
    Rect around = messageText.GetRect();
    RectInflateByMargins(around, kCoachBubbleAroundText);
    bubble.SetSize(Point{around.iWidth, around.iHeight});

    BoxLayout row(kLayoutHorizontal);
    row.AddWidget(&bubble);
    row.AddWidget(&coachImage);
    row.AddWidget(&portrait);
    BoxLayout column(kLayoutVertical);
    column.AddLayout(&row);
    column.AddSpacer(kCoachHintGap);
    column.AddWidget(&hintButton);
    column.Arrange();

    // The text is not part of the layout, so it is moved onto the bubble once Arrange has fixed
    // the bubble's place. A bubble at (10, 20) puts the text at (18, 28).
    const Point at = bubble.GetPosition();
    messageText.SetPosition(Point{at.iX + kCoachTextInBubble.iX, at.iY + kCoachTextInBubble.iY});
    InvalidateAll();
}

bool CoachPanel::HasNews() { return bUnread != 0; }

// Only an open panel is ticked, and an open panel has been read.
void CoachPanel::OnTick(int32_t elapsedMs) {
    SidePanel::OnTick(elapsedMs);
    bUnread = 0;
}

// When the computer is to move, the hint button is disabled and the old remark is cleared, along
// with its unread mark. A human to move, or no session or player, leaves the button enabled and
// the message as it is.
void CoachPanel::OnMoveMade(GameSession* session, uint32_t, uint8_t) {
    Player* next = session != nullptr ? session->GetPlayerToMove() : nullptr;
    if (next != nullptr && next->iType == kPlayerComputer) {
        hintButton.SetEnabled(false);
        bUnread = 0;
        ShowMessage(String());
    } else {
        hintButton.SetEnabled(true);
    }
}

void CoachPanel::OnNewGame(GameSession*) { ShowMessage(CoachText(kTextCoachGreeting)); }

// If the panel is open, its next tick clears the mark again; if it is closed, the mark stays for
// HasNews to report.
void CoachPanel::OnEvalRose(const String& comment) {
    bUnread = 1;
    ShowMessage(comment);
}

void CoachPanel::OnEvalFell(const String& comment) {
    bUnread = 1;
    ShowMessage(comment);
}

// Resume answers the Suspend in RequestHint, so play goes on before the hint is displayed.
void CoachPanel::OnHintReady(const String& hint) {
    if (g_pGameSession != nullptr) g_pGameSession->Resume();
    bUnread = 1;
    ShowMessage(hint);
}

// A hint makes a rated game unrated, so a rated game asks first.
void CoachPanel::OnHintButton() {
    GameSession* session = g_pGameSession;
    if (session == nullptr) return;
    // Zero requests the hint at once, anything else asks first. RequestHint clears the flag, so a
    // further hint does not ask again unless the flag has been set anew.
    if (session->clock.bTimeForfeit == 0) {
        RequestHint();
        return;
    }
    // Never unrate a game without asking.
    if (g_pMessageBox == nullptr) return;
    g_pMessageBox->Reset();
    g_pMessageBox->SetTitle(CoachText(kTextHintUnratedTitle));
    g_pMessageBox->SetText(CoachText(kTextHintUnratedQuestion));
    g_pMessageBox->SetConfirmButton(CoachText(kTextHintConfirm), MakeMemberCallback(this, &CoachPanel::RequestHint));
    // Cancel has no callback: the flag keeps its value and no hint is requested.
    g_pMessageBox->SetCancelButton(CoachText(kTextHintCancel), nullptr);
    g_pMessageBox->Open();
}

// Looks up the session again, because as the confirm button's callback it runs later than the
// check in OnHintButton. The waiting text stands until OnHintReady replaces it.
void CoachPanel::RequestHint() {
    GameSession* session = g_pGameSession;
    if (session == nullptr) return;
    session->clock.SetTimeForfeit(false);
    ShowMessage(CoachText(kTextHintThinking));
    session->Suspend();
    session->CreateHintAdvisor();
}
