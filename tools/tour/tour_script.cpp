/*
 * Plays a fixed tour through the game's screens by tapping texts, squares and buttons, and takes a
 * picture at each named stop. RunScript calls the sections in an order that matters, because later
 * ones use what earlier ones leave behind: a profile typed in Menus, a replay saved in
 * GameVsFriend. Most sections start at the main menu and end there, and ToMainMenu reports a
 * failure when it cannot get back. Steps that go wrong are recorded in the driver and the tour
 * goes on, so one run can show several faults.
 */
#include "tools/tour/tour_script.h"

#include <cstdio>
#include <string>

#include "framework/resources/text_table.h"
#include "framework/util/geometry.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/widgets/scroll_view.h"
#include "framework/widgets/text_entry.h"
#include "game/championship.h"
#include "game/game_session.h"
#include "game/profile_manager.h"
#include "screens/app_root.h"
#include "screens/board_view.h"
#include "screens/chess_club_menu.h"
#include "screens/championship_screen.h"
#include "screens/coach_panel.h"
#include "screens/drop_down.h"
#include "screens/exhibition_screen.h"
#include "screens/game_library_screen.h"
#include "screens/game_over_dialog.h"
#include "screens/game_screen.h"
#include "screens/info_text_screen.h"
#include "screens/local_setup.h"
#include "screens/main_menu.h"
#include "screens/move_list_panel.h"
#include "screens/new_game_menu.h"
#include "screens/options_screen.h"
#include "screens/profile_editor.h"
#include "screens/profile_list.h"
#include "screens/profiles_screen.h"
#include "screens/promotion_dialog.h"
#include "screens/saved_games_screen.h"
#include "screens/setup_pages.h"
#include "screens/side_panel.h"
#include "screens/toolbar.h"
#include "tools/tour/tour_checks.h"

