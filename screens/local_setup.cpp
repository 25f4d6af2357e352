/*
 * Builds and runs the two setup screens for a local game, each with three tab pages and a back and
 * a start button. Both constructors wire the callbacks, initialise the pages and pass them to
 * LayoutSetupScreen, which leaves everything hidden. When a screen becomes visible it reloads the
 * stored choice from the profile manager and selects the first tab. Strength and partner are
 * written back as soon as they change, so start only has to switch the game state. Without a
 * profile manager the screens still open, but those choices are not stored.
 */
#include "screens/local_setup.h"

#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/layout.h"
#include "framework/widgets/box_layout.h"
#include "game/game_settings.h"
#include "game/opponent.h"
#include "game/profile_manager.h"
#include "screens/game_state_machine.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

constexpr int32_t kTextBack = 195;
constexpr int32_t kTextSideAndClockTab = 374;
constexpr int32_t kTextCommentaryTab = 366;
constexpr int32_t kSideFlags = 7;
// 31 sets the five lowest bits; the 28 used for two people is the same without the lowest two.
constexpr int32_t kComputerCommentaryFlags = 31;
// Two people at one device get no commentary level, only the display switches.
constexpr int32_t kHumanCommentaryFlags = 28;

String PackText(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

Image* PackImage(int32_t index) { return g_pImages != nullptr ? g_pImages->Get(index) : nullptr; }

void SetState(int32_t state) {
    if (g_pGameStateMachine != nullptr) g_pGameStateMachine->SetState(state);
}

// A rectangle takes four values in a row: 156 gives x from 156, y from 157, width from 158 and
// height from 159.
Rect LayoutRect(int32_t value) {
    return Rect{GetLayoutValue(value), GetLayoutValue(value + 1), GetLayoutValue(value + 2),
                GetLayoutValue(value + 3)};
}

// Collects the digits from the last to the first, then copies them out reversed: -305 gives 5, 0,
// 3 and ends as "-305". Zero still yields one digit because the loop tests at its end.
String Decimal(int32_t value) {
    char16_t digits[16];
    int32_t n = 0;
    const bool negative = value < 0;
    // Negating as unsigned also works for the lowest int32_t, whose positive counterpart does not
    // fit the signed type.
    uint32_t v = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[n++] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v != 0 && n < 15);
    char16_t text[18];
    int32_t k = 0;
    if (negative) text[k++] = u'-';
    while (n > 0) text[k++] = digits[--n];
    text[k] = 0;
    return String(text);
}

// Tab row on top, back and start in a row as wide as the first page at the
// bottom; the pages hang from the first tab's bottom edge.
void LayoutSetupScreen(PopupWindow& screen, SetupScreenWidgets& w, PopupWindow* const* pages, int32_t count) {
    // The pages are laid out first because the button row below takes its width from the first
    // one.
    for (int32_t i = 0; i < count; ++i) {
        pages[i]->SetMinimumSize(g_contentWidth.iX, g_contentWidth.iY);
        pages[i]->pBody->Relayout();
        pages[i]->Relayout();
    }
    BoxLayout buttons(Rect{0, 0, pages[0]->GetRect().iWidth, 0}, kLayoutHorizontal);
    buttons.AddWidget(&w.back);
    buttons.AddWidget(&w.start);
    BoxLayout column(g_menuContentRect, kLayoutVertical);
    column.iDefaultAlignment = kAlignLeft;
    column.AddLayout(&w.tabGroup);
    column.AddLayout(&buttons);
    column.Arrange();

    // Read only after the column is arranged, since that is what places the tabs.
    const Rect tab = w.tabs[0].GetRect();
    for (int32_t i = 0; i < count; ++i) {
        // The tab choice shows a page; opening with the screen would bring
        // every page back when the opening animation shows the contents.
        pages[i]->SetOpensWithParent(false);
        // One pixel up, so that the page overlaps the tab's bottom edge: a tab at y 40 with height
        // 20 puts the page at 59.
        pages[i]->SetPosition(Point{tab.iX, tab.iY + tab.iHeight - 1});
        pages[i]->ShowImmediately(false);
    }
    screen.SetMinimumSize(g_screenSize.iX, g_screenSize.iY);
    screen.SetOpensWithParent(false);
    screen.SetClosesWithParent(false);
    screen.pBody->Relayout();
    screen.Relayout();
    screen.ShowImmediately(false);
}

}  // namespace

