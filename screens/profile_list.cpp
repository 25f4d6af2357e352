/*
 * Runs the profile chooser: a top row with the current choice, a drop list of profiles and a
 * button for a new one. A tap on the top row refills the list from the profile manager and shows
 * it below the row; a tap on a listed row hides the list and hands that row's name to the
 * listener. The top row is not changed by the pick itself, so the owner has to answer with
 * ShowSummary. Widgets are created without an owner, carried into the constructor by a helper
 * struct and deleted by the list's destructor.
 */
#include "screens/profile_list.h"

#include "framework/graphics/colour.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/message_box.h"
#include "framework/widgets/scroll_bar.h"
#include "screens/drop_down.h"
#include "screens/portraits.h"
#include "screens/profile_editor.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

constexpr int32_t kIconGap = 5;
constexpr int32_t kOk = 6;

// Gives an empty string when no text catalogue is set, so widgets can be built without one.
String Text(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

ImageWidget* NewIcon() {
    ImageWidget* icon = new ImageWidget(nullptr, Point{0, 0}, nullptr);
    icon->SetKeyColour(kColourNone);
    return icon;
}

// The face widgets only show; taps belong to the button under them.
void IgnorePen(Widget* a, Widget* b, Widget* c) {
    a->SetIgnoresPen(true);
    b->SetIgnoresPen(true);
    c->SetIgnoresPen(true);
}

// Resizes the icon to its new picture, so the caller must run Arrange on the row afterwards;
// ShowSummary and Fill both do.
void ShowInRow(const ProfileSummary& s, Label* name, Label* rating, ImageWidget* icon) {
    name->SetText(s.name);
    rating->SetText(String(s.iRating));
    icon->SetImage(ProfileIconImage(s.iIconId));
    icon->SizeToImage();
}

}  // namespace

ProfileManager* ScreenProfileManager() { return g_pProfileManager; }

Image* ProfileIconImage(int32_t icon) { return GetPortraitImage(GetProfileIcon(icon)); }

// ---- ProfileRowButton

ProfileRowButton::ProfileRowButton(Widget* owner, ButtonSkin* skin, Label* name, Label* rating, ImageWidget* icon)
    : LayoutButton(owner, skin), row(kLayoutHorizontal), column(kLayoutVertical) {
    // The row layout holds a pointer to the column layout; both are members of the button, so they
    // live equally long.
    IgnorePen(name, rating, icon);
    row.AddWidgetAligned(icon, kAlignVCenter);
    row.AddSpacer(kIconGap);
    column.AddWidget(name);
    column.AddWidget(rating);
    row.AddLayoutAligned(&column, kAlignVCenter);
    Arrange();
    SetWidth(kDefaultWidth);
}

// Members are destroyed before the base class, so the base must drop its pointer to row while row
// still exists.
ProfileRowButton::~ProfileRowButton() {
    // The layouts only point at widgets their owner frees.
    SetLayout(nullptr);
}

void ProfileRowButton::Arrange() {
    // Read the width first, because the layout set below may resize the button to its face. The
    // skin's left and right outer margins come off before it is given back: a width of 300 with
    // margins of 4 and 6 becomes SetWidth(290). A width of 0 is not restored.
    const int32_t width = GetOwnRect().iWidth;
    row.Arrange();
    SetLayout(&row);
    if (width > 0) SetWidth(width - (pSkin != nullptr ? pSkin->outerMargins.iLeft + pSkin->outerMargins.iRight : 0));
    // Setting the position the button already has makes its face widgets move to their places on
    // it.
    SetPosition(Point{GetRect().iX, GetRect().iY});
}

void ProfileRowButton::SetRowWidth(int32_t width) {
    SetWidth(width);
    SetPosition(Point{GetRect().iX, GetRect().iY});
}

// ---- ProfileDropRow

