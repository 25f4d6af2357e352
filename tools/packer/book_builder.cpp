/*
 * Turns PGN text into the bytes of an opening book. Control runs from BuildBook, which reads the
 * files, through ReadBookLines and its PgnReader, which replay each game on one board and append a
 * BookLine per game, to BuildBookFromLines, which totals the lines per position key and encodes
 * header and records. ParseSanMove links text to board: it compares the text with the legal moves
 * of the position as it stands, so every move must be made on the board before the next token is
 * parsed. Errors travel back as false plus a text that the callers pass on unchanged.
 */
#include "tools/packer/book_builder.h"

#include <cctype>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "engine/board.h"
#include "engine/book.h"
#include "engine/engine.h"
#include "engine/makemove.h"
#include "engine/movegen.h"

namespace {

struct BoardHolder {
  EngineBoard* p = NewBoard();
  ~BoardHolder() { DeleteBoard(p); }
};

// GenerateAllMoves fills the list first and its count feeds the filter, whose result is the number
// of moves to use. The array needs room for kMaxMoves entries.
int32_t LegalMoves(EngineBoard* board, MoveWord* list) {
  return FilterLegalMoves(board, list, GenerateAllMoves(board, list));
}

// Upper case only, so that the "b" of "bxc3" stays a file while the "B" of "Bc3" is a bishop. A 0
// tells ParseSanMove that the text names a pawn move.
int32_t KindOfLetter(char c) {
  switch (c) {
    case 'N': return kKindKnight;
    case 'B': return kKindBishop;
    case 'R': return kKindRook;
    case 'Q': return kKindQueen;
    case 'K': return kKindKing;
    default: return 0;
  }
}

uint32_t PromotionOfLetter(char c) {
  switch (c) {
    case 'N': return kPromoteKnight;
    case 'B': return kPromoteBishop;
    case 'R': return kPromoteRook;
    case 'Q': return kPromoteQueen;
    default: return 0;
  }
}

bool IsFile(char c) { return c >= 'a' && c <= 'h'; }
bool IsRank(char c) { return c >= '1' && c <= '8'; }

// Leaves *result untouched when the text is no result, so a caller's preset value survives.
// ReadToken also uses it just to recognise a result token.
bool ResultOfText(const std::string& text, BookLineResult* result) {
  if (text == "1-0") *result = kLineWhiteWins;
  else if (text == "0-1") *result = kLineBlackWins;
  else if (text == "1/2-1/2") *result = kLineDraw;
  else if (text == "*") *result = kLineUnknown;
  else return false;
  return true;
}

// Reads one game after another; the board replays each game's moves.
class PgnReader {
 public:
  PgnReader(const std::string& text, const std::string& file, std::vector<BookLine>& lines, std::string& error)
      : text_(text), file_(file), lines_(lines), error_(error) {}

  bool Run() {
    // The board is created with the reader, so a failed creation shows up here, before StartGame
    // uses it.
    if (!board_.p) return Fail(1, "no engine board");
    StartGame(1);
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') { ++line_; ++pos_; continue; }
      if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') { ++pos_; continue; }
      // The percent sign skips a line only in its first column; elsewhere it falls through and
      // becomes part of a token.
      if (c == '%' && (pos_ == 0 || text_[pos_ - 1] == '\n')) { SkipToLineEnd(); continue; }
      if (c == ';') { SkipToLineEnd(); continue; }
      if (c == '{') { if (!SkipComment()) return false; continue; }
      if (c == '[') { if (!ReadTag()) return false; continue; }
      if (c == '(' || c == ')') return Fail(line_, "variations are not supported");
      if (c == '$') { ++pos_; while (pos_ < text_.size() && isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_; continue; }
      if (!ReadToken()) return false;
    }
    // The last game may end with the text instead of a result token. If a result token did close
    // it, StartGame has already emptied current_ and this call adds nothing.
    return FinishGame();
  }

 private:
  // Returns false so that callers can write "return Fail(...)" and end the whole read at the first
  // error.
  bool Fail(int32_t line, const std::string& what) {
    error_ = file_ + ":" + std::to_string(line) + ": " + what;
    return false;
  }

  void StartGame(int32_t line) {
    current_ = BookLine();
    current_.sFile = file_;
    current_.iLine = line;
    tagResult_.clear();
    movetextResult_.clear();
    inMovetext_ = false;
    started_ = false;
    NewGame(board_.p);
  }

