/*
 * Checks that encoded moves and their written forms turn into each other without loss, and that a
 * text naming no legal move parses to 0. Most tests take a position from a FEN or from played
 * moves, get a move from CreateMove or ParseMove, write it through Format and compare. ParseMove
 * reads a text against the position before the move, while FormatMove is given the position after
 * it. Piece letters and marks come from the game's texts, which therefore have to be loaded first.
 * The move list is tested on top of the same notations.
 */
#include "game/notation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/board_model.h"
#include "test_texts.h"
#include "support/text_util.h"

namespace {

// The texts are loaded once for the whole suite rather than per test, as the tests only read them.
class NotationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadGameTexts(); }
};

using testtext::Narrow;

String Wide(const char* s) { return String(s); }

// Collects the legal moves in two passes: the quick test filters every origin, target and
// promotion, then CreateMove has the final say. The first pass finishes before CreateMove is
// called, so the quick test's prepared data is not used in between.
std::vector<uint32_t> LegalMoves(BoardModel& model) {
    std::vector<uint32_t> moves;
    int32_t count = model.InitQuickValidMove();
    std::vector<std::pair<uint32_t, uint32_t>> candidates;
    // Piece codes carry the side in their upper half, 1 for white and 2 for black, so this value
    // can be compared with code >> 4 directly.
    int32_t side = model.IsBlackToMove() ? 2 : 1;
    for (uint32_t from = 0; from < 64; ++from) {
        int32_t code = model.GetPiece(from);
        if ((code >> 4) != side) continue;
        // Only a pawn, type 1, is tried with the promotions 1 to 4. Promotion 0 is tried for every
        // piece and covers ordinary moves.
        uint32_t lastPromo = (code & 7) == 1 ? 4 : 0;
        for (uint32_t to = 0; to < 64; ++to)
            for (uint32_t promo = 0; promo <= lastPromo; ++promo)
                if (model.QuickValidMove(from, to, promo, count)) candidates.push_back({from, to | promo << 8});
    }
    for (auto& c : candidates) {
        uint32_t move = 0;
        // The pair's second value holds the target in its low byte and the promotion above it:
        // target 60 with promotion 4 is stored as 1084 and taken apart again here.
        model.CreateMove(c.first, c.second & 0xFF, c.second >> 8, &move);
        if (move) moves.push_back(move);
    }
    return moves;
}

// Formats the move as it is made.
std::string Format(BoardModel& model, MoveNotation& notation, uint32_t move) {
    // FormatMove needs the move already on the board to judge check and mate. Undo then restores
    // the position, so the caller can parse the text against the same board.
    model.MakeMove(move);
    std::string text = Narrow(notation.FormatMove(model, move));
    model.Undo();
    return text;
}

// Plays moves given in standard notation with English letters. It stops at the first text that
// does not parse and returns false, with the earlier moves left on the board.
bool PlayMoves(BoardModel& model, const std::vector<const char*>& sans) {
    SanNotation san(2);
    for (const char* s : sans) {
        uint32_t move = san.ParseMove(model, Wide(s));
        if (!move) return false;
        model.MakeMove(move);
    }
    return true;
}

TEST_F(NotationTest, SymbolTextsHoldTheNotationCharacters) {
    // Entry i belongs to text 413 + i, so the order matters. The null entry is skipped, while an
    // empty string demands an empty text, as for the pawn, which has no letter.
    const char* expected[] = {"",  "x", "O-O", "O-O-O", "+", "#", nullptr, "a", "b", "c", "d", "e", "f",
                              "g", "h", "L",   "K",     "S", "",  "D",     "T", "-", "B", "K", "N", "",
                              "Q", "R", "B",   "K",     "N", "",  "Q",     "R", "=", "1", "2", "3", "4",
                              "5", "6", "7",   "8"};
    for (int i = 0; i <= 455 - 413; ++i) {
        if (!expected[i]) continue;
        EXPECT_EQ(expected[i], Narrow(g_pTexts->Get(413 + i))) << "text " << 413 + i;
    }
}

