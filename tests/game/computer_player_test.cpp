// The computer player on the virtual clock: the delay window, book moves,
// the draw counter, pondering, prediction and the coach, and the sign of
// scores from searches made for the other side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "engine/board.h"
#include "engine/book.h"
#include "engine/book_files.h"
#include "engine/makemove.h"
#include "framework/util/random.h"
#include "game/computer_player.h"
#include "game_harness.h"
#include "game_test_util.h"
#include "test_texts.h"

namespace {

// The cast is unchecked, so call this only for a side that a computer plays. Side 1 is white and
// side 0 is black.
ComputerPlayer& Computer(harness::GameHarness& h, uint8_t side) {
    return *static_cast<ComputerPlayer*>(h.session->GetPlayer(side));
}

// Turns coordinate text into an engine move: the digit is the rank and the letter the file, so
// "d5a5" asks for MakeSquare(4, 3) to MakeSquare(4, 0). The move starts as 0, and callers read a 0
// that is still there as a move that cannot be made on this board.
uint32_t Move(BoardModel& board, const char* m) {
    uint32_t move = 0;
    board.CreateMove(MakeSquare(m[1] - '1', m[0] - 'a'), MakeSquare(m[3] - '1', m[2] - 'a'), 0, &move);
    return move;
}

// Frames of 10 ms until the computer of `side` has moved; the tick of the
// turn's first frame and of the frame that played the move.
struct TurnTimes {
    // uPlayed stays 0 when no move came. uPlayAt is the last nonzero value the player showed
    // before a frame, so it holds whatever the player does with its own field on moving.
    uint32_t uStart, uPlayed, uPlayAt;
};
TurnTimes RunTurn(harness::GameHarness& h, uint8_t side) {
    TurnTimes t{GetTickCount(), 0, 0};
    int32_t before = h.session->boardModel.MoveNumber();
    // 20000 frames of 10 ms are 200 s of virtual time, well past the longest delay window tested
    // here, 90 s. The bound keeps a player that never moves from hanging the test.
    for (int i = 0; i < 20000 && h.session->boardModel.MoveNumber() == before; ++i) {
        // Read before the frame, because Frame updates the session first and advances the clock
        // after. This is the tick the player saw.
        uint32_t now = GetTickCount();
        if (Computer(h, side).uPlayAt) t.uPlayAt = Computer(h, side).uPlayAt;
        h.Frame(10);
        if (h.session->boardModel.MoveNumber() != before) t.uPlayed = now;
    }
    return t;
}

// The loader hook is a plain function with no place for context, so the record it hands out waits
// in a static.
LoadedOpponent s_analysis;
// The index is ignored: whichever opponent is asked for, the same record is returned and the load
// reports success.
bool TestLoader(LoadedOpponent* out, int32_t) {
    *out = s_analysis;
    return true;
}

// Installs the loader for the lifetime of the scope. Declare it before the harness, as the users
// below do, so that the harness is destroyed while the loader is still installed.
struct LoaderScope {
    explicit LoaderScope(const LoadedOpponent& o) {
        s_analysis = o;
        SetOpponentLoader(TestLoader);
    }
    ~LoaderScope() { SetOpponentLoader(nullptr); }
};

}  // namespace

TEST(ComputerPlayer, TheMoveWaitsForTheDelayWindow) {
    struct Case {
        // The field has 16 signed bits, so 45000 is stored as -20536 and has to be read back as
        // unsigned. In the full-length rows the window runs from the delay to twice the delay,
        // both ends included.
        int16_t delay;
        int32_t clockIndex;
        uint32_t lo, hi;
    } cases[] = {
        {1000, 0, 1000, 2000},
        {1000, 1, 500, 1000},                                // a 300 s game halves it
        {30000, 0, 30000, 60000},                            // past 16 bits when doubled
        {static_cast<int16_t>(45000), 0, 45000, 90000},      // authored above the signed range
    };
    for (const Case& c : cases) {
        std::set<uint32_t> delays;
        for (int game = 0; game < 8; ++game) {
            harness::GameHarness h(kPlayerComputer, kPlayerHuman);
            // Seeded after the harness is built, since its constructor seeds with a constant of
            // its own. Each of the eight games thus starts from a different seed.
            SeedRandom(100 + game);
            h.white = harness::MakeOpponent(1, 1);
            // Set before NewGame, which copies the white record into the settings.
            h.white.record.iThinkDelayMs = c.delay;
            h.NewGame(nullptr, c.clockIndex);
            TurnTimes t = RunTurn(h, 1);
            SCOPED_TRACE(std::to_string(c.delay) + " game " + std::to_string(game));
            ASSERT_NE(t.uPlayed, 0u);
            uint32_t delay = t.uPlayAt - t.uStart;
            EXPECT_GE(delay, c.lo);
            EXPECT_LE(delay, c.hi);
            // The move falls on the first frame at or after uPlayAt. With frames 10 ms apart it
            // can be up to 9 ms late but not early.
            EXPECT_GE(t.uPlayed, t.uPlayAt);
            EXPECT_LT(t.uPlayed, t.uPlayAt + 10);
            delays.insert(delay);
        }
        EXPECT_GT(delays.size(), 1u) << "the delay is drawn, not fixed: " << c.delay;
    }
}

