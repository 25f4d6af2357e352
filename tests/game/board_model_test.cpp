/*
 * Plays real games on BoardModel and checks what it keeps beside the engine's move list: the
 * visible length, the number of hidden moves and a flag for changed history. Play feeds it moves
 * written as from and to squares, after which undo, redo, hiding and branching act on the same
 * history. Snapshots replace the whole position, and a count of 20 legal moves serves as a sign
 * that the start position is back.
 */
#include "game/board_model.h"

#include <gtest/gtest.h>

#include "game/snapshot.h"
#include "game_test_util.h"

using gametest::Play;

TEST(BoardModelTest, SquaresWithBitSixReachTheEngineAsZero) {
    EXPECT_EQ(MakeSquare(0, 0), 0u);
    EXPECT_EQ(MakeSquare(7, 7), 63u);
    // A square is rank * 8 + file, both from 0: 1 * 8 + 4 = 12. A rank or file outside the board
    // sets bit six instead.
    EXPECT_EQ(MakeSquare(1, 4), 12u);
    EXPECT_TRUE(MakeSquare(8, 0) & kNoSquare);
    EXPECT_TRUE(MakeSquare(0, -1) & kNoSquare);
    EXPECT_EQ(EngineSquare(kNoSquare), 0);
    // The low bits are thrown away and not masked out: 0x40 | 12 gives 0, not 12.
    EXPECT_EQ(EngineSquare(0x40 | 12), 0);
    EXPECT_EQ(EngineSquare(0x7F), 0);
    EXPECT_EQ(EngineSquare(28), 28);

    BoardModel model;
    // A value other than 0 shows that CreateMove really writes 0 for a refused move. The invalid
    // origin becomes square 0, whose rook cannot reach 28.
    uint32_t move = 1;
    model.CreateMove(kNoSquare, 28, 0, &move);
    EXPECT_EQ(move, 0u);
    EXPECT_EQ(model.GetEnPassant(), kNoSquare);
}

TEST(BoardModelTest, StartPositionAndQueries) {
    BoardModel model;
    EXPECT_EQ(model.bHistoryChanged, 1);
    EXPECT_EQ(model.GetPiece(MakeSquare(0, 4)), 0x16);
    EXPECT_EQ(model.GetPiece(MakeSquare(7, 3)), 0x25);
    EXPECT_FALSE(model.IsBlackToMove());
    uint8_t flags[4];
    model.GetCastleFlags(flags);
    EXPECT_EQ(flags[0] + flags[1] + flags[2] + flags[3], 4);
    EXPECT_EQ(model.InitQuickValidMove(), 20);
    ASSERT_TRUE(Play(model, {"e2e4"}));
    EXPECT_TRUE(model.IsBlackToMove());
    EXPECT_EQ(model.MoveNumber(), 1);
    EXPECT_EQ(model.VisibleLength(), 1);
    ASSERT_TRUE(Play(model, {"d7d5", "e4e5", "f7f5"}));
    // The square is the one the pawn skipped, rank index 5 on file 5, not the one it landed on.
    // MoveNumber counts single moves of either side, as the 1 after e2e4 shows.
    EXPECT_EQ(model.GetEnPassant(), MakeSquare(5, 5));
}

