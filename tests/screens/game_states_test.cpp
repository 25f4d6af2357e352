// The game states over the built pack: the road from the intro through the
// menus into a game against the computer or another human, the pages and
// the state log on the way, the players each start seats, the clock's
// loss on time, game over counting the result and saving once per entry,
// the championship's fixed clock, and an import that fails.

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "side_panel_fixture.h"
#include "framework/widgets_probe.h"
#include "game/championship.h"
#include "game/computer_player.h"
#include "game/human_player.h"
#include "game/music_player.h"
#include "game/statistics.h"
#include "screens/game_library_screen.h"
#include "screens/game_states.h"
#include "screens/intro_screen.h"
#include "screens/page_switcher.h"
#include "screens/state_log.h"
#include "framework/resources/savedata.h"
#include "framework/util/system.h"
#include "support/text_util.h"

namespace {

using sidepanels::T;
using sidepanels::U;

int32_t g_saves = 0;
// Installed through SetSaveFileWriter in place of the real writer, so a save is counted and
// reported as successful while no save file is written.
bool CountSave() {
    ++g_saves;
    return true;
}

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// comparison in the test. The loop appends exactly the n bytes each fread returned, which keeps a
// short last block and any zero bytes right.
std::string ReadAll(const char* path) {
    std::string out;
    FILE* f = fopen(path, "rb");
    if (f == nullptr) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
}

// Turns a square's name into its index, rank times 8 plus file, with a1 as 0 and h8 as 63. For
// "e4" that is 3 * 8 + 4 = 28. Nothing is checked, so the name must be a lower-case file letter
// followed by a digit from 1 to 8.
uint32_t Sq(const char* name) { return static_cast<uint32_t>((name[1] - '1') * 8 + (name[0] - 'a')); }

// Runs the real states from CreateGameState over three probe pages. Each test gets a temporary
// working directory of its own, because the state log is opened by a relative name and Log() must
// see only this test's changes.
class GameStatesTest : public sidepanels::SidePanelFixture {
protected:
    // The order matters: the base fixture comes first, then the change of directory, and only then
    // the machine, so that its log lands in the temporary directory.
    void SetUp() override {
        SidePanelFixture::SetUp();
        ASSERT_NE(nullptr, getcwd(oldCwd_, sizeof oldCwd_));
        char tmpl[] = "/tmp/bw_states_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        dir_ = tmpl;
        ASSERT_EQ(0, chdir(dir_.c_str()));
        g_saves = 0;
        SetSaveFileWriter(&CountSave);

        // The order of adding fixes the page numbers, so it has to agree with kPageMenus,
        // kPageGame and kPageIntro. The probes start hidden so that the first selection leaves a
        // single page visible.
        for (Probe* p : {&menus_, &game_, &intro_}) {
            p->SetVisible(false);
            ASSERT_TRUE(switcher_.AddPage(p));
        }
        g_pPageSwitcher = &switcher_;
        machine_.reset(new GameStateMachine(&CreateGameState));
        g_pGameStateMachine = machine_.get();
        // Removing the log here makes Log() start at the test's own first SetState. The file must
        // already exist at this point, otherwise the assertion stops the test.
        ASSERT_EQ(0, std::remove(kStateLogFileName));
    }
    // Undoes SetUp from the outside in. The hook and the globals are cleared before the objects
    // behind them go, and the log is removed before rmdir, which only takes an empty directory.
    // Going back to the old directory comes first so the process does not stay in one that is
    // being deleted.
    void TearDown() override {
        SetGameOverHook(nullptr);
        g_pGameStateMachine = nullptr;
        machine_.reset();
        g_pPageSwitcher = nullptr;
        SetSaveFileWriter(nullptr);
        ASSERT_EQ(0, chdir(oldCwd_));
        std::remove((dir_ + "/" + kStateLogFileName).c_str());
        rmdir(dir_.c_str());
        SidePanelFixture::TearDown();
    }

