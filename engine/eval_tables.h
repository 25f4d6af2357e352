#pragma once
// Source copies of the evaluation weights (white's view; the board tables are
// written from the eighth rank down, so a white piece on square s reads entry
// s ^ 56 and a black piece entry s).
#include <cstdint>

namespace evaltab {

extern const int8_t kRook[4][64];
extern const int8_t kKnight[64];
extern const int8_t kBishop[64];
extern const int8_t kQueen[4][64];
extern const int8_t kKing[4][64];
extern const int8_t kPawn[4][64];
extern const int8_t kKingEndCentre[64];
extern const int8_t kKingEndKingSide[64];
extern const int8_t kKingDangerBase[64];
extern const int8_t kOutpost[64];

extern const int16_t kPassed[4][8];
extern const int16_t kBlockade[8];
extern const int16_t kFreePasser[8];
extern const int16_t kKingSupport[8];
extern const int16_t kConnected[8];
extern const int16_t kIsolatedFile[8];
extern const int16_t kIsolatedCount[9];
extern const int16_t kMinorTropism[8];
extern const int16_t kQueenTropism[8];
extern const int16_t kRookTropism[8];
extern const int16_t kKingAttack[64];

}  // namespace evaltab