// Every legal move of many positions from played games: its text in every
// style parses back to that very move.
TEST_F(NotationTest, EveryLegalMoveRoundTripsInEveryStyle) {
    // This generator's output is laid down by the C++ standard, so the fixed seed gives the same
    // random numbers on every run and a failure can be repeated.
    std::mt19937 random(20261226);
    SanNotation sets[3] = {SanNotation(0), SanNotation(1), SanNotation(2)};
    CoordinateNotation coordinate;
    MoveNotation* styles[4] = {&sets[0], &sets[1], &sets[2], &coordinate};
    int positions = 0, checked = 0, mates = 0;
    for (int game = 0; game < 5; ++game) {
        BoardModel model;
        for (int ply = 0; ply < 90 && model.GameOverCode() == 0; ++ply) {
            std::vector<uint32_t> moves = LegalMoves(model);
            ASSERT_FALSE(moves.empty());
            ++positions;
            for (uint32_t move : moves) {
                for (MoveNotation* n : styles) {
                    std::string text = Format(model, *n, move);
                    // Compares the whole encoded move, so the captured piece and the promotion
                    // must come back right as well as the two squares.
                    ASSERT_EQ(move, n->ParseMove(model, Wide(text.c_str()))) << text << " game " << game;
                    ++checked;
                }
                model.MakeMove(move);
                // Works out mate without the notation: in check with no valid move left. The move
                // is undone before Format, which plays it again itself.
                bool mate = model.InCheck() && model.InitQuickValidMove() == 0;
                model.Undo();
                std::string san = Format(model, sets[2], move);
                EXPECT_EQ(mate, san.back() == '#') << san;
                if (mate) ++mates;
            }
            model.MakeMove(moves[random() % moves.size()]);
        }
    }
    // These lower limits keep the test from passing on hardly any positions. Each move counts once
    // per style, so 20000 checks are about 5000 moves.
    EXPECT_GT(positions, 200);
    EXPECT_GT(checked, 20000);
}

// Squares count from a1 as rank * 8 + file, so 57 is b8 and 51 is d7.
struct DisambiguationCase {
    const char* fen;
    int from, to;
    const char* san;
};

TEST_F(NotationTest, DisambiguationByFileRankOrBoth) {
    const DisambiguationCase cases[] = {
        // Knights on b8 and f6 both reach d7: the file.
        {"1n2k3/8/5n2/8/8/8/8/4K3 b - - 0 1", 57, 51, "Nbd7"},
        // Knights on b8 and b6: the rank.
        {"1n2k3/8/1n6/8/8/8/8/4K3 b - - 0 1", 57, 51, "N8d7"},
        // b8, b6 and f8: one shares the file, one the rank: both.
        {"1n2kn2/8/1n6/8/8/8/8/4K3 b - - 0 1", 57, 51, "Nb8d7"},
        // Only one rook can reach d1.
        {"4k3/8/8/8/8/8/8/R2K1R2 w - - 0 1", 0, 2, "Rc1"},
        {"4k3/8/8/8/8/8/8/R4RK1 w - - 0 1", 0, 3, "Rad1"},
        // A pawn capture carries its file; a push does not.
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 28, 35, "exd5"},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 28, 36, "e5"},
    };
    SanNotation san(2);
    for (const auto& c : cases) {
        BoardModel model;
        ASSERT_TRUE(model.LoadFen(c.fen)) << c.fen;
        uint32_t move = 0;
        // Built from squares and not from text, so the written form is judged without help from
        // the parser.
        model.CreateMove(c.from, c.to, 0, &move);
        ASSERT_NE(0u, move) << c.fen;
        EXPECT_EQ(c.san, Format(model, san, move)) << c.fen;
        EXPECT_EQ(move, san.ParseMove(model, Wide(c.san))) << c.san;
    }
}

TEST_F(NotationTest, EnPassantPromotionAndMarks) {
    SanNotation san(2);
    BoardModel model;
    ASSERT_TRUE(PlayMoves(model, {"e4", "d5", "e5", "f5"}));
    uint32_t ep = san.ParseMove(model, Wide("exf6"));
    ASSERT_NE(0u, ep);
    // Bits 16 to 23 hold the captured piece, here side 2 and type 1, a black pawn.
    EXPECT_EQ(0x21u, (ep >> 16) & 0xFF);  // the captured pawn, though f6 is empty
    EXPECT_EQ("exf6", Format(model, san, ep));

    BoardModel promo;
    ASSERT_TRUE(promo.LoadFen("3r3k/4P3/8/8/8/8/8/4K3 w - - 0 1"));
    uint32_t queen = san.ParseMove(promo, Wide("e8=Q+"));
    ASSERT_NE(0u, queen);
    // Bits 12 to 14 hold the promotion: 4 is a queen and 1 a knight.
    EXPECT_EQ(4u, (queen >> 12) & 7);
    // The queen on e8 checks the king on h8 along the rank, but the rook on d8 can take it, so the
    // mark is a plus and not a mate sign.
    EXPECT_EQ("e8=Q+", Format(promo, san, queen));
    uint32_t knight = san.ParseMove(promo, Wide("exd8=N"));
    ASSERT_NE(0u, knight);
    EXPECT_EQ(1u, (knight >> 12) & 7);
    EXPECT_EQ("exd8=N", Format(promo, san, knight));
    EXPECT_EQ(0u, san.ParseMove(promo, Wide("e8")));     // a promotion needs its piece
    EXPECT_EQ(0u, san.ParseMove(promo, Wide("e8=K")));

    // Fool's mate: the mate mark, and marks with annotations parse alike.
    BoardModel fool;
    ASSERT_TRUE(PlayMoves(fool, {"f3", "e5", "g4"}));
    uint32_t mate = san.ParseMove(fool, Wide("Qh4"));
    // The text parsed above has no mark, so the mate sign here comes from the position alone.
    EXPECT_EQ("Qh4#", Format(fool, san, mate));
    for (const char* text : {"Qh4#", "Qh4+", "Qh4!", "Qh4?!", "Qh4#!?", "Qh4+!!", "Qh4  "})
        EXPECT_EQ(mate, san.ParseMove(fool, Wide(text))) << text;
}