namespace tour {

namespace {

// Text numbers for the driver's text lookups, used beside the named kText constants of the screen
// headers.
constexpr int32_t kTextBack = 195;
constexpr int32_t kTextYes = 8;
constexpr int32_t kTextNo = 5;
constexpr int32_t kTextOk = 6;
constexpr int32_t kTextNewProfile = 68;

void Go(Driver& d, int32_t text, int32_t nth = 0) { d.TapText(text, nth); }

// Runs no pass of its own: the picture shows what the last tap or Settle left on the screen.
void At(Driver& d, const char* name) {
    d.Stop(name);
    d.Shot();
}

// Counts from zero in the order of ShownWidgets and gives nullptr when there are too few. Classes
// derived from T match too.
template <class T>
T* Shown(int32_t nth = 0) {
    for (Widget* w : ShownWidgets()) {
        T* t = dynamic_cast<T*>(w);
        if (t != nullptr && ShownOnScreen(w) && nth-- == 0) return t;
    }
    return nullptr;
}

// The centre of a board square as the board view draws it (a1 = 0).
Point SquarePoint(int32_t square) {
    BoardView* view = Shown<BoardView>();
    // Without a board the point is the screen's top left corner; TapMove then reports the square
    // as covered.
    if (view == nullptr) return Point{0, 0};
    const Rect s = view->SquareRect(square);
    const Point a = view->GetAbsolutePosition();
    // The square's rectangle is relative to the view, so the view's absolute position is added
    // before going to the middle.
    return Point{a.iX + s.iX + s.iWidth / 2, a.iY + s.iY + s.iHeight / 2};
}

// Takes a file letter a to h and a rank digit 1 to 8: "e2" gives 1 * 8 + 4 = 12, and "a8" gives
// 56.
int32_t Sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

int32_t Plies();

// A move by two taps; false (and a failure) when the game did not take it.
bool TapMove(Driver& d, const char* from, const char* to) {
    const int32_t before = Plies();
    // Both squares are examined before either is tapped, since the taps may change what lies over
    // the board. Climbing the parents lets a child widget of the board count as the board.
    for (const char* sq : {from, to}) {
        BoardView* view = Shown<BoardView>();
        Widget* hit = WidgetAt(SquarePoint(Sq(sq)));
        bool onBoard = false;
        for (const Widget* w = hit; w != nullptr; w = w->GetParent()) onBoard = onBoard || w == view;
        if (!onBoard) d.Fail(hit != nullptr ? Describe(hit) : std::string(), std::string("covers square ") + sq);
    }
    d.Tap(SquarePoint(Sq(from)));
    d.Tap(SquarePoint(Sq(to)));
    // Asks for growth and not for exactly one ply, because the computer may already have replied
    // while the taps settled.
    if (Plies() > before) return true;
    d.Fail("", std::string("the move ") + from + "-" + to + " by two taps was not made");
    return false;
}

// Does not check that the move was made; the caller sees that from AwaitReply or from the picture.
void DragMove(Driver& d, const char* from, const char* to) { d.Drag(SquarePoint(Sq(from)), SquarePoint(Sq(to))); }

// Gives -1 without a session, so the first ply of a new game still counts as growth.
int32_t Plies() { return g_pGameSession != nullptr ? g_pGameSession->Board().VisibleLength() : -1; }

// The computer's reply: frames until the ply count grows (virtual time).
void AwaitReply(Driver& d, int32_t plies) {
    // `plies` is the count to be exceeded, the player's own move included. From an empty board
    // e2-e4 makes 1, the caller passes 1, and the wait ends at 2. A reply that came during the
    // tap's Settle ends it at once. The limit is 60 seconds of virtual time, 3750 passes.
    if (!d.WaitWhile([plies] { return Plies() <= plies; }, 60000)) d.Fail("", "the computer did not move");
    d.Settle();
}

// Back buttons until the main menu is on top again.
void ToMainMenu(Driver& d) {
    // The menu may be in the tree yet covered by another screen, so its New Game text must also be
    // reachable. The limit of six stops a Back button that leads nowhere from looping for ever.
    for (int32_t i = 0; i < 6; ++i) {
        Widget* w = d.FindText(kTextMenuNewGame);
        if (w != nullptr && Driver::Reaches(w)) return;
        if (!d.TryText(kTextBack)) break;
    }
    Widget* w = d.FindText(kTextMenuNewGame);
    if (w == nullptr || !Driver::Reaches(w)) d.Fail("", "no way back to the main menu");
}

// Out of an opened game by the toolbar's exit, saying yes if it asks, and
// back to the main menu.
void LeaveTheGame(Driver& d) {
    Go(d, kTextToolbarHandle);
    Go(d, kTextToolbarExit);
    // Not every opened game asks before it closes, so a missing question is no failure here.
    d.TryText(kTextYes);
    d.Settle(5000);
    ToMainMenu(d);
}

// Taps the close buttons of the open side panels.
void ClosePanels(Driver& d) {
    // Looks for a panel again after each tap, as closing one can leave another shown. The limit
    // ends the loop if a close button does nothing.
    for (int32_t i = 0; i < 4; ++i) {
        SidePanel* p = Shown<SidePanel>();
        if (p == nullptr) return;
        d.TapWidget(&p->GetCloseButton());
    }
}

// Visits the setup pages without starting a game. It also creates the profile that Profiles and
// ProfilesAfterGames later pick as the one that is not the default.
void Menus(Driver& d) {
    Go(d, kTextMenuNewGame);
    At(d, "new-game-menu");
    Go(d, kTextNewGameLocalTile);
    At(d, "local-game-menu");
    Go(d, kTextVsComputerTile);
    At(d, "vs-computer-strength");
    Go(d, kTextSideAndClockTitle);
    At(d, "vs-computer-side-and-clock");
    Go(d, kTextCommentaryTitle);
    At(d, "vs-computer-commentary");
    Go(d, kTextBack);
    Go(d, kTextVsHumanTile);
    At(d, "vs-human-partner");
    Go(d, kTextNewProfile);
    At(d, "vs-human-profile-editor");
    if (TextEntry* name = Shown<TextEntry>()) d.TapWidget(name);
    At(d, "vs-human-keyboard");
    // The keys are lower case; the name field capitalises its first letter.
    for (const char16_t* c : {u"b", u"e", u"n"})
        if (Widget* key = d.FindCaption(c)) d.TapWidget(key);
    At(d, "vs-human-keyboard-typed");
    Go(d, kTextOk);
    Go(d, kTextProfileOkCaption);
    At(d, "vs-human-partner-chosen");
    Go(d, kTextSideAndClockTitle);
    At(d, "vs-human-side-and-clock");
    Go(d, kTextCommentaryTitle);
    At(d, "vs-human-commentary");
    // The first Back leaves the setup with all its pages, as it did for the computer game above;
    // the second leaves the local game menu, where the club tile is not found.
    Go(d, kTextBack);
    Go(d, kTextBack);
    Go(d, kTextNewGameClubTile);
    At(d, "club-menu");
    Go(d, kTextExhibitionTile);
    At(d, "exhibition");
    Go(d, kTextExhibitionClubCaption);
    At(d, "exhibition-club");
    Go(d, kTextBack);
    Go(d, kTextChampionshipTile);
    At(d, "championship-start");
    Go(d, kTextClubStatistics);
    At(d, "championship-statistics");
    Go(d, kTextBack);
    Go(d, kTextClubInfoTile);
    At(d, "about-the-clubs");
    ToMainMenu(d);
}

void ChooseProfile(Driver& d, bool defaultProfile);

// Relies on the profile made in Menus, because the default one offers no editing or deleting.
void Profiles(Driver& d) {
    Go(d, kTextMenuProfiles);
    At(d, "profiles");
    Go(d, kTextNewProfile);
    At(d, "profiles-create");
    Go(d, kTextBack);
    // The profile made in the partner editor (the default one can be
    // neither edited nor deleted), then its buttons.
    ChooseProfile(d, false);
    At(d, "profiles-row-chosen");
    Go(d, kTextEditButton);
    At(d, "profiles-edit");
    Go(d, kTextBack);
    Go(d, kTextDeleteButton);
    At(d, "profiles-delete-question");
    // Answering no keeps the profile for the game against a friend and for its statistics
    // afterwards.
    Go(d, kTextNo);
    // Back to the default profile, which plays the games that follow.
    ChooseProfile(d, true);
    ToMainMenu(d);
}

// The partner of the game against a friend has played a game: its numbers.
void ProfilesAfterGames(Driver& d) {
    Go(d, kTextMenuProfiles);
    ChooseProfile(d, false);
    At(d, "profiles-statistics");
    ChooseProfile(d, true);
    ToMainMenu(d);
}

// Opens the profiles screen's drop list and picks the default profile, or
// the first other one.
void ChooseProfile(Driver& d, bool defaultProfile) {
    if (ProfileRowButton* row = Shown<ProfileRowButton>()) d.TapWidget(row);
    if (!defaultProfile) At(d, "profiles-drop-list");
    const String& fallback = g_pTexts->Get(kTextDefaultProfileName);
    // Asks for the rows one by one until there are no more.
    for (int32_t i = 0;; ++i) {
        ProfileDropRow* row = Shown<ProfileDropRow>(i);
        if (row == nullptr) break;
        // Compares two truth values: with defaultProfile true the row named like the default is
        // taken, with false the first row named otherwise.
        if ((row->sName == fallback) == defaultProfile) {
            d.TapWidget(row);
            return;
        }
    }
    d.Fail("", defaultProfile ? "the drop list lacks the default profile" : "the drop list lacks a profile of our own");
}

void InfoPages(Driver& d) {
    Go(d, kTextMenuRules);
    At(d, "rules-of-chess");
    Go(d, kTextBack);
    Go(d, kTextMenuHowToPlay);
    At(d, "how-to-play");
    Go(d, kTextBack);
}

// Expects the options to be open at their first page and closes them with OK. The prefix keeps the
// two visits apart, as in "options-sound" and "vs-computer-options-sound".
void OptionsPages(Driver& d, const char* prefix) {
    const std::string p = prefix;
    At(d, (p + "-display").c_str());
    Go(d, kTextSoundPage);
    At(d, (p + "-sound").c_str());
    Go(d, kTextBoardPage);
    At(d, (p + "-board").c_str());
    Go(d, kTextOptionsOk);
}

void GameVsComputer(Driver& d) {
    Go(d, kTextMenuNewGame);
    Go(d, kTextNewGameLocalTile);
    Go(d, kTextVsComputerTile);
    Go(d, kTextSetupStart);
    d.Settle(5000);
    At(d, "vs-computer-game");
    // Read before the move, so that plies + 1 below stands for the position after the player's
    // move alone.
    int32_t plies = Plies();
    TapMove(d, "e2", "e4");
    At(d, "vs-computer-tap-tap");
    AwaitReply(d, plies + 1);
    At(d, "vs-computer-reply");
    plies = Plies();
    // The second move is dragged, so one game covers both ways of moving a piece.
    DragMove(d, "d2", "d4");
    AwaitReply(d, plies + 1);
    At(d, "vs-computer-drag");
    Go(d, kTextToolbarHandle);
    At(d, "vs-computer-toolbar-out");
    Go(d, kTextToolbarHandle);
    Go(d, kTextCoachTab);
    At(d, "vs-computer-coach-panel");
    Go(d, kTextHintButton);
    // The hint may come at once or after a question; the picture of the question is taken only
    // when it was there to confirm.
    if (d.TryText(kTextHintConfirm)) At(d, "vs-computer-hint-question");
    d.Settle(8000);
    At(d, "vs-computer-hint");
    ClosePanels(d);
    At(d, "vs-computer-coach-closed");
    Go(d, kTextMovesTab);
    At(d, "vs-computer-moves-panel");
    ClosePanels(d);
    At(d, "vs-computer-moves-closed");
    // This tab may be absent, and then its stop is left out without a failure.
    if (d.TryText(kTextThinkingTab)) {
        At(d, "vs-computer-thinking-panel");
        ClosePanels(d);
    }
    Go(d, kTextToolbarHandle);
    Go(d, kTextToolbarOptions);
    OptionsPages(d, "vs-computer-options");
    Go(d, kTextToolbarHandle);
    Go(d, kTextToolbarOfferDraw);
    if (d.TryText(kTextYes)) At(d, "vs-computer-draw-offer");
    d.Settle(8000);
    At(d, "vs-computer-draw-answer");
    Go(d, kTextOk);
    Go(d, kTextToolbarHandle);
    Go(d, kTextToolbarExit);
    At(d, "vs-computer-exit-question");
    Go(d, kTextYes);
    d.Settle(5000);
    At(d, "back-in-the-menus");
    ToMainMenu(d);
}

// Both sides are played by the tour, so no reply is awaited. The replay saved at the end is what
// Browsers opens later.
void GameVsFriend(Driver& d) {
    Go(d, kTextMenuNewGame);
    Go(d, kTextNewGameLocalTile);
    Go(d, kTextVsHumanTile);
    Go(d, kTextSetupStart);
    d.Settle(5000);
    At(d, "vs-friend-game");
    // To a promotion on a8 by pushes alone (only black captures, once).
    const char* moves[][2] = {{"b2", "b4"}, {"a7", "a5"}, {"a2", "a3"}, {"a5", "b4"}, {"a3", "a4"},
                              {"b8", "c6"}, {"a4", "a5"}, {"a8", "b8"}, {"a5", "a6"}, {"h7", "h6"},
                              {"a6", "a7"}, {"h6", "h5"}};
    // White's a-pawn needs a free file: a5-b4 takes black's pawn off it and a8-b8 empties the
    // corner. After the twelve plies the pawn stands on a7 with white to move. Each move builds on
    // those before it, so the first refusal skips the rest and the promotion too.
    bool made = true;
    for (const auto& m : moves)
        if (made) made = TapMove(d, m[0], m[1]);
    At(d, "vs-friend-moves");
    if (made) {
        DragMove(d, "a7", "a8");
        At(d, "vs-friend-promotion");
        Go(d, kTextOk);
        At(d, "vs-friend-promoted");
    }
    Go(d, kTextToolbarHandle);
    Go(d, kTextToolbarResign);
    At(d, "vs-friend-resign-question");
    Go(d, kTextYes);
    d.Settle(5000);
    At(d, "vs-friend-game-over");
    Go(d, kTextSaveReplay);
    At(d, "vs-friend-replay-saved");
    Go(d, kTextOk);
    // Starts another game straight from the game-over box, so the section still has a running game
    // to leave.
    Go(d, kTextPlayAgain);
    d.Settle(5000);
    At(d, "vs-friend-play-again");
    Go(d, kTextToolbarHandle);
    Go(d, kTextToolbarExit);
    At(d, "vs-friend-exit-question");
    Go(d, kTextYes);
    d.Settle(5000);
    ToMainMenu(d);
}

// The library's collection: its drop-down list, then the entry.
void PickCollection(Driver& d, int32_t text) {
    DropDownList* chooser = Shown<DropDownList>();
    if (chooser == nullptr) {
        d.Fail("", "the library shows no collection list");
        return;
    }
    d.TapWidget(chooser);
    At(d, "game-library-collections");
    // The open list is one text of lines: tap the line that says it.
    RichTextBox* box = chooser->GetPopup()->GetView()->GetTextBox();
    const std::u16string want(g_pTexts->Get(text).GetBuffer());
    const std::u16string all(box->GetText().GetBuffer() != nullptr ? box->GetText().GetBuffer() : u"");
    int32_t line = 0;
    size_t from = 0;
    for (;;) {
        const size_t end = all.find(kRichTextLineCode, from);
        if (all.substr(from, end == std::u16string::npos ? std::u16string::npos : end - from) == want) {
            const Point a = box->GetAbsolutePosition();
            const int32_t h = box->GetLineHeight();
            d.Tap(Point{a.iX + 20, a.iY + (line - box->GetFirstVisibleLine()) * h + h / 2});
            return;
        }
        if (end == std::u16string::npos) break;
        from = end + 1;
        ++line;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "the collection list lacks text #%d", text);
    d.Fail("", buf);
}

// Has to run after GameVsFriend, whose saved replay gives the replay collection something to open.
void Browsers(Driver& d) {
    Go(d, kTextMenuLoadGame);
    At(d, "saved-games");
    Go(d, kTextSavedGamesOk);
    d.Settle(5000);
    At(d, "saved-game-opened");
    LeaveTheGame(d);
    Go(d, kTextMenuGameLibrary);
    At(d, "game-library");
    PickCollection(d, kTextLibraryReplays);
    At(d, "game-library-replays");
    Go(d, kTextLibraryOk);
    d.Settle(5000);
    At(d, "replay-opened");
    LeaveTheGame(d);
    Go(d, kTextMenuGameLibrary);
    PickCollection(d, kTextLibraryHistoricGames);
    At(d, "game-library-historic");
    Go(d, kTextLibraryOk);
    d.Settle(5000);
    At(d, "historic-game-opened");
    LeaveTheGame(d);
}

// The ladder part-way up. Winning five club games by taps would take the
// engine minutes of play, so the wins are recorded as the game-over state
// records them; the screen is then opened by taps as usual.
void LadderPartWay(Driver& d) {
    if (g_pProfileManager == nullptr) return;
    ChampionshipLadder& ladder = g_pProfileManager->Ladder();
    // Gives each slot of the first round a win, then slot 1 a second one. This changes the live
    // ladder directly, so it runs after Menus has pictured the championship's start.
    for (int32_t slot = 0; slot < kLadderRoundSlots; ++slot) Ladder::RecordWin(ladder, slot);
    Ladder::RecordWin(ladder, 1);
    Ladder::ResetOutcome(ladder);
    Go(d, kTextMenuNewGame);
    Go(d, kTextNewGameClubTile);
    Go(d, kTextChampionshipTile);
    At(d, "championship-part-way");
    ToMainMenu(d);
}

}  // namespace

// Faults the tour tolerates while their mend is under way elsewhere: stop-name
// prefix, a part of the failure's text, the issue that mends it. Empty while
// every screen passes.
std::vector<Expected> KnownFaults() {
    // A stop is matched as a prefix, so an entry for "profiles" would also cover "profiles-create"
    // and "profiles-edit".
    return {};
}

void RunScript(Driver& d) {
    d.Stop("intro");
    // Three frames and no Settle, so that the picture catches the intro's beginning; the long
    // Settle after it lets the intro run out.
    d.Frames(3);
    d.Shot();
    d.Settle(10000);
    // Run once a frame stands on the screen and before the tour proper, as a silent check would
    // make all later passes worthless.
    if (!d.ChecksSeeFaults()) d.Fail("", "the frame checks do not see a planted fault");
    At(d, "main-menu");
    Menus(d);
    Profiles(d);
    InfoPages(d);
    Go(d, kTextMenuOptions);
    OptionsPages(d, "options");
    GameVsComputer(d);
    GameVsFriend(d);
    Browsers(d);
    ProfilesAfterGames(d);
    LadderPartWay(d);
    Go(d, kTextMenuExit);
    At(d, "quit-question");
    // Declining first shows that the game lives on; the second request then has to end it.
    Go(d, kTextQuitNo);
    At(d, "quit-declined");
    Go(d, kTextMenuExit);
    Go(d, kTextQuitYes);
    // Once the game has ended Pass returns false and Frames stops early, so thirty is only an
    // upper limit, 480 ms of virtual time.
    d.Frames(30);
    if (d.Running()) d.Fail("", "the game did not end after the quit question");
}

}  // namespace tour
