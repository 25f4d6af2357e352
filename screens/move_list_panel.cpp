/*
 * Keeps a numbered move text in step with the game being played. Attach ties the panel to a
 * session; from then on the listener calls update the stored move texts, and BuildText turns them
 * into one rich-text string and scrolls it to the current move. The current move is read from the
 * session's board each time, so the board must already be up to date when a handler runs. Notices
 * from a session other than the attached one are ignored.
 */
#include "screens/move_list_panel.h"

#include <new>

#include "framework/resources/asset_catalogue.h"
#include "framework/resources/text_table.h"
#include "framework/widgets/rich_text_box.h"
#include "game/game_session.h"
#include "game/game_settings.h"
#include "game/profile_manager.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

// Wraps one widget in a child list for a constructor call. It is used as a temporary, so the
// pointer from Get is valid only until that call's full expression ends.
struct PanelChildren {
    explicit PanelChildren(Widget* w) : list{w} {}
    const ChildList* Get() const { return &list; }
    ChildList list;
};

Image* PanelImage(int32_t index) { return g_pImages != nullptr ? g_pImages->Get(index) : nullptr; }

}  // namespace

const String& MovePanelText(int32_t index) {
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const String empty;
    return g_pTexts != nullptr ? g_pTexts->Get(index) : empty;
}

namespace {

// Appends text to the buffer while it has room (one place kept for the end).
struct TextWriter {
    char16_t* pBuffer;
    int32_t iLength;
    int32_t iRoom;
    void Put(const char16_t* text) {
        // Null text writes nothing, and text that does not fit is cut off. Stopping at iRoom - 1
        // leaves the place where BuildMoveListText writes the closing zero.
        for (; text != nullptr && *text != 0 && iLength < iRoom - 1; ++text) pBuffer[iLength++] = *text;
    }
};

}  // namespace

// Written in one buffer: the string's own append copies the whole text each
// time and stops at its format buffer, which a long game would outgrow.
String BuildMoveListText(const MoveTextList& moves, int32_t current) {
    static const char16_t kTab[] = {kRichTextTabCode, 0};
    static const char16_t kLine[] = {kRichTextLineCode, 0};
    // The slot follows the style code as a single digit character, so slot numbers must stay
    // between 0 and 9.
    static const char16_t kCurrentOn[] = {kRichTextStyleCode, u'0' + kCurrentMoveSlot, 0};
    static const char16_t kCurrentOff[] = {kRichTextStyleCode, u'0' + kNormalMoveSlot, 0};
    const int32_t n = moves.GetCount();
    if (n <= 0) return String();
    // Number and dot (at most 11 digits), tab, both style switches, break.
    int64_t length = 1;
    // The 18 is 11 characters of number, the dot, the tab, two style switches of two characters
    // each and the line break. The sum is 64 bits wide so that it cannot overflow before it is
    // capped.
    for (int32_t i = 0; i < n; ++i) length += moves.Get(i).GetLength() + 18;
    if (length > kStringMaxCapacity) length = kStringMaxCapacity;
    TextWriter out{new (std::nothrow) char16_t[static_cast<size_t>(length)], 0, static_cast<int32_t>(length)};
    // A failed allocation ends in an empty list instead of an exception.
    if (out.pBuffer == nullptr) return String();
    for (int32_t i = 0; i < n; ++i) {
        // An even index opens a line with its move number: index 4 writes "3.".
        if ((i & 1) == 0) {
            char16_t number[16];
            FormatWide(number, 16, u"%i.", i / 2 + 1);
            out.Put(number);
        }
        out.Put(kTab);
        const bool isCurrent = i + 1 == current;
        if (isCurrent) out.Put(kCurrentOn);
        out.Put(moves.Get(i).GetBuffer());
        if (isCurrent) out.Put(kCurrentOff);
        // Only the second ply ends the line, so after an odd number of plies the last line stays
        // open.
        if ((i & 1) != 0) out.Put(kLine);
    }
    out.pBuffer[out.iLength] = 0;
    String text(out.pBuffer);
    delete[] out.pBuffer;
    return text;
}

// ---- MoveTextBox

MoveTextBox::MoveTextBox(int32_t linesPerPage)
    : textView(nullptr, &g_scrollBarLook, &kMoveListTextStyle),
      textBox(nullptr, MovePanelText(kTextMoveListBoxTitle), &g_moveListFrameSkin, PanelChildren(&textView).Get()) {
    RichTextBox* box = textView.GetTextBox();
    box->SetStyle(kCurrentMoveSlot, &kCurrentMoveStyle);
    box->SetStyle(kNormalMoveSlot, &kNormalMoveStyle);
    box->SetTabStop(0, kMoveNumberColumn);
    box->SetTabStop(1, kMoveColumn);
    box->SetTabStop(2, kMoveColumn);
    textView.SetWidth(kMoveTextWidth);
    textView.SetLinesPerPage(linesPerPage);
    textView.SetPosition(Point{0, 0});
    textBox.SetOpensWithParent(true);
    textBox.Relayout();
}

