/*
 * Drives the engine controller directly, with no session and no players. A test gives it a
 * position, an opponent and, where time matters, a clock, then calls ConfigureForMove to turn
 * these into a level and a node budget, and Think to search. The move and the score are read from
 * the controller afterwards. The think-time counters and the engine are global, so state can
 * outlast a single call.
 */
#include "game/engine_controller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/board_model.h"
#include "game_test_util.h"
#include "port/device/device.h"

namespace {

// Zeroes everything, then puts the same block in all three places, so the score cannot change
// which numbers apply. The budget is in hundreds of nodes, and moves at 0 asks for a fixed time
// per move.
LoadedOpponent TestOpponent(int16_t nodeHundreds, int16_t moves = 0) {
    LoadedOpponent o;
    std::memset(&o, 0, sizeof o);
    PersonalityBlock b;
    std::memset(&b, 0, sizeof b);
    b.iKnightValue = 300;
    b.iBishopValue = 310;
    b.iRookValue = 500;
    b.iQueenValue = 900;
    b.iKingSafety = 100;
    b.iContempt = 25;
    b.iMoves = moves;
    b.iSeconds = 20;
    b.iIncrement = 4;
    b.iDepth = 3;
    b.iNodeBudgetHundreds = nodeHundreds;
    o.record.upper = o.record.middle = o.record.lower = b;
    o.record.iUpperScore = 100;
    o.record.iLowerScore = -100;
    o.record.iBookDepth = 10;
    o.record.iRating = 1500;
    return o;
}

// Gives each test a new controller, built only after the headless device is in use and its clock
// is reset.
class EngineControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gametest::UseHeadless());
        HeadlessResetClock();
        controller.reset(new EngineController());
    }
    // A test may have released the controller already; resetting an empty pointer does nothing.
    void TearDown() override { controller.reset(); }
    std::unique_ptr<EngineController> controller;
};

}  // namespace

TEST_F(EngineControllerTest, ConstructionDefaultsAndGlobal) {
    // The constructor publishes the controller through the global and the destructor clears it
    // again, which the end of this test checks.
    EXPECT_EQ(g_pEngineController, controller.get());
    EXPECT_EQ(controller->iSpeed, 100);
    EXPECT_EQ(controller->iSecondsLeft, 30);
    EXPECT_EQ(controller->iMovesToGo, 30);
    EXPECT_EQ(controller->bEngineIsWhite, 1);
    EXPECT_EQ(controller->bPondering, 1);
    EXPECT_EQ(controller->GetOpponent(), nullptr);
    controller.reset();
    EXPECT_EQ(g_pEngineController, nullptr);
}

TEST_F(EngineControllerTest, ResetOnlyWhenTheHistoryChanged) {
    BoardModel model;
    EXPECT_EQ(model.bHistoryChanged, 1);
    controller->SetPosition(&model);
    EXPECT_EQ(model.bHistoryChanged, 0);
    EXPECT_EQ(controller->bBookUsable, 1);

    // bBookUsable serves as the probe in this test: a reset sets it to 1, so it is put to 0 first
    // and then shows whether SetPosition reset the engine.
    controller->bBookUsable = 0;
    ASSERT_TRUE(gametest::Play(model, {"e2e4"}));
    controller->SetPosition(&model);  // same model, at its end, unchanged
    EXPECT_EQ(controller->bBookUsable, 0);

    model.ResetToStartPosition();     // a new game
    controller->SetPosition(&model);
    EXPECT_EQ(controller->bBookUsable, 1);
    EXPECT_EQ(model.bHistoryChanged, 0);

    controller->bBookUsable = 0;
    ASSERT_TRUE(gametest::Play(model, {"d2d4", "d7d5"}));
    // One of the two moves is now ahead of the current position, so the model no longer stands at
    // the end of its history and the engine has to be set up again.
    ASSERT_TRUE(model.Undo());        // inside the history
    controller->SetPosition(&model);
    EXPECT_EQ(controller->bBookUsable, 1);

    BoardModel other;
    // Cleared by hand, so that the change of model is the only reason left for a reset.
    other.bHistoryChanged = 0;
    controller->bBookUsable = 0;
    controller->SetPosition(&other);  // another model always resets
    EXPECT_EQ(controller->bBookUsable, 1);
}