namespace {

// Makes the move, reads the key and takes the move back, so the board ends as it began. The key is
// copied out before the undo because it is read through a pointer into the board's state.
uint64_t KeyAfter(EngineBoard* b, uint32_t m) {
    DoMove(b, m);
    uint64_t key = *b->pKey;
    UndoMove(b, m);
    return key;
}

}  // namespace

// Builds a book of one record in memory, checks that its move is chosen at once, then checks that
// the move is still not played until the delay has passed.
TEST(ComputerPlayer, ABookMoveIsHeldBackToo) {
    harness::GameHarness h(kPlayerComputer, kPlayerHuman);
    BoardModel start;
    start.ResetToStartPosition();
    uint32_t e4 = Move(start, "e2e4");
    BookRecord r{};
    // A book record is found by the key of the position after its move, not of the position it is
    // played from.
    r.uKey = KeyAfter(start.GetBoard(), e4);
    r.iWhiteWins = 10;
    r.uWeight = 100000;
    std::vector<uint8_t> book(kBookHeaderBytes + kBookRecordBytes);
    EncodeBookHeader("test", 1, 4, book.data());
    EncodeBookRecord(r, book.data() + kBookHeaderBytes);
    HostSetMemoryBooks(book.data(), static_cast<uint32_t>(book.size()), nullptr, 0);

    h.white = harness::MakeOpponent(1, 1);
    h.white.record.iBookKind = 1;
    h.white.record.iBookDepth = 10;
    h.white.record.iThinkDelayMs = 800;
    h.NewGame();
    h.Frame(10);
    ComputerPlayer& c = Computer(h, 1);
    EXPECT_EQ(c.uReadyMove, e4);  // from the book, in the first slice
    uint32_t playAt = c.uPlayAt;
    // The delay is at least 800 ms from the start of the turn. One 10 ms frame has run, so at
    // least 790 are left and 700 leaves some room.
    ASSERT_GE(playAt - GetTickCount(), 700u);
    // The signed difference compares the ticks correctly even if the counter wraps. The loop stops
    // at the first tick that has reached playAt, before a frame has run there, so the next frame
    // is the one that plays.
    while (static_cast<int32_t>(GetTickCount() - playAt) < 0) {
        EXPECT_EQ(h.session->boardModel.MoveNumber(), 0);
        h.Frame(10);
    }
    h.Frame(10);
    EXPECT_EQ(h.session->boardModel.MoveNumber(), 1);
    ASSERT_EQ(h.listener.moves.size(), 1u);
    EXPECT_EQ(h.listener.moves[0].uMove, e4);
    HostSetMemoryBooks(nullptr, 0, nullptr, 0);
}

namespace {

// Reads white's draw counter after each of white's moves.
struct CounterWatch : GameListener {
    // Black to move means that white has just moved. The counter and the score are read here,
    // inside the notification, before black's own search can overwrite the controller's score.
    void OnMoveMade(GameSession* s, uint32_t, uint8_t) override {
        if (!s->boardModel.IsBlackToMove()) return;  // black moved
        auto* white = static_cast<ComputerPlayer*>(s->pWhitePlayer);
        int32_t score = g_pEngineController->iScore;  // of white's search
        // The visible length already includes the move just made, so one is taken off. The limits
        // of 30000 match the contempt the test below gives white.
        seen.push_back({s->boardModel.VisibleLength() - 1, white->iDrawCounter, score >= -30000 && score <= 30000});
    }
    struct Seen {
        int32_t iPlies;  // before the move
        int32_t iCounter;
        bool bDrawish;
    };
    std::vector<Seen> seen;
};

}  // namespace

