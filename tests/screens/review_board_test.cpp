// The review board: its private copy of the live game, stepping through
// that copy and trying moves on it without disturbing the live game, and
// what it takes over from the live session.
#include "screens/review_board.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/snapshot.h"
#include "screens/board_view_fixture.h"
#include "screens/move_panels_support.h"
#include "screens/piece_set.h"

using movepanels::PlayAll;
using movepanels::PlayOn;
using movepanels::Position;

namespace {

// The panel is handed no session, so it has to find the live one by itself; the live game must
// therefore be set up before the panel is built and torn down after it. Tests work with two
// boards: live->Board(), on which the game is played, and Copy(), which belongs to the view's own
// session.
class ReviewBoardTest : public movepanels::LiveGame {
protected:
    void SetUp() override {
        LiveGame::SetUp();
        listenersBefore = live->ListenerCount();
        panel.reset(new ReviewBoardPanel(nullptr));
    }
    void TearDown() override {
        // The view is a listener of the live session, so it has to leave while that session still
        // exists.
        panel.reset();
        LiveGame::TearDown();
    }
    ReviewBoardView& View() { return panel->GetView(); }
    BoardModel& Copy() { return View().GetReviewSession()->Board(); }
    // The live game's position `back` moves before its current one, worked
    // out on a board of its own.
    std::vector<int32_t> LiveBehind(int32_t back) {
        // Undoing on a second board leaves the live one untouched. With four moves played, a back
        // of 3 gives the position after the first move; back must not exceed the number of moves
        // played.
        GameSnapshot snapshot;
        snapshot.TakeFromBoard(live->Board());
        BoardModel other;
        EXPECT_TRUE(other.LoadSnapshot(snapshot));
        for (int32_t i = 0; i < back; ++i) EXPECT_TRUE(other.Undo());
        return Position(other);
    }

    int32_t listenersBefore = 0;
    std::unique_ptr<ReviewBoardPanel> panel;
};

TEST_F(ReviewBoardTest, ItHasAPrivateSessionOfTwoHumansWithoutAClock) {
    EXPECT_EQ(View().GetLiveSession(), live.get());
    GameSession* own = View().GetReviewSession();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, live.get());
    EXPECT_EQ(own->Settings(), &View().GetSettings());
    EXPECT_EQ(View().GetSettings().iWhiteType, kPlayerHuman);
    EXPECT_EQ(View().GetSettings().iBlackType, kPlayerHuman);
    EXPECT_EQ(View().GetSettings().iAnimationTime, 0);
    EXPECT_NE(own->pWhitePlayer, nullptr);
    EXPECT_NE(own->pBlackPlayer, nullptr);
    EXPECT_EQ(own->clock.bTimeForfeit, 0);
    // One view listens to both sessions, so its handlers have to tell a live notice from one of
    // its own; the later tests on notices and settings depend on that.
    EXPECT_TRUE(own->HasListener(&View()));
    EXPECT_TRUE(live->HasListener(&View()));
    EXPECT_EQ(panel->pBody->GetChild(0), &View());
}

TEST_F(ReviewBoardTest, LiveMovesAloneDoNotMoveTheCopyButAStepToTheLiveMoveDoes) {
    ASSERT_TRUE(PlayAll(*live, {"e2e4", "e7e5"}));
    EXPECT_EQ(Copy().MoveNumber(), 0);
    // The argument is the live game's move number, not the copy's: the copy is at 0 and holds
    // neither move yet, so the call has to bring both over before it can stand at 2.
    View().GoToMove(live->Board().MoveNumber());
    EXPECT_EQ(Copy().MoveNumber(), 2);
    EXPECT_EQ(Position(Copy()), Position(live->Board()));
    EXPECT_EQ(View().GetStepsBack(), 0);
}

