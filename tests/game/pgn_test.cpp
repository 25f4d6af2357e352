/*
 * Tests PGN text in both directions: PgnTokenizer splits it, PgnCodec reads it into a BoardModel
 * and PgnTags, and WriteGame turns a game back into text. Reading gives 1 for a whole first game
 * and 0 for a refusal. Most round trips compare games by their SAN move lists, which Moves
 * rebuilds from the board, so spelling differences in the source text drop out. Further tests
 * cover size and length limits, line ends, character sets, the shipped games, and a game held by a
 * live session.
 */
#include "game/pgn.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/board_model.h"
#include "support/text_util.h"
#include "test_texts.h"

namespace {

class PgnTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadGameTexts(); }

    // The length is passed explicitly, so the reader depends on the size and not on a terminating
    // zero. Without tags the same parse runs and the tag values are simply not kept.
    int32_t Read(const std::string& text, BoardModel& model, PgnTags* tags = nullptr) {
        return codec.ReadGame(text.data(), text.size(), model, tags);
    }

    PgnCodec codec;
};

using testtext::Narrow;

// The game's moves as SAN, from its start.
std::vector<std::string> Moves(BoardModel& model) {
    MoveTextList list;
    list.SetNotation(kNotationSanPgn);
    list.Rebuild(model);
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.GetCount(); ++i) out.push_back(Narrow(list.Get(i)));
    return out;
}

// Each move is followed by a space, the last one too, so expected strings end in a space.
std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& m : v) s += m + " ";
    return s;
}

TEST_F(PgnTest, TokenKinds) {
    struct Case {
        const char* text;
        std::vector<int> kinds;
    };
    // Comments and escaped lines give no token. A variation gives a single 6 however deeply it is
    // nested, so "(1. d4 (1. c4) d5)" adds one entry. An unclosed bracket gives 0, while an
    // unclosed brace runs silently to the end. The "%" in "50%" is not at the start of a line, so
    // e5 after it is still read.
    const Case cases[] = {
        {"[Event \"x\"] 1. e4 e5 1-0", {1, 2, 3, 3, 4, 8}},
        {"1.e4 e5 2.Nf3 *", {2, 3, 3, 2, 3, 4, 8}},
        {"12...Nf6 0-1", {2, 3, 4, 8}},
        {"1/2-1/2", {4, 8}},
        {"0-0 0-0-0 O-O+", {3, 3, 3, 8}},
        {"e4 $1 (1. d4 (1. c4) d5) {a comment} ; to the end\n%escape\n e5", {3, 5, 6, 3, 8}},
        {"{&\"program\"} e4", {7, 3, 8}},
        {"e4 & e5", {3, 0, 3, 8}},
        {"e4 (unclosed", {3, 0, 8}},
        {"e4 {unclosed", {3, 8}},
        {"e4 50% e5", {3, 2, 3, 8}},
        {"[Event \"a]b\"] e4", {1, 3, 8}},
    };
    for (const auto& c : cases) {
        PgnTokenizer tokens(c.text, strlen(c.text));
        std::vector<int> kinds;
        // The cap of 20 tokens ends the loop even if the tokenizer never reports the end.
        for (int i = 0; i < 20; ++i) {
            PgnToken t = tokens.Next();
            kinds.push_back(t.iKind);
            if (t.iKind == kPgnTokenEnd) break;
        }
        EXPECT_EQ(c.kinds, kinds) << c.text;
    }
}

