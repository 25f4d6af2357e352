/*
 * Draws the random keys from a fixed seed and builds position and pawn keys from them by XOR.
 * InitHashKeys must run before a key is computed, as the tables hold zeros until then. The two
 * Compute functions scan the whole board, while DoMove updates the same keys step by step, so both
 * must include exactly the same terms.
 */
#include "engine/keys.h"

uint64_t g_aPieceSquareKeys[2][8][64];
uint64_t g_aUnusedKeys[64];
uint64_t g_aEnPassantKeys[64];
uint64_t g_uSideKey;

namespace {

const uint32_t kSeed[55] = {
    0x5414D5F4, 0xB3935330, 0xD0773E27, 0xAC62A182, 0x5DB20C92, 0xC1E618AC, 0xD003926A, 0x171FA3B3,
    0x9AD12101, 0x762172C1, 0xBC5D9DC3, 0x07B72A70, 0x6E5AC890, 0xF7BE54D1, 0x0D6332FA, 0x56BA8FBE,
    0xEBA585EC, 0x571421C5, 0x96B3C079, 0x12EB9B92, 0xC07C0978, 0x0700C5BD, 0x31A43513, 0x74EBA4AA,
    0x4EC55DB5, 0x2C91C2E9, 0x208771F6, 0x304EE204, 0x1E004673, 0xF3AC22F9, 0xA8561FEB, 0xDED13435,
    0xD03E7513, 0xDAE66BC2, 0x01C20BE1, 0x46638997, 0xFB26CE62, 0x01F87FC3, 0xC0016099, 0x44429270,
    0xB04F4481, 0xF31B8AD7, 0x86DD7A46, 0x03E72091, 0x96A22589, 0x74DCB7D4, 0x12D0FC03, 0x474A16E8,
    0x2FF5717C, 0x54BDED92, 0x783A9487, 0xE767978C, 0x3052D5CD, 0x16ECA191, 0x8EAF6D15,
};

uint32_t g_aRandomState[55];
int g_iRandomI = 0, g_iRandomJ = 0;
bool g_bRandomFirstUse = true;
bool g_bKeysDrawn = false;

}  // namespace

// Additive lagged generator: the sum of two entries, modulo 2^32, replaces the second one, and
// both indices step down with wrap-around. The first call adds entries 23 and 54 and stores into
// 54; the next uses 22 and 53.
uint32_t Random32() {
  if (g_bRandomFirstUse) {
    for (int k = 0; k < 55; ++k) g_aRandomState[k] = kSeed[k];
    g_bRandomFirstUse = false;
    g_iRandomI = 23;
    g_iRandomJ = 54;
  }
  uint32_t x = g_aRandomState[g_iRandomI] + g_aRandomState[g_iRandomJ];
  g_aRandomState[g_iRandomJ] = x;
  g_iRandomI = g_iRandomI == 0 ? 54 : g_iRandomI - 1;
  g_iRandomJ = g_iRandomJ == 0 ? 54 : g_iRandomJ - 1;
  return x;
}

uint64_t Random64() {
  uint64_t r = 0;
  // The shifted draws overlap and carry into each other, so all eight are needed to reproduce a
  // key; only the low byte of the first one survives, at the top.
  for (int k = 0; k < 8; ++k) r = (r << 8) + Random32();
  return r;
}

void InitHashKeys() {
  if (g_bKeysDrawn) return;
  g_bKeysDrawn = true;
  for (int s = 0; s < 64; ++s) {
    for (int colour = 0; colour < 2; ++colour) {
      for (int kind = 1; kind <= 6; ++kind) g_aPieceSquareKeys[colour][kind][s] = Random64();
    }
  }
  for (int s = 0; s < 64; ++s) {
    g_aUnusedKeys[s] = Random64();
    g_aEnPassantKeys[s] = Random64();
  }
  g_uSideKey = Random64();
}

bool HashKeysReady() { return g_bKeysDrawn; }

// Castling rights are not part of the key. An en passant square of 0 means none, so it adds
// nothing.
uint64_t ComputePositionKey(const EngineBoard* board) {
  uint64_t key = 0;
  for (int s = 0; s < 64; ++s) {
    int32_t code = board->aSquares[s];
    if (IsPieceCode(code)) key ^= PieceSquareKey(code, s);
  }
  int32_t ep = *board->pEnPassant;
  if (ep > 0 && ep < 64) key ^= g_aEnPassantKeys[ep];
  if (board->iSideToMove == kWhite) key ^= g_uSideKey;
  return key;
}

// Side to move and en passant stay out, so positions with the same pawns share a key; without
// pawns it is 0.
uint64_t ComputePawnKey(const EngineBoard* board) {
  uint64_t key = 0;
  for (int s = 0; s < 64; ++s) {
    int32_t code = board->aSquares[s];
    if (code == kWhitePawn || code == kBlackPawn) key ^= PieceSquareKey(code, s);
  }
  return key;
}
