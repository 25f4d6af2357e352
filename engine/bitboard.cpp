/*
 * Supplies the precomputed square sets behind attack, pawn and king lookups. The constant tables
 * renumber squares so that a file or diagonal becomes a run of consecutive bits; a shift and a
 * 7-bit mask then turn a line's occupancy into an index for the sliding tables. InitBitboardTables
 * fills the variable tables in dependency order: square masks first, then file and rank masks,
 * then what is built from them. InitBitScanTables needs none of these. Both give the same contents
 * if run again.
 */
#include "engine/bitboard.h"

#include <cstdlib>

// A file's eight squares land in one byte with rank 1 lowest: e4 (28) moves to bit 35, which is
// bit 3 of byte 4.
const int32_t RotateFiles[64] = {
     0,  8, 16, 24, 32, 40, 48, 56,
     1,  9, 17, 25, 33, 41, 49, 57,
     2, 10, 18, 26, 34, 42, 50, 58,
     3, 11, 19, 27, 35, 43, 51, 59,
     4, 12, 20, 28, 36, 44, 52, 60,
     5, 13, 21, 29, 37, 45, 53, 61,
     6, 14, 22, 30, 38, 46, 54, 62,
     7, 15, 23, 31, 39, 47, 55, 63,
};

// Neighbours on a diagonal get neighbouring numbers: a1, b2 and c3 go to 28, 29 and 30.
// LineSquares walks kind 2 in the same order, so bit k of a shifted occupancy is line square k.
const int32_t RotateA1H8[64] = {
    28, 36, 43, 49, 54, 58, 61, 63,
    21, 29, 37, 44, 50, 55, 59, 62,
    15, 22, 30, 38, 45, 51, 56, 60,
    10, 16, 23, 31, 39, 46, 52, 57,
     6, 11, 17, 24, 32, 40, 47, 53,
     3,  7, 12, 18, 25, 33, 41, 48,
     1,  4,  8, 13, 19, 26, 34, 42,
     0,  2,  5,  9, 14, 20, 27, 35,
};

// Here the numbers rise toward the a-file: h1 is 28, g2 is 29, a8 is 35. LineSquares walks kind 3
// that way too, and the two must agree.
const int32_t RotateH1A8[64] = {
    63, 61, 58, 54, 49, 43, 36, 28,
    62, 59, 55, 50, 44, 37, 29, 21,
    60, 56, 51, 45, 38, 30, 22, 15,
    57, 52, 46, 39, 31, 23, 16, 10,
    53, 47, 40, 32, 24, 17, 11,  6,
    48, 41, 33, 25, 18, 12,  7,  3,
    42, 34, 26, 19, 13,  8,  4,  1,
    35, 27, 20, 14,  9,  5,  2,  0,
};

// Holds the RotateA1H8 number of the diagonal's lowest square. For d2 that is c1's 43; d2 itself
// is 44, so after the shift it sits at bit 1.
const int32_t ShiftA1H8[64] = {
    28, 36, 43, 49, 54, 58, 61, 63,
    21, 28, 36, 43, 49, 54, 58, 61,
    15, 21, 28, 36, 43, 49, 54, 58,
    10, 15, 21, 28, 36, 43, 49, 54,
     6, 10, 15, 21, 28, 36, 43, 49,
     3,  6, 10, 15, 21, 28, 36, 43,
     1,  3,  6, 10, 15, 21, 28, 36,
     0,  1,  3,  6, 10, 15, 21, 28,
};

const int32_t ShiftH1A8[64] = {
    63, 61, 58, 54, 49, 43, 36, 28,
    61, 58, 54, 49, 43, 36, 28, 21,
    58, 54, 49, 43, 36, 28, 21, 15,
    54, 49, 43, 36, 28, 21, 15, 10,
    49, 43, 36, 28, 21, 15, 10,  6,
    43, 36, 28, 21, 15, 10,  6,  3,
    36, 28, 21, 15, 10,  6,  3,  1,
    28, 21, 15, 10,  6,  3,  1,  0,
};

const int32_t LengthA1H8[64] = {
     8,  7,  6,  5,  4,  3,  2,  1,
     7,  8,  7,  6,  5,  4,  3,  2,
     6,  7,  8,  7,  6,  5,  4,  3,
     5,  6,  7,  8,  7,  6,  5,  4,
     4,  5,  6,  7,  8,  7,  6,  5,
     3,  4,  5,  6,  7,  8,  7,  6,
     2,  3,  4,  5,  6,  7,  8,  7,
     1,  2,  3,  4,  5,  6,  7,  8,
};