TEST_F(PgnTest, TagsAreReadAndRepeatsRefused) {
    BoardModel model;
    PgnTags tags;
    // Tag names are matched without regard to case, and escaped quotes and backslashes are undone
    // in the value. Annotator has no slot to land in and must not make the read fail.
    ASSERT_EQ(1, Read("[event \"Club \\\"open\\\" \\\\ cup\"]\n[Round \"3\"]\n[Annotator \"x\"]\n"
                      "[White \"A [B]\"]\n[Black \"C\"]\n[Date \"1999.01.02\"]\n\n1. e4 *",
                      model, &tags));
    EXPECT_STREQ("Club \"open\" \\ cup", tags.Get(PgnTags::kEvent));
    EXPECT_STREQ("A [B]", tags.Get(PgnTags::kWhite));
    EXPECT_STREQ("1999.01.02", tags.Get(PgnTags::kDate));
    // A tag that is absent from the text gives null, not an empty string.
    EXPECT_EQ(nullptr, tags.Get(PgnTags::kSite));
    EXPECT_EQ(nullptr, tags.Get(PgnTags::kSpare));
    EXPECT_EQ(1, model.MoveNumber());

    // The second White tag makes the whole game unreadable; neither value is preferred.
    EXPECT_EQ(0, Read("[White \"A\"]\n[White \"B\"]\n1. e4 *", model, &tags));
    // The open quote hides the first "]", and after the line end no other "]" follows to close the
    // tag. The next case has no quotes at all.
    EXPECT_EQ(0, Read("[White \"A]\n1. e4 *", model, &tags));
    EXPECT_EQ(0, Read("[White A]\n1. e4 *", model, &tags));
}

TEST_F(PgnTest, RealWorldMovetextReadsLikeTheBareMoves) {
    const std::string bare = "1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. O-O Nf6 5. d3 O-O 1/2-1/2";
    // The same ten moves with glued numbers, nested variations, annotation marks, comments,
    // escaped lines and castling written with zeros. None of it may reach the move list.
    const std::string noisy =
        "% a line for some other program\n"
        "[Event \"Test\"]\n\n"
        "1.e4 {the king's pawn} e5 ; a comment to the end of the line\n"
        "2.Nf3! $1 Nc6 (2...d6 3.d4 (3.Bc4 Be7) exd4) 3.Bc4!? Bc5?! $6\n"
        "%another escaped line\n"
        "4.0-0 Nf6 5.d3 O-O 1/2-1/2\n";
    BoardModel a, b;
    ASSERT_EQ(1, Read(bare, a));
    ASSERT_EQ(1, Read(noisy, b));
    EXPECT_EQ(Moves(a), Moves(b));
    EXPECT_EQ(10u, Moves(b).size());

    // Castling that checks or mates, glued numbers after black's move.
    BoardModel c;
    ASSERT_TRUE(c.LoadFen("8/8/8/8/8/8/8/4K2R w K - 0 1") == false);  // no black king: refused
    // Castling puts the rook on f1 and checks the king on f8, so the "+" belongs to the move. In
    // the second set-up black moves first and the king has already gone to e8, so the rebuilt move
    // has no "+".
    ASSERT_EQ(1, Read("[Setup \"1\"]\n[FEN \"5k2/8/8/8/8/8/8/4K2R w K - 0 1\"]\n1.O-O+ Ke7 2.Re1+ 1-0", c));
    EXPECT_EQ("O-O+ Ke7 Re1+ ", Join(Moves(c)));
    ASSERT_EQ(1, Read("[Setup \"1\"]\n[FEN \"5k2/8/8/8/8/8/8/4K2R b K - 0 1\"]\n1...Ke8 2.0-0! Kd7 *", c));
    EXPECT_EQ("Ke8 O-O Kd7 ", Join(Moves(c)));
}

