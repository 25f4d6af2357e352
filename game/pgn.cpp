/*
 * Reads one PGN game into a board model and writes one out as text. ReadGame limits the text,
 * turns UTF-8 into Latin-1, fills the tags, sets up the board and then plays the move tokens one
 * by one, giving up at the first thing it cannot accept. WriteGame puts out the tags, a start FEN
 * where one is needed, and the moves listed by MoveTextList. Both work on the caller's board: the
 * reader replaces its game, while the writer takes all moves back and replays them.
 */
#include "game/pgn.h"

#include <cstdio>
#include <cstring>

#include "framework/resources/text_table.h"
#include "framework/util/datetime.h"
#include "game/board_model.h"
#include "game/game_session.h"
#include "game/players.h"

namespace {

// g_pTexts must be set before a tokenizer is built or a game is written, since both look up texts
// through here.
const String& Text(int32_t n) { return g_pTexts->Get(n); }

// Works on single UTF-16 units, so a character stored as a surrogate pair becomes two question
// marks. A null buffer gives an empty string.
std::string Narrow(const String& text) {
    std::string out;
    const char16_t* b = text.GetBuffer();
    for (; b && *b; ++b) out += static_cast<char>(*b > 0xFF ? '?' : *b);
    return out;
}

// The single narrow character of a one-character text, or 0.
char SingleChar(const String& text) {
    const char16_t* b = text.GetBuffer();
    return b && b[0] && b[0] <= 0xFF && !b[1] ? static_cast<char>(b[0]) : 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Old Mac files end their lines with a bare CR, others with LF or CRLF.
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// The length of the UTF-8 sequence at p (up to end) and its code point; 0
// when the bytes there are not UTF-8. A sequence cut by the end counts as
// whole (the text may be the bounded start of a file) with code point -1.
size_t Utf8Sequence(const unsigned char* p, const unsigned char* end, int32_t* code) {
    const unsigned char b = *p;
    size_t n;
    int32_t c;
    if (b < 0x80) { *code = b; return 1; }
    // C0 and C1 could only begin overlong forms, and bytes from F5 up would pass the last code
    // point, so neither is accepted as a first byte. A stray continuation byte (80 to BF) is
    // refused too.
    if (b >= 0xC2 && b <= 0xDF) { n = 2; c = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) { n = 3; c = b & 0x0F; }
    else if (b >= 0xF0 && b <= 0xF4) { n = 4; c = b & 0x07; }
    else return 0;
    for (size_t i = 1; i < n; ++i) {
        if (p + i >= end) {
            *code = -1;
            return static_cast<size_t>(end - p);
        }
        if ((p[i] & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        c = (c << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points past the last one.
    static const int32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // kLeast is indexed by the sequence length. E0 80 AF decodes to 0x2F, which is below 0x800 and
    // so may not take three bytes.
    if (c < kLeast[n] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
    *code = c;
    return n;
}

// When the text is UTF-8 with anything beyond ASCII, its characters as
// Latin-1 bytes where Latin-1 has them (others keep their bytes) and
// without a leading byte-order mark; false for any other text, which is
// read byte by byte as it stands.
bool Utf8ToLatin1(const char* text, size_t length, std::string* out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    bool wide = false;
    // The whole text is checked before anything is converted, because one bad sequence means that
    // all of it is read as Latin-1. A Latin-1 0xE9 followed by a blank, for instance, fails here.
    for (const unsigned char* q = p; q < end;) {
        int32_t code;
        const size_t n = Utf8Sequence(q, end, &code);
        if (!n) return false;
        wide = wide || n > 1;
        q += n;
    }
    if (!wide) return false;
    out->clear();
    out->reserve(length);
    // The mark is itself a three-byte sequence, so a file that is plain ASCII apart from it also
    // gets this far and loses it.
    if (length >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) p += 3;
    while (p < end) {
        int32_t code;
        const size_t n = Utf8Sequence(p, end, &code);
        if (code >= 0 && code <= 0xFF)
            *out += static_cast<char>(code);
        else
            out->append(reinterpret_cast<const char*>(p), n);
        p += n;
    }
    return true;
}

// Changes ASCII letters only, whatever the locale, and takes negative char values, which tolower
// does not allow.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when the text at p (up to end) starts with the word, ignoring case.
bool StartsWithNoCase(const char* p, const char* end, const char* word) {
    for (; *word; ++word, ++p)
        if (p >= end || Lower(*p) != Lower(*word)) return false;
    return true;
}

const char* const kResultTokens[] = {"1-0", "0-1", "1/2-1/2"};

// The trailing blank makes the comparison cover the whole name: "EventDate " does not match "Event
// ". It also keeps any entry from being the start of another, so the table's order does not
// matter.
struct TagName {
    const char* pName;  // with its trailing blank
    int32_t iSlot;      // -1: read and ignored
};

const TagName kTagNames[] = {
    {"Event ", PgnTags::kEvent}, {"Site ", PgnTags::kSite},   {"Date ", PgnTags::kDate},
    {"Round ", -1},              {"White ", PgnTags::kWhite}, {"Black ", PgnTags::kBlack},
    {"Result ", PgnTags::kResult}, {"Setup ", PgnTags::kSetup}, {"FEN ", PgnTags::kFen},
};

// Tag values are written inside double quotes: escape the two characters
// that would end them early, and keep the tag on its one line.
void AppendTag(std::string* out, const char* name, const std::string& value) {
    *out += '[';
    *out += name;
    *out += " \"";
    for (char c : value) {
        if (c == '"' || c == '\\') *out += '\\';
        *out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    }
    *out += "\"]";
}

// Longer results are cut to 63 characters. Three %hd numbers and two slashes need at most 20.
std::string Formatted(const char* format, int a, int b, int c) {
    char buffer[64];
    snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

}  // namespace

// ---- PgnTags ----

PgnTags::PgnTags() {
    for (int32_t i = 0; i < kCount; ++i) apValues[i] = nullptr;
}

PgnTags::~PgnTags() { Free(); }

// The pointers go back to null, so a second call does no harm and ReadTag finds the slots empty
// again.
void PgnTags::Free() {
    for (int32_t i = 0; i < kCount; ++i) {
        delete[] apValues[i];
        apValues[i] = nullptr;
    }
}

// ---- PgnTokenizer ----

PgnTokenizer::PgnTokenizer(const char* text, size_t length)
    : pText(text), pCur(text), pEnd(text + (text ? length : 0)) {
    memset(abFile, 0, sizeof abFile);
    memset(abPiece, 0, sizeof abPiece);
    for (int32_t i = 0; i < 8; ++i) {
        // A text that is empty, longer than one character or beyond Latin-1 sets no flag, and no
        // token will start on that letter.
        char c = SingleChar(Text(kTextFileA + i));
        if (c) abFile[static_cast<unsigned char>(c)] = true;
    }
    for (int32_t i = 435; i <= 440; ++i) {
        char c = SingleChar(Text(i));
        if (c) abPiece[static_cast<unsigned char>(c)] = true;
    }
}

// The end of the text counts as a token end, so loops built on this need no bounds check of their
// own. Marks such as '+', '#', '=' and '!' are not in the list and stay part of the move.
bool PgnTokenizer::IsTokenEnd(const char* p) const {
    if (p >= pEnd) return true;
    switch (*p) {
        case ' ': case '\t': case '%': case ';': case '{': case '\r': case '\n':
        case '(': case ')': case '$':
            return true;
        default:
            return false;
    }
}

// Braces do not nest: the first '}' ends the comment, even after a second '{'.
const char* PgnTokenizer::SkipBraces(const char* p) const {
    while (p < pEnd && *p != '}') ++p;
    return p < pEnd ? p + 1 : p;
}

void PgnTokenizer::SkipToToken() {
    while (pCur < pEnd) {
        char c = *pCur;
        bool lineStart = pCur == pText || pCur[-1] == '\n' || pCur[-1] == '\r';
        // '%' starts a skipped line only in the first column, while ';' does so anywhere. The line
        // end itself stays, and the next turn steps over it.
        if (c == ';' || (c == '%' && lineStart)) {
            while (pCur < pEnd && !IsLineEnd(*pCur)) ++pCur;
            continue;
        }
        if (c == '{') {
            // A brace comment that opens with these two characters is handed to Next as a token;
            // other brace comments are dropped here.
            if (pEnd - pCur >= 3 && pCur[1] == '&' && pCur[2] == '"') return;
            pCur = SkipBraces(pCur);
            continue;
        }
        // These are the characters a token can start with. Anything else, such as a stray dot or
        // ')', is stepped over one character at a time.
        if (c == '$' || c == '&' || c == '(' || c == '[' || c == 'O' || c == '*' || IsDigit(c) ||
            IsFileLetter(c) || IsPieceLetter(c))
            return;
        ++pCur;
    }
}

PgnToken PgnTokenizer::Next() {
    SkipToToken();
    // The kind starts as Other and stays so for a lone '&' and for a variation or program comment
    // that never closes. ReadGame stops at such a token.
    PgnToken t = {kPgnTokenOther, pCur, 0, false};
    if (pCur >= pEnd) {
        t.iKind = kPgnTokenEnd;
        return t;
    }
    const char* p = pCur;
    char c = *p;
    if (c == '[') {
        // A ']' inside a quoted value does not end the tag; a line break
        // ends a stray quote.
        bool quoted = false;
        for (++p; p < pEnd; ++p) {
            if (quoted) {
                // An escaped character is passed together with its backslash, so \" does not end
                // the value. A backslash before a line break is not paired, which lets the break
                // still end the quote.
                if (*p == '\\' && p + 1 < pEnd && !IsLineEnd(p[1])) ++p;
                else if (*p == '"' || IsLineEnd(*p)) quoted = false;
            } else if (*p == '"') {
                quoted = true;
            } else if (*p == ']') {
                t.bClosed = true;
                ++p;
                break;
            }
        }
        // An unclosed tag gets this kind too; ReadTag refuses it by bClosed.
        t.iKind = kPgnTokenTag;
    } else if (c == '{') {
        while (p < pEnd && *p != '}') ++p;
        if (p < pEnd) {
            ++p;
            t.bClosed = true;
            t.iKind = kPgnTokenProgramComment;
        }
    } else if (c == '(') {
        // Variations nest, so "(a (b) c)" counts 1, 2, 1, 0 and comes out as one token. Comments
        // inside are skipped whole, because a parenthesis in them must not count.
        int32_t depth = 0;
        while (p < pEnd) {
            if (*p == '(') {
                ++depth;
            } else if (*p == ')') {
                if (--depth == 0) {
                    ++p;
                    t.bClosed = true;
                    break;
                }
            } else if (*p == '{') {
                p = SkipBraces(p);
                continue;
            } else if (*p == ';') {
                while (p < pEnd && !IsLineEnd(*p)) ++p;
                continue;
            }
            ++p;
        }
        if (t.bClosed) t.iKind = kPgnTokenVariation;
    } else if (c == '$') {
        // The scan starts behind the '$', which is a token end itself; "$1$2" therefore gives two
        // tokens.
        for (++p; !IsTokenEnd(p); ++p) {
        }
        t.iKind = kPgnTokenNag;
    } else if (c == '*') {
        ++p;
        t.iKind = kPgnTokenResult;
    } else if (IsDigit(c)) {
        t.iKind = kPgnTokenMoveNumber;
        // Results are tried before move numbers, since "1-0" and "1/2-1/2" also start with a digit
        // and would otherwise be read as move 1.
        for (const char* r : kResultTokens) {
            if (StartsWithNoCase(p, pEnd, r)) {
                p += strlen(r);
                t.iKind = kPgnTokenResult;
                break;
            }
        }
        if (t.iKind == kPgnTokenMoveNumber) {
            if (StartsWithNoCase(p, pEnd, "0-0")) {
                // Castling written with digits.
                while (!IsTokenEnd(p)) ++p;
                t.iKind = kPgnTokenMove;
            } else {
                // The number and its dots only: "1.e4" and "12...Nf6" carry
                // the move right behind.
                while (p < pEnd && IsDigit(*p)) ++p;
                while (p < pEnd && *p == '.') ++p;
            }
        }
    } else if (c == '&') {
        ++p;
    } else {
        while (!IsTokenEnd(p)) ++p;
        t.iKind = kPgnTokenMove;
    }
    if (p == pCur) ++p;  // always move on
    t.uLength = static_cast<size_t>(p - pCur);
    pCur = p;
    return t;
}

// ---- PgnCodec ----

PgnCodec::PgnCodec() : notation(2) {}

// False ends the whole read; true also covers tags that are passed over. Only a closed tag has its
// ']' as the last character, which the end pointer below relies on.
bool PgnCodec::ReadTag(const PgnToken& token, PgnTags* tags) {
    if (!token.bClosed) return false;
    const char* p = token.pStart + 1;
    const char* end = token.pStart + token.uLength - 1;  // the ']'
    int32_t slot = -2;
    const char* name = nullptr;
    for (const TagName& n : kTagNames) {
        if (StartsWithNoCase(p, end, n.pName)) {
            slot = n.iSlot;
            name = n.pName;
            break;
        }
    }
    if (slot < 0) return true;  // Round and tags we do not know
    p += strlen(name);
    while (p < end && *p != '"') ++p;
    if (p >= end) return false;
    std::string value;
    bool closed = false;
    for (++p; p < end; ++p) {
        // Undoes the escaping of AppendTag: the character behind a backslash is taken as it is.
        if (*p == '\\' && p + 1 < end) {
            value += *++p;
        } else if (*p == '"') {
            closed = true;
            break;
        } else {
            value += *p;
        }
    }
    // A repeated tag fails the read instead of replacing the first value, so a stored copy is
    // never overwritten without being freed.
    if (!closed || tags->apValues[slot]) return false;
    char* copy = new char[value.size() + 1];
    memcpy(copy, value.c_str(), value.size() + 1);
    tags->apValues[slot] = copy;
    return true;
}

int32_t PgnCodec::ReadGame(const String& text, BoardModel& model, PgnTags* tags) {
    std::string narrow = Narrow(text);
    return ReadGame(narrow.data(), narrow.size(), model, tags);
}

int32_t PgnCodec::ReadGame(const char* text, size_t length, BoardModel& model, PgnTags* tags) {
    PgnTags scratch;
    if (!tags) tags = &scratch;
    // Values of an earlier game would make ReadTag see duplicates. This comes before the null
    // check, so old tags are gone even when there is no text.
    tags->Free();
    if (!text) return 0;
    if (length > kPgnMaxGameBytes) length = kPgnMaxGameBytes;
    // Declared outside the condition because the tokenizer and its tokens point into this buffer
    // until the read is over.
    std::string latin;
    if (Utf8ToLatin1(text, length, &latin)) {
        text = latin.data();
        length = latin.size();
    }

    PgnTokenizer tokens(text, length);
    PgnToken t = tokens.Next();
    for (; t.iKind == kPgnTokenTag; t = tokens.Next())
        if (!ReadTag(t, tags)) return 0;

    const char* setup = tags->Get(PgnTags::kSetup);
    // Only the first character of the value counts. Without the tag a FEN is ignored and the game
    // starts from the normal position.
    if (!setup || setup[0] == '0') {
        model.ResetToStartPosition();
    } else if (setup[0] == '1') {
        // A position the engine refuses (no king, too many pieces) is not
        // played on.
        const char* fen = tags->Get(PgnTags::kFen);
        if (!fen || !model.LoadFen(fen)) return 0;
    } else {
        return 0;
    }

    // Begins with the token that ended the tag loop, so the first move or number is not lost.
    for (;; t = tokens.Next()) {
        switch (t.iKind) {
            case kPgnTokenMove: {
                char buffer[48];
                // At most 47 characters and the terminator fit; a longer token fails the read.
                if (t.uLength >= sizeof buffer) return 0;
                memcpy(buffer, t.pStart, t.uLength);
                buffer[t.uLength] = 0;
                uint32_t move = notation.ParseMove(model, String(buffer));
                if (!move || !model.IsValidMove(move)) return 0;
                int32_t before = model.MoveNumber();
                model.MakeMove(move);
                // The board's history is full: the rest cannot be read.
                if (model.MoveNumber() != before + 1) return 0;
                break;
            }
            // Numbers are not compared with the board, and side lines are not played.
            case kPgnTokenMoveNumber:
            case kPgnTokenNag:
            case kPgnTokenVariation:
            case kPgnTokenProgramComment:
                break;
            // Reading stops here, so later games in the text are left alone. The token is not
            // compared with the Result tag or the board.
            case kPgnTokenResult:
                return 1;
            default:
                // Anything else, the end, or a tag (the next game began
                // without a result).
                return 0;
        }
    }
}

// Codes 1 to 14 each have a decided result or a draw; 0 and all others give "*", which the reader
// accepts as a result as well.
const char* PgnCodec::ResultToken(int32_t resultCode) {
    switch (resultCode) {
        case 1: case 8: case 10: case 12:
            return "1-0";
        case 2: case 7: case 9: case 11:
            return "0-1";
        case 3: case 4: case 5: case 6: case 13: case 14:
            return "1/2-1/2";
        default:
            return "*";
    }
}

// Takes back all moves on the caller's own board to see the start position, then replays them
// before returning.
std::string PgnCodec::MakeStartFen(BoardModel& model) {
    int32_t number = model.MoveNumber();
    model.UndoAll();

    std::string fen;
    // FEN runs from the eighth rank down and from file a to h. Empty squares are counted until a
    // piece or the rank's end, as in "r3k2r".
    for (int32_t rank = 7; rank >= 0; --rank) {
        int32_t empty = 0;
        for (int32_t file = 0; file < 8; ++file) {
            int32_t code = model.GetPiece(MakeSquare(rank, file));
            int32_t kind = code & 0x0F;
            int32_t side = (code >> 4) & 0x0F;
            // The low four bits hold the kind and the next four the side: 0x16 is side 1, kind 6,
            // a white 'K', and 0x21 is a black 'p'. A code outside these ranges counts as an empty
            // square, so each rank still adds up to eight.
            if (code == 0 || kind < 1 || kind > 6 || side < 1 || side > 2) {
                ++empty;
                continue;
            }
            if (empty) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += (side == 1 ? "PNBRQK" : "pnbrqk")[kind - 1];
        }
        if (empty) fen += static_cast<char>('0' + empty);
        fen += rank ? "/" : " ";
    }
    // A GetColor value of 1 means Black, although 1 in a piece code's side bits means White.
    fen += model.GetColor() == 1 ? "b " : "w ";

    uint8_t flags[4];
    model.GetCastleFlags(flags);
    std::string castle;
    // The flags hold the queen's side before the king's side for each colour, so they are read as
    // 1, 0, 3, 2 to give the order KQkq.
    if (flags[1]) castle += 'K';
    if (flags[0]) castle += 'Q';
    if (flags[3]) castle += 'k';
    if (flags[2]) castle += 'q';
    fen += castle.empty() ? "- " : castle + " ";

    uint32_t ep = model.GetEnPassant();
    if (ep & kNoSquare) {
        fen += "- ";
    } else {
        // The low three bits are the file and the rest is the rank: square 20 gives 4 and 2,
        // written "e3".
        fen += static_cast<char>('a' + (ep & 7));
        fen += static_cast<char>('1' + (ep >> 3));
        fen += ' ';
    }
    fen += std::to_string(model.GetFiftyCounter()) + " ";
    // MoveNumber counts half-moves, so 7 gives full move 4.
    fen += std::to_string(model.MoveNumber() / 2 + 1);

    // Stops at the old move number rather than at the last move that can be redone, so moves
    // already taken back stay taken back.
    while (model.MoveNumber() < number && model.Redo()) {
    }
    return fen;
}

void PgnCodec::WriteGame(const PgnGameInfo& game, std::string* out) {
    if (!game.pModel || !out) return;
    BoardModel& model = *game.pModel;
    // When the board has no verdict either, the code stays 0 and the token is "*".
    int32_t result = game.iResult ? game.iResult : model.GameOverCode();
    const char* token = ResultToken(result);

    std::string event = Narrow(Text(kTextPgnEventPrefix));
    std::string site;
    switch (game.iGameMode) {
        case 0: event += Narrow(Text(kTextPgnEventVsComputer)); site = Narrow(Text(kTextPgnSiteLocal)); break;
        case 1: event += Narrow(Text(kTextPgnEventVsHuman)); site = Narrow(Text(kTextPgnSiteLocal)); break;
        case 2: event += Narrow(Text(kTextPgnEventExhibition)); site = Narrow(Text(kTextPgnSiteClub)); break;
        case 3: event += Narrow(Text(kTextPgnEventChampionship)); site = Narrow(Text(kTextPgnSiteClub)); break;
        case 4: event += Narrow(Text(kTextPgnNetwork)); site = Narrow(Text(kTextPgnNetwork)); break;
        case 5: event += Narrow(Text(kTextPgnEventOnline)); site = Narrow(Text(kTextPgnSiteOnline)); break;
        default: break;
    }
    DateTime now(true);
    // Level and game number count from 0: level 2, game 0 is written "3.1".
    std::string round = game.iGameMode == 3
                            ? std::to_string(game.iLadderLevel + 1) + "." + std::to_string(game.iGameNumber + 1)
                            : "-";

    AppendTag(out, "EVENT", event);
    *out += '\n';
    AppendTag(out, "SITE", site);
    *out += '\n';
    AppendTag(out, "DATE", Formatted("%hd/%hd/%hd", now.sYear, now.sMonth, now.sDay));
    *out += '\n';
    AppendTag(out, "ROUND", round);
    *out += '\n';
    AppendTag(out, "WHITE", Narrow(game.sWhiteName));
    *out += '\n';
    AppendTag(out, "BLACK", Narrow(game.sBlackName));
    *out += '\n';
    AppendTag(out, "RESULT", token);
    *out += '\n';
    std::string fen = MakeStartFen(model);
    // ReadGame uses the normal start position when there is no Setup tag, so the two tags are
    // written only for another start.
    if (fen != kStartPositionFen) {
        AppendTag(out, "SETUP", "1");
        *out += '\n';
        AppendTag(out, "FEN", fen);
    }
    *out += "\n\n";

    MoveTextList list;
    list.SetNotation(kNotationSanPgn);
    list.Rebuild(model);
    int32_t running = 0;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        std::string number;
        if (i % 2 == 0) {
            number = std::to_string(i / 2 + 1) + ". ";
            running += static_cast<int32_t>(number.size());
        }
        std::string move = Narrow(list.Get(i));
        running += static_cast<int32_t>(move.size());
        // The break goes in before the number is written, which keeps a number and its move on the
        // same line.
        if (running > 80) {
            *out += '\n';
            running = 0;
        }
        *out += number;
        *out += move;
        *out += ' ';
    }
    *out += token;
}

// The result points at the session's own board, so the session must outlive it. Without settings
// the constructor's zeros remain and the game is written as mode 0.
PgnGameInfo PgnGameInfo::FromSession(GameSession& session, int32_t resultCode) {
    PgnGameInfo game;
    game.pModel = &session.Board();
    if (GameSettings* settings = session.Settings()) {
        game.iGameMode = settings->iGameMode;
        game.iLadderLevel = settings->iLadderLevel;
        game.iGameNumber = settings->iGameNumber;
    }
    if (session.pWhitePlayer) game.sWhiteName = session.pWhitePlayer->GetName();
    if (session.pBlackPlayer) game.sBlackName = session.pBlackPlayer->GetName();
    game.iResult = resultCode;
    return game;
}

void PgnCodec::WriteGame(GameSession& session, std::string* out, int32_t resultCode) {
    WriteGame(PgnGameInfo::FromSession(session, resultCode), out);
}
