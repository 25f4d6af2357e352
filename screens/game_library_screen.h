// The two browsers of the main menu share one design: a chooser of the
// category, a list with its heading and a highlight under the chosen line,
// all inside an inner panel, with back and OK below. GameLibraryScreen
// lists the PGN files of the historic games or of the replays and starts
// the chosen one as an imported game.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "framework/widgets/button.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/rich_text_box.h"
#include "game/profile_manager.h"
#include "screens/drop_down.h"
#include "screens/selectable_list.h"

class BoxLayout;

// Texts shared by both browsers.
constexpr int32_t kTextBrowserBack = 195;

// Text numbers of the game library.
enum : int32_t {
    kTextLibraryHeading = 41,
    kTextLibraryHistoricGames = 42,
    kTextLibraryNoGames = 43,
    kTextLibraryReplays = 44,
    kTextLibraryPanelTitle = 77,
    kTextLibraryChooserCaption = 78,
    kTextLibraryOk = 79,
    kTextLibraryTitle = 83,
};

// The two collections of the library.
enum : int32_t {
    kLibraryHistoricGames = 0,
    kLibraryReplays = 1,
};

// The parameter of kGameStateStartImportGame: the file name and 1 for a
// historic game, 0 for a replay.
struct ImportGameParameter {
    String title;
    int32_t iHistoric = 0;
};

// The numbers a browser shows.
struct BrowserTexts {
    int32_t iTitle;
    int32_t iOk;
    int32_t iChooserCaption;
    int32_t iHeading;
    int32_t iPanelTitle;
    int32_t iTabStop;  // of the heading and the list
};

class BrowserScreen;

// The browser's list. A scroll places the highlight again for the
// browser's own selected line: the list's remembered tap can be older than
// the browser's choice (a new category starts at line 0).
class BrowserList : public SelectableTextList {
public:
    BrowserList(const ScrollBarLook* look, const TextStyle* style)
        : SelectableTextList(nullptr, look, style), pBrowser(nullptr) {}
    ~BrowserList() override {}

    void ScrollContentTo(int32_t x, int32_t y) override;
    void SetBrowser(BrowserScreen* browser) { pBrowser = browser; }

private:
    BrowserScreen* pBrowser;
};

// The members, built before the window around them so that the window can
// be handed its child lists.
struct BrowserWidgets {
    explicit BrowserWidgets(const BrowserTexts& texts);
    ~BrowserWidgets();

    SolidPanel highlight;
    DropDownList chooser;
    Label chooserCaption;
    BrowserList list;
    RichTextBox heading;
    ChildList innerChildren;
    PopupWindow innerPanel;
    CallbackButton okButton;
    CallbackButton backButton;
    ChildList ownChildren;
};

class BrowserScreen : public BrowserWidgets, public PopupWindow {
public:
    // Lines the list shows at once.
    static constexpr int32_t kListLines = 7;

    ~BrowserScreen() override;

    // Hides the browser; nothing else changes.
    void OnBack();
    // A tapped line. Accepts.
    int32_t OnLineTapped(int32_t line);
    // Under the selected line while that line is on the list's page.
    void PlaceHighlight();

    int32_t GetSelectedLine() const { return iSelectedLine; }
    virtual int32_t GetEntryCount() const = 0;

protected:
    BrowserScreen(Widget* owner, const BrowserTexts& texts);

    // Arranges the inner panel's contents by `panel`, then the screen: the
    // inner panel above a row with back on the left and OK on the right.
    void LayOut(BoxLayout& panel);
    // The list's text; an empty list also disables OK and hides the
    // highlight.
    void ShowList(const String& text, bool empty);

    int32_t iSelectedLine;
};

class GameLibraryScreen : public BrowserScreen {
public:
    explicit GameLibraryScreen(Widget* owner);
    ~GameLibraryScreen() override;

    void OnVisibilityChanged() override;

    // Starts the chosen file as an imported game.
    void OnOk();
    // Chooser line c is collection c. Accepts.
    int32_t OnChooser(int32_t line);
    // The file names of the current collection into the list.
    void FillList();

    int32_t GetEntryCount() const override { return entries.Count(); }
    int32_t GetCollection() const { return iCollection; }
    const StringArray& GetEntries() const { return entries; }
    // What the last OK handed to the state machine.
    const ImportGameParameter& GetImportParameter() const { return importParameter; }

private:
    StringArray entries;
    int32_t iCollection;
    ImportGameParameter importParameter;
};
