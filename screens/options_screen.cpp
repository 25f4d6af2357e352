/*
 * Builds the options window and keeps its controls in step with the options held by the profile
 * manager. The constructor wires and arranges the three pages one by one, then LayOut stacks them
 * in one place and leaves them hidden. Showing the window loads the stored values through Refresh
 * and selects the first tab. A control callback reads the whole stored record, changes one field
 * and writes the record back; some also act on the sound, the music or another control. Hiding the
 * window applies what was stored.
 */
#include "screens/options_screen.h"

#include "framework/resources/text_table.h"
#include "framework/sound/sound.h"
#include "framework/widgets/box_layout.h"
#include "game/music_player.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "screens/menu_widgets.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

// Without a text table the result is an empty string, so the window can still be built, with blank
// captions.
String Text(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

// A page's child list lives only while the page copies it.
const ChildList* List(const ChildList& list) { return &list; }

// Read while the sliders are constructed, so their range is fixed from then on. Without a sound
// system the constant maximum stands in.
int32_t MaxVolume() { return g_pSoundSystem != nullptr ? g_pSoundSystem->GetMaxLevel() : kSoundMaxLevel; }

constexpr int32_t kToggleGap = 5;
constexpr int32_t kSoundColumnGap = 20;
constexpr int32_t kGroupSpacing = 3;
constexpr int32_t kRadioRowSpacing = 12;
constexpr int32_t kCaptionGap = 3;
constexpr int32_t kBoardColumnGap = 10;
constexpr int32_t kAnimationGap = 10;
constexpr int32_t kSpeedIndent = 15;
constexpr int32_t kSpeedLabelGap = 10;
constexpr int32_t kPageGap = 5;
constexpr int32_t kOkGap = 5;

// Preference values that a record of defaults carries, shown when the
// stored value has no button (a cycling group would show none at all).
constexpr int32_t kDefaultBoardStyle = 2;
constexpr int32_t kDefaultView = 0;
constexpr int32_t kDefaultNotation = 0;

// Compares button values, not positions. With style buttons of values 2, 0 and 1, a stored 1 is
// selected as it is, while a stored 7 matches no button and the fallback 2 is selected. The
// fallback itself is not checked, so it must be the value of a button in the group.
void SelectKnown(ButtonGroup& group, int32_t value, int32_t fallback) {
    for (int32_t i = 0; i < group.GetButtonCount(); ++i) {
        if (group.ButtonAt(i)->GetValue() == value) {
            group.SelectValue(value);
            return;
        }
    }
    group.SelectValue(fallback);
}

// Returns by value: a caller edits its own copy, and nothing is stored until that copy goes to
// SetAudio. Without a profile manager the caller gets defaults.
AudioOptions Audio() {
    if (g_pProfileManager != nullptr) return g_pProfileManager->GetAudioOptions();
    AudioOptions options;
    options.SetDefault();
    return options;
}

// Without a profile manager the change is dropped, and the next Audio() returns the defaults
// again.
void SetAudio(const AudioOptions& options) {
    if (g_pProfileManager != nullptr) g_pProfileManager->SetAudioOptions(options);
}

// Works like Audio(), for the board preferences: a copy to edit, which SetPrefs must write back.
ProfilePreferences Prefs() {
    if (g_pProfileManager != nullptr) return g_pProfileManager->GetPreferences();
    ProfilePreferences prefs;
    prefs.SetDefault();
    return prefs;
}

void SetPrefs(const ProfilePreferences& prefs) {
    if (g_pProfileManager != nullptr) g_pProfileManager->SetPreferences(prefs);
}

void ApplyVolumes() {
    if (g_pProfileManager != nullptr) g_pProfileManager->ApplyVolumes();
}

// Fills the caller's array and returns a pointer to it, so the result lives as long as that array.
// The text numbers must stay consecutive: entry 0 is number 385 and entry 4 is number 389.
const String* SpeedTexts(String (&texts)[5]) {
    for (int32_t i = 0; i < 5; ++i) texts[i] = Text(kTextSpeedSlowest + i);
    return texts;
}

// The pointer found here refers into the local array, so the string is copied out before the array
// goes. The speed label starts with this text so that page 3 is arranged around the longest one;
// Refresh later puts in the current text.
String LongestSpeedText() {
    String texts[5];
    SpeedTexts(texts);
    const String* all[5] = {&texts[0], &texts[1], &texts[2], &texts[3], &texts[4]};
    const String* longest = LongestStringOf(all, 5);
    return longest != nullptr ? *longest : String();
}

}  // namespace

