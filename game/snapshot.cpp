/*
 * Moves a game between the live BoardModel, the in-memory GameSnapshot and the fixed-size
 * SavedGameRecord. TakeFromBoard steps the model through undo and redo to collect a start position
 * and the moves after it; TakeFromSavedGame and WriteToSavedGame translate from and to the record,
 * one packed word per move. Records are handled in host order here, so the ToHostOrder functions
 * belong before reading and the ToFileOrder functions after writing. Allocations do not throw: a
 * snapshot can end up with null parts, and its users have to check for them.
 */
#include "game/snapshot.h"

#include <new>

#include "framework/util/byteorder.h"
#include "game/board_model.h"
#include "game/save_block.h"

// ---- PositionState ----

void PositionState::SetDefault() {
    uEnPassant = kNoSquare;
    bWhiteToMove = 1;
    bWhiteQueenSide = 1;
    bWhiteKingSide = 1;
    bBlackQueenSide = 1;
    bBlackKingSide = 1;
    iFiftyCounter = 0;
}

void PositionState::FromBoard(BoardModel& model) {
    uEnPassant = model.GetEnPassant();
    bWhiteToMove = model.GetColor() == 0 ? 1 : 0;
    iFiftyCounter = static_cast<int16_t>(model.GetFiftyCounter());
    uint8_t flags[4];
    model.GetCastleFlags(flags);
    bWhiteQueenSide = flags[0];
    bWhiteKingSide = flags[1];
    bBlackQueenSide = flags[2];
    bBlackKingSide = flags[3];
}

void PositionState::GetCastleFlags(uint8_t flags[4]) const {
    flags[0] = bWhiteQueenSide ? 1 : 0;
    flags[1] = bWhiteKingSide ? 1 : 0;
    flags[2] = bBlackQueenSide ? 1 : 0;
    flags[3] = bBlackKingSide ? 1 : 0;
}

// The same swap both ways: the seven 16-bit words at 0, 4, ..., 14.
static void SwapPositionState(PositionState* s) {
    // Bytes 2 and 3 are not in the list and are never swapped, so only one half of uEnPassant
    // changes order.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(s);
    static const int kOffsets[] = {0, 4, 6, 8, 10, 12, 14};
    for (int offset : kOffsets) ToBigEndianU16(reinterpret_cast<uint16_t*>(bytes + offset));
}

void PositionState::ToFileOrder() { SwapPositionState(this); }
void PositionState::ToHostOrder() {
    uint8_t* bytes = reinterpret_cast<uint8_t*>(this);
    static const int kOffsets[] = {0, 4, 6, 8, 10, 12, 14};
    for (int offset : kOffsets) FromBigEndianU16(reinterpret_cast<uint16_t*>(bytes + offset));
}

// ---- Moves ----

MoveItem MoveItem::FromMoveWord(uint32_t move) {
    // Target in bits 0-5, origin in bits 6-11, promotion in bits 12-14. For example 0x31C gives
    // origin 12, target 28, promotion 0.
    return MoveItem(static_cast<int32_t>((move >> 6) & 0x3F), static_cast<int32_t>(move & 0x3F),
                    static_cast<int32_t>((move >> 12) & 7));
}

MoveItem MoveItem::FromPackedMove(uint16_t packed) {
    // Reads each square as a 3-bit rank and a 3-bit file: 0x31C0 gives origin rank 1, file 4 and
    // target rank 3, file 4. Promotion has two bits here, so the result is 0 to 3.
    return MoveItem(static_cast<int32_t>(MakeSquare((packed >> 13) & 7, (packed >> 10) & 7)),
                    static_cast<int32_t>(MakeSquare((packed >> 7) & 7, (packed >> 4) & 7)),
                    (packed >> 2) & 3);
}

uint16_t PackMove(const MoveItem& item) {
    return static_cast<uint16_t>(((item.iFrom & 0x3F) << 10) | ((item.iTo & 0x3F) << 4) |
                                 ((item.iPromotion & 3) << 2));
}

MoveItemArray::MoveItemArray(int32_t capacity, int32_t step)
    : pItems(nullptr), iCount(0), iCapacity(0), iStep(step < 1 ? 1 : step) {
    // Grow reads iCount and iCapacity, so both must be set before this call. If it fails, the
    // array stays empty with capacity 0 and Append tries again.
    if (capacity > 0) Grow(capacity);
}

MoveItemArray::~MoveItemArray() { delete[] pItems; }

bool MoveItemArray::Grow(int32_t capacity) {
    if (capacity <= iCapacity) return true;
    MoveItem* items = new (std::nothrow) MoveItem[capacity];
    // The old items and the capacity are still untouched here, so a failed Grow loses nothing.
    if (!items) return false;
    for (int32_t i = 0; i < iCount; ++i) items[i] = pItems[i];
    delete[] pItems;
    pItems = items;
    iCapacity = capacity;
    return true;
}

int32_t MoveItemArray::Append(const MoveItem& item) {
    // iStep is at least 1, so the requested capacity is larger than the present one and Grow
    // cannot return early without making room.
    if (iCount >= iCapacity && !Grow(iCapacity + iStep)) return -1;
    pItems[iCount] = item;
    return iCount++;
}

// ---- Squares ----

void ClearSquares(int32_t squares[64]) {
    for (int i = 0; i < 64; ++i) squares[i] = 0;
}