SetupScreenWidgets::SetupScreenWidgets(int32_t firstTabText)
    : back(nullptr, PackText(kTextBack), &g_backButtonSkin),
      start(nullptr, PackText(kTextSetupStart), &g_startButtonSkin),
      tabs{{nullptr, &g_tabSelectedSkin, &g_tabNormalSkin, PackText(firstTabText)},
           {nullptr, &g_tabSelectedSkin, &g_tabNormalSkin, PackText(kTextSideAndClockTab)},
           {nullptr, &g_tabSelectedSkin, &g_tabNormalSkin, PackText(kTextCommentaryTab)}},
      tabGroup(kGroupExclusive) {
    // The value of a tab is the index of its page. OnTab receives it and hands it to ShowOnlyPage,
    // so tabs and page arrays must keep the same order.
    for (int32_t i = 0; i < 3; ++i) tabs[i].SetValueAndGroup(i, &tabGroup);
    tabGroup.iDirection = kLayoutHorizontal;
    tabGroup.iSpacing = 3;
    back.SetWidth(100);
    start.SetWidth(100);
}

// Each child list takes the addresses of members of this struct, so a new widget has to be a
// member here and be entered in the list of its page. The rating text is only a start value that
// OnStrength replaces.
VsComputerWidgets::VsComputerWidgets()
    : SetupScreenWidgets(kTextStrengthTab),
      weakerLabel(nullptr, PackText(kTextStrengthWeaker), &kSetupLabelStyle),
      strengthLabel(nullptr, PackText(kTextStrengthCaption), &kSetupLabelStyle),
      ratingCaption(nullptr, PackText(kTextStrengthRatingCaption), &kSetupLabelStyle),
      rating(nullptr, String(u"2800"), &kValueStyle),
      strongerLabel(nullptr, PackText(kTextStrengthStronger), &kSetupLabelStyle),
      scale(nullptr, Point{0, 0}, PackImage(kStrengthScaleImage)),
      slider(nullptr, g_sliderLength.iWidth, &g_sliderLook, 0, kStrengthLevels - 1),
      barPicture(nullptr, Point{0, 0}, PackImage(kStrengthBarImage)),
      barChildren{&barPicture},
      bar(nullptr, Rect{0, 0, 0, 0}, &barChildren),
      strengthChildren{&weakerLabel, &strengthLabel, &ratingCaption, &rating, &strongerLabel,
                       &scale,       &slider,        &bar},
      strengthPage(nullptr, PackText(kTextStrengthTab), &g_tabPageFrameSkin, &strengthChildren),
      sidePage(nullptr),
      commentaryPage(nullptr),
      children{&back, &start, &tabs[0], &tabs[1], &tabs[2], &strengthPage, &sidePage, &commentaryPage} {}

// The widgets' base is built before PopupWindow, so the child list is complete when it is passed
// on.
VsComputerSetupScreen::VsComputerSetupScreen(Widget* owner)
    : PopupWindow(owner, PackText(kTextVsComputerTitle), &g_setupFrameSkin, &children) {
    back.SetCallback(MakeMemberCallback(this, &VsComputerSetupScreen::OnBack));
    start.SetCallback(MakeMemberCallback(this, &VsComputerSetupScreen::OnStart));
    tabGroup.SetCallback(MakeMemberCallback(this, &VsComputerSetupScreen::OnTab));
    slider.SetCallback(MakeMemberCallback(this, &VsComputerSetupScreen::OnStrength));
    sidePage.Init(kSideFlags);
    commentaryPage.Init(kComputerCommentaryFlags);
    LayoutStrengthPage();
    PopupWindow* pages[kPages] = {&strengthPage, &sidePage, &commentaryPage};
    // The same object is passed twice, once as the window and once as the holder of the shared
    // buttons and tabs.
    LayoutSetupScreen(*this, *this, pages, kPages);
}

VsComputerSetupScreen::~VsComputerSetupScreen() {}

PopupWindow& VsComputerSetupScreen::Page(int32_t i) {
    if (i == 1) return sidePage;
    if (i == 2) return commentaryPage;
    return strengthPage;
}