TEST_F(ReviewBoardTest, SteppingTheCopyLeavesTheLiveGameAlone) {
    ASSERT_TRUE(PlayAll(*live, {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}));
    const std::vector<int32_t> liveNow = Position(live->Board());
    View().ToEnd();
    ASSERT_EQ(Copy().MoveNumber(), 5);

    // One call and where the copy stands after it. In each row the two numbers add up to 5, the
    // length of the live game.
    struct Step {
        void (ReviewBoardView::*op)();
        int32_t number;
        int32_t stepsBack;
    };
    // The rows run in order on one view, each starting where the row before ended, so moving or
    // removing a row changes what the later ones must expect.
    const Step steps[] = {
        {&ReviewBoardView::StepBack, 4, 1},    {&ReviewBoardView::StepBack, 3, 2},
        {&ReviewBoardView::StepForward, 4, 1}, {&ReviewBoardView::ToStart, 0, 5},
        {&ReviewBoardView::StepBack, 0, 5},    // nothing before the start
        {&ReviewBoardView::StepForward, 1, 4}, {&ReviewBoardView::ToEnd, 5, 0},
        {&ReviewBoardView::StepForward, 5, 0},  // nothing after the end
    };
    for (const Step& s : steps) {
        (View().*s.op)();
        EXPECT_EQ(Copy().MoveNumber(), s.number);
        EXPECT_EQ(View().GetStepsBack(), s.stepsBack);
        // For number 3 this undoes 5 - 3 = 2 moves on the separate board, so the copy is compared
        // with a position worked out without the view's stepping.
        EXPECT_EQ(Position(Copy()), LiveBehind(5 - s.number));
        EXPECT_EQ(live->Board().MoveNumber(), 5);
        EXPECT_EQ(Position(live->Board()), liveNow);
    }
    View().GoToMove(2);
    EXPECT_EQ(Copy().MoveNumber(), 2);
    EXPECT_EQ(View().GetStepsBack(), 3);
    View().GoToMove(4);
    EXPECT_EQ(View().GetStepsBack(), 1);
    EXPECT_EQ(Position(live->Board()), liveNow);
}

TEST_F(ReviewBoardTest, AMoveTriedOnTheCopyStaysThere) {
    ASSERT_TRUE(PlayAll(*live, {"e2e4", "e7e5", "g1f3"}));
    View().GoToMove(3);
    View().StepBack();
    View().StepBack();  // after 1. e4, black to move
    ASSERT_EQ(Copy().MoveNumber(), 1);
    ASSERT_TRUE(PlayOn(*View().GetReviewSession(), "c7c5"));
    EXPECT_TRUE(View().IsDiverged());
    EXPECT_EQ(Copy().MoveNumber(), 2);
    // MakeSquare takes the rank and then the file, both counted from zero, so (4, 2) is c5 and (4,
    // 4) is e5.
    EXPECT_EQ(Copy().GetPiece(MakeSquare(4, 2)), 0x21);  // the black pawn on c5
    EXPECT_EQ(live->Board().MoveNumber(), 3);
    EXPECT_EQ(live->Board().GetPiece(MakeSquare(4, 2)), 0);
    EXPECT_EQ(live->Board().GetPiece(MakeSquare(4, 4)), 0x21);  // e5 stays
}

TEST_F(ReviewBoardTest, SteppingAfterATriedMoveGoesBackToTheLiveGameFirst) {
    ASSERT_TRUE(PlayAll(*live, {"e2e4", "e7e5", "g1f3", "b8c6"}));
    View().GoToMove(4);
    View().StepBack();
    View().StepBack();  // two behind the live move
    ASSERT_TRUE(PlayOn(*View().GetReviewSession(), "d2d4"));
    ASSERT_TRUE(View().IsDiverged());
    // Back to two behind, then one more.
    View().StepBack();
    // The step is counted from the place held before the tried move, not from the tried position:
    // the copy was at 2, d2d4 took it to 3, and the step must end at 1 and not at 2.
    EXPECT_FALSE(View().IsDiverged());
    EXPECT_EQ(Copy().MoveNumber(), 1);
    EXPECT_EQ(View().GetStepsBack(), 3);
    EXPECT_EQ(Position(Copy()), LiveBehind(3));

    ASSERT_TRUE(PlayOn(*View().GetReviewSession(), "c7c5"));
    View().StepForward();  // three behind, then one forward
    EXPECT_FALSE(View().IsDiverged());
    EXPECT_EQ(Copy().MoveNumber(), 2);
    EXPECT_EQ(View().GetStepsBack(), 2);
    // Move 2 is the live game's e7e5 again, not the c7c5 tried a moment ago. Comparing positions
    // tells the two apart, which the move number alone could not.
    EXPECT_EQ(Position(Copy()), LiveBehind(2));
}

