// The exhibition setup: a game against any one of the 45 club opponents,
// picked with a slider, with the side-and-clock and commentary pages.
#pragma once

#include <cstdint>

#include "framework/widgets/button.h"
#include "framework/widgets/button_group.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/radio_button.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/widgets/scroll_bar.h"
#include "screens/setup_pages.h"
#include "screens/tab_page.h"

// Indices into the text table. The values must match the table's order, so they cannot be
// renumbered freely.
enum : int32_t {
    kTextExhibitionOpponentCaption = 268,
    kTextExhibitionOpponentTab = 269,
    kTextExhibitionTitle = 270,
    kTextExhibitionClubCaption = 271,
    kTextExhibitionStart = 347,
};

// These two belong together: 45 / 15 gives three clubs, numbered 0 to 2. The slider range and the
// arrays of opponent texts follow from the first.
constexpr int32_t kClubOpponents = 45;
constexpr int32_t kOpponentsPerClub = 15;

// Holds the widgets in a base of their own so that they exist before the window that lists them.
// The order of the members matters, because it is the order in which they are built.
struct ExhibitionWidgets {
    ExhibitionWidgets();
    CallbackButton start;
    CallbackButton back;
    RadioButton opponentTab;
    RadioButton sideTab;
    RadioButton commentaryTab;
    ButtonGroup tabGroup;
    ImageWidget portrait;
    Label opponentCaption;
    Label clubCaption;
    Label name;
    Label club;
    RichTextBox biography;
    ScrollBar slider;
    // Must stay above opponentPage, whose constructor is given this list.
    ChildList opponentChildren;
    TabPage opponentPage;
    SideAndClockPage sidePage;
    CommentaryPage commentaryPage;
    // Stays last, since it collects the addresses of the widgets and pages above.
    ChildList children;
};

// ExhibitionWidgets must remain the first base: bases are built from left to right, and
// PopupWindow is handed the child list. On destruction the window goes first and the widgets after
// it.
class ExhibitionScreen : private ExhibitionWidgets, public PopupWindow {
public:
    static constexpr int32_t kButtonWidth = 100;
    static constexpr int32_t kTabSpacing = 3;
    static constexpr int32_t kBiographyLines = 7;
    static constexpr int32_t kBiographyMargin = 20;
    static constexpr int32_t kCaptionGap = 10;
    static constexpr int32_t kBiographyGap = 5;
    static constexpr int32_t kPortraitGap = 20;
    static constexpr int32_t kSliderGap = 3;
    // Has to agree with the tab values 0 to 2 and with the page array in OnTab().
    static constexpr int32_t kPages = 3;

    explicit ExhibitionScreen(Widget* owner);
    ~ExhibitionScreen() override;

    void OnVisibilityChanged() override;
    void OnStart();
    void OnBack();
    int32_t OnTab(int32_t value);
    int32_t OnOpponent(int32_t index);

    CallbackButton& StartButton() { return start; }
    CallbackButton& BackButton() { return back; }
    ButtonGroup& TabGroup() { return tabGroup; }
    // Any number other than 0 and 1 gives the commentary tab, whereas Page() falls back to the
    // opponent page.
    RadioButton& Tab(int32_t i) { return i == 0 ? opponentTab : i == 1 ? sideTab : commentaryTab; }
    ImageWidget& Portrait() { return portrait; }
    Label& Name() { return name; }
    Label& Club() { return club; }
    Label& OpponentCaption() { return opponentCaption; }
    Label& ClubCaption() { return clubCaption; }
    RichTextBox& Biography() { return biography; }
    ScrollBar& Slider() { return slider; }
    TabPage& OpponentPage() { return opponentPage; }
    SideAndClockPage& SidePage() { return sidePage; }
    CommentaryPage& Commentary() { return commentaryPage; }
    PopupWindow& Page(int32_t i);

private:
    void LayoutOpponentPage();
};