ProfileDropRow::ProfileDropRow(ProfileList* list, int32_t index, Label* name, Label* rating, ImageWidget* icon)
    : ProfileRowButton(nullptr, &g_profileRowSkin, name, rating, icon), pList(list), iIndex(index) {}

void ProfileDropRow::OnClick() {
    if (pList != nullptr) pList->OnRowTapped(iIndex);
}

// ---- ProfileListScroller

ProfileListScroller::ProfileListScroller(const ChildList* children)
    : ScrollPanel(nullptr, nullptr, &g_scrollBarLook, children) {}

// The point is brought into the coordinates of the list's own rectangle by taking off the parent's
// content origin: with an origin of (10, 20), the point (110, 70) is tested as (100, 50). Without
// a parent it is tested as it comes.
bool ProfileListScroller::HitTest(Point p) const {
    const Point origin = pParent != nullptr ? pParent->GetContentOrigin() : Point{0, 0};
    return RectContainsXY(GetRect(), p.iX - origin.iX, p.iY - origin.iY);
}

// Hiding the list here tells the listener nothing, so the current choice stays.
void ProfileListScroller::OnPenDown(Point p) {
    if (ChildAtPoint(p) != nullptr) {
        ScrollPanel::OnPenDown(p);
    } else {
        SetVisible(false);
    }
}

void ProfileListScroller::OnVisibilityChanged() {
    if (IsVisible()) SetFocus();
}

// ---- ProfileList

struct ProfileList::Parts {
    // The base class needs the finished child list before the members of ProfileList can be set,
    // so the widgets are made here and their pointers copied over afterwards.
    Parts() {
        newButton = new CallbackButton(nullptr, &g_backButtonSkin);
        topName = new Label(nullptr, &kValueStyle);
        topRating = new Label(nullptr, String(u"1532"), &kSetupLabelStyle);
        topIcon = NewIcon();
        topRow = new ProfileRowButton(nullptr, &g_dropDownButtonSkin, topName, topRating, topIcon);
        // The row button stands before the labels and icon that lie on it. The count passed below
        // must match this array.
        Widget* children[] = {topRow, topName, topRating, topIcon, newButton};
        list.InitFromArray(children, 5);
    }
    CallbackButton* newButton;
    Label* topName;
    Label* topRating;
    ImageWidget* topIcon;
    ProfileRowButton* topRow;
    ChildList list;
};

namespace {

// The drop list's rows, each button before the widgets drawn on it.
struct DropRows {
    explicit DropRows(ProfileList* owner) {
        // Four entries for each row: row 2 takes entries 8 to 11.
        Widget* all[4 * kProfileListRows];
        int32_t n = 0;
        for (int32_t i = 0; i < kProfileListRows; ++i) {
            names[i] = new Label(nullptr, &kValueStyle);
            ratings[i] = new Label(nullptr, String(u"1532"), &kSetupLabelStyle);
            icons[i] = NewIcon();
            rows[i] = new ProfileDropRow(owner, i, names[i], ratings[i], icons[i]);
            all[n++] = rows[i];
            all[n++] = names[i];
            all[n++] = ratings[i];
            all[n++] = icons[i];
        }
        list.InitFromArray(all, n);
    }
    Label* names[kProfileListRows];
    Label* ratings[kProfileListRows];
    ImageWidget* icons[kProfileListRows];
    ProfileDropRow* rows[kProfileListRows];
    ChildList list;
};

}  // namespace

ProfileList::ProfileList(Widget* owner, ProfileEditor* editor, ProfileListener* listener)
    : ProfileList(owner, editor, listener, new Parts()) {}