Label& VsComputerSetupScreen::StrengthLabel(int32_t i) {
    Label* labels[5] = {&weakerLabel, &strengthLabel, &ratingCaption, &rating, &strongerLabel};
    // An index outside 0 to 4 falls back to the first label.
    return *labels[i >= 0 && i < 5 ? i : 0];
}

void VsComputerSetupScreen::LayoutStrengthPage() {
    for (int32_t i = 0; i < 5; ++i) {
        // Label i uses the four values from 156 + 4 * i: the rating, label 3, is centred in the
        // rectangle from 168 to 171.
        BoxLayout place(LayoutRect(kStrengthLabelRectValue + 4 * i), kLayoutVertical);
        place.AddWidgetAligned(&StrengthLabel(i), kAlignHCenter | kAlignVCenter);
        place.Arrange();
    }
    scale.SetKeyColour(kColourNone);
    scale.SizeToImage();
    slider.SetLength(g_sliderLength.iWidth);
    BoxLayout stack(Point{0, 0}, kLayoutVertical);
    stack.iDefaultAlignment = kAlignLeft;
    stack.AddWidget(&scale);
    stack.AddSpacer(kSliderGap);
    stack.AddWidget(&slider);
    stack.Arrange();

    // The container's width clips the bar picture.
    barPicture.SetKeyColour(kColourNone);
    barPicture.SizeToImage();
    barPicture.SetAlpha(kBarAlpha);
    const Rect picture = barPicture.GetOwnRect();
    // Starts at the picture's full width; OnStrength later changes only the width and keeps this
    // position.
    bar.SetRect(Rect{GetLayoutValue(kStrengthBarPointValue), GetLayoutValue(kStrengthBarPointValue + 1),
                     picture.iWidth, picture.iHeight});
}

// Does nothing when the screen is being hidden. On showing, the slider takes the opponent stored
// for the current game mode, or for the mode against the computer if there are no game settings.
void VsComputerSetupScreen::OnVisibilityChanged() {
    if (!IsVisible()) return;
    ProfileManager* manager = ScreenProfileManager();
    const int32_t mode = g_pGameSettings != nullptr ? g_pGameSettings->iGameMode : kGameModeVsComputer;
    if (manager != nullptr) slider.SetValue(manager->GetModeSettings(mode).iOpponent);
    tabGroup.SelectValue(0);
}

void VsComputerSetupScreen::OnBack() {
    SetState(kGameStateMenuNewGameLocal);
    SetVisible(false);
}

// Passes no parameter: OnStrength has already stored the chosen opponent in the mode's settings.
void VsComputerSetupScreen::OnStart() { SetState(kGameStateStartNewGameLocalVSComputer); }

int32_t VsComputerSetupScreen::OnTab(int32_t value) {
    PopupWindow* pages[kPages] = {&strengthPage, &sidePage, &commentaryPage};
    ShowOnlyPage(pages, kPages, value);
    return 1;
}

// Brings the bar, the rating and the stored settings in line with one slider value. The bar and
// the rating change even when there is no profile manager to store the choice.
int32_t VsComputerSetupScreen::OnStrength(int32_t value) {
    // The slider keeps its value in range; a damaged stored value never
    // reaches a record past the club's.
    if (value < 0) value = 0;
    if (value >= kStrengthLevels) value = kStrengthLevels - 1;
    const Rect picture = barPicture.GetOwnRect();
    const Rect r = bar.GetOwnRect();
    // The width comes from the picture, as the bar itself may already be narrowed. For a picture
    // 225 wide, value 8 gives 9 * 225 / 45 = 45, and value 44 gives the full 225. Multiplying
    // first avoids losing the remainder when the width is no multiple of 45.
    bar.SetRect(Rect{r.iX, r.iY, (value + 1) * picture.iWidth / kStrengthLevels, r.iHeight});

    LoadedOpponent opponent;
    // If the record cannot be loaded, the fallback opponent supplies the rating shown.
    if (!LoadedOpponent::Load(&opponent, value)) LoadedOpponent::SetFallback(&opponent);
    rating.SetText(Decimal(opponent.record.iRating));

    if (ProfileManager* manager = ScreenProfileManager()) {
        const int32_t mode = g_pGameSettings != nullptr ? g_pGameSettings->iGameMode : kGameModeVsComputer;
        // The whole record is read, changed in one field and written back, so the mode's other
        // settings survive. The clamp above keeps the value within 0 to 44, which fits the
        // narrower type.
        ModeSettings settings = manager->GetModeSettings(mode);
        settings.iOpponent = static_cast<int16_t>(value);
        manager->SetModeSettings(mode, settings);
    }
    return 1;
}

