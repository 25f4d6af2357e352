/*
 * Builds two tab pages that edit the stored settings of one game mode. Each change handler reads
 * the record afresh, alters its own fields and writes the whole record back, so one page keeps
 * what the other has stored. Refresh works in the other direction and sets the widgets from the
 * record. The clock choice is held as a category base, a preset line and a forfeit flag, which
 * StoreClockCode joins into one number and Refresh takes apart again. Init connects the callbacks
 * and fills the button groups, so it has to run before a page is shown.
 */
#include "screens/setup_pages.h"

#include "framework/resources/text_table.h"
#include "framework/widgets/box_layout.h"
#include "game/game_settings.h"
#include "game/profile_manager.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

String Text(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

constexpr int32_t kListRows = 10;
constexpr int32_t kCaptionGap = 3;
constexpr int32_t kGroupSpacing = 3;
constexpr int32_t kListGap = 4;
constexpr int32_t kSwitchGap = 10;
constexpr int32_t kColumnGap = 50;
constexpr int32_t kButtonGap = 20;

// One line of the category list that has a clock. Its presets take the codes from iBase to iBase +
// iPresetCount - 1, in the order of the preset list's lines.
struct ClockCategory {
    int32_t iBase;
    int32_t iPresetText;
    int32_t iSwitchText;
    int32_t iPresetCount;
};

// Indexed by category number. The code ranges 1-3, 4-6 and 7-10 do not overlap, so a code belongs
// to one row at most. A preset added to a row moves the bases after it, changes the meaning of
// stored codes and needs a larger kForfeitClockOffset, because the highest code here equals that
// offset.
const ClockCategory kCategories[3] = {
    {1, kTextClockPresets0, kTextSetupClockSwitch0, 3},
    {4, kTextClockPresets1, kTextSetupClockSwitch1, 3},
    {7, kTextClockPresets2, kTextSetupClockSwitch2, 4},
};

// The level a record of defaults carries; shown for a level no button has.
constexpr int32_t kDefaultCommentary = 0;

// Without game settings the pages work on the settings for games against the computer.
int32_t SetupMode() { return g_pGameSettings != nullptr ? g_pGameSettings->iGameMode : kGameModeVsComputer; }

}  // namespace

ModeSettings GetSetupModeSettings() {
    // Without a profile manager the pages show default settings, and SetSetupModeSettings drops
    // every change.
    if (g_pProfileManager != nullptr) return g_pProfileManager->GetModeSettings(SetupMode());
    ModeSettings settings;
    settings.SetDefault();
    return settings;
}

void SetSetupModeSettings(const ModeSettings& settings) {
    if (g_pProfileManager != nullptr) g_pProfileManager->SetModeSettings(SetupMode(), settings);
}

// ---- SideAndClockPage

SideAndClockWidgets::SideAndClockWidgets()
    : forfeitCaption(nullptr, Text(kTextSetupForfeit), &kSetupLabelStyle),
      forfeitYes(nullptr, &g_choiceSelectedSkin, &g_choiceNormalSkin, Text(kTextSetupYes)),
      forfeitNo(nullptr, &g_choiceSelectedSkin, &g_choiceNormalSkin, Text(kTextSetupNo)),
      sideCaption(nullptr, Text(kTextSetupSide), &kSetupLabelStyle),
      sideBlack(nullptr, &g_choiceSelectedSkin, &g_choiceNormalSkin, Text(kTextSetupBlack)),
      sideWhite(nullptr, &g_choiceSelectedSkin, &g_choiceNormalSkin, Text(kTextSetupWhite)),
      clockCaption(nullptr, Text(kTextSetupClock), &kSetupLabelStyle),
      categoryList(nullptr, &g_dropDownButtonSkin, &g_scrollBarLook, &kEntryTextStyle, &g_dropListFrameSkin),
      presetList(nullptr, &g_dropDownButtonSkin, &g_scrollBarLook, &kEntryTextStyle, &g_dropListFrameSkin),
      clockSwitch(nullptr, &g_switchOnSkin, &g_switchOffSkin, Text(kTextSetupClockSwitch0)),
      children{&forfeitCaption, &forfeitYes, &forfeitNo,    &sideCaption, &sideBlack,
               &sideWhite,      &clockCaption, &categoryList, &presetList,  &clockSwitch} {}

