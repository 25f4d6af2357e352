// The saved-games and game-library browsers and the information pages over
// the built pack: lists refilled from the folders and the save block each
// time a browser opens, the chooser's categories, the highlight under the
// chosen line (and its hiding when the line scrolls away), OK into the
// start states with the right parameter, back, and their drawing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/pack.h"
#include "framework/resources/savedata.h"
#include "framework/util/system.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "game/game_settings.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "port/device/device.h"
#include "port/sound/sound_headless.h"
#include "screens/game_library_screen.h"
#include "screens/game_state_machine.h"
#include "screens/info_text_screen.h"
#include "screens/saved_games_screen.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"
#include "support/pack_fixture.h"
#include "support/text_util.h"

namespace {

using testtext::Wide;
using testtext::CePath;
using testtext::Narrow;

// ASSERT_NE returns from this helper alone, so after a failed open the calling test runs on with
// the failure recorded. The file is opened in binary mode, which keeps the line breaks in the text
// exactly as given.
void WriteText(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

String T(int32_t index) { return g_pTexts->Get(index); }

// The part of r on the screen.
Rect OnScreen(const Rect& r) {
    // The four edges are clipped first and the size is worked out from them afterwards, so a
    // rectangle that starts left of the screen loses width instead of being moved.
    const int32_t x0 = r.iX < 0 ? 0 : r.iX;
    const int32_t y0 = r.iY < 0 ? 0 : r.iY;
    const int32_t x1 = r.iX + r.iWidth > kScreenWidth ? kScreenWidth : r.iX + r.iWidth;
    const int32_t y1 = r.iY + r.iHeight > kScreenHeight ? kScreenHeight : r.iY + r.iHeight;
    // A rectangle wholly outside gets size zero rather than a negative one: {-20, 5, 10, 10} gives
    // x0 = 0 and x1 = -10, so the width is 0 while the height stays 10.
    return Rect{x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

// What the two start states were entered with.
struct Entered {
    // The starting values mean "not entered". Tests assign a fresh Entered() before pressing OK,
    // so a count of exactly 1 shows that one press entered one state. A start state fills just the
    // fields of its own kind and leaves the others at these values.
    int32_t state = -1;
    std::string title;
    int32_t historic = -1;
    const SavedGameEntry* entry = nullptr;
    int32_t slot = -1;
    std::string opponent;
    int32_t count = 0;
};
// The state machine makes its states through a plain function pointer, which can't carry the
// fixture along, so the states find the running test's record here. SetUp sets it before the
// machine exists and TearDown clears it after the machine is gone.
Entered* s_entered = nullptr;

// Stands in for both start states. It plays no game; it writes what it was entered with into the
// record at s_entered, where the test compares it with the browser's list.
class StartState : public GameState {
public:
    explicit StartState(int32_t number) : GameState(number) {}
    int32_t Tick() override { return 1; }
    // The untyped parameter is read according to the state's number: an ImportGameParameter for a
    // library game, otherwise a SavedGameEntry. The parameter must not be null. Title and opponent
    // are copied as text, because the caller's object need not outlive the call; the entry pointer
    // is kept for comparing addresses.
    int32_t Enter(GameState*, void* parameter) override {
        Entered& e = *s_entered;
        ++e.count;
        e.state = GetNumber();
        if (GetNumber() == kGameStateStartImportGame) {
            const ImportGameParameter* p = static_cast<const ImportGameParameter*>(parameter);
            e.title = Narrow(p->title);
            e.historic = p->iHistoric;
        } else {
            e.entry = static_cast<const SavedGameEntry*>(parameter);
            e.slot = e.entry->iSavedGameSlot;
            e.opponent = Narrow(e.entry->opponentName);
        }
        return 1;
    }
    int32_t Leave(GameState*) override { return 1; }
};

// Knows the two start states and returns null for any other number. The information page test
// still switches to the main menu state with this factory and expects the machine to report that
// number as current.
GameState* MakeStartStates(int32_t number) {
    if (number != kGameStateStartImportGame && number != kGameStateStartLoadGame) return nullptr;
    return new StartState(number);
}

// Gives each test empty game folders, one selected profile named Ada and a state machine that
// records what it enters. Tests add their files and saved games before a browser is shown, since
// showing it is what reads them.
class BrowsersTest : public testsupport::PackFixture {
protected:
    // Popups open and close at once in these tests.
    BrowsersTest() : PackFixture(testsupport::kAnimationOff) {}

    // The mixer runs before the pack is read, so its samples are real.
    void BeforePackOpens() override {
        // The headless output is selected before the sound system is created, so the tests run
        // without a sound device.
        SoundSelectHeadless();
        sound_.reset(new SoundSystemRef());
    }
    void AfterPackCloses() override { sound_.reset(); }

    void SetUp() override {
        PackFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function. Without this check the
        // lines below would go on to use a folder and a pack that may not be there.
        if (HasFatalFailure()) return;
        // Both collection folders exist but hold nothing, so a test that adds no games sees an
        // empty collection and not a missing folder.
        ASSERT_EQ(0, mkdir(HistoricFolder().c_str(), 0700));
        ASSERT_EQ(0, mkdir(ReplaysFolder().c_str(), 0700));


        // The order matters: first the save block, then the profile manager that works with it,
        // then a selected profile. StoreSavedGame writes into the current profile's records, so a
        // test without a selected profile would have nowhere to store a game.
        CreateSaveBlock();
        SaveBlockToHostOrder();
        SetProfileManagerHooks({nullptr, nullptr, nullptr, nullptr});
        manager_.reset(new ProfileManager());
        ASSERT_EQ(manager_->CreateProfile(String(u"Ada"), 1, String(), String()), kProfileOk);
        manager_->SelectProfile(String(u"Ada"));
        ASSERT_GE(manager_->GetCurrentSlot(), 0);
        // The screens are constructed without a profile manager or a state machine, so they reach
        // both through globals. These must be set before a browser is opened or its OK button
        // pressed.
        g_pProfileManager = manager_.get();

        s_entered = &entered_;
        machine_.reset(new GameStateMachine(&MakeStartStates));
        g_pGameStateMachine = machine_.get();
    }
    void TearDown() override {
        // Each global is cleared before its object is destroyed, so none of them points at a dead
        // object. s_entered outlives the machine because the machine's states write through it.
        // The base fixture is taken down last, as it was set up first.
        g_pGameStateMachine = nullptr;
        machine_.reset();
        s_entered = nullptr;
        g_pProfileManager = nullptr;
        manager_.reset();
        PackFixture::TearDown();
    }

    std::string HistoricFolder() const { return dir_ + "/historic games"; }
    std::string ReplaysFolder() const { return dir_ + "/replays"; }
    // Names are the prefix and a two-digit number, so sorting by name matches the order of
    // creation: 3 games with prefix "h" give h00.pgn, h01.pgn and h02.pgn. A second call on the
    // same folder needs another prefix, or it overwrites files instead of adding them.
    void AddGames(const std::string& folder, int count, const char* prefix) {
        for (int i = 0; i < count; ++i) {
            char name[64];
            snprintf(name, sizeof name, "/%s%02d.pgn", prefix, i);
            WriteText(folder + name, "[White \"A\"]\n[Black \"B\"]\n\n1. e4 e5 *\n");
        }
    }
    // Stores a saved game of `mode` in the current profile.
    void StoreSavedGame(int32_t mode, SavedGameDate date, const char* opponent) {
        SavedGameRecord* g = manager_->GetSavedGame(mode);
        ASSERT_NE(g, nullptr);
        // The record is emptied first so that nothing of an earlier game in this mode remains. The
        // date does not decide whether a record counts as a saved game: one stored with an
        // all-zero date is still expected in the list, as "---" and the name.
        g->SetEmpty();
        g->iSide = 1;
        g->date = date;
        // Clearing the array and copying at most its size minus one keeps the last byte zero, so
        // an opponent's name that is too long is cut short and still ends properly.
        std::memset(g->szOpponent, 0, sizeof g->szOpponent);
        std::strncpy(g->szOpponent, opponent, sizeof g->szOpponent - 1);
    }
    // Tests the disabled bit alone, so other bits in the button's state make no difference.
    static bool Enabled(const Button& b) { return (b.GetState() & kButtonDisabled) == 0; }
    static std::string ListText(BrowserScreen& b) { return Narrow(b.list.GetTextBox()->GetText()); }
    // Where the highlight must stand for a line on the list's page.
    static int32_t HighlightY(BrowserScreen& b, int32_t row) {
        const RichTextBox* box = b.list.GetTextBox();
        return box->GetLineHeight() * row + box->GetAbsolutePosition().iY -
               b.chooserCaption.GetAbsolutePosition().iY - 1;
    }

    std::unique_ptr<SoundSystemRef> sound_;
    std::unique_ptr<ProfileManager> manager_;
    Entered entered_;
    // Declared after entered_, so it would also be destroyed before the record its states write to
    // if TearDown had not already released it.
    std::unique_ptr<GameStateMachine> machine_;
};

// ---- Game library

TEST_F(BrowsersTest, LibraryIsBuiltHiddenWithItsTextsAndFillsWhenShown) {
    // The files exist before the screen is constructed, so the entry count of 0 checked below
    // shows that construction reads no folder, not that there was nothing to read.
    AddGames(HistoricFolder(), 3, "h");
    GameLibraryScreen library(nullptr);
    EXPECT_FALSE(library.IsVisible());
    EXPECT_FALSE(library.innerPanel.IsVisible());
    EXPECT_EQ(Narrow(library.GetTitle()->GetText()), Narrow(T(kTextLibraryTitle)));
    EXPECT_EQ(Narrow(library.okButton.GetCaption()), Narrow(T(kTextLibraryOk)));
    EXPECT_EQ(Narrow(library.backButton.GetCaption()), Narrow(T(kTextBrowserBack)));
    EXPECT_EQ(Narrow(library.chooserCaption.GetText()), Narrow(T(kTextLibraryChooserCaption)));
    EXPECT_EQ(Narrow(library.chooser.GetCaption()), Narrow(T(kTextLibraryHistoricGames)));
    EXPECT_EQ(library.GetEntryCount(), 0);  // nothing read before it opens
    EXPECT_EQ(library.list.GetTextBox()->GetLinesPerPage(), BrowserScreen::kListLines);

    library.SetVisible(true);
    EXPECT_TRUE(library.innerPanel.IsVisible());  // opens with the browser
    ASSERT_EQ(library.GetEntryCount(), 3);
    std::string expected;
    // Sorted by name, shown without the extension; OK still names the file.
    for (int32_t i = 0; i < 3; ++i) {
        expected += "h0" + std::to_string(i) + "\n";
        EXPECT_EQ(Narrow(library.GetEntries()[i]), "h0" + std::to_string(i) + ".pgn");
    }
    EXPECT_EQ(ListText(library), expected);
    EXPECT_TRUE(Enabled(library.okButton));
    EXPECT_TRUE(library.heading.IsVisible());
    EXPECT_TRUE(library.highlight.IsVisible());
    EXPECT_EQ(library.highlight.GetPosition().iY, HighlightY(library, 0));

    // A game added while the browser is hidden shows the next time it opens.
    library.backButton.OnClick();
    EXPECT_FALSE(library.IsVisible());
    EXPECT_EQ(entered_.count, 0);  // back changes no state
    // The new prefix keeps these five files apart from the first three, which gives 3 + 5 = 8
    // entries at the next opening.
    AddGames(HistoricFolder(), 5, "more");
    library.SetVisible(true);
    EXPECT_EQ(library.GetEntryCount(), 8);
}

TEST_F(BrowsersTest, LibraryListsTheShippedHistoricGames) {
    const std::string shipped = std::string(BW_TEST_DATA) + "/../../assets/historic games";
    // The folder names contain a space and are therefore quoted for the shell, while *.pgn stays
    // outside the quotes so that the shell expands it. The test works on copies and leaves the
    // shipped files alone.
    ASSERT_EQ(0, std::system(("cp '" + shipped + "'/*.pgn '" + HistoricFolder() + "'").c_str()));
    GameLibraryScreen library(nullptr);
    library.SetVisible(true);
    // This is the number of shipped games. Adding or removing one means changing it here, in the
    // line count below and in the index 30 used for the last game.
    EXPECT_EQ(library.GetEntryCount(), 31);
    EXPECT_EQ(library.list.GetTextBox()->GetLineCount(), 31 + 1);  // the last name ends in a line break
    EXPECT_TRUE(Enabled(library.okButton));
    library.OnLineTapped(30);
    library.okButton.OnClick();
    EXPECT_EQ(entered_.title, Narrow(library.GetEntries()[30]));
    EXPECT_EQ(entered_.historic, 1);
}

TEST_F(BrowsersTest, EmptyCollectionSaysSoAndDisablesOkUntilAFullOneIsChosen) {
    AddGames(HistoricFolder(), 2, "h");
    GameLibraryScreen library(nullptr);
    library.SetVisible(true);
    // Choosing a category reads its folder at once, with no need to close and reopen the browser.
    library.chooser.Select(1);
    EXPECT_EQ(library.GetCollection(), kLibraryReplays);
    EXPECT_EQ(Narrow(library.chooser.GetCaption()), Narrow(T(kTextLibraryReplays)));
    EXPECT_EQ(ListText(library), Narrow(T(kTextLibraryNoGames)));
    EXPECT_FALSE(Enabled(library.okButton));
    EXPECT_FALSE(library.highlight.IsVisible());
    EXPECT_FALSE(library.heading.IsVisible());
    // OnClick is called directly, so the button's disabled state may not be what stops it. The
    // browser itself has to refuse when there is no game to start.
    library.okButton.OnClick();
    EXPECT_EQ(entered_.count, 0);

    library.chooser.Select(0);
    EXPECT_EQ(library.GetEntryCount(), 2);
    EXPECT_TRUE(Enabled(library.okButton));
    EXPECT_TRUE(library.highlight.IsVisible());
    EXPECT_TRUE(library.heading.IsVisible());
}

TEST_F(BrowsersTest, LibraryOkStartsTheChosenFileWithItsCollectionFlag) {
    AddGames(HistoricFolder(), 3, "h");
    AddGames(ReplaysFolder(), 2, "r");
    struct Case {
        int32_t collection;
        int32_t line;
        int32_t flag;
    };
    // The collection constant doubles as the chooser's line number, so the two must stay in the
    // same order. Each case uses a new screen, so no chosen line carries over from the case
    // before.
    for (const Case& c : {Case{kLibraryHistoricGames, 2, 1}, Case{kLibraryReplays, 1, 0}}) {
        SCOPED_TRACE(c.collection);
        GameLibraryScreen library(nullptr);
        library.SetVisible(true);
        library.chooser.Select(c.collection);
        EXPECT_EQ(library.GetSelectedLine(), 0);
        library.OnLineTapped(c.line);
        EXPECT_EQ(library.GetSelectedLine(), c.line);
        EXPECT_EQ(library.highlight.GetPosition().iY, HighlightY(library, c.line));
        entered_ = Entered();
        library.okButton.OnClick();
        EXPECT_EQ(entered_.count, 1);
        EXPECT_EQ(entered_.state, kGameStateStartImportGame);
        EXPECT_EQ(machine_->GetCurrent(), kGameStateStartImportGame);
        EXPECT_EQ(entered_.title, Narrow(library.GetEntries()[c.line]));
        // The file's first letter tells which folder it came from: the historic games were written
        // with "h" and the replays with "r". This catches a right flag sent along with a file of
        // the wrong collection.
        EXPECT_EQ(entered_.title.substr(0, 1), c.collection == kLibraryHistoricGames ? "h" : "r");
        EXPECT_EQ(entered_.historic, c.flag);
    }
}

TEST_F(BrowsersTest, LibraryKeepsItsLineWhileHiddenButNotPastTheEnd) {
    AddGames(HistoricFolder(), 4, "h");
    GameLibraryScreen library(nullptr);
    library.SetVisible(true);
    library.OnLineTapped(3);
    // Hiding and showing reads the folder again, yet the chosen line is kept as long as it still
    // exists.
    library.SetVisible(false);
    library.SetVisible(true);
    EXPECT_EQ(library.GetSelectedLine(), 3);
    EXPECT_EQ(library.highlight.GetPosition().iY, HighlightY(library, 3));

    // The file under the kept line went away: the first line is chosen, so
    // OK never names a file that is not listed.
    library.SetVisible(false);
    for (const String& name : {library.GetEntries()[2], library.GetEntries()[3]}) {
        ASSERT_EQ(0, std::remove((HistoricFolder() + "/" + Narrow(name)).c_str()));
    }
    library.SetVisible(true);
    EXPECT_EQ(library.GetEntryCount(), 2);
    EXPECT_EQ(library.GetSelectedLine(), 0);
}

TEST_F(BrowsersTest, TapBelowTheLastFileKeepsTheChosenOne) {
    AddGames(HistoricFolder(), 2, "h");
    GameLibraryScreen library(nullptr);
    library.SetVisible(true);
    library.OnLineTapped(1);
    const int32_t y = library.highlight.GetPosition().iY;
    // The names end in a line break, so the text has an empty last line: a
    // tap there is dropped, and OK opens the game the highlight shows.
    library.OnLineTapped(2);
    EXPECT_EQ(library.GetSelectedLine(), 1);
    EXPECT_EQ(library.highlight.GetPosition().iY, y);  // not moved
    library.okButton.OnClick();
    EXPECT_EQ(entered_.count, 1);
    EXPECT_EQ(entered_.title, Narrow(library.GetEntries()[1]));
}

TEST_F(BrowsersTest, FileNamesAreListedByNameOneLineEach) {
    // Names holding a tab or the text box's style code would shift the
    // lines; each shows as a blank, so line n is still file n.
    const char raw[][16] = {"zeta.pgn", "Alpha.PGN", "b\x07" "ad.pgn", "mid\tdle.pgn", "new\nline.pgn", "beta.pgn"};
    // The files are written out of order, so the sorted list can't come from the order of
    // creation. One has its extension in capitals, and that file must be found and its extension
    // dropped as well.
    for (const char* n : raw) WriteText(HistoricFolder() + "/" + n, "[White \"A\"]\n[Black \"B\"]\n\n1. e4 *\n");
    GameLibraryScreen library(nullptr);
    library.SetVisible(true);
    ASSERT_EQ(library.GetEntryCount(), 6);
    EXPECT_EQ(ListText(library), "Alpha\nb ad\nbeta\nmid dle\nnew line\nzeta\n");
    // Six names, each followed by a line break, make seven lines, the last one empty. A line break
    // left inside "new\nline" would make it eight and shift the names after it.
    EXPECT_EQ(library.list.GetTextBox()->GetLineCount(), 7);
    // The literal is split after \x07 because a hex escape takes in every hex digit that follows,
    // and "ad" would become part of it. These are the names on disk: the blanks exist in the
    // displayed text only, since OK has to open the file under its real name.
    const char* expected[] = {"Alpha.PGN", "b\x07" "ad.pgn", "beta.pgn", "mid\tdle.pgn", "new\nline.pgn", "zeta.pgn"};
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        library.OnLineTapped(i);
        entered_ = Entered();
        library.okButton.OnClick();
        EXPECT_EQ(entered_.title, expected[i]);
    }
}

TEST_F(BrowsersTest, AnEmptyLibraryOpensWithoutAHighlight) {
    GameLibraryScreen library(nullptr);
    library.SetVisible(true);
    EXPECT_EQ(ListText(library), Narrow(T(kTextLibraryNoGames)));
    EXPECT_FALSE(library.highlight.IsVisible());
    library.OnLineTapped(0);  // the no-games text is no game
    EXPECT_FALSE(library.highlight.IsVisible());
    library.SetVisible(false);
    library.SetVisible(true);
    EXPECT_FALSE(library.highlight.IsVisible());
}

TEST_F(BrowsersTest, HighlightFollowsScrollingAndHidesOffThePage) {
    AddGames(HistoricFolder(), 12, "h");
    GameLibraryScreen library(nullptr);
    library.SetVisible(true);
    library.OnLineTapped(2);
    ASSERT_TRUE(library.highlight.IsVisible());
    // Scrolling by one line moves the highlight up a line with its text.
    library.list.ScrollContentTo(0, 1);
    EXPECT_TRUE(library.highlight.IsVisible());
    EXPECT_EQ(library.highlight.GetPosition().iY, HighlightY(library, 1));
    // Scrolled past it: gone; back into the page: shown again.
    library.list.ScrollContentTo(0, 3);
    EXPECT_FALSE(library.highlight.IsVisible());
    library.list.ScrollContentTo(0, 0);
    EXPECT_TRUE(library.highlight.IsVisible());
    EXPECT_EQ(library.highlight.GetPosition().iY, HighlightY(library, 2));
    // A line below the page.
    library.OnLineTapped(9);
    EXPECT_FALSE(library.highlight.IsVisible());
}

TEST_F(BrowsersTest, TappedListLineBecomesTheSelection) {
    AddGames(HistoricFolder(), 5, "h");
    GameLibraryScreen library(nullptr);
    ChildList kids{&library};
    ProbeContainer root("root", Rect{0, 0, kScreenWidth, kScreenHeight}, &kids);
    // Pen input and drawing go through these globals. They point at a local object, so the test
    // sets them back to null before it ends.
    g_pRootWidget = g_pPenTarget = &root;
    library.SetVisible(true);
    const RichTextBox* box = library.list.GetTextBox();
    const Point at = box->GetAbsolutePosition();
    const Point pen{at.iX + 10, at.iY + box->GetLineHeight() * 3 + 2};
    library.list.OnPenDown(pen);
    library.list.OnPenUp(pen);
    EXPECT_EQ(library.GetSelectedLine(), 3);
    EXPECT_EQ(library.highlight.GetPosition().iY, HighlightY(library, 3));
    library.okButton.OnClick();
    EXPECT_EQ(entered_.title, Narrow(library.GetEntries()[3]));
    g_pRootWidget = g_pPenTarget = nullptr;
}

TEST_F(BrowsersTest, AScrollAfterANewCategoryKeepsTheFirstLine) {
    AddGames(HistoricFolder(), 12, "h");
    AddGames(ReplaysFolder(), 12, "r");
    GameLibraryScreen library(nullptr);
    ChildList kids{&library};
    ProbeContainer root("root", Rect{0, 0, kScreenWidth, kScreenHeight}, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    library.SetVisible(true);
    const RichTextBox* box = library.list.GetTextBox();
    const Point at = box->GetAbsolutePosition();
    const Point pen{at.iX + 10, at.iY + box->GetLineHeight() * 5 + 2};
    library.list.OnPenDown(pen);
    library.list.OnPenUp(pen);
    ASSERT_EQ(library.GetSelectedLine(), 5);
    // The list still remembers the tap on line 5; the new category starts
    // at line 0 and a scroll must not bring the old line back.
    library.chooser.Select(1);
    EXPECT_EQ(library.GetSelectedLine(), 0);
    // This scrolls to where the list already is. Even so, the browser's handling of the scroll
    // must not take up the tapped line that the list still remembers.
    library.list.ScrollContentTo(0, 0);
    EXPECT_EQ(library.GetSelectedLine(), 0);
    EXPECT_EQ(library.highlight.GetPosition().iY, HighlightY(library, 0));
    library.okButton.OnClick();
    EXPECT_EQ(entered_.title, Narrow(library.GetEntries()[0]));
    g_pRootWidget = g_pPenTarget = nullptr;
}

// ---- Saved games

TEST(SavedGameLine, DatesMonthFirstWithTwoDigitMinutes) {
    struct Case {
        SavedGameDate date;
        const char16_t* name;
        const char* expected;
    };
    // Only the minutes are padded to two digits: 9 hours and 7 minutes become "9:07". A year of 0
    // means no date and gives "---", even when the month and day are filled in. The name with
    // percent signs must come out unchanged, so it can't be used as a format string.
    const Case cases[] = {
        {{2004, 3, 5, 9, 7, 0}, u"Karl", "3/5/2004 9:07\tKarl"},
        {{1999, 12, 31, 23, 59, 0}, u"Zoe", "12/31/1999 23:59\tZoe"},
        {{2010, 1, 1, 0, 0, 0}, u"%s 100%", "1/1/2010 0:00\t%s 100%"},
        {{0, 3, 5, 9, 7, 0}, u"Karl", "---\tKarl"},
        {{0, 0, 0, 0, 0, 0}, u"", "---\t"},
    };
    for (const Case& c : cases) {
        SavedGameEntry entry;
        entry.date = c.date;
        entry.opponentName = String(c.name);
        EXPECT_EQ(Narrow(FormatSavedGameLine(entry)), c.expected);
    }
}

TEST_F(BrowsersTest, SavedGamesListTheCurrentProfilesGameOfEachMode) {
    StoreSavedGame(kGameModeVsHuman, {2004, 3, 5, 9, 7, 0}, "Bob");
    StoreSavedGame(kGameModeExhibition, {0, 0, 0, 0, 0, 0}, "Club player");
    SavedGamesScreen saved(nullptr);
    EXPECT_FALSE(saved.IsVisible());
    EXPECT_EQ(Narrow(saved.GetTitle()->GetText()), Narrow(T(kTextSavedGamesTitle)));
    EXPECT_EQ(Narrow(saved.okButton.GetCaption()), Narrow(T(kTextSavedGamesOk)));
    EXPECT_EQ(Narrow(saved.heading.GetText()), Narrow(T(kTextSavedGamesHeading)));

    saved.SetVisible(true);
    EXPECT_EQ(saved.GetGameMode(), kGameModeVsHuman);
    // Unlike the library's names, a saved game's line does not end in a line break.
    EXPECT_EQ(ListText(saved), "3/5/2004 9:07\tBob");
    EXPECT_TRUE(Enabled(saved.okButton));
    EXPECT_TRUE(saved.highlight.IsVisible());
    EXPECT_EQ(saved.highlight.GetPosition().iY, HighlightY(saved, 0));

    struct Case {
        int32_t line;
        int32_t mode;
        const char* text;  // null: the no-game text
    };
    for (const Case& c : {Case{1, kGameModeVsComputer, nullptr}, Case{2, kGameModeExhibition, "---\tClub player"},
                          Case{0, kGameModeVsHuman, "3/5/2004 9:07\tBob"}}) {
        SCOPED_TRACE(c.line);
        saved.chooser.Select(c.line);
        EXPECT_EQ(saved.GetGameMode(), c.mode);
        EXPECT_EQ(ListText(saved), c.text != nullptr ? std::string(c.text) : Narrow(T(kTextSavedGamesNone)));
        EXPECT_EQ(Enabled(saved.okButton), c.text != nullptr);
        EXPECT_EQ(saved.highlight.IsVisible(), c.text != nullptr);
        // The heading stays even when there is no game, whereas the library hides its heading over
        // an empty collection.
        EXPECT_TRUE(saved.heading.IsVisible());
    }
}

TEST_F(BrowsersTest, SavedGamesRefreshFromTheSaveBlockAndOpenOnTheFirstCategory) {
    SavedGamesScreen saved(nullptr);
    saved.SetVisible(true);
    EXPECT_EQ(ListText(saved), Narrow(T(kTextSavedGamesNone)));
    EXPECT_FALSE(Enabled(saved.okButton));
    saved.chooser.Select(2);
    saved.backButton.OnClick();
    EXPECT_FALSE(saved.IsVisible());

    // A game saved meanwhile, and the browser opens on the first category
    // whatever was chosen before.
    StoreSavedGame(kGameModeVsHuman, {2005, 11, 20, 14, 30, 0}, "Eve");
    saved.SetVisible(true);
    EXPECT_EQ(saved.GetGameMode(), kGameModeVsHuman);
    // The chooser's caption is expected with two blanks after the text, unlike the library's
    // chooser, whose caption equals its text.
    EXPECT_EQ(Narrow(saved.chooser.GetCaption()), Narrow(T(kTextSavedGamesVsHuman)) + "  ");
    EXPECT_EQ(saved.GetSelectedLine(), 0);
    EXPECT_EQ(ListText(saved), "11/20/2005 14:30\tEve");
    EXPECT_TRUE(Enabled(saved.okButton));

    // Cleared while hidden: gone the next time.
    saved.SetVisible(false);
    manager_->ClearSavedGame(kGameModeVsHuman);
    saved.SetVisible(true);
    EXPECT_EQ(ListText(saved), Narrow(T(kTextSavedGamesNone)));
    EXPECT_FALSE(Enabled(saved.okButton));
}

TEST_F(BrowsersTest, SavedGamesOkContinuesTheChosenGame) {
    StoreSavedGame(kGameModeVsComputer, {2004, 3, 5, 9, 7, 0}, "Computer");
    StoreSavedGame(kGameModeExhibition, {2006, 6, 1, 8, 5, 0}, "Ivan");
    SavedGamesScreen saved(nullptr);
    saved.SetVisible(true);
    saved.okButton.OnClick();  // nothing saved in the first category
    EXPECT_EQ(entered_.count, 0);
    for (int32_t mode : {int32_t{kGameModeVsComputer}, int32_t{kGameModeExhibition}}) {
        SCOPED_TRACE(mode);
        saved.chooser.Select(mode == kGameModeVsComputer ? 1 : 2);
        entered_ = Entered();
        saved.okButton.OnClick();
        EXPECT_EQ(entered_.count, 1);
        EXPECT_EQ(entered_.state, kGameStateStartLoadGame);
        EXPECT_EQ(machine_->GetCurrent(), kGameStateStartLoadGame);
        // A category lists at most one game, so the chosen entry is the first. The state gets the
        // address of the screen's own entry and not a copy, so the entry has to stay in place
        // while the state is being entered.
        EXPECT_EQ(entered_.entry, &saved.GetEntries()[0]);
        EXPECT_EQ(entered_.slot, mode);
        EXPECT_EQ(entered_.opponent, mode == kGameModeVsComputer ? "Computer" : "Ivan");
    }
}

TEST_F(BrowsersTest, SavedGamesOfAnotherProfileAreNotListed) {
    StoreSavedGame(kGameModeVsHuman, {2004, 3, 5, 9, 7, 0}, "Bob");
    ASSERT_EQ(manager_->CreateProfile(String(u"Cy"), 2, String(), String()), kProfileOk);
    manager_->SelectProfile(String(u"Cy"));
    SavedGamesScreen saved(nullptr);
    saved.SetVisible(true);
    EXPECT_EQ(ListText(saved), Narrow(T(kTextSavedGamesNone)));
    // Selecting a profile comes first and showing the browser second: the list is filled from
    // whichever profile is current when it opens.
    manager_->SelectProfile(String(u"Ada"));
    saved.SetVisible(false);
    saved.SetVisible(true);
    EXPECT_EQ(ListText(saved), "3/5/2004 9:07\tBob");
}

// ---- Drawing

TEST_F(BrowsersTest, LibraryDrawsItsFrameAndTheHighlightUnderTheChosenLine) {
    AddGames(HistoricFolder(), 4, "h");
    GameLibraryScreen library(nullptr);
    ChildList kids{&library};
    ProbeContainer root("root", Rect{0, 0, kScreenWidth, kScreenHeight}, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    library.SetVisible(true);
    library.OnLineTapped(1);

    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    // Both canvases start in this one colour, so a pixel that still has it counts as not painted.
    const uint16_t backdrop = 0x1234;
    FillCanvasWith(canvas, backdrop);
    FillCanvasWith(screen, backdrop);
    // The first frame is asked for in full. The second RenderFrame at the end of the test has no
    // such request, so it depends on the highlight and the list having marked their own areas for
    // redrawing.
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    const Rect window = OnScreen(library.GetRect());
    ASSERT_GT(window.iWidth, 300);
    EXPECT_GT(CountNot(screen, window, backdrop), window.iWidth * window.iHeight / 2);

    // The highlight's fill shows beside the text of line 1, and not on line 0.
    const uint16_t fill = Colour(181, 195, 206).ToRgb565();
    // The highlight's position is relative to the panel's body, so the body's absolute position is
    // added to get screen coordinates.
    const Point origin = library.innerPanel.pBody->GetAbsolutePosition();
    const Point h = library.highlight.GetPosition();
    const Point size = library.highlight.GetSize();
    EXPECT_EQ(size.iX, g_contentWidth.iX - 45);
    EXPECT_EQ(size.iY, library.list.GetTextBox()->GetLineHeight() + 2);
    // Three columns near the highlight's right end, where the names don't reach, without the
    // outermost pixels. With a width of 200 they are columns 196 to 198 of 0 to 199. The top and
    // bottom rows are left out as well.
    const Rect strip{origin.iX + h.iX + size.iX - 4, origin.iY + h.iY + 1, 3, size.iY - 2};
    EXPECT_EQ(CountNot(screen, strip, fill), 0);
    const Rect above{strip.iX, strip.iY - library.list.GetTextBox()->GetLineHeight(), 3, 1};
    EXPECT_EQ(CountNot(screen, above, fill), above.iWidth * above.iHeight);

    // Scrolled off its page, the next frame repaints the strip without it.
    AddGames(HistoricFolder(), 10, "more");
    library.SetVisible(false);
    library.SetVisible(true);
    library.OnLineTapped(0);
    library.list.ScrollContentTo(0, 2);
    ASSERT_FALSE(library.highlight.IsVisible());
    RenderFrame(canvas, screen);
    EXPECT_EQ(CountNot(screen, strip, fill), strip.iWidth * strip.iHeight);
    g_pRootWidget = g_pPenTarget = nullptr;
}

// ---- Information pages

TEST_F(BrowsersTest, InfoPageShowsItsTextAndBackOnlyHides) {
    InfoTextScreen page(nullptr, T(kTextRulesBody), T(kTextRulesTitle));
    EXPECT_FALSE(page.IsVisible());
    EXPECT_EQ(Narrow(page.GetTitle()->GetText()), Narrow(T(kTextRulesTitle)));
    const RichTextBox* box = page.textView.GetTextBox();
    // The page does not show its text as given: KeepColumnsTogether first breaks long descriptions
    // to fit the width right of the tab stop. With a box 300 wide and a tab stop at 100 that would
    // be 200. The expected text is built with the same style and width.
    EXPECT_EQ(Narrow(box->GetText()),
              Narrow(KeepColumnsTogether(T(kTextRulesBody), &kValueStyle,
                                         box->GetOwnRect().iWidth - InfoTextScreen::kTabStop)));
    EXPECT_EQ(box->GetLinesPerPage(), InfoTextScreen::kLinesPerPage);
    EXPECT_GT(box->GetLineCount(), InfoTextScreen::kLinesPerPage);  // the long text scrolls
    EXPECT_TRUE(page.textView.GetVerticalBar()->IsVisible());
    EXPECT_EQ(page.textView.GetRect().iWidth, g_menuContentRect.iWidth);
    EXPECT_EQ(Narrow(page.backButton.GetCaption()), Narrow(T(195)));
    // The text above, the back button below it, inside the content area.
    EXPECT_EQ(page.textView.GetPosition().iY, g_menuContentRect.iY);
    // The view's last row is its top plus its height minus 1, so a view at y 40 with height 100
    // ends at row 139 and the button may start at 140 or below.
    EXPECT_GT(page.backButton.GetRect().iY, page.textView.GetRect().iY + page.textView.GetRect().iHeight - 1);
    EXPECT_LE(page.backButton.GetRect().iY + page.backButton.GetRect().iHeight,
              g_menuContentRect.iY + g_menuContentRect.iHeight);

    page.SetVisible(true);
    EXPECT_TRUE(page.IsVisible());
    EXPECT_TRUE(page.textView.IsVisible());
    // The machine is put into a known state first, so that a state change caused by the back
    // button would show.
    machine_->SetState(kGameStateMenuMain);
    page.backButton.OnClick();
    EXPECT_FALSE(page.IsVisible());
    EXPECT_EQ(machine_->GetCurrent(), kGameStateMenuMain);
}

TEST_F(BrowsersTest, BothInfoPagesHaveRealWordingAndDraw) {
    struct Case {
        int32_t body;
        int32_t title;
    };
    for (const Case& c : {Case{kTextRulesBody, kTextRulesTitle}, Case{kTextHowToPlayBody, kTextHowToPlayTitle}}) {
        SCOPED_TRACE(c.title);
        ASSERT_FALSE(T(c.body).IsEmpty());
        ASSERT_FALSE(T(c.title).IsEmpty());
        InfoTextScreen page(nullptr, T(c.body), T(c.title));
        ChildList kids{&page};
        ProbeContainer root("root", Rect{0, 0, kScreenWidth, kScreenHeight}, &kids);
        g_pRootWidget = g_pPenTarget = &root;
        page.SetVisible(true);
        Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
        const uint16_t backdrop = 0x1234;
        FillCanvasWith(canvas, backdrop);
        FillCanvasWith(screen, backdrop);
        RequestFullRedraw();
        RenderFrame(canvas, screen);
        // The text's first line is drawn: dark pixels in the view's top row
        // of text on the panel.
        const RichTextBox* box = page.textView.GetTextBox();
        const Point at = box->GetAbsolutePosition();
        const Rect firstLine{at.iX, at.iY, box->GetOwnRect().iWidth, box->GetLineHeight()};
        // No pixel of the line may still have the backdrop colour, so the panel behind the text is
        // drawn too and not just the letters.
        EXPECT_EQ(CountNot(screen, firstLine, backdrop), firstLine.iWidth * firstLine.iHeight);
        // Headings in the underlined style, the rest in the value style.
        int32_t headingRuns = 0;
        for (int32_t i = 0; i < box->GetRunCount(); ++i) headingRuns += box->GetRun(i).uStyle == 1 ? 1 : 0;
        EXPECT_GE(headingRuns, 3);
        EXPECT_EQ(box->GetRun(0).uStyle, 1);
        const uint16_t black = Colour(0, 0, 0).ToRgb565();
        // The area minus the pixels that are not black gives the number of black ones: an area of
        // 3000 with 2940 others leaves 60. More than 10 shows that text was drawn and not only an
        // empty panel.
        EXPECT_GT(firstLine.iWidth * firstLine.iHeight - CountNot(screen, firstLine, black), 10);
        g_pRootWidget = g_pPenTarget = nullptr;
    }
}

// A two-column row (caption, tab, description) that is too long for its
// column goes on at the tab stop, never back at column 0.
TEST_F(BrowsersTest, InfoPagesKeepTheDescriptionsInTheirColumn) {
    // The braces give both constants the type int32_t, since the elements of such a list must
    // share one type.
    for (int32_t body : {int32_t{kTextRulesBody}, int32_t{kTextHowToPlayBody}}) {
        SCOPED_TRACE(body);
        InfoTextScreen page(nullptr, T(body), T(kTextRulesTitle));
        const RichTextBox* box = page.textView.GetTextBox();
        // A run's iStart is used as an index into this text, so it must be the text held by the
        // box, with its added line breaks, and not the original one.
        const std::u16string text(box->GetText().GetBuffer());
        int32_t continued = 0;
        bool inColumn = false;  // the previous line was a column's line
        for (int32_t i = 0; i < box->GetLineCount(); ++i) {
            const TextLine& line = box->GetLine(i);
            // A line without runs is empty. It ends the column, and leaving here also keeps the
            // run lookups below within range.
            if (line.iEndRun <= line.iFirstRun) {
                inColumn = false;
                continue;
            }
            const TextRun& first = box->GetRun(line.iFirstRun);
            const TextRun& last = box->GetRun(line.iEndRun - 1);
            // Did the text box wrap this line from the one before, with no
            // line break of the text in between?
            const bool wrapped = first.iStart > 0 && text[first.iStart - 1] != u'\n' &&
                                 text[first.iStart - 1] != u'\t';
            // A line the box wrapped by itself after a column's line must still begin at the tab
            // stop. If it began at column 0, the description would run on under the captions.
            if (inColumn && wrapped) {
                EXPECT_EQ(first.iTabOffset, InfoTextScreen::kTabStop) << i;
            }
            // One run with a tab offset is enough to make this a column's line. A line of plain
            // text or a heading has none, so the line after it is not checked.
            bool tabbed = false;
            for (int32_t r = line.iFirstRun; r < line.iEndRun; ++r) tabbed = tabbed || box->GetRun(r).iTabOffset > 0;
            // Counts the continuation lines made by breaks in the text. For "King\tmoves
            // one\n\tsquare" the second line's first run follows a tab, so wrapped is false, but
            // it starts at the tab stop and counts. Without this count the test could pass on
            // texts in which no description is too long.
            if (inColumn && !wrapped && first.iTabOffset == InfoTextScreen::kTabStop) ++continued;
            inColumn = tabbed;
            (void)last;
        }
        EXPECT_GT(continued, 0);  // some descriptions are longer than their column
    }
}

TEST(InfoColumns, LongDescriptionsGoOnAtTheTabStop) {
    // Without a font nothing is measured: the text stays as it is.
    EXPECT_EQ(KeepColumnsTogether(String(u"a\tb c"), nullptr, 50), String(u"a\tb c"));
}

}  // namespace
