/*
 * Writes moves as text and reads them back, and keeps the list of move texts of a game. Formatting
 * expects the board after the move and parsing the board before it; both take their symbols from
 * the text table, which must exist first. The parsers cut a text into squares, piece and
 * promotion, then let BoardModel::CreateMove build the move, with 0 as the sign of failure.
 * MoveTextList owns one notation and stores what it formats. The letter sets are shared by all
 * notations and hold pointers into the table.
 */
#include "game/notation.h"

#include "framework/resources/text_table.h"
#include "game/board_model.h"
#include "game/game_session.h"

namespace {

// Returns a reference, because NotationSymbols keeps the addresses of these strings.
const String& Text(int32_t n) { return g_pTexts->Get(n); }

// A one-character text equal to c.
bool IsChar(const String& text, char16_t c) {
    const char16_t* b = text.GetBuffer();
    return b && b[0] == c && c != 0 && b[1] == 0;
}

// Letter-set text numbers, pawn first.
const int16_t kSetTexts[3][6] = {
    {444, 443, 441, 446, 445, 442},
    {431, 430, 428, 433, 432, 429},
    {438, 437, 435, 440, 439, 436},
};

NotationSymbols* s_pSymbols = nullptr;

// The low three bits of the piece code give the type, and MovingCode keeps the colour bits too. A
// white knight is 0x12: type 2, with 1 for white above it.
int32_t PieceType(uint32_t move) { return static_cast<int32_t>((move >> 25) & 7); }
uint32_t MovingCode(uint32_t move) { return (move >> 25) & 0x7F; }
// Squares are rank * 8 + file, so g1 to f3 is 6 and 21, stored as 6 * 64 + 21 = 405.
uint32_t Origin(uint32_t move) { return (move >> 6) & 63; }
uint32_t Target(uint32_t move) { return move & 63; }
int32_t Promotion(uint32_t move) { return static_cast<int32_t>((move >> 12) & 7); }
bool Captures(uint32_t move) { return ((move >> 16) & 0x7F) != 0; }

// Longest move text the parsers look at.
constexpr int32_t kMaxMoveChars = 32;

// A working copy of a move text.
struct MoveChars {
    char16_t c[kMaxMoveChars + 1];
    // The length; Set writes no terminator, so c is valid only below n.
    int32_t n;

    // False when the text is too long to be a move.
    bool Set(const String& text) {
        n = 0;
        const char16_t* b = text.GetBuffer();
        if (!b) return true;
        while (b[n]) {
            if (n >= kMaxMoveChars) return false;
            c[n] = b[n];
            ++n;
        }
        return true;
    }
    char16_t Last() const { return n > 0 ? c[n - 1] : 0; }
    bool EndsWith(const String& t) const { return n > 0 && IsChar(t, c[n - 1]); }
    bool Equals(const String& t) const {
        const char16_t* b = t.GetBuffer();
        if (!b || !b[0]) return false;
        int32_t i = 0;
        // A shorter b ends the loop in time: its zero differs from c[i], which is never zero, so
        // nothing past the terminator is read.
        for (; i < n; ++i)
            if (b[i] != c[i]) return false;
        return b[i] == 0;
    }
    void TrimBlanks() {
        while (n > 0 && (c[n - 1] == u' ' || c[n - 1] == u'\t')) --n;
    }
    // Annotation marks, then one check or mate mark.
    void StripMarks() {
        // Annotation marks stand behind the check mark and have to go first. With + as the check
        // mark, "Nf3+!?" becomes "Nf3+" and then "Nf3".
        TrimBlanks();
        if (Last() == u'?' || Last() == u'!') {
            --n;
            if (Last() == u'?' || Last() == u'!') --n;
        }
        if (EndsWith(Text(kTextCheckMark)) || EndsWith(Text(kTextMateMark))) --n;
    }
};

// Looks through eight consecutive texts. The result 8 means not found; the parsers pass it on to
// MakeSquare and test the square against kNoSquare.
int32_t FindChar(char16_t c, int32_t firstText) {
    for (int32_t i = 0; i < 8; ++i)
        if (IsChar(Text(firstText + i), c)) return i;
    return 8;
}

}  // namespace

// ---- NotationSymbols ----

NotationSymbols::NotationSymbols() {
    for (int32_t s = 0; s < 3; ++s)
        for (int32_t p = 0; p < 6; ++p) aSets[s].apLetters[p] = &Text(kSetTexts[s][p]);
}

NotationSymbols* NotationSymbols::Get() {
    if (!s_pSymbols) s_pSymbols = new NotationSymbols();
    return s_pSymbols;
}

// SAN notations point into this object, so they must not be used after the release.
void NotationSymbols::Release() {
    delete s_pSymbols;
    s_pSymbols = nullptr;
}