TEST_F(PgnTest, MalformedInputsAreRefused) {
    // Each entry is refused for a reason of its own. "{never closes *" is a case where the result
    // disappears inside the comment, so the game has no ending.
    const char* inputs[] = {
        "",
        "[",
        "[Event \"x\"",
        "1. e4 e5",                                // no result
        "1. e4 e5 2. Ke3 *",                       // illegal
        "1. e5 *",
        "1. e4 Nf6 2. Nf9 *",
        "1. e4 (1. d4 *",                          // variation never closes
        "1. e4 {never closes *",
        "1. e4 & *",
        "1. e4 e5 [Event \"next game\"] *",
        "[Setup \"1\"] 1. e4 *",                   // no FEN
        "[Setup \"2\"] 1. e4 *",
        "[Setup \"1\"][FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"] *",                           // no kings
        "[Setup \"1\"][FEN \"4k3/8/8/8/8/8/8/4K3 w - -\"] *",                            // malformed
        "[Setup \"1\"][FEN \"4k3/8/8/8/8/8/8/3KK3 w - - 0 1\"] *",                       // two kings
        "[Setup \"1\"][FEN \"qqqqkqqq/qqqqqqqq/qqqqqqqq/8/8/8/8/4K3 w - - 0 1\"] *",     // too many pieces
        "[Setup \"1\"][FEN \"4k3/8/8/8/8/8/8/4K2P w - - 0 1\"] *",                       // pawn on rank 1
        "1. exd5 *",
        "1. Nb1d2 *",
        "1. e4 e5 2. O-O *",
        "1. e4xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx *",
    };
    for (const char* input : inputs) {
        // A new board and new tags for each input, so nothing left by one refusal can cause the
        // next.
        BoardModel model;
        PgnTags tags;
        EXPECT_EQ(0, Read(input, model, &tags)) << input;
    }
}

TEST_F(PgnTest, RefusedSetUpIsNotPlayedOn) {
    BoardModel model;
    // A black king missing: the engine refuses the set-up, so no move is made.
    EXPECT_EQ(0, Read("[Setup \"1\"]\n[FEN \"8/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n1. e4 *", model));
    EXPECT_EQ(0, model.MoveNumber());
    // Seventeen white men.
    EXPECT_EQ(0, Read("[Setup \"1\"]\n[FEN \"4k3/8/8/NNNNNNNN/PPPPPPPP/8/8/4K3 w - - 0 1\"]\n1. Kd1 *", model));
    EXPECT_EQ(0, model.MoveNumber());
    // The same with sixteen reads.
    EXPECT_EQ(1, Read("[Setup \"1\"]\n[FEN \"4k3/8/8/NNNNNNN1/PPPPPPPP/8/8/4K3 w - - 0 1\"]\n1. Kd1 *", model));
}

