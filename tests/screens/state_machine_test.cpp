// The game-state machine: names, the enter/leave dispatch to plugged-in
// states, and the state log written in a working folder of the test's own.
#include "screens/game_state_machine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "screens/state_log.h"

namespace {

// Objects at namespace scope in one file are built in the order they are defined, so kStars has to
// stay above kBanner, which copies it. The banner comes to 61 characters: a line break, 59 stars
// and a line break.
const std::string kStars(59, '*');
const std::string kBanner = "\n" + kStars + "\n";

// Opens the file afresh on every call, so the result is what has reached the file by then, even
// while a machine is still alive. A file that cannot be opened reads as an empty string, the same
// as an empty file.
std::string ReadAll(const char* path) {
    std::string out;
    FILE* f = fopen(path, "rb");
    if (f == nullptr) return out;
    // A full buffer just means another round; the loop ends when a read brings no bytes. The count
    // is passed to append, so a zero byte in the file would not cut the text short.
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
}

// Keeps the low byte of each UTF-16 unit, which is right for plain ASCII names and nothing wider.
// A String with no buffer gives "", so unnamed states compare equal to the empty entries of the
// name table.
std::string Narrow(const String& s) {
    std::string out;
    if (s.GetBuffer() == nullptr) return out;
    for (const char16_t* p = s.GetBuffer(); *p; ++p) out += static_cast<char>(*p);
    return out;
}

// Runs each test in a fresh temporary working folder.
class StateMachineTest : public ::testing::Test {
protected:
    // The old folder is noted before anything changes, because TearDown needs it to get back. A
    // failed ASSERT in here makes googletest skip the test body.
    void SetUp() override {
        ASSERT_NE(nullptr, getcwd(oldCwd_, sizeof oldCwd_));
        // mkdtemp writes the chosen name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/bw_statelog_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        // The array is gone when SetUp returns; the copy lets TearDown build absolute paths after
        // it has left the folder.
        dir_ = tmpl;
        ASSERT_EQ(0, chdir(dir_.c_str()));
    }
    // Goes back to the old folder first, then cleans up by absolute path. The log has to go before
    // its folder, since rmdir refuses a folder that still holds something.
    void TearDown() override {
        ASSERT_EQ(0, chdir(oldCwd_));
        std::string log = dir_ + "/" + kStateLogFileName;
        // Both calls are made because one test puts a folder where the log file belongs. Their
        // results are ignored: there may be no log to delete.
        remove(log.c_str());
        rmdir(log.c_str());
        rmdir(dir_.c_str());
    }
    // The log's name is relative, so this finds the right file only between SetUp and TearDown,
    // while the working folder is the test's own.
    std::string Log() const { return ReadAll(kStateLogFileName); }