// Members are initialised in the order of their declaration in the struct, not in the order
// written here. Each page is declared after the controls in its list, and children after the tabs,
// pages and button it points to; keep that order when adding a control.
OptionsWidgets::OptionsWidgets()
    : okButton(nullptr, Text(kTextOptionsOk), &g_backButtonSkin),
      animatePanelsToggle(nullptr, &g_switchOnSkin, &g_switchOffSkin, Text(kTextAnimatePanels)),
      displayToggle(nullptr, &g_switchOnSkin, &g_switchOffSkin, Text(kTextDisplayOption)),
      page1(nullptr, Text(kTextDisplayPage), &g_tabPageFrameSkin, List({&animatePanelsToggle})),
      musicToggle(nullptr, &g_switchOnSkin, &g_switchOffSkin, Text(kTextMusic)),
      musicSlider(nullptr, kOptionsSliderLength, &g_sliderLook, 0, MaxVolume()),
      soundSlider(nullptr, kOptionsSliderLength, &g_sliderLook, 0, MaxVolume()),
      soundToggle(nullptr, &g_switchOnSkin, &g_switchOffSkin, Text(kTextSound)),
      page2(nullptr, Text(kTextSoundPage), &g_tabPageFrameSkin,
            List({&soundToggle, &musicToggle, &musicSlider, &soundSlider})),
      viewGroup(kGroupCycle),
      styleGroup(kGroupCycle),
      notationGroup(kGroupCycle),
      animateGroup(kGroupExclusive),
      animateCaption(nullptr, Text(kTextMoveAnimationCaption), &kSetupLabelStyle),
      animateOff(nullptr, &g_choiceSelectedSkin, &g_choiceNormalSkin),
      animateOn(nullptr, &g_choiceSelectedSkin, &g_choiceNormalSkin),
      styleCaption(nullptr, Text(kTextBoardStyleCaption), &kSetupLabelStyle),
      style2(nullptr, &g_commentarySelectedSkin, &g_commentaryNormalSkin),
      style0(nullptr, &g_commentarySelectedSkin, &g_commentaryNormalSkin),
      style1(nullptr, &g_commentarySelectedSkin, &g_commentaryNormalSkin),
      viewCaption(nullptr, Text(kTextViewCaption), &kSetupLabelStyle),
      viewFlat(nullptr, &g_commentarySelectedSkin, &g_commentaryNormalSkin),
      viewPerspective(nullptr, &g_commentarySelectedSkin, &g_commentaryNormalSkin),
      notationCaption(nullptr, Text(kTextNotationCaption), &kSetupLabelStyle),
      notation0(nullptr, &g_commentarySelectedSkin, &g_commentaryNormalSkin),
      notation1(nullptr, &g_commentarySelectedSkin, &g_commentaryNormalSkin),
      speedSlider(nullptr, kOptionsSliderLength, &g_sliderLook, kSpeedSliderStart, kSpeedSliderEnd),
      speedLabel(nullptr, LongestSpeedText(), &kSetupLabelStyle),
      page3(nullptr, Text(kTextBoardPage), &g_tabPageFrameSkin,
            List({&animateCaption, &animateOff, &animateOn, &styleCaption, &style2, &style0, &style1,
                  &viewCaption, &viewFlat, &viewPerspective, &notationCaption, &notation0, &notation1,
                  &speedSlider, &speedLabel})),
      tabs{{nullptr, &g_tabSelectedSkin, &g_tabNormalSkin},
           {nullptr, &g_tabSelectedSkin, &g_tabNormalSkin},
           {nullptr, &g_tabSelectedSkin, &g_tabNormalSkin}},
      tabGroup(kGroupExclusive),
      children{&tabs[0], &tabs[1], &tabs[2], &page1, &page2, &page3, &okButton} {}