  // Stores the current game, or drops it without an error when it has no moves, as with tags
  // alone. Callers that go on reading must call StartGame next, or the same moves would be stored
  // again.
  bool FinishGame() {
    if (!current_.moves.empty()) {
      BookLineResult tag = kLineUnknown, end = kLineUnknown;
      if (!tagResult_.empty() && !ResultOfText(tagResult_, &tag))
        return Fail(current_.iLine, "unreadable Result tag \"" + tagResult_ + "\"");
      // The return value can be ignored because ReadToken keeps only texts that ResultOfText has
      // already accepted.
      if (!movetextResult_.empty()) ResultOfText(movetextResult_, &end);
      if (!tagResult_.empty() && !movetextResult_.empty() && tag != end)
        return Fail(resultLine_, "result " + movetextResult_ + " differs from the Result tag " + tagResult_);
      // When both results are present they are equal by now, so the choice matters only when one
      // is absent; with neither, the result stays unknown.
      current_.eResult = !tagResult_.empty() ? tag : end;
      lines_.push_back(current_);
    }
    return true;
  }

  // A game starts at its first tag or move.
  void MarkStart() {
    if (!started_) current_.iLine = line_;
    started_ = true;
  }

  // Stops on the newline without consuming it, so that Run counts the line.
  void SkipToLineEnd() {
    while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
  }