const int32_t LengthH1A8[64] = {
     1,  2,  3,  4,  5,  6,  7,  8,
     2,  3,  4,  5,  6,  7,  8,  7,
     3,  4,  5,  6,  7,  8,  7,  6,
     4,  5,  6,  7,  8,  7,  6,  5,
     5,  6,  7,  8,  7,  6,  5,  4,
     6,  7,  8,  7,  6,  5,  4,  3,
     7,  8,  7,  6,  5,  4,  3,  2,
     8,  7,  6,  5,  4,  3,  2,  1,
};

const int32_t MirrorRanks[64] = {
    56, 57, 58, 59, 60, 61, 62, 63,
    48, 49, 50, 51, 52, 53, 54, 55,
    40, 41, 42, 43, 44, 45, 46, 47,
    32, 33, 34, 35, 36, 37, 38, 39,
    24, 25, 26, 27, 28, 29, 30, 31,
    16, 17, 18, 19, 20, 21, 22, 23,
     8,  9, 10, 11, 12, 13, 14, 15,
     0,  1,  2,  3,  4,  5,  6,  7,
};

const int32_t MirrorFiles[64] = {
     7,  6,  5,  4,  3,  2,  1,  0,
    15, 14, 13, 12, 11, 10,  9,  8,
    23, 22, 21, 20, 19, 18, 17, 16,
    31, 30, 29, 28, 27, 26, 25, 24,
    39, 38, 37, 36, 35, 34, 33, 32,
    47, 46, 45, 44, 43, 42, 41, 40,
    55, 54, 53, 52, 51, 50, 49, 48,
    63, 62, 61, 60, 59, 58, 57, 56,
};

Bitboard SquareMask[64];
Bitboard DarkSquares, LightSquares;
Bitboard WhiteHalf, BlackHalf;
Bitboard RankMask[64], FileMask[64];
Bitboard KnightAttacks[64], KingAttacks[64];
Bitboard WhitePawnAttacks[64], BlackPawnAttacks[64];
// The second index is the occupancy of the line's first seven squares. An eighth needs no bit,
// since a slider that reaches it stops at the board edge anyway.
Bitboard RankAttacks[64][128], FileAttacks[64][128], DiagA1H8Attacks[64][128], DiagH1A8Attacks[64][128];
int8_t RankMobility[64][128], FileMobility[64][128];
int8_t DiagA1H8Mobility[64][128], DiagH1A8Mobility[64][128];
Bitboard RayEast[64], RayWest[64], RayNorth[64], RaySouth[64];
Bitboard RayNorthEast[64], RaySouthWest[64], RayNorthWest[64], RaySouthEast[64];
int32_t Direction[64][64];
Bitboard AdjacentFiles[64];
Bitboard AdjacentFilesAbove[64], AdjacentFilesBelow[64];
Bitboard WhitePassedSpan[64], BlackPassedSpan[64];
Bitboard WhiteSquareRule[2][64], BlackSquareRule[2][64];
Bitboard RankNeighbours[64];
Bitboard TrappedRookSquares[64];
uint16_t FirstOne16[65536], LastOne16[65536];

Bitboard FilesAToC, FilesAToD, FilesFToH, FilesEToH;
Bitboard Ranks6And7, Ranks2And3;
Bitboard WhiteKingSidePath, BlackKingSidePath;
Bitboard WhiteQueenSidePath, BlackQueenSidePath;
Bitboard Rank7Inner, Rank2Inner;
Bitboard WhiteKingFianchetto, WhiteQueenFianchetto;
Bitboard BlackKingFianchetto, BlackQueenFianchetto;
Bitboard Rank1Mask, Rank2Mask, Rank7Mask, Rank8Mask;

