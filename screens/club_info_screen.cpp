/*
 * Shows one long text in a scrolling view with a back button below, in a window of screen size
 * that starts hidden. The text is loaded once, in the constructor, and leaving just hides the
 * window, so reopening needs no rebuilding.
 */
#include "screens/club_info_screen.h"

#include "framework/resources/asset_catalogue.h"
#include "framework/widgets/box_layout.h"
#include "framework/widgets/rich_text_box.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

constexpr int32_t kTextBack = 195;

String PackText(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

}  // namespace

ClubInfoWidgets::ClubInfoWidgets()
    : text(nullptr, &g_scrollBarLook, &kValueStyle),
      back(nullptr, PackText(kTextBack), &g_backButtonSkin),
      children{&text, &back} {}

ClubInfoScreen::ClubInfoScreen(Widget* owner)
    : PopupWindow(owner, PackText(kTextClubInfoTitle), &g_setupFrameSkin, &children) {
    back.SetCallback(MakeMemberCallback(this, &ClubInfoScreen::OnBack));
    back.SetWidth(kBackWidth);

    RichTextBox* box = text.GetTextBox();
    // Styles 1 and 2 join the base style given at construction. They are set before the text so
    // that its layout can use them.
    box->SetStyle(1, &kFirstTextViewStyle);
    box->SetStyle(2, &kSecondTextViewStyle);
    text.SetWidth(g_menuContentRect.iWidth);
    text.SetLinesPerPage(kLinesPerPage);
    text.SetText(PackText(kTextClubInfo));
    text.Relayout();

    // The view has its final size by now, which the column needs to put the button kGap below it.
    BoxLayout column(Point{g_menuContentRect.iX, g_menuContentRect.iY}, kLayoutVertical);
    column.AddWidget(&text);
    column.AddSpacer(kGap);
    column.AddWidget(&back);
    column.Arrange();

    SetMinimumSize(g_screenSize.iX, g_screenSize.iY);
    SetOpensWithParent(false);
    SetClosesWithParent(false);
    pBody->Relayout();
    Relayout();
    ShowImmediately(false);
}

ClubInfoScreen::~ClubInfoScreen() {}

// No game state is restored here, because the club menu opens this page without changing it.
void ClubInfoScreen::OnBack() { SetVisible(false); }
