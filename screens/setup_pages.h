// The tab pages that several game-setup screens share: which side the user
// plays with the time control and loss on time, and the computer's
// commentary with two board display switches. Every change goes at once
// into the current profile's settings of the game mode being set up; a page
// reads those settings again each time it is shown.
#pragma once

#include <cstdint>

#include "framework/widgets/button_group.h"
#include "framework/widgets/label.h"
#include "framework/widgets/radio_button.h"
#include "framework/widgets/toggle_button.h"
#include "game/save_block.h"
#include "screens/drop_down.h"
#include "screens/tab_page.h"

// Text numbers of the two pages.
enum : int32_t {
    kTextSetupNo = 5,
    kTextSetupYes = 8,
    kTextSetupClockSwitch0 = 354,
    kTextSetupClockSwitch1 = 355,
    kTextSetupClockSwitch2 = 356,
    kTextSetupSide = 357,
    kTextCommentaryLevel1 = 358,
    kTextSetupBlack = 359,
    kTextCommentaryCaption = 360,
    kTextCommentaryLevel0 = 361,
    kTextCommentaryLevel2 = 364,
    kTextCommentaryTitle = 366,
    kTextShowLastMove = 367,
    kTextShowLegalTargets = 368,
    kTextSetupForfeit = 372,
    kTextSideAndClockTitle = 374,
    kTextDisplayCaption = 375,
    kTextClockPresets0 = 377,
    kTextClockCategories = 378,
    kTextClockPresets1 = 379,
    kTextClockPresets2 = 380,
    kTextSetupClock = 381,
    kTextCommentaryLevel3 = 383,
    kTextSetupWhite = 384,
};

// Flag bits that enable a page's choices.
enum : int32_t {
    kSetupChooseSide = 0x01,
    kSetupChooseCommentary = 0x02,
    kSetupChooseLegalTargets = 0x04,
    kSetupChooseLastMove = 0x08,
};

// The four lines of the category list.
enum : int32_t {
    kClockCategoryBlitz = 0,
    kClockCategoryRapid = 1,
    kClockCategoryTournament = 2,
    kClockCategoryNone = 3,
};

// Clock codes 11-20 are 1-10 stored with loss on time on.
constexpr int32_t kForfeitClockOffset = 10;
constexpr int32_t kLastPlainClockCode = 20;

// The mode settings of the game mode being set up, and their replacement.
ModeSettings GetSetupModeSettings();
void SetSetupModeSettings(const ModeSettings& settings);

// The widgets exist before the page that lists them.
struct SideAndClockWidgets {
    SideAndClockWidgets();
    Label forfeitCaption;
    RadioButton forfeitYes;
    RadioButton forfeitNo;
    Label sideCaption;
    RadioButton sideBlack;
    RadioButton sideWhite;
    Label clockCaption;
    DropDownList categoryList;
    DropDownList presetList;
    ToggleButton clockSwitch;
    ChildList children;
};

class SideAndClockPage : private SideAndClockWidgets, public TabPage {
public:
    explicit SideAndClockPage(Widget* owner);
    ~SideAndClockPage() override;

    // Once, by the owning screen.
    void Init(int32_t flags);
    void OnVisibilityChanged() override;
    void Refresh();
    // Lines 0-3 of the category list; others change nothing.
    void ApplyCategory(int32_t category);

    int32_t OnSide(int32_t value);
    int32_t OnForfeit(int32_t value);
    int32_t OnClockSwitch(int32_t on);
    int32_t OnCategory(int32_t line);
    int32_t OnPreset(int32_t line);

    RadioButton& ForfeitYes() { return forfeitYes; }
    RadioButton& ForfeitNo() { return forfeitNo; }
    RadioButton& SideWhite() { return sideWhite; }
    RadioButton& SideBlack() { return sideBlack; }
    DropDownList& CategoryList() { return categoryList; }
    DropDownList& PresetList() { return presetList; }
    ToggleButton& ClockSwitch() { return clockSwitch; }
    ButtonGroup& ForfeitGroup() { return forfeitGroup; }
    ButtonGroup& SideGroup() { return sideGroup; }
    int32_t GetCategoryBase() const { return iCategoryBase; }
    int32_t GetPreset() const { return iPreset; }
    bool GetForfeit() const { return bForfeit != 0; }

private:
    void StoreClockCode();

    ButtonGroup forfeitGroup;
    ButtonGroup sideGroup;
    int32_t iCategoryBase;
    int32_t iPreset;
    uint8_t bForfeit;
};

struct CommentaryWidgets {
    CommentaryWidgets();
    Label levelCaption;
    RadioButton levels[4];  // levels 3, 2, 1, 0
    Label displayCaption;
    ToggleButton legalTargetsSwitch;
    ToggleButton lastMoveSwitch;
    ChildList children;
};

// The coach's margin (0: 20, 1: 50, 3: no remarks) that a commentary level
// (3 full, 2 some, 1 little, 0 none) gives.
int32_t CoachLevelOfCommentary(int32_t level);

class CommentaryPage : private CommentaryWidgets, public TabPage {
public:
    explicit CommentaryPage(Widget* owner);
    ~CommentaryPage() override;

    void Init(int32_t flags);
    void OnVisibilityChanged() override;
    void Refresh();

    int32_t OnLevel(int32_t value);
    int32_t OnLegalTargets(int32_t on);
    int32_t OnLastMove(int32_t on);

    RadioButton& LevelButton(int32_t i) { return levels[i]; }
    ButtonGroup& LevelGroup() { return levelGroup; }
    ToggleButton& LegalTargetsSwitch() { return legalTargetsSwitch; }
    ToggleButton& LastMoveSwitch() { return lastMoveSwitch; }

private:
    ButtonGroup levelGroup;
};