// The widget struct has to stay the first base class: bases are built in the order the class
// declares them, and TabPage is handed a pointer to the children list.
SideAndClockPage::SideAndClockPage(Widget* owner)
    : SideAndClockWidgets(),
      TabPage(owner, Text(kTextSideAndClockTitle), &g_tabPageFrameSkin, &children),
      forfeitGroup(kGroupExclusive),
      sideGroup(kGroupExclusive),
      iCategoryBase(0),
      iPreset(0),
      bForfeit(0) {
    categoryList.SetVisibleLines(kListRows);
    // Fitted once so the button takes the widest line, then set as a list.
    categoryList.SetItems(Text(kTextClockCategories), true);
    categoryList.SetItems(Text(kTextClockCategories), false);
    // The longest presets decide the width that every preset list keeps.
    presetList.SetItems(Text(kTextClockPresets2), true);
}

SideAndClockPage::~SideAndClockPage() {}

void SideAndClockPage::Init(int32_t flags) {
    SetMinimumSize(g_contentWidth.iX, g_contentWidth.iY);
    sideGroup.SetCallback(MakeMemberCallback(this, &SideAndClockPage::OnSide));
    forfeitGroup.SetCallback(MakeMemberCallback(this, &SideAndClockPage::OnForfeit));
    categoryList.SetCallback(MakeMemberCallback(this, &SideAndClockPage::OnCategory));
    presetList.SetCallback(MakeMemberCallback(this, &SideAndClockPage::OnPreset));
    clockSwitch.SetCallback(MakeMemberCallback(this, &SideAndClockPage::OnClockSwitch));

    // White is 1 and black is 2 here, in OnSide and in Refresh; the three places have to agree.
    sideWhite.SetValueAndGroup(1, &sideGroup);
    sideBlack.SetValueAndGroup(2, &sideGroup);
    sideGroup.iSpacing = kGroupSpacing;
    // The forfeit values are the stored flag itself, 1 for yes and 0 for no.
    forfeitYes.SetValueAndGroup(1, &forfeitGroup);
    forfeitNo.SetValueAndGroup(0, &forfeitGroup);
    forfeitGroup.iSpacing = kGroupSpacing;
    // The flags decide only about the side buttons. The forfeit buttons are enabled or disabled by
    // ApplyCategory, depending on whether a clock is chosen.
    const bool chooseSide = (flags & kSetupChooseSide) != 0;
    sideWhite.SetEnabled(chooseSide);
    sideBlack.SetEnabled(chooseSide);

    BoxLayout lists(kLayoutHorizontal);
    lists.iSpacing = kListGap;
    lists.iDefaultAlignment = kAlignVCenter;
    lists.AddWidget(&categoryList);
    lists.AddWidget(&presetList);

    BoxLayout sideButtons(kLayoutHorizontal);
    sideButtons.AddWidget(&sideWhite);
    sideButtons.AddSpacer(kButtonGap);
    sideButtons.AddWidget(&sideBlack);
    BoxLayout sideColumn(kLayoutVertical);
    sideColumn.AddWidget(&sideCaption);
    sideColumn.AddSpacer(kCaptionGap);
    sideColumn.AddLayout(&sideButtons);

    BoxLayout forfeitButtons(kLayoutHorizontal);
    forfeitButtons.AddWidget(&forfeitYes);
    forfeitButtons.AddSpacer(kButtonGap);
    forfeitButtons.AddWidget(&forfeitNo);
    BoxLayout forfeitColumn(kLayoutVertical);
    forfeitColumn.AddWidget(&forfeitCaption);
    forfeitColumn.AddSpacer(kCaptionGap);
    forfeitColumn.AddLayout(&forfeitButtons);

    BoxLayout choices(kLayoutHorizontal);
    choices.AddLayout(&sideColumn);
    choices.AddSpacer(kColumnGap);
    choices.AddLayout(&forfeitColumn);

    BoxLayout column(kLayoutVertical);
    column.AddWidget(&clockCaption);
    column.AddLayout(&lists);
    column.AddSpacer(kCaptionGap);
    column.AddWidget(&clockSwitch);
    column.AddSpacer(kSwitchGap);
    column.AddLayout(&choices);
    // Only the outermost box is arranged, after all the inner boxes have been filled and nested in
    // it.
    column.Arrange();
    pBody->Relayout();
    Relayout();
}

