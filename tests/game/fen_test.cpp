/*
 * Checks how position texts in FEN are read, by two routes. Each text in the table goes through
 * the position editor on a bare board, which judges the form, and through BoardModel::LoadFen,
 * which also needs the engine to accept the position. A refused text must leave the model at the
 * start position and ready to play. The remaining tests check that each field reaches the board
 * and that letters map to piece codes.
 */
#include <gtest/gtest.h>

#include "game/board_model.h"

namespace {

struct FenCase {
    const char* text;
    // A text can parse and still not load, when the form is right but the position is illegal. No
    // row has it the other way round.
    int32_t parsed;    // SetFromFen's verdict
    bool loads;        // BoardModel::LoadFen (form and the engine's legality check)
};

// The refusals show the limits of each field. Castling letters may come in another order but not
// twice, nor together with a dash. The fifty-move counter has at most two digits, so 99 passes and
// 100 does not. An en-passant square is accepted even where no pawn could capture.
const FenCase kCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1, true},
    {"r3k2r/8/8/8/8/8/8/R3K2R b qkQK - 12 40", 1, true},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", 1, true},
    {"4k3/8/8/8/8/8/8/4K3 w - e3 0 1", 1, true},
    {"4k3/8/8/8/8/8/8/4K3 w - e6 0 1", 1, true},
    {"4k3/8/8/8/8/8/8/4K3 w - - 99 123456", 1, true},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 1, true},
    {"4k3/8/8/8/8/8/8/4K3/w - - 0 1", 1, true},    // a slash may end rank 1
    {"4k3/8/8/8/8/8/8/4K3/ w - - 0 1", 0, false},  // the blank starts no side
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1 ", 0, false},  // trailing blank
    // Form only: no kings is for the engine to refuse.
    {"8/8/8/8/8/8/8/8 w - - 0 1", 1, false},
    {"4k3/8/8/8/8/8/8/4KK2 w - - 0 1", 1, false},  // two white kings
    {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 1, true},
    {"4k3/8/8/8/8/8/4q3/4K3 b - - 0 1", 1, false},  // side not to move is in check
    // Pieces the engine will not place fail the parse.
    {"4k2P/8/8/8/8/8/8/4K3 w - - 0 1", 0, false},
    {"4k3/8/8/8/8/8/8/p3K3 w - - 0 1", 0, false},
    // Malformed fields.
    {"4k3/8/8/8/8/8/8/4K3 w KK - 0 1", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 w -K - 0 1", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 w K- - 0 1", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 w  - 0 1", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 w X - 0 1", 0, false},
    {"4k3/8/8/8/8/9/8/4K3 w - - 0 1", 0, false},
    {"4k3/8/8/8/8/p8/8/4K3 w - - 0 1", 0, false},
    {"4k3/8/8/8/8/7/8/4K3 w - - 0 1", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 W - - 0 1", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 w - - 100 1", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1 junk", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1x", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 ", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 w - e9 0 1", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 w - i3 0 1", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 w - e 0 1", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 w - --0 1", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 w - - x 1", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0", 0, false},
    {"4k3/8/8/8/8/8/8/4K3", 0, false},
    {"4k3/8/8/8", 0, false},
    {"", 0, false},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1\n", 0, false},
    {"4k3/8/8/8/8/8/8/4Kx2 w - - 0 1", 0, false},
};

}  // namespace

TEST(FenTest, TableOfAcceptedAndRefusedTexts) {
    for (const FenCase& c : kCases) {
        SCOPED_TRACE(c.text);
        EngineBoard* board = NewBoard();
        {
            // The inner block ends the editor's life before the board it works on is deleted.
            PositionEditor editor(board);
            EXPECT_EQ(editor.SetFromFen(c.text), c.parsed);
            editor.EndEdit();
        }
        DeleteBoard(board);

        BoardModel model;
        // Cleared first, so the check after the load proves that LoadFen sets it, for refused
        // texts too.
        model.bHistoryChanged = 0;
        EXPECT_EQ(model.LoadFen(c.text), c.loads);
        EXPECT_EQ(model.bHistoryChanged, 1);
        if (!c.loads) {
            // Back at the start position, and playable.
            EXPECT_EQ(model.GetPiece(MakeSquare(0, 1)), 0x12);
            EXPECT_EQ(model.GetPiece(MakeSquare(6, 0)), 0x21);
            EXPECT_FALSE(model.IsBlackToMove());
            // The start position has 20 legal moves: 16 by pawns and 4 by knights.
            EXPECT_EQ(model.InitQuickValidMove(), 20);
        }
    }
}

TEST(FenTest, FieldsReachTheBoard) {
    BoardModel model;
    // One castling right for each side, on opposite wings, so mixing up either the sides or the
    // wings would change the flags below.
    ASSERT_TRUE(model.LoadFen("r3k2r/8/8/3pP3/8/8/8/R3K2R w Kq d6 7 30"));
    EXPECT_EQ(model.GetPiece(MakeSquare(7, 0)), 0x24);
    EXPECT_EQ(model.GetPiece(MakeSquare(4, 3)), 0x21);
    EXPECT_EQ(model.GetPiece(MakeSquare(4, 4)), 0x11);
    EXPECT_FALSE(model.IsBlackToMove());
    // The target is d6, the empty square behind the black pawn on d5, not the pawn's own square.
    EXPECT_EQ(model.GetEnPassant(), MakeSquare(5, 3));
    EXPECT_EQ(model.GetFiftyCounter(), 7);
    uint8_t flags[4];
    model.GetCastleFlags(flags);
    EXPECT_EQ(flags[0], 0);  // white queen side
    EXPECT_EQ(flags[1], 1);  // white king side
    EXPECT_EQ(flags[2], 1);  // black queen side
    EXPECT_EQ(flags[3], 0);  // black king side
    // The en-passant capture is there.
    uint32_t move = 0;
    // The capture goes from e5 to the empty d6, which a pawn can do only en passant. The move
    // would stay 0 if the right had not reached the board.
    model.CreateMove(MakeSquare(4, 4), MakeSquare(5, 3), 0, &move);
    EXPECT_NE(move, 0u);
}

TEST(FenTest, PieceLetters) {
    const char* letters = "PNBRQKpnbrqk";
    // The high digit is the colour, 1 for white and 2 for black. The low digit is the kind, 1 to 6
    // in the order of the letters.
    const int32_t codes[] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(PositionEditor::PieceFromLetter(letters[i]), codes[i]);
    EXPECT_EQ(PositionEditor::PieceFromLetter('x'), 0);
    EXPECT_EQ(PositionEditor::PieceFromLetter('1'), 0);
    // The zero that ends a text counts as no piece.
    EXPECT_EQ(PositionEditor::PieceFromLetter(0), 0);
}
