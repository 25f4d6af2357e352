// Attack tests and move generation. Generators write MoveWords into the
// caller's array (kMaxMoves entries are always enough) and return the count.
#pragma once

#include <cstdint>

#include "engine/board.h"

// The side argument is the colour of the attackers, not of the piece on the square.
Bitboard AttackersOf(const EngineBoard* board, int32_t square, int32_t side);
int32_t IsAttackedByBlack(const EngineBoard* board, int32_t square);
int32_t IsAttackedByWhite(const EngineBoard* board, int32_t square);
int32_t IsSideInCheck(const EngineBoard* board, int32_t side);
// The king square passed must be that of the pinned piece's own side.
int32_t IsPinnedWhite(const EngineBoard* board, int32_t square, int32_t kingSquare);
int32_t IsPinnedBlack(const EngineBoard* board, int32_t square, int32_t kingSquare);
Bitboard BetweenMask(int32_t a, int32_t b);

// Reads both squares from the board, so call it before the move is played.
MoveWord EncodeBoardMove(const EngineBoard* board, int32_t origin, int32_t target, uint32_t promotion);
MoveWord EncodeCapture(const EngineBoard* board, int32_t moving, int32_t origin, int32_t target);
MoveWord EncodeQuietMove(int32_t moving, int32_t origin, int32_t target);
MoveWord EncodeWhiteEnPassant(int32_t origin, int32_t target);
MoveWord EncodeBlackEnPassant(int32_t origin, int32_t target);

// Includes pushes that promote; the quiet generators leave them out.
int32_t GenerateWhiteCaptures(const EngineBoard* board, MoveWord* out);
int32_t GenerateBlackCaptures(const EngineBoard* board, MoveWord* out);
int32_t GenerateWhiteQuiets(const EngineBoard* board, MoveWord* out);
int32_t GenerateBlackQuiets(const EngineBoard* board, MoveWord* out);
int32_t GenerateAllMoves(const EngineBoard* board, MoveWord* out);
// Outside check this returns the pseudo-legal captures and quiets instead.
int32_t GenerateWhiteEvasions(const EngineBoard* board, MoveWord* out);
int32_t GenerateBlackEvasions(const EngineBoard* board, MoveWord* out);

// Plays and takes back each move on the given board, so nothing else may use that board meanwhile.
int32_t FilterLegalMoves(EngineBoard* board, MoveWord* list, int32_t count);
int32_t CountLegalMoves(EngineBoard* board);
// Highest score first; the scores array is reordered along with the moves.
void SortMovesByScore(MoveWord* moves, int32_t* scores, int32_t count);