// The knights go out and back every four plies, so the moves stay legal at any length. Three plies
// with "*" give "1. Nf3 Nf6 2. Ng1 *".
std::string Shuffle(int plies, const char* result) {
    static const char* cycle[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    std::string text;
    for (int i = 0; i < plies; ++i) {
        if (i % 2 == 0) text += std::to_string(i / 2 + 1) + ". ";
        text += cycle[i % 4];
        text += ' ';
    }
    return text + result;
}

TEST_F(PgnTest, GameLongerThanTheBoardHistoryIsRefused) {
    BoardModel model;
    // 999 plies is the longest game accepted, and 1000 is refused. The position repeats hundreds
    // of times on the way, so the reader must not stop at a repetition.
    ASSERT_EQ(1, Read(Shuffle(999, "*"), model));
    EXPECT_EQ(999, model.MoveNumber());
    EXPECT_EQ(0, Read(Shuffle(1000, "*"), model));
    EXPECT_EQ(0, Read(Shuffle(1200, "*"), model));
}

TEST_F(PgnTest, OnlyTheBoundedStartOfATextIsRead) {
    BoardModel model;
    std::string game = "1. e4 e5 *";
    // The comment fills the limit by itself, which puts the game beyond the part that is read.
    std::string padded = "{" + std::string(kPgnMaxGameBytes, 'x') + "} " + game;
    EXPECT_EQ(0, Read(padded, model));
    // Here the text is over the limit but the game comes first, so it reads normally.
    std::string trailing = game + "\n\n" + std::string(3 * kPgnMaxGameBytes, ' ');
    EXPECT_EQ(1, Read(trailing, model));
    // What follows the first game's result is ignored.
    EXPECT_EQ(1, Read(game + " 1. garbage ((((", model));
    EXPECT_EQ(2, model.MoveNumber());
}

struct Ending {
    const char* fen;  // null: the standard start
    std::vector<const char*> moves;
    int32_t result;   // the session's code; 0 the board's verdict
    const char* token;
    const char* lastMove;
};

PgnGameInfo Info(BoardModel* model, int32_t mode, int32_t result) {
    PgnGameInfo info;
    info.pModel = model;
    info.iGameMode = mode;
    // The quotes and the backslash have to be escaped in the tag, and the line break in the other
    // name must become a space, or the written tags would not read back.
    info.sWhiteName = String(u"Ann \"The Rook\" O\\Brien");
    info.sBlackName = String(u"Bob\nBlack");
    info.iResult = result;
    // Level and game number count from zero; in mode 3 they are written one higher, as round
    // "5.2".
    info.iLadderLevel = 4;
    info.iGameNumber = 1;
    return info;
}

TEST_F(PgnTest, EveryEndingWritesItsTokenAndReadsBack) {
    // With result 0 the token follows the board: a mate gives the winner's score, while stalemate
    // and bare kings give a draw. The other codes settle a game that the board still regards as
    // open, so 9 and 11 give "0-1", 10 and 12 give "1-0", and 13 gives a draw.
    const Ending endings[] = {
        {nullptr, {"f3", "e5", "g4", "Qh4"}, 0, "0-1", "Qh4#"},
        {"7k/8/6K1/8/8/8/5Q2/8 w - - 0 1", {"Qf7"}, 0, "1/2-1/2", "Qf7"},
        {nullptr, {"e4", "e5", "Qh5", "Nc6", "Bc4", "Nf6", "Qxf7"}, 0, "1-0", "Qxf7#"},
        {nullptr, {"e4", "e5"}, 9, "0-1", "e5"},   // white resigned
        {nullptr, {"e4", "e5"}, 10, "1-0", "e5"},  // black resigned
        {nullptr, {"e4", "e5"}, 11, "0-1", "e5"},  // white's time ran out
        {nullptr, {"e4", "e5"}, 12, "1-0", "e5"},
        {nullptr, {"e4", "e5"}, 13, "1/2-1/2", "e5"},
        {nullptr, {"e4", "e5"}, 0, "*", "e5"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", {}, 0, "1/2-1/2", nullptr},
    };
    SanNotation san(2);
    for (const auto& e : endings) {
        BoardModel model;
        if (e.fen) {
            ASSERT_TRUE(model.LoadFen(e.fen));
        }
        for (const char* m : e.moves) {
            uint32_t move = san.ParseMove(model, String(m));
            // A move that can't be read comes back as 0, which must not be passed to MakeMove.
            ASSERT_NE(0u, move) << m;
            model.MakeMove(move);
        }
        std::string text;
        codec.WriteGame(Info(&model, 0, e.result), &text);
        const std::string tail = std::string(" ") + e.token;
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(e.token, text.substr(text.size() - strlen(e.token))) << text;
        EXPECT_NE(std::string::npos, text.find(std::string("[RESULT \"") + e.token + "\"]")) << text;
        if (e.lastMove) {
            EXPECT_NE(std::string::npos, text.find(std::string(e.lastMove) + " " + e.token)) << text;
        }
        // "#" only where a side is mated.
        int32_t code = model.GameOverCode();
        // Codes 1 and 2 are the two mates. A stalemate or a resignation must not leave a "#"
        // anywhere in the text.
        EXPECT_EQ(code == 1 || code == 2, text.find('#') != std::string::npos) << text;

        BoardModel back;
        PgnTags tags;
        ASSERT_EQ(1, Read(text, back, &tags)) << text;
        EXPECT_EQ(Moves(model), Moves(back));
        // A resignation or a lost clock is stored only in the result token. The board read back
        // therefore reports the same code as the original, which is 0 for those games.
        EXPECT_EQ(code, back.GameOverCode());
        EXPECT_STREQ("Ann \"The Rook\" O\\Brien", tags.Get(PgnTags::kWhite));
        EXPECT_STREQ("Bob Black", tags.Get(PgnTags::kBlack));
        EXPECT_STREQ(e.token, tags.Get(PgnTags::kResult));
        EXPECT_EQ(PgnCodec::MakeStartFen(model), PgnCodec::MakeStartFen(back));
    }
}

TEST_F(PgnTest, WriterTagsAndSetUpLines) {
    BoardModel model;
    std::string text;
    codec.WriteGame(Info(&model, 3, 0), &text);
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> names;
    while (std::getline(lines, line) && !line.empty()) names.push_back(line.substr(0, line.find(' ')));
    // The order of the seven tags is part of the check. The blank line after them ends the loop
    // above, so the movetext is not collected.
    EXPECT_EQ((std::vector<std::string>{"[EVENT", "[SITE", "[DATE", "[ROUND", "[WHITE", "[BLACK", "[RESULT"}),
              names);
    EXPECT_NE(std::string::npos, text.find("[EVENT \"Boardwise championship\"]\n"));
    EXPECT_NE(std::string::npos, text.find("[SITE \"Chess club\"]\n"));
    EXPECT_NE(std::string::npos, text.find("[ROUND \"5.2\"]\n"));
    // A game from the standard start has no SETUP or FEN line.
    EXPECT_EQ(std::string::npos, text.find("SETUP"));
    // With no moves, the result token alone follows the two blank lines.
    EXPECT_NE(std::string::npos, text.find("[RESULT \"*\"]\n\n\n*"));

    // A set-up game: SETUP 1, then its FEN with the e3 target.
    BoardModel setUp;
    // Black's pawn on e4 can take on d3, and the position below mirrors it with e3. The en passant
    // square has to survive in both.
    ASSERT_TRUE(setUp.LoadFen("4k3/3p4/8/8/3Pp3/8/8/4K3 b - d3 0 1"));
    std::string fen = PgnCodec::MakeStartFen(setUp);
    EXPECT_EQ("4k3/3p4/8/8/3Pp3/8/8/4K3 b - d3 0 1", fen);
    BoardModel e3;
    ASSERT_TRUE(e3.LoadFen("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1"));
    EXPECT_EQ("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", PgnCodec::MakeStartFen(e3));
    std::string out;
    codec.WriteGame(Info(&e3, 1, 0), &out);
    EXPECT_NE(std::string::npos, out.find("[SETUP \"1\"]\n[FEN \"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1\"]\n\n"));
    // Mode 1 has no round number and writes a dash.
    EXPECT_NE(std::string::npos, out.find("[ROUND \"-\"]"));

    // The start FEN after moves still names the start, and the model stays put.
    SanNotation san(2);
    uint32_t move = san.ParseMove(model, String("Nf3"));
    model.MakeMove(move);
    // MakeStartFen describes where the game began, not the current position, so it must look
    // behind the move just made without taking it back from the caller's board.
    EXPECT_EQ(kStartPositionFen, PgnCodec::MakeStartFen(model));
    EXPECT_EQ(1, model.MoveNumber());
}

TEST_F(PgnTest, LongMovetextIsWrapped) {
    BoardModel model;
    ASSERT_EQ(1, Read(Shuffle(40, "*"), model));
    std::string text;
    codec.WriteGame(Info(&model, 0, 0), &text);
    // Two blank lines part the tags from the moves, so three line feeds in a row mark where the
    // movetext starts.
    std::string movetext = text.substr(text.find("\n\n\n") + 3);
    std::istringstream lines(movetext);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        int counted = 0;
        // The limit of 80 counts characters other than spaces, so a line may be longer than 80 in
        // total.
        for (char c : line) counted += c != ' ';
        EXPECT_LE(counted, 80) << line;
    }
    // Forty moves of three characters, their numbers and the result come to 172 characters without
    // spaces, which can't fit on two lines of 80.
    EXPECT_GE(count, 3);
    BoardModel back;
    ASSERT_EQ(1, Read(text, back));
    EXPECT_EQ(40, back.MoveNumber());
}

TEST_F(PgnTest, WideTextIsReadNarrow) {
    BoardModel model;
    PgnTags tags;
    // The wide text is narrowed to one byte per character, so the accented letter arrives as the
    // single byte E9.
    ASSERT_EQ(1, codec.ReadGame(String(u"[White \"Jos\u00e9\"]\n1. d4 d5 1-0"), model, &tags));
    EXPECT_STREQ("Jos\xe9", tags.Get(PgnTags::kWhite));
}

// Every line end the reader meets, old Mac CR, LF and CRLF, ends a
// semicolon comment, a '%' line and a stray quote in a tag alike.
TEST_F(PgnTest, EveryKindOfLineEndEndsCommentsEscapesAndStrayQuotes) {
    // The comment after "1. e4" would swallow black's reply if its line end were missed, and the
    // "%" line would swallow the first move.
    const std::vector<std::string> lines = {
        "[Event \"Club night]",  // a stray quote, closed by its line end
        "[Site \"Hall\"]",
        "[White \"Ann\"]",
        "% a line for programs",
        "1. e4 ; the king's pawn",
        "e5 2. Nf3 ; and a reply",
        "Nc6 1-0",
    };
    for (const char* end : {"\n", "\r", "\r\n"}) {
        std::string text;
        for (const std::string& line : lines) text += line + end;
        BoardModel model;
        PgnTags tags;
        // The line end is printed as a number because the character itself would garble the
        // message. CR and CRLF both show as 13.
        ASSERT_EQ(1, Read(text, model, &tags)) << "line end " << int(end[0]);
        EXPECT_EQ(Moves(model), (std::vector<std::string>{"e4", "e5", "Nf3", "Nc6"})) << int(end[0]);
        EXPECT_STREQ("Ann", tags.Get(PgnTags::kWhite)) << int(end[0]);
        // The stray quote's tag runs on to the next ']' and takes the
        // next line into its value, as with any line end.
        EXPECT_EQ(std::string("Club night]") + end + "[Site ", tags.Get(PgnTags::kEvent)) << int(end[0]);
        // The Site line was used up inside the Event value, so no Site tag is left to be found.
        EXPECT_EQ(nullptr, tags.Get(PgnTags::kSite));
    }
}

// A UTF-8 file's names come out as Latin-1 where Latin-1 has the letter;
// a letter it lacks keeps its bytes; a file that is not UTF-8 is read byte
// for byte.
TEST_F(PgnTest, Utf8TextIsReadAsLatin1WhereLatin1HoldsIt) {
    const struct {
        const char* name;
        std::string text;
        const char* white;
        const char* black;
    } cases[] = {
        {"UTF-8", "[White \"M\xC3\xBCller\"]\n[Black \"Jos\xC3\xA9\"]\n1. e4 1-0", "M\xFCller", "Jos\xE9"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[White \"M\xC3\xBCller\"]\n1. e4 1-0", "M\xFCller", nullptr},
        {"a letter beyond Latin-1", "[White \"\xC5\x81ukasz\"]\n[Black \"G\xC3\xB6tz\"]\n1. e4 1-0", "\xC5\x81ukasz", "G\xF6tz"},
        {"Latin-1", "[White \"M\xFCller\"]\n[Black \"G\xC3\xB6tz\"]\n1. e4 1-0", "M\xFCller", "G\xC3\xB6tz"},
        {"an overlong form is not UTF-8", "[White \"\xC0\xAF\xC3\xBC\"]\n1. e4 1-0", "\xC0\xAF\xC3\xBC", nullptr},
        {"a surrogate is not UTF-8", "[White \"\xED\xA0\x80\xC3\xBC\"]\n1. e4 1-0", "\xED\xA0\x80\xC3\xBC", nullptr},
        {"ASCII", "[White \"Ann\"]\n1. e4 1-0", "Ann", nullptr},
    };
    for (const auto& c : cases) {
        BoardModel model;
        PgnTags tags;
        ASSERT_EQ(1, Read(c.text, model, &tags)) << c.name;
        EXPECT_STREQ(c.white, tags.Get(PgnTags::kWhite)) << c.name;
        if (c.black) {
            EXPECT_STREQ(c.black, tags.Get(PgnTags::kBlack)) << c.name;
        }
    }
    // A sequence cut by the end of the text does not make it something else.
    BoardModel model;
    PgnTags tags;
    // The cut sequence comes after the result, and the name before it must still be converted as
    // UTF-8.
    ASSERT_EQ(1, Read("[White \"M\xC3\xBCller\"]\n1. e4 1-0 {\xE2\x82", model, &tags));
    EXPECT_STREQ("M\xFCller", tags.Get(PgnTags::kWhite));
}

// Splits a collection into its games (each starts at an "[Event" line).
std::vector<std::string> SplitGames(const std::string& text) {
    std::vector<std::string> games;
    size_t at = text.find("[Event");
    while (at != std::string::npos) {
        size_t next = text.find("\n[Event", at + 1);
        games.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
        at = next == std::string::npos ? next : next + 1;
    }
    return games;
}

// The fuzzer's long seeds (comments, variations and NAGs after every move,
// each kind of line end, a UTF-8 name) are whole games, so that it starts
// from inputs that reach the end of the movetext.
TEST_F(PgnTest, TheFuzzersLongSeedsReadToTheirResult) {
    const std::string folder = std::string(BW_TEST_DATA) + "/../../fuzz/corpus/pgn_reader";
    int seen = 0;
    for (const char* name : {"long_annotated.pgn", "long_crlf_utf8.pgn", "long_mac_cr.pgn"}) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        // A file that can't be opened gives an empty string, so this check catches a missing seed
        // as well as a short one.
        ASSERT_GT(all.str().size(), 3000u) << name;
        BoardModel model;
        PgnTags tags;
        ASSERT_EQ(1, Read(all.str(), model, &tags)) << name;
        // Well past the opening, so the reader has worked through long movetext and not just the
        // tags.
        EXPECT_GT(model.MoveNumber(), 40) << name;
        ++seen;
    }
    EXPECT_EQ(seen, 3);
}

TEST_F(PgnTest, EveryHistoricGameReplaysToItsResult) {
    std::string folder = TestAssetsFolder() + "/historic games";
    DIR* dir = opendir(folder.c_str());
    ASSERT_NE(nullptr, dir) << folder;
    int files = 0, games = 0, mates = 0;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // The length is tested first, because size() - 4 would wrap around for the "." and ".."
        // entries.
        if (name.size() < 4 || name.substr(name.size() - 4) != ".pgn") continue;
        ++files;
        std::ifstream in(folder + "/" + name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        int index = 0;
        // The game library opens the first game of a file: one game a file.
        EXPECT_EQ(1u, SplitGames(all.str()).size()) << name;
        for (const std::string& game : SplitGames(all.str())) {
            ++games;
            ++index;
            SCOPED_TRACE(name + " game " + std::to_string(index));
            BoardModel model;
            PgnTags tags;
            ASSERT_EQ(1, Read(game, model, &tags));
            ASSERT_NE(nullptr, tags.Get(PgnTags::kResult));
            std::string result = tags.Get(PgnTags::kResult);
            // The movetext ends with the same result.
            std::string trimmed = game.substr(0, game.find_last_not_of(" \r\n") + 1);
            EXPECT_EQ(result, trimmed.substr(trimmed.size() - result.size()));
            EXPECT_GT(model.MoveNumber(), 0);
            int32_t code = model.GameOverCode();
            std::vector<std::string> moves = Moves(model);
            bool mated = trimmed.find('#') != std::string::npos;
            // The "#" in the source and the one worked out from the board must agree: a mate found
            // only by one of them is an error.
            EXPECT_EQ(mated, !moves.empty() && moves.back().back() == '#');
            if (mated) {
                ++mates;
                // Code 1 means white has mated and code 2 black.
                EXPECT_EQ(result == "1-0" ? 1 : 2, code);
            } else if (result == "1/2-1/2") {
                // A draw by agreement leaves the board at 0; codes 3 to 6 are the draws it finds
                // for itself.
                EXPECT_TRUE(code == 0 || (code >= 3 && code <= 6));
            } else {
                EXPECT_EQ(0, code);  // a resignation: the game was still going
            }
            // Written back and read again, it is the same game.
            std::string text;
            // Result 0 leaves the token to the board, so a game that ended by resignation is
            // written with "*". That still reads as a complete game, and only the moves are
            // compared.
            codec.WriteGame(Info(&model, 7, 0), &text);
            BoardModel again;
            ASSERT_EQ(1, Read(text, again));
            EXPECT_EQ(moves, Moves(again));
        }
    }
    closedir(dir);
    // One game in each of the 31 files, so the two totals must match.
    EXPECT_EQ(31, files);
    EXPECT_EQ(31, games);
    EXPECT_GT(mates, 0);
}

}  // namespace