void MoveTextBox::Show(const String& text, int32_t current) {
    textView.SetText(text);
    // Move 11 stands on line index 5, so the bar goes to (11 - 1) / 2 - 2 = 3 and two lines stay
    // above it. Moves 1 to 4 give a negative value, which is left to the bar.
    textView.GetVerticalBar()->SetValue(MoveListScrollValue(current));
}

// ---- MoveListPanel

MoveListPanelParts::MoveListPanelParts()
    : text(kMoveListLinesPerPage),
      slider(nullptr, kMoveSliderLength, &g_replaySliderLook, 0, 0),
      firstButton(nullptr, &g_panelButtonSkin, PanelImage(kImageFirstMove)),
      lastButton(nullptr, &g_panelButtonSkin, PanelImage(kImageLastMove)),
      playButton(nullptr, &g_panelButtonSkin, PanelImage(kImagePlay)),
      playToggle(nullptr, &g_panelButtonSkin, &g_panelButtonSkin, MovePanelText(kTextReplayStopped)),
      reviewPanel(nullptr) {}

MoveListPanel::MoveListPanel(Widget* owner, SidePanelTab* tab, BoxLayout* tabStrip)
    : MoveListPanelParts(),
      SidePanel(owner, MovePanelText(kTextMoveListPanelTitle), PanelChildren(&text.textBox).Get(), tab, tabStrip,
                kSidePanelMoveList),
      pSession(nullptr),
      pSettings(nullptr) {
    slider.SetCallback(MakeMemberCallback(this, &MoveListPanel::OnSliderChanged));
    // Laid out as the replay panel's row would be, though nothing shows it.
    const Rect box = text.textBox.GetRect();
    // The row starts 3 pixels below the text box, and each widget's position is derived from the
    // size of the one before it, so the order of these calls matters.
    const int32_t rowY = box.iY + box.iHeight + 3;
    firstButton.SetPosition(Point{0, rowY});
    slider.SetPosition(Point{firstButton.GetRect().iWidth + 3, rowY});
    lastButton.SetPosition(Point{slider.GetRect().iX + slider.GetRect().iWidth + 3, rowY});
    playToggle.SetPosition(Point{0, rowY + slider.GetRect().iHeight + 3});
    playButton.SetVisible(false);
    Relayout();
    PlaceCloseButton();
    SetOpensWithParent(false);
}

MoveListPanel::~MoveListPanel() {
    // The session must not go on notifying a panel that no longer exists.
    if (pSession != nullptr) Detach(pSession);
}

void MoveListPanel::Attach(GameSession* session, GameSettings* settings) {
    // Leaving the old session first means the panel follows one game at a time. The text is not
    // rebuilt here; that waits for the next listener call.
    if (pSession != nullptr) Detach(pSession);
    pSession = session;
    pSettings = settings;
    // Qualified because this class's own Attach hides the base one.
    GameListener::Attach(session);
    reviewPanel.GetView().FollowLiveSession(session);
}

int32_t MoveListPanel::CurrentMove() const { return pSession != nullptr ? pSession->Board().MoveNumber() : 0; }

void MoveListPanel::BuildText() {
    const int32_t current = CurrentMove();
    // The whole text is made anew each time, since the style switches move along with the current
    // ply.
    text.Show(BuildMoveListText(moveTexts, current), current);
    const bool any = moveTexts.GetCount() != 0;
    slider.SetEnabled(any);
    firstButton.SetEnabled(any);
    lastButton.SetEnabled(any);
}

int32_t MoveListPanel::OnSliderChanged(int32_t value) {
    // Only the review board goes to the chosen move. The mark in the text stays on the live game's
    // move, because BuildText asks CurrentMove.
    reviewPanel.GetView().GoToMove(value);
    BuildText();
    return 1;
}

void MoveListPanel::RemoveLastMove() {
    moveTexts.RemoveLast();
    // Expects the session to have taken the move back already, since the slider's new end comes
    // from the board.
    const int32_t number = CurrentMove();
    slider.SetMax(number);
    slider.SetValue(number);
    BuildText();
}

void MoveListPanel::ScrollToEnd() { slider.SetValue(slider.GetMax()); }

void MoveListPanel::OnMoveMade(GameSession* session, uint32_t move, uint8_t) {
    if (session == nullptr || session != pSession) return;
    moveTexts.AppendSessionMove(*session, move);
    const int32_t number = CurrentMove();
    // The maximum is raised first so that the new move number is within the slider's range when it
    // is set.
    slider.SetMax(number);
    slider.SetValue(number);
    BuildText();
}

void MoveListPanel::OnNewGame(GameSession* session) {
    if (session == nullptr || session != pSession) return;
    moveTexts.RebuildFromSession(*session);
    slider.SetMax(CurrentMove());
    BuildText();
}

void MoveListPanel::OnBulkChange(int32_t begin) {
    // A nonzero argument is skipped and the list is rebuilt on the call with 0, so a run of
    // changes costs one rebuild.
    if (begin != 0 || pSession == nullptr) return;
    // The notation is set before the rebuild so that the whole list is written in the player's
    // current choice.
    if (g_pProfileManager != nullptr) moveTexts.SetNotation(g_pProfileManager->GetPreferences().iNotation);
    moveTexts.Rebuild(pSession->Board());
    BuildText();
}
