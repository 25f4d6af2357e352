#include "screens/info_text_screen.h"

#include "framework/resources/text_table.h"
#include "framework/widgets/box_layout.h"
#include "framework/widgets/rich_text_box.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

constexpr int32_t kButtonWidth = 100;
constexpr int32_t kTextBack = 195;

String Text(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

}  // namespace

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
    textView.SetText(body);
    backButton.SetWidth(kButtonWidth);
}

InfoTextWidgets::~InfoTextWidgets() {}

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
