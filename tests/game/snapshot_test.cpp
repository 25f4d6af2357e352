/*
 * Takes games from a board into a snapshot, from there into a saved-game record, and back again,
 * and checks that the same game comes out. A snapshot holds the start position and the visible
 * moves; the record stores those moves packed into 16 bits each and keeps only the last
 * kSavedGameMaxMoves of them. Loading replays the moves from the stored start, so the tests
 * compare both the position reached and the list of moves. The small formats underneath, packed
 * moves and the byte order of the position state, are checked on their own first.
 */
#include "game/snapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/board_model.h"
#include "game/save_block.h"
#include "game_test_util.h"

using gametest::Play;

namespace {

// Hands out a record that has been through SetEmpty, ready for WriteToSavedGame to fill.
std::unique_ptr<SavedGameRecord> EmptyRecord() {
    std::unique_ptr<SavedGameRecord> r(new SavedGameRecord);
    r->SetEmpty();
    return r;
}

// Every visible move and the position of two models agree.
void ExpectSameGame(BoardModel& a, BoardModel& b) {
    ASSERT_EQ(a.VisibleLength(), b.VisibleLength());
    ASSERT_EQ(a.MoveNumber(), b.MoveNumber());
    for (uint32_t s = 0; s < 64; ++s) EXPECT_EQ(a.GetPiece(s), b.GetPiece(s)) << "square " << s;
    EXPECT_EQ(a.GetColor(), b.GetColor());
    EXPECT_EQ(a.GetEnPassant(), b.GetEnPassant());
    EXPECT_EQ(a.GetFiftyCounter(), b.GetFiftyCounter());
    uint8_t fa[4], fb[4];
    a.GetCastleFlags(fa);
    b.GetCastleFlags(fb);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fa[i], fb[i]);
    // The same moves, one by one, from the same start.
    GameSnapshot sa, sb;
    sa.TakeFromBoard(a);
    sb.TakeFromBoard(b);
    // The counts must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(sa.pMoves->iCount, sb.pMoves->iCount);
    for (int32_t i = 0; i < sa.pMoves->iCount; ++i) {
        EXPECT_EQ(sa.pMoves->pItems[i].iFrom, sb.pMoves->pItems[i].iFrom) << "ply " << i;
        EXPECT_EQ(sa.pMoves->pItems[i].iTo, sb.pMoves->pItems[i].iTo) << "ply " << i;
        EXPECT_EQ(sa.pMoves->pItems[i].iPromotion, sb.pMoves->pItems[i].iPromotion) << "ply " << i;
    }
    for (int i = 0; i < 64; ++i) EXPECT_EQ(sa.pSquares[i], sb.pSquares[i]);
    // Checked a second time because snapshots have been taken since, and taking one must not leave
    // a model at another ply.
    EXPECT_EQ(a.MoveNumber(), b.MoveNumber());
}

}  // namespace

// The origin sits in bits 10 to 15, the destination in bits 4 to 9, the promotion in bits 2 and 3,
// and the lowest two bits are 0. For e2e4, 12 << 10 is 0x3000 and 28 << 4 is 0x1C0, together
// 0x31C0. A queen, 4, does not fit in two bits: shifted in, it would turn destination 60 into 61.
// It is stored as 0 instead and comes back as 0.
TEST(PackedMoveTest, PackAndUnpack) {
    struct Case {
        MoveItem item;
        uint16_t packed;
        MoveItem back;
    };
    const Case cases[] = {
        {MoveItem(12, 28, 0), 0x31C0, MoveItem(12, 28, 0)},                 // e2e4
        {MoveItem(52, 60, 1), static_cast<uint16_t>(52 << 10 | 60 << 4 | 1 << 2), MoveItem(52, 60, 1)},
        {MoveItem(52, 60, 2), static_cast<uint16_t>(52 << 10 | 60 << 4 | 2 << 2), MoveItem(52, 60, 2)},
        {MoveItem(52, 61, 3), static_cast<uint16_t>(52 << 10 | 61 << 4 | 3 << 2), MoveItem(52, 61, 3)},
        {MoveItem(52, 60, 4), static_cast<uint16_t>(52 << 10 | 60 << 4), MoveItem(52, 60, 0)},  // queen -> 0
        {MoveItem(63, 0, 0), static_cast<uint16_t>(63 << 10), MoveItem(63, 0, 0)},
    };
    for (const Case& c : cases) {
        uint16_t packed = PackMove(c.item);
        EXPECT_EQ(packed, c.packed);
        EXPECT_EQ(packed & 3, 0);
        MoveItem back = MoveItem::FromPackedMove(packed);
        EXPECT_EQ(back.iFrom, c.back.iFrom);
        EXPECT_EQ(back.iTo, c.back.iTo);
        EXPECT_EQ(back.iPromotion, c.back.iPromotion);
    }
    MoveItem fresh;
    // 0x40 is 64, one past the last square, so a fresh item cannot be mistaken for a move from a1.
    EXPECT_EQ(fresh.iFrom, 0x40);
    EXPECT_EQ(fresh.iTo, 0x40);
    EXPECT_EQ(fresh.iPromotion, 0);
}