void SideAndClockPage::OnVisibilityChanged() {
    TabPage::OnVisibilityChanged();
    if (IsVisible()) Refresh();
}

void SideAndClockPage::Refresh() {
    const ModeSettings stored = GetSetupModeSettings();
    // The record holds a yes/no flag while the group uses 1 and 2, so a zero flag selects black.
    sideGroup.SelectValue(stored.bHumanPlaysWhite != 0 ? 1 : 2);
    clockSwitch.SetState(stored.bIncrement != 0);
    forfeitGroup.SelectValue(stored.bTimeForfeit != 0 ? 1 : 0);

    int32_t code = stored.iClock;
    // Removes the loss-on-time offset, since the forfeit buttons are set from bTimeForfeit
    // instead. Code 10 is still a plain code and stays as it is. Code 19 becomes 9, which lies in
    // 7-10, so the category is 2 and the preset line is 9 - 7 = 2.
    if (code > kForfeitClockOffset) code -= kForfeitClockOffset;
    int32_t category = kClockCategoryNone;
    for (int32_t c = kClockCategoryTournament; c >= kClockCategoryBlitz; --c) {
        const ClockCategory& row = kCategories[c];
        if (code >= row.iBase && code < row.iBase + row.iPresetCount) {
            category = c;
            break;
        }
    }
    // No clock, or a code from a damaged file that names no control here.
    if (category == kClockCategoryNone || stored.iClock > kLastPlainClockCode) {
        // Code 0 ends here because the lowest base is 1. So does 21, which is reduced to 11 and
        // fits no row.
        ApplyCategory(kClockCategoryNone);
        return;
    }
    // The category goes first because it loads the preset list in which the line is then selected.
    ApplyCategory(category);
    iPreset = code - kCategories[category].iBase;
    presetList.SetSelected(iPreset);
}

// Shows the controls that suit a category and sets iCategoryBase. It leaves iPreset alone: the
// callers set it afterwards where a clock is chosen, and without a clock StoreClockCode does not
// use it.
void SideAndClockPage::ApplyCategory(int32_t category) {
    // Besides ignoring unknown lines, this keeps the index into kCategories within its three rows,
    // as the fourth category is handled apart.
    if (category < kClockCategoryBlitz || category > kClockCategoryNone) return;
    presetList.SetVisibleLines(kListRows);
    if (category == kClockCategoryNone) {
        // Base 0 stands for no clock. No row uses it, so StoreClockCode can test for it.
        iCategoryBase = 0;
        presetList.SetVisible(false);
        clockSwitch.SetVisible(false);
        forfeitYes.SetEnabled(false);
        forfeitNo.SetEnabled(false);
        // Loss on time means nothing without a clock, so the choice goes to no while its buttons
        // are disabled.
        forfeitGroup.SelectValue(0);
    } else {
        const ClockCategory& row = kCategories[category];
        iCategoryBase = row.iBase;
        presetList.SetItems(Text(row.iPresetText), false);
        clockSwitch.SetCaption(Text(row.iSwitchText));
        presetList.SetVisible(true);
        clockSwitch.SetVisible(true);
        forfeitYes.SetEnabled(true);
        forfeitNo.SetEnabled(true);
    }
    // Refresh comes here without a tap, so the category list has to be told which line to show.
    categoryList.SetSelected(category);
}