    std::string Log() const { return ReadAll(kStateLogFileName); }
    // Reads the mode's settings, changes five fields and writes them back, so the other fields,
    // such as iPartner and the display switches, keep their values. The clock is an index into
    // kTimeControls; tests pass values other than the defaults 7 and 3 where they want to see the
    // number carried through.
    void SetMode(int32_t mode, bool humanPlaysWhite, int32_t opponent = 7, int32_t clock = 3, bool forfeit = true) {
        ModeSettings m = manager_->GetModeSettings(mode);
        m.bHumanPlaysWhite = humanPlaysWhite ? 1 : 0;
        m.iOpponent = static_cast<int16_t>(opponent);
        m.iClock = clock;
        m.bIncrement = 0;
        m.bTimeForfeit = forfeit ? 1 : 0;
        manager_->SetModeSettings(mode, m);
    }
    // The move is built on the session's present board, so a line has to be made and played one
    // move at a time. Because m starts at 0 the return value is defined in every case, and callers
    // catch a bad move by checking that PlayMove returns 1.
    uint32_t Move(const char* from, const char* to) {
        uint32_t m = 0;
        session_->Board().CreateMove(Sq(from), Sq(to), 0, &m);
        return m;
    }
    // A seat without a player gives "(none)", so a missing player fails as a readable mismatch of
    // names and not as a crash.
    std::u16string Name(Player* p) { return p != nullptr ? U(p->GetName()) : u"(none)"; }

