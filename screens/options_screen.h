// The options window: window animation, sound, and the current profile's
// board preferences, on three tabbed pages. Every change is written into
// the save block at once; sound switches and volumes act at once, the rest
// reaches the game when the window closes (which also saves).
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "framework/widgets/button.h"
#include "framework/widgets/button_group.h"
#include "framework/widgets/label.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/radio_button.h"
#include "framework/widgets/scroll_bar.h"
#include "framework/widgets/toggle_button.h"
#include "screens/tab_page.h"

// Text numbers of the window.
enum : int32_t {
    kTextOptionsOk = 6,
    kTextViewFlat = 239,
    kTextViewPerspective = 240,
    kTextAnimatePanels = 241,
    kTextBoardPage = 242,
    kTextBoardStyleCaption = 243,
    kTextDisplayOption = 245,
    kTextMoveAnimationOff = 246,
    kTextBoardStyle1 = 247,
    kTextMoveAnimationCaption = 248,
    kTextMusic = 249,
    kTextBoardStyle0 = 251,
    kTextMoveAnimationOn = 252,
    kTextSound = 254,
    kTextSoundPage = 255,
    kTextBoardStyle2 = 256,
    kTextDisplayPage = 258,
    kTextOptionsTitle = 259,
    kTextViewCaption = 260,
    kTextNotation0 = 353,
    kTextNotation1 = 363,
    kTextNotationCaption = 370,
    kTextSpeedSlowest = 385,  // 385-389, slowest first
    kTextSpeedFastest = 389,
};

constexpr int32_t kOptionsSliderLength = 130;
constexpr int32_t kOkButtonWidth = 100;
// The move-animation slider, in milliseconds: slow on the left.
constexpr int32_t kSpeedSliderStart = 1000;
constexpr int32_t kSpeedSliderEnd = 10;
constexpr int32_t kSpeedSliderStep = 50;
constexpr int32_t kOptionsPageCount = 3;

// The widgets exist before the window that lists them.
struct OptionsWidgets {
    OptionsWidgets();
    CallbackButton okButton;
    ToggleButton animatePanelsToggle;
    ToggleButton displayToggle;  // wired, but on no page
    TabPage page1;
    ToggleButton musicToggle;
    ScrollBar musicSlider;
    ScrollBar soundSlider;
    ToggleButton soundToggle;
    TabPage page2;
    ButtonGroup viewGroup;
    ButtonGroup styleGroup;
    ButtonGroup notationGroup;
    ButtonGroup animateGroup;
    Label animateCaption;
    RadioButton animateOff;
    RadioButton animateOn;
    Label styleCaption;
    RadioButton style2;
    RadioButton style0;
    RadioButton style1;
    Label viewCaption;
    RadioButton viewFlat;
    RadioButton viewPerspective;
    Label notationCaption;
    RadioButton notation0;
    RadioButton notation1;
    ScrollBar speedSlider;
    Label speedLabel;
    TabPage page3;
    RadioButton tabs[kOptionsPageCount];
    ButtonGroup tabGroup;
    ChildList children;
};

class OptionsScreen : private OptionsWidgets, public PopupWindow {
public:
    // width and height: the smallest size; a width of 0 lets the window
    // take the size of its contents. showOk: the in-game copy closes by
    // its own button.
    OptionsScreen(Widget* owner, int32_t width, int32_t height, bool showOk);
    ~OptionsScreen() override;

    void OnVisibilityChanged() override;
    void Refresh();
    static String SpeedText(int32_t ms);

    // Control callbacks; each accepts.
    int32_t OnTab(int32_t page);
    int32_t OnAnimatePanels(int32_t on);
    int32_t OnDisplay(int32_t on);
    int32_t OnMusic(int32_t on);
    int32_t OnSound(int32_t on);
    int32_t OnMusicVolume(int32_t value);
    int32_t OnSoundVolume(int32_t value);
    int32_t OnSpeed(int32_t value);
    int32_t OnAnimateMoves(int32_t value);
    int32_t OnStyle(int32_t value);
    int32_t OnView(int32_t value);
    int32_t OnNotation(int32_t value);
    void OnOk();

    CallbackButton& OkButton() { return okButton; }
    ToggleButton& AnimatePanelsToggle() { return animatePanelsToggle; }
    ToggleButton& DisplayToggle() { return displayToggle; }
    ToggleButton& MusicToggle() { return musicToggle; }
    ToggleButton& SoundToggle() { return soundToggle; }
    ScrollBar& MusicSlider() { return musicSlider; }
    ScrollBar& SoundSlider() { return soundSlider; }
    ScrollBar& SpeedSlider() { return speedSlider; }
    Label& SpeedLabel() { return speedLabel; }
    ButtonGroup& ViewGroup() { return viewGroup; }
    ButtonGroup& StyleGroup() { return styleGroup; }
    ButtonGroup& NotationGroup() { return notationGroup; }
    ButtonGroup& AnimateGroup() { return animateGroup; }
    ButtonGroup& TabGroup() { return tabGroup; }
    RadioButton& Tab(int32_t i) { return tabs[i]; }
    TabPage& Page(int32_t i) { return i == 0 ? page1 : i == 1 ? page2 : page3; }

private:
    void SetUpPage1();
    void SetUpPage2();
    void SetUpPage3();
    void LayOut(int32_t width, int32_t height);

    // Set while the window is open, so only a real close applies and saves.
    uint8_t bShown;
};