TEST_F(EngineControllerTest, LevelFromClockAndBlock) {
    BoardModel model;
    controller->SetPosition(&model);
    struct Case {
        int16_t blockMoves;
        int32_t secondsLeft, movesToGo, increment;
        // The wanted values are moves, seconds, increment, depth and the fixed-time mark. With a
        // fixed time, depth and increment come out as 0 although the block holds 3 and 4.
        // Otherwise the larger move quota wins, as 50 over 40, and the increment is the smaller of
        // clock and block: 9 against 4 gives 4, 2 against 4 gives 2.
        EngineController::Level want;
    };
    const Case cases[] = {
        {0, 100, 10, 0, {0, 20, 0, 0, true}},      // fixed time per move: the block's seconds
        {0, 5, 10, 0, {0, 5, 0, 0, true}},         // ... unless less time is left
        {0, 0, 10, 0, {0, 20, 0, 0, true}},        // no clock: the block's seconds as they are
        {40, 100, 0, 9, {60, 20, 4, 3, false}},    // no quota: 60 moves; increment capped by the block
        {40, 100, 50, 2, {50, 20, 2, 3, false}},   // the larger of the quotas
        {40, 100, 30, 9, {40, 20, 4, 3, false}},
        {40, 0, 30, 9, {40, 20, 4, 3, false}},
    };
    for (const Case& c : cases) {
        // Packs two inputs into one number for the failure text: 100 seconds and 50 moves show as
        // 100050.
        SCOPED_TRACE(c.secondsLeft * 1000 + c.movesToGo);
        controller->SetOpponent(TestOpponent(0, c.blockMoves));
        controller->SetClock(c.secondsLeft, c.movesToGo, c.increment);
        controller->ConfigureForMove(1);
        const EngineController::Level& got = controller->LastLevel();
        EXPECT_EQ(got.bFixedTime, c.want.bFixedTime);
        EXPECT_EQ(got.iMoves, c.want.iMoves);
        EXPECT_EQ(got.iSeconds, c.want.iSeconds);
        EXPECT_EQ(got.iIncrement, c.want.iIncrement);
        EXPECT_EQ(got.iDepth, c.want.iDepth);
    }
    // A block with no seconds still gets one.
    LoadedOpponent o = TestOpponent(0);
    // With no clock the level takes the block's seconds as they are; a 0 there would leave no time
    // at all, so it is raised to 1.
    o.record.middle.iSeconds = 0;
    controller->SetOpponent(o);
    controller->SetClock(0, 0, 0);
    controller->ConfigureForMove(0);
    EXPECT_EQ(controller->LastLevel().iSeconds, 1);
    EXPECT_EQ(controller->bEngineIsWhite, 0);
}

TEST_F(EngineControllerTest, KeepsItsOwnCopyOfTheOpponent) {
    BoardModel model;
    controller->SetPosition(&model);
    std::unique_ptr<LoadedOpponent> advisor(new LoadedOpponent(TestOpponent(7, 40)));
    controller->SetOpponent(*advisor);
    advisor.reset();  // the hint advisor is gone, the engine still plays
    controller->SetClock(100, 0, 0);
    controller->ConfigureForMove(1);
    // The clock sets no quota here, so the level uses 60 moves and not the block's 40.
    EXPECT_EQ(controller->LastLevel().iMoves, 60);
    EXPECT_EQ(controller->LastLevel().iDepth, 3);
    EXPECT_EQ(controller->iNodeBudget, 700);
    ASSERT_NE(controller->GetOpponent(), nullptr);
    EXPECT_EQ(controller->GetOpponent()->record.iRating, 1500);
}

TEST_F(EngineControllerTest, NodeBudgetEndsTheSearchWithAMove) {
    BoardModel model;
    controller->SetPosition(&model);
    controller->SetOpponent(TestOpponent(5));
    controller->ConfigureForMove(1);
    EXPECT_EQ(controller->iNodeBudget, 500);
    // No book is open: the first call misses and book use ends.
    EXPECT_TRUE(controller->Think(false));
    EXPECT_EQ(controller->bBookUsable, 0);
    // The budget is back at 0 once the search has ended, so it has to be configured again before
    // it can limit another search.
    EXPECT_EQ(controller->iNodeBudget, 0);
    EXPECT_EQ(controller->iSearchState, 0);
    uint32_t move = *controller->BestMove();
    EXPECT_TRUE(model.IsValidMove(move));
    // A slice start of 0 means that no slice is running; GetThinkTime relies on this.
    EXPECT_EQ(g_uThinkSliceStart, 0u);
}