// OptionsWidgets is the first base, so children is complete when its address is passed to
// PopupWindow.
OptionsScreen::OptionsScreen(Widget* owner, int32_t width, int32_t height, bool showOk)
    : OptionsWidgets(), PopupWindow(owner, Text(kTextOptionsTitle), &g_browserFrameSkin, &children), bShown(0) {
    SetMinimumSize(width, height);
    okButton.SetWidth(kOkButtonWidth);
    okButton.SetCallback(MakeMemberCallback(this, &OptionsScreen::OnOk));
    okButton.SetVisible(showOk);

    // The pages are set up before LayOut runs, because LayOut compares their finished heights.
    SetUpPage1();
    SetUpPage2();
    SetUpPage3();

    // The tab values 0, 1 and 2 are the indexes that OnTab uses in its array of pages, so both
    // must keep the same order.
    tabs[0].SetValueCaptionAndGroup(0, Text(kTextDisplayPage), &tabGroup);
    tabs[1].SetValueCaptionAndGroup(1, Text(kTextSoundPage), &tabGroup);
    tabs[2].SetValueCaptionAndGroup(2, Text(kTextBoardPage), &tabGroup);
    tabGroup.iDirection = kLayoutHorizontal;
    tabGroup.iSpacing = kGroupSpacing;
    tabGroup.SetCallback(MakeMemberCallback(this, &OptionsScreen::OnTab));

    LayOut(width, height);
    // bShown is still 0 at this point, so hiding the new window cannot apply any options.
    ShowImmediately(false);
}

OptionsScreen::~OptionsScreen() {}

void OptionsScreen::SetUpPage1() {
    animatePanelsToggle.SetCallback(MakeMemberCallback(this, &OptionsScreen::OnAnimatePanels));
    displayToggle.SetCallback(MakeMemberCallback(this, &OptionsScreen::OnDisplay));
    page1.SetMinimumSize(g_contentWidth.iX, g_contentWidth.iY);
    // The layout object is needed just until Arrange has run, so it can be a local. Relayout then
    // works outward, first the body that holds the controls and then the page.
    BoxLayout column(kLayoutVertical);
    column.iSpacing = kToggleGap;
    column.AddWidget(&animatePanelsToggle);
    column.Arrange();
    page1.pBody->Relayout();
    page1.Relayout();
}

void OptionsScreen::SetUpPage2() {
    page2.SetMinimumSize(g_contentWidth.iX, g_contentWidth.iY);
    musicToggle.SetCallback(MakeMemberCallback(this, &OptionsScreen::OnMusic));
    soundToggle.SetCallback(MakeMemberCallback(this, &OptionsScreen::OnSound));
    musicSlider.SetCallback(MakeMemberCallback(this, &OptionsScreen::OnMusicVolume));
    soundSlider.SetCallback(MakeMemberCallback(this, &OptionsScreen::OnSoundVolume));
    // Music is not offered here.
    musicToggle.SetVisible(false);
    // Both music controls stay wired and in the layout below, and Refresh still sets them, so the
    // stored music options are kept while the controls are hidden.
    musicSlider.SetVisible(false);

    BoxLayout music(kLayoutVertical);
    music.iSpacing = kToggleGap;
    music.AddWidget(&musicToggle);
    music.AddWidget(&musicSlider);
    BoxLayout sound(kLayoutVertical);
    sound.iSpacing = kToggleGap;
    sound.AddWidget(&soundToggle);
    sound.AddWidget(&soundSlider);
    BoxLayout row(kLayoutHorizontal);
    row.iSpacing = kSoundColumnGap;
    // Nested layouts are handed over by address, so both columns must still exist when the row is
    // arranged.
    row.AddLayout(&music);
    row.AddLayout(&sound);
    row.Arrange();
    page2.pBody->Relayout();
    page2.Relayout();
}

