/*
 * Measures and draws a single line of text. A new text or style goes through Relayout, which takes
 * the size from the style's font, line height and margins; Draw then uses the left and top margins
 * to place the text inside that rectangle.
 */
#include "framework/widgets/label.h"

#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/font.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/text_style.h"

Label::Label(Widget* owner, const String& text, const TextStyle* style)
    : Widget(owner, kEmptyRect), pStyle(style) {
    sText = text;
    Relayout();
}

Label::Label(Widget* owner, const TextStyle* style) : Widget(owner, kEmptyRect), pStyle(style) {
    Relayout();
}

Label::~Label() {}

// A rectangle set here lasts until the next Relayout, which works out the width and height again
// while a style is set.
void Label::SetRect(const Rect& r) {
    if (r == rRect) return;
    rRect = r;
    InvalidateWidget(this);
}

void Label::SetPosition(Point p) {
    if (p == GetPosition()) return;
    rRect.iX = p.iX;
    rRect.iY = p.iY;
    InvalidateWidget(this);
}

void Label::SetText(const String& text) {
    if (text.GetBuffer() == sText.GetBuffer()) return;
    if (text == sText) return;
    sText = text;
    Relayout();
}

void Label::SetStyle(const TextStyle* style) {
    if (style == pStyle) return;
    pStyle = style;
    Relayout();
}

// The vertical margins count twice: the stored looks were made that way.
void Label::Relayout() {
    // With no style there is nothing to measure by, and the rectangle keeps its size until
    // SetStyle brings one.
    if (pStyle != nullptr) {
        const Margins& m = pStyle->margins;
        const int32_t textWidth =
            pStyle->pFont != nullptr ? pStyle->pFont->MeasureText(sText.GetBuffer(), -1, pStyle->sSpacing)
                                     : 0;
        rRect.iWidth = textWidth + m.iLeft + m.iRight;
        // A line height of 20 with margins of 2 above and 3 below gives 20 + 5 + 5 = 30.
        rRect.iHeight = pStyle->iLineHeight + m.iTop + m.iBottom + (m.iTop + m.iBottom);
    }
    InvalidateWidget(this);
}

void Label::Draw(Canvas& canvas) {
    if (sText.IsEmpty() || pStyle == nullptr || pStyle->pFont == nullptr) return;
    const Margins& m = pStyle->margins;
    canvas.SetAlpha(pStyle->uAlpha);
    if (pStyle->pTextColour != nullptr) canvas.SetColour(*pStyle->pTextColour);
    const Point at{rRect.iX + m.iLeft, rRect.iY + m.iTop};
    canvas.DrawText(sText, at, *pStyle->pFont, -1, pStyle->sSpacing);
    if (pStyle->bUnderline) {
        const Font& f = *pStyle->pFont;
        // With a font height of 20 and a descent of 4, the line lies 17 pixels below the top of
        // the text.
        canvas.FillRect(Rect{at.iX, at.iY + f.GetHeight() + 1 - f.GetDescent(), rRect.iWidth, 1});
    }
}