TEST_F(EngineControllerTest, NegativeBudgetMeansNoLimit) {
    BoardModel model;
    controller->SetPosition(&model);
    controller->SetOpponent(TestOpponent(-3));
    controller->ConfigureForMove(1);
    // A budget of 0 stands for no limit, so -3 must become 0 and not -300.
    EXPECT_EQ(controller->iNodeBudget, 0);
}

TEST_F(EngineControllerTest, BookIsAskedOnlyBelowItsDepth) {
    BoardModel model;
    // Ten plies, exactly the book depth. The book is asked only while fewer have been played, so
    // this position is just past it.
    ASSERT_TRUE(gametest::Play(model, {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4", "g8f6", "e1g1",
                                       "f8e7"}));
    controller->SetPosition(&model);
    controller->SetOpponent(TestOpponent(5));  // book depth 10
    controller->ConfigureForMove(1);
    EXPECT_TRUE(controller->Think(false));
    // A question to the book would have missed, with no book open, and cleared this flag; that it
    // is still 1 shows that none was asked.
    EXPECT_EQ(controller->bBookUsable, 1);  // 10 plies: not asked
    EXPECT_TRUE(model.IsValidMove(*controller->BestMove()));
}

TEST_F(EngineControllerTest, ScoreSideAndDrawishness) {
    controller->SetOpponent(TestOpponent(0));
    controller->bRootIsWhite = 0;  // black was to move
    // The search reports from the side to move, and the controller turns that to white's side: 40
    // for black becomes -40. With a contempt of 25, -40 is not drawish, while a score of exactly
    // 25 still is.
    controller->OnSearchDone(0x1234, 40);
    EXPECT_EQ(*controller->BestMove(), 0x1234u);
    EXPECT_EQ(controller->iScore, -40);
    EXPECT_FALSE(controller->IsDrawish());
    controller->OnSearchDone(1, -25);
    EXPECT_EQ(controller->iScore, 25);
    EXPECT_TRUE(controller->IsDrawish());
}

TEST_F(EngineControllerTest, ThinkTimeCountsTheRunningSlice) {
    g_iThinkTimeMs = 20;
    g_uThinkSliceStart = 0;
    EXPECT_EQ(GetThinkTime(), 20);
    HeadlessSetTickCount(5000);
    // The slice has been running for 5000 - 4990 = 10 ms, which is added to the 20 ms already
    // counted.
    g_uThinkSliceStart = 4990;
    EXPECT_EQ(GetThinkTime(), 30);
    // The counter is global, so the made-up slice is ended here before other tests read it.
    g_uThinkSliceStart = 0;
}

TEST_F(EngineControllerTest, NoMoveInAFinishedGame) {
    BoardModel model;
    ASSERT_TRUE(gametest::Play(model, {"f2f3", "e7e5", "g2g4", "d8h4"}));
    controller->SetPosition(&model);
    controller->SetOpponent(TestOpponent(5));
    controller->ConfigureForMove(1);
    // White is checkmated. False with search state 0 means there is no move to be had; false with
    // a state above 0, as in the next test, means the search is still going.
    EXPECT_FALSE(controller->Think(false));
    EXPECT_EQ(controller->iSearchState, 0);
}

TEST_F(EngineControllerTest, ASearchTheEngineNoLongerKnowsLeavesNoMove) {
    BoardModel model;
    controller->SetPosition(&model);
    controller->SetOpponent(TestOpponent(0));
    controller->ConfigureForMove(1);
    // Skips the book, so that the first call goes straight to a search.
    controller->bBookUsable = 0;
    ASSERT_FALSE(controller->Think(true));  // a ponder slice leaves the search running
    ASSERT_GT(controller->iSearchState, 0);
    *controller->BestMove() = 0x1234;       // an earlier search's move
    EngineReset();                           // ended behind the controller's back
    EXPECT_FALSE(controller->Think(false));
    EXPECT_EQ(controller->iSearchState, 0);
    // The stored move is wiped as well, so the caller cannot play 0x1234 by mistake.
    EXPECT_EQ(*controller->BestMove(), 0u);
    // The next think starts a new search of its own.
    controller->iNodeBudget = 300;
    // The budget of 300 nodes set by hand lets this search finish within one call.
    EXPECT_TRUE(controller->Think(false));
    EXPECT_TRUE(model.IsValidMove(*controller->BestMove()));
}
