// The engine's one position record and the encodings the whole program shares.
// Squares are rank * 8 + file (a1 = 0 ... h8 = 63); bit n of a set is square n.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/engine.h"

typedef uint32_t MoveWord;   // target | origin << 6 | promotion << 12 | captured << 16 | moving << 25
typedef uint64_t Bitboard;

// Piece codes: high nibble the colour, low nibble the kind.
enum : int32_t {
  kEmpty = 0,
  kWhitePawn = 0x11, kWhiteKnight = 0x12, kWhiteBishop = 0x13,
  kWhiteRook = 0x14, kWhiteQueen = 0x15, kWhiteKing = 0x16,
  kBlackPawn = 0x21, kBlackKnight = 0x22, kBlackBishop = 0x23,
  kBlackRook = 0x24, kBlackQueen = 0x25, kBlackKing = 0x26,
};
enum : int32_t { kKindPawn = 1, kKindKnight = 2, kKindBishop = 3, kKindRook = 4, kKindQueen = 5, kKindKing = 6 };
enum : int32_t { kWhite = 0, kBlack = 1 };

// Promotion field (bits 12-15).
enum : uint32_t {
  kPromoteKnight = 0x1000, kPromoteBishop = 0x2000, kPromoteRook = 0x3000, kPromoteQueen = 0x4000,
  kPromoteMask = 0xF000,
};

// Castling is the king's two-square move, no extra flag.
enum : uint32_t {
  kWhiteCastleKingSide = 0x2C000106u,
  kWhiteCastleQueenSide = 0x2C000102u,
  kBlackCastleKingSide = 0x4C000F3Eu,
  kBlackCastleQueenSide = 0x4C000F3Au,
};

// Castle-right word bits.
enum : int32_t {
  kCastleWhiteKing = 1, kCastleWhiteQueen = 2, kCastleBlackKing = 4, kCastleBlackQueen = 8, kCastleAll = 15,
};

// Depth unit: twelfths of a ply.
enum : int32_t { kOnePly = 12 };

// Capacities. The stacks hold the game plus head-room for the legality probe
// and a search (64 plies and the capture search below them) on top of the
// longest game the board accepts.
constexpr int32_t kHistorySlots = 1000;       // game history move slots
constexpr int32_t kMaxGamePlies = kEngineMaxGameMoves;  // moves from the set-up position a board accepts
constexpr int32_t kStackMargin = 128;
constexpr int32_t kStackEntries = kHistorySlots + kStackMargin;
constexpr int32_t kMaxPly = 64;               // per-ply arrays of the search
// Largest pseudo-legal list of one position with at most 16 men a side
// (15 pieces * 27 + king + castling + en passant < 512).
constexpr int32_t kMaxMoves = 512;
constexpr int32_t kMoveStackEntries = 4095 + kMaxMoves;  // a list started below 4095 always fits
constexpr int32_t kSearchMovesEntries = 256;

inline uint32_t MoveTarget(MoveWord m) { return m & 63u; }
inline uint32_t MoveOrigin(MoveWord m) { return (m >> 6) & 63u; }
inline uint32_t MovePromotion(MoveWord m) { return m & kPromoteMask; }
inline uint32_t MoveCaptured(MoveWord m) { return (m >> 16) & 63u; }
inline uint32_t MoveMoving(MoveWord m) { return m >> 25; }
inline MoveWord MakeMoveWord(uint32_t origin, uint32_t target, uint32_t moving, uint32_t captured, uint32_t promotion) {
  return target | origin << 6 | promotion | captured << 16 | moving << 25;
}

// Per-ply state of the move picker (in memory only).
struct MovePickerState {
  int32_t iStage;
  MoveWord* pBase;
  MoveWord* pNext;
  int32_t iCaptureCount;
  int32_t iRemaining;
  MoveWord* pGoodEnd;
};

struct RootMove {
  MoveWord uMove;
  int32_t iReserved;   // always 0
  int32_t iScore;
};

struct RootMoveList {
  RootMove aEntries[kMaxMoves];
};

struct SearchMovesList {
  MoveWord aMoves[kSearchMovesEntries];   // ended by 0; empty = search every move
};

struct GameHistory {
  int32_t iHeader0;      // 0
  int32_t iHeader1;      // 0
  int32_t iDrawScore;    // the draw-score setting when the board was last set to the start
  int32_t iHeaderSize;   // 4
  MoveWord aMoves[kHistorySlots];
  int32_t iCurrent;      // moves made from the set-up position to the current one
  int32_t iLength;       // moves recorded, redo moves included
};