TEST(BoardModelTest, CastlingMoveTests) {
    BoardModel model;
    ASSERT_TRUE(Play(model, {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6"}));
    uint32_t move = 0;
    model.CreateMove(4, 6, 0, &move);
    ASSERT_NE(move, 0u);
    EXPECT_TRUE(IsCastlingMove(move));
    EXPECT_TRUE(IsKingSideCastling(move));
    // The same king steps one square forward from the same origin, so castling is not recognised
    // by the moving piece alone.
    model.CreateMove(MakeSquare(0, 4), MakeSquare(1, 4), 0, &move);
    ASSERT_NE(move, 0u);
    EXPECT_FALSE(IsCastlingMove(move));
}

TEST(BoardModelTest, RedoStopsAtTheVisibleEnd) {
    BoardModel model;
    ASSERT_TRUE(Play(model, {"e2e4", "e7e5", "g1f3", "b8c6"}));
    ASSERT_TRUE(model.Undo());
    ASSERT_TRUE(model.Undo());
    model.HideMovesAfterCurrent();
    EXPECT_EQ(model.VisibleLength(), model.MoveNumber());
    EXPECT_EQ(model.iHiddenMoves, 2);
    // Hidden moves remain in the engine's history, yet cannot be redone.
    EXPECT_FALSE(model.Redo());
    EXPECT_EQ(model.MoveNumber(), 2);

    model.bHistoryChanged = 0;
    ASSERT_TRUE(Play(model, {"f1c4"}));
    // The tail was hidden before the new move, so replacing it does not count as a branch and
    // leaves the flag alone. The length is the two kept moves plus the new one.
    EXPECT_EQ(model.bHistoryChanged, 0);
    EXPECT_EQ(model.iHiddenMoves, 0);
    EXPECT_EQ(model.VisibleLength(), 3);
}

TEST(BoardModelTest, RedoAllStopsOneBeforeTheEnd) {
    BoardModel model;
    ASSERT_TRUE(Play(model, {"d2d4", "d7d5", "c2c4", "e7e6", "b1c3"}));
    EXPECT_EQ(model.UndoAll(), 0);
    // With five moves this stops at 4, so the last one is left for a single Redo.
    model.RedoAll();
    EXPECT_EQ(model.MoveNumber(), 4);
    EXPECT_TRUE(model.Redo());
    EXPECT_EQ(model.MoveNumber(), 5);
    EXPECT_NE(model.uLastStepMove, 0u);
    EXPECT_FALSE(model.Redo());
}

TEST(BoardModelTest, BranchingWithoutHidingFlipsTheHistoryFlag) {
    BoardModel model;
    ASSERT_TRUE(Play(model, {"e2e4", "e7e5", "g1f3"}));
    model.bHistoryChanged = 0;
    ASSERT_TRUE(model.Undo());
    ASSERT_TRUE(model.Undo());
    ASSERT_TRUE(Play(model, {"c7c5"}));
    EXPECT_EQ(model.bHistoryChanged, 1);
    // The engine dropped the tail, so this move is at the end: no flip.
    ASSERT_TRUE(Play(model, {"g1f3"}));
    EXPECT_EQ(model.bHistoryChanged, 1);
    ASSERT_TRUE(model.Undo());
    ASSERT_TRUE(Play(model, {"b1c3"}));
    // The flag is toggled, not set: the second branch brings it from 1 back to 0. A change shows
    // only against the value seen before.
    EXPECT_EQ(model.bHistoryChanged, 0);
}

TEST(BoardModelTest, SnapshotWithRefusedSetUpFallsBackToTheStart) {
    BoardModel model;
    ASSERT_TRUE(Play(model, {"e2e4"}));
    model.bHistoryChanged = 0;

    // Two white kings and no black king: the engine refuses it.
    GameSnapshot snapshot;
    snapshot.pSquares = new int32_t[64]();
    snapshot.pSquares[4] = 0x16;
    snapshot.pSquares[5] = 0x16;
    snapshot.pState = new PositionState;
    snapshot.pState->SetDefault();
    snapshot.pMoves = new MoveItemArray(0, 1);
    // A refused snapshot does not bring back the game in progress. The pawn stands on its first
    // square again and the move list is empty.
    EXPECT_FALSE(model.LoadSnapshot(snapshot));
    EXPECT_EQ(model.bHistoryChanged, 1);
    EXPECT_EQ(model.VisibleLength(), 0);
    EXPECT_EQ(model.GetPiece(MakeSquare(1, 4)), 0x11);
    EXPECT_EQ(model.InitQuickValidMove(), 20);

    // A pawn on the back rank is refused by SetPiece already.
    snapshot.pSquares[5] = 0;
    snapshot.pSquares[60] = 0x26;
    snapshot.pSquares[0] = 0x11;
    EXPECT_FALSE(model.LoadSnapshot(snapshot));
    EXPECT_EQ(model.InitQuickValidMove(), 20);

    // Without the pawn only the two kings remain, which the engine accepts, so earlier refusals do
    // not spoil the model.
    snapshot.pSquares[0] = 0;
    EXPECT_TRUE(model.LoadSnapshot(snapshot));
    EXPECT_EQ(model.GetPiece(MakeSquare(7, 4)), 0x26);
}