TEST_F(ReviewBoardTest, GoingToAMoveAfterATriedMoveForgetsIt) {
    ASSERT_TRUE(PlayAll(*live, {"e2e4", "e7e5"}));
    View().GoToMove(2);
    ASSERT_TRUE(PlayOn(*View().GetReviewSession(), "d2d4"));
    // The tried d2d4 has put the copy at 3, a number that the live game of two moves does not
    // reach.
    View().GoToMove(1);
    EXPECT_FALSE(View().IsDiverged());
    EXPECT_EQ(Copy().MoveNumber(), 1);
    EXPECT_EQ(View().GetStepsBack(), 1);
    EXPECT_EQ(Position(Copy()), LiveBehind(1));
}

TEST_F(ReviewBoardTest, ANewLiveGameIsCopiedIn) {
    ASSERT_TRUE(PlayAll(*live, {"e2e4", "e7e5"}));
    View().GoToMove(2);
    View().StepBack();
    ASSERT_TRUE(PlayOn(*View().GetReviewSession(), "d7d5"));
    live->Board().ResetToStartPosition();
    ASSERT_TRUE(PlayAll(*live, {"d2d4"}));
    // No step is asked of the view after this, so the start of the live game has to be enough to
    // drop both the tried d7d5 and the one step back, and to copy the new one-move game.
    live->Start();
    EXPECT_EQ(Copy().MoveNumber(), 1);
    EXPECT_EQ(Position(Copy()), Position(live->Board()));
    EXPECT_EQ(View().GetStepsBack(), 0);
    EXPECT_FALSE(View().IsDiverged());
}

TEST_F(ReviewBoardTest, FlippingTheLiveBoardFlipsTheCopy) {
    live->FlipBoard();
    EXPECT_EQ(View().GetReviewSession()->bFlipped, 1);
    EXPECT_EQ(live->bFlipped, 1);
    // Its own flip is its own business.
    View().GetReviewSession()->FlipBoard();
    EXPECT_EQ(View().GetReviewSession()->bFlipped, 0);
    EXPECT_EQ(live->bFlipped, 1);
}

TEST_F(ReviewBoardTest, ItsHighlightSwitchesFollowTheLiveSettings) {
    settings.bShowLastMove = 0;
    settings.bShowLegalTargets = 1;
    View().GetSettings().bShowLastMove = 1;
    View().GetSettings().bShowLegalTargets = 0;
    live->Broadcast(&GameListener::OnPositionChanged);  // from the live session: ignored
    EXPECT_EQ(View().GetSettings().bShowLastMove, 1);
    // No move has been played, so the position cannot change here; going to a move refreshes the
    // switches all the same.
    View().GoToMove(0);
    EXPECT_EQ(View().GetSettings().bShowLastMove, 0);
    EXPECT_EQ(View().GetSettings().bShowLegalTargets, 1);
}

TEST_F(ReviewBoardTest, IllegalAndPenNoticesOfTheLiveGameAreIgnored) {
    View().GoToMove(0);
    live->NotifyPiecePickedUp(MakeSquare(1, 4));
    EXPECT_EQ(View().SelectedSquare(), -1);
    View().GetReviewSession()->NotifyPiecePickedUp(MakeSquare(1, 4));
    EXPECT_EQ(View().SelectedSquare(), static_cast<int32_t>(MakeSquare(1, 4)));
    // The square selected on the copy must outlast the live game's end of selection; the same
    // notice from the view's own session then clears it to -1.
    live->Broadcast(&GameListener::OnSelectionEnded);
    EXPECT_EQ(View().SelectedSquare(), static_cast<int32_t>(MakeSquare(1, 4)));
    View().GetReviewSession()->Broadcast(&GameListener::OnSelectionEnded);
    EXPECT_EQ(View().SelectedSquare(), -1);
}

