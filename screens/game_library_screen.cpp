#include "screens/game_library_screen.h"

#include "framework/graphics/colour.h"
#include "framework/resources/text_table.h"
#include "framework/widgets/box_layout.h"
#include "game/pgn_files.h"
#include "screens/game_state_machine.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

constexpr int32_t kButtonWidth = 100;
constexpr int32_t kCaptionGap = 3;
constexpr int32_t kSectionGap = 5;
// The list leaves room for its scroll bar inside the slider length.
constexpr int32_t kListWidthLess = 8;
constexpr int32_t kHighlightWidthLess = 45;

String Text(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

Colour HighlightFill() { return Colour(181, 195, 206); }

// A file name as one list line: without its ".pgn", and with any character
// that the text box reads as a code (line break, tab, style, page) shown as
// a blank, so a line is always one file.
String ListLine(const String& name) {
    int32_t length = name.GetLength();
    const char16_t* p = name.GetBuffer();
    if (length > 4 && WideCompareNoCase(p + length - 4, u".pgn") == 0) length -= 4;
    char16_t* line = new char16_t[length + 1];
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = p[i];
        line[i] = c < 0x20 ? u' ' : c;
    }
    line[length] = 0;
    String out(line);
    delete[] line;
    return out;
}

// By name, as a player looks for a game; ignoring case.
void SortByName(StringArray& names) {
    for (int32_t i = 1; i < names.Count(); ++i) {
        for (int32_t j = i; j > 0 && names[j].CompareNoCase(names[j - 1]) < 0; --j) {
            const String t = names[j];
            names[j] = names[j - 1];
            names[j - 1] = t;
        }
    }
}

}  // namespace

// ---- BrowserList

void BrowserList::ScrollContentTo(int32_t x, int32_t y) {
    ScrollTextView::ScrollContentTo(x, y);
    if (pBrowser != nullptr) pBrowser->PlaceHighlight();
}

// ---- BrowserWidgets

BrowserWidgets::BrowserWidgets(const BrowserTexts& texts)
    : highlight(nullptr, Rect{0, 0, 0, 0}, kColourNone, HighlightFill()),
      chooser(nullptr, &g_dropDownButtonSkin, &g_scrollBarLook, &kEntryTextStyle, &g_dropListFrameSkin),
      chooserCaption(nullptr, Text(texts.iChooserCaption), &kSetupLabelStyle),
      list(&g_scrollBarLook, &kValueStyle),
      heading(nullptr, &kSetupLabelStyle),
      innerChildren{&highlight, &chooser, &chooserCaption, &list, &heading},
      innerPanel(nullptr, Text(texts.iPanelTitle), &g_innerPanelFrameSkin, &innerChildren),
      okButton(nullptr, Text(texts.iOk), &g_startButtonSkin),
      backButton(nullptr, Text(kTextBrowserBack), &g_backButtonSkin),
      ownChildren{&innerPanel, &okButton, &backButton} {}

BrowserWidgets::~BrowserWidgets() {}

// ---- BrowserScreen

BrowserScreen::BrowserScreen(Widget* owner, const BrowserTexts& texts)
    : BrowserWidgets(texts),
      PopupWindow(owner, Text(texts.iTitle), &g_browserFrameSkin, &ownChildren),
      iSelectedLine(0) {
    okButton.SetWidth(kButtonWidth);
    backButton.SetWidth(kButtonWidth);
    backButton.SetCallback(MakeMemberCallback(this, &BrowserScreen::OnBack));

    heading.SetLinesPerPage(1);
    heading.SetTabStop(0, texts.iTabStop);
    heading.SetText(Text(texts.iHeading));
    heading.FitWidthToText();

    RichTextBox* box = list.GetTextBox();
    box->SetTabStop(0, texts.iTabStop);
    list.SetLinesPerPage(kListLines);
    list.SetWidth(g_sliderLength.iWidth - kListWidthLess);
    list.SetLineCallback(MakeMemberCallback(this, &BrowserScreen::OnLineTapped));
    list.SetBrowser(this);

    highlight.SetSize(Point{g_contentWidth.iX - kHighlightWidthLess, box->GetLineHeight() + 2});
    highlight.SetVisible(false);

    innerPanel.SetMinimumSize(g_contentWidth.iX, g_contentWidth.iY);
    innerPanel.SetOpensWithParent(true);
    SetMinimumSize(g_screenSize.iX, g_screenSize.iY);
}

BrowserScreen::~BrowserScreen() {
    // The list's callback points back at us; drop it before the members go.
    list.SetLineCallback(nullptr);
    list.SetBrowser(nullptr);
    chooser.SetCallback(nullptr);
}

