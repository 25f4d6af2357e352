// The setup screens of a local game: against the computer (its strength,
// the side and clock, the commentary) and against a second person on the
// same device (the partner, the side and clock, the display switches).
#pragma once

#include <cstdint>

#include "framework/widgets/button.h"
#include "framework/widgets/button_group.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/radio_button.h"
#include "framework/widgets/scroll_bar.h"
#include "screens/profile_editor.h"
#include "screens/profile_list.h"
#include "screens/setup_pages.h"
#include "screens/tab_page.h"

enum : int32_t {
    kTextStrengthRatingCaption = 233,
    kTextVsComputerTitle = 300,
    kTextVsHumanTitle = 305,
    kTextSetupStart = 347,
    kTextStrengthCaption = 399,
    kTextStrengthWeaker = 400,
    kTextStrengthStronger = 401,
    kTextStrengthTab = 403,
    kTextPartnerTab = 411,
};

// Both pictures lie in the range that UnloadMenuImages releases.
constexpr int32_t kStrengthBarImage = 139;
constexpr int32_t kStrengthScaleImage = 140;
// Layout values: the five label rectangles from 156 on (four values each)
// and the strength bar's point.
constexpr int32_t kStrengthLabelRectValue = 156;
// The point takes two values, x from 46 and y from 47.
constexpr int32_t kStrengthBarPointValue = 46;
// The slider runs from 0 to 44, one less than this count, and the bar's width is divided into this
// many steps.
constexpr int32_t kStrengthLevels = 45;

// Back, start and the three tabs of both setup screens.
struct SetupScreenWidgets {
    SetupScreenWidgets(int32_t firstTabText);
    CallbackButton back;
    CallbackButton start;
    RadioButton tabs[3];
    ButtonGroup tabGroup;
};

// Kept apart from the screen class so that these members exist before PopupWindow is built with
// the child list. Members are built in the order declared here, whatever the constructor's list
// says.
struct VsComputerWidgets : SetupScreenWidgets {
    VsComputerWidgets();
    Label weakerLabel;
    Label strengthLabel;
    Label ratingCaption;
    Label rating;
    Label strongerLabel;
    ImageWidget scale;
    ScrollBar slider;
    ImageWidget barPicture;
    ChildList barChildren;
    // Holds only the bar picture. Strength is shown by changing this container's width, not the
    // picture's.
    WidgetContainer bar;
    ChildList strengthChildren;
    TabPage strengthPage;
    SideAndClockPage sidePage;
    CommentaryPage commentaryPage;
    ChildList children;
};

// The order of the bases matters: the widgets come first because PopupWindow's constructor takes
// their child list. They are inherited privately, so other code reaches them through the accessors
// below.
class VsComputerSetupScreen : private VsComputerWidgets, public PopupWindow {
public:
    static constexpr int32_t kButtonWidth = 100;
    static constexpr int32_t kTabSpacing = 3;
    static constexpr int32_t kSliderGap = 3;
    static constexpr uint8_t kBarAlpha = 200;
    static constexpr int32_t kPages = 3;

    explicit VsComputerSetupScreen(Widget* owner);
    ~VsComputerSetupScreen() override;

    void OnVisibilityChanged() override;
    void OnBack();
    void OnStart();
    int32_t OnTab(int32_t value);
    // Called with the slider's value; anything outside 0 to 44 is clamped before it is used or
    // stored.
    int32_t OnStrength(int32_t value);

    CallbackButton& BackButton() { return back; }
    CallbackButton& StartButton() { return start; }
    ButtonGroup& TabGroup() { return tabGroup; }
    // The index is not checked and must be 0 to 2.
    RadioButton& Tab(int32_t i) { return tabs[i]; }
    ScrollBar& Slider() { return slider; }
    WidgetContainer& StrengthBar() { return bar; }
    ImageWidget& BarPicture() { return barPicture; }
    Label& RatingLabel() { return rating; }
    // In the order of their layout rectangles: texts 400, 399, 233, the rating, 401.
    Label& StrengthLabel(int32_t i);
    // 1 is the side and clock page, 2 the commentary page, and any other value gives the strength
    // page.
    PopupWindow& Page(int32_t i);

private:
    void LayoutStrengthPage();
};

struct VsHumanWidgets : SetupScreenWidgets {
    // The listener is passed through to the list; the screen passes itself.
    explicit VsHumanWidgets(ProfileListener* listener);
    ProfileList list;
    ChildList partnerChildren;
    TabPage partnerPage;
    SideAndClockPage sidePage;
    CommentaryPage commentaryPage;
    // Must stay below the list, whose address its constructor takes; it is also destroyed before
    // the list.
    ProfileEditor editor;
    ChildList children;
};

// ProfileListener comes first so that it is built before the widgets receive it, and the widgets
// come before PopupWindow, which takes their child list.
class VsHumanSetupScreen : public ProfileListener, private VsHumanWidgets, public PopupWindow {
public:
    static constexpr int32_t kButtonWidth = 100;
    static constexpr int32_t kTabSpacing = 3;
    static constexpr int32_t kListWidth = 275;
    static constexpr int32_t kPages = 3;

    explicit VsHumanSetupScreen(Widget* owner);
    ~VsHumanSetupScreen() override;

    void OnVisibilityChanged() override;
    void OnBack();
    void OnStart();
    int32_t OnTab(int32_t value);

    void OnProfilePicked(const String& name) override;
    void OnProfileCreated(const String& name) override;

    CallbackButton& BackButton() { return back; }
    CallbackButton& StartButton() { return start; }
    ButtonGroup& TabGroup() { return tabGroup; }
    RadioButton& Tab(int32_t i) { return tabs[i]; }
    ProfileList& List() { return list; }
    ProfileEditor& Editor() { return editor; }
    PopupWindow& Page(int32_t i);

private:
    // Shared by picking and creating a profile: stores the name as partner and refreshes the
    // summary, or does nothing without a profile manager.
    void TakePartner(const String& name);
};