void OptionsScreen::SetUpPage3() {
    page3.SetMinimumSize(g_contentWidth.iX, g_contentWidth.iY);
    animateOff.SetValueCaptionAndGroup(0, Text(kTextMoveAnimationOff), &animateGroup);
    animateOn.SetValueCaptionAndGroup(1, Text(kTextMoveAnimationOn), &animateGroup);
    // The first argument is the value that OnStyle stores and Refresh looks up. It does not depend
    // on the order of the calls, which is why the buttons can come as 2, 0, 1.
    style2.SetValueCaptionAndGroup(2, Text(kTextBoardStyle2), &styleGroup);
    style0.SetValueCaptionAndGroup(0, Text(kTextBoardStyle0), &styleGroup);
    style1.SetValueCaptionAndGroup(1, Text(kTextBoardStyle1), &styleGroup);
    viewFlat.SetValueCaptionAndGroup(0, Text(kTextViewFlat), &viewGroup);
    viewPerspective.SetValueCaptionAndGroup(1, Text(kTextViewPerspective), &viewGroup);
    notation0.SetValueCaptionAndGroup(0, Text(kTextNotation0), &notationGroup);
    notation1.SetValueCaptionAndGroup(1, Text(kTextNotation1), &notationGroup);
    animateGroup.iDirection = kLayoutHorizontal;
    // This loop gives animateGroup the common spacing of 3 as well, so the assignment of 12 has to
    // come after it.
    for (ButtonGroup* g : {&animateGroup, &styleGroup, &viewGroup, &notationGroup}) g->iSpacing = kGroupSpacing;
    // Side by side, a caption needs room before the next button's mark.
    animateGroup.iSpacing = kRadioRowSpacing;
    // The button shown keeps its width as the group cycles.
    for (ButtonGroup* g : {&styleGroup, &viewGroup, &notationGroup}) g->EqualizeWidths();

    animateGroup.SetCallback(MakeMemberCallback(this, &OptionsScreen::OnAnimateMoves));
    styleGroup.SetCallback(MakeMemberCallback(this, &OptionsScreen::OnStyle));
    viewGroup.SetCallback(MakeMemberCallback(this, &OptionsScreen::OnView));
    notationGroup.SetCallback(MakeMemberCallback(this, &OptionsScreen::OnNotation));
    speedSlider.SetStep(kSpeedSliderStep);
    speedSlider.SetCallback(MakeMemberCallback(this, &OptionsScreen::OnSpeed));

    // Three columns of a caption over its group form the upper row. The animation block goes under
    // it, and one Arrange on the outermost column places them all.
    BoxLayout viewColumn(kLayoutVertical);
    viewColumn.AddWidget(&viewCaption);
    viewColumn.AddLayout(&viewGroup);
    BoxLayout styleColumn(kLayoutVertical);
    styleColumn.AddWidget(&styleCaption);
    styleColumn.AddLayout(&styleGroup);
    BoxLayout notationColumn(kLayoutVertical);
    notationColumn.AddWidget(&notationCaption);
    notationColumn.AddLayout(&notationGroup);
    BoxLayout boardRow(kLayoutHorizontal);
    boardRow.iSpacing = kBoardColumnGap;
    boardRow.AddLayout(&viewColumn);
    boardRow.AddLayout(&styleColumn);
    boardRow.AddLayout(&notationColumn);

    BoxLayout speedRow(kLayoutHorizontal);
    speedRow.iDefaultAlignment = kAlignVCenter;
    speedRow.AddSpacer(kSpeedIndent);
    speedRow.AddWidget(&speedSlider);
    speedRow.AddSpacer(kSpeedLabelGap);
    speedRow.AddWidget(&speedLabel);
    BoxLayout animation(kLayoutVertical);
    animation.AddWidget(&animateCaption);
    animation.AddLayout(&animateGroup);
    animation.AddSpacer(kCaptionGap);
    animation.AddLayout(&speedRow);

    BoxLayout column(kLayoutVertical);
    column.AddLayout(&boardRow);
    column.AddSpacer(kAnimationGap);
    column.AddLayout(&animation);
    column.Arrange();
    page3.pBody->Relayout();
    page3.Relayout();
}