namespace {

// The larger of the file and rank gaps, which is the number of king steps on an empty board: a1 to
// c2 has gaps 2 and 1, so 2.
int KingDistance(int a, int b) {
  int df = std::abs((a & 7) - (b & 7));
  int dr = std::abs((a >> 3) - (b >> 3));
  return df > dr ? df : dr;
}

bool OnBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

Bitboard Sq(int file, int rank) { return SquareMask[rank * 8 + file]; }

// Squares of a line in line order, and the index of 'square' on it.
// kind 0 rank, 1 file, 2 a1-h8 diagonal, 3 h1-a8 diagonal.
int LineSquares(int square, int kind, int* out, int* index) {
  int f = square & 7, r = square >> 3, n = 0;
  int f0, r0, df, dr;
  switch (kind) {
    case 0: f0 = 0; r0 = r; df = 1; dr = 0; break;
    case 1: f0 = f; r0 = 0; df = 0; dr = 1; break;
    // Both coordinates step back by the smaller one to reach the edge. For d2 (file 3, rank 1) m
    // is 1: the walk starts at c1, d2 gets index 1, and six squares follow up to h6, c1 included.
    case 2: { int m = f < r ? f : r; f0 = f - m; r0 = r - m; df = 1; dr = 1; break; }
    // The walk starts at the low-rank end. For d2 m is min(1, 4) = 1, so the line runs e1, d2, c3,
    // b4, a5.
    default: { int m = r < 7 - f ? r : 7 - f; f0 = f + m; r0 = r - m; df = -1; dr = 1; break; }
  }
  for (int ff = f0, rr = r0; OnBoard(ff, rr); ff += df, rr += dr) {
    if (ff == f && rr == r) *index = n;
    out[n++] = rr * 8 + ff;
  }
  return n;
}

// Tabulates the squares reached in both directions along one line. Occupancy bits past the line's
// length belong to other diagonals and are never tested, so patterns that differ only there give
// equal entries, and readers can mask with 127 whatever the length. The bit of the slider's own
// square is ignored too.
void BuildSliding(Bitboard (*attacks)[128], int8_t (*mobility)[128], int kind, int mobilityScale) {
  for (int s = 0; s < 64; ++s) {
    int line[8], at = 0;
    int len = LineSquares(s, kind, line, &at);
    for (int p = 0; p < 128; ++p) {
      Bitboard set = 0;
      for (int k = at + 1; k < len; ++k) {
        // The blocker joins the set before the loop stops, whatever its colour, so callers that
        // want moves must mask out their own pieces. Example: a1 on its rank with p = 4 (c1
        // occupied) gives b1 and c1, so set is 6 and the count 2.
        set |= SquareMask[line[k]];
        if (p & (1 << k)) break;
      }
      for (int k = at - 1; k >= 0; --k) {
        set |= SquareMask[line[k]];
        if (p & (1 << k)) break;
      }
      attacks[s][p] = set;
      mobility[s][p] = static_cast<int8_t>(__builtin_popcountll(set) * mobilityScale);
    }
  }
}

Bitboard Ray(int s, int df, int dr) {
  Bitboard set = 0;
  for (int f = (s & 7) + df, r = (s >> 3) + dr; OnBoard(f, r); f += df, r += dr) set |= Sq(f, r);
  return set;
}

}  // namespace

