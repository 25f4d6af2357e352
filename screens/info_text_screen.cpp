/*
 * Builds a text page of the menu from a title and a body, and lets the back button hide it. The
 * body may contain codes for line ends, tabs and style changes. KeepColumnsTogether rewrites
 * two-column lines before the text view gets them, and needs the width the view has left beside
 * its scroll bar. So the widgets are sized and filled in the InfoTextWidgets constructor, and
 * InfoTextScreen then arranges them inside the popup frame and starts hidden.
 */
#include "screens/info_text_screen.h"

#include "framework/resources/text_table.h"
#include "framework/widgets/box_layout.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/graphics/font.h"

#include <string>
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

constexpr int32_t kButtonWidth = 100;
constexpr int32_t kTextBack = 195;

String Text(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

// Gives 0 without a style or font, so KeepColumnsTogether then never finds a piece too wide and
// leaves the description on one line.
int32_t Measure(const TextStyle* style, const std::u16string& text) {
    if (style == nullptr || style->pFont == nullptr || text.empty()) return 0;
    return style->pFont->MeasureText(text.data(), static_cast<int32_t>(text.size()), style->sSpacing);
}

}  // namespace

// Copies the body line by line, changing only lines that have one tab and no style code after it.
// A null body or a width of zero or less returns the body as it came.
String KeepColumnsTogether(const String& body, const TextStyle* style, int32_t columnWidth) {
    const char16_t* p = body.GetBuffer();
    if (p == nullptr || columnWidth <= 0) return body;
    std::u16string out;
    const std::u16string all(p);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(kRichTextLineCode, start);
        if (end == std::u16string::npos) end = all.size();
        const std::u16string line = all.substr(start, end - start);
        const size_t tab = line.find(kRichTextTabCode);
        // A second tab or a style change in the description would make measuring with one style
        // and one column wrong, so such lines pass through unbroken.
        const bool plainColumn = tab != std::u16string::npos &&
                                 line.find(kRichTextTabCode, tab + 1) == std::u16string::npos &&
                                 line.find(kRichTextStyleCode, tab + 1) == std::u16string::npos;
        if (!plainColumn) {
            out += line;
        } else {
            // The description broken by words into pieces that fit its
            // column, each further piece on a line of its own that starts at
            // the tab stop: the text box would begin it at column 0.
            out += line.substr(0, tab + 1);
            std::u16string piece;
            size_t w = tab + 1;
            while (w < line.size()) {
                size_t space = line.find(u' ', w);
                if (space == std::u16string::npos) space = line.size();
                const std::u16string word = line.substr(w, space - w);
                const std::u16string longer = piece.empty() ? word : piece + u" " + word;
                // A word wider than the column still gets a line of its own, because an empty
                // piece is never flushed. A width equal to the column already counts as too wide.
                if (!piece.empty() && Measure(style, longer) >= columnWidth) {
                    out += piece;
                    out += kRichTextLineCode;
                    out += kRichTextTabCode;
                    piece = word;
                } else {
                    piece = longer;
                }
                w = space + 1;
            }
            out += piece;
        }
        // Tested before the line code is added, so the last line gains none. A body that ends in a
        // line code keeps it, since one more empty line is then read.
        if (end >= all.size()) break;
        out += kRichTextLineCode;
        start = end + 1;
    }
    return String(out.c_str());
}

InfoTextWidgets::InfoTextWidgets(const String& body)
    : textView(nullptr, &g_scrollBarLook, &kValueStyle),
      backButton(nullptr, Text(kTextBack), &g_backButtonSkin),
      children{&textView, &backButton} {
    RichTextBox* box = textView.GetTextBox();
    box->SetStyle(1, &kFirstTextViewStyle);
    box->SetStyle(2, &kSecondTextViewStyle);
    box->SetTabStop(0, InfoTextScreen::kTabStop);
    textView.SetLinesPerPage(InfoTextScreen::kLinesPerPage);
    textView.SetWidth(g_menuContentRect.iWidth);
    // A little taller than its page of lines.
    const Rect r = textView.GetRect();
    textView.SetRect(Rect{r.iX, r.iY, r.iWidth, r.iHeight + 2});
    // Set once so the view makes room for its bar; the box's width then is
    // what the columns have to fit in.
    textView.SetText(body);
    textView.SetText(KeepColumnsTogether(body, &kValueStyle, box->GetOwnRect().iWidth - InfoTextScreen::kTabStop));
    backButton.SetWidth(kButtonWidth);
}

InfoTextWidgets::~InfoTextWidgets() {}

// InfoTextWidgets is the first base, so the child list is filled before PopupWindow receives its
// address.
InfoTextScreen::InfoTextScreen(Widget* owner, const String& body, const String& title)
    : InfoTextWidgets(body), PopupWindow(owner, title, &g_menuFrameSkin, &children) {
    backButton.SetCallback(MakeMemberCallback(this, &InfoTextScreen::OnBack));
    SetMinimumSize(g_screenSize.iX, g_screenSize.iY);

    BoxLayout column(g_menuContentRect, kLayoutVertical);
    column.bAutoSizeItems = 0;
    column.AddWidget(&textView);
    column.AddWidget(&backButton);
    column.Arrange();
    pBody->Relayout();
    Relayout();
    textView.SetVisible(true);
    ShowImmediately(false);
}

InfoTextScreen::~InfoTextScreen() {}

void InfoTextScreen::OnBack() { SetVisible(false); }
