// The championship screen: the current round of the profile's ladder, its
// opponents as rows to choose from, the ladder picture with the progress so
// far, and the club's statistics.
#pragma once

#include <cstdint>

#include "framework/widgets/button.h"
#include "framework/widgets/button_group.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/radio_button.h"
#include "framework/widgets/rich_text_box.h"
#include "screens/tab_page.h"

enum : int32_t {
    kTextChampionshipStart = 197,
    kTextRoundSeparator = 198,
    kTextFinalRound = 199,
    kTextChampionshipTitle = 203,
    kTextRoundPrefix = 207,
    kTextRoundCaption = 213,
    kTextClubStatistics = 214,
    kTextOpponentBiography = 467,
    kTextOpponentName = 573,
};

constexpr int32_t kLadderImage = 126;
constexpr int32_t kLadderMarkerImage = 125;
// Layout values: the sizes of a round's and of a club final's highlight.
constexpr int32_t kRoundHighlightWidthValue = 134;
constexpr int32_t kRoundHighlightHeightValue = 135;
constexpr int32_t kFinalHighlightWidthValue = 138;
constexpr int32_t kFinalHighlightHeightValue = 139;

// The round caption of level 0-20: the final's text in round 6, else
// "Round" and the round's number.
String ChampionshipRoundText(int32_t level);

struct OpponentRowWidgets {
    OpponentRowWidgets();
    RadioButton mark;
    Label name;
    ImageWidget portrait;
    RichTextBox biography;
    ChildList popupChildren;
    PopupWindow popup;
    ChildList children;
};

// One opponent of the round: a radio mark and a framed box with the name,
// and the portrait and biography while the row is chosen. A tap anywhere on
// an enabled row selects it.
class OpponentRow : private OpponentRowWidgets, public WidgetContainer {
public:
    static constexpr int32_t kMarkGap = 5;
    static constexpr int32_t kPopupMinWidth = 210;
    static constexpr int32_t kBiographyWidth = 160;
    static constexpr int32_t kBiographyLines = 10;
    static constexpr int32_t kPortraitGap = 5;
    static constexpr uint8_t kEnabledAlpha = 255;
    static constexpr uint8_t kDisabledAlpha = 127;

    OpponentRow(Widget* owner, ButtonGroup* group, int32_t value);
    ~OpponentRow() override;

    void OnPenUp(Point p) override;

    void ShowOpponent(int32_t index);
    void SetChosen(bool chosen);
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return iEnabled != 0; }
    bool IsChosen() const { return bChosen != 0; }

    RadioButton& Mark() { return mark; }
    Label& Name() { return name; }
    ImageWidget& Portrait() { return portrait; }
    RichTextBox& Biography() { return biography; }
    PopupWindow& Box() { return popup; }

    // The biography's width, and at most `lines` of it shown while chosen
    // (the round page has room for so many; 0: all of its lines up to the
    // usual ten).
    void SetBiographyWidth(int32_t width);
    void LimitBiography(int32_t lines);

private:
    void Layout();
    // The limit set, or the usual ten when none (0) or a larger one is set.
    int32_t ShownBiographyLines() const;

    int32_t iEnabled;
    uint8_t bChosen;
    int32_t iBiographyLimit = 0;
};

struct ChampionshipWidgets {
    ChampionshipWidgets();
    CallbackButton start;
    CallbackButton back;
    ImageWidget ladder;
    SolidPanel progress;
    SolidPanel highlight;
    ImageWidget marker;
    Label roundCaption;
    ButtonGroup opponentGroup;
    OpponentRow rows[4];
    ChildList roundChildren;
    TabPage roundPage;
    RichTextBox statistics;
    ChildList statisticsChildren;
    TabPage statisticsPage;
    RadioButton roundTab;
    RadioButton statisticsTab;
    ButtonGroup tabGroup;
    ChildList children;
};

class ChampionshipScreen : private ChampionshipWidgets, public PopupWindow {
public:
    static constexpr int32_t kButtonWidth = 100;
    static constexpr int32_t kTabSpacing = 3;
    static constexpr int32_t kRowSpacing = 5;
    // Between the pages' bottom and the button row.
    static constexpr int32_t kPageGap = 5;
    static constexpr int32_t kStatisticsWidth = 180;
    static constexpr int32_t kStatisticsLines = 4;
    static constexpr int32_t kStatisticsTab = 160;
    static constexpr int32_t kRows = 4;
    static constexpr int32_t kAlphaPerBeaten = 64;

    explicit ChampionshipScreen(Widget* owner);
    ~ChampionshipScreen() override;

    void OnVisibilityChanged() override;
    void Refresh();
    void OnStart();
    void OnBack();
    int32_t OnTab(int32_t value);
    int32_t OnOpponent(int32_t row);
    void ChooseRow(int32_t row);

    CallbackButton& StartButton() { return start; }
    CallbackButton& BackButton() { return back; }
    ImageWidget& Ladder() { return ladder; }
    SolidPanel& Progress() { return progress; }
    SolidPanel& Highlight() { return highlight; }
    ImageWidget& Marker() { return marker; }
    Label& RoundCaption() { return roundCaption; }
    OpponentRow& Row(int32_t i) { return rows[i]; }
    TabPage& RoundPage() { return roundPage; }
    TabPage& StatisticsPage() { return statisticsPage; }
    RichTextBox& Statistics() { return statistics; }
    RadioButton& RoundTab() { return roundTab; }
    RadioButton& StatisticsTab() { return statisticsTab; }
    ButtonGroup& TabGroup() { return tabGroup; }
    ButtonGroup& OpponentGroup() { return opponentGroup; }
    int32_t GetChosenRow() const { return iChosenRow; }
    int32_t GetRoundOpponentCount() const { return iRoundCount; }
    int32_t GetRoundOpponent(int32_t i) const { return i >= 0 && i < iRoundCount ? aiRoundOpponents[i] : -1; }

private:
    void PlaceLadder(int32_t level, int32_t club);
    void ArrangeRoundPage();
    void PlacePages();
    void FitChosenRow();

    int32_t aiRoundOpponents[4];
    int32_t iRoundCount;
    int32_t iChosenRow;
};