#include "game/game_session.h"
#include "game/players.h"

namespace {

TEST_F(PgnTest, SessionGameIsWrittenWithItsPlayersModeAndResult) {
    // Declared before the session, which is given its address, so the settings outlive it.
    GameSettings settings;
    settings.iWhiteType = kPlayerViewer;
    settings.iBlackType = kPlayerViewer;
    settings.iGameMode = 3;
    settings.iLadderLevel = 0;
    settings.iGameNumber = 2;
    GameSession session(&settings);
    session.CreatePlayers();
    ASSERT_NE(nullptr, session.pWhitePlayer);
    // The casts hold because both player types were set to kPlayerViewer before CreatePlayers ran.
    static_cast<ViewerPlayer*>(session.pWhitePlayer)->SetName(String(u"Morphy, Paul"));
    static_cast<ViewerPlayer*>(session.pBlackPlayer)->SetName(String(u"Duke"));
    // The text is read straight into the session's own board, so the later write takes its moves
    // from there.
    ASSERT_EQ(1, Read("1. e4 e5 *", session.Board()));

    std::string text;
    // The board is still open after two moves, so the "1-0" can only come from the code passed
    // here. The names come from the players, and the round from level 0 and game 2, each raised by
    // one to "1.3".
    codec.WriteGame(session, &text, 10);  // black resigned
    EXPECT_NE(std::string::npos, text.find("[WHITE \"Morphy, Paul\"]"));
    EXPECT_NE(std::string::npos, text.find("[BLACK \"Duke\"]"));
    EXPECT_NE(std::string::npos, text.find("[ROUND \"1.3\"]"));
    EXPECT_NE(std::string::npos, text.find("[RESULT \"1-0\"]"));
    EXPECT_EQ("1. e4 e5 1-0", text.substr(text.size() - 12));

    MoveTextList list;
    list.SetNotation(kNotationCoordinate);
    // The same move list can be filled from a session. Entry 1 is black's first move, written here
    // with both squares.
    list.RebuildFromSession(session);
    ASSERT_EQ(2, list.GetCount());
    EXPECT_EQ("e7-e5", Narrow(list.Get(1)));
}

}  // namespace