const NotationLetterSet* NotationSymbols::GetSet(int32_t set) const {
    return set >= 0 && set < 3 ? &aSets[set] : &aSets[0];
}

// ---- MoveNotation ----

const NotationLetterSet* MoveNotation::Letters() const {
    return pLetters ? pLetters : NotationSymbols::Get()->GetSet(0);
}

// The mask keeps the number inside the eight rank texts: rank 3 gives 448 + 3 = 451, and 8 wraps
// to the first.
const String& MoveNotation::RankText(int32_t rank) { return Text(kTextRank1 + (rank & 7)); }

const String& MoveNotation::FileText(int32_t file) { return Text(kTextFileA + (file & 7)); }

int32_t MoveNotation::ParseRank(const String& text) {
    const char16_t* b = text.GetBuffer();
    return b && b[0] && !b[1] ? FindChar(b[0], kTextRank1) : 8;
}

int32_t MoveNotation::ParseFile(const String& text) {
    const char16_t* b = text.GetBuffer();
    return b && b[0] && !b[1] ? FindChar(b[0], kTextFileA) : 8;
}

// Promotion codes 1-4 equal the letter indexes of knight to queen, so the loop leaves out pawn and
// king.
int32_t MoveNotation::ParsePiece(const String& text) {
    const NotationLetterSet* set = Letters();
    for (int32_t code = 1; code <= 4; ++code)
        if (!text.IsEmpty() && text == *set->apLetters[code]) return code;
    return 0;
}

const String& MoveNotation::PieceText(int32_t code) {
    const NotationLetterSet* set = Letters();
    return code >= 1 && code <= 4 ? *set->apLetters[code] : *set->apLetters[kNotationPawn];
}

String MoveNotation::SubstringNarrow(const String& text, int32_t index, int32_t length) {
    char16_t buffer[kMaxMoveChars + 1];
    int32_t total = text.GetLength();
    int32_t n = 0;
    if (index >= 0 && length > 0) {
        // Stops at 32 characters, which leaves room for the terminator. Index 3 and length 2 of
        // "e2-e4" give "e4".
        for (int32_t i = index; i < total && n < length && n < kMaxMoveChars; ++i) {
            char16_t c = text.GetBuffer()[i];
            buffer[n++] = c > 0xFF ? u'?' : c;
        }
    }
    buffer[n] = 0;
    return String(buffer);
}

String MoveNotation::CheckSuffix(BoardModel& model) {
    if (!model.InCheck()) return String();
    // Mate is in check with no move left; any other ending is not a mate.
    return model.InitQuickValidMove() == 0 ? Text(kTextMateMark) : Text(kTextCheckMark);
}

// Has three outcomes: 0xFFFFFFFF when the text is not castling and the caller should parse on, 0
// when it is too long or the castling cannot be made, and otherwise the move.
uint32_t MoveNotation::ParseCastling(BoardModel& model, const String& text) {
    MoveChars m;
    if (!m.Set(text)) return 0;
    m.StripMarks();
    // The digit form 0-0 / 0-0-0 is common in the wild.
    bool digits = m.n > 0;
    for (int32_t i = 0; i < m.n; ++i)
        if (m.c[i] != u'0' && m.c[i] != u'-') digits = false;
    if (digits)
        for (int32_t i = 0; i < m.n; ++i)
            if (m.c[i] == u'0') m.c[i] = u'O';
    bool king = m.Equals(Text(kTextCastleKingSide));
    bool queen = !king && m.Equals(Text(kTextCastleQueenSide));
    if (!king && !queen) return 0xFFFFFFFFu;
    int32_t rank = model.IsBlackToMove() ? 7 : 0;
    uint32_t move = 0;
    // The king goes from file 4 to file 6 or 2 on the home rank of the side to move; move stays 0
    // if CreateMove does not fill it.
    model.CreateMove(MakeSquare(rank, 4), MakeSquare(rank, king ? 6 : 2), 0, &move);
    return move;
}

// ---- SanNotation ----

SanNotation::SanNotation(int32_t set) : MoveNotation(NotationSymbols::Get()->GetSet(set)) {}

