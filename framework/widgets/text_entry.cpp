/*
 * A single-line text field that keeps the typed text and an equally long row of stars, and shows
 * one of them as the button's caption. Edits change both buffers in step and then go through
 * SetText, which rebuilds the caption and drops characters that do not fit. Everything past the
 * text stays zero in both buffers, which is what ends the strings after an insertion. The cursor
 * is an index from 0 to the length, and Draw turns it into a pixel offset by measuring the text
 * before it.
 */
#include "framework/widgets/text_entry.h"

#include "framework/graphics/canvas.h"
#include "framework/graphics/font.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/text_style.h"

TextEntry::TextEntry(Widget* owner, ButtonSkin* skin, int32_t maxLength, int32_t width, Image* cursorImage)
    : Button(owner, skin),
      bCursorShown(0),
      pEnterCallback(nullptr),
      pFocusCallback(nullptr),
      pText(nullptr),
      pMask(nullptr),
      bMasked(0),
      iCursor(0),
      iLength(0),
      iFieldWidth(width),
      iMaxLength(maxLength > 0 ? maxLength : 0),
      iBlinkTimer(0),
      pCursorImage(cursorImage) {
    // One more than the limit for the terminator; the parentheses zero the whole buffer.
    pText = new char16_t[iMaxLength + 1]();
    pMask = new char16_t[iMaxLength + 1]();
    // One blank first, so the auto-size fixes the height of a caption line.
    SetText(u" ");
    SetWidth(width);
    SetAutoSize(false);
    SetText(u"");
}

// Callbacks and buffers are owned; the cursor image is not deleted here.
TextEntry::~TextEntry() {
    delete pEnterCallback;
    delete pFocusCallback;
    delete[] pText;
    delete[] pMask;
}

void TextEntry::SetFocusCallback(Callback* callback) {
    if (callback == pFocusCallback) return;
    delete pFocusCallback;
    pFocusCallback = callback;
}

void TextEntry::SetEnterCallback(Callback* callback) {
    if (callback == pEnterCallback) return;
    delete pEnterCallback;
    pEnterCallback = callback;
}

void TextEntry::SetMasked(bool masked) {
    if ((bMasked != 0) == masked) return;
    bMasked = masked ? 1 : 0;
    // Stars and letters can differ in width, so the caption is fitted anew and may lose
    // characters.
    SetText(pText);
}

// Null gives an empty field, and longer input is cut: with a limit of 8, 12 characters keep the
// first 8. The cursor moves only if it would lie past the end.
void TextEntry::SetText(const char16_t* text) {
    int32_t n = 0;
    if (text != nullptr) {
        while (n < iMaxLength && text[n] != 0) {
            pText[n] = text[n];  // in place when text is our own buffer
            pMask[n] = u'*';
            ++n;
        }
    }
    for (int32_t i = n; i <= iMaxLength; ++i) {
        pText[i] = 0;
        pMask[i] = 0;
    }
    iLength = n;
    if (iCursor > iLength) iCursor = iLength;
    // Too wide for the field: drop characters until it fits. With the
    // cursor at the start the last character goes, so this always ends.
    while (!SetCaption(String(bMasked ? pMask : pText)) && iLength > 0) {
        if (iCursor > 0) {
            // After typing, the cursor stands behind the new character, so that one is the first
            // to go.
            DeleteBeforeCursor();
        } else {
            pText[--iLength] = 0;
            pMask[iLength] = 0;
        }
    }
}

void TextEntry::SetCursor(int32_t position) {
    iCursor = position < 0 ? 0 : position > iLength ? iLength : position;
    // Shows the cursor at once and restarts its blinking, so a move is visible right away.
    bCursorShown = 1;
    iBlinkTimer = 0;
    InvalidateWidget(this);
}

// Moves the tail and its terminator one place left: "abcd" with the cursor at 2 becomes "acd" with
// the cursor at 1. The caption is left alone, so the caller has to set it.
void TextEntry::DeleteBeforeCursor() {
    if (iCursor <= 0 || iLength <= 0) return;
    for (int32_t i = iCursor - 1; i < iLength; ++i) {
        pText[i] = pText[i + 1];
        pMask[i] = pMask[i + 1];
    }
    --iCursor;
    --iLength;
}

void TextEntry::Submit() {
    if (pEnterCallback != nullptr) pEnterCallback->Invoke();
}

void TextEntry::OnChar(char16_t c) {
    if (!HasFocus()) return;
    if (c == 8) {
        DeleteBeforeCursor();
    } else if (c == 13) {
        Submit();
    } else if (c >= 32 && c <= 255) {
        // A full field ignores the character. Otherwise the tail is shifted from its end
        // backwards, so nothing is overwritten: "acd" with the cursor at 1 and a typed b becomes
        // "abcd" with the cursor at 2.
        if (iLength < iMaxLength) {
            for (int32_t i = iLength; i > iCursor; --i) {
                pText[i] = pText[i - 1];
                pMask[i] = pMask[i - 1];
            }
            pText[iCursor] = c;
            pMask[iCursor] = u'*';
            ++iCursor;
            ++iLength;
        }
    }
    SetText(pText);
}

void TextEntry::OnKeyUp(GameKey key, int32_t) {
    if (!HasFocus()) return;
    bCursorShown = 1;
    iBlinkTimer = 0;
    InvalidateWidget(this);
    if (key == kKeyLeft && iCursor > 0) --iCursor;
    if (key == kKeyRight && iCursor < iLength) ++iCursor;
}

void TextEntry::OnTick(int32_t elapsedMs) {
    iBlinkTimer += elapsedMs;
    // A tick of two and a half periods toggles twice and carries the half over.
    while (iBlinkTimer >= kBlinkHalfPeriod) {
        iBlinkTimer -= kBlinkHalfPeriod;
        bCursorShown ^= 1;
        InvalidateWidget(this);
    }
}

// Only the focus: a field has no pressed look and no click.
void TextEntry::OnPenDown(Point p) { Widget::OnPenDown(p); }

void TextEntry::OnPenUp(Point) {}

void TextEntry::OnFocusGained() {
    if (pFocusCallback != nullptr) pFocusCallback->Invoke();
}

void TextEntry::OnFocusLost() { SetState(kButtonNormal); }

void TextEntry::Draw(Canvas& canvas) {
    Button::Draw(canvas);
    if (!bCursorShown || !HasFocus() || pCursorImage == nullptr || pSkin == nullptr) return;
    const TextStyle* style = pSkin->GetStyle(0);
    int32_t w = 0;
    if (style != nullptr && style->pFont != nullptr) {
        // Measures the string actually shown, so the cursor also lines up with the stars.
        w = style->pFont->MeasureText(bMasked ? pMask : pText, iCursor, 0);
    }
    const Margins& in = pSkin->captionInsets;
    canvas.DrawImage(*pCursorImage,
                     Rect{rRect.iX + in.iLeft - 1 + w, rRect.iY + in.iTop - 1, rRect.iWidth, rRect.iHeight});
}
