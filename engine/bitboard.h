// Lookup tables over 64-bit square sets, built once and read-only afterwards.
// Rank and file numbers here are 0-based.
#pragma once

#include <cstdint>

#include "engine/board.h"

// Constant renumberings of the occupancy: a square's bit in the rotated sets.
extern const int32_t RotateFiles[64];   // file * 8 + rank
extern const int32_t RotateA1H8[64];    // a1-h8 diagonals in consecutive bits, from a8's (0) to h1's (63)
extern const int32_t RotateH1A8[64];    // h1-a8 diagonals in consecutive bits, from h8's (0) to a1's (63)
extern const int32_t ShiftA1H8[64];     // first bit of the square's diagonal
extern const int32_t ShiftH1A8[64];
extern const int32_t LengthA1H8[64];    // squares on the square's diagonal
extern const int32_t LengthH1A8[64];
extern const int32_t MirrorRanks[64];   // square ^ 56
extern const int32_t MirrorFiles[64];   // square ^ 7

extern Bitboard SquareMask[64];
extern Bitboard DarkSquares, LightSquares;
extern Bitboard WhiteHalf, BlackHalf;
extern Bitboard RankMask[64], FileMask[64];
extern Bitboard KnightAttacks[64], KingAttacks[64];
extern Bitboard WhitePawnAttacks[64];   // what a white pawn on s attacks = where black pawns attacking s stand
extern Bitboard BlackPawnAttacks[64];
extern Bitboard RankAttacks[64][128], FileAttacks[64][128], DiagA1H8Attacks[64][128], DiagH1A8Attacks[64][128];
extern int8_t RankMobility[64][128], FileMobility[64][128];
extern int8_t DiagA1H8Mobility[64][128], DiagH1A8Mobility[64][128];   // twice the count
extern Bitboard RayEast[64], RayWest[64], RayNorth[64], RaySouth[64];
extern Bitboard RayNorthEast[64], RaySouthWest[64], RayNorthWest[64], RaySouthEast[64];
extern int32_t Direction[64][64];       // +-1, +-8, +-9, +-7 along a shared line, else 0
extern Bitboard AdjacentFiles[64];
extern Bitboard AdjacentFilesAbove[64], AdjacentFilesBelow[64];
extern Bitboard WhitePassedSpan[64], BlackPassedSpan[64];
extern Bitboard WhiteSquareRule[2][64], BlackSquareRule[2][64];   // [side to move][pawn square]
extern Bitboard RankNeighbours[64];
extern Bitboard TrappedRookSquares[64];
extern uint16_t FirstOne16[65536], LastOne16[65536];

// Single masks.
extern Bitboard FilesAToC, FilesAToD, FilesFToH, FilesEToH;
extern Bitboard Ranks6And7, Ranks2And3;
extern Bitboard WhiteKingSidePath, BlackKingSidePath;     // f1 g1; f8 g8
extern Bitboard WhiteQueenSidePath, BlackQueenSidePath;   // b1 c1 d1; b8 c8 d8
extern Bitboard Rank7Inner, Rank2Inner;                   // without the a and h files
extern Bitboard WhiteKingFianchetto, WhiteQueenFianchetto;   // f3 g2 h3; a3 b2 c3
extern Bitboard BlackKingFianchetto, BlackQueenFianchetto;   // f6 g7 h6; a6 b7 c6
extern Bitboard Rank1Mask, Rank2Mask, Rank7Mask, Rank8Mask;

void InitBitboardTables();
void InitBitScanTables();

// Lowest / highest set square, 64 for the empty set.
inline int32_t FirstOne(Bitboard b) { return b ? __builtin_ctzll(b) : 64; }
inline int32_t LastOne(Bitboard b) { return b ? 63 - __builtin_clzll(b) : 64; }
inline int32_t PopCount(Bitboard b) { return __builtin_popcountll(b); }

inline int32_t RankOf(int32_t sq) { return sq >> 3; }
inline int32_t FileOf(int32_t sq) { return sq & 7; }

// Sliding attacks from s over the given board's occupancy.
inline Bitboard RankAttacksFrom(const EngineBoard* b, int32_t s) {
  return RankAttacks[s][(b->bbOccupied >> (s & 56)) & 127];
}
inline Bitboard FileAttacksFrom(const EngineBoard* b, int32_t s) {
  return FileAttacks[s][(b->bbOccupiedFiles >> ((s & 7) * 8)) & 127];
}
inline Bitboard DiagA1H8AttacksFrom(const EngineBoard* b, int32_t s) {
  return DiagA1H8Attacks[s][(b->bbOccupiedA1H8 >> ShiftA1H8[s]) & 127];
}
inline Bitboard DiagH1A8AttacksFrom(const EngineBoard* b, int32_t s) {
  return DiagH1A8Attacks[s][(b->bbOccupiedH1A8 >> ShiftH1A8[s]) & 127];
}
inline Bitboard RookAttacksFrom(const EngineBoard* b, int32_t s) {
  return RankAttacksFrom(b, s) | FileAttacksFrom(b, s);
}
inline Bitboard BishopAttacksFrom(const EngineBoard* b, int32_t s) {
  return DiagA1H8AttacksFrom(b, s) | DiagH1A8AttacksFrom(b, s);
}
inline Bitboard QueenAttacksFrom(const EngineBoard* b, int32_t s) {
  return RookAttacksFrom(b, s) | BishopAttacksFrom(b, s);
}
