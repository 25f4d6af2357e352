/*
 * Lists the saved games of one game mode and hands the chosen one to the state machine. Showing
 * the screen and choosing a mode both lead to FillList, which fetches the entries again and builds
 * one text line for each. List line n therefore stands for entries[n], and OnOk relies on that
 * match when it uses iSelectedLine as an index.
 */
#include "screens/saved_games_screen.h"

#include "framework/resources/text_table.h"
#include "framework/widgets/box_layout.h"
#include "game/game_settings.h"
#include "screens/game_state_machine.h"
#include "screens/ui_layout.h"

namespace {

constexpr int32_t kCaptionGap = 3;
constexpr int32_t kSectionGap = 5;

const BrowserTexts kSavedGamesTexts = {kTextSavedGamesTitle,   kTextSavedGamesOk,         kTextSavedGamesChooserCaption,
                                       kTextSavedGamesHeading, kTextSavedGamesPanelTitle, 140};

// Chooser line -> game mode.
constexpr int32_t kChooserModes[] = {kGameModeVsHuman, kGameModeVsComputer, kGameModeExhibition};
constexpr int32_t kChooserLines = static_cast<int32_t>(sizeof kChooserModes / sizeof kChooserModes[0]);

String Text(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

}  // namespace

String FormatSavedGameLine(const SavedGameEntry& entry) {
    const SavedGameDate& d = entry.date;
    // Year 0 marks an entry without a date. Only the minute is padded, so hour 9 and minute 5
    // print as 9:05.
    if (d.iYear != 0) {
        return String(u"%hd/%hd/%hd %hd:%.2hd\t%s", d.iMonth, d.iDay, d.iYear, d.iHour, d.iMinute,
                      entry.opponentName);
    }
    return String(u"---\t%s", entry.opponentName);
}

SavedGamesScreen::SavedGamesScreen(Widget* owner)
    : BrowserScreen(owner, kSavedGamesTexts), entries(32), iGameMode(kGameModeVsHuman) {
    okButton.SetCallback(MakeMemberCallback(this, &SavedGamesScreen::OnOk));
    // Each item is followed by two blanks, which widen the fitted list.
    chooser.SetItems(Text(kTextSavedGamesVsHuman) + String(u"  \n") + Text(kTextSavedGamesVsComputer) +
                         String(u"  \n") + Text(kTextSavedGamesExhibition) + String(u"  "),
                     true);
    chooser.SetSelected(0);
    chooser.SetCallback(MakeMemberCallback(this, &SavedGamesScreen::OnChooser));

    BoxLayout chooserColumn(kLayoutVertical);
    chooserColumn.AddWidget(&chooserCaption);
    chooserColumn.AddSpacer(kCaptionGap);
    chooserColumn.AddWidget(&chooser);
    BoxLayout row(Rect{0, 0, g_sliderLength.iWidth, 0}, kLayoutHorizontal);
    row.AddLayoutAligned(&chooserColumn, kAlignTop);
    BoxLayout games(kLayoutVertical);
    games.AddWidget(&heading);
    games.AddSpacer(kSectionGap);
    games.AddWidget(&list);
    BoxLayout panel(kLayoutVertical);
    panel.AddLayout(&row);
    panel.AddSpacer(kSectionGap);
    panel.AddLayout(&games);
    LayOut(panel);
    ShowImmediately(false);
}

SavedGamesScreen::~SavedGamesScreen() {}

void SavedGamesScreen::OnVisibilityChanged() {
    if (!IsVisible()) return;
    FillList();
    chooser.Select(0);
}

void SavedGamesScreen::FillList() {
    entries.Clear();
    // Without a profile manager the array stays empty, and the screen shows the same text as for a
    // mode with no saved games.
    if (g_pProfileManager != nullptr) g_pProfileManager->ListSavedGames(iGameMode, &entries);
    const int32_t count = entries.Count();
    if (count == 0) {
        ShowList(Text(kTextSavedGamesNone), true);
        return;
    }
    String text;
    for (int32_t i = 0; i < count; ++i) {
        // The break goes between entries, not after the last: three entries give two breaks and
        // exactly three lines.
        if (i > 0) text += u"\n";
        text += FormatSavedGameLine(entries[i]);
    }
    ShowList(text, false);
    heading.SetVisible(true);
}

int32_t SavedGamesScreen::OnChooser(int32_t line) {
    // A line outside the table falls back to the first mode, so iGameMode holds one of the three
    // listed modes.
    iGameMode = line >= 0 && line < kChooserLines ? kChooserModes[line] : kGameModeVsHuman;
    FillList();
    // The old selection may lie past the end of the new list. An empty list gets no highlight, as
    // its text line is no entry.
    iSelectedLine = 0;
    if (entries.Count() > 0) PlaceHighlight();
    return 1;
}

void SavedGamesScreen::OnOk() {
    // With an empty list iSelectedLine can still be 0, and the count test then stops OK.
    if (iSelectedLine < 0 || iSelectedLine >= entries.Count() || g_pGameStateMachine == nullptr) return;
    g_pGameStateMachine->SetState(kGameStateStartLoadGame, &entries[iSelectedLine]);
}