TEST_F(ReviewBoardTest, DestroyingItLetsGoOfTheLiveSession) {
    EXPECT_EQ(live->ListenerCount(), listenersBefore + 1);
    panel.reset();
    EXPECT_EQ(live->ListenerCount(), listenersBefore);
    ASSERT_TRUE(PlayAll(*live, {"e2e4"}));  // nobody left behind to tell
}

TEST_F(ReviewBoardTest, WithoutALiveSessionItStaysAtItsOwnGame) {
    panel.reset();
    ReviewBoardView alone(nullptr, nullptr);
    // With no live game there are no moves to take over, so a number past the end and a step
    // before the start both leave the copy at 0.
    alone.GoToMove(3);
    alone.ToEnd();
    alone.StepBack();
    EXPECT_EQ(alone.GetReviewSession()->Board().MoveNumber(), 0);
    alone.FollowLiveSession(live.get());
    ASSERT_TRUE(PlayAll(*live, {"e2e4"}));
    alone.ToEnd();
    EXPECT_EQ(alone.GetReviewSession()->Board().MoveNumber(), 1);
    alone.FollowLiveSession(nullptr);
    EXPECT_FALSE(live->HasListener(&alone));
}

// With pictures: the copy is built in the small flat set and shows the
// copied position; the set is let go when the board goes.
class BuiltReviewBoardTest : public movepanels::LiveGame {
protected:
    void SetUp() override {
        LiveGame::SetUp();
        bank.reset(new PieceSetBank());
        savedBank = g_pPieceSetBank;
        g_pPieceSetBank = bank.get();
    }
    void TearDown() override {
        // The global goes back to the earlier bank first, so that it never points at the destroyed
        // one.
        g_pPieceSetBank = savedBank;
        bank.reset();
        LiveGame::TearDown();
    }
    boardtest::SyntheticArt art;
    std::unique_ptr<PieceSetBank> bank;
    PieceSetBank* savedBank = nullptr;
};

TEST_F(BuiltReviewBoardTest, TheCopyIsDrawnInTheSmallSetAndShowsTheLiveMoves) {
    const PieceSet* small = bank->GetSet(kReviewPieceSet);
    {
        ReviewBoardView view(nullptr, live.get());
        EXPECT_EQ(view.GetPieceSet(), small);
        ASSERT_TRUE(PlayAll(*live, {"e2e4", "e7e5", "g1f3"}));
        view.GoToMove(live->Board().MoveNumber());
        ASSERT_TRUE(view.IsBuilt());
        EXPECT_EQ(small->iRefCount, 1);
        BoardModel& copy = view.GetReviewSession()->Board();
        for (uint32_t sq = 0; sq < 64; ++sq) {
            EXPECT_EQ(view.PieceWidget(static_cast<int32_t>(sq))->IsVisible(), copy.GetPiece(sq) != 0) << sq;
            if (copy.GetPiece(sq) != 0) {
                EXPECT_EQ(view.PieceWidget(static_cast<int32_t>(sq))->GetImage(),
                          view.PieceImageOnSquare(static_cast<int32_t>(sq)))
                    << sq;
            }
        }
        EXPECT_TRUE(view.PieceWidget(static_cast<int32_t>(MakeSquare(2, 5)))->IsVisible());   // Nf3
        EXPECT_FALSE(view.PieceWidget(static_cast<int32_t>(MakeSquare(0, 6)))->IsVisible());  // g1 empty
        // Stepping back shows the knight home again once the queue has run.
        view.StepBack();
        // Twenty rounds of 20 ms give the view 400 ms; the device clock and the tick are moved on
        // together.
        for (int32_t i = 0; i < 20; ++i) {
            HeadlessAdvanceTime(20);
            view.OnTick(20);
        }
        EXPECT_TRUE(view.PieceWidget(static_cast<int32_t>(MakeSquare(0, 6)))->IsVisible());
        EXPECT_FALSE(view.PieceWidget(static_cast<int32_t>(MakeSquare(2, 5)))->IsVisible());
        EXPECT_EQ(live->Board().MoveNumber(), 3);
    }
    // The view's destruction at the end of the block has to give up the use counted as 1 above.
    EXPECT_EQ(small->iRefCount, 0);
}

}  // namespace