TEST(ComputerPlayer, TheDrawCounterRunsDownLateInADrawishGame) {
    harness::GameHarness h(kPlayerComputer, kPlayerComputer);
    h.white = harness::MakeOpponent(1, 1, 30);
    h.white.record.middle.iContempt = 30000;  // every score short of a mate is drawish
    // All three blocks get the same contempt, so the limit holds whichever of them is in use.
    h.white.record.lower.iContempt = h.white.record.upper.iContempt = 30000;
    h.black = harness::MakeOpponent(1, 1, 30);
    CounterWatch watch;
    h.session->AddListener(&watch);
    h.NewGame();
    h.Play(60);
    // The watch is declared after the harness and so is destroyed first; the session must let go
    // of it before that.
    h.session->RemoveListener(&watch);
    ASSERT_GT(watch.seen.size(), 20u);
    // Replays the expected counter from the recorded moves. It starts at 4, loses one for each
    // drawish move made after more than 30 plies, and goes back to 4 otherwise. Drawish moves
    // after 32, 34, 36 and 38 plies give 3, 2, 1 and 0; the next one finds 0 and starts again at
    // 4.
    int32_t want = 4;
    bool reachedZero = false;
    for (auto& s : watch.seen) {
        want = s.bDrawish && s.iPlies > 30 && want > 0 ? want - 1 : 4;
        EXPECT_EQ(s.iCounter, want) << "after " << s.iPlies << " plies";
        reachedZero |= s.iCounter == 0;
    }
    EXPECT_TRUE(reachedZero);
}

TEST(ComputerPlayer, DrawOffersFollowTheCounter) {
    harness::GameHarness h(kPlayerHuman, kPlayerComputer);
    h.NewGame();
    ComputerPlayer& c = Computer(h, 0);
    // The counter is set by hand: 1 is still a refusal, and only 0 accepts.
    c.iDrawCounter = 1;
    EXPECT_FALSE(h.session->OfferDrawToComputer());
    c.iDrawCounter = 0;
    EXPECT_TRUE(h.session->OfferDrawToComputer());
    // Each answer is heard twice, with the flag at 1 and then at 0. No frame has run, so no move
    // appears in the log.
    EXPECT_EQ(h.listener.events, (std::vector<std::string>{"bulk-begin", "bulk-end", "new-game", "declined 1", "declined 0", "accepted 1",
                                                           "accepted 0"}));
}

TEST(ComputerPlayer, PonderingLeavesThePositionAlone) {
    harness::GameHarness h(kPlayerComputer, kPlayerHuman);
    h.white = harness::MakeOpponent(3, 3);
    h.white.record.middle.bFlag = 1;
    // A depth limit ends the ponder search: the virtual clock stands still
    // inside a slice.
    h.white.record.upper.iMoves = h.white.record.middle.iMoves = h.white.record.lower.iMoves = 40;
    h.NewGame();
    RunTurn(h, 1);
    ASSERT_EQ(h.session->boardModel.MoveNumber(), 1);
    BoardModel& b = h.session->boardModel;
    // Copies the pieces, castling rights and en-passant square once white has moved, to compare
    // them after 300 frames, or 3 s, of black's turn. A search move left on the board would show
    // in one of these or in the move counts.
    int32_t squares[64];
    for (uint32_t sq = 0; sq < 64; ++sq) squares[sq] = b.GetPiece(sq);
    uint8_t castle[4];
    b.GetCastleFlags(castle);
    uint32_t ep = b.GetEnPassant();
    for (int i = 0; i < 300; ++i) h.Frame(10);
    EXPECT_EQ(h.controller->bPondering, 1);
    for (uint32_t sq = 0; sq < 64; ++sq) ASSERT_EQ(b.GetPiece(sq), squares[sq]) << sq;
    uint8_t after[4];
    b.GetCastleFlags(after);
    EXPECT_EQ(std::memcmp(castle, after, 4), 0);
    EXPECT_EQ(b.GetEnPassant(), ep);
    EXPECT_EQ(b.MoveNumber(), 1);
    EXPECT_EQ(b.VisibleLength(), 1);
    EXPECT_TRUE(b.IsBlackToMove());

    // Takes the first of these replies that is legal after white's move, whatever that move was.
    uint32_t reply = 0;
    for (const char* m : {"e7e5", "e7e6", "d7d5", "g8f6"})
        if ((reply = Move(b, m)) != 0) break;
    ASSERT_EQ(h.session->PlayMove(reply), 1);
    // White must also be able to go on from pondering to a normal turn: its second move makes
    // three plies in all.
    RunTurn(h, 1);
    EXPECT_EQ(b.MoveNumber(), 3);
    ASSERT_EQ(h.listener.moves.size(), 3u);
}