ProfileList::ProfileList(Widget* owner, ProfileEditor* editor, ProfileListener* listener, Parts* parts)
    : WidgetContainer(owner, kEmptyRect, &parts->list),
      pNewButton(parts->newButton),
      pTopName(parts->topName),
      pTopRating(parts->topRating),
      pTopIcon(parts->topIcon),
      pTopRow(parts->topRow),
      pDropList([this] {
          // The helper dies at the end of this lambda, but its widgets live on through the
          // pointers copied here. The four arrays are declared after pDropList and have no
          // initializers, so what is written now stays; giving them initializers would wipe it.
          DropRows rows(this);
          for (int32_t i = 0; i < kProfileListRows; ++i) {
              apNames[i] = rows.names[i];
              apRatings[i] = rows.ratings[i];
              apIcons[i] = rows.icons[i];
              apRows[i] = rows.rows[i];
          }
          return new ProfileListScroller(&rows.list);
      }()),
      pListener(listener),
      pEditor(editor),
      iListed(0),
      bPartnerMode(0) {
    delete parts;
    pTopRow->SetCallback(MakeMemberCallback(this, &ProfileList::OnTopRowTapped));
    pNewButton->SetCaptionLines(Text(kTextNewProfileLine1), Text(kTextNewProfileLine2));
    pNewButton->SetCallback(MakeMemberCallback(this, &ProfileList::OnNewProfile));
    pDropList->SetVisible(false);
    pDropList->SetRect(Rect{0, 0, kDropListWidth, kDropListHeight});

    // The captions must be set before this, since the extra width is added to the width that
    // Relayout produces.
    pNewButton->Relayout();
    pNewButton->SetWidth(pNewButton->GetRect().iWidth + kNewButtonExtraWidth);
    pNewButton->SetHeight(pTopRow->GetOwnRect().iHeight);
    Layout();
    Fill(false);
}

// The drop list was given no owner, so it is deleted here with the rest. Each button goes before
// the labels and icon its layouts point at.
ProfileList::~ProfileList() {
    delete pDropList;
    for (int32_t i = 0; i < kProfileListRows; ++i) {
        delete apRows[i];
        delete apNames[i];
        delete apRatings[i];
        delete apIcons[i];
    }
    delete pTopRow;
    delete pTopName;
    delete pTopRating;
    delete pTopIcon;
    delete pNewButton;
}

void ProfileList::SetWidth(int32_t width) {
    // The rows get what the new-profile button and the gap leave: a width of 400 with a button of
    // 125 gives 400 - 128 = 272, and a drop list 284 wide. The button must have its final width by
    // now.
    const int32_t rowWidth = width - (pNewButton->GetRect().iWidth + kGap);
    pTopRow->SetRowWidth(rowWidth);
    for (ProfileDropRow* row : apRows) row->SetRowWidth(rowWidth);
    pDropList->SetRect(Rect{pDropList->GetRect().iX, pDropList->GetRect().iY, rowWidth + 12, kDropListSetHeight});
    Layout();
}

void ProfileList::Layout() {
    BoxLayout top(kLayoutHorizontal);
    top.AddWidget(pTopRow);
    top.AddSpacer(kGap);
    top.AddWidgetAligned(pNewButton, kAlignBottom);
    top.Arrange();
    // The button moved; its face follows.
    pTopRow->SetPosition(Point{pTopRow->GetRect().iX, pTopRow->GetRect().iY});

    BoxLayout rows(kLayoutVertical);
    for (ProfileDropRow* row : apRows) rows.AddWidget(row);
    rows.Arrange();
    // As with the top row, the faces follow only once each row's position is set again.
    for (ProfileDropRow* row : apRows) row->SetPosition(Point{row->GetRect().iX, row->GetRect().iY});
    Relayout();
}

void ProfileList::ShowSummary(ProfileSummary summary) {
    if (summary.name.IsEmpty()) {
        // No partner yet: say what the row is for rather than a blank name
        // with a rating of 0.
        pTopName->SetText(Text(kTextNoPartner));
        pTopRating->SetText(String());
        pTopIcon->SetImage(nullptr);
        // With no size the icon takes no room beside the text.
        pTopIcon->SetSize(Point{0, 0});
    } else {
        ShowInRow(summary, pTopName, pTopRating, pTopIcon);
    }
    // The texts and icon may have changed size, so the face is laid out again.
    pTopRow->Arrange();
}