void InitBitboardTables() {
  // Must come first: later steps read SquareMask directly or through Sq. The cast makes the shift
  // 64 bits wide, as squares above 31 need.
  for (int s = 0; s < 64; ++s) SquareMask[s] = Bitboard(1) << s;

  DarkSquares = LightSquares = 0;
  for (int s = 0; s < 64; ++s) {
    if (((s & 7) & 1) == ((s >> 3) & 1)) DarkSquares |= SquareMask[s];
  }
  LightSquares = ~DarkSquares;

  WhiteHalf = BlackHalf = 0;
  for (int s = 0; s < 64; ++s) (s < 32 ? WhiteHalf : BlackHalf) |= SquareMask[s];

  for (int s = 0; s < 64; ++s) {
    FileMask[s] = 0;
    for (int r = 0; r < 8; ++r) FileMask[s] |= Sq(s & 7, r);
  }
  for (int s = 0; s < 64; ++s) {
    RankMask[s] = 0;
    for (int f = 0; f < 8; ++f) RankMask[s] |= Sq(f, s >> 3);
  }

  // Adding a step can wrap round the edge: h1 (7) + 10 is 17, b3, six files away. A real knight
  // jump has distance 2 and a wrapped one 6 or 7, so the distance test drops it.
  static const int kKnightSteps[8] = {-17, -15, -6, -10, 10, 6, 17, 15};
  for (int s = 0; s < 64; ++s) {
    KnightAttacks[s] = 0;
    for (int d : kKnightSteps) {
      int t = s + d;
      if (t >= 0 && t < 64 && KingDistance(s, t) == 2) KnightAttacks[s] |= SquareMask[t];
    }
  }
  for (int s = 0; s < 64; ++s) {
    KingAttacks[s] = 0;
    for (int t = 0; t < 64; ++t) {
      if (KingDistance(s, t) == 1) KingAttacks[s] |= SquareMask[t];
    }
  }
  for (int s = 0; s < 64; ++s) {
    WhitePawnAttacks[s] = BlackPawnAttacks[s] = 0;
    // Rank 1 is filled although no white pawn stands there, because the table also serves in
    // reverse: the entry of e1 is d2 and f2, from where black pawns attack e1. The file tests keep
    // +7 and +9 from wrapping.
    if (s < 56) {
      if ((s & 7) != 0) WhitePawnAttacks[s] |= SquareMask[s + 7];
      if ((s & 7) != 7) WhitePawnAttacks[s] |= SquareMask[s + 9];
    }
    if (s >= 8) {
      if ((s & 7) != 0) BlackPawnAttacks[s] |= SquareMask[s - 9];
      if ((s & 7) != 7) BlackPawnAttacks[s] |= SquareMask[s - 7];
    }
  }

  BuildSliding(RankAttacks, RankMobility, 0, 1);
  BuildSliding(FileAttacks, FileMobility, 1, 1);
  BuildSliding(DiagA1H8Attacks, DiagA1H8Mobility, 2, 2);
  BuildSliding(DiagH1A8Attacks, DiagH1A8Mobility, 3, 2);

  for (int s = 0; s < 64; ++s) {
    RayEast[s] = Ray(s, 1, 0);
    RayWest[s] = Ray(s, -1, 0);
    RayNorth[s] = Ray(s, 0, 1);
    RaySouth[s] = Ray(s, 0, -1);
    RayNorthEast[s] = Ray(s, 1, 1);
    RaySouthWest[s] = Ray(s, -1, -1);
    RayNorthWest[s] = Ray(s, -1, 1);
    RaySouthEast[s] = Ray(s, 1, -1);
  }
  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b) {
      Bitboard m = SquareMask[b];
      int d = 0;
      // Two different squares share at most one line, so at most one test succeeds. Equal squares
      // fall through to 0, since a ray leaves out its origin.
      if (RayEast[a] & m) d = 1;
      else if (RayWest[a] & m) d = -1;
      else if (RayNorth[a] & m) d = 8;
      else if (RaySouth[a] & m) d = -8;
      else if (RayNorthEast[a] & m) d = 9;
      else if (RaySouthWest[a] & m) d = -9;
      else if (RayNorthWest[a] & m) d = 7;
      else if (RaySouthEast[a] & m) d = -7;
      Direction[a][b] = d;
    }
  }

  for (int s = 0; s < 64; ++s) {
    int f = s & 7;
    AdjacentFiles[s] = 0;
    if (f > 0) AdjacentFiles[s] |= FileMask[s - 1];
    if (f < 7) AdjacentFiles[s] |= FileMask[s + 1];
  }
  for (int s = 0; s < 64; ++s) {
    int r = s >> 3;
    AdjacentFilesAbove[s] = AdjacentFilesBelow[s] = 0;
    // Stops short of the last rank, and the loop below short of the first, as no pawn stands
    // there. For e4 the upper set is d5 to d7 and f5 to f7.
    for (int rr = r + 1; rr <= 6; ++rr) AdjacentFilesAbove[s] |= AdjacentFiles[s] & RankMask[rr * 8];
    for (int rr = r - 1; rr >= 1; --rr) AdjacentFilesBelow[s] |= AdjacentFiles[s] & RankMask[rr * 8];
  }
  for (int s = 0; s < 64; ++s) {
    int r = s >> 3;
    Bitboard files = FileMask[s] | AdjacentFiles[s];
    WhitePassedSpan[s] = BlackPassedSpan[s] = 0;
    // Unlike the sets above, the spans include the pawn's own file and run to the board edge: for
    // e4, files d to f on ranks 5 to 8, 12 squares.
    for (int rr = r + 1; rr <= 7; ++rr) WhitePassedSpan[s] |= files & RankMask[rr * 8];
    for (int rr = r - 1; rr >= 0; --rr) BlackPassedSpan[s] |= files & RankMask[rr * 8];
  }
  for (int s = 0; s < 64; ++s) {
    int f = s & 7, r = s >> 3;
    // Pawn moves left to promotion. The double step saves one from the starting rank, so rank 2
    // counts 5 rather than 6.
    int eWhite = r == 1 ? 5 : 7 - r;
    int eBlack = r == 6 ? 5 : r;
    int promoteWhite = 56 + f, promoteBlack = f;
    for (int side = 0; side < 2; ++side) WhiteSquareRule[side][s] = BlackSquareRule[side][s] = 0;
    for (int k = 0; k < 64; ++k) {
      int dw = KingDistance(k, promoteWhite), db = KingDistance(k, promoteBlack);
      // A set bit k marks a king too far off to catch the pawn; the - 1 is the step that king
      // gains when its side moves first. Example: a pawn on a4 needs 4 moves and a king on f4 is 5
      // from a8, so the bit is set with White to move (5 > 4) but not with Black to move (4 > 4
      // fails).
      if (dw > eWhite) WhiteSquareRule[kWhite][s] |= SquareMask[k];
      if (dw - 1 > eWhite) WhiteSquareRule[kBlack][s] |= SquareMask[k];
      if (db > eBlack) BlackSquareRule[kBlack][s] |= SquareMask[k];
      if (db - 1 > eBlack) BlackSquareRule[kWhite][s] |= SquareMask[k];
    }
  }
  for (int s = 0; s < 64; ++s) {
    RankNeighbours[s] = 0;
    if ((s & 7) > 0) RankNeighbours[s] |= SquareMask[s - 1];
    if ((s & 7) < 7) RankNeighbours[s] |= SquareMask[s + 1];
  }

  Bitboard fa = FileMask[0], fb = FileMask[1], fc = FileMask[2], fd = FileMask[3];
  Bitboard fe = FileMask[4], ff = FileMask[5], fg = FileMask[6], fh = FileMask[7];
  FilesAToC = fa | fb | fc;
  FilesAToD = FilesAToC | fd;
  FilesFToH = ff | fg | fh;
  FilesEToH = fe | FilesFToH;
  Rank1Mask = RankMask[0];
  Rank2Mask = RankMask[8];
  Rank7Mask = RankMask[48];
  Rank8Mask = RankMask[56];
  Ranks6And7 = RankMask[40] | RankMask[48];
  Ranks2And3 = RankMask[8] | RankMask[16];
  WhiteKingSidePath = SquareMask[5] | SquareMask[6];
  BlackKingSidePath = SquareMask[61] | SquareMask[62];
  WhiteQueenSidePath = SquareMask[1] | SquareMask[2] | SquareMask[3];
  BlackQueenSidePath = SquareMask[57] | SquareMask[58] | SquareMask[59];
  Rank7Inner = RankMask[48] & ~(fa | fh);
  Rank2Inner = RankMask[8] & ~(fa | fh);
  WhiteKingFianchetto = SquareMask[21] | SquareMask[14] | SquareMask[23];
  WhiteQueenFianchetto = SquareMask[16] | SquareMask[9] | SquareMask[18];
  BlackKingFianchetto = SquareMask[45] | SquareMask[54] | SquareMask[47];
  BlackQueenFianchetto = SquareMask[40] | SquareMask[49] | SquareMask[42];

  for (int s = 0; s < 64; ++s) TrappedRookSquares[s] = 0;
  TrappedRookSquares[5] = SquareMask[6] | SquareMask[7] | SquareMask[15];     // f1: g1 h1 h2
  TrappedRookSquares[6] = SquareMask[7] | SquareMask[15];                     // g1: h1 h2
  TrappedRookSquares[2] = SquareMask[0] | SquareMask[8] | SquareMask[1];      // c1: a1 a2 b1
  TrappedRookSquares[1] = SquareMask[0] | SquareMask[8];                      // b1: a1 a2
  TrappedRookSquares[61] = SquareMask[62] | SquareMask[63] | SquareMask[55];  // f8: g8 h8 h7
  TrappedRookSquares[62] = SquareMask[63] | SquareMask[55];                   // g8: h8 h7
  TrappedRookSquares[58] = SquareMask[56] | SquareMask[48] | SquareMask[57];  // c8: a8 a7 b8
  TrappedRookSquares[57] = SquareMask[56] | SquareMask[48];                   // b8: a8 a7
}

void InitBitScanTables() {
  // 16 lies outside the bit numbers 0 to 15 and so marks an empty half-word. It is set by hand
  // because the ctz and clz builtins are undefined for 0.
  FirstOne16[0] = LastOne16[0] = 16;
  for (uint32_t v = 1; v < 65536; ++v) {
    FirstOne16[v] = static_cast<uint16_t>(__builtin_ctz(v));
    // clz counts over 32 bits, hence the 31. For v = 80 (bits 4 and 6) the two entries are 4 and
    // 6.
    LastOne16[v] = static_cast<uint16_t>(31 - __builtin_clz(v));
  }
}