    char oldCwd_[PATH_MAX];
    std::string dir_;
    // The three probes are declared before switcher_, which holds pointers to them, so they are
    // destroyed after it.
    Probe menus_{"menus", kScreenRect};
    Probe game_{"game", kScreenRect};
    Probe intro_{"intro", kScreenRect};
    PageSwitcher switcher_;
    // Held by pointer so that SetUp can build the machine after the directory change and TearDown
    // can destroy it while the pages and the session still exist.
    std::unique_ptr<GameStateMachine> machine_;
};

// A start state changes to kGameStatePlaying from within its own Enter. The log writes the first
// half of a change before entering and the second half after it, so the inner change appears in
// the middle of the outer one, and the closing " = kGameStatePlaying" belongs to the outer change.
TEST_F(GameStatesTest, TheMainRoadShowsEachStatesPageAndLogsTheNestedChangeIntoPlaying) {
    // The first change has no state to leave, which is why the expected log begins with an empty
    // name before the arrow. With a null parameter the intro still selects its page, though there
    // is no screen to start.
    machine_->SetState(kGameStateIntro, nullptr);
    EXPECT_EQ(switcher_.GetCurrentIndex(), kPageIntro);
    machine_->SetState(kGameStateMenus);
    EXPECT_EQ(switcher_.GetCurrentIndex(), kPageMenus);
    machine_->SetState(kGameStateMenuMain);
    machine_->SetState(kGameStateMenuNewGameLocalVSComputer);
    SetMode(kGameModeVsComputer, true);
    machine_->SetState(kGameStateStartNewGameLocalVSComputer);
    EXPECT_EQ(machine_->GetCurrent(), kGameStatePlaying);
    EXPECT_EQ(switcher_.GetCurrentIndex(), kPageGame);

    const std::string expected =
        " -> kGameStateIntro = kGameStateIntro\n"
        "kGameStateIntro -> kGameStateMenus = kGameStateMenus\n"
        "kGameStateMenus -> kGameStateMenuMain = kGameStateMenuMain\n"
        "kGameStateMenuMain -> kGameStateMenuNewGameLocalVSComputer = kGameStateMenuNewGameLocalVSComputer\n"
        "kGameStateMenuNewGameLocalVSComputer -> kGameStateStartNewGameLocalVSComputer"
        "kGameStateStartNewGameLocalVSComputer -> kGameStatePlaying = kGameStatePlaying\n"
        " = kGameStatePlaying\n";
    EXPECT_EQ(Log(), expected);
}

TEST_F(GameStatesTest, AGameAgainstTheComputerSeatsTheProfileOnItsSideAndTheOpponentOnTheOther) {
    // Both sides are played in turn, since every expectation below mirrors with the human's
    // colour: seats, player types, names and the board's flip.
    for (bool white : {true, false}) {
        SCOPED_TRACE(white ? "human white" : "human black");
        SetMode(kGameModeVsComputer, white, 11, 4);
        machine_->SetState(kGameStateStartNewGameLocalVSComputer);
        ASSERT_EQ(machine_->GetCurrent(), kGameStatePlaying);
        EXPECT_EQ(settings_.iGameMode, kGameModeVsComputer);
        EXPECT_EQ(settings_.iWhiteType, white ? kPlayerHuman : kPlayerComputer);
        EXPECT_EQ(settings_.iBlackType, white ? kPlayerComputer : kPlayerHuman);
        Player* human = white ? session_->pWhitePlayer : session_->pBlackPlayer;
        // The cast gives null for an empty seat and for a player of another class alike, so the
        // assertion below covers both before the pointer is used.
        auto* cpu = dynamic_cast<ComputerPlayer*>(white ? session_->pBlackPlayer : session_->pWhitePlayer);
        ASSERT_NE(dynamic_cast<HumanPlayer*>(human), nullptr);
        ASSERT_NE(cpu, nullptr);
        EXPECT_EQ(Name(human), u"Ada");
        EXPECT_EQ(cpu->iOpponentIndex, 11);
        EXPECT_EQ(settings_.iOpponentIndex, 11);
        EXPECT_EQ(settings_.bCurrentPlaysWhite, white ? 1 : 0);
        // The profile's side is at the bottom.
        EXPECT_EQ(session_->bFlipped, white ? 0 : 1);
        // Compares addresses, so the clock must refer to the table's own entry. Index 4 is the
        // value passed to SetMode above.
        EXPECT_EQ(session_->clock.GetControl(), &kTimeControls[4]);
        EXPECT_FALSE(session_->bSuspended);
        EXPECT_EQ(settings_.bFromSavedGame, 0);
        EXPECT_EQ(settings_.bShowSelection, 1);
        EXPECT_EQ(settings_.bShowCheck, 1);
        // Leaves the game before the next colour starts, so the second round enters
        // kGameStatePlaying afresh.
        machine_->SetState(kGameStateMenus);
    }
}

TEST_F(GameStatesTest, AGameOfTwoHumansGivesTheCurrentProfileItsSideAndThePartnerTheOther) {
    ASSERT_EQ(manager_->CreateProfile(String(u"Bob"), 4, String(), String()), kProfileOk);
    // Selected again by name after Bob is created, so that Ada is the current profile whichever
    // profile creating one leaves selected.
    manager_->SelectProfile(String(u"Ada"));
    manager_->SetPartner(String(u"Bob"));
    for (bool white : {true, false}) {
        SCOPED_TRACE(white ? "Ada white" : "Ada black");
        SetMode(kGameModeVsHuman, white);
        // Read back after SetMode so the side and clock it stored are kept. The partner is stored
        // as a profile index, hence the lookup by name; the index need not be the same from one
        // set of profiles to another.
        ModeSettings m = manager_->GetModeSettings(kGameModeVsHuman);
        m.iPartner = static_cast<int16_t>(manager_->FindProfile(String(u"Bob")));
        manager_->SetModeSettings(kGameModeVsHuman, m);
        machine_->SetState(kGameStateMenuNewGameLocalVSHuman);
        machine_->SetState(kGameStateStartNewGameLocalVSHuman);
        ASSERT_EQ(machine_->GetCurrent(), kGameStatePlaying);
        EXPECT_EQ(settings_.iGameMode, kGameModeVsHuman);
        EXPECT_EQ(settings_.iWhiteType, kPlayerHuman);
        EXPECT_EQ(settings_.iBlackType, kPlayerHuman);
        EXPECT_EQ(Name(session_->pWhitePlayer), white ? u"Ada" : u"Bob");
        EXPECT_EQ(Name(session_->pBlackPlayer), white ? u"Bob" : u"Ada");
        EXPECT_EQ(session_->bFlipped, white ? 0 : 1);
        EXPECT_EQ(session_->clock.GetControl(), &kTimeControls[3]);
    }
}

// Counting and saving wait for the first Tick after entry and happen once per entry. The human
// plays white here, so a mate by white adds to iWon and a mate by black to iLost.
TEST_F(GameStatesTest, AFinishedGameCountsItsResultAndSavesOnceOnTheNextTick) {
    SetMode(kGameModeVsComputer, true);
    machine_->SetState(kGameStateStartNewGameLocalVSComputer);
    const GameTotals before = GetCurrentTotals(*manager_);
    // Cleared after the game has started, so a save made on the way in cannot be mistaken for the
    // one that game over makes.
    g_saves = 0;
    int32_t code = kResultWhiteMates;
    machine_->SetState(kGameStateGameOver, &code);
    // Nothing is counted on entering.
    EXPECT_EQ(GetCurrentTotals(*manager_).iWon, before.iWon);
    EXPECT_EQ(g_saves, 0);
    machine_->Tick();
    EXPECT_EQ(GetCurrentTotals(*manager_).iWon, before.iWon + 1);
    EXPECT_EQ(g_saves, 1);
    EXPECT_TRUE(session_->bSuspended);
    // The results box names the end.
    EXPECT_TRUE(box_->IsVisible());
    EXPECT_EQ(U(box_->GetTitle()->GetText()), U(T(kTextGameOverTitle)));
    // A further tick in the same state must change neither the totals nor the number of saves.
    machine_->Tick();
    EXPECT_EQ(GetCurrentTotals(*manager_).iWon, before.iWon + 1);
    EXPECT_EQ(g_saves, 1);

    // Entering again re-arms it with the new code.
    code = kResultBlackMates;
    machine_->SetState(kGameStateGameOver, &code);
    EXPECT_EQ(static_cast<GameStateGameOver*>(machine_->GetState(kGameStateGameOver))->iResult, kResultBlackMates);
    machine_->Tick();
    EXPECT_EQ(GetCurrentTotals(*manager_).iLost, before.iLost + 1);
    EXPECT_EQ(g_saves, 2);
}

// The human is white in each round, so white's resignation is a loss, black's a win and the agreed
// draw a tie. That gives exactly one of each in the totals, although no box opens for any of them.
TEST_F(GameStatesTest, ResignationsAndAgreedDrawsOpenNoResultsBox) {
    for (int32_t code : {kResultWhiteResigns, kResultBlackResigns, kResultDrawAgreed}) {
        SCOPED_TRACE(code);
        SetMode(kGameModeVsComputer, true);
        machine_->SetState(kGameStateStartNewGameLocalVSComputer);
        machine_->SetState(kGameStateGameOver, &code);
        machine_->Tick();
        EXPECT_FALSE(box_->IsVisible());
    }
    const GameTotals t = GetCurrentTotals(*manager_);
    EXPECT_EQ(t.iWon, 1);
    EXPECT_EQ(t.iLost, 1);
    EXPECT_EQ(t.iTied, 1);
}

TEST_F(GameStatesTest, AMateOnTheBoardTakesTheGameOverRoadAndIsCounted) {
    // Connects the end of a game on the board with the game over state, so this test never sets
    // that state itself. TearDown takes the hook away again.
    InstallGameOverRoad();
    ASSERT_EQ(manager_->CreateProfile(String(u"Bob"), 4, String(), String()), kProfileOk);
    manager_->SelectProfile(String(u"Ada"));
    manager_->SetPartner(String(u"Bob"));
    SetMode(kGameModeVsHuman, false);
    machine_->SetState(kGameStateStartNewGameLocalVSHuman);
    ASSERT_EQ(machine_->GetCurrent(), kGameStatePlaying);
    const GameTotals before = GetCurrentTotals(*manager_);
    // The shortest mate: 1. f3 e5 2. g4 Qh4. The fourth PlayMove ends the game and has already
    // changed the state when it returns; only the counting is left for the Tick that follows.
    for (auto m : {std::make_pair("f2", "f3"), std::make_pair("e7", "e5"), std::make_pair("g2", "g4"),
                   std::make_pair("d8", "h4")})
        ASSERT_EQ(session_->PlayMove(Move(m.first, m.second)), 1) << m.first << m.second;
    EXPECT_EQ(machine_->GetCurrent(), kGameStateGameOver);
    EXPECT_EQ(static_cast<GameStateGameOver*>(machine_->GetState(kGameStateGameOver))->iResult, kResultBlackMates);
    machine_->Tick();
    // Ada played black and mated.
    EXPECT_EQ(GetCurrentTotals(*manager_).iWon, before.iWon + 1);
    EXPECT_NE(Log().find("kGameStatePlaying -> kGameStateGameOver = kGameStateGameOver\n"), std::string::npos);
}

TEST_F(GameStatesTest, AnExpiredClockEndsTheGameOnlyWithTimeForfeitOn) {
    struct Case {
        bool forfeit;
        bool blackToMove;
        int32_t state;
        int32_t code;
    };
    // The lost game belongs to the side to move when the clock runs out. A code of -1 means that
    // no game over is expected, so the result is not looked at.
    const Case cases[] = {
        {true, false, kGameStateGameOver, kResultWhiteTimeout},
        {true, true, kGameStateGameOver, kResultBlackTimeout},
        {false, false, kGameStatePlaying, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forfeit << c.blackToMove);
        // The profile outlives a round, so creating Bob succeeds only the first time; in later
        // rounds it is enough that he can be found.
        ASSERT_EQ(manager_->CreateProfile(String(u"Bob"), 4, String(), String()) == kProfileOk ||
                      manager_->FindProfile(String(u"Bob")) >= 0,
                  true);
        manager_->SelectProfile(String(u"Ada"));
        SetMode(kGameModeVsHuman, true, 0, 3, c.forfeit);
        machine_->SetState(kGameStateStartNewGameLocalVSHuman);
        // The game opens with white to move. Playing e2-e4 hands the move to black, whose timeout
        // is then the expected result.
        if (c.blackToMove) {
            ASSERT_EQ(session_->PlayMove(Move("e2", "e4")), 1);
        }
        // A tick with time left must leave the game running; this separates the effect of the flag
        // set next from that of ticking alone.
        machine_->Tick();
        EXPECT_EQ(machine_->GetCurrent(), kGameStatePlaying);
        // The flag is set by hand, so the test needs no real time to pass.
        session_->clock.bExpired = 1;
        machine_->Tick();
        EXPECT_EQ(machine_->GetCurrent(), c.state);
        if (c.code >= 0) {
            EXPECT_EQ(static_cast<GameStateGameOver*>(machine_->GetState(kGameStateGameOver))->iResult, c.code);
        }
        machine_->SetState(kGameStateMenus);
    }
}

TEST_F(GameStatesTest, AChampionshipGameUsesItsOwnClockAndTheLaddersSide) {
    // The mode is given clock 0 and no loss on time on purpose. The expectations below want
    // kChampionshipClock and bTimeForfeit 1, so neither value can have come from these settings.
    SetMode(kGameModeChampionship, false, 2, 0, false);
    machine_->SetState(kGameStateStartNewGameChessClubChampionship);
    ASSERT_EQ(machine_->GetCurrent(), kGameStatePlaying);
    EXPECT_EQ(settings_.iGameMode, kGameModeChampionship);
    EXPECT_EQ(session_->clock.GetControl(), &kTimeControls[kChampionshipClock]);
    EXPECT_EQ(session_->clock.bTimeForfeit, 1);
    // The side is asked of the ladder and not written down as a constant. The seats and the mode's
    // stored bHumanPlaysWhite must then agree with that answer.
    const bool humanBlack = Ladder::HumanPlaysBlack(manager_->Ladder());
    EXPECT_EQ(settings_.iWhiteType, humanBlack ? kPlayerComputer : kPlayerHuman);
    EXPECT_EQ(settings_.iBlackType, humanBlack ? kPlayerHuman : kPlayerComputer);
    EXPECT_EQ(manager_->GetModeSettings(kGameModeChampionship).bHumanPlaysWhite, humanBlack ? 0 : 1);
    EXPECT_EQ(Ladder::GetOutcome(manager_->Ladder()), kLadderNoAdvance);
}

TEST_F(GameStatesTest, AnImportThatCannotBeReadReturnsToTheMainMenuWithABox) {
    for (int32_t collection : {0, 1, 5}) {
        SCOPED_TRACE(collection);
        ImportGameParameter p;
        p.title = String(u"no such game.pgn");
        p.iHistoric = collection;
        machine_->SetState(kGameStateStartImportGame, &p);
        EXPECT_EQ(machine_->GetCurrent(), kGameStateMenuMain);
        EXPECT_TRUE(box_->IsVisible());
        // The box is closed between rounds, so the visibility check of the next collection cannot
        // pass on a box left over from this one.
        box_->ShowImmediately(false);
    }
}

// Enter is called directly on each state, so the machine's current state does not change; a return
// of 0 is the refusal.
TEST_F(GameStatesTest, TheUnbuiltStartStatesRefuseToEnterAndTheRestAreDefault) {
    for (int32_t s : {kGameStateStartNewGameOnlineLANJoin, kGameStateStartNewGameOnlineLANHost,
                      kGameStateStartNewGameOnlineZone, kGameStateStartTutorial, kGameStateEndTutorial})
        EXPECT_EQ(machine_->GetState(s)->Enter(nullptr, nullptr), 0) << s;
    for (int32_t s : {kGameStateMenuMain, kGameStateStartNewGameOpenBoard, kGameStateNone})
        EXPECT_NE(dynamic_cast<GameStateDefault*>(machine_->GetState(s)), nullptr) << s;
    // The factory returns null for the main menu, yet the machine has a GameStateDefault there:
    // the machine itself fills the numbers for which the factory makes nothing.
    EXPECT_EQ(CreateGameState(kGameStateMenuMain), nullptr);
}

TEST_F(GameStatesTest, TheResultsBoxShowsTheDialogWhenItClosesAndLetsItsCallbackGo) {
    SetMode(kGameModeVsComputer, true);
    machine_->SetState(kGameStateStartNewGameLocalVSComputer);
    int32_t code = kResultStalemate;
    machine_->SetState(kGameStateGameOver, &code);
    machine_->Tick();
    ASSERT_TRUE(box_->IsVisible());
    EXPECT_EQ(U(box_->GetTextBox()->GetText()), U(T(GameOverMessageText(kResultStalemate))));
    // Closing runs the callback once; it has let itself go, so a second
    // open and close runs nothing.
    box_->SetVisible(false);
    box_->Open();
    box_->SetVisible(false);
    // The one tie was counted by the Tick above; neither closing the box nor opening it again adds
    // another.
    EXPECT_EQ(GetCurrentTotals(*manager_).iTied, 1);
}

TEST_F(GameStatesTest, AContinuedGameResumesItsPositionAndFreesItsSlotOnlyOnce) {
    SetMode(kGameModeVsComputer, false, 9, 5);
    machine_->SetState(kGameStateStartNewGameLocalVSComputer);
    // Three half-moves leave black to move, and black is the human's side here. Both facts are
    // checked again after the game is resumed.
    for (auto m : {std::make_pair("e2", "e4"), std::make_pair("e7", "e5"), std::make_pair("g1", "f3")})
        ASSERT_EQ(session_->PlayMove(Move(m.first, m.second)), 1);
    FillSavedGame(manager_->GetSavedGame(kGameModeVsComputer), session_->Board(), session_->clock,
                  kGameModeVsComputer, manager_->GetModeSettings(kGameModeVsComputer), &settings_.opponent,
                  settings_.iOpponentIndex, String(u"Zed"));
    SavedGameEntryArray entries;
    manager_->ListSavedGames(kGameModeVsComputer, &entries);
    ASSERT_EQ(entries.Count(), 1);

    // Another game in between, and other settings for the mode.
    SetMode(kGameModeVsComputer, true, 2, 1);
    machine_->SetState(kGameStateStartNewGameLocalVSComputer);
    machine_->SetState(kGameStateMenuLoadGame);
    // The state gets a pointer to the entry, so entries must stay alive and unchanged until
    // SetState returns.
    machine_->SetState(kGameStateStartLoadGame, &entries[0]);
    ASSERT_EQ(machine_->GetCurrent(), kGameStatePlaying);
    EXPECT_EQ(settings_.bFromSavedGame, 1);
    EXPECT_EQ(settings_.iGameMode, kGameModeVsComputer);
    EXPECT_TRUE(session_->Board().IsBlackToMove());
    EXPECT_EQ(session_->Board().VisibleLength(), 3);
    // The saved game's settings are the mode's again: the human is black.
    EXPECT_EQ(manager_->GetModeSettings(kGameModeVsComputer).bHumanPlaysWhite, 0);
    EXPECT_EQ(settings_.iWhiteType, kPlayerComputer);
    EXPECT_EQ(settings_.iBlackType, kPlayerHuman);
    EXPECT_EQ(settings_.iOpponentIndex, 9);
    EXPECT_EQ(Name(session_->pBlackPlayer), u"Ada");
    EXPECT_EQ(session_->clock.GetControl(), &kTimeControls[5]);
    EXPECT_EQ(session_->bFlipped, 1);

    int32_t code = kResultBlackMates;
    machine_->SetState(kGameStateGameOver, &code);
    machine_->Tick();
    // Ending the resumed game empties its slot and clears bFromSavedGame. With that flag at 0, the
    // second game over below has no slot to free, and the newly saved game stays.
    EXPECT_FALSE(manager_->IsSavedGameUsed(kGameModeVsComputer));
    EXPECT_EQ(settings_.bFromSavedGame, 0);
    EXPECT_EQ(GetCurrentTotals(*manager_).iWon, 1);

    // A game saved into the slot afterwards survives a second game over.
    FillSavedGame(manager_->GetSavedGame(kGameModeVsComputer), session_->Board(), session_->clock,
                  kGameModeVsComputer, manager_->GetModeSettings(kGameModeVsComputer), &settings_.opponent,
                  settings_.iOpponentIndex, String(u"Zed"));
    machine_->SetState(kGameStateGameOver, &code);
    machine_->Tick();
    EXPECT_TRUE(manager_->IsSavedGameUsed(kGameModeVsComputer));
}

// A replay turns the highlights off; whatever starts next sets all four
// switches again from its own mode's settings.
TEST_F(GameStatesTest, EveryStartStateSetsAllFourDisplaySwitchesFromItsMode) {
    // Fresh games take a null parameter, while fromSlot rows first fill the mode's save slot and
    // pass its entry.
    const struct {
        int32_t state;
        int32_t mode;
        bool fromSlot;
    } cases[] = {
        {kGameStateStartNewGameLocalVSHuman, kGameModeVsHuman, false},
        {kGameStateStartNewGameLocalVSComputer, kGameModeVsComputer, false},
        {kGameStateStartNewGameChessClubExhibition, kGameModeExhibition, false},
        {kGameStateStartNewGameChessClubChampionship, kGameModeChampionship, false},
        {kGameStateStartLoadGame, kGameModeVsComputer, true},
        {kGameStateStartLoadGame, kGameModeVsHuman, true},
        {kGameStateStartLoadGame, kGameModeExhibition, true},
    };
    for (const auto& c : cases) {
        // The two switches always get opposite values: lastMove 0 gives 1 for the legal targets,
        // and lastMove 1 gives 0. A start state that mixed the two up, or used a fixed value,
        // would fail one of the rounds.
        for (int32_t lastMove : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "state " << c.state << " mode " << c.mode << " last move " << lastMove);
            SetMode(c.mode, true, 3, 0, false);
            ModeSettings m = manager_->GetModeSettings(c.mode);
            m.bShowLastMove = static_cast<int16_t>(lastMove);
            m.bShowLegalTargets = static_cast<int16_t>(1 - lastMove);
            manager_->SetModeSettings(c.mode, m);
            SavedGameEntryArray entries;
            if (c.fromSlot) {
                // The board still holds the position of an earlier round, and e2-e4 can only be
                // played from the start position.
                session_->Board().ResetToStartPosition();
                ASSERT_EQ(session_->PlayMove(Move("e2", "e4")), 1);
                FillSavedGame(manager_->GetSavedGame(c.mode), session_->Board(), session_->clock, c.mode, m,
                              &settings_.opponent, 3, String(u"Zed"));
                manager_->ListSavedGames(c.mode, &entries);
                ASSERT_EQ(entries.Count(), 1);
            }
            // What a replay leaves.
            settings_.bShowLastMove = settings_.bShowLegalTargets = settings_.bShowSelection = 0;
            settings_.bShowCheck = 0;
            machine_->SetState(c.state, c.fromSlot ? &entries[0] : nullptr);
            ASSERT_EQ(machine_->GetCurrent(), kGameStatePlaying);
            EXPECT_EQ(settings_.bShowLastMove, lastMove);
            EXPECT_EQ(settings_.bShowLegalTargets, 1 - lastMove);
            EXPECT_EQ(settings_.bShowSelection, 1);
            EXPECT_EQ(settings_.bShowCheck, 1);
            machine_->SetState(kGameStateMenus);
            if (c.fromSlot) manager_->ClearSavedGame(c.mode);
        }
    }
}