TEST_F(NotationTest, OnlyMateCarriesTheMateMark) {
    SanNotation san(2);
    BoardModel model;
    // Qf7 stalemates: an ending, but no mate and no check.
    ASSERT_TRUE(model.LoadFen("7k/8/6K1/8/8/8/5Q2/8 w - - 0 1"));
    uint32_t move = san.ParseMove(model, Wide("Qf7"));
    ASSERT_NE(0u, move);
    EXPECT_EQ("Qf7", Format(model, san, move));
    model.MakeMove(move);
    // The game is over with code 3 although nobody is in check. A mate mark based only on the game
    // having ended would be wrong here.
    EXPECT_EQ(3, model.GameOverCode());
}

TEST_F(NotationTest, CastlingWithMarksAndDigits) {
    SanNotation san(2);
    BoardModel model;
    // O-O puts the rook on f1, checking the king on f8.
    ASSERT_TRUE(model.LoadFen("5k2/8/8/8/8/8/8/R3K2R w KQ - 0 1"));
    uint32_t shortCastle = 0, longCastle = 0;
    // Castling is given as the king's own move: from e1, square 4, to g1, square 6, or to c1,
    // square 2.
    model.CreateMove(4, 6, 0, &shortCastle);
    model.CreateMove(4, 2, 0, &longCastle);
    ASSERT_NE(0u, shortCastle);
    ASSERT_NE(0u, longCastle);
    EXPECT_EQ("O-O+", Format(model, san, shortCastle));
    EXPECT_EQ("O-O-O", Format(model, san, longCastle));
    CoordinateNotation coordinate;
    EXPECT_EQ("O-O+", Format(model, coordinate, shortCastle));
    for (const char* text : {"O-O", "O-O+", "O-O#", "O-O!", "O-O+!?", "0-0", "0-0+"})
        EXPECT_EQ(shortCastle, san.ParseMove(model, Wide(text))) << text;
    for (const char* text : {"O-O-O", "0-0-0", "O-O-O?"})
        EXPECT_EQ(longCastle, san.ParseMove(model, Wide(text))) << text;
    // One pair too many must be refused and not read as castling long with something left over.
    EXPECT_EQ(0u, san.ParseMove(model, Wide("0-0-0-0")));

    BoardModel black;
    ASSERT_TRUE(black.LoadFen("r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1"));
    uint32_t blackShort = san.ParseMove(black, Wide("O-O"));
    // The low six bits hold the target square, and 62 is g8, so the same text means the black
    // king's move when black is to move.
    EXPECT_EQ(62u, blackShort & 63);
}

TEST_F(NotationTest, CoordinateFormAndItsLengthTest) {
    CoordinateNotation coordinate;
    BoardModel model;
    uint32_t e4 = coordinate.ParseMove(model, Wide("e2-e4"));
    ASSERT_NE(0u, e4);
    EXPECT_EQ("e2-e4", Format(model, coordinate, e4));
    EXPECT_EQ(e4, coordinate.ParseMove(model, Wide("e2-e4 ")));  // six characters
    // The separator is not held against the position: an "x" is accepted although e4 is empty.
    EXPECT_EQ(e4, coordinate.ParseMove(model, Wide("e2xe4")));

    BoardModel promo;
    ASSERT_TRUE(promo.LoadFen("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1"));
    uint32_t rook = coordinate.ParseMove(promo, Wide("b7-b8=R"));
    ASSERT_NE(0u, rook);
    // Promotion 3 is a rook, in the same numbering as the other notations use.
    EXPECT_EQ(3u, (rook >> 12) & 7);
    EXPECT_EQ("b7-b8=R", Format(promo, coordinate, rook));
    EXPECT_EQ(0u, coordinate.ParseMove(promo, Wide("b7-b8=")));  // the piece is missing
    EXPECT_EQ(0u, coordinate.ParseMove(promo, Wide("b7-b")));
}