// Needs the pages at their final size, so it runs after the three SetUpPage methods.
void OptionsScreen::LayOut(int32_t width, int32_t height) {
    // All three pages take the same place under the tabs; the window is
    // sized for the tallest, with the OK button below it.
    TabPage* pages[kOptionsPageCount] = {&page1, &page2, &page3};
    TabPage* tallest = pages[0];
    for (TabPage* page : pages) {
        page->ShowImmediately(true);
        // A tie keeps the earlier page: heights of 120, 150 and 150 choose page2.
        if (page->GetRect().iHeight > tallest->GetRect().iHeight) tallest = page;
    }
    BoxLayout column(Rect{0, 0, width, height}, kLayoutVertical);
    // Spread over the given size only when there is one.
    if (width <= 0 || height <= 0) column.bFixedSize = 0;
    column.AddLayout(&tabGroup);
    column.AddSpacer(kPageGap);
    // Just the tallest page takes part in the column and holds the space for all three. Adding the
    // others would stack them below one another.
    column.AddWidget(tallest);
    column.AddSpacer(kOkGap);
    column.AddWidget(&okButton);
    column.Arrange();
    // The position the column gave the tallest page is copied to the others, so changing tabs does
    // not move the content.
    const Rect at = tallest->GetRect();
    for (TabPage* page : pages) page->SetPosition(Point{at.iX, at.iY});
    pBody->Relayout();
    Relayout();
    // All pages end up hidden; OnTab shows the chosen one.
    for (TabPage* page : pages) page->ShowImmediately(false);
}

void OptionsScreen::OnVisibilityChanged() {
    PopupWindow::OnVisibilityChanged();
    if (IsVisible()) {
        // Marks a real opening, which the hiding branch checks before it applies anything.
        bShown = 1;
        Refresh();
        BringToFront();
        tabGroup.SelectValue(0);
    } else if (bShown) {
        // Cleared before the options are applied, so a further notice of a hidden window does
        // nothing until the window has been shown again.
        bShown = 0;
        if (g_pProfileManager != nullptr) {
            g_pProfileManager->ApplyAudioOptions();
            g_pProfileManager->ApplyPreferences();
        }
    }
}

// Loads the stored values into the controls. Without a profile manager these are the defaults from
// Audio() and Prefs().
void OptionsScreen::Refresh() {
    const AudioOptions audio = Audio();
    animatePanelsToggle.SetState(audio.bAnimatePanels != 0);
    displayToggle.SetState(audio.bDisplayOption != 0);
    musicToggle.SetState(audio.bMusicOn != 0);
    soundToggle.SetState(audio.bSoundOn != 0);
    musicSlider.SetValue(audio.uMusicVolume);
    soundSlider.SetValue(audio.uSoundVolume);

    const ProfilePreferences prefs = Prefs();
    // Any variant other than 0 counts as 1, so a stored 3 selects the perspective button.
    SelectKnown(viewGroup, prefs.iPieceVariant != 0 ? 1 : 0, kDefaultView);
    SelectKnown(styleGroup, prefs.iBoardStyle, kDefaultBoardStyle);
    animateGroup.SelectValue(prefs.bAnimateMoves != 0 ? 1 : 0);
    SelectKnown(notationGroup, prefs.iNotation, kDefaultNotation);
    speedSlider.SetValue(prefs.iAnimationMs);
    // The value is read back from the slider, so the label describes what the slider holds even if
    // that differs from the stored number.
    speedLabel.SetText(SpeedText(speedSlider.GetValue()));
}

// Maps milliseconds to five texts in bands of 200, with each limit belonging to the slower band:
// 199 gives text 389, 200 gives 388, 650 gives 386, and 800 or more gives 385.
String OptionsScreen::SpeedText(int32_t ms) {
    int32_t text = kTextSpeedSlowest;
    if (ms < 200) {
        text = kTextSpeedFastest;
    } else if (ms < 400) {
        text = kTextSpeedFastest - 1;
    } else if (ms < 600) {
        text = kTextSpeedFastest - 2;
    } else if (ms < 800) {
        text = kTextSpeedFastest - 3;
    }
    return Text(text);
}

// The old page is hidden at once, before the new one is shown, since the pages share one place and
// would overlap. An index outside 0 to 2 leaves no page visible.
int32_t OptionsScreen::OnTab(int32_t page) {
    TabPage* pages[kOptionsPageCount] = {&page1, &page2, &page3};
    for (TabPage* p : pages) {
        if (p->IsVisible()) p->ShowImmediately(false);
    }
    if (page >= 0 && page < kOptionsPageCount) pages[page]->SetVisible(true);
    return 1;
}