String SanNotation::FormatMove(BoardModel& model, uint32_t move) {
    if (IsCastlingMove(move)) {
        String text(IsKingSideCastling(move) ? Text(kTextCastleKingSide) : Text(kTextCastleQueenSide));
        text += CheckSuffix(model);
        return text;
    }
    int32_t type = PieceType(move);
    uint32_t from = Origin(move), to = Target(move);
    int32_t fromFile = static_cast<int32_t>(from & 7), fromRank = static_cast<int32_t>(from >> 3);

    String disambiguation;
    if (type == 1) {
        // A capturing pawn is named by its origin file, as in exd5.
        if (Captures(move)) disambiguation = FileText(fromFile);
    } else if (model.Undo()) {
        bool any = false, sameFile = false, sameRank = false;
        // Looks, in the position before the move, for other pieces of the same type and colour
        // that could also reach the target.
        for (uint32_t sq = 0; sq < 64; ++sq) {
            if (sq == from || static_cast<uint32_t>(model.GetPiece(sq)) != MovingCode(move)) continue;
            uint32_t other = 0;
            model.CreateMove(sq, to, 0, &other);
            if (!other) continue;
            any = true;
            if ((sq & 7) == (from & 7)) sameFile = true;
            if ((sq >> 3) == (from >> 3)) sameRank = true;
        }
        // Back to the position after the move, which CheckSuffix needs below.
        model.Redo();
        if (any) {
            // The file is enough unless a rival shares it; then the rank is used, and both if
            // another rival shares the rank. Knights on b1 and f3 give Nbd2, rooks on a1 and a8
            // give R1a4.
            if (sameFile) {
                if (sameRank) disambiguation = FileText(fromFile);
                disambiguation += RankText(fromRank);
            } else {
                disambiguation = FileText(fromFile);
            }
        }
    }

    const NotationLetterSet* set = Letters();
    String text(type >= 1 && type <= 6 ? *set->apLetters[type - 1] : *set->apLetters[kNotationPawn]);
    text += disambiguation;
    text += Captures(move) ? Text(kTextCaptureMark) : Text(kTextSanNoCapture);
    text += FileText(static_cast<int32_t>(to & 7));
    text += RankText(static_cast<int32_t>(to >> 3));
    if (Promotion(move)) {
        text += Text(kTextPromotionMark);
        text += PieceText(Promotion(move));
    }
    text += CheckSuffix(model);
    return text;
}

// Takes the text apart from the end: marks, promotion, target square, capture mark. The piece
// letter then comes off the front, and what is left hints at the origin. "Nbxd2+" gives target 11,
// type 2 and the hint "b".
uint32_t SanNotation::ParseMove(BoardModel& model, const String& text) {
    uint32_t castling = ParseCastling(model, text);
    if (castling != 0xFFFFFFFFu) return castling;

    MoveChars m;
    if (!m.Set(text)) return 0;
    m.StripMarks();

    int32_t promotion = 0;
    if (m.n >= 2 && IsChar(Text(kTextPromotionMark), m.c[m.n - 2])) {
        char16_t piece[2] = {m.c[m.n - 1], 0};
        promotion = ParsePiece(String(piece));
        if (!promotion) return 0;
        m.n -= 2;
    }
    if (m.n < 2) return 0;
    int32_t file = FindChar(m.c[m.n - 2], kTextFileA);
    int32_t rank = FindChar(m.c[m.n - 1], kTextRank1);
    uint32_t target = MakeSquare(rank, file);
    if (target & kNoSquare) return 0;
    m.n -= 2;
    if (m.EndsWith(Text(kTextCaptureMark))) --m.n;

    // Without a piece letter the move is a pawn's.
    int32_t type = 1;
    const NotationLetterSet* set = Letters();
    if (m.n > 0) {
        for (int32_t p = kNotationKnight; p <= kNotationKing; ++p) {
            if (IsChar(*set->apLetters[p], m.c[0])) {
                type = p + 1;
                for (int32_t i = 1; i < m.n; ++i) m.c[i - 1] = m.c[i];
                --m.n;
                break;
            }
        }
    }

    uint32_t origin = kNoSquare;
    // Two characters left are a full origin, file first. One is a file or rank that the origin
    // must match, none accepts any origin, and more than two leave kNoSquare, which is refused
    // below.
    if (m.n == 2) {
        origin = MakeSquare(FindChar(m.c[1], kTextRank1), FindChar(m.c[0], kTextFileA));
    } else if (m.n <= 1) {
        // Takes the lowest square from which CreateMove yields a move, so an ambiguous text
        // resolves to the first candidate.
        for (uint32_t sq = 0; sq < 64 && origin == kNoSquare; ++sq) {
            if (sq == target || (model.GetPiece(sq) & 7) != type) continue;
            uint32_t move = 0;
            model.CreateMove(sq, target, static_cast<uint32_t>(promotion), &move);
            if (!move) continue;
            if (m.n == 0 || IsChar(FileText(static_cast<int32_t>(sq & 7)), m.c[0]) ||
                IsChar(RankText(static_cast<int32_t>(sq >> 3)), m.c[0]))
                origin = sq;
        }
    }
    if (origin & kNoSquare) return 0;
    uint32_t move = 0;
    model.CreateMove(origin, target, static_cast<uint32_t>(promotion), &move);
    // A full origin must still name the piece the text gives.
    if (move && PieceType(move) != type) return 0;
    return move;
}

// ---- CoordinateNotation ----