// The board's move word is laid out differently from a packed move, so it has a conversion of its
// own.
TEST(PackedMoveTest, FromMoveWord) {
    BoardModel model;
    uint32_t move = 0;
    model.CreateMove(12, 28, 0, &move);
    MoveItem item = MoveItem::FromMoveWord(move);
    EXPECT_EQ(item.iFrom, 12);
    EXPECT_EQ(item.iTo, 28);
    EXPECT_EQ(item.iPromotion, 0);
}

TEST(PositionStateTest, ByteOrderAndDefault) {
    PositionState s;
    s.SetDefault();
    EXPECT_EQ(s.uEnPassant, kNoSquare);
    EXPECT_EQ(s.bWhiteToMove, 1);
    // The two bytes of each value differ, so a missing or doubled swap shows up in the checks
    // below.
    s.iFiftyCounter = 0x0102;
    s.uEnPassant = 0x0021;
    PositionState copy = s;
    s.ToFileOrder();
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&s);
    // In file order the high byte comes first: 0x0021 is stored as 00 21, the side to move ends in
    // byte 5, and the fifty-move counter fills bytes 14 and 15 as 01 02.
    EXPECT_EQ(b[0], 0x00);
    EXPECT_EQ(b[1], 0x21);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[3], 0);
    EXPECT_EQ(b[4], 0);
    EXPECT_EQ(b[5], 1);
    EXPECT_EQ(b[14], 1);
    EXPECT_EQ(b[15], 2);
    s.ToHostOrder();
    // Compares the whole structure, so fields not looked at above must survive the two swaps as
    // well.
    EXPECT_EQ(std::memcmp(&s, &copy, sizeof s), 0);
}

TEST(SnapshotTest, HiddenMovesAreNotTakenAndTheModelStaysPut) {
    BoardModel model;
    ASSERT_TRUE(Play(model, {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}));
    ASSERT_TRUE(model.Undo());
    ASSERT_TRUE(model.Undo());
    // Two of the five plies are undone and then hidden, so the visible game ends after g1f3 and
    // three moves remain to be taken.
    model.HideMovesAfterCurrent();
    GameSnapshot snap;
    snap.TakeFromBoard(model);
    ASSERT_NE(snap.pMoves, nullptr);
    EXPECT_EQ(snap.pMoves->iCount, 3);
    EXPECT_EQ(model.MoveNumber(), 3);
    // The snapshot has two sides to move. This one belongs to the position reached, where black is
    // to move after three plies; the one in pState belongs to the start position, like the
    // squares.
    EXPECT_EQ(snap.bWhiteToMove, 0);
    EXPECT_EQ(snap.pSquares[MakeSquare(1, 4)], 0x11);  // the start position
    EXPECT_EQ(snap.pState->bWhiteToMove, 1);
}

TEST(SnapshotTest, SavedGameRoundTripContinuesTheSameGame) {
    BoardModel model;
    // Castling, an en-passant capture and promotions to knight and queen.
    ASSERT_TRUE(Play(model, {"e2e4", "d7d5", "e4e5", "f7f5", "e5f6", "g7f6", "g1f3", "h7h5", "f1c4", "h5h4",
                             "e1g1", "h4h3", "d2d3", "h3g2", "a2a3", "g2f1n", "b2b3", "d5c4", "b3c4", "f1h2",
                             "a3a4", "h2g4", "a4a5", "b7b5", "a5b6", "c8a6", "b6b7", "a6b5", "b7a8q"}));
    const int32_t plies = model.VisibleLength();
    // Of the 29 plies the last, the queen promotion, is undone and hidden. The record must hold 28
    // moves with white to move, and the promotion is played later on both boards.
    ASSERT_EQ(model.Undo(), true);
    model.HideMovesAfterCurrent();

    GameSnapshot snap;
    snap.TakeFromBoard(model);
    auto record = EmptyRecord();
    snap.WriteToSavedGame(*record);
    EXPECT_EQ(record->uMoveCount, plies - 1);
    EXPECT_EQ(record->iSide, 1);
    EXPECT_EQ(record->moves[0], 0x31C0);

    // Through file order and back, as the block travels.
    record->ToFileOrder();
    record->ToHostOrder();
    GameSnapshot back;
    back.TakeFromSavedGame(*record);
    BoardModel loaded;
    ASSERT_TRUE(loaded.LoadSnapshot(back));
    ExpectSameGame(model, loaded);
    EXPECT_EQ(loaded.bHistoryChanged, 1);

    // The game goes on from there in both, with the queen promotion that a
    // saved game stores as promotion 0.
    ASSERT_TRUE(Play(model, {"b7a8q"}));
    ASSERT_TRUE(Play(loaded, {"b7a8q"}));
    ExpectSameGame(model, loaded);

    // A second trip, now with the queen promotion among the stored moves. It is packed as
    // promotion 0, so loading has to turn a pawn that reaches the last rank that way into a queen:
    // 0x15 on a8.
    GameSnapshot again;
    again.TakeFromBoard(loaded);
    auto record2 = EmptyRecord();
    again.WriteToSavedGame(*record2);
    GameSnapshot third;
    third.TakeFromSavedGame(*record2);
    BoardModel reloaded;
    ASSERT_TRUE(reloaded.LoadSnapshot(third));
    ExpectSameGame(model, reloaded);
    EXPECT_EQ(reloaded.GetPiece(MakeSquare(7, 0)), 0x15);
}

