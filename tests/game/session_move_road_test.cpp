// The session's move road, listeners and broadcasts, with human players.
#include <gtest/gtest.h>

#include <memory>

#include "game/game_session.h"
#include "game/hint_advisor.h"
#include "game/pgn.h"
#include "game/players.h"
#include "game_harness.h"
#include "game_test_util.h"

namespace {

// Turns text such as "e2e4" into a move word for the position on the board: the digits give ranks
// and the letters files, so e2 becomes MakeSquare(1, 4), square 12. The word starts as 0 and stays
// 0 unless CreateMove fills it in, so a test can tell a move that could not be made. The promotion
// argument is fixed at 0.
uint32_t Move(BoardModel& board, const char* m) {
    uint32_t move = 0;
    board.CreateMove(MakeSquare(m[1] - '1', m[0] - 'a'), MakeSquare(m[3] - '1', m[2] - 'a'), 0, &move);
    return move;
}

// Two humans, a recording listener, the application's session.
struct SessionFixture : ::testing::Test {
    // Order matters here: the player types go into settings before CreatePlayers reads them, and
    // the board is set up before the clock starts with white to move. The session is also made the
    // global one, because only the application's session reports a finished game to the hook.
    void SetUp() override {
        gametest::UseHeadless();
        HeadlessResetClock();
        settings.iWhiteType = kPlayerHuman;
        settings.iBlackType = kPlayerHuman;
        session.reset(new GameSession(&settings));
        g_pGameSession = session.get();
        // The hook is a lambda without captures, so it can only reach static data; that is why
        // s_codes is a static member. Being static, it also outlives each test and has to be
        // emptied here.
        SetGameOverHook([](int32_t code) { s_codes.push_back(code); });
        s_codes.clear();
        session->AddListener(&heard);
        session->boardModel.ResetToStartPosition();
        session->CreatePlayers();
        session->clock.Start(1, false, false);
    }
    // The session is destroyed by hand while heard still exists. Left to the destructor, members
    // would go in reverse order of declaration and the listener would die before the session that
    // refers to it.
    void TearDown() override {
        SetGameOverHook(nullptr);
        session.reset();
        g_pGameSession = nullptr;
    }
    GameSettings settings;
    std::unique_ptr<GameSession> session;
    harness::RecordingListener heard;
    static std::vector<int32_t> s_codes;
};
// Codes heard by the game-over hook, in order; one list serves all tests of the fixture.
std::vector<int32_t> SessionFixture::s_codes;

}  // namespace

TEST_F(SessionFixture, AMoveOfTheSideNotToMoveIsRefusedWithoutChange) {
    BoardModel other;
    other.ResetToStartPosition();
    ASSERT_TRUE(gametest::Play(other, {"e2e4"}));
    uint32_t blackMove = Move(other, "e7e5");  // legal for black, but white is to move here
    ASSERT_NE(blackMove, 0u);
    // A refused move returns 0 and is announced to the listeners as "illegal". The board and the
    // clock are checked afterwards to show that nothing else happened.
    EXPECT_EQ(session->PlayMove(blackMove), 0);
    EXPECT_EQ(session->PlayMove(0), 0);  // an empty word: a1 holds white's rook, and it is no move
    EXPECT_EQ(heard.events, (std::vector<std::string>{"illegal", "illegal"}));
    EXPECT_EQ(session->boardModel.MoveNumber(), 0);
    EXPECT_EQ(session->clock.white.iMovesMade, 0);
}

// An accepted move by a human returns 1, counts as one move on the mover's clock and stops that
// side's clock. The listener hears it once, with no flags for a quiet move, and the state machine
// hears nothing while the game goes on.
TEST_F(SessionFixture, MovesStepTheClockAndTellTheNextPlayer) {
    ASSERT_EQ(session->PlayMove(Move(session->boardModel, "e2e4")), 1);
    EXPECT_EQ(session->clock.white.iMovesMade, 1);
    EXPECT_EQ(session->clock.bWhiteRunning, 0);
    ASSERT_EQ(heard.moves.size(), 1u);
    EXPECT_EQ(heard.moves[0].uFlags, 0);
    EXPECT_TRUE(s_codes.empty());
}