void CopySquaresFromBoard(int32_t squares[64], BoardModel& model) {
    for (int32_t rank = 0; rank < 8; ++rank) {
        for (int32_t file = 0; file < 8; ++file) {
            squares[rank * 8 + file] = model.GetPiece(MakeSquare(rank, file));
        }
    }
}

void SquaresToFileOrder(int32_t squares[64]) {
    for (int i = 0; i < 64; ++i) ToBigEndianS32(&squares[i]);
}

void SquaresToHostOrder(int32_t squares[64]) {
    for (int i = 0; i < 64; ++i) FromBigEndianS32(&squares[i]);
}

// ---- GameSnapshot ----

void GameSnapshot::Release() {
    delete[] pSquares;
    pSquares = nullptr;
    delete pState;
    pState = nullptr;
    // Destroy deletes the array object itself, so pMoves must come from new. Setting the pointers
    // to null lets Release run again, as it does in the destructor.
    if (pMoves) pMoves->Destroy();
    pMoves = nullptr;
}

void GameSnapshot::TakeFromBoard(BoardModel& model, int32_t maxMoves) {
    Release();
    // Remembered because everything below moves the model; the last two loops bring it back here.
    int32_t current = model.MoveNumber();
    model.UndoAll();
    int32_t visible = model.VisibleLength();
    if (maxMoves >= 0 && visible > maxMoves) {
        // Skips the oldest plies: with 300 visible and maxMoves 256, 44 are replayed first and the
        // start position is the one after them.
        for (int32_t i = 0; i < visible - maxMoves; ++i) model.Redo();
    }
    pSquares = new (std::nothrow) int32_t[64];
    if (pSquares) CopySquaresFromBoard(pSquares, model);
    pState = new (std::nothrow) PositionState;
    if (pState) pState->FromBoard(model);
    pMoves = new (std::nothrow) MoveItemArray(visible - model.MoveNumber(), 1);
    // Redo has to run even when pMoves is null, since it also ends the walk at the last move.
    // uLastStepMove is read right after the step that sets it.
    while (model.Redo()) {
        if (pMoves) pMoves->Append(MoveItem::FromMoveWord(model.uLastStepMove));
    }
    while (model.MoveNumber() > current) {
        // Leaving on a failed step keeps the loop from running forever when the move number no
        // longer changes.
        if (!model.Undo()) break;
    }
    while (model.MoveNumber() < current) {
        if (!model.Redo()) break;
    }
    // Read after the model is back at its former move, so this is the side to move there, while
    // pState->bWhiteToMove belongs to the start position.
    bWhiteToMove = model.IsBlackToMove() ? 0 : 1;
}

void GameSnapshot::TakeFromSavedGame(const SavedGameRecord& record) {
    Release();
    pSquares = new (std::nothrow) int32_t[64];
    if (pSquares) {
        for (int i = 0; i < 64; ++i) pSquares[i] = record.startSquares[i];
    }
    pState = new (std::nothrow) PositionState(record.startState);
    int32_t count = record.uMoveCount;
    if (count > kSavedGameMaxMoves) count = kSavedGameMaxMoves;
    pMoves = new (std::nothrow) MoveItemArray(count, 1);
    if (pMoves) {
        for (int32_t i = 0; i < count; ++i) pMoves->Append(MoveItem::FromPackedMove(record.moves[i]));
    }
    bWhiteToMove = record.iSide != 0 ? 1 : 0;
}

void GameSnapshot::WriteToSavedGame(SavedGameRecord& record) const {
    int32_t count = pMoves ? pMoves->iCount : 0;
    if (count > kSavedGameMaxMoves && pSquares && pState) {
        // Too long for the record: keep the last plies, starting from the
        // position before them.
        BoardModel replay;
        // Loading the whole game into a scratch model leaves the caller's snapshot unchanged and
        // yields the position from which the last 256 plies start.
        if (replay.LoadSnapshot(*this)) {
            GameSnapshot tail;
            tail.TakeFromBoard(replay, kSavedGameMaxMoves);
            tail.bWhiteToMove = bWhiteToMove;
            // The limit on iCount also ends the recursion: the nested call sees a count that fits
            // and goes straight to the plain copy below.
            if (tail.pSquares && tail.pState && tail.pMoves && tail.pMoves->iCount <= kSavedGameMaxMoves) {
                tail.WriteToSavedGame(record);
                return;
            }
        }
    }
    for (int i = 0; i < 64; ++i) record.startSquares[i] = pSquares ? pSquares[i] : 0;
    if (pState) {
        record.startState = *pState;
    } else {
        record.startState.SetDefault();
    }
    // Without a replayable start the head of the game is kept instead.
    const int32_t first = 0;
    int32_t stored = count > kSavedGameMaxMoves ? kSavedGameMaxMoves : count;
    for (int32_t i = 0; i < kSavedGameMaxMoves; ++i) {
        // Unused slots are set to 0, so no moves from the record's earlier contents remain. With
        // pMoves null, stored is 0 and the pointer is not touched.
        record.moves[i] = i < stored ? PackMove(pMoves->pItems[first + i]) : 0;
    }
    record.uMoveCount = static_cast<uint16_t>(stored);
    record.iSide = bWhiteToMove ? 1 : 0;
}