struct EngineBoard {
  // Position: aSquares is the master copy, the rest is derived from it.
  int8_t aSquares[64];
  int32_t iWhiteMaterial, iBlackMaterial;
  int32_t iWhiteKingSquare, iBlackKingSquare;
  Bitboard bbWhitePieces, bbBlackPieces;
  Bitboard bbWhitePawns, bbBlackPawns, bbWhiteKnights, bbBlackKnights, bbWhiteBishops, bbBlackBishops,
      bbWhiteRooks, bbBlackRooks, bbWhiteQueens, bbBlackQueens;
  Bitboard bbOccupied;
  Bitboard bbOccupiedFiles;   // bit file * 8 + rank
  Bitboard bbOccupiedA1H8;    // RotateA1H8 numbering
  Bitboard bbOccupiedH1A8;    // RotateH1A8 numbering
  int32_t iNbrWhiteBishops, iNbrBlackBishops, iNbrWhiteKnights, iNbrBlackKnights;
  int32_t iWhiteMajors, iBlackMajors;         // rook 1, queen 2
  int32_t iNbrWhitePawns, iNbrBlackPawns;
  int32_t iWhiteUnits, iBlackUnits;           // knight 3, bishop 3, rook 5, queen 10

  // Undo stacks: entry 0 is the set-up position; the five tops move together.
  uint64_t aKeyStack[kStackEntries];
  uint64_t aPawnKeyStack[kStackEntries];
  int32_t aCastleStack[kStackEntries];
  int32_t aFiftyStack[kStackEntries];
  int32_t aEnPassantStack[kStackEntries];     // 0 = none
  int32_t* pCastle;
  uint64_t* pKey;
  uint64_t* pPawnKey;
  int32_t* pFifty;
  int32_t* pEnPassant;
  int32_t iSideToMove;
  int32_t bSingleReply;

  // Search working area (the game's boards never use it).
  int32_t aInCheck[kMaxPly];
  int32_t aExtensionFlags[kMaxPly];
  int32_t aMateThreat[kMaxPly];
  int32_t aHashMove[kMaxPly];
  int32_t aPlyMove[kMaxPly];
  MoveWord aKillers[kMaxPly][2];              // older first, newest second
  int32_t iStartClock, iStartCpuClock;
  MoveWord aPv[kMaxPly][kMaxPly];
  int32_t aPvLength[kMaxPly];
  int32_t aSortScores[kMaxMoves];
  MoveWord aMoveStack[kMoveStackEntries];
  int32_t aPlyListStart[kMaxPly + 1];
  MovePickerState aPicker[kMaxPly + 1];
  int32_t iRootSide, iBestScore, iRootMoveCount, iRootIndex;

  // Side buffers, owned by the board.
  RootMoveList* pRootMoves;
  SearchMovesList* pSearchMoves;
  GameHistory* pHistory;

  // Set while the squares may hold a position that was not accepted
  // (between StartEditMode and a successful EndEditMode): no moves then.
  int32_t bUnplayable;
};

// Material values by kind (index = code & 0x0F); the pawn stays 100, the
// others are the personality's. Kings count nothing.
extern int32_t g_aiPieceValue[16];
// The draw-score setting copied into a new game's history header.
extern int32_t g_iDrawScoreSetting;

inline int32_t PieceColour(int32_t code) { return (code >> 4) - 1; }   // 0 white, 1 black (for piece codes)
inline int32_t PieceKind(int32_t code) { return code & 0x0F; }
inline bool IsPieceCode(int32_t code) {
  return (code >= kWhitePawn && code <= kWhiteKing) || (code >= kBlackPawn && code <= kBlackKing);
}

// Builds the shared tables and keys once (bit scans, bitboard tables, keys).
// Every board entry point calls it, so boards work before EngineInit.
void EnsureEngineTables();

EngineBoard* AllocBoard();
void FreeBoard(EngineBoard* board);          // null does nothing
void SetInitialPosition(EngineBoard* board);
void DeriveBoardState(EngineBoard* board);
void ComputeMaterial(EngineBoard* board);
void RecomputeMaterial(EngineBoard* board);  // second entry point, same work
int32_t StackTop(const EngineBoard* board);  // index of the current stack entry