TEST_F(SessionFixture, ANetworkPlayersMoveDoesNotStepTheClock) {
    settings.iWhiteType = kPlayerNetwork;
    // The players were already created in SetUp from the old types, so they must be created again
    // for the new type to take effect.
    session->CreatePlayers();
    ASSERT_EQ(session->pWhitePlayer->iType, kPlayerNetwork);
    ASSERT_EQ(session->PlayMove(Move(session->boardModel, "e2e4")), 1);
    // The move is on the board but white's clock is untouched: no move counted and still running.
    // The rule follows the type of the player who moved, so black's human reply below steps the
    // clock as usual.
    EXPECT_EQ(session->clock.white.iMovesMade, 0);
    EXPECT_EQ(session->clock.bWhiteRunning, 1);
    ASSERT_EQ(session->PlayMove(Move(session->boardModel, "e7e5")), 1);  // black is human
    EXPECT_EQ(session->clock.black.iMovesMade, 1);
}

TEST_F(SessionFixture, FlagsOfCaptureCastlingAndCheck) {
    // 1.e4 d5 2.exd5 Qxd5 3.Nf3 Qe4+ 4.Be2 Qxe2+
    const char* moves[] = {"e2e4", "d7d5", "e4d5", "d8d5", "g1f3", "d5e4", "f1e2", "e4e2"};
    // One entry for each move above. The queen's check on e4 captures nothing, as the pawn from
    // there was taken on d5; Be2 only blocks that check, so it has no flag; the last move both
    // captures and checks, and the two bits are combined.
    const uint8_t want[] = {0, 0, kMoveFlagCapture, kMoveFlagCapture, 0, kMoveFlagCheck, 0,
                            kMoveFlagCapture | kMoveFlagCheck};
    for (size_t i = 0; i < sizeof moves / sizeof moves[0]; ++i)
        ASSERT_EQ(session->PlayMove(Move(session->boardModel, moves[i])), 1) << moves[i];
    ASSERT_EQ(heard.moves.size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(heard.moves[i].uFlags, want[i]) << moves[i];

    harness::RecordingListener castle;
    // A second session on the same settings, with its own listener. It is not stored in
    // g_pGameSession, so the fixture's listener and the hook stay out of it. The FEN has only
    // kings and rooks, so neither castling move captures or gives check and the castling flag must
    // stand alone.
    GameSession other(&settings);
    other.AddListener(&castle);
    other.boardModel.LoadFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    other.CreatePlayers();
    ASSERT_EQ(other.PlayMove(Move(other.boardModel, "e1g1")), 1);
    ASSERT_EQ(other.PlayMove(Move(other.boardModel, "e8c8")), 1);
    ASSERT_EQ(castle.moves.size(), 2u);
    EXPECT_EQ(castle.moves[0].uFlags, kMoveFlagCastling);
    EXPECT_EQ(castle.moves[1].uFlags, kMoveFlagCastling);
    EXPECT_TRUE(s_codes.empty());  // not the application's session
}

TEST_F(SessionFixture, MateGoesToTheStateMachineButNotInTutorialMode) {
    // Both modes run in one fixture, so the codes and the heard moves are emptied for each round.
    // The mode is changed in settings after the session was built; the session was given a pointer
    // to them and sees the new value.
    for (int32_t mode : {kGameModeVsHuman, kGameModeTutorial}) {
        s_codes.clear();
        heard.moves.clear();
        settings.iGameMode = mode;
        session->boardModel.ResetToStartPosition();
        // The first three plies go straight onto the board, past the session, so no listener hears
        // them. That is why exactly one move, the mating one, is expected below.
        ASSERT_TRUE(gametest::Play(session->boardModel, {"f2f3", "e7e5", "g2g4"}));
        ASSERT_EQ(session->PlayMove(Move(session->boardModel, "d8h4")), 1);
        ASSERT_EQ(heard.moves.size(), 1u);
        // Mate has no flag of its own here: listeners get the check flag in both modes, and only
        // the call to the state machine depends on the mode.
        EXPECT_EQ(heard.moves[0].uFlags, kMoveFlagCheck);
        if (mode == kGameModeTutorial)
            EXPECT_TRUE(s_codes.empty());
        else
            EXPECT_EQ(s_codes, std::vector<int32_t>{kResultBlackMates});
    }
}

TEST_F(SessionFixture, StartOnAFlippedBoardFlipsBackBeforeTheNewGame) {
    session->FlipBoard();
    // Drops what the flip itself announced, so the list below holds only what Start sends. Start
    // has to turn the board back first, so that listeners get the new game with the board already
    // unflipped.
    heard.events.clear();
    session->Start();
    EXPECT_EQ(heard.events, (std::vector<std::string>{"flipped", "new-game"}));
    EXPECT_EQ(session->bFlipped, 0);
}

// Suspending does three things: listeners are told that the selection has ended, the session is
// marked suspended and the clock is paused. Resume must undo both marks, or the game would stay
// frozen.
TEST_F(SessionFixture, SuspendPausesAndEndsTheSelection) {
    session->Suspend();
    EXPECT_EQ(heard.events, std::vector<std::string>{"selection-ended"});
    EXPECT_EQ(session->bSuspended, 1);
    EXPECT_EQ(session->clock.bPaused, 1);
    session->Resume();
    EXPECT_EQ(session->bSuspended, 0);
    EXPECT_EQ(session->clock.bPaused, 0);
}

namespace {

// Clears the flag of the two-pass broadcast when told to, and logs calls.
struct DrawListener : GameListener {
    // Keeps the name as a bare pointer, so the text must live as long as the listener.
    DrawListener(std::vector<std::string>* log, const char* name, bool take) : log(log), name(name), take(take) {}
    void OnDrawAccepted(uint8_t& flag) override {
        // Logs the flag as it arrives, before it may be cleared, so "b:1" means b was called in
        // the first pass and "b:0" in the second.
        log->push_back(std::string(name) + ":" + std::to_string(flag));
        if (take && flag) flag = 0;
    }
    std::vector<std::string>* log;
    const char* name;
    bool take;
};

}  // namespace

// The first pass offers the flag as 1. If a listener clears it, the broadcast ends there; if
// nobody does, everyone is called again with 0. In the second case a leaves the flag alone and b
// clears it, so c is not called and no second pass follows.
TEST(SessionBroadcast, TwoPassVisitsEveryoneTwiceOrStopsAtTheOneWhoTakesIt) {
    GameSettings settings;
    struct Case {
        bool takes[3];
        std::vector<std::string> want;
    } cases[] = {
        {{false, false, false}, {"a:1", "b:1", "c:1", "a:0", "b:0", "c:0"}},
        {{false, true, false}, {"a:1", "b:1"}},
        {{true, false, false}, {"a:1"}},
    };
    for (const Case& c : cases) {
        GameSession session(&settings);
        std::vector<std::string> log;
        // The third listener is the variable d but logs as "c", since c is already the loop's
        // case.
        DrawListener a(&log, "a", c.takes[0]), b(&log, "b", c.takes[1]), d(&log, "c", c.takes[2]);
        a.Attach(&session);
        b.Attach(&session);
        d.Attach(&session);
        session.BroadcastTwoPass(&GameListener::OnDrawAccepted);
        EXPECT_EQ(log, c.want);
    }
}

namespace {

// Detaches another listener (or itself) from inside a broadcast.
struct Detacher : GameListener {
    // Counts the call before detaching, so a listener that removes itself still shows the call in
    // which it did so.
    void OnNewGame(GameSession* s) override {
        ++calls;
        if (victim) victim->Detach(s);
    }
    GameListener* victim = nullptr;
    int calls = 0;
};

}  // namespace

TEST(SessionBroadcast, ListenersGoneDuringABroadcastAreSkippedAndNewOnesWait) {
    GameSettings settings;
    GameSession session(&settings);
    Detacher first, second, third;
    // The first removes the second before its turn comes, and the third removes itself during its
    // own call. Only the first is left afterwards.
    first.victim = &second;
    third.victim = &third;
    first.Attach(&session);
    second.Attach(&session);
    third.Attach(&session);
    session.Broadcast(&GameListener::OnNewGame);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(third.calls, 1);
    EXPECT_EQ(session.ListenerCount(), 1);
    second.Detach(&session);  // not attached any more: nothing happens
    EXPECT_EQ(session.ListenerCount(), 1);
    // The first still has the second as its victim and detaches it again, which relies on a
    // repeated Detach doing nothing.
    session.Broadcast(&GameListener::OnNewGame);
    EXPECT_EQ(first.calls, 2);
}

TEST(SessionBroadcast, ManyListenersAreCalledInAttachOrder) {
    GameSettings settings;
    GameSession session(&settings);
    std::vector<std::string> log;
    std::vector<std::unique_ptr<DrawListener>> all;
    std::vector<std::string> want;
    for (int i = 0; i < 40; ++i) {
        // The listeners keep pointers into these strings, so the strings must not move or die
        // before the broadcast. A fixed static array guarantees that; a growing vector of strings
        // could move them.
        static std::string names[40];
        names[i] = std::to_string(i);
        // Only the last of the 40 takes the flag. All of them are therefore called once with 1,
        // and there is no second pass to add entries to the log.
        all.emplace_back(new DrawListener(&log, names[i].c_str(), i == 39));
        all.back()->Attach(&session);
        want.push_back(names[i] + ":1");
    }
    session.BroadcastTwoPass(&GameListener::OnDrawAccepted);
    EXPECT_EQ(log, want);
}

// No frame runs between the two requests, so the first advisor is still at work. The same pointer
// must remain, with side 1, as white is to move at the start.
TEST_F(SessionFixture, ASecondHintRequestWhileOneIsWorkedOutIsIgnored) {
    session->CreateHintAdvisor();
    HintAdvisor* first = session->pHintAdvisor;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bSide, 1);
    session->CreateHintAdvisor();
    EXPECT_EQ(session->pHintAdvisor, first);
}