int32_t OptionsScreen::OnAnimatePanels(int32_t on) {
    AudioOptions audio = Audio();
    audio.bAnimatePanels = on != 0 ? 1 : 0;
    SetAudio(audio);
    return 1;
}

// Besides being stored, the switch is passed straight to the profile manager, without waiting for
// the window to close.
int32_t OptionsScreen::OnDisplay(int32_t on) {
    AudioOptions audio = Audio();
    audio.bDisplayOption = on != 0 ? 1 : 0;
    SetAudio(audio);
    if (g_pProfileManager != nullptr) g_pProfileManager->SetDisplayOption(on != 0 ? 1 : 0);
    return 1;
}

int32_t OptionsScreen::OnMusic(int32_t on) {
    AudioOptions audio = Audio();
    audio.bMusicOn = on != 0 ? 1 : 0;
    SetAudio(audio);
    // The slider is usable just while music is on; its value is left alone, so the volume survives
    // switching off and on.
    musicSlider.SetEnabled(on != 0);
    if (g_pMusicPlayer != nullptr) {
        if (on != 0) {
            g_pMusicPlayer->Resume();
        } else {
            g_pMusicPlayer->Stop();
        }
    }
    return 1;
}

int32_t OptionsScreen::OnSound(int32_t on) {
    AudioOptions audio = Audio();
    audio.bSoundOn = on != 0 ? 1 : 0;
    SetAudio(audio);
    soundSlider.SetEnabled(on != 0);
    // ApplyVolumes takes no arguments and works from what the profile manager holds, so the new
    // switch has to be stored first.
    ApplyVolumes();
    return 1;
}

int32_t OptionsScreen::OnMusicVolume(int32_t value) {
    // Written before it is applied, so the music follows the slider at once.
    AudioOptions audio = Audio();
    // The slider starts at 0 and ends at MaxVolume(), so the cast keeps the value as long as that
    // maximum fits in 16 bits.
    audio.uMusicVolume = static_cast<uint16_t>(value);
    SetAudio(audio);
    ApplyVolumes();
    return 1;
}

int32_t OptionsScreen::OnSoundVolume(int32_t value) {
    AudioOptions audio = Audio();
    audio.uSoundVolume = static_cast<uint16_t>(value);
    SetAudio(audio);
    ApplyVolumes();
    return 1;
}

// Stores the duration and updates the label; it takes effect when the window closes. The slider's
// range of 10 to 1000 fits the 16-bit field.
int32_t OptionsScreen::OnSpeed(int32_t value) {
    ProfilePreferences prefs = Prefs();
    prefs.iAnimationMs = static_cast<int16_t>(value);
    SetPrefs(prefs);
    speedLabel.SetText(SpeedText(value));
    return 1;
}

// The group's buttons have the values 0 and 1, so the stored flag and the enabled state of the
// speed slider agree.
int32_t OptionsScreen::OnAnimateMoves(int32_t value) {
    ProfilePreferences prefs = Prefs();
    prefs.bAnimateMoves = value == 1 ? 1 : 0;
    SetPrefs(prefs);
    speedSlider.SetEnabled(value != 0);
    return 1;
}

// The value is stored unchanged, as it comes from a button of the group: 0, 1 or 2.
int32_t OptionsScreen::OnStyle(int32_t value) {
    ProfilePreferences prefs = Prefs();
    prefs.iBoardStyle = value;
    SetPrefs(prefs);
    return 1;
}

// Writes 0 or 1, the two values that Refresh maps back to the flat and perspective buttons.
int32_t OptionsScreen::OnView(int32_t value) {
    ProfilePreferences prefs = Prefs();
    prefs.iPieceVariant = value == 1 ? 1 : 0;
    SetPrefs(prefs);
    return 1;
}

int32_t OptionsScreen::OnNotation(int32_t value) {
    ProfilePreferences prefs = Prefs();
    prefs.iNotation = value;
    SetPrefs(prefs);
    return 1;
}

// Hiding is enough: OnVisibilityChanged applies the options, so closing the window in another way
// has the same effect.
void OptionsScreen::OnOk() { SetVisible(false); }