void BrowserScreen::LayOut(BoxLayout& panel) {
    panel.Arrange();
    innerPanel.pBody->Relayout();
    innerPanel.Relayout();

    // The fixed width already puts the spare room between the two, so OK
    // ends at the right edge; a right alignment would push it off the view.
    BoxLayout buttons(Rect{0, 0, g_contentWidth.iX, 0}, kLayoutHorizontal);
    buttons.AddWidget(&backButton);
    buttons.AddWidget(&okButton);
    BoxLayout column(Rect{0, 0, g_menuContentRect.iWidth, g_menuContentRect.iHeight}, kLayoutVertical);
    column.AddWidget(&innerPanel);
    column.AddLayout(&buttons);
    column.Arrange();
    pBody->Relayout();
    Relayout();
    innerPanel.ShowImmediately(false);
}

void BrowserScreen::OnBack() { SetVisible(false); }

int32_t BrowserScreen::OnLineTapped(int32_t line) {
    // A line that names no entry (the empty line after the last name, the
    // no-games text) changes nothing: OK keeps the game it would open.
    if (line < 0 || line >= GetEntryCount()) return 1;
    iSelectedLine = line;
    PlaceHighlight();
    return 1;
}

void BrowserScreen::PlaceHighlight() {
    const RichTextBox* box = list.GetTextBox();
    const int32_t row = iSelectedLine - box->GetFirstVisibleLine();
    if (row < 0 || row >= box->GetLinesPerPage()) {
        highlight.SetVisible(false);
        return;
    }
    const int32_t y = box->GetLineHeight() * row + box->GetAbsolutePosition().iY -
                      chooserCaption.GetAbsolutePosition().iY - 1;
    highlight.SetPosition(Point{0, y});
    highlight.SetVisible(true);
}

void BrowserScreen::ShowList(const String& text, bool empty) {
    list.SetText(text);
    list.Relayout();
    highlight.SetVisible(!empty);
    okButton.SetEnabled(!empty);
}

// ---- GameLibraryScreen

namespace {

const BrowserTexts kLibraryTexts = {kTextLibraryTitle,   kTextLibraryOk,         kTextLibraryChooserCaption,
                                    kTextLibraryHeading, kTextLibraryPanelTitle, 200};

}  // namespace

GameLibraryScreen::GameLibraryScreen(Widget* owner)
    : BrowserScreen(owner, kLibraryTexts), entries(32), iCollection(kLibraryHistoricGames) {
    okButton.SetCallback(MakeMemberCallback(this, &GameLibraryScreen::OnOk));
    chooser.SetItems(Text(kTextLibraryHistoricGames) + String(u"\n") + Text(kTextLibraryReplays), true);
    chooser.SetSelected(0);
    chooser.SetCallback(MakeMemberCallback(this, &GameLibraryScreen::OnChooser));

    BoxLayout files(kLayoutVertical);
    files.AddWidget(&heading);
    files.AddSpacer(kSectionGap);
    files.AddWidget(&list);
    BoxLayout panel(kLayoutVertical);
    panel.AddWidget(&chooserCaption);
    panel.AddSpacer(kCaptionGap);
    panel.AddWidget(&chooser);
    panel.AddSpacer(kSectionGap);
    panel.AddLayout(&files);
    LayOut(panel);
    ShowImmediately(false);
}

GameLibraryScreen::~GameLibraryScreen() {}

void GameLibraryScreen::OnVisibilityChanged() {
    if (!IsVisible()) return;
    FillList();
    // No games: the highlight stays hidden under the no-games text.
    if (entries.Count() > 0) PlaceHighlight();
}

void GameLibraryScreen::FillList() {
    if (iCollection == kLibraryHistoricGames) {
        PgnGameFiles::ListHistoricGames(&entries);
    } else {
        PgnGameFiles::ListReplays(&entries);
    }
    SortByName(entries);
    const int32_t count = entries.Count();
    // A kept line past the end (a file went away while we were hidden)
    // would name no file.
    if (iSelectedLine >= count) iSelectedLine = 0;
    if (count == 0) {
        ShowList(Text(kTextLibraryNoGames), true);
        heading.SetVisible(false);
        return;
    }
    String text;
    for (int32_t i = 0; i < count; ++i) {
        text += ListLine(entries[i]);
        text += u"\n";
    }
    ShowList(text, false);
    heading.SetVisible(true);
}

int32_t GameLibraryScreen::OnChooser(int32_t line) {
    iCollection = line;
    FillList();
    iSelectedLine = 0;
    if (entries.Count() > 0) PlaceHighlight();
    return 1;
}

void GameLibraryScreen::OnOk() {
    if (iSelectedLine < 0 || iSelectedLine >= entries.Count() || g_pGameStateMachine == nullptr) return;
    importParameter.title = entries[iSelectedLine];
    importParameter.iHistoric = iCollection == kLibraryHistoricGames ? 1 : 0;
    g_pGameStateMachine->SetState(kGameStateStartImportGame, &importParameter);
}