TEST_F(SessionFixture, SaveToRecordKeepsTheGameAndNamesTheOpponent) {
    settings.iGameMode = kGameModeVsComputer;
    settings.iBlackType = kPlayerComputer;
    settings.iOpponentIndex = 7;
    settings.opponent.record.iRating = 1777;
    // Creates the players again, so that black is now the computer whose name is compared with the
    // record below.
    session->CreatePlayers();
    ModeSettings mode;
    mode.SetDefault();
    mode.bHumanPlaysWhite = 1;
    // The start settings are captured before the move and the save. The opponent number 7 is set
    // only in settings, not in mode, and has to turn up in the record's mode settings.
    settings.CaptureStart(mode);
    ASSERT_EQ(session->PlayMove(Move(session->boardModel, "e2e4")), 1);
    SavedGameRecord record;
    record.SetEmpty();
    session->SaveToRecord(&record);
    EXPECT_EQ(record.uMoveCount, 1);
    EXPECT_EQ(record.iSide, 0);  // black to move
    EXPECT_EQ(record.modeSettings.iOpponent, 7);
    EXPECT_EQ(record.opponent.iRating, 1777);
    EXPECT_EQ(std::string(record.szOpponent), harness::Narrow(session->pBlackPlayer->GetName()));
    EXPECT_EQ(record.clock.white.iMovesMade, 1);
}