    char oldCwd_[PATH_MAX];
    std::string dir_;
};

// A state that records what reaches it and may go on to another state.
struct Record {
    // One list for all states of a test, deletions included, so the order of calls between
    // different states can be compared as a whole.
    std::vector<std::string> calls;
    std::vector<std::string> logAtEnter;  // the log file as an enter found it
};

// The Record is borrowed and shared by all states of a machine. It must outlive them, because even
// the destructor writes to it; the tests declare it before the machine, so it is destroyed after
// it.
class RecordingState : public GameState {
public:
    RecordingState(int32_t number, Record* record) : GameState(number), record(record) {}
    ~RecordingState() override { record->calls.push_back("delete " + std::to_string(GetNumber())); }
    int32_t Tick() override {
        record->calls.push_back("tick " + std::to_string(GetNumber()));
        return 1;
    }
    // The parameter is read as a std::string, so a test may pass a pointer to one or null and
    // nothing else. Null is recorded as "-", and a missing previous state as -1.
    int32_t Enter(GameState* previous, void* parameter) override {
        std::string p = parameter != nullptr ? *static_cast<std::string*>(parameter) : "-";
        record->calls.push_back("enter " + std::to_string(GetNumber()) + " from " +
                                std::to_string(previous != nullptr ? previous->GetNumber() : -1) + " " + p);
        // Taken before the follow-on change, so the entry shows the file as this enter found it,
        // without the nested line.
        record->logAtEnter.push_back(ReadAll(kStateLogFileName));
        // The state holds no pointer to its machine and goes through the global, so a test that
        // enters such a state must set g_pGameStateMachine first. The nested change runs to its
        // end before this enter returns.
        if (followOn >= 0) g_pGameStateMachine->SetState(followOn, nullptr);
        return 1;
    }
    int32_t Leave(GameState* next) override {
        record->calls.push_back("leave " + std::to_string(GetNumber()) + " to " +
                                std::to_string(next != nullptr ? next->GetNumber() : -1));
        return 1;
    }
    Record* record;
    // Any negative value means stay; 0 is a real state number and could be followed.
    int32_t followOn = -1;
};

// The factory is handed nothing but a number, so the record reaches it through this pointer. It
// must be set before a machine is built with MakeTestState, and is cleared at the end because it
// points at a local of the test.
Record* s_record = nullptr;

// Recording states for 0, 1, 2, 12 and 13 (13 goes on to playing, as a start
// state does); defaults for the rest.
GameState* MakeTestState(int32_t number) {
    // Null asks the machine for its default state, which writes nothing to the record.
    if (number != 0 && number != 1 && number != 2 && number != 12 && number != 13) return nullptr;
    RecordingState* s = new RecordingState(number, s_record);
    if (number == kGameStateStartNewGameLocalVSComputer) s->followOn = kGameStatePlaying;
    return s;
}

TEST(GameStateNames, EveryStateHasItsLoggedName) {
    // The position in the list is the state number, so a name put in the middle moves every later
    // one. The two empty entries are numbers 32 and 46.
    const char* const expected[] = {
        "kGameStateIntro",
        "kGameStateMenus",
        "kGameStatePlaying",
        "kGameStateMenuMain",
        "kGameStateMenuEnvironmentSettings",
        "kGameStateMenuProfileOpen",
        "kGameStateMenuProfileNew",
        "kGameStateMenuProfileEdit",
        "kGameStateMenuNewGame",
        "kGameStateMenuNewGameLocal",
        "kGameStateMenuNewGameLocalVSHuman",
        "kGameStateStartNewGameLocalVSHuman",
        "kGameStateMenuNewGameLocalVSComputer",
        "kGameStateStartNewGameLocalVSComputer",
        "kGameStateMenuNewGameOnline",
        "kGameStateMenuNewGameOnlineLANJoin",
        "kGameStateStartNewGameOnlineLANJoin",
        "kGameStateMenuNewGameOnlineLANHost",
        "kGameStateStartNewGameOnlineLANHost",
        "kGameStateMenuNewGameOnlineZone",
        "kGameStateStartNewGameOnlineZone",
        "kGameStateMenuNewGameChessClub",
        "kGameStateMenuNewGameChessClubExhibition",
        "kGameStateStartNewGameChessClubExhibition",
        "kGameStateMenuNewGameChessClubChampionship",
        "kGameStateStartNewGameChessClubChampionship",
        "kGameStateMenuNewGameOpenBoard",
        "kGameStateStartNewGameOpenBoard",
        "kGameStateMenuImportGame",
        "kGameStateStartImportGame",
        "kGameStateMenuLoadGame",
        "kGameStateStartLoadGame",
        "",  // the game library logs as an empty name
        "kGameStateMenuCredits",
        "kGameStateMenuTutorials",
        "kGameStateStartTutorial",
        "kGameStateEndTutorial",
        "kGameStateMenuConnectingToHost",
        "kGameStateMenuConnectingToClient",
        "kGameStateGameStart",
        "kGameStateGameHumanTurn",
        "kGameStateGameHumanPromotion",
        "kGameStateGameCPUTurn",
        "kGameStateGameNetworkTurn",
        "kGameStateGameOver",
        "kGameStateConnectionLost",
        "",  // none
        "kGameStateMax",
    };
    // 48 names cover 0 to 47. A new state number without a name here fails to compile, and the
    // loop below cannot run past the array.
    static_assert(sizeof expected / sizeof expected[0] == kGameStateMax + 1, "one name per number");
    for (int32_t i = 0; i <= kGameStateMax; ++i) {
        EXPECT_EQ(Narrow(GameStateMachine::StateName(i)), expected[i]) << i;
        EXPECT_STREQ(GameStateMachine::StateNameText(i), expected[i]) << i;
    }
    // -1 and 48 are the nearest numbers on either side of the table; the others are far outside
    // it.
    for (int32_t i : {-1, 48, 1000, INT32_MIN}) {
        EXPECT_TRUE(GameStateMachine::StateName(i).IsEmpty()) << i;
        EXPECT_STREQ(GameStateMachine::StateNameText(i), "") << i;
    }
    // Other tests spell these numbers out, such as "enter 0 from 46", so they are pinned here as
    // plain values.
    EXPECT_EQ(kGameStateConnectionLost, 45);
    EXPECT_EQ(kGameStateNone, 46);
}

TEST_F(StateMachineTest, ARunStartsWithTheBannerAndTheFirstLineLeavesTheEmptyState) {
    GameStateMachine machine;
    EXPECT_EQ(machine.GetCurrent(), kGameStateNone);
    // The banner is already in the file before any change is made, so building the machine is what
    // writes it.
    EXPECT_EQ(Log(), kBanner);
    machine.SetState(kGameStateIntro);
    // A line is the old name, an arrow, the new name, an equals sign and the name of the state
    // arrived at. The old state is 46, whose name is empty, hence the leading space.
    EXPECT_EQ(Log(), kBanner + " -> kGameStateIntro = kGameStateIntro\n");
    EXPECT_EQ(machine.GetCurrent(), kGameStateIntro);
    for (int32_t i = 0; i < kGameStateObjectCount; ++i) {
        ASSERT_NE(machine.GetState(i), nullptr) << i;
        EXPECT_EQ(machine.GetState(i)->GetNumber(), i);
    }
}

TEST_F(StateMachineTest, ASequenceOfChangesWritesExactlyItsLines) {
    Record record;
    s_record = &record;
    GameStateMachine machine(&MakeTestState);
    // Needed because state 13 asks the global for its follow-on change.
    g_pGameStateMachine = &machine;
    machine.SetState(kGameStateIntro);
    machine.SetState(kGameStateMenus);
    machine.SetState(kGameStateMenuGameLibrary);  // the empty name on either side
    machine.SetState(kGameStateMenuNewGameLocalVSComputer);
    machine.SetState(kGameStateStartNewGameLocalVSComputer);  // goes on to playing
    machine.SetState(kGameStateGameOver);
    machine.SetState(kGameStateGameOver);  // again: left and re-entered
    // State 13 moves on inside its own enter, so the nested line lands in the middle of the outer
    // one. The outer line then ends in " = kGameStatePlaying": it names the state the machine is
    // in by then, not the one that was asked for.
    EXPECT_EQ(Log(), kBanner +
                         " -> kGameStateIntro = kGameStateIntro\n"
                         "kGameStateIntro -> kGameStateMenus = kGameStateMenus\n"
                         "kGameStateMenus ->  = \n"
                         " -> kGameStateMenuNewGameLocalVSComputer = kGameStateMenuNewGameLocalVSComputer\n"
                         "kGameStateMenuNewGameLocalVSComputer -> kGameStateStartNewGameLocalVSComputer"
                         "kGameStateStartNewGameLocalVSComputer -> kGameStatePlaying = kGameStatePlaying\n"
                         " = kGameStatePlaying\n"
                         "kGameStatePlaying -> kGameStateGameOver = kGameStateGameOver\n"
                         "kGameStateGameOver -> kGameStateGameOver = kGameStateGameOver\n");
    EXPECT_EQ(machine.GetCurrent(), kGameStateGameOver);
    // The states are deleted while the record still exists, and both globals are cleared so that
    // no later test finds a pointer to this test's locals.
    g_pGameStateMachine = nullptr;
    machine.DeleteStates();
    s_record = nullptr;
}

TEST_F(StateMachineTest, EveryPieceIsInTheFileBeforeTheNextStepRuns) {
    Record record;
    s_record = &record;
    GameStateMachine machine(&MakeTestState);
    g_pGameStateMachine = &machine;
    machine.SetState(kGameStateMenuNewGameLocalVSComputer);
    // Drops the entry made on entering state 12, leaving index 0 for state 13 and index 1 for
    // playing.
    record.logAtEnter.clear();
    machine.SetState(kGameStateStartNewGameLocalVSComputer);
    ASSERT_EQ(record.logAtEnter.size(), 2u);
    const std::string before = kBanner + " -> kGameStateMenuNewGameLocalVSComputer = kGameStateMenuNewGameLocalVSComputer\n";
    // The start state's enter finds the outer arrow written, and playing's
    // enter the nested one, each with no line break yet.
    EXPECT_EQ(record.logAtEnter[0], before + "kGameStateMenuNewGameLocalVSComputer -> kGameStateStartNewGameLocalVSComputer");
    EXPECT_EQ(record.logAtEnter[1], before +
                                        "kGameStateMenuNewGameLocalVSComputer -> kGameStateStartNewGameLocalVSComputer"
                                        "kGameStateStartNewGameLocalVSComputer -> kGameStatePlaying");
    g_pGameStateMachine = nullptr;
    machine.DeleteStates();
    s_record = nullptr;
}

TEST_F(StateMachineTest, TheLogIsAppendedToAcrossRunsAndNeverTruncated) {
    {
        // Plants some text before any machine exists; finding it at the front of the log
        // afterwards shows that opening the log did not cut it.
        FILE* f = fopen(kStateLogFileName, "w");
        ASSERT_NE(f, nullptr);
        fputs("an earlier run\n", f);
        fclose(f);
    }
    {
        GameStateMachine first;
        first.SetState(kGameStateIntro);
    }
    {
        GameStateMachine second;
        second.SetState(kGameStateMenus);
    }
    // The second banner is followed by " -> ", not by the intro's name: a new machine starts from
    // state 46 whatever the log's last line says. Destroying a machine adds no text.
    EXPECT_EQ(Log(), "an earlier run\n" + kBanner + " -> kGameStateIntro = kGameStateIntro\n" + kBanner +
                         " -> kGameStateMenus = kGameStateMenus\n");
}

TEST_F(StateMachineTest, EachChangeLeavesTheOldStateThenEntersTheNewOne) {
    Record record;
    s_record = &record;
    GameStateMachine machine(&MakeTestState);
    g_pGameStateMachine = &machine;
    std::string parameter = "intro-screen";
    machine.SetState(kGameStateIntro, &parameter);
    machine.SetState(kGameStateMenus);
    // Asking for the current state again is a full change: it is left and entered with itself as
    // both next and previous.
    machine.SetState(kGameStateMenus);
    machine.SetState(kGameStateMenuNewGameLocalVSComputer);
    machine.SetState(kGameStateStartNewGameLocalVSComputer);
    const std::vector<std::string> expected = {
        "enter 0 from 46 intro-screen",  // 46 is a default state: it records nothing
        "leave 0 to 1",
        "enter 1 from 0 -",
        "leave 1 to 1",
        "enter 1 from 1 -",
        "leave 1 to 12",
        "enter 12 from 1 -",
        "leave 12 to 13",
        "enter 13 from 12 -",
        // nested: the start state is left for playing inside its own enter
        "leave 13 to 2",
        "enter 2 from 13 -",
    };
    EXPECT_EQ(record.calls, expected);
    EXPECT_EQ(machine.GetCurrent(), kGameStatePlaying);
    g_pGameStateMachine = nullptr;
    machine.DeleteStates();
    s_record = nullptr;
}

TEST_F(StateMachineTest, TickReachesOnlyTheCurrentState) {
    Record record;
    s_record = &record;
    GameStateMachine machine(&MakeTestState);
    machine.Tick();  // state 46, a default: nothing to record
    EXPECT_TRUE(record.calls.empty());
    machine.SetState(kGameStateMenus);
    // Forgets the enter into the menus, so just the ticks are compared.
    record.calls.clear();
    machine.Tick();
    machine.Tick();
    EXPECT_EQ(record.calls, (std::vector<std::string>{"tick 1", "tick 1"}));
    machine.DeleteStates();
    s_record = nullptr;
}

TEST_F(StateMachineTest, NumbersOutsideTheStatesChangeNothing) {
    Record record;
    s_record = &record;
    GameStateMachine machine(&MakeTestState);
    machine.SetState(kGameStateMenus);
    record.calls.clear();
    const std::string before = Log();
    // kGameStateMax has a name but is no state, so it is refused like the numbers beyond it. The
    // unchanged log shows that a refusal comes before the first piece of a line is written.
    for (int32_t bad : {-1, static_cast<int32_t>(kGameStateMax), 48, INT32_MAX}) machine.SetState(bad);
    EXPECT_EQ(machine.GetCurrent(), kGameStateMenus);
    EXPECT_TRUE(record.calls.empty());
    EXPECT_EQ(Log(), before);
    machine.DeleteStates();
    s_record = nullptr;
}

TEST_F(StateMachineTest, StatesAreDeletedOnceWhetherOrNotTheOwnerDeletesThemFirst) {
    Record record;
    s_record = &record;
    {
        GameStateMachine machine(&MakeTestState);
        machine.DeleteStates();
        // Five, because MakeTestState makes recording states for 0, 1, 2, 12 and 13, and each
        // notes its own deletion.
        EXPECT_EQ(record.calls.size(), 5u);
        machine.DeleteStates();
        EXPECT_EQ(machine.GetState(0), nullptr);
        // With its states gone the machine still takes a change and a tick.
        machine.SetState(kGameStateIntro);
        machine.Tick();
    }
    // Compared after the machine is gone: neither the second DeleteStates nor the destructor
    // deleted anything again, and the change to state 0 reached no recording state.
    EXPECT_EQ(record.calls, (std::vector<std::string>{"delete 0", "delete 1", "delete 2", "delete 12", "delete 13"}));
    record.calls.clear();
    { GameStateMachine machine(&MakeTestState); }
    // Here nobody calls DeleteStates, so the destructor alone accounts for the five.
    EXPECT_EQ(record.calls.size(), 5u);
    s_record = nullptr;
}

TEST_F(StateMachineTest, TheLogIsEchoedToTheConsole) {
    // Capturing starts before the machine is built, or the banner would be missed.
    testing::internal::CaptureStdout();
    {
        GameStateMachine machine;
        machine.SetState(kGameStateIntro);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kBanner + " -> kGameStateIntro = kGameStateIntro\n");
}

TEST_F(StateMachineTest, ALogThatCannotBeOpenedIsSkipped) {
    // A folder cannot be opened for writing, so every attempt to open the log fails while its name
    // is taken.
    ASSERT_EQ(0, mkdir(kStateLogFileName, 0700));  // a folder in the file's place
    testing::internal::CaptureStdout();
    {
        GameStateMachine machine;
        machine.SetState(kGameStateIntro);
        machine.SetState(kGameStateMenus);
        EXPECT_EQ(machine.GetCurrent(), kGameStateMenus);
    }
    const std::string echoed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(echoed, kBanner + " -> kGameStateIntro = kGameStateIntro\n" +
                          "kGameStateIntro -> kGameStateMenus = kGameStateMenus\n");
    struct stat st;
    // The folder must still be there: the machine has not replaced it to make room for its log.
    ASSERT_EQ(0, stat(kStateLogFileName, &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

}  // namespace