// The entry is made by hand and points to a slot that was never filled. The load must end in the
// main menu with a box, and must not leave the game marked as a saved one.
TEST_F(GameStatesTest, AnEmptySaveSlotGivesNoGame) {
    SavedGameEntry entry;
    entry.iSavedGameSlot = kGameModeExhibition;
    machine_->SetState(kGameStateStartLoadGame, &entry);
    EXPECT_EQ(machine_->GetCurrent(), kGameStateMenuMain);
    EXPECT_EQ(settings_.bFromSavedGame, 0);
    EXPECT_TRUE(box_->IsVisible());
}

TEST_F(GameStatesTest, AnImportedGameOpensAtItsLastMoveWithViewersNamedByItsTags) {
    // Moves the program's data folder into the temporary directory. ResetDataPaths follows each
    // change of the override, here and below, so that the paths are worked out anew.
    SetProgramPathOverride(testtext::CePath(dir_ + "/boardwise.exe").c_str());
    ResetDataPaths();
    const std::string folder = dir_ + "/historic games";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
    {
        FILE* f = fopen((folder + "/short.pgn").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The name holds the single byte F6, which in the Western code page is the letter expected
        // below as U+00F6, so the import has to convert the text. The escape ends at the r, which
        // is no hexadecimal digit.
        fputs("[Event \"Club night\"]\n[White \"Anders\"]\n[Black \"Bj\xF6rn\"]\n[Result \"1-0\"]\n\n"
              "1. e4 e5 2. Nf3 Nc6 3. Bb5 1-0\n",
              f);
        fclose(f);
    }
    ImportGameParameter p;
    p.title = String(u"short.pgn");
    p.iHistoric = 1;
    machine_->SetState(kGameStateMenuImportGame);
    machine_->SetState(kGameStateStartImportGame, &p);
    // Override, file and folder are all undone before the first check, so a failing assertion
    // cannot leave them behind; rmdir in TearDown needs the directory empty.
    SetProgramPathOverride(nullptr);
    ResetDataPaths();
    std::remove((folder + "/short.pgn").c_str());
    rmdir(folder.c_str());

    ASSERT_EQ(machine_->GetCurrent(), kGameStatePlaying);
    EXPECT_EQ(settings_.iGameMode, kGameModeReplay);
    EXPECT_EQ(settings_.iWhiteType, kPlayerViewer);
    EXPECT_EQ(settings_.iBlackType, kPlayerViewer);
    // 1. e4 e5 2. Nf3 Nc6 3. Bb5 is five half-moves, so a game opened at its last move shows all
    // five with black to move.
    EXPECT_EQ(session_->Board().VisibleLength(), 5);
    EXPECT_TRUE(session_->Board().IsBlackToMove());
    EXPECT_EQ(Name(session_->pWhitePlayer), u"Anders");
    EXPECT_EQ(Name(session_->pBlackPlayer), u"Bj\u00F6rn");
    EXPECT_EQ(settings_.bShowLastMove, 0);
    EXPECT_EQ(settings_.bShowCheck, 1);
    EXPECT_FALSE(box_->IsVisible());
}

TEST_F(GameStatesTest, TheIntroStartsItsScreenAndMenusAndPlayingChooseTheirMusic) {
    MusicPlayer music;
    g_pMusicPlayer = &music;
    // This screen is only the parameter of the intro state. The page that the switcher shows is
    // still the fixture's probe.
    IntroScreen intro(nullptr);
    EXPECT_FALSE(intro.GetTimeline().IsRunning());
    machine_->SetState(kGameStateIntro, &intro);
    EXPECT_TRUE(intro.GetTimeline().IsRunning());
    machine_->SetState(kGameStateMenus);
    EXPECT_EQ(music.GetTrack(), kMenuMusicTrack);
    SetMode(kGameModeVsComputer, true);
    machine_->SetState(kGameStateStartNewGameLocalVSComputer);
    EXPECT_EQ(music.GetTrack(), 0);
    machine_->SetState(kGameStateMenus);
    EXPECT_EQ(music.GetTrack(), kMenuMusicTrack);
    // The player is a local object, so the global must let go of it before the test returns.
    g_pMusicPlayer = nullptr;
}

TEST_F(GameStatesTest, AnExhibitionIsAGameAgainstTheComputerInItsOwnMode) {
    SetMode(kGameModeExhibition, false, 20, 6);
    // Set as if a saved game had just been played; starting an exhibition has to clear it.
    settings_.bFromSavedGame = 1;
    machine_->SetState(kGameStateStartNewGameChessClubExhibition);
    ASSERT_EQ(machine_->GetCurrent(), kGameStatePlaying);
    EXPECT_EQ(settings_.iGameMode, kGameModeExhibition);
    EXPECT_EQ(settings_.bFromSavedGame, 0);
    EXPECT_EQ(settings_.iWhiteType, kPlayerComputer);
    EXPECT_EQ(settings_.iOpponentIndex, 20);
    EXPECT_EQ(Name(session_->pBlackPlayer), u"Ada");
    EXPECT_EQ(session_->clock.GetControl(), &kTimeControls[6]);
}

TEST_F(GameStatesTest, ConnectionLostAsksForAnAcknowledgementAndHidesTheBoxOnLeaving) {
    machine_->SetState(kGameStateConnectionLost);
    // The machine keeps one object per state, so this pointer stays good over the later changes
    // and shows what each entry does to the flag.
    auto* lost = static_cast<GameStateConnectionLost*>(machine_->GetState(kGameStateConnectionLost));
    ASSERT_TRUE(box_->IsVisible());
    EXPECT_EQ(U(box_->GetTitle()->GetText()), U(T(kTextConnectionLostTitle)));
    EXPECT_EQ(lost->bAcknowledged, 0);
    box_->SetVisible(false);
    EXPECT_EQ(lost->bAcknowledged, 1);

    // Entering the state it is already in counts as a new entry, which takes back the earlier
    // acknowledgement.
    machine_->SetState(kGameStateConnectionLost);
    EXPECT_EQ(lost->bAcknowledged, 0);
    machine_->SetState(kGameStateMenus);
    EXPECT_FALSE(box_->IsVisible());
    // Leaving took the callback away.
    lost->bAcknowledged = 0;
    box_->Open();
    box_->SetVisible(false);
    EXPECT_EQ(lost->bAcknowledged, 0);
}

}  // namespace