TEST_F(SessionFixture, AGameThatFillsTheBoardEndsAsADraw) {
    // The first 998 moves go straight onto the board (knight shuffles, whose
    // repetitions the session would end early); a pawn move then clears the
    // repetition and fifty-move counts and makes move 999, the last one a
    // board takes.
    BoardModel& board = session->boardModel;
    const char* cycle[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    // The knights are home again after every four plies. 998 is 4 * 249 + 2, so the loop stops
    // with both knights out on f3 and f6 and white to move, which makes e2e4 legal as move 999.
    for (int32_t ply = 0; ply < kEngineMaxGameMoves - 1; ++ply) {
        uint32_t move = Move(board, cycle[ply % 4]);
        ASSERT_NE(move, 0u) << ply;
        board.MakeMove(move);
    }
    ASSERT_EQ(board.MoveNumber(), kEngineMaxGameMoves - 1);
    ASSERT_EQ(session->PlayMove(Move(board, "e2e4")), 1);
    EXPECT_EQ(board.MoveNumber(), kEngineMaxGameMoves);
    EXPECT_EQ(s_codes, std::vector<int32_t>{kResultMoveLimit});
    EXPECT_EQ(ResultWinner(kResultMoveLimit), kWinnerDraw);
    EXPECT_STREQ(PgnCodec::ResultToken(kResultMoveLimit), "1/2-1/2");

    // Taking the last move back makes room again.
    ASSERT_TRUE(board.Undo());
    // The undo leads back to the repeated knight position with 998 moves, so this only rules out
    // the move limit and does not ask for a particular code. The session then accepts another move
    // 999.
    EXPECT_NE(board.GameOverCode(), kResultMoveLimit);
    EXPECT_EQ(session->PlayMove(Move(board, "d2d4")), 1);
}