void SideAndClockPage::StoreClockCode() {
    ModeSettings settings = GetSetupModeSettings();
    settings.iClock = iCategoryBase == 0 ? 0 : iCategoryBase + iPreset + (bForfeit ? kForfeitClockOffset : 0);
    SetSetupModeSettings(settings);
}

int32_t SideAndClockPage::OnSide(int32_t value) {
    ModeSettings settings = GetSetupModeSettings();
    settings.bHumanPlaysWhite = value == 1 ? 1 : 0;
    SetSetupModeSettings(settings);
    return 1;
}

int32_t SideAndClockPage::OnForfeit(int32_t value) {
    // The choice is kept in two places: StoreClockCode reads bForfeit when it builds the clock
    // code, and Refresh reads bTimeForfeit to select the button.
    bForfeit = value != 0 ? 1 : 0;
    ModeSettings settings = GetSetupModeSettings();
    settings.bTimeForfeit = bForfeit;
    SetSetupModeSettings(settings);
    return 1;
}

int32_t SideAndClockPage::OnClockSwitch(int32_t on) {
    ModeSettings settings = GetSetupModeSettings();
    // The switch chooses the controls with an increment; the start states
    // read the increment flag, and the switch field keeps the same choice.
    settings.bIncrement = on != 0 ? 1 : 0;
    settings.bClockSwitch = settings.bIncrement;
    SetSetupModeSettings(settings);
    return 1;
}

int32_t SideAndClockPage::OnCategory(int32_t line) {
    // This sets the base that StoreClockCode adds below, so it has to come first.
    ApplyCategory(line);
    presetList.SetSelected(0);
    iPreset = 0;
    StoreClockCode();
    return 1;
}

int32_t SideAndClockPage::OnPreset(int32_t line) {
    // The line counts within the preset list now shown, so its meaning depends on iCategoryBase.
    // It is not checked against iPresetCount, so a preset text must not have more lines than its
    // row states.
    iPreset = line;
    StoreClockCode();
    return 1;
}

// ---- CommentaryPage

CommentaryWidgets::CommentaryWidgets()
    : levelCaption(nullptr, Text(kTextCommentaryCaption), &kSetupLabelStyle),
      levels{{nullptr, &g_commentarySelectedSkin, &g_commentaryNormalSkin, Text(kTextCommentaryLevel3)},
             {nullptr, &g_commentarySelectedSkin, &g_commentaryNormalSkin, Text(kTextCommentaryLevel2)},
             {nullptr, &g_commentarySelectedSkin, &g_commentaryNormalSkin, Text(kTextCommentaryLevel1)},
             {nullptr, &g_commentarySelectedSkin, &g_commentaryNormalSkin, Text(kTextCommentaryLevel0)}},
      displayCaption(nullptr, Text(kTextDisplayCaption), &kSetupLabelStyle),
      legalTargetsSwitch(nullptr, &g_switchOnSkin, &g_switchOffSkin, Text(kTextShowLegalTargets)),
      lastMoveSwitch(nullptr, &g_switchOnSkin, &g_switchOffSkin, Text(kTextShowLastMove)),
      children{&levelCaption,   &levels[0],          &levels[1],     &levels[2],
               &levels[3],      &displayCaption,     &legalTargetsSwitch, &lastMoveSwitch} {}

CommentaryPage::CommentaryPage(Widget* owner)
    : CommentaryWidgets(),
      TabPage(owner, Text(kTextCommentaryTitle), &g_tabPageFrameSkin, &children),
      levelGroup(kGroupCycle) {}

CommentaryPage::~CommentaryPage() {}

