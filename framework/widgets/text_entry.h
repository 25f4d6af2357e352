// The one-line text field: a button showing its text as the caption, with a
// blinking cursor. It keeps a fixed width and drops what does not fit.
#pragma once

#include "framework/widgets/button.h"

class TextEntry : public Button {
public:
    TextEntry(Widget* owner, ButtonSkin* skin, int32_t maxLength, int32_t width, Image* cursorImage);
    ~TextEntry() override;

    void OnPenDown(Point p) override;
    void OnPenUp(Point p) override;
    void OnKeyUp(GameKey key, int32_t unused) override;
    void OnChar(char16_t c) override;
    void OnTick(int32_t elapsedMs) override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void Draw(Canvas& canvas) override;

    void SetText(const char16_t* text);
    String GetText() const { return String(pText); }
    int32_t GetLength() const { return iLength; }
    int32_t GetCursor() const { return iCursor; }
    // Clamped to the text; the cursor shows at once.
    void SetCursor(int32_t position);
    int32_t GetFieldWidth() const { return iFieldWidth; }
    bool IsCursorShown() const { return bCursorShown != 0; }
    void SetMasked(bool masked);
    // Run when the field gains the focus, and by Submit (character 13).
    void SetFocusCallback(Callback* callback);
    void SetEnterCallback(Callback* callback);
    void Submit();

    static constexpr int32_t kBlinkHalfPeriod = 500;

private:
    void DeleteBeforeCursor();

    uint8_t bCursorShown;
    Callback* pEnterCallback;
    Callback* pFocusCallback;
    char16_t* pText;
    char16_t* pMask;
    uint8_t bMasked;
    int32_t iCursor;
    int32_t iLength;
    int32_t iFieldWidth;
    int32_t iMaxLength;
    int32_t iBlinkTimer;
    Image* pCursorImage;
};
