// Bitboard tables, rotations, bit scans, the random generator and keys.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/keys.h"
#include "engine/movegen.h"
#include "tools/common/engine_fen.h"

namespace {

// Has no state of its own. The tables are globals, so calling EnsureEngineTables before each test
// lets the tests run alone or in any order.
class Tables : public ::testing::Test {
 protected:
  void SetUp() override { EnsureEngineTables(); }
};

// Squares number from a1 = 0 to h8 = 63, and the square number is the bit number. The cast to
// Bitboard matters: shifting a plain int 1 by more than 31 would be undefined. A name given twice
// sets the same bit once.
Bitboard Set(std::initializer_list<const char*> names) {
  Bitboard b = 0;
  for (const char* n : names) b |= Bitboard(1) << Sq(n);
  return b;
}

TEST_F(Tables, KnightAndKingAttacksStayOnTheBoard) {
  EXPECT_EQ(Set({"b3", "c2"}), KnightAttacks[Sq("a1")]);
  EXPECT_EQ(Set({"g6", "f7"}), KnightAttacks[Sq("h8")]);
  int knight = 0, king = 0;
  for (int s = 0; s < 64; ++s) {
    knight += PopCount(KnightAttacks[s]);
    king += PopCount(KingAttacks[s]);
  }
  // Each of the eight knight directions fits on 7 * 6 = 42 start squares, and 8 * 42 = 336. A jump
  // wrapping round a board edge would raise the sum.
  EXPECT_EQ(336, knight);   // every knight move on an empty board, none wrapping
  // Four straight directions from 56 squares each and four diagonal ones from 49: 224 + 196 = 420.
  EXPECT_EQ(420, king);
  EXPECT_EQ(Set({"b3"}), WhitePawnAttacks[Sq("a2")]);
  EXPECT_EQ(Set({"g1"}), BlackPawnAttacks[Sq("h2")]);
  EXPECT_EQ(0u, WhitePawnAttacks[Sq("d8")]);
}

TEST_F(Tables, RotationsArePermutationsWithTheirShifts) {
  // Each table sets 64 single bits. The result is all ones only if no two squares share a target,
  // so a duplicate shows up as a hole.
  Bitboard files = 0, a1h8 = 0, h1a8 = 0;
  for (int s = 0; s < 64; ++s) {
    files |= Bitboard(1) << RotateFiles[s];
    a1h8 |= Bitboard(1) << RotateA1H8[s];
    h1a8 |= Bitboard(1) << RotateH1A8[s];
  }
  EXPECT_EQ(~Bitboard(0), files);
  EXPECT_EQ(~Bitboard(0), a1h8);
  EXPECT_EQ(~Bitboard(0), h1a8);
  // Diagonals are packed one after another from the a8 corner. The seven before the long one hold
  // 1 + 2 + ... + 7 = 28 squares, so a1 lands on bit 28 and h8 on 35. The shift is the bit where a
  // square's diagonal starts: 28 for both a1 and b2, and 28 + 8 = 36 for the next one, which
  // starts at b1.
  EXPECT_EQ(0, RotateA1H8[Sq("a8")]);
  EXPECT_EQ(28, RotateA1H8[Sq("a1")]);
  EXPECT_EQ(35, RotateA1H8[Sq("h8")]);
  EXPECT_EQ(63, RotateA1H8[Sq("h1")]);
  EXPECT_EQ(28, ShiftA1H8[Sq("a1")]);
  EXPECT_EQ(28, ShiftA1H8[Sq("b2")]);
  EXPECT_EQ(36, ShiftA1H8[Sq("b1")]);
  // The other direction packs from the h8 corner: h8 alone, then h7 and g8, with the long diagonal
  // starting again at 28 on h1 and a1 alone at the end.
  EXPECT_EQ(0, RotateH1A8[Sq("h8")]);
  EXPECT_EQ(1, RotateH1A8[Sq("h7")]);
  EXPECT_EQ(2, RotateH1A8[Sq("g8")]);
  EXPECT_EQ(28, RotateH1A8[Sq("h1")]);
  EXPECT_EQ(63, RotateH1A8[Sq("a1")]);
  EXPECT_EQ(8, LengthA1H8[Sq("d4")]);
  EXPECT_EQ(1, LengthH1A8[Sq("a1")]);
}

TEST_F(Tables, SlidingEntriesFromTheSpecExamples) {
  // Bit k of the pattern is file k, so 1 << 5 is a blocker on f4. The attack set includes the
  // blocker and stops there, leaving out g4 and h4.
  EXPECT_EQ(Set({"a4", "b4", "c4", "e4", "f4"}), RankAttacks[Sq("d4")][1 << 5]);
  EXPECT_EQ(Set({"b2", "c3", "d4", "e5", "f6", "g7", "h8"}), DiagA1H8Attacks[Sq("a1")][0]);
  // In the a1-h8 direction h1 is a diagonal of one square, so no pattern may yield an attack.
  for (int p = 0; p < 128; ++p) EXPECT_EQ(0u, DiagA1H8Attacks[Sq("h1")][p]);
  EXPECT_EQ(5, RankMobility[Sq("d4")][1 << 5]);
  // The same entry attacks seven squares but counts 14, so diagonal mobility is not a plain square
  // count, while the rank entry above gives 5 for five squares.
  EXPECT_EQ(14, DiagA1H8Mobility[Sq("a1")][0]);
}

// Brute-force ray walk for a piece on s over occ.
Bitboard Walk(int s, Bitboard occ, const int (*steps)[2], int nsteps) {
  Bitboard set = 0;
  for (int k = 0; k < nsteps; ++k) {
    // File and rank are stepped separately, so a ray that leaves the h file ends instead of
    // continuing on the next rank.
    int f = (s & 7) + steps[k][0], r = (s >> 3) + steps[k][1];
    while (f >= 0 && f < 8 && r >= 0 && r < 8) {
      set |= Bitboard(1) << (r * 8 + f);
      // The blocker is already in the set when the ray stops, as it is in the lookup tables,
      // whatever its colour.
      if (occ & (Bitboard(1) << (r * 8 + f))) break;
      f += steps[k][0];
      r += steps[k][1];
    }
  }
  return set;
}

TEST_F(Tables, LookupsMatchARayWalkOverRandomOccupancies) {
  static const int rook[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  static const int bishop[4][2] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
  EngineBoard* b = AllocBoard();
  // A fixed non-zero seed makes a failure repeatable; a xorshift state of zero would stay zero for
  // good.
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (int trial = 0; trial < 200; ++trial) {
    x ^= x << 13; x ^= x >> 7; x ^= x << 17;
    Bitboard occ = x & (x >> 3);   // about a quarter of the squares
    for (int s = 0; s < 64; ++s) b->aSquares[s] = (occ >> s) & 1 ? kWhitePawn : 0;
    // The squares were written directly, so the occupancies behind the lookups must be derived
    // again each round before they can be compared.
    DeriveBoardState(b);
    for (int s = 0; s < 64; ++s) {
      ASSERT_EQ(Walk(s, occ, rook, 4), RookAttacksFrom(b, s)) << trial << " " << s;
      ASSERT_EQ(Walk(s, occ, bishop, 4), BishopAttacksFrom(b, s)) << trial << " " << s;
    }
  }
  FreeBoard(b);
}

TEST_F(Tables, DirectionsAndBetweenSquares) {
  EXPECT_EQ(8, Direction[Sq("e1")][Sq("e8")]);
  EXPECT_EQ(-8, Direction[Sq("e8")][Sq("e1")]);
  EXPECT_EQ(9, Direction[Sq("a1")][Sq("h8")]);
  EXPECT_EQ(7, Direction[Sq("h1")][Sq("a8")]);
  // Zero stands for squares that share no line, and also for a square paired with itself.
  EXPECT_EQ(0, Direction[Sq("a1")][Sq("b3")]);
  EXPECT_EQ(0, Direction[Sq("d4")][Sq("d4")]);
  EXPECT_EQ(Set({"f1", "g1", "h1"}), RayEast[Sq("e1")]);
  // Both end squares are left out. Neighbours and unaligned pairs therefore both give an empty
  // mask, and it takes Direction to tell them apart.
  EXPECT_EQ(Set({"b2", "c3", "d4", "e5", "f6", "g7"}), BetweenMask(Sq("a1"), Sq("h8")));
  EXPECT_EQ(Set({"e2", "e3"}), BetweenMask(Sq("e4"), Sq("e1")));
  EXPECT_EQ(0u, BetweenMask(Sq("a1"), Sq("b3")));
  EXPECT_EQ(0u, BetweenMask(Sq("a1"), Sq("b2")));
}

TEST_F(Tables, PawnSpansAndSquareRule) {
  // The adjacent-file masks stop at the seventh and second ranks, while the passed-pawn span below
  // runs on to the last rank and includes the pawn's own file.
  EXPECT_EQ(Set({"c5", "c6", "c7", "e5", "e6", "e7"}), AdjacentFilesAbove[Sq("d4")]);
  EXPECT_EQ(Set({"c3", "c2", "e3", "e2"}), AdjacentFilesBelow[Sq("d4")]);
  EXPECT_EQ(Set({"a7", "a8", "b7", "b8"}), WhitePassedSpan[Sq("a6")]);
  // White pawn a2 counts as five steps from queening (the double step).
  EXPECT_TRUE(WhiteSquareRule[kWhite][Sq("a2")] & Set({"h1"}));
  // The set holds squares from which the defending king arrives too late. From f3 it is five king
  // steps to a8, which is in time; from h1 it is seven. The other row allows one step more: g3,
  // six steps away, is in time and g1, seven away, is not.
  EXPECT_FALSE(WhiteSquareRule[kWhite][Sq("a2")] & Set({"f3"}));
  EXPECT_TRUE(WhiteSquareRule[kBlack][Sq("a2")] & Set({"g1"}));
  EXPECT_FALSE(WhiteSquareRule[kBlack][Sq("a2")] & Set({"g3"}));
  EXPECT_TRUE(BlackSquareRule[kBlack][Sq("h7")] & Set({"a8"}));
  EXPECT_EQ(Set({"g1", "h1", "h2"}), TrappedRookSquares[Sq("f1")]);
  EXPECT_EQ(0u, TrappedRookSquares[Sq("e1")]);
  EXPECT_TRUE(DarkSquares & Set({"a1"}));
  EXPECT_FALSE(DarkSquares & Set({"b1"}));
  EXPECT_EQ(Set({"f3", "g2", "h3"}), WhiteKingFianchetto);
}

TEST_F(Tables, BitScans) {
  Bitboard corners = Set({"a1", "h8"});
  EXPECT_EQ(0, FirstOne(corners));
  EXPECT_EQ(63, LastOne(corners));
  // An empty board gives 64, one past the last square, from either end. The 16-bit table uses 16
  // in the same way.
  EXPECT_EQ(64, FirstOne(0));
  EXPECT_EQ(64, LastOne(0));
  EXPECT_EQ(16, FirstOne16[0]);
  // 0x0108 has bits 3 and 8 set.
  EXPECT_EQ(3, FirstOne16[0x0108]);
  EXPECT_EQ(8, LastOne16[0x0108]);
  EXPECT_EQ(2, PopCount(corners));
}

// The generator as described, kept apart from the engine's copy.
struct ReferenceRandom {
  uint32_t state[55];
  // The two read positions move down together through the 55 words and wrap from 0 to 54.
  int i = 23, j = 54;
  ReferenceRandom() {
    static const uint32_t seed[55] = {
        0x5414D5F4, 0xB3935330, 0xD0773E27, 0xAC62A182, 0x5DB20C92, 0xC1E618AC, 0xD003926A, 0x171FA3B3,
        0x9AD12101, 0x762172C1, 0xBC5D9DC3, 0x07B72A70, 0x6E5AC890, 0xF7BE54D1, 0x0D6332FA, 0x56BA8FBE,
        0xEBA585EC, 0x571421C5, 0x96B3C079, 0x12EB9B92, 0xC07C0978, 0x0700C5BD, 0x31A43513, 0x74EBA4AA,
        0x4EC55DB5, 0x2C91C2E9, 0x208771F6, 0x304EE204, 0x1E004673, 0xF3AC22F9, 0xA8561FEB, 0xDED13435,
        0xD03E7513, 0xDAE66BC2, 0x01C20BE1, 0x46638997, 0xFB26CE62, 0x01F87FC3, 0xC0016099, 0x44429270,
        0xB04F4481, 0xF31B8AD7, 0x86DD7A46, 0x03E72091, 0x96A22589, 0x74DCB7D4, 0x12D0FC03, 0x474A16E8,
        0x2FF5717C, 0x54BDED92, 0x783A9487, 0xE767978C, 0x3052D5CD, 0x16ECA191, 0x8EAF6D15};
    for (int k = 0; k < 55; ++k) state[k] = seed[k];
  }
  uint32_t Next32() {
    uint32_t x = state[i] + state[j];
    // The sum replaces the word at j, so later draws depend on earlier ones and the order of draws
    // matters.
    state[j] = x;
    i = i ? i - 1 : 54;
    j = j ? j - 1 : 54;
    return x;
  }
  uint64_t Next64() {
    uint64_t r = 0;
    // Each step shifts by 8 bits but adds a full 32-bit word, so neighbouring draws overlap and
    // carry into each other. Taking one byte per draw would give different keys.
    for (int k = 0; k < 8; ++k) r = r * 256 + Next32();
    return r;
  }
};

TEST_F(Tables, KeysAreDrawnInBookOrder) {
  ReferenceRandom ref;
  // A second generator checks the first draw, so that ref still starts at its own first draw.
  ReferenceRandom first;
  EXPECT_EQ(0x74EBA4AAu + 0x8EAF6D15u, first.Next32());   // seed words 23 and 54
  uint64_t piece[64][12];
  for (int s = 0; s < 64; ++s)
    for (int k = 0; k < 12; ++k) piece[s][k] = ref.Next64();
  uint64_t unused[64], ep[64];
  for (int s = 0; s < 64; ++s) {
    // The unused key has to be drawn too; skipping it would shift each en passant key and the side
    // key after it.
    unused[s] = ref.Next64();
    ep[s] = ref.Next64();
  }
  uint64_t side = ref.Next64();
  for (int s = 0; s < 64; ++s) {
    for (int k = 0; k < 6; ++k) {
      // The twelve draws per square are six pieces of colour 0, then six of colour 1. The engine's
      // piece index starts at 1, hence k + 1.
      ASSERT_EQ(piece[s][k], g_aPieceSquareKeys[0][k + 1][s]);
      ASSERT_EQ(piece[s][k + 6], g_aPieceSquareKeys[1][k + 1][s]);
    }
    ASSERT_EQ(unused[s], g_aUnusedKeys[s]);
    ASSERT_EQ(ep[s], g_aEnPassantKeys[s]);
  }
  EXPECT_EQ(side, g_uSideKey);
  // Drawing again does not change them.
  InitHashKeys();
  EXPECT_EQ(side, g_uSideKey);
}

TEST_F(Tables, ReferenceGeneratorWrapsAfter55Draws) {
  // The 56th draw reads words that earlier draws changed.
  ReferenceRandom r;
  uint32_t v[56];
  for (auto& x : v) x = r.Next32();
  ReferenceRandom fresh;
  // After 55 draws both positions are back at 23 and 54. Without the write-back, draw 56 would
  // repeat draw 1, which is the sum computed here.
  EXPECT_NE(fresh.state[23] + fresh.state[54] + 0u, v[55]);
}

TEST_F(Tables, KeysIgnoreCastleRights) {
  EngineBoard* a = NewBoard();
  EngineBoard* b = NewBoard();
  ASSERT_EQ(0, SetFen(a, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
  ASSERT_EQ(0, SetFen(b, "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1"));
  // The rights must differ first, or equal keys would prove nothing about them.
  EXPECT_NE(*a->pCastle, *b->pCastle);
  EXPECT_EQ(*a->pKey, *b->pKey);
  // The key that SetFen leaves must also match one computed from the whole position.
  EXPECT_EQ(*a->pKey, ComputePositionKey(a));
  DeleteBoard(a);
  DeleteBoard(b);
}

}  // namespace
