// The game's handle on an engine board, and the position editor with its FEN
// parser. Squares are game squares: rank * 8 + file, a1 = 0 ... h8 = 63; any
// value with bit 6 set means "no square".
#pragma once

#include <cstdint>

#include "engine/engine.h"

constexpr uint32_t kNoSquare = 0x40;

struct MoveItem;
struct GameSnapshot;
struct PositionState;

// (rank * 8 + file) in six bits, bit 6 set when rank or file is outside 0-7.
uint32_t MakeSquare(int32_t rank, int32_t file);
// Bit 6 set -> the engine's square 0 ("none").
int32_t EngineSquare(uint32_t square);
bool IsCastlingMove(uint32_t move);
bool IsKingSideCastling(uint32_t move);

// The standard start position.
extern const char kStartPositionFen[];

class BoardModel {
public:
    BoardModel();
    ~BoardModel();

    bool IsValidMove(uint32_t move);
    int32_t InitQuickValidMove();
    bool QuickValidMove(uint32_t from, uint32_t to, uint32_t promotion, int32_t count);
    // 0 in *move when there is no such legal move.
    void CreateMove(uint32_t from, uint32_t to, uint32_t promotion, uint32_t* move);
    void CreateMoveFromItem(const MoveItem& item, uint32_t* move);
    void MakeMove(uint32_t move);

    bool InCheck();
    // IsGameOver, or kResultMoveLimit once the board takes no more moves.
    int32_t GameOverCode();
    bool IsBlackToMove();
    int32_t GetColor();
    int32_t GetPiece(uint32_t square);
    uint32_t GetEnPassant();
    void GetCastleFlags(uint8_t flags[4]);
    int32_t GetFiftyCounter();
    int32_t MoveNumber();
    int32_t VisibleLength();

    bool Undo();
    bool Redo();
    int32_t UndoAll();
    void RedoAll();
    void HideMovesAfterCurrent();

    // Rebuilds the game from a snapshot. A set-up the engine refuses (or one
    // whose pieces cannot be placed) leaves the start position and gives false.
    // Moves that do not apply end the load there (true: the position is sound).
    bool LoadSnapshot(const GameSnapshot& snapshot);
    // Sets up a FEN position as a new game. Malformed text or a position the
    // engine refuses gives false and the start position.
    bool LoadFen(const char* fen);
    void ResetToStartPosition();

    EngineBoard* GetBoard() const { return pBoard; }

    EngineBoard* pBoard;
    uint8_t bHistoryChanged;
    uint32_t uLastStepMove;
    int32_t iHiddenMoves;

private:
    BoardModel(const BoardModel&) = delete;
    BoardModel& operator=(const BoardModel&) = delete;
};

class PositionEditor {
public:
    // NewGame, then StartEditMode.
    explicit PositionEditor(EngineBoard* board);

    // 0 valid, -1 refused by the engine.
    int32_t EndEdit();
    void Clear();
    void SetEnPassant(uint32_t square);
    void SetCastle(const uint8_t flags[4]);
    // False when the engine refused a piece (a pawn on a back rank, a bad code).
    bool SetSquares(const int32_t codes[64]);
    void SetState(const PositionState& state);
    // 1 when the whole text parsed, else 0 (the board keeps what was set).
    int32_t SetFromFen(const char* text);
    int32_t SetStartPosition();

    static int32_t PieceFromLetter(char c);

private:
    int32_t ParsePlacement(const char* t, int32_t pos);
    int32_t ParseSide(const char* t, int32_t pos);
    int32_t ParseCastling(const char* t, int32_t pos);
    int32_t ParseEnPassant(const char* t, int32_t pos);
    int32_t ParseFifty(const char* t, int32_t pos);
    int32_t ParseMoveNumber(const char* t, int32_t pos);

    EngineBoard* pBoard;
};
