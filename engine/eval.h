// Static evaluation: material, pawn structure (pawn hash), king placement and
// shelter (king hash), piece terms and the endgame rules. Scores are
// centipawns from the side to move.
#pragma once

#include <cstdint>

#include "engine/board.h"

struct PawnHashEntry {
  uint64_t uKey;              // pawn key ^ phase key (^ root-side key)
  Bitboard bbWhitePassed;
  Bitboard bbBlackPassed;
  uint8_t uWhiteWeakFiles;    // bit n: a weak white pawn on file n
  uint8_t uBlackWeakFiles;
  int16_t iScore;             // white's pawn score minus black's
};

struct KingHashEntry {
  uint64_t uKey;
  int16_t iShelter;           // (black danger - white danger) * king-safety weight
  int8_t iWhiteDanger;
  int8_t iBlackDanger;
};

struct EvalCounters {
  uint32_t uEvaluations;
  uint32_t uLazyExits;
  uint32_t uPawnProbes, uPawnHits;
  uint32_t uKingProbes, uKingHits;
};

// Ordering and exchange values by piece code (fixed, not the personality's).
extern int32_t g_aiOrderValue[64];
extern int32_t g_iLazyMargin;
extern int32_t g_iRootSideForEval;
extern int32_t g_iKingSafetyWeight;   // personality, 4 by default
extern EvalCounters g_EvalCounters;

// Built tables: [colour][phase][square] (colour 0 white, 1 black).
extern int8_t g_aPieceSquare[2][7][4][64];   // by kind 1-6 (king: phases 0-2)
extern int8_t g_aKingEnd[2][3][64];          // centre, king side, queen side
extern int8_t g_aKingDangerBase[2][64];
extern int8_t g_aOutpost[2][64];

void InitEvaluation();
// Sizes the two hashes (entry counts from the hash split, raised to a small
// minimum) and draws the phase keys the first time.
void AllocEvalHashes(uint32_t pawnEntries, uint32_t kingEntries);
void FreeEvalHashes();
void ClearEvalHashes();
void ResetEvalCounters();
uint32_t PawnHashEntryCount();
uint32_t KingHashEntryCount();

int32_t Evaluate(EngineBoard* board, int32_t alpha, int32_t beta);
int32_t GamePhase(const EngineBoard* board);
int32_t IsDrawnEnding(const EngineBoard* board);

int32_t EvaluateWhitePawns(const EngineBoard* board, int32_t phase, PawnHashEntry* entry);
int32_t EvaluateBlackPawns(const EngineBoard* board, int32_t phase, PawnHashEntry* entry);
int32_t WhiteKingShelter(const EngineBoard* board);
int32_t BlackKingShelter(const EngineBoard* board);
int32_t EvaluateKingShelter(const EngineBoard* board, KingHashEntry* entry);
int32_t EvaluatePieces(const EngineBoard* board, const PawnHashEntry* entry, int32_t phase, int32_t* whiteAttack,
                       int32_t* blackAttack);
int32_t EvaluatePassedPawns(const EngineBoard* board, const PawnHashEntry* entry, int32_t phase);
int32_t EvaluateUnstoppablePawns(const EngineBoard* board, const PawnHashEntry* entry);
// The terms Evaluate adds on its own, each from white's side: the minor-piece
// majority, the king-attack product (attack counts from EvaluatePieces,
// dangers from the king entry), the rook shut in by its king with the
// fianchetto and hole terms (phases 0-2 only), the bishop pair.
int32_t MinorMajorityTerm(const EngineBoard* board);
int32_t KingAttackTerm(const EngineBoard* board, int32_t whiteAttack, int32_t blackAttack, const KingHashEntry* ke);
int32_t KingCornerTerms(const EngineBoard* board);
int32_t BishopPairTerm(const EngineBoard* board);