  bool SkipComment() {
    // An unclosed comment runs to the end of the text, so the error reports the line where it
    // opened.
    const int32_t start = line_;
    while (pos_ < text_.size() && text_[pos_] != '}') {
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
    if (pos_ >= text_.size()) return Fail(start, "comment without its closing brace");
    ++pos_;
    return true;
  }

  bool ReadTag() {
    // A tag after movetext opens the next game.
    if (inMovetext_) {
      if (!FinishGame()) return false;
      StartGame(line_);
    }
    MarkStart();
    // Searching for the newline too keeps a forgotten bracket from swallowing the following lines:
    // a tag must close on its own line.
    const size_t end = text_.find_first_of("]\n", pos_);
    if (end == std::string::npos || text_[end] != ']') return Fail(line_, "tag without its closing bracket");
    const std::string body = text_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    std::istringstream in(body);
    std::string name;
    in >> name;
    const size_t q1 = body.find('"');
    const size_t q2 = body.rfind('"');
    // With a single quote mark both searches find the same position, hence the q2 == q1 test. An
    // empty value "" passes.
    if (name.empty() || q1 == std::string::npos || q2 == q1) return Fail(line_, "unreadable tag [" + body + "]");
    if (name == "Result") tagResult_ = body.substr(q1 + 1, q2 - q1 - 1);
    if (name == "FEN" || name == "SetUp") return Fail(line_, "lines must start from the starting position");
    return true;
  }

  bool ReadToken() {
    const size_t start = pos_;
    // A stray "]" or "}" stops this loop at once and leaves an empty token. That fails below as
    // unreadable, which also keeps Run from looping on the same character.
    while (pos_ < text_.size() && !isspace(static_cast<unsigned char>(text_[pos_])) &&
           std::string("[]{}();").find(text_[pos_]) == std::string::npos)
      ++pos_;
    std::string token = text_.substr(start, pos_ - start);
    inMovetext_ = true;
    MarkStart();
    BookLineResult ignored;
    // Results are tested before move numbers, since "1-0" begins with a digit too. "0-0" is no
    // result and goes on to ParseSanMove as castling.
    if (ResultOfText(token, &ignored)) {
      movetextResult_ = token;
      resultLine_ = line_;
      if (!FinishGame()) return false;
      StartGame(line_);
      return true;
    }
    // Move numbers: "12." and "12..." alone or before the move.
    size_t k = 0;
    while (k < token.size() && isdigit(static_cast<unsigned char>(token[k]))) ++k;
    // "12.e4" becomes "e4", while "12." and "12..." become empty and are skipped below. A bare
    // "12" without a dot is refused.
    if (k > 0 && k < token.size() && token[k] == '.') {
      while (k < token.size() && token[k] == '.') ++k;
      token = token.substr(k);
    } else if (k == token.size()) {
      return Fail(line_, "unreadable token \"" + token + "\"");
    }
    if (token.empty()) return true;
    if (GameAtLimit(board_.p)) return Fail(line_, "line too long");
    const uint32_t move = ParseSanMove(board_.p, token);
    if (!move) {
      // With 2 moves made, the failing one is reported as "2."; with 3 made, as "2...", Black's
      // reply.
      const std::string ply = std::to_string(current_.moves.size() / 2 + 1) +
                              (current_.moves.size() % 2 ? "..." : ".");
      return Fail(line_, "illegal or ambiguous move \"" + token + "\" at move " + ply);
    }
    MakeMove(board_.p, move);
    current_.moves.push_back(move);
    current_.keys.push_back(*board_.p->pKey);
    return true;
  }

  // The text, name, lines and error belong to the caller and must outlive the reader. Lines stored
  // before a failure stay in the caller's vector.
  const std::string& text_;
  const std::string& file_;
  std::vector<BookLine>& lines_;
  std::string& error_;
  BoardHolder board_;
  BookLine current_;
  std::string tagResult_, movetextResult_;
  int32_t resultLine_ = 0;
  bool inMovetext_ = false;
  bool started_ = false;
  size_t pos_ = 0;
  int32_t line_ = 1;
};

// Adds in 64 bits and clamps at the int32_t maximum, so 2147483647 plus 1 stays 2147483647 instead
// of overflowing.
void SaturatingAdd(int32_t* field, int64_t add) {
  const int64_t sum = static_cast<int64_t>(*field) + add;
  *field = sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(sum);
}

}  // namespace

// Peels the text from its end: marks, promotion, target square, capture sign; what is left is the
// origin hint. For "exd8=Q+" that gives a queen promotion, target 7 * 8 + 3 = 59, a capture, and
// origin file 4. The legal moves are then filtered by all of these.
uint32_t ParseSanMove(EngineBoard* board, const std::string& sanText) {
  if (!board || board->bUnplayable) return 0;
  std::string s = sanText;
  while (!s.empty() && std::string("+#!?").find(s.back()) != std::string::npos) s.pop_back();
  if (s.empty()) return 0;

  MoveWord list[kMaxMoves];
  const int32_t count = LegalMoves(board, list);
  const int32_t side = board->iSideToMove;

  if (s == "O-O" || s == "0-0" || s == "O-O-O" || s == "0-0-0") {
    // After the marks are stripped, "O-O-O" has five characters and "O-O" three.
    const bool queenSide = s.size() == 5;
    const MoveWord want = side == kWhite ? (queenSide ? kWhiteCastleQueenSide : kWhiteCastleKingSide)
                                         : (queenSide ? kBlackCastleQueenSide : kBlackCastleKingSide);
    for (int32_t i = 0; i < count; ++i) {
      if (list[i] == want) return want;
    }
    return 0;
  }

  int32_t kind = KindOfLetter(s[0]);
  if (kind) {
    s.erase(0, 1);
  } else {
    kind = kKindPawn;
  }
  uint32_t promotion = 0;
  const size_t eq = s.find('=');
  if (eq != std::string::npos) {
    // The equals sign must be followed by exactly one letter, and only a pawn may promote.
    if (eq + 2 != s.size() || kind != kKindPawn) return 0;
    promotion = PromotionOfLetter(s[eq + 1]);
    if (!promotion) return 0;
    s.erase(eq);
  } else if (kind == kKindPawn && !s.empty() && PromotionOfLetter(s.back())) {
    promotion = PromotionOfLetter(s.back());
    s.pop_back();
  }
  if (s.size() < 2 || !IsFile(s[s.size() - 2]) || !IsRank(s.back())) return 0;
  const int32_t target = (s.back() - '1') * 8 + (s[s.size() - 2] - 'a');
  s.erase(s.size() - 2);
  bool capture = false;
  if (!s.empty() && (s.back() == 'x' || s.back() == ':')) {
    capture = true;
    s.pop_back();
  }
  int32_t fromFile = -1, fromRank = -1;
  // At most one file and then one rank may remain: "Nbd7" leaves "b", and "e2e4" leaves "e2". A
  // rank before a file, or any other character such as "-", makes the text unreadable.
  for (char c : s) {
    if (IsFile(c) && fromFile < 0 && fromRank < 0) fromFile = c - 'a';
    else if (IsRank(c) && fromRank < 0) fromRank = c - '1';
    else return 0;
  }

  MoveWord found = 0;
  int32_t matches = 0;
  for (int32_t i = 0; i < count; ++i) {
    const MoveWord m = list[i];
    const int32_t origin = static_cast<int32_t>(MoveOrigin(m));
    if (PieceKind(static_cast<int32_t>(MoveMoving(m))) != kind) continue;
    if (static_cast<int32_t>(MoveTarget(m)) != target) continue;
    // Without a promotion letter this asks for 0, so a promoting move must name its piece to
    // match.
    if (MovePromotion(m) != promotion) continue;
    if (fromFile >= 0 && (origin & 7) != fromFile) continue;
    if (fromRank >= 0 && (origin >> 3) != fromRank) continue;
    // A capture mark on a quiet move is wrong; a missing one is forgiven.
    if (capture && MoveCaptured(m) == 0) continue;
    found = m;
    ++matches;
  }
  // Two knights that can both reach the square give matches == 2, which is refused instead of
  // picking one.
  return matches == 1 ? found : 0;
}

bool ReadBookLines(const std::string& text, const std::string& fileName, std::vector<BookLine>& lines,
                   std::string& error) {
  PgnReader reader(text, fileName, lines, error);
  return reader.Run();
}

// Merges lines by key. Three lines through one position that end 1-0, drawn and unknown give it 3
// lines, 1 white win, 0 black wins and 1 draw, so the line count may exceed the sum of results.
bool BuildBookFromLines(const std::vector<BookLine>& lines, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  struct Totals {
    int32_t iLines = 0, iWhite = 0, iBlack = 0, iDraws = 0;
  };
  std::map<uint64_t, Totals> positions;   // ordered by unsigned key, as the book must be
  int32_t depth = 0;
  for (const BookLine& line : lines) {
    // Checked first because the casts below would otherwise lose the size.
    if (line.keys.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
      error = line.sFile + ":" + std::to_string(line.iLine) + ": line too long";
      return false;
    }
    if (static_cast<int32_t>(line.keys.size()) > depth) depth = static_cast<int32_t>(line.keys.size());
    // A line counts once for each position it passes, even one it repeats.
    std::set<uint64_t> seen;
    for (uint64_t key : line.keys) {
      // A key met at plies 1 and 5 of one line adds 1, not 2.
      if (!seen.insert(key).second) continue;
      Totals& t = positions[key];
      SaturatingAdd(&t.iLines, 1);
      if (line.eResult == kLineWhiteWins) SaturatingAdd(&t.iWhite, 1);
      if (line.eResult == kLineBlackWins) SaturatingAdd(&t.iBlack, 1);
      if (line.eResult == kLineDraw) SaturatingAdd(&t.iDraws, 1);
    }
  }
  // Bounds the count so that header plus records still fits in an int32_t.
  if (positions.size() > static_cast<size_t>((std::numeric_limits<int32_t>::max() - kBookHeaderBytes) / kBookRecordBytes)) {
    error = "too many positions for one book";
    return false;
  }
  out.resize(kBookHeaderBytes + kBookRecordBytes * positions.size());
  EncodeBookHeader(kBookBuilderCreation, static_cast<int32_t>(positions.size()), depth, out.data());
  size_t at = kBookHeaderBytes;
  for (const auto& entry : positions) {
    BookRecord r;
    r.uKey = entry.first;
    r.iUnread = entry.second.iLines;
    r.iWhiteWins = entry.second.iWhite;
    r.iBlackWins = entry.second.iBlack;
    r.iDraws = entry.second.iDraws;
    r.uWeight = kBookBuilderWeight;
    r.uKind = kBookKindNormal;
    EncodeBookRecord(r, out.data() + at);
    at += kBookRecordBytes;
  }
  return true;
}

bool BuildBook(const std::vector<std::string>& pgnFiles, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  std::vector<BookLine> lines;
  for (const std::string& file : pgnFiles) {
    // Binary mode passes the bytes on unchanged; Run skips the carriage returns of Windows line
    // ends as blanks.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      error = file + ": cannot be read";
      return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!ReadBookLines(text.str(), file, lines, error)) return false;
  }
  if (lines.empty()) {
    error = pgnFiles.empty() ? std::string("no opening-line files") : pgnFiles.front() + ": no opening lines";
    return false;
  }
  return BuildBookFromLines(lines, out, error);
}