String CoordinateNotation::FormatMove(BoardModel& model, uint32_t move) {
    if (IsCastlingMove(move)) {
        String text(IsKingSideCastling(move) ? Text(kTextCastleKingSide) : Text(kTextCastleQueenSide));
        text += CheckSuffix(model);
        return text;
    }
    uint32_t from = Origin(move), to = Target(move);
    String text(FileText(static_cast<int32_t>(from & 7)));
    text += RankText(static_cast<int32_t>(from >> 3));
    text += Captures(move) ? Text(kTextCaptureMark) : Text(kTextCoordinateSeparator);
    text += FileText(static_cast<int32_t>(to & 7));
    text += RankText(static_cast<int32_t>(to >> 3));
    if (Promotion(move)) {
        text += Text(kTextPromotionMark);
        text += PieceText(Promotion(move));
    }
    return text;
}

// Reads fixed positions: 0-1 the origin, 3-4 the target, 6 the promotion letter. Position 2 is
// skipped unread, so separator and capture mark must each be one character wide. "e7-e8=Q" gives
// 52, 60 and code 4 if Q is the queen's letter.
uint32_t CoordinateNotation::ParseMove(BoardModel& model, const String& text) {
    uint32_t castling = ParseCastling(model, text);
    if (castling != 0xFFFFFFFFu) return castling;
    MoveChars m;
    if (!m.Set(text)) return 0;
    m.TrimBlanks();
    if (m.n < 5) return 0;
    uint32_t from = MakeSquare(FindChar(m.c[1], kTextRank1), FindChar(m.c[0], kTextFileA));
    uint32_t to = MakeSquare(FindChar(m.c[4], kTextRank1), FindChar(m.c[3], kTextFileA));
    int32_t promotion = 0;
    // The promotion letter is the seventh character (after the mark).
    if (m.n >= 7) {
        char16_t piece[2] = {m.c[6], 0};
        promotion = ParsePiece(String(piece));
    }
    if ((from | to) & kNoSquare) return 0;
    uint32_t move = 0;
    model.CreateMove(from, to, static_cast<uint32_t>(promotion), &move);
    return move;
}

// The caller owns the result; MoveTextList deletes its own.
MoveNotation* CreateNotation(int32_t style) {
    switch (style) {
        case kNotationSanSet0: return new SanNotation(0);
        case kNotationSanSet1: return new SanNotation(1);
        case kNotationCoordinate: return new CoordinateNotation();
        case kNotationSanPgn: return new SanNotation(2);
        default: return nullptr;
    }
}

// ---- MoveTextList ----

namespace {
constexpr int32_t kMoveTextGrowth = 32;
}

MoveTextList::MoveTextList() : pTexts(nullptr), iCount(0), iCapacity(0), pNotation(CreateNotation(0)) {}

MoveTextList::~MoveTextList() {
    delete[] pTexts;
    delete pNotation;
}

// Texts already stored keep the old notation until Rebuild. With an unknown style the notation is
// null and AppendMove stores empty texts, so the count still follows the moves.
void MoveTextList::SetNotation(int32_t style) {
    delete pNotation;
    pNotation = CreateNotation(style);
}

// Keeps the array and its strings for reuse.
void MoveTextList::Clear() { iCount = 0; }

const String& MoveTextList::Get(int32_t index) const {
    static const String empty;
    return index >= 0 && index < iCount ? pTexts[index] : empty;
}

// Text must not be an entry of this list, since growing frees the old array before the copy below.
// The 33rd text grows the capacity from 32 to 64.
void MoveTextList::Append(const String& text) {
    if (iCount == iCapacity) {
        String* grown = new String[static_cast<size_t>(iCapacity + kMoveTextGrowth)];
        for (int32_t i = 0; i < iCount; ++i) grown[i] = pTexts[i];
        delete[] pTexts;
        pTexts = grown;
        iCapacity += kMoveTextGrowth;
    }
    pTexts[iCount++] = text;
}

void MoveTextList::AppendMove(BoardModel& model, uint32_t move) {
    Append(pNotation ? pNotation->FormatMove(model, move) : String());
}

void MoveTextList::RemoveLast() {
    if (iCount > 0) --iCount;
}

// Replays the game from the start, because each move has to be formatted with the board just after
// it. The Undo and Redo inside SAN formatting cancel out, so the walk is not disturbed.
void MoveTextList::Rebuild(BoardModel& model) {
    Clear();
    int32_t number = model.MoveNumber();
    model.UndoAll();
    while (model.Redo()) AppendMove(model, model.uLastStepMove);
    // The replay ends at the last move; this steps back to where the model stood before.
    while (model.MoveNumber() > number && model.Undo()) {
    }
}

void MoveTextList::RebuildFromSession(GameSession& session) { Rebuild(session.Board()); }

void MoveTextList::AppendSessionMove(GameSession& session, uint32_t move) { AppendMove(session.Board(), move); }
