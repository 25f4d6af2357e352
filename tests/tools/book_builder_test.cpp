/*
 * Tests how opening lines in PGN text become a binary book that the engine can play from. Single
 * moves in SAN are matched against positions first, then whole texts are read into lines, and then
 * the lines are built into book bytes. The fixture hands those bytes to the host as an in-memory
 * book and opens it, after which lookups by position key are compared with the lines the book came
 * from. The open book, the host's backend and the engine clock are global, so the fixture puts
 * them back after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/book.h"
#include "engine/book_files.h"
#include "engine/engine.h"
#include "tools/common/engine_fen.h"
#include "engine/host.h"
#include "engine/makemove.h"
#include "tools/packer/book_builder.h"

namespace {

const std::string kBooks = std::string(BW_TEST_DATA) + "/books/";
const std::string kOpenings = std::string(BW_TEST_DATA) + "/../../assets/openings/";

// Owns one engine board and frees it at the end of the scope, also when a failed ASSERT leaves the
// test early. The tests use a new one straight away as the start position.
struct Board {
  EngineBoard* p = NewBoard();
  ~Board() { DeleteBoard(p); }
};

// The order of a directory listing is not specified, so the paths are sorted to feed the builder
// the same way on every machine.
std::vector<std::string> PgnFilesIn(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".pgn") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// Binary mode keeps the line ends as they are. A file that cannot be read gives an empty string,
// not an error.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a file straight into lines, so that the tests have the moves and keys to hold against the
// built book. A parse error fails the test with the reader's own message.
std::vector<BookLine> Lines(const std::string& path) {
  std::vector<BookLine> lines;
  std::string error;
  EXPECT_TRUE(ReadBookLines(ReadText(path), path, lines, error)) << error;
  return lines;
}

// Little-endian. The top byte is made unsigned before the shift, because 0x80 or more shifted by
// 24 does not fit a signed int.
uint32_t LoadU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

class BookBuilderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The book is closed while its backend is still in place, and only then is the backend taken
    // away. The clock goes back to 0 because some tests move it between lookups.
    BookClose();
    HostSetBookBackend(nullptr);
    g_iEngineTimeMs = 0;
  }
  // Builds the book from the files and opens it as "t".
  void BuildAndOpen(const std::vector<std::string>& files) {
    std::string error;
    ASSERT_TRUE(BuildBook(files, book_, error)) << error;
    // The bytes live in a fixture member, not in a local, so they are still there for the lookups
    // a test makes after this returns.
    HostSetMemoryBooks(book_.data(), static_cast<uint32_t>(book_.size()), nullptr, 0);
    ASSERT_EQ(0, BookOpenFile("t"));
  }
  // The record count is stored in the header at byte 60.
  int32_t Count() const { return static_cast<int32_t>(LoadU32(book_.data() + 60)); }
  // Records are 32 bytes each and follow the header without gaps. The index is not checked, so it
  // must be from 0 to Count() - 1; the -1 of a failed FindBookRecord must not get here.
  BookRecord RecordAt(int32_t i) const { return DecodeBookRecord(book_.data() + kBookHeaderBytes + 32 * i); }

  std::vector<uint8_t> book_;
};

TEST(SanTest, MatchesTheOneLegalMoveNamed) {
  // The squares and the promotion are what the parsed move must hold; promotion 0 means none.
  struct Case { const char* fen; const char* san; const char* from; const char* to; uint32_t promotion; };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e4", "e2", "e4", 0},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Nf3", "g1", "f3", 0},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Nf3!?", "g1", "f3", 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O", "e1", "g1", 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "0-0-0", "e1", "c1", 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O-O+", "e8", "c8", 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O", "e8", "g8", 0},
      {"3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8=Q+", "e7", "e8", kPromoteQueen},
      {"3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8N", "e7", "e8", kPromoteKnight},
      {"3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1", "exd8=R", "e7", "d8", kPromoteRook},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "e5", "d6", 0},
      {"4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", "Nbd2", "b1", "d2", 0},
      {"4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", "Nfd2", "f1", "d2", 0},
      {"4k3/8/8/8/R7/8/8/R3K3 w - - 0 1", "R1a2", "a1", "a2", 0},
      {"4k3/8/8/8/R7/8/8/R3K3 w - - 0 1", "R4a3", "a4", "a3", 0},
      {"1k6/8/8/8/7Q/8/8/K3Q2Q w - - 0 1", "Qh4e4", "h4", "e4", 0},
      {"1k6/8/8/8/7Q/8/8/K3Q2Q w - - 0 1", "Qee4", "e1", "e4", 0},
      {"4k3/4p3/8/8/7Q/8/8/K6Q w - - 0 1", "Qh4xe7+", "h4", "e7", 0},
  };
  // One board serves all the cases, as SetFen sets up the whole position anew. It has to succeed,
  // or the move would be matched against the wrong position.
  Board b;
  for (const Case& c : cases) {
    ASSERT_EQ(0, SetFen(b.p, c.fen)) << c.fen;
    const uint32_t m = ParseSanMove(b.p, c.san);
    EXPECT_EQ(static_cast<uint32_t>(Sq(c.from)), MoveOrigin(m)) << c.san;
    EXPECT_EQ(static_cast<uint32_t>(Sq(c.to)), MoveTarget(m)) << c.san;
    EXPECT_EQ(c.promotion, MovePromotion(m)) << c.san;
  }
}

// Each text must come back as move 0, the parser's sign for no match. That covers moves the rules
// forbid, texts that fit two pieces, and texts that are not moves at all.
TEST(SanTest, RejectsIllegalAmbiguousAndMalformedText) {
  struct Case { const char* fen; const char* san; };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e5"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Nf6"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "O-O"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Nxf3"},   // capture mark on a quiet move
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e4=Q"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Zf3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "+"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e9"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "xyzNf3"},
      {"4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", "Nd2"},        // two knights reach d2
      {"1k6/8/8/8/7Q/8/8/K3Q2Q w - - 0 1", "Q1e4"},       // e1 and h1
      {"1k6/8/8/8/7Q/8/8/K3Q2Q w - - 0 1", "Qhe4"},       // h4 and h1
      {"3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8"},        // promotion missing
      {"3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8=K"},
      {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "Kd1"},          // into check
      {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", "O-O"},       // no castle rights
  };
  Board b;
  for (const Case& c : cases) {
    // Checked first, since a position that failed to load could make the parser refuse the text
    // for the wrong reason.
    ASSERT_EQ(0, SetFen(b.p, c.fen)) << c.fen;
    EXPECT_EQ(0u, ParseSanMove(b.p, c.san)) << c.san;
  }
}

TEST_F(BookBuilderTest, HeaderAndRecordsAreInTheBookLayout) {
  std::string error;
  ASSERT_TRUE(BuildBook({kBooks + "tiny.pgn"}, book_, error)) << error;
  ASSERT_GE(book_.size(), static_cast<size_t>(kBookHeaderBytes));
  // Four bytes are compared, so the zero that ends the version text is part of the check.
  EXPECT_EQ(0, std::memcmp(book_.data(), "0.3", 4));
  EXPECT_STREQ(kBookBuilderCreation, reinterpret_cast<const char*>(book_.data() + 32));
  // 6 + 7 new + 11 positions: the third move of the second line transposes.
  EXPECT_EQ(24, Count());
  EXPECT_EQ(11, static_cast<int32_t>(LoadU32(book_.data() + 64)));
  // Nothing may follow the last record: the size is the header plus 32 bytes for each one.
  EXPECT_EQ(book_.size(), static_cast<size_t>(kBookHeaderBytes + 32 * Count()));
  for (int32_t i = 0; i < Count(); ++i) {
    const BookRecord r = RecordAt(i);
    if (i > 0) {
      EXPECT_LT(RecordAt(i - 1).uKey, r.uKey) << i;   // sorted, unsigned, one per key
    }
    EXPECT_EQ(kBookBuilderWeight, r.uWeight);
    EXPECT_EQ(0u, r.uKind);
    // iUnread holds the total number of games, so it must equal the sum of the three results.
    EXPECT_EQ(r.iUnread, r.iWhiteWins + r.iBlackWins + r.iDraws);
  }
}

TEST_F(BookBuilderTest, EveryPositionOfTheLinesIsFoundAndSummed) {
  BuildAndOpen({kBooks + "tiny.pgn"});
  const std::vector<BookLine> lines = Lines(kBooks + "tiny.pgn");
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ(kLineWhiteWins, lines[0].eResult);
  EXPECT_EQ(kLineDraw, lines[1].eResult);
  EXPECT_EQ(kLineBlackWins, lines[2].eResult);
  // iLine is the line of the file where the game starts, counted from 1.
  EXPECT_EQ(1, lines[0].iLine);
  EXPECT_EQ(6, lines[1].iLine);
  EXPECT_EQ(12, lines[2].iLine);
  Board b;
  for (const BookLine& line : lines) {
    NewGame(b.p);
    // No record for the start position itself.
    EXPECT_EQ(-1, FindBookRecord(b.p, 0, Count()));
    for (size_t i = 0; i < line.moves.size(); ++i) {
      MakeMove(b.p, line.moves[i]);
      // keys[i] is the key after moves[i] has been made, not before it, so the move comes first.
      ASSERT_EQ(line.keys[i], *b.p->pKey);
      const int32_t index = FindBookRecord(b.p, 0, Count());
      // An ASSERT, because the next line would otherwise use -1 as a record index.
      ASSERT_GE(index, 0) << line.iLine << " ply " << i;
      EXPECT_EQ(*b.p->pKey, RecordAt(index).uKey);
    }
  }
  // After 1. e4: the first two lines, one won by White, one drawn.
  NewGame(b.p);
  MakeMove(b.p, CreateMove(b.p, Sq("e2"), Sq("e4"), 0));
  BookRecord r = RecordAt(FindBookRecord(b.p, 0, Count()));
  EXPECT_EQ(1, r.iWhiteWins);
  EXPECT_EQ(0, r.iBlackWins);
  EXPECT_EQ(1, r.iDraws);
  // After 1. d4: the third line only.
  NewGame(b.p);
  MakeMove(b.p, CreateMove(b.p, Sq("d2"), Sq("d4"), 0));
  r = RecordAt(FindBookRecord(b.p, 0, Count()));
  EXPECT_EQ(0, r.iWhiteWins);
  EXPECT_EQ(1, r.iBlackWins);
  EXPECT_EQ(0, r.iDraws);
  // Off the lines.
  const char* const offLine[][2] = {{"a2", "a3"}, {"g1", "f3"}};
  for (const auto& fromTo : offLine) {
    NewGame(b.p);
    MakeMove(b.p, CreateMove(b.p, Sq(fromTo[0]), Sq(fromTo[1]), 0));
    EXPECT_EQ(-1, FindBookRecord(b.p, 0, Count())) << fromTo[0];
  }
}

TEST_F(BookBuilderTest, TranspositionsMergeIntoOneRecord) {
  BuildAndOpen({kBooks + "tiny.pgn"});
  const std::vector<BookLine> lines = Lines(kBooks + "tiny.pgn");
  // 1. e4 e5 2. Nf3 Nc6 3. Bc4 and 1. e4 e5 2. Bc4 Nc6 3. Nf3.
  ASSERT_EQ(lines[0].keys[4], lines[1].keys[4]);
  int32_t same = 0;
  // Each comparison adds 0 or 1, so a second record with the same key would show up as 2.
  for (int32_t i = 0; i < Count(); ++i) same += RecordAt(i).uKey == lines[0].keys[4];
  EXPECT_EQ(1, same);
  Board b;
  // Goes there by the second line's moves, yet the record found must hold the results of both
  // lines: two games, one White win and one draw.
  for (int k = 0; k < 5; ++k) MakeMove(b.p, lines[1].moves[k]);
  const BookRecord r = RecordAt(FindBookRecord(b.p, 0, Count()));
  EXPECT_EQ(2, r.iUnread);
  EXPECT_EQ(1, r.iWhiteWins);
  EXPECT_EQ(1, r.iDraws);
  // The positions before it differ and keep their own records.
  EXPECT_NE(lines[0].keys[2], lines[1].keys[2]);
}

TEST_F(BookBuilderTest, LookupsPlayTheLinesByTheirResults) {
  BuildAndOpen({kBooks + "tiny.pgn"});
  Board b;
  // White: 1. e4 (1 win, 1 draw: 2 * (2 + 1) = 6) against 1. d4 (a black win: 0).
  const uint32_t e4 = CreateMove(b.p, Sq("e2"), Sq("e4"), 0);
  // The clock is moved between lookups so that a choice that depends on it gets many chances to go
  // wrong. With 6 against 0, d4 must never come up.
  for (int i = 0; i < 50; ++i) {
    g_iEngineTimeMs = i * 10;
    EXPECT_EQ(e4, BookLookup(b.p));
  }
  // Black after 1. d4: only d5, which Black won.
  MakeMove(b.p, CreateMove(b.p, Sq("d2"), Sq("d4"), 0));
  EXPECT_EQ(CreateMove(b.p, Sq("d7"), Sq("d5"), 0), BookLookup(b.p));
  // Out of the book.
  MakeMove(b.p, CreateMove(b.p, Sq("h7"), Sq("h6"), 0));
  // 0 means that the book has no move here: no line answers 1. d4 with h6.
  EXPECT_EQ(0u, BookLookup(b.p));
}

TEST_F(BookBuilderTest, IllegalMoveIsRejectedWithFileAndLine) {
  std::string error;
  // Starts with stale bytes, so that the empty check below proves that a failed build clears the
  // output.
  book_.assign(10, 1);
  // The good file comes first, so its lines have been given as input and still must not leave a
  // partial book.
  EXPECT_FALSE(BuildBook({kBooks + "tiny.pgn", kBooks + "illegal.pgn"}, book_, error));
  EXPECT_TRUE(book_.empty());
  // Errors begin with the file and the line, and quote the offending move as it was written.
  EXPECT_NE(std::string::npos, error.find("illegal.pgn:10:")) << error;
  EXPECT_NE(std::string::npos, error.find("\"Nf3\"")) << error;
}

TEST_F(BookBuilderTest, BrokenInputGetsAClearError) {
  struct Case { const char* text; const char* expect; };
  const Case cases[] = {
      {"[Result \"1-0\"]\n\n1. e4 e5 0-1\n", "t.pgn:3: result 0-1 differs"},
      {"[Result \"1/2-1/2\"]\n\n1. e4 (1. d4) e5 1/2-1/2\n", "t.pgn:3: variations"},
      {"[Result \"1/2-1/2\"]\n\n1. e4 {never closed\n e5\n", "t.pgn:3: comment"},
      {"[Result \"1/2-1/2\"\n1. e4\n", "t.pgn:1: tag"},
      {"[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n1. e4\n", "t.pgn:1: lines must start"},
      {"\n\n1. e4 e5 2. Ke3\n", "t.pgn:3: illegal or ambiguous move \"Ke3\" at move 2."},
      {"1. e4 e5 2. Nf3 Nf6 3. Nxe5 Qe7 4. Nf3 Qxe4+ 5. Kd1\n", "t.pgn:1: illegal or ambiguous move \"Kd1\""},
      {"1. e4 77 e5\n", "t.pgn:1: unreadable token \"77\""},
      {"[Result \"2-0\"]\n1. e4 *\n", "t.pgn:1: unreadable Result"},
  };
  for (const Case& c : cases) {
    std::vector<BookLine> lines;
    std::string error;
    EXPECT_FALSE(ReadBookLines(c.text, "t.pgn", lines, error)) << c.text;
    // The expected text need only occur somewhere in the message, so the wording after it is free
    // to change.
    EXPECT_NE(std::string::npos, error.find(c.expect)) << error;
  }
  std::string error;
  EXPECT_FALSE(BuildBook({kBooks + "no_such_file.pgn"}, book_, error));
  // A missing file must be named in the error, not treated as one without lines.
  EXPECT_NE(std::string::npos, error.find("no_such_file.pgn")) << error;
  // Nothing to build from is a fault of the packer's set-up, not an empty book.
  EXPECT_FALSE(BuildBook({}, book_, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(book_.empty());
}

TEST_F(BookBuilderTest, LinesWithoutResultsStillParse) {
  std::vector<BookLine> lines;
  std::string error;
  // A game ends at its result or at the next game's tags.
  ASSERT_TRUE(ReadBookLines("1. e4 e5 2. Nf3\n\n[Event \"x\"]\n1. d4 *\n1. c4 c5 1/2-1/2", "x.pgn", lines, error))
      << error;
  // The first game has no result and ends at the Event tag. The second ends at its *, so the third
  // can follow without tags, and it ends with the text itself.
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ(kLineUnknown, lines[0].eResult);
  EXPECT_EQ(3u, lines[0].moves.size());
  EXPECT_EQ(kLineUnknown, lines[1].eResult);
  EXPECT_EQ(kLineDraw, lines[2].eResult);
}

TEST_F(BookBuilderTest, RealBookOffersSeveralLegalMoves) {
  BuildAndOpen(PgnFilesIn(kOpenings + "t"));
  EXPECT_GT(Count(), 1000);
  Board b;
  std::set<uint32_t> firstMoves;
  for (int i = 0; i < 300; ++i) {
    // Moving the clock on lets the lookup vary its choice. Any move it gives must be legal, and
    // over 300 tries at least three different first moves must turn up.
    g_iEngineTimeMs = i * 13;
    const uint32_t m = BookLookup(b.p);
    ASSERT_EQ(1, ValidMove(b.p, m));
    firstMoves.insert(m);
  }
  EXPECT_GE(firstMoves.size(), 3u);

  std::vector<BookLine> lines;
  for (const std::string& file : PgnFilesIn(kOpenings + "t")) {
    std::vector<BookLine> more = Lines(file);
    lines.insert(lines.end(), more.begin(), more.end());
  }
  // The exact number of lines in the folder; it has to be updated whenever openings are added or
  // removed there.
  ASSERT_EQ(363u, lines.size());
  int32_t found = 0;
  // Every fifth line is enough: indices 0 to 360, which makes 73 lines.
  for (size_t n = 0; n < lines.size(); n += 5) {
    NewGame(b.p);
    for (size_t i = 0; i < lines[n].moves.size(); ++i) {
      g_iEngineTimeMs = static_cast<int32_t>(n * 7 + i);
      const uint32_t m = BookLookup(b.p);
      // No move is a valid answer, so only the moves that are offered get checked. The count at
      // the end makes sure that this was not the case nearly everywhere.
      if (m) {
        ++found;
        EXPECT_EQ(1, ValidMove(b.p, m)) << lines[n].sFile << ":" << lines[n].iLine << " ply " << i;
      }
      // Plays the line's own move, not the one from the book, so that the walk stays on the line.
      MakeMove(b.p, lines[n].moves[i]);
    }
  }
  EXPECT_GT(found, 100);
}

TEST_F(BookBuilderTest, BasicBookBuilds) {
  BuildAndOpen({kOpenings + "b/basic.pgn"});
  EXPECT_GT(Count(), 100);
  Board b;
  // It is enough that the book has some move for the start position.
  EXPECT_NE(0u, BookLookup(b.p));
}

}  // namespace
