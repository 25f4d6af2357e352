// A game as its start position plus its moves: in memory (GameSnapshot) and
// in a saved game's fixed layout (squares, PositionState, PackedMoves).
#pragma once

#include <cstddef>
#include <cstdint>

class BoardModel;
struct SavedGameRecord;

// Moves a saved game has room for.
constexpr int32_t kSavedGameMaxMoves = 256;

// The state a position needs besides its pieces. Stored big-endian as seven
// 16-bit fields (the en-passant word keeps its low half at offset 0).
struct PositionState {
    uint32_t uEnPassant;      // game square, 0x40 none
    uint16_t bWhiteToMove;
    uint16_t bWhiteQueenSide;
    uint16_t bWhiteKingSide;
    uint16_t bBlackQueenSide;
    uint16_t bBlackKingSide;
    int16_t iFiftyCounter;

    // En passant none, white to move, all four castle rights, counter 0.
    void SetDefault();
    void FromBoard(BoardModel& model);
    void GetCastleFlags(uint8_t flags[4]) const;
    void ToFileOrder();
    void ToHostOrder();
};
static_assert(sizeof(PositionState) == 16, "PositionState is 16 bytes");
static_assert(offsetof(PositionState, bWhiteToMove) == 4, "side at 4");
static_assert(offsetof(PositionState, bWhiteQueenSide) == 6, "white queen side at 6");
static_assert(offsetof(PositionState, bWhiteKingSide) == 8, "white king side at 8");
static_assert(offsetof(PositionState, bBlackQueenSide) == 10, "black queen side at 10");
static_assert(offsetof(PositionState, bBlackKingSide) == 12, "black king side at 12");
static_assert(offsetof(PositionState, iFiftyCounter) == 14, "fifty counter at 14");

struct MoveItem {
    MoveItem() : iFrom(0x40), iTo(0x40), iPromotion(0) {}
    MoveItem(int32_t from, int32_t to, int32_t promotion) : iFrom(from), iTo(to), iPromotion(promotion) {}

    static MoveItem FromMoveWord(uint32_t move);
    static MoveItem FromPackedMove(uint16_t packed);

    int32_t iFrom;
    int32_t iTo;
    int32_t iPromotion;  // 0 none, 1 knight, 2 bishop, 3 rook, 4 queen
};

// origin << 10 | target << 4 | (promotion & 3) << 2: a queen (4) packs as 0.
uint16_t PackMove(const MoveItem& item);

class MoveItemArray {
public:
    MoveItemArray(int32_t capacity, int32_t step);
    ~MoveItemArray();

    // Index of the new item; -1 when memory ran out.
    int32_t Append(const MoveItem& item);
    bool Grow(int32_t capacity);
    void Destroy() { delete this; }

    MoveItem* pItems;
    int32_t iCount;
    int32_t iCapacity;
    int32_t iStep;

private:
    MoveItemArray(const MoveItemArray&) = delete;
    MoveItemArray& operator=(const MoveItemArray&) = delete;
};

void ClearSquares(int32_t squares[64]);
void CopySquaresFromBoard(int32_t squares[64], BoardModel& model);
void SquaresToFileOrder(int32_t squares[64]);
void SquaresToHostOrder(int32_t squares[64]);

struct GameSnapshot {
    GameSnapshot() : pSquares(nullptr), pState(nullptr), pMoves(nullptr), bWhiteToMove(1) {}
    ~GameSnapshot() { Release(); }

    // The visible game of the model; the model ends at its former move.
    // With maxMoves >= 0 only the last maxMoves plies are taken and the start
    // position is the one before them.
    void TakeFromBoard(BoardModel& model, int32_t maxMoves = -1);
    // From a host-order saved game. A move count above the record's room
    // reads only the room.
    void TakeFromSavedGame(const SavedGameRecord& record);
    // Writes squares, state, moves (at most the record's room: the last
    // ones), count and side into a host-order saved game.
    void WriteToSavedGame(SavedGameRecord& record) const;
    void Release();

    int32_t* pSquares;        // 64 piece codes, owned
    PositionState* pState;    // owned
    MoveItemArray* pMoves;    // owned
    uint8_t bWhiteToMove;

private:
    GameSnapshot(const GameSnapshot&) = delete;
    GameSnapshot& operator=(const GameSnapshot&) = delete;
};