// A game without moves still gets a move list, only an empty one, and loading it succeeds.
TEST(SnapshotTest, EmptyGame) {
    BoardModel model;
    GameSnapshot snap;
    snap.TakeFromBoard(model);
    auto record = EmptyRecord();
    snap.WriteToSavedGame(*record);
    EXPECT_EQ(record->uMoveCount, 0);
    GameSnapshot back;
    back.TakeFromSavedGame(*record);
    ASSERT_NE(back.pMoves, nullptr);
    EXPECT_EQ(back.pMoves->iCount, 0);
    BoardModel loaded;
    EXPECT_TRUE(loaded.LoadSnapshot(back));
    ExpectSameGame(model, loaded);
}

TEST(SnapshotTest, LongGameKeepsItsLastPlies) {
    BoardModel model;
    // Knights out and back, with pawn steps so no draw rule ends the game.
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8", "b1c3", "b8c6", "c3b1", "c6b8"};
    const char* pawns[] = {"a2a3", "a7a6", "a3a4", "a6a5", "h2h3", "h7h6", "h3h4", "h6h5",
                           "b2b3", "b7b6", "b3b4", "b6b5", "g2g3", "g7g6", "g3g4", "g6g5",
                           "c2c4", "c7c5", "f2f4", "f7f5", "d2d3", "d7d6", "e2e3", "e7e6",
                           "d3d4", "d6d5", "e3e4", "e6e5"};
    int32_t p = 0;
    // Each round is eight knight moves and two pawn steps, so 14 rounds use up the 28 pawn moves
    // and give 140 plies. The 16 extra cycles add 128, for 268 in all, 12 more than a record
    // holds.
    for (int round = 0; round < 14; ++round) {
        for (const char* m : cycle) ASSERT_TRUE(Play(model, {m})) << m;
        ASSERT_TRUE(Play(model, {pawns[p], pawns[p + 1]})) << pawns[p];
        p += 2;
    }
    for (int extra = 0; extra < 16; ++extra) {
        for (const char* m : cycle) ASSERT_TRUE(Play(model, {m}));
    }
    const int32_t plies = model.VisibleLength();
    ASSERT_GT(plies, kSavedGameMaxMoves);

    GameSnapshot snap;
    snap.TakeFromBoard(model);
    // The snapshot itself takes all the moves; the cut to the last 256 happens in
    // WriteToSavedGame.
    ASSERT_EQ(snap.pMoves->iCount, plies);
    auto record = EmptyRecord();
    snap.WriteToSavedGame(*record);
    EXPECT_EQ(record->uMoveCount, kSavedGameMaxMoves);

    // The stored start is the position before the last 256 plies.
    BoardModel before;
    {
        GameSnapshot whole;
        whole.TakeFromBoard(model);
        ASSERT_TRUE(before.LoadSnapshot(whole));
        before.UndoAll();
        // Replays the 12 dropped plies on a copy of the game: the whole first round and then g1f3
        // g8f6. The record's start must therefore show the a-pawns on a3 and a6, both king's
        // knights out and white to move.
        for (int32_t i = 0; i < plies - kSavedGameMaxMoves; ++i) ASSERT_TRUE(before.Redo());
    }
    for (int s = 0; s < 64; ++s) EXPECT_EQ(record->startSquares[s], before.GetPiece(s));
    EXPECT_EQ(record->startState.bWhiteToMove, before.IsBlackToMove() ? 0 : 1);

    GameSnapshot back;
    back.TakeFromSavedGame(*record);
    BoardModel loaded;
    ASSERT_TRUE(loaded.LoadSnapshot(back));
    EXPECT_EQ(loaded.VisibleLength(), kSavedGameMaxMoves);
    // The early plies are gone, but replaying the rest from the moved start must still reach the
    // final position of the full game.
    for (uint32_t s = 0; s < 64; ++s) EXPECT_EQ(loaded.GetPiece(s), model.GetPiece(s));
    EXPECT_EQ(loaded.GetColor(), model.GetColor());
}

TEST(SnapshotTest, DamagedMoveEndsTheLoadThere) {
    BoardModel model;
    ASSERT_TRUE(Play(model, {"e2e4", "e7e5"}));
    GameSnapshot snap;
    snap.TakeFromBoard(model);
    snap.pMoves->Append(MoveItem(0, 63, 0));  // no such move
    // This is g1f3, legal in the position after the two good moves. It must still be left out:
    // loading stops at the first bad move instead of skipping it, keeps the two plies before it
    // and reports success.
    snap.pMoves->Append(MoveItem(6, 21, 0));
    BoardModel loaded;
    EXPECT_TRUE(loaded.LoadSnapshot(snap));
    EXPECT_EQ(loaded.VisibleLength(), 2);
}
