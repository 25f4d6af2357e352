/*
 * Plays, checks, undoes and redoes moves on an engine board, and fills that board from a snapshot
 * or FEN text. The model creates and deletes the board; a PositionEditor borrows it for one edit,
 * opened by the editor's constructor and closed by EndEdit. The model also keeps a count of hidden
 * moves on top of the engine's history, so a line can be cut from view while the engine still
 * holds it. A load whose position is refused leaves the start position.
 */
#include "game/board_model.h"

#include "game/game_settings.h"
#include "game/snapshot.h"

const char kStartPositionFen[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Rank and file count from 0, so rank 3, file 4 gives 28. Off the board the low bits still hold a
// wrapped number, so test kNoSquare before using them.
uint32_t MakeSquare(int32_t rank, int32_t file) {
    uint32_t square = static_cast<uint32_t>(rank * 8 + file) & 0x3F;
    if (rank < 0 || rank > 7 || file < 0 || file > 7) square |= kNoSquare;
    return square;
}

int32_t EngineSquare(uint32_t square) {
    return (square & kNoSquare) ? 0 : static_cast<int32_t>(square & 0x3F);
}

// Bits 25 to 27 hold the piece kind, 6 being the king as in PieceFromLetter's low digit. A king
// moves two files only when castling: e1 to g1 is file 4 to 6.
bool IsCastlingMove(uint32_t move) {
    if (((move >> 25) & 7) != 6) return false;
    int32_t fromFile = static_cast<int32_t>((move >> 6) & 7);
    int32_t toFile = static_cast<int32_t>(move & 7);
    return fromFile - toFile == 2 || toFile - fromFile == 2;
}

// Compares files alone, so it is true of any move towards the h-file; ask IsCastlingMove first.
bool IsKingSideCastling(uint32_t move) { return ((move >> 6) & 7) < (move & 7); }

// ---- BoardModel ----

BoardModel::BoardModel() : pBoard(NewBoard()), bHistoryChanged(1), uLastStepMove(0), iHiddenMoves(0) {
    NewGame(pBoard);
}

BoardModel::~BoardModel() { DeleteBoard(pBoard); }

bool BoardModel::IsValidMove(uint32_t move) { return ValidMove(pBoard, move) > 0; }

int32_t BoardModel::InitQuickValidMove() { return ::InitQuickValidMove(pBoard); }

// The promotion sits above the two six-bit squares: 4 becomes 0x4000.
bool BoardModel::QuickValidMove(uint32_t from, uint32_t to, uint32_t promotion, int32_t count) {
    return ::QuickValidMove(pBoard, EngineSquare(from), EngineSquare(to), (promotion & 0xFFFFFF) << 12,
                            count) > 0;
}

void BoardModel::CreateMove(uint32_t from, uint32_t to, uint32_t promotion, uint32_t* move) {
    *move = ::CreateMove(pBoard, EngineSquare(from), EngineSquare(to), (promotion & 0xFFFFFF) << 12);
}

void BoardModel::CreateMoveFromItem(const MoveItem& item, uint32_t* move) {
    CreateMove(static_cast<uint32_t>(item.iFrom), static_cast<uint32_t>(item.iTo),
               static_cast<uint32_t>(item.iPromotion), move);
}

void BoardModel::MakeMove(uint32_t move) {
    int32_t number = MoveNumber();
    int32_t visible = VisibleLength();
    // Must be read before the move is made: at move 8 of 10 visible ones, the new move starts
    // another line and flips the flag.
    if (number != visible) bHistoryChanged ^= 1;
    ::MakeMove(pBoard, move);
    // A leftover count would be subtracted from the new length and hide the move just made.
    iHiddenMoves = 0;
}

bool BoardModel::InCheck() { return ::InCheck(pBoard) != 0; }
// The engine's verdict comes first, so a mate on the last possible move keeps its own code.
int32_t BoardModel::GameOverCode() {
    int32_t code = IsGameOver(pBoard);
    // A board that takes no more moves ends the game, or it would hang there.
    if (code == kResultNone && HistoryMoveNumber(pBoard) >= kEngineMaxGameMoves) code = kResultMoveLimit;
    return code;
}
bool BoardModel::IsBlackToMove() { return ::GetColor(pBoard) == 1; }
int32_t BoardModel::GetColor() { return ::GetColor(pBoard); }
int32_t BoardModel::GetPiece(uint32_t square) { return ::GetPiece(pBoard, EngineSquare(square)); }

uint32_t BoardModel::GetEnPassant() {
    int32_t square = GetEnpassant(pBoard);
    // The engine's 0 means none; it is also a1, which can never be an en passant square.
    return square == 0 ? kNoSquare : static_cast<uint32_t>(square) & 0x3F;
}

// Order is white queen side, white king side, then black likewise, the order SetCastle takes.
void BoardModel::GetCastleFlags(uint8_t flags[4]) {
    int32_t wq = 0, wk = 0, bq = 0, bk = 0;
    GetCastle(pBoard, &wq, &wk, &bq, &bk);
    flags[0] = wq ? 1 : 0;
    flags[1] = wk ? 1 : 0;
    flags[2] = bq ? 1 : 0;
    flags[3] = bk ? 1 : 0;
}

int32_t BoardModel::GetFiftyCounter() { return Get50(pBoard); }
int32_t BoardModel::MoveNumber() { return HistoryMoveNumber(pBoard); }
int32_t BoardModel::VisibleLength() { return HistoryLength(pBoard) - iHiddenMoves; }

bool BoardModel::Undo() {
    uLastStepMove = HistoryUndo(pBoard);
    return uLastStepMove != 0;
}

bool BoardModel::Redo() {
    // Checks the visible length, not the engine's, or hidden moves would come back.
    if (MoveNumber() >= VisibleLength()) return false;
    uLastStepMove = HistoryRedo(pBoard);
    return uLastStepMove != 0;
}

int32_t BoardModel::UndoAll() {
    while (MoveNumber() > 0) {
        // Without this break a refused undo would loop for ever.
        if (!Undo()) break;
    }
    return MoveNumber();
}

// Stops one short of the visible end: of ten moves it replays up to the ninth and leaves the last
// to Redo.
void BoardModel::RedoAll() {
    while (MoveNumber() < VisibleLength() - 1) {
        if (!Redo()) break;
    }
}

// At move 6 of 10 this hides 4, and VisibleLength stays 6 through later undos.
void BoardModel::HideMovesAfterCurrent() { iHiddenMoves = HistoryLength(pBoard) - HistoryMoveNumber(pBoard); }

bool BoardModel::LoadSnapshot(const GameSnapshot& snapshot) {
    bHistoryChanged = 1;
    iHiddenMoves = 0;
    if (!snapshot.pSquares || !snapshot.pState) {
        ResetToStartPosition();
        return false;
    }
    PositionEditor editor(pBoard);
    editor.Clear();
    bool placed = editor.SetSquares(snapshot.pSquares);
    editor.SetState(*snapshot.pState);
    // EndEdit stands first so that edit mode is closed even when a piece was refused.
    if (editor.EndEdit() != 0 || !placed) {
        ResetToStartPosition();
        return false;
    }
    if (!snapshot.pMoves) return true;
    for (int32_t i = 0; i < snapshot.pMoves->iCount; ++i) {
        // A copy, so the promotion retry leaves the snapshot unchanged.
        MoveItem item = snapshot.pMoves->pItems[i];
        uint32_t move = 0;
        CreateMoveFromItem(item, &move);
        if (move == 0 && item.iPromotion == 0) {
            // A queen promotion is stored with promotion 0: try it as one.
            item.iPromotion = 4;
            CreateMoveFromItem(item, &move);
        }
        // Later moves build on this one, so the replay ends here; the moves made so far stay and
        // the load still counts as successful.
        if (move == 0) break;
        MakeMove(move);
    }
    return true;
}

bool BoardModel::LoadFen(const char* fen) {
    bHistoryChanged = 1;
    iHiddenMoves = 0;
    PositionEditor editor(pBoard);
    int32_t parsed = editor.SetFromFen(fen);
    if (editor.EndEdit() != 0 || !parsed) {
        ResetToStartPosition();
        return false;
    }
    return true;
}

void BoardModel::ResetToStartPosition() {
    bHistoryChanged = 1;
    iHiddenMoves = 0;
    PositionEditor editor(pBoard);
    editor.SetStartPosition();
    editor.EndEdit();
}

// ---- PositionEditor ----

PositionEditor::PositionEditor(EngineBoard* board) : pBoard(board) {
    // Starting a new game first drops the old game, so an edit never builds on earlier moves.
    NewGame(pBoard);
    StartEditMode(pBoard);
}

int32_t PositionEditor::EndEdit() { return EndEditMode(pBoard); }

void PositionEditor::Clear() { ClearBoard(pBoard); }

void PositionEditor::SetEnPassant(uint32_t square) { SetEnpassant(pBoard, EngineSquare(square)); }

void PositionEditor::SetCastle(const uint8_t flags[4]) {
    ::SetCastle(pBoard, flags[0] ? 1 : 0, flags[1] ? 1 : 0, flags[2] ? 1 : 0, flags[3] ? 1 : 0);
}

// Carries on after a refused piece and reports it at the end. Codes run from a1 along each rank.
bool PositionEditor::SetSquares(const int32_t codes[64]) {
    bool ok = true;
    for (int32_t rank = 0; rank < 8; ++rank) {
        for (int32_t file = 0; file < 8; ++file) {
            int32_t square = rank * 8 + file;
            if (SetPiece(pBoard, square, codes[square]) != 0) ok = false;
        }
    }
    return ok;
}

void PositionEditor::SetState(const PositionState& state) {
    SetColor(pBoard, state.bWhiteToMove ? 0 : 1);
    // EngineSquare would turn a missing square into 0, so it is not passed on.
    if (!(state.uEnPassant & kNoSquare)) SetEnPassant(state.uEnPassant);
    Set50(pBoard, state.iFiftyCounter);
    uint8_t flags[4];
    state.GetCastleFlags(flags);
    SetCastle(flags);
}

// The high digit is the colour, 1 white and 2 black; the low digit runs from pawn 1 to king 6.
int32_t PositionEditor::PieceFromLetter(char c) {
    switch (c) {
        case 'P': return 0x11;
        case 'N': return 0x12;
        case 'B': return 0x13;
        case 'R': return 0x14;
        case 'Q': return 0x15;
        case 'K': return 0x16;
        case 'p': return 0x21;
        case 'n': return 0x22;
        case 'b': return 0x23;
        case 'r': return 0x24;
        case 'q': return 0x25;
        case 'k': return 0x26;
        default: return 0;
    }
}

// Each step returns the position of the next field, or -1. The end of the
// text is a character like any other, so no step reads past it.

int32_t PositionEditor::ParsePlacement(const char* t, int32_t pos) {
    ClearBoard(pBoard);
    for (int32_t rank = 7; rank >= 0; --rank) {
        int32_t count = 0;
        while (count < 8) {
            char c = t[pos];
            if (c == 0) return -1;
            ++pos;
            if (c >= '0' && c <= '9') {
                count += c - '0';
                continue;
            }
            int32_t piece = PieceFromLetter(c);
            if (piece == 0) return -1;
            // A piece the engine will not place (a pawn on a back rank) fails.
            if (SetPiece(pBoard, rank * 8 + count, piece) != 0) return -1;
            ++count;
        }
        // A digit can overshoot: "p8" counts 9 and fails, while "pp6" gives 8.
        if (count != 8) return -1;
        char after = t[pos];
        if (after == 0) return -1;
        if (rank == 0 && after != '/' && after != ' ') return -1;
        ++pos;
    }
    return pos;
}

int32_t PositionEditor::ParseSide(const char* t, int32_t pos) {
    if (t[pos] == 'w') {
        SetColor(pBoard, 0);
    } else if (t[pos] == 'b') {
        SetColor(pBoard, 1);
    } else {
        return -1;
    }
    // Safe to read, since the character before it was not the end of the text.
    if (t[pos + 1] != ' ') return -1;
    return pos + 2;
}

int32_t PositionEditor::ParseCastling(const char* t, int32_t pos) {
    if (t[pos] == '-') {
        if (t[pos + 1] != ' ') return -1;
        ::SetCastle(pBoard, 0, 0, 0, 0);
        return pos + 2;
    }
    int32_t wq = 0, wk = 0, bq = 0, bk = 0;
    int32_t letters = 0;
    for (;; ++pos) {
        char c = t[pos];
        int32_t* flag = nullptr;
        if (c == ' ') break;
        if (c == 'K') flag = &wk;
        else if (c == 'Q') flag = &wq;
        else if (c == 'k') flag = &bk;
        else if (c == 'q') flag = &bq;
        // Refuses unknown letters and repeats such as "KK"; the end of the text also lands here,
        // which stops the loop.
        if (!flag || *flag) return -1;
        *flag = 1;
        ++letters;
    }
    if (letters == 0) return -1;
    ::SetCastle(pBoard, wq, wk, bq, bk);
    return pos + 1;
}

int32_t PositionEditor::ParseEnPassant(const char* t, int32_t pos) {
    if (t[pos] == '-') {
        // The test for position 0 keeps the look back inside the text.
        if (pos == 0 || t[pos - 1] != ' ' || t[pos + 1] != ' ') return -1;
        return pos + 2;
    }
    char file = t[pos];
    if (file < 'a' || file > 'h') return -1;
    char rank = t[pos + 1];
    if (rank < '1' || rank > '8') return -1;
    if (t[pos + 2] != ' ') return -1;
    // "e3" becomes rank 2, file 4, square 20.
    SetEnPassant(MakeSquare(rank - '1', file - 'a'));
    return pos + 3;
}

// Takes one or two digits: "37" sets 37, but "100" fails as its third character is no space.
int32_t PositionEditor::ParseFifty(const char* t, int32_t pos) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!digit(t[pos])) return -1;
    int32_t value = t[pos] - '0';
    int32_t next = pos + 1;
    if (digit(t[next])) {
        value = value * 10 + (t[next] - '0');
        ++next;
    }
    if (t[next] != ' ') return -1;
    Set50(pBoard, value);
    return next + 1;
}

// The number is checked but not stored, and must end the text; even a trailing space fails.
int32_t PositionEditor::ParseMoveNumber(const char* t, int32_t pos) {
    if (t[pos] < '0' || t[pos] > '9') return -1;
    while (t[pos] >= '0' && t[pos] <= '9') ++pos;
    return t[pos] == 0 ? pos : -1;
}

// A failed step skips the rest but leaves earlier fields on the board, so the caller must reset
// it. Edit mode stays open.
int32_t PositionEditor::SetFromFen(const char* text) {
    if (!text) return 0;
    int32_t pos = ParsePlacement(text, 0);
    if (pos >= 0) pos = ParseSide(text, pos);
    if (pos >= 0) pos = ParseCastling(text, pos);
    if (pos >= 0) pos = ParseEnPassant(text, pos);
    if (pos >= 0) pos = ParseFifty(text, pos);
    if (pos >= 0) pos = ParseMoveNumber(text, pos);
    return pos >= 0 ? 1 : 0;
}

int32_t PositionEditor::SetStartPosition() { return SetFromFen(kStartPositionFen); }