TEST_F(NotationTest, MalformedTextsGiveNoMove) {
    SanNotation san(2);
    CoordinateNotation coordinate;
    BoardModel model;
    // Some of these are well formed but impossible from the start position: "Ke2" runs into the
    // own pawn, "O-O" is blocked, and "e4=Q" promotes short of the last rank.
    const char* texts[] = {"",     "x",   "e",   "e9",   "i4",    "Nz3",    "Nf",      "Ke2",  "Qxx",
                           "O-O",  "exd5", "Pe4", "Nb1c3x", "=Q",  "e4=Q",   "e2e4e4e4e4e4e4e4e4e4e4e4e4e4e4e4e4e4e4",
                           "Bb1c3", "\xff\xfe", "+", "!!"};
    for (const char* t : texts) {
        EXPECT_EQ(0u, san.ParseMove(model, Wide(t))) << t;
        EXPECT_EQ(0u, coordinate.ParseMove(model, Wide(t))) << t;
    }
    // The counterpart to "Nb1c3x" and "Bb1c3" above: the full origin is accepted when the named
    // piece really stands there and nothing is left over.
    EXPECT_NE(0u, san.ParseMove(model, Wide("Ng1f3")));  // a full origin is fine
}

TEST_F(NotationTest, MoveTextListRebuildsEveryVisibleMove) {
    BoardModel model;
    ASSERT_TRUE(PlayMoves(model, {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6"}));
    model.Undo();
    model.Undo();
    MoveTextList list;
    list.SetNotation(kNotationSanPgn);
    list.Rebuild(model);
    // Two of the six moves were undone, yet all six are listed, as undone moves still count as
    // visible.
    ASSERT_EQ(6, list.GetCount());
    EXPECT_EQ("Nf3", Narrow(list.Get(2)));
    EXPECT_EQ("a6", Narrow(list.Get(5)));
    // Rebuild leaves the game where it was, with four moves on the board.
    EXPECT_EQ(4, model.MoveNumber());
    list.RemoveLast();
    EXPECT_EQ(5, list.GetCount());
    // Index 5 is now past the end, and reading it gives an empty text.
    EXPECT_TRUE(list.Get(5).IsEmpty());

    list.SetNotation(kNotationCoordinate);
    list.Rebuild(model);
    EXPECT_EQ("g1-f3", Narrow(list.Get(2)));
    list.SetNotation(7);
    // An unknown style leaves the list without a notation. Rebuild then still makes one entry per
    // move, so the count stays 6, but the text is empty.
    EXPECT_EQ(nullptr, list.GetNotation());
    list.Rebuild(model);
    EXPECT_EQ(6, list.GetCount());
    EXPECT_TRUE(list.Get(0).IsEmpty());
}

TEST_F(NotationTest, PieceAndSquareHelpers) {
    SanNotation san(0);
    EXPECT_EQ(4, san.ParsePiece(Wide("Q")));
    EXPECT_EQ(1, san.ParsePiece(Wide("N")));
    // The numbers are promotion pieces, 1 for the knight up to 4 for the queen. A king cannot be
    // chosen, so it gives 0, as does an empty text.
    EXPECT_EQ(0, san.ParsePiece(Wide("K")));
    EXPECT_EQ(0, san.ParsePiece(Wide("")));
    EXPECT_EQ("R", Narrow(san.PieceText(3)));
    EXPECT_EQ("", Narrow(san.PieceText(6)));
    EXPECT_EQ(7, san.ParseRank(Wide("8")));
    // Valid ranks and files are 0 to 7, and 8 stands for none. A text of two characters is no file
    // either.
    EXPECT_EQ(8, san.ParseRank(Wide("9")));
    EXPECT_EQ(8, san.ParseFile(Wide("ab")));
    EXPECT_EQ("c3", Narrow(MoveNotation::SubstringNarrow(Wide("Nc3+"), 1, 2)));
    // A start beyond the end of the text gives an empty result.
    EXPECT_EQ("", Narrow(MoveNotation::SubstringNarrow(Wide("Nc3"), 5, 2)));
    SanNotation german(1);
    // The German letters share the same piece numbers, so "D" is 4 just as "Q" is in the set
    // above.
    EXPECT_EQ(4, german.ParsePiece(Wide("D")));
}

}  // namespace
