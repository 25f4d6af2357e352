/*
 * Asks a question with a text and two buttons, and runs the callback of the button that is
 * pressed. Reset clears the last question, the setters fill in the new one, and Open sizes the
 * children and shows the window. Both click handlers lead to Answer, which decides whether the box
 * closes; the counter uiQuestion tells it whether the callback has meanwhile begun another
 * question.
 */
#include "framework/widgets/message_box.h"

#include "framework/widgets/box_layout.h"
#include "framework/widgets/button.h"
#include "framework/widgets/label.h"
#include "framework/widgets/rich_text_box.h"

MessageBoxWindow* g_pMessageBox = nullptr;

namespace {

// Builds the child list inside the base initialiser. The object is a temporary that lives until
// the base constructor returns, and the pointer from Get is good for no longer.
struct BodyChildren {
    BodyChildren(Widget* text, Widget* cancel, Widget* confirm) : list{text, cancel, confirm} {}
    const ChildList* Get() const { return &list; }
    ChildList list;
};

}  // namespace

MessageBoxWindow::MessageBoxWindow(Widget* owner, FrameSkin* skin, const TextStyle* textStyle,
                                   ButtonSkin* cancelSkin, ButtonSkin* confirmSkin)
    : MessageBoxWindow(owner, skin, new RichTextBox(nullptr, textStyle),
                       new CallbackButton(nullptr, String(u"No"), cancelSkin),
                       new CallbackButton(nullptr, String(u"Yes"), confirmSkin)) {}

// The base constructor needs the children before this class's members exist, so the public
// constructor creates them as arguments and this one stores them.
MessageBoxWindow::MessageBoxWindow(Widget* owner, FrameSkin* skin, RichTextBox* text, CallbackButton* cancel,
                                   CallbackButton* confirm)
    : PopupWindow(owner, skin, BodyChildren(text, cancel, confirm).Get()),
      pConfirm(confirm),
      pCancel(cancel),
      pText(text),
      pConfirmCallback(nullptr),
      pCancelCallback(nullptr),
      iMinButtonWidth(0) {
    pConfirm->SetCallback(MakeMemberCallback(this, &MessageBoxWindow::OnConfirmClicked));
    pCancel->SetCallback(MakeMemberCallback(this, &MessageBoxWindow::OnCancelClicked));
    SetOpensWithParent(true);
    SetClosesWithParent(true);
}

// Callbacks still in their slots are freed without being run.
MessageBoxWindow::~MessageBoxWindow() {
    delete pConfirmCallback;
    delete pCancelCallback;
    delete pConfirm;
    delete pCancel;
    delete pText;
}

void MessageBoxWindow::Reset() {
    ++uiQuestion;
    pTitle->SetVisible(false);
    pText->SetText(String());
    pText->SetVisible(false);
    pConfirm->SetVisible(false);
    pCancel->SetVisible(false);
    SetDraggable(false);
    delete pConfirmCallback;
    pConfirmCallback = nullptr;
    delete pCancelCallback;
    pCancelCallback = nullptr;
}

void MessageBoxWindow::SetText(const String& text) {
    pText->SetLinesPerPage(30);
    pText->SetText(text);
    pText->SetVisible(true);
}

void MessageBoxWindow::SetConfirmButton(const String& caption, Callback* callback) {
    // Passing the callback that is already in the slot keeps it; deleting it first would leave the
    // slot pointing at freed memory.
    if (callback != pConfirmCallback) {
        delete pConfirmCallback;
        pConfirmCallback = callback;
    }
    SetConfirmCaption(caption);
}

// Open widens a button to the minimum width, which fixes its width; a new
// caption fits the button to itself again, so a longer one is not cut.
void MessageBoxWindow::SetConfirmCaption(const String& caption) {
    pConfirm->SetAutoSize(true);
    pConfirm->SetCaption(caption);
    pConfirm->SetVisible(true);
}

void MessageBoxWindow::SetCancelButton(const String& caption, Callback* callback) {
    if (callback != pCancelCallback) {
        delete pCancelCallback;
        pCancelCallback = callback;
    }
    SetCancelCaption(caption);
}

void MessageBoxWindow::SetCancelCaption(const String& caption) {
    pCancel->SetAutoSize(true);
    pCancel->SetCaption(caption);
    pCancel->SetVisible(true);
}

// A callback that answers 0 keeps the box open. The callback is taken out
// of its slot while it runs, so that a follow-up question it asks (Reset,
// new callbacks, Open) neither frees it under its feet nor is closed by
// this answer.
void MessageBoxWindow::Answer(Callback*& slot) {
    Callback* callback = slot;
    slot = nullptr;
    const uint32_t question = uiQuestion;
    const bool close = callback == nullptr || callback->Invoke() != 0;
    // Reset or Open ran inside the callback, so the slots and the box now belong to the new
    // question: just the old callback is freed.
    if (question != uiQuestion) {
        delete callback;
        return;
    }
    // A box that stays open needs its callback again for the next press, unless a setter filled
    // the slot while it ran.
    if (slot == nullptr)
        slot = callback;
    else
        delete callback;
    if (close) SetVisible(false);
}

int32_t MessageBoxWindow::OnConfirmClicked() {
    Answer(pConfirmCallback);
    return 1;
}

int32_t MessageBoxWindow::OnCancelClicked() {
    Answer(pCancelCallback);
    return 1;
}

void MessageBoxWindow::Open() {
    ++uiQuestion;
    for (CallbackButton* button : {pCancel, pConfirm}) {
        // With a minimum of 120, a button of 90 is widened to 120 and one of 150 stays as it is.
        if (button->GetRect().iWidth < iMinButtonWidth) button->SetWidth(iMinButtonWidth);
    }
    // Cancel at the left edge, confirm at the right.
    BoxLayout row(Rect{0, 0, GetMinimumWidth(), 0}, kLayoutHorizontal);
    row.AddWidget(pCancel);
    row.AddSpacer(1);
    row.AddWidget(pConfirm);

    pText->SetWidth(GetMinimumWidth());
    pText->Relayout();

    BoxLayout column(kLayoutVertical);
    column.AddWidget(pText);
    column.AddSpacer(10);
    column.AddLayout(&row);
    column.Arrange();

    // Relayout takes the window's size from the body, so the children must be arranged first;
    // showing comes last because an opening works from the finished rectangles.
    Relayout();
    BringToFront();
    SetVisible(true);
}