// The editor needs the list's address when it is built, and the list needs the editor's, so the
// second link is made in the body once both exist.
VsHumanWidgets::VsHumanWidgets(ProfileListener* listener)
    : SetupScreenWidgets(kTextPartnerTab),
      list(nullptr, nullptr, listener),
      partnerChildren{&list},
      partnerPage(nullptr, PackText(kTextPartnerTab), &g_tabPageFrameSkin, &partnerChildren),
      sidePage(nullptr),
      commentaryPage(nullptr),
      editor(nullptr, &list, g_screenSize, Rect{0, 0, g_menuContentRect.iWidth, g_menuContentRect.iHeight}),
      children{&back, &start, &tabs[0], &tabs[1], &tabs[2], &partnerPage, &sidePage, &commentaryPage, &editor} {
    list.SetEditor(&editor);
}

// ProfileListener is the first base and therefore already built when this is handed to the list as
// its listener.
VsHumanSetupScreen::VsHumanSetupScreen(Widget* owner)
    : VsHumanWidgets(this), PopupWindow(owner, PackText(kTextVsHumanTitle), &g_setupFrameSkin, &children) {
    back.SetCallback(MakeMemberCallback(this, &VsHumanSetupScreen::OnBack));
    start.SetCallback(MakeMemberCallback(this, &VsHumanSetupScreen::OnStart));
    tabGroup.SetCallback(MakeMemberCallback(this, &VsHumanSetupScreen::OnTab));
    sidePage.Init(kSideFlags);
    commentaryPage.Init(kHumanCommentaryFlags);
    // Filled before its width is set and the page arranged, so the layout works on a list with its
    // entries.
    list.Fill(true);
    list.SetWidth(kListWidth);
    BoxLayout page(Point{0, 0}, kLayoutVertical);
    page.AddWidget(&list);
    page.Arrange();
    PopupWindow* pages[kPages] = {&partnerPage, &sidePage, &commentaryPage};
    LayoutSetupScreen(*this, *this, pages, kPages);
    editor.ShowImmediately(false);
}

VsHumanSetupScreen::~VsHumanSetupScreen() {}

PopupWindow& VsHumanSetupScreen::Page(int32_t i) {
    if (i == 1) return sidePage;
    if (i == 2) return commentaryPage;
    return partnerPage;
}

// Refills the list on each showing and displays the stored partner's summary. Without a manager
// the list keeps what it had, but the first tab is selected all the same.
void VsHumanSetupScreen::OnVisibilityChanged() {
    if (!IsVisible()) return;
    if (ProfileManager* manager = ScreenProfileManager()) {
        list.Fill(true);
        list.ShowSummary(manager->GetPartnerSummary());
    }
    tabGroup.SelectValue(0);
}

void VsHumanSetupScreen::OnBack() {
    SetState(kGameStateMenuNewGameLocal);
    SetVisible(false);
}

void VsHumanSetupScreen::OnStart() { SetState(kGameStateStartNewGameLocalVSHuman); }

int32_t VsHumanSetupScreen::OnTab(int32_t value) {
    PopupWindow* pages[kPages] = {&partnerPage, &sidePage, &commentaryPage};
    ShowOnlyPage(pages, kPages, value);
    return 1;
}

// The partner is set first because the summary is then read back from the manager and must
// describe the new one.
void VsHumanSetupScreen::TakePartner(const String& name) {
    ProfileManager* manager = ScreenProfileManager();
    if (manager == nullptr) return;
    manager->SetPartner(name);
    list.ShowSummary(manager->GetPartnerSummary());
}

void VsHumanSetupScreen::OnProfilePicked(const String& name) { TakePartner(name); }

// A newly created profile becomes the partner at once, just like one picked from the list.
void VsHumanSetupScreen::OnProfileCreated(const String& name) { TakePartner(name); }