void ProfileList::Fill(bool partnerMode) {
    bPartnerMode = partnerMode ? 1 : 0;
    ProfileSummaryArray all(32), summaries(32);
    ProfileManager* manager = ScreenProfileManager();
    if (manager != nullptr) manager->ListProfiles(&all, partnerMode);
    // Without a manager the array stays empty and the body, which uses the manager, is not
    // reached.
    for (int32_t i = 0; i < all.Count(); ++i) {
        // The default profile lives in slot 0, and a partner slot of 0 means
        // none: it cannot be a partner, so it is not offered as one.
        if (partnerMode && manager->FindProfile(all[i].name) == 0) continue;
        summaries.Append(all[i]);
    }
    // Profiles beyond the last row are left out.
    const int32_t count = summaries.Count() < kProfileListRows ? summaries.Count() : kProfileListRows;
    for (int32_t i = 0; i < kProfileListRows; ++i) {
        const bool shown = i < count;
        if (shown) {
            ShowInRow(summaries[i], apNames[i], apRatings[i], apIcons[i]);
            // The tap is reported by name, so the row keeps the name it shows; OnRowTapped reads
            // it from here.
            apRows[i]->sName = summaries[i].name;
            apRows[i]->Arrange();
        }
        // Labels and icon are children of the list beside their button, not inside it, so all four
        // are switched together.
        apRows[i]->SetVisible(shown);
        apNames[i]->SetVisible(shown);
        apRatings[i]->SetVisible(shown);
        apIcons[i]->SetVisible(shown);
    }
    pDropList->Refresh();
    iListed = count;
}

void ProfileList::OnTopRowTapped() {
    // Each opening starts at the top of the list, with rows read afresh so that profiles added or
    // removed since then are right.
    pDropList->GetVerticalBar()->SetValue(0);
    Fill(bPartnerMode != 0);
    const Rect visible = pTopRow->GetRect();
    const Point own = pTopRow->GetPosition();
    // The top row's visible rectangle may start away from its position, so that offset is added to
    // the absolute position. With an absolute position of (50, 80), an offset of (4, 6) and a
    // height of 40, the list opens at (54, 126).
    const Point at = pTopRow->GetAbsolutePosition() + Point{visible.iX - own.iX, visible.iY - own.iY};
    const Rect drop = pDropList->GetRect();
    pDropList->SetRect(Rect{at.iX, at.iY + visible.iHeight, drop.iWidth, drop.iHeight});
    if (iListed < 1) return;
    // An installed presenter shows the list, which has no parent of its own; otherwise it is just
    // made visible.
    if (OverlayPresenter show = GetOverlayPresenter()) {
        show(pDropList);
    } else {
        pDropList->SetVisible(true);
    }
}

void ProfileList::OnRowTapped(int32_t index) {
    if (index < 0 || index >= kProfileListRows) return;
    // A copy: the listener may refill the rows.
    const String name = apRows[index]->sName;
    // Close first, so the listener runs with the list already hidden.
    pDropList->SetVisible(false);
    if (pListener != nullptr) pListener->OnProfilePicked(name);
}

void ProfileList::OnNewProfile() {
    ProfileManager* manager = ScreenProfileManager();
    // A missing manager is handled like one without a free slot: the editor stays shut and the
    // message appears.
    if (manager != nullptr && manager->HasFreeSlot()) {
        if (pEditor != nullptr) pEditor->Open(ProfileEditor::kModeNew);
        return;
    }
    if (g_pMessageBox == nullptr) return;
    g_pMessageBox->Reset();
    g_pMessageBox->SetTitle(Text(kTextProfileErrorTitle));
    g_pMessageBox->SetText(Text(kTextNoFreeProfileSlot));
    g_pMessageBox->SetConfirmButton(Text(kOk), nullptr);
    g_pMessageBox->Open();
}