TEST(ComputerPlayer, BeforeTheFirstMoveItNeitherPondersNorPredicts) {
    harness::GameHarness h(kPlayerHuman, kPlayerComputer);
    h.black = harness::MakeOpponent(2, 2);
    h.black.record.middle.bFlag = 1;
    h.NewGame();
    // NewGame has already filled this record. Frame replaces it only when both sides are
    // computers, so the value set here lasts through the frames below.
    h.settings.opponent.record.middle.bFlag = 1;
    for (int i = 0; i < 20; ++i) h.Frame(10);
    // State 0 means that no search is running. White, the human, is still to make the first move
    // of the game.
    EXPECT_EQ(h.controller->iSearchState, 0);
    EXPECT_EQ(Computer(h, 0).bPredicting, 0);
}

// The controller's score is from white's side, whichever side it is set up for and whether or not
// it ponders. Multiplying by the sign makes a queen's advantage positive in each case: a score of
// -900 for black's queen becomes 900.
TEST(ComputerPlayer, SearchesForTheOtherSideKeepTheirSign) {
    harness::GameHarness h(kPlayerHuman, kPlayerHuman);
    struct Case {
        const char* fen;
        int32_t engineSide;  // the side the controller is set up to play
        int32_t sign;        // of the white-side score
    } cases[] = {
        {"3qk3/8/8/8/8/8/8/4K3 b - - 0 1", 1, -1},  // black to move, a queen up; set up for white
        {"3qk3/8/8/8/8/8/8/4K3 b - - 0 1", 0, -1},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 0, 1},   // white to move, a queen up; set up for black
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 1, 1},
    };
    LoadedOpponent o = harness::MakeOpponent(20, 2);
    o.record.upper.iMoves = o.record.middle.iMoves = o.record.lower.iMoves = 40;  // depth-limited
    for (bool ponder : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.fen) + " side " + std::to_string(c.engineSide) + (ponder ? " ponder" : ""));
            // Loading marks the history as changed, so SetPosition resets the engine and nothing
            // carries over from the case before.
            ASSERT_TRUE(h.session->boardModel.LoadFen(c.fen));
            h.controller->SetOpponent(o);
            h.controller->SetPosition(&h.session->boardModel);
            h.controller->SetClock(0, 0, 0);
            h.controller->ConfigureForMove(c.engineSide);
            // Cleared so that a score left by the previous case cannot satisfy the check.
            h.controller->iScore = 0;
            bool done = false;
            // One call to Think is one slice and may return before the search is done, so it is
            // repeated, up to 1000 times.
            for (int i = 0; i < 1000 && !done; ++i) done = h.controller->Think(ponder);
            ASSERT_TRUE(done);
            EXPECT_GT(h.controller->iScore * c.sign, 400);
        }
    }
    // Stopping when no search runs leaves the score as it was.
    h.controller->iScore = 123;
    h.controller->StopSearch();
    EXPECT_EQ(h.controller->iScore, 123);
}

