// The one Yes/No box of the program, always used in the same order:
// Reset, SetTitle, SetText, the button setters, Open.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "framework/widgets/popup_window.h"

class ButtonSkin;
class CallbackButton;
class RichTextBox;
struct TextStyle;

class MessageBoxWindow : public PopupWindow {
public:
    // The cancel skin comes before the confirm skin.
    MessageBoxWindow(Widget* owner, FrameSkin* skin, const TextStyle* textStyle, ButtonSkin* cancelSkin,
                     ButtonSkin* confirmSkin);
    ~MessageBoxWindow() override;

    void Reset();
    void SetText(const String& text);
    // The callback answers whether the box closes (null: it just closes).
    void SetConfirmButton(const String& caption, Callback* callback);
    void SetConfirmCaption(const String& caption);
    void SetCancelButton(const String& caption, Callback* callback);
    void SetCancelCaption(const String& caption);
    void Open();

    void SetMinimumButtonWidth(int32_t width) { iMinButtonWidth = width; }
    int32_t GetMinimumButtonWidth() const { return iMinButtonWidth; }
    int32_t OnConfirmClicked();
    int32_t OnCancelClicked();

    CallbackButton* GetConfirmButton() const { return pConfirm; }
    CallbackButton* GetCancelButton() const { return pCancel; }
    RichTextBox* GetTextBox() const { return pText; }

private:
    MessageBoxWindow(Widget* owner, FrameSkin* skin, RichTextBox* text, CallbackButton* cancel,
                     CallbackButton* confirm);
    void Answer(Callback*& slot);

    CallbackButton* const pConfirm;
    CallbackButton* const pCancel;
    RichTextBox* const pText;
    Callback* pConfirmCallback;
    Callback* pCancelCallback;
    // Counts questions (Reset, Open): an answer closes only its own.
    uint32_t uiQuestion = 0;
    int32_t iMinButtonWidth;
};

// Created by the application root.
extern MessageBoxWindow* g_pMessageBox;
