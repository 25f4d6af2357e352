// The profile chooser of the menus: a row showing the current choice (name,
// rating, icon) that opens a drop list of the profiles on the device, and a
// button that creates a new profile through the profile editor. Choices and
// the editor's results reach the owner through ProfileListener.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "framework/widgets/box_layout.h"
#include "framework/widgets/button.h"
#include "framework/widgets/scroll_view.h"
#include "game/profile_manager.h"

class ImageWidget;
class Label;
class ProfileEditor;
class ProfileList;

// Text numbers of the list.
enum : int32_t {
    kTextProfileErrorTitle = 60,
    kTextNoPartner = 65,
    kTextNoFreeProfileSlot = 66,
    kTextNewProfileLine1 = 68,
    kTextNewProfileLine2 = 69,
};

constexpr int32_t kProfileListRows = kProfileSlots;

// What a profile list and its editor report; each takes the profile's name.
class ProfileListener {
public:
    virtual ~ProfileListener() {}
    virtual void OnProfilePicked(const String& name) { (void)name; }
    virtual void OnProfileEdited(const String& name) { (void)name; }
    virtual void OnProfileCreated(const String& name) { (void)name; }
};

// A button whose face is the icon, 5 pixels, and the name above the rating.
class ProfileRowButton : public LayoutButton {
public:
    static constexpr int32_t kDefaultWidth = 300;

    ProfileRowButton(Widget* owner, ButtonSkin* skin, Label* name, Label* rating, ImageWidget* icon);
    ~ProfileRowButton() override;

    // Lays the face out again and keeps the button's width.
    void Arrange();
    void SetRowWidth(int32_t width);

private:
    BoxLayout row;
    BoxLayout column;
};

// A drop-list row: knows its list and its index and keeps the name it shows.
class ProfileDropRow : public ProfileRowButton {
public:
    ProfileDropRow(ProfileList* list, int32_t index, Label* name, Label* rating, ImageWidget* icon);
    ~ProfileDropRow() override {}
    void OnClick() override;

    String sName;

private:
    ProfileList* const pList;
    const int32_t iIndex;
};

// The drop list: a tap on a row or the bar goes to it; anywhere else it
// closes without a choice.
class ProfileListScroller : public ScrollPanel {
public:
    explicit ProfileListScroller(const ChildList* children);
    ~ProfileListScroller() override {}
    // The whole list, rows or not, so a tap between or below them reaches
    // OnPenDown and closes it.
    bool HitTest(Point p) const override;
    void OnPenDown(Point p) override;
    void OnVisibilityChanged() override;
};

class ProfileList : public WidgetContainer {
public:
    // The drop list's size until the width is set.
    static constexpr int32_t kDropListWidth = 316;
    static constexpr int32_t kDropListHeight = 230;
    static constexpr int32_t kDropListSetHeight = 150;
    static constexpr int32_t kNewButtonExtraWidth = 25;
    static constexpr int32_t kGap = 3;

    ProfileList(Widget* owner, ProfileEditor* editor, ProfileListener* listener);
    ~ProfileList() override;

    void SetWidth(int32_t width);
    void ShowSummary(ProfileSummary summary);
    // partnerMode: the current profile is left out of the drop list.
    void Fill(bool partnerMode);
    // The top row's click: opens the drop list when anything is listed.
    void OnTopRowTapped();
    void OnRowTapped(int32_t index);
    void OnNewProfile();

    void SetEditor(ProfileEditor* editor) { pEditor = editor; }
    ProfileListener* GetListener() const { return pListener; }
    int32_t GetListedCount() const { return iListed; }
    bool IsPartnerMode() const { return bPartnerMode != 0; }

    CallbackButton* const pNewButton;
    Label* const pTopName;
    Label* const pTopRating;
    ImageWidget* const pTopIcon;
    ProfileRowButton* const pTopRow;
    ProfileListScroller* const pDropList;
    Label* apNames[kProfileListRows];
    Label* apRatings[kProfileListRows];
    ImageWidget* apIcons[kProfileListRows];
    ProfileDropRow* apRows[kProfileListRows];

private:
    struct Parts;
    ProfileList(Widget* owner, ProfileEditor* editor, ProfileListener* listener, Parts* parts);
    void Layout();

    ProfileListener* pListener;
    ProfileEditor* pEditor;
    int32_t iListed;
    uint8_t bPartnerMode;
};

// The profile manager the screens use (the global one).
ProfileManager* ScreenProfileManager();
// The picture of profile icon i (null without the sheet).
Image* ProfileIconImage(int32_t icon);