TEST(ComputerPlayer, ThePredictionIsScoredFromTheComputersSide) {
    LoaderScope loader(harness::MakeOpponent(20, 2));
    harness::GameHarness h(kPlayerComputer, kPlayerHuman);
    h.white = harness::MakeOpponent(5, 2);
    h.white.record.iAnalysis = 1;
    h.NewGame("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
    RunTurn(h, 1);
    ComputerPlayer& c = Computer(h, 1);
    // The prediction is worked out during black's turn, over several frames. A nonzero reply shows
    // that it is in; the wait is limited to 500 frames, or 5 s.
    for (int i = 0; i < 500 && c.uPredictedReply == 0; ++i) h.Frame(10);
    ASSERT_NE(c.uPredictedReply, 0u);
    EXPECT_TRUE(h.session->boardModel.IsValidMove(c.uPredictedReply));
    EXPECT_GT(c.iPredictedScore, 400);  // white, a queen up, after black's best reply
}

TEST(ComputerPlayer, CoachVerdictMargins) {
    struct Case {
        // The limits themselves earn no verdict. At level 0 a gain from -20 to 10 gives 0, at
        // level 1 a gain from -50 to 25. The other levels tried here, 2, 3 and -1, give 0 even for
        // a change of 500.
        int32_t gain, level, verdict;
    } cases[] = {{11, 0, 1}, {10, 0, 0}, {-20, 0, 0}, {-21, 0, -1}, {25, 1, 0}, {26, 1, 1},
                 {-50, 1, 0}, {-51, 1, -1}, {500, 2, 0}, {-500, 3, 0}, {-500, -1, 0}};
    for (const Case& c : cases) EXPECT_EQ(CoachVerdict(c.gain, c.level), c.verdict) << c.gain << " " << c.level;
}

namespace {

// Computer white with the coach, human black; the coach at level 0.
struct CoachFixture : ::testing::Test {
    void SetUp() override {
        LoadGameTexts();
        h.reset(new harness::GameHarness(kPlayerComputer, kPlayerHuman));
        h->white = harness::MakeOpponent(5, 2);
        h->white.record.iAnalysis = 1;
    }
    // Sets the coach level once NewGame has captured the default mode settings and before the
    // first frame, then lets white move. On return it is black's turn.
    void Start(const char* fen) {
        h->NewGame(fen);
        h->settings.modeSettings.iCoachLevel = 0;
        h->settings.modeSettings.iCommentary = 0;
        RunTurn(*h, 1);
    }
    void WaitForPrediction() {
        for (int i = 0; i < 500 && Computer(*h, 1).uPredictedReply == 0; ++i) h->Frame(10);
        ASSERT_NE(Computer(*h, 1).uPredictedReply, 0u);
    }
    // Declared before the harness pointer: the loader is in place before SetUp runs and is removed
    // only after the harness is gone.
    LoaderScope loader{harness::MakeOpponent(20, 2)};
    std::unique_ptr<harness::GameHarness> h;
};

}  // namespace

TEST_F(CoachFixture, PlayingThePredictedReplyEarnsNoComment) {
    Start(nullptr);
    WaitForPrediction();
    ASSERT_EQ(h->session->PlayMove(Computer(*h, 1).uPredictedReply), 1);
    // White's next turn has to run to its end before the comments are checked, since a verdict on
    // black's reply is given during that turn.
    RunTurn(*h, 1);
    EXPECT_TRUE(h->listener.comments.empty());
    EXPECT_EQ(h->session->boardModel.MoveNumber(), 3);
}

TEST_F(CoachFixture, HangingTheQueenEarnsAWarningThatNamesTheCapture) {
    // White, in check from the queen, must move the king; then black's queen
    // steps to a5, where the rook takes it.
    Start("4k3/8/8/3q4/8/8/8/R6K w - - 0 1");
    WaitForPrediction();
    BoardModel& b = h->session->boardModel;
    // The rook must still stand on a1, which is square 0, or the queen on a5 would not be hanging.
    ASSERT_EQ(b.GetPiece(0), 0x14);
    uint32_t blunder = Move(b, "d5a5");
    ASSERT_NE(blunder, 0u);
    ASSERT_EQ(h->session->PlayMove(blunder), 1);
    RunTurn(*h, 1);
    ASSERT_EQ(h->listener.comments.size(), 1u);
    const std::string& said = h->listener.comments[0];
    std::printf("%s\n", said.c_str());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // the listener puts before the text.
    EXPECT_EQ(said.rfind("fell: ", 0), 0u);
    EXPECT_NE(said.find("queen on a5"), std::string::npos);
    EXPECT_NE(said.find("rook from a1."), std::string::npos);
    // The low six bits of a move are its target square; a5 is 4 * 8 + 0 = 32.
    EXPECT_EQ(h->listener.moves.back().uMove & 63, 32u);  // and it takes the queen
}

TEST_F(CoachFixture, WithoutAPredictionThisTurnThereIsNothingToCompare) {
    Start(nullptr);
    WaitForPrediction();
    BoardModel& b = h->session->boardModel;
    ComputerPlayer& c = Computer(*h, 1);
    ASSERT_EQ(h->session->PlayMove(c.uPredictedReply), 1);
    RunTurn(*h, 1);
    ASSERT_EQ(b.MoveNumber(), 3);
    // Black replies this time before the prediction is in (a search still
    // running): what is left from the earlier turn is no prediction.
    uint32_t reply = 0;
    for (const char* m : {"a7a6", "h7h6", "a7a5", "h7h5", "b7b6", "g7g6"})
        if ((reply = Move(b, m)) != 0 && reply != c.uPredictedReply) break;
    // A reply of 0 means no prediction. The score of 5000 stands for the stale one: if it were
    // compared, the gain would fall far outside the band from -20 to 10 and a comment would be
    // heard.
    c.uPredictedReply = 0;
    c.iPredictedScore = 5000;
    ASSERT_EQ(h->session->PlayMove(reply), 1);
    RunTurn(*h, 1);
    EXPECT_EQ(b.MoveNumber(), 5);
    EXPECT_TRUE(h->listener.comments.empty());
}