void CommentaryPage::Init(int32_t flags) {
    SetMinimumSize(g_contentWidth.iX, g_contentWidth.iY);
    levelGroup.SetCallback(MakeMemberCallback(this, &CommentaryPage::OnLevel));
    legalTargetsSwitch.SetCallback(MakeMemberCallback(this, &CommentaryPage::OnLegalTargets));
    lastMoveSwitch.SetCallback(MakeMemberCallback(this, &CommentaryPage::OnLastMove));
    // The buttons stand in falling order, so levels[0] gets value 3 and levels[3] gets 0. This has
    // to match the order of the captions in the CommentaryWidgets constructor.
    for (int32_t i = 0; i < 4; ++i) levels[i].SetValueAndGroup(3 - i, &levelGroup);
    // The buttons of a cycling group take turns in one place, so equal widths keep the column
    // steady as the level changes.
    levelGroup.EqualizeWidths();

    // Each choice has its own bit. Flags 0x06 enable the levels and the legal-targets switch but
    // leave the last-move switch disabled.
    const bool chooseLevel = (flags & kSetupChooseCommentary) != 0;
    for (RadioButton& level : levels) level.SetEnabled(chooseLevel);
    legalTargetsSwitch.SetEnabled((flags & kSetupChooseLegalTargets) != 0);
    lastMoveSwitch.SetEnabled((flags & kSetupChooseLastMove) != 0);

    BoxLayout levelColumn(kLayoutVertical);
    levelColumn.AddWidget(&levelCaption);
    levelColumn.AddSpacer(kCaptionGap);
    levelColumn.AddLayout(&levelGroup);
    BoxLayout displayColumn(kLayoutVertical);
    displayColumn.iSpacing = kCaptionGap;
    displayColumn.AddWidget(&displayCaption);
    displayColumn.AddWidget(&legalTargetsSwitch);
    displayColumn.AddWidget(&lastMoveSwitch);
    BoxLayout row(kLayoutHorizontal);
    row.AddLayout(&levelColumn);
    row.AddLayout(&displayColumn);
    row.Arrange();
    pBody->Relayout();
    Relayout();
}

void CommentaryPage::OnVisibilityChanged() {
    TabPage::OnVisibilityChanged();
    if (IsVisible()) Refresh();
}

void CommentaryPage::Refresh() {
    const ModeSettings stored = GetSetupModeSettings();
    int32_t level = stored.iCommentary;
    bool known = false;
    // The level is compared with the buttons' own values, so the test keeps up with the group. A
    // stored 7 matches none of them and is shown as level 0.
    for (int32_t i = 0; i < levelGroup.GetButtonCount(); ++i) known = known || levelGroup.ButtonAt(i)->GetValue() == level;
    // A cycling group with nothing selected would show no button to tap.
    if (!known) level = kDefaultCommentary;
    levelGroup.SelectValue(level);
    legalTargetsSwitch.SetState(stored.bShowLegalTargets != 0);
    lastMoveSwitch.SetState(stored.bShowLastMove != 0);
}

// The coach's margin follows the commentary chosen: full commentary remarks
// on every swing of 20, some or little on swings of 50, none on nothing.
// Without it the stored margin stays "no remarks" whatever the player picks.
int32_t CoachLevelOfCommentary(int32_t level) {
    switch (level) {
        case 3: return 0;
        case 2:
        case 1: return 1;
        // Level 0 ends here, and so does a number outside 0-3, so an unknown level gives no
        // remarks.
        default: return 3;
    }
}

int32_t CommentaryPage::OnLevel(int32_t value) {
    ModeSettings settings = GetSetupModeSettings();
    settings.iCommentary = value;
    // Both fields go out in one write, so the margin cannot lag behind the level. Choosing 2
    // stores commentary 2 and coach level 1.
    settings.iCoachLevel = CoachLevelOfCommentary(value);
    SetSetupModeSettings(settings);
    return 1;
}

int32_t CommentaryPage::OnLegalTargets(int32_t on) {
    ModeSettings settings = GetSetupModeSettings();
    // Any nonzero switch state is stored as 1, here and in OnLastMove.
    settings.bShowLegalTargets = on != 0 ? 1 : 0;
    SetSetupModeSettings(settings);
    return 1;
}

int32_t CommentaryPage::OnLastMove(int32_t on) {
    ModeSettings settings = GetSetupModeSettings();
    settings.bShowLastMove = on != 0 ? 1 : 0;
    SetSetupModeSettings(settings);
    return 1;
}
