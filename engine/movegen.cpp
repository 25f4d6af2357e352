/*
 * Answers attack, check and pin questions about a board and writes lists of packed move words. The
 * capture and quiet generators are pseudo-legal: a move may leave the mover's own king attacked,
 * and FilterLegalMoves or the caller finds that out by playing it. Pushes that promote go in the
 * capture list, so captures followed by quiets give the full list without repeats. The evasion
 * generators first find the checkers, then build replies around them with pin tests, and fall back
 * on the two plain generators when there is no check. The board's square array, piece bitboards,
 * occupancies and king squares must agree before a call.
 */
#include "engine/movegen.h"

#include "engine/bitboard.h"
#include "engine/makemove.h"

namespace {

inline bool Attacks(Bitboard set, int32_t square) { return (set & SquareMask[square]) != 0; }

// Subtracting 1 borrows through the lowest set bit, so the AND clears just that bit: 0b10100
// yields square 2 and leaves 0b10000. The set must not be empty, which is why the loops test it
// before each call.
inline int32_t PopLowest(Bitboard& set) {
  int32_t s = FirstOne(set);
  set &= set - 1;
  return s;
}

// The XOR can clear the bit because LastOne has just found it set; like PopLowest it needs a set
// that is not empty.
inline int32_t PopHighest(Bitboard& set) {
  int32_t s = LastOne(set);
  set ^= SquareMask[s];
  return s;
}

const uint32_t kPromotionOrder[4] = {kPromoteQueen, kPromoteRook, kPromoteBishop, kPromoteKnight};

// Appends one word per promotion piece, queen first, and returns the new count. EncodeBoardMove
// reads the target square itself, so the same helper serves pushes, where the captured field stays
// 0, and captures.
inline int32_t AddPromotions(const EngineBoard* b, int32_t o, int32_t t, MoveWord* out, int32_t n) {
  for (uint32_t p : kPromotionOrder) out[n++] = EncodeBoardMove(b, o, t, p);
  return n;
}

inline bool CheckerIsPawn(const EngineBoard* b, int32_t square, int32_t pawnCode) {
  return b->aSquares[square] == pawnCode;
}

// A king step to t is refused while t is attacked or lies on a non-pawn
// checker's line behind the king.
inline bool KingStepAllowed(const EngineBoard* b, int32_t k, int32_t t, int32_t d, int32_t e,
                            int32_t enemyPawn, bool byBlack) {
  // The test also sees enemy pieces that defend an occupied t, so the king cannot take a protected
  // piece.
  if (byBlack ? IsAttackedByBlack(b, t) : IsAttackedByWhite(b, t)) return false;
  // The king still stands on k during the attack test above and shields the squares behind it, so
  // the checker's line has to be tested separately. With the king on 28, a rook on 60 and a step
  // to 20, Direction[20][28] and Direction[28][60] are both 8 and the step is refused. A pawn
  // checks one square diagonally and has no line to run on behind the king.
  if (!CheckerIsPawn(b, d, enemyPawn) && Direction[t][k] == Direction[k][d]) return false;
  // With a single checker e equals d and the second line test is skipped.
  if (e != d && !CheckerIsPawn(b, e, enemyPawn) && Direction[t][k] == Direction[k][e]) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- attacks

Bitboard AttackersOf(const EngineBoard* b, int32_t s, int32_t side) {
  // Looks outward from s: a piece of some kind attacks s when the same kind, placed on s, would
  // attack it. Pawns are not symmetric, so black pawns are looked up with the white pawn pattern.
  if (side == kBlack) {
    Bitboard set = (WhitePawnAttacks[s] & b->bbBlackPawns) | (KnightAttacks[s] & b->bbBlackKnights) |
                   (BishopAttacksFrom(b, s) & (b->bbBlackBishops | b->bbBlackQueens)) |
                   (RookAttacksFrom(b, s) & (b->bbBlackRooks | b->bbBlackQueens));
    // The mask keeps the index within 0..63 whatever the king square holds, and the look at
    // aSquares makes sure that a king really stands there before it joins the set.
    if (Attacks(KingAttacks[s], b->iBlackKingSquare & 63) && b->aSquares[b->iBlackKingSquare & 63] == kBlackKing)
      set |= SquareMask[b->iBlackKingSquare & 63];
    return set;
  }
  // Mirror of the black branch: the black pawn pattern around s finds the white pawns that hit it.
  Bitboard set = (BlackPawnAttacks[s] & b->bbWhitePawns) | (KnightAttacks[s] & b->bbWhiteKnights) |
                 (BishopAttacksFrom(b, s) & (b->bbWhiteBishops | b->bbWhiteQueens)) |
                 (RookAttacksFrom(b, s) & (b->bbWhiteRooks | b->bbWhiteQueens));
  if (Attacks(KingAttacks[s], b->iWhiteKingSquare & 63) && b->aSquares[b->iWhiteKingSquare & 63] == kWhiteKing)
    set |= SquareMask[b->iWhiteKingSquare & 63];
  return set;
}

// Yes or no form of AttackersOf that returns at the first hit. The slider lines are probed one at
// a time, so a hit on the rank saves the other three lookups. Squares next to the black king count
// as attacked, which also keeps the two kings apart.
int32_t IsAttackedByBlack(const EngineBoard* b, int32_t s) {
  if (Attacks(KingAttacks[s], b->iBlackKingSquare & 63)) return 1;
  if (KnightAttacks[s] & b->bbBlackKnights) return 1;
  if (WhitePawnAttacks[s] & b->bbBlackPawns) return 1;
  Bitboard rq = b->bbBlackRooks | b->bbBlackQueens;
  if (RankAttacksFrom(b, s) & rq) return 1;
  if (FileAttacksFrom(b, s) & rq) return 1;
  Bitboard bq = b->bbBlackBishops | b->bbBlackQueens;
  if (DiagA1H8AttacksFrom(b, s) & bq) return 1;
  if (DiagH1A8AttacksFrom(b, s) & bq) return 1;
  return 0;
}

// Same probes for white attackers, with the black pawn pattern finding the white pawns.
int32_t IsAttackedByWhite(const EngineBoard* b, int32_t s) {
  if (Attacks(KingAttacks[s], b->iWhiteKingSquare & 63)) return 1;
  if (KnightAttacks[s] & b->bbWhiteKnights) return 1;
  if (BlackPawnAttacks[s] & b->bbWhitePawns) return 1;
  Bitboard rq = b->bbWhiteRooks | b->bbWhiteQueens;
  if (RankAttacksFrom(b, s) & rq) return 1;
  if (FileAttacksFrom(b, s) & rq) return 1;
  Bitboard bq = b->bbWhiteBishops | b->bbWhiteQueens;
  if (DiagA1H8AttacksFrom(b, s) & bq) return 1;
  if (DiagH1A8AttacksFrom(b, s) & bq) return 1;
  return 0;
}

// Asks whether the other side attacks this side's king square. The side is explicit because
// FilterLegalMoves asks about the player who has just moved, not the one to move.
int32_t IsSideInCheck(const EngineBoard* b, int32_t side) {
  if (side == kBlack) return IsAttackedByWhite(b, b->iBlackKingSquare & 63);
  return IsAttackedByBlack(b, b->iWhiteKingSquare & 63);
}

namespace {

// Returns 1 when the piece on s is all that stands between its king on k and an enemy slider.
// Attacks from s stop at the first piece each way, so seeing the king means the squares between
// are empty, and any other bit left in line is a slider looking at s from the far side. The result
// says nothing about moves along the pin line, which would still be legal.
int32_t IsPinned(const EngineBoard* b, int32_t s, int32_t k, Bitboard straight, Bitboard diagonal) {
  Bitboard line;
  // Direction picks the one line that joins s and k; only sliders that move along that kind of
  // line can pin, so ranks and files take straight and the diagonals take diagonal.
  switch (Direction[s][k]) {
    case 1: case -1: line = RankAttacksFrom(b, s) & (SquareMask[k] | straight); break;
    case 8: case -8: line = FileAttacksFrom(b, s) & (SquareMask[k] | straight); break;
    case 9: case -9: line = DiagA1H8AttacksFrom(b, s) & (SquareMask[k] | diagonal); break;
    case 7: case -7: line = DiagH1A8AttacksFrom(b, s) & (SquareMask[k] | diagonal); break;
    // No shared line with the king means no pin.
    default: return 0;
  }
  // Both parts are needed: the king bit alone is an unpinned piece next to its king's line, and a
  // slider alone means something else already shields the king.
  return (line & SquareMask[k]) && (line & ~SquareMask[k]) ? 1 : 0;
}

}  // namespace

// A white piece can be pinned by black sliders, so those are the sets passed on.
int32_t IsPinnedWhite(const EngineBoard* b, int32_t s, int32_t k) {
  return IsPinned(b, s, k, b->bbBlackRooks | b->bbBlackQueens, b->bbBlackBishops | b->bbBlackQueens);
}

int32_t IsPinnedBlack(const EngineBoard* b, int32_t s, int32_t k) {
  return IsPinned(b, s, k, b->bbWhiteRooks | b->bbWhiteQueens, b->bbWhiteBishops | b->bbWhiteQueens);
}

// Cuts the ray from a towards b with the ray from b back towards a. For 4 and 28 the direction is
// 8 and squares 12 and 20 lie on both rays. Squares that share no line, such as a knight's move
// apart, give 0. The evasion generators encode moves onto these squares as quiet, so the mask must
// hold neither end.
Bitboard BetweenMask(int32_t a, int32_t b) {
  switch (Direction[a][b]) {
    case 1: return RayEast[a] & RayWest[b];
    case -1: return RayWest[a] & RayEast[b];
    case 8: return RayNorth[a] & RaySouth[b];
    case -8: return RaySouth[a] & RayNorth[b];
    case 9: return RayNorthEast[a] & RaySouthWest[b];
    case -9: return RaySouthWest[a] & RayNorthEast[b];
    case 7: return RayNorthWest[a] & RaySouthEast[b];
    case -7: return RaySouthEast[a] & RayNorthWest[b];
    default: return 0;
  }
}

// ---------------------------------------------------------------- encoders

MoveWord EncodeBoardMove(const EngineBoard* b, int32_t o, int32_t t, uint32_t promotion) {
  // Word layout: target in bits 0 to 5, origin from bit 6, captured piece from bit 16 and moving
  // piece from bit 25; the promotion value arrives already in its place. Both pieces are read from
  // the board, so the word must be built before the move is played.
  return static_cast<uint32_t>(t) | static_cast<uint32_t>(o) << 6 | promotion |
         static_cast<uint32_t>(b->aSquares[t] & 0x3F) << 16 | static_cast<uint32_t>(b->aSquares[o] & 0x7F) << 25;
}

// The caller names the moving piece because its loop already knows the kind; the captured piece is
// still read from the target square.
MoveWord EncodeCapture(const EngineBoard* b, int32_t moving, int32_t o, int32_t t) {
  return static_cast<uint32_t>(t) | static_cast<uint32_t>(o) << 6 |
         static_cast<uint32_t>(b->aSquares[t] & 0x3F) << 16 | static_cast<uint32_t>(moving) << 25;
}

// Leaves the captured field 0. A moving code of 0x11 from 12 to 28 gives 0x2200031C.
MoveWord EncodeQuietMove(int32_t moving, int32_t o, int32_t t) {
  return static_cast<uint32_t>(t) | static_cast<uint32_t>(o) << 6 | static_cast<uint32_t>(moving) << 25;
}

// The target square of an en passant capture is empty, so the captured code 0x21 is written in
// directly instead of being read from the board. From 36 to 43 the word is 0x2221092B.
MoveWord EncodeWhiteEnPassant(int32_t o, int32_t t) {
  return static_cast<uint32_t>(t) | static_cast<uint32_t>(o) << 6 | 0x21u << 16 | 0x11u << 25;
}

// The same with the two pawn codes exchanged.
MoveWord EncodeBlackEnPassant(int32_t o, int32_t t) {
  return static_cast<uint32_t>(t) | static_cast<uint32_t>(o) << 6 | 0x11u << 16 | 0x21u << 25;
}

// ---------------------------------------------------------------- captures

int32_t GenerateWhiteCaptures(const EngineBoard* b, MoveWord* out) {
  // Scans pieces from the low squares up and targets from the high squares down; the black
  // generator scans the other way round. The resulting order decides which of several equally
  // scored moves comes first into the sort.
  int32_t n = 0;
  const Bitboard enemy = b->bbBlackPieces;
  for (Bitboard pawns = b->bbWhitePawns; pawns;) {
    int32_t s = PopLowest(pawns);
    Bitboard caps = WhitePawnAttacks[s] & enemy;
    // Pawns on 48 to 55 promote on their next step. This relies on no pawn standing on the last
    // rank, where s + 8 would leave the board.
    bool seventh = s >= 48;
    if (!seventh && !caps) continue;
    // A promoting push is listed here although it captures nothing; GenerateWhiteQuiets leaves out
    // pawns on this rank, so it is not listed twice.
    if (seventh && b->aSquares[s + 8] == 0) n = AddPromotions(b, s, s + 8, out, n);
    while (caps) {
      int32_t t = PopHighest(caps);
      if (seventh) n = AddPromotions(b, s, t, out, n);
      else out[n++] = EncodeCapture(b, kWhitePawn, s, t);
    }
  }
  int32_t ep = *b->pEnPassant;
  // Zero stands for no en passant square, and the range test guards the table lookup below.
  if (ep > 0 && ep < 64) {
    // The black pawn pattern around ep gives the squares from which a white pawn could take there,
    // at most two.
    for (Bitboard from = b->bbWhitePawns & BlackPawnAttacks[ep]; from;) out[n++] = EncodeWhiteEnPassant(PopLowest(from), ep);
  }
  for (Bitboard set = b->bbWhiteKnights; set;) {
    int32_t s = PopLowest(set);
    for (Bitboard t = KnightAttacks[s] & enemy; t;) out[n++] = EncodeCapture(b, kWhiteKnight, s, PopHighest(t));
  }
  for (Bitboard set = b->bbWhiteBishops; set;) {
    int32_t s = PopLowest(set);
    for (Bitboard t = BishopAttacksFrom(b, s) & enemy; t;) out[n++] = EncodeCapture(b, kWhiteBishop, s, PopHighest(t));
  }
  for (Bitboard set = b->bbWhiteRooks; set;) {
    int32_t s = PopLowest(set);
    for (Bitboard t = RookAttacksFrom(b, s) & enemy; t;) out[n++] = EncodeCapture(b, kWhiteRook, s, PopHighest(t));
  }
  for (Bitboard set = b->bbWhiteQueens; set;) {
    int32_t s = PopLowest(set);
    for (Bitboard t = QueenAttacksFrom(b, s) & enemy; t;) out[n++] = EncodeCapture(b, kWhiteQueen, s, PopHighest(t));
  }
  int32_t k = b->iWhiteKingSquare;
  // The king square is used as an index only after the range test, and a board whose square array
  // shows no king there gets no king moves.
  if (k >= 0 && k < 64 && b->aSquares[k] == kWhiteKing) {
    for (Bitboard t = KingAttacks[k] & enemy; t;) out[n++] = EncodeCapture(b, kWhiteKing, k, PopLowest(t));
  }
  return n;
}

int32_t GenerateBlackCaptures(const EngineBoard* b, MoveWord* out) {
  int32_t n = 0;
  const Bitboard enemy = b->bbWhitePieces;
  for (Bitboard pawns = b->bbBlackPawns; pawns;) {
    // Mirror of the white capture generator: pieces are taken from the high squares down, targets
    // mostly from the low squares up, so both sides look at the far ranks first.
    int32_t s = PopHighest(pawns);
    Bitboard caps = BlackPawnAttacks[s] & enemy;
    // Black pawns on 8 to 15 promote next, on s - 8.
    bool second = s < 16;
    if (!second && !caps) continue;
    if (second && b->aSquares[s - 8] == 0) n = AddPromotions(b, s, s - 8, out, n);
    while (caps) {
      int32_t t = PopLowest(caps);
      if (second) n = AddPromotions(b, s, t, out, n);
      else out[n++] = EncodeCapture(b, kBlackPawn, s, t);
    }
  }
  int32_t ep = *b->pEnPassant;
  if (ep > 0 && ep < 64) {
    // Here the white pawn pattern finds the black pawns that can take on ep.
    for (Bitboard from = b->bbBlackPawns & WhitePawnAttacks[ep]; from;) out[n++] = EncodeBlackEnPassant(PopLowest(from), ep);
  }
  for (Bitboard set = b->bbBlackKnights; set;) {
    int32_t s = PopHighest(set);
    for (Bitboard t = KnightAttacks[s] & enemy; t;) out[n++] = EncodeCapture(b, kBlackKnight, s, PopLowest(t));
  }
  for (Bitboard set = b->bbBlackBishops; set;) {
    int32_t s = PopHighest(set);
    for (Bitboard t = BishopAttacksFrom(b, s) & enemy; t;) out[n++] = EncodeCapture(b, kBlackBishop, s, PopLowest(t));
  }
  for (Bitboard set = b->bbBlackRooks; set;) {
    int32_t s = PopHighest(set);
    for (Bitboard t = RookAttacksFrom(b, s) & enemy; t;) out[n++] = EncodeCapture(b, kBlackRook, s, PopLowest(t));
  }
  for (Bitboard set = b->bbBlackQueens; set;) {
    int32_t s = PopHighest(set);
    for (Bitboard t = QueenAttacksFrom(b, s) & enemy; t;) out[n++] = EncodeCapture(b, kBlackQueen, s, PopLowest(t));
  }
  int32_t k = b->iBlackKingSquare;
  if (k >= 0 && k < 64 && b->aSquares[k] == kBlackKing) {
    for (Bitboard t = KingAttacks[k] & enemy; t;) out[n++] = EncodeCapture(b, kBlackKing, k, PopHighest(t));
  }
  return n;
}

// ---------------------------------------------------------------- quiet moves

int32_t GenerateWhiteQuiets(const EngineBoard* b, MoveWord* out) {
  int32_t n = 0;
  const Bitboard empty = ~b->bbOccupied;
  // Shifting the empty squares down one rank marks the squares with a free square ahead: an empty
  // 20 becomes bit 12, so a pawn on 12 qualifies. Rank 7 is masked out because promoting pushes
  // belong to the capture list.
  for (Bitboard pawns = b->bbWhitePawns & ~Rank7Mask & (empty >> 8); pawns;) {
    int32_t s = PopLowest(pawns);
    out[n++] = EncodeQuietMove(kWhitePawn, s, s + 8);
    // The loop mask has already shown s + 8 to be empty, so a double step needs just s + 16
    // tested.
    if (s < 16 && b->aSquares[s + 16] == 0) out[n++] = EncodeQuietMove(kWhitePawn, s, s + 16);
  }
  for (Bitboard set = b->bbWhiteKnights; set;) {
    int32_t s = PopLowest(set);
    for (Bitboard t = KnightAttacks[s] & empty; t;) out[n++] = EncodeQuietMove(kWhiteKnight, s, PopLowest(t));
  }
  for (Bitboard set = b->bbWhiteBishops; set;) {
    int32_t s = PopLowest(set);
    for (Bitboard t = BishopAttacksFrom(b, s) & empty; t;) out[n++] = EncodeQuietMove(kWhiteBishop, s, PopLowest(t));
  }
  for (Bitboard set = b->bbWhiteRooks; set;) {
    int32_t s = PopLowest(set);
    for (Bitboard t = RookAttacksFrom(b, s) & empty; t;) out[n++] = EncodeQuietMove(kWhiteRook, s, PopLowest(t));
  }
  for (Bitboard set = b->bbWhiteQueens; set;) {
    int32_t s = PopLowest(set);
    for (Bitboard t = QueenAttacksFrom(b, s) & empty; t;) out[n++] = EncodeQuietMove(kWhiteQueen, s, PopLowest(t));
  }
  int32_t k = b->iWhiteKingSquare;
  // Without a king there are no king steps and no castling, and the list ends here.
  if (k < 0 || k >= 64 || b->aSquares[k] != kWhiteKing) return n;
  for (Bitboard t = KingAttacks[k] & empty; t;) out[n++] = EncodeQuietMove(kWhiteKing, k, PopLowest(t));
  // Rights come from the castle word; the pieces are checked too so that a
  // word set against the squares can never move a piece that is not there.
  int32_t castle = *b->pCastle;
  if (k == 4) {
    // The king may not castle out of check or across an attacked square, so 4 and 5 are tested.
    // The landing square 6 is left to the later legality test, as for other king steps.
    if ((castle & kCastleWhiteKing) && !(b->bbOccupied & WhiteKingSidePath) && b->aSquares[7] == kWhiteRook &&
        !IsAttackedByBlack(b, 4) && !IsAttackedByBlack(b, 5))
      out[n++] = kWhiteCastleKingSide;
    // Queen side crosses 3 and lands on 2, so 4 and 3 are tested here.
    if ((castle & kCastleWhiteQueen) && !(b->bbOccupied & WhiteQueenSidePath) && b->aSquares[0] == kWhiteRook &&
        !IsAttackedByBlack(b, 4) && !IsAttackedByBlack(b, 3))
      out[n++] = kWhiteCastleQueenSide;
  }
  return n;
}

int32_t GenerateBlackQuiets(const EngineBoard* b, MoveWord* out) {
  int32_t n = 0;
  const Bitboard empty = ~b->bbOccupied;
  // The shift runs the other way for black: an empty 44 becomes bit 52, where the pawn stands.
  for (Bitboard pawns = b->bbBlackPawns & ~Rank2Mask & (empty << 8); pawns;) {
    int32_t s = PopHighest(pawns);
    out[n++] = EncodeQuietMove(kBlackPawn, s, s - 8);
    // Squares 48 and up are black's starting rank, the one place a double step may begin.
    if (s >= 48 && b->aSquares[s - 16] == 0) out[n++] = EncodeQuietMove(kBlackPawn, s, s - 16);
  }
  for (Bitboard set = b->bbBlackKnights; set;) {
    int32_t s = PopHighest(set);
    for (Bitboard t = KnightAttacks[s] & empty; t;) out[n++] = EncodeQuietMove(kBlackKnight, s, PopHighest(t));
  }
  for (Bitboard set = b->bbBlackBishops; set;) {
    int32_t s = PopHighest(set);
    for (Bitboard t = BishopAttacksFrom(b, s) & empty; t;) out[n++] = EncodeQuietMove(kBlackBishop, s, PopHighest(t));
  }
  for (Bitboard set = b->bbBlackRooks; set;) {
    int32_t s = PopHighest(set);
    for (Bitboard t = RookAttacksFrom(b, s) & empty; t;) out[n++] = EncodeQuietMove(kBlackRook, s, PopHighest(t));
  }
  for (Bitboard set = b->bbBlackQueens; set;) {
    int32_t s = PopHighest(set);
    for (Bitboard t = QueenAttacksFrom(b, s) & empty; t;) out[n++] = EncodeQuietMove(kBlackQueen, s, PopHighest(t));
  }
  int32_t k = b->iBlackKingSquare;
  if (k < 0 || k >= 64 || b->aSquares[k] != kBlackKing) return n;
  for (Bitboard t = KingAttacks[k] & empty; t;) out[n++] = EncodeQuietMove(kBlackKing, k, PopHighest(t));
  int32_t castle = *b->pCastle;
  // Same castling rules from 60, with 61 or 59 as the crossed square.
  if (k == 60) {
    if ((castle & kCastleBlackKing) && !(b->bbOccupied & BlackKingSidePath) && b->aSquares[63] == kBlackRook &&
        !IsAttackedByWhite(b, 60) && !IsAttackedByWhite(b, 61))
      out[n++] = kBlackCastleKingSide;
    if ((castle & kCastleBlackQueen) && !(b->bbOccupied & BlackQueenSidePath) && b->aSquares[56] == kBlackRook &&
        !IsAttackedByWhite(b, 60) && !IsAttackedByWhite(b, 59))
      out[n++] = kBlackCastleQueenSide;
  }
  return n;
}

// Puts the quiets straight after the captures in one array. The moves are pseudo-legal, so a count
// above 0 does not prove that the side has a legal move.
int32_t GenerateAllMoves(const EngineBoard* b, MoveWord* out) {
  if (b->iSideToMove == kWhite) {
    int32_t n = GenerateWhiteCaptures(b, out);
    return n + GenerateWhiteQuiets(b, out + n);
  }
  int32_t n = GenerateBlackCaptures(b, out);
  return n + GenerateBlackQuiets(b, out + n);
}

// ---------------------------------------------------------------- evasions

int32_t GenerateWhiteEvasions(const EngineBoard* b, MoveWord* out) {
  const int32_t k = b->iWhiteKingSquare;
  // An empty list here means that no king was found; in other cases it means no reply to the
  // check.
  if (k < 0 || k >= 64 || b->aSquares[k] != kWhiteKing) return 0;
  Bitboard checkers = AttackersOf(b, k, kBlack);
  // Not in check: the full pseudo-legal list is returned, which lacks the pin tests made below.
  if (!checkers) {
    int32_t n = GenerateWhiteCaptures(b, out);
    return n + GenerateWhiteQuiets(b, out + n);
  }
  int32_t n = 0;
  // The lowest and highest checker squares coincide for a single check and name both pieces of a
  // double check.
  const int32_t d = FirstOne(checkers), e = LastOne(checkers);
  const bool single = d == e;
  // Taking the checker answers a single check; against two checkers only king moves help, so this
  // block is skipped.
  if (single) {
    for (Bitboard set = b->bbWhitePawns & BlackPawnAttacks[d]; set;) {
      int32_t s = PopLowest(set);
      // A pinned piece can be dropped outright: its legal moves stay on the pin line, and the
      // checker and the squares in front of it lie on another line from the king.
      if (IsPinnedWhite(b, s, k)) continue;
      if (s >= 48) n = AddPromotions(b, s, d, out, n);
      else out[n++] = EncodeCapture(b, kWhitePawn, s, d);
    }
    int32_t ep = *b->pEnPassant;
    // En passant removes the checker when the checker is the pawn that has just made a double
    // step, which stands one rank below the en passant square. After a step from 51 to 35, ep is
    // 43, or d + 8.
    if (ep > 0 && ep == d + 8) {
      for (Bitboard set = b->bbWhitePawns & BlackPawnAttacks[ep]; set;) {
        int32_t s = PopLowest(set);
        if (!IsPinnedWhite(b, s, k)) out[n++] = EncodeWhiteEnPassant(s, ep);
      }
    }
    // Attack patterns are taken from the checker's square, so one lookup per kind finds the pieces
    // that can capture it.
    struct { Bitboard set; int32_t code; } attackers[4] = {
        {KnightAttacks[d] & b->bbWhiteKnights, kWhiteKnight},
        {BishopAttacksFrom(b, d) & b->bbWhiteBishops, kWhiteBishop},
        {RookAttacksFrom(b, d) & b->bbWhiteRooks, kWhiteRook},
        {QueenAttacksFrom(b, d) & b->bbWhiteQueens, kWhiteQueen},
    };
    for (auto& a : attackers) {
      for (Bitboard set = a.set; set;) {
        int32_t s = PopLowest(set);
        if (!IsPinnedWhite(b, s, k)) out[n++] = EncodeCapture(b, a.code, s, d);
      }
    }
  }
  // King captures are tried in single and double check alike, and may take the checker itself or a
  // neighbour.
  for (Bitboard t = KingAttacks[k] & b->bbBlackPieces; t;) {
    int32_t s = PopLowest(t);
    if (KingStepAllowed(b, k, s, d, e, kBlackPawn, true)) out[n++] = EncodeCapture(b, kWhiteKing, k, s);
  }
  // Blocking needs a single checker with a gap before the king. A knight check passes this test
  // but gives an empty mask from BetweenMask.
  if (single && !Attacks(KingAttacks[k], d)) {
    const Bitboard between = BetweenMask(k, d);
    if (between) {
      // Moving the mask down one rank marks the pawns whose single push lands in the gap. Those
      // squares are empty, or the slider would not give check.
      for (Bitboard set = b->bbWhitePawns & (between >> 8); set;) {
        int32_t s = PopLowest(set);
        if (IsPinnedWhite(b, s, k)) continue;
        // A push to the last rank can block a check along that rank, so it promotes here too.
        if (s >= 48) n = AddPromotions(b, s, s + 8, out, n);
        else out[n++] = EncodeQuietMove(kWhitePawn, s, s + 8);
      }
      // Double steps need the landing square in the gap and the skipped square empty: a pawn on 12
      // needs 28 in between and 20 unoccupied.
      for (Bitboard set = b->bbWhitePawns & Rank2Mask & (between >> 16) & ~(b->bbOccupied >> 8); set;) {
        int32_t s = PopLowest(set);
        if (!IsPinnedWhite(b, s, k)) out[n++] = EncodeQuietMove(kWhitePawn, s, s + 16);
      }
      for (Bitboard set = b->bbWhiteKnights; set;) {
        int32_t s = PopLowest(set);
        Bitboard t = KnightAttacks[s] & between;
        // The pin test runs only for pieces that can reach the gap.
        if (!t || IsPinnedWhite(b, s, k)) continue;
        while (t) out[n++] = EncodeQuietMove(kWhiteKnight, s, PopLowest(t));
      }
      for (Bitboard set = b->bbWhiteBishops; set;) {
        int32_t s = PopLowest(set);
        Bitboard t = BishopAttacksFrom(b, s) & between;
        if (!t || IsPinnedWhite(b, s, k)) continue;
        while (t) out[n++] = EncodeQuietMove(kWhiteBishop, s, PopLowest(t));
      }
      for (Bitboard set = b->bbWhiteRooks; set;) {
        int32_t s = PopLowest(set);
        Bitboard t = RookAttacksFrom(b, s) & between;
        if (!t || IsPinnedWhite(b, s, k)) continue;
        while (t) out[n++] = EncodeQuietMove(kWhiteRook, s, PopLowest(t));
      }
      for (Bitboard set = b->bbWhiteQueens; set;) {
        int32_t s = PopLowest(set);
        Bitboard t = QueenAttacksFrom(b, s) & between;
        if (!t || IsPinnedWhite(b, s, k)) continue;
        while (t) out[n++] = EncodeQuietMove(kWhiteQueen, s, PopLowest(t));
      }
    }
  }
  // King steps to empty squares come last. Castling is absent because it is not allowed in check.
  for (Bitboard t = KingAttacks[k] & ~b->bbOccupied; t;) {
    int32_t s = PopLowest(t);
    if (KingStepAllowed(b, k, s, d, e, kBlackPawn, true)) out[n++] = EncodeQuietMove(kWhiteKing, k, s);
  }
  return n;
}

int32_t GenerateBlackEvasions(const EngineBoard* b, MoveWord* out) {
  const int32_t k = b->iBlackKingSquare;
  // Mirror of the white evasions, with the pawn patterns, shifts and promotion rank reversed.
  if (k < 0 || k >= 64 || b->aSquares[k] != kBlackKing) return 0;
  Bitboard checkers = AttackersOf(b, k, kWhite);
  if (!checkers) {
    int32_t n = GenerateBlackCaptures(b, out);
    return n + GenerateBlackQuiets(b, out + n);
  }
  int32_t n = 0;
  const int32_t d = FirstOne(checkers), e = LastOne(checkers);
  const bool single = d == e;
  if (single) {
    for (Bitboard set = b->bbBlackPawns & WhitePawnAttacks[d]; set;) {
      int32_t s = PopLowest(set);
      if (IsPinnedBlack(b, s, k)) continue;
      if (s < 16) n = AddPromotions(b, s, d, out, n);
      else out[n++] = EncodeCapture(b, kBlackPawn, s, d);
    }
    int32_t ep = *b->pEnPassant;
    // White's double step leaves the en passant square below the checker: a pawn on 28 goes with
    // ep 20.
    if (ep > 0 && ep == d - 8) {
      for (Bitboard set = b->bbBlackPawns & WhitePawnAttacks[ep]; set;) {
        int32_t s = PopLowest(set);
        if (!IsPinnedBlack(b, s, k)) out[n++] = EncodeBlackEnPassant(s, ep);
      }
    }
    struct { Bitboard set; int32_t code; } attackers[4] = {
        {KnightAttacks[d] & b->bbBlackKnights, kBlackKnight},
        {BishopAttacksFrom(b, d) & b->bbBlackBishops, kBlackBishop},
        {RookAttacksFrom(b, d) & b->bbBlackRooks, kBlackRook},
        {QueenAttacksFrom(b, d) & b->bbBlackQueens, kBlackQueen},
    };
    for (auto& a : attackers) {
      for (Bitboard set = a.set; set;) {
        int32_t s = PopLowest(set);
        if (!IsPinnedBlack(b, s, k)) out[n++] = EncodeCapture(b, a.code, s, d);
      }
    }
  }
  for (Bitboard t = KingAttacks[k] & b->bbWhitePieces; t;) {
    int32_t s = PopLowest(t);
    if (KingStepAllowed(b, k, s, d, e, kWhitePawn, false)) out[n++] = EncodeCapture(b, kBlackKing, k, s);
  }
  if (single && !Attacks(KingAttacks[k], d)) {
    const Bitboard between = BetweenMask(k, d);
    if (between) {
      // Black pawns push downwards, so the gap is shifted up a rank to find them.
      for (Bitboard set = b->bbBlackPawns & (between << 8); set;) {
        int32_t s = PopHighest(set);
        if (IsPinnedBlack(b, s, k)) continue;
        if (s < 16) n = AddPromotions(b, s, s - 8, out, n);
        else out[n++] = EncodeQuietMove(kBlackPawn, s, s - 8);
      }
      // A black pawn on 52 needs 36 in the gap and 44 empty.
      for (Bitboard set = b->bbBlackPawns & Rank7Mask & (between << 16) & ~(b->bbOccupied << 8); set;) {
        int32_t s = PopHighest(set);
        if (!IsPinnedBlack(b, s, k)) out[n++] = EncodeQuietMove(kBlackPawn, s, s - 16);
      }
      for (Bitboard set = b->bbBlackKnights; set;) {
        int32_t s = PopHighest(set);
        Bitboard t = KnightAttacks[s] & between;
        if (!t || IsPinnedBlack(b, s, k)) continue;
        while (t) out[n++] = EncodeQuietMove(kBlackKnight, s, PopHighest(t));
      }
      for (Bitboard set = b->bbBlackBishops; set;) {
        int32_t s = PopHighest(set);
        Bitboard t = BishopAttacksFrom(b, s) & between;
        if (!t || IsPinnedBlack(b, s, k)) continue;
        while (t) out[n++] = EncodeQuietMove(kBlackBishop, s, PopHighest(t));
      }
      for (Bitboard set = b->bbBlackRooks; set;) {
        int32_t s = PopHighest(set);
        Bitboard t = RookAttacksFrom(b, s) & between;
        if (!t || IsPinnedBlack(b, s, k)) continue;
        while (t) out[n++] = EncodeQuietMove(kBlackRook, s, PopHighest(t));
      }
      for (Bitboard set = b->bbBlackQueens; set;) {
        int32_t s = PopHighest(set);
        Bitboard t = QueenAttacksFrom(b, s) & between;
        if (!t || IsPinnedBlack(b, s, k)) continue;
        while (t) out[n++] = EncodeQuietMove(kBlackQueen, s, PopHighest(t));
      }
    }
  }
  for (Bitboard t = KingAttacks[k] & ~b->bbOccupied; t;) {
    int32_t s = PopHighest(t);
    if (KingStepAllowed(b, k, s, d, e, kWhitePawn, false)) out[n++] = EncodeQuietMove(kBlackKing, k, s);
  }
  return n;
}

// ---------------------------------------------------------------- lists

int32_t FilterLegalMoves(EngineBoard* b, MoveWord* list, int32_t count) {
  // Compacts the list in place and keeps its order; kept never passes i, so no unread move is
  // overwritten. The board is changed while a move is tried and restored before the next.
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    MoveWord m = list[i];
    DoMove(b, m);
    // DoMove has passed the turn to the opponent, so flipping the side bit names the player who
    // moved.
    bool legal = !IsSideInCheck(b, b->iSideToMove ^ 1);
    UndoMove(b, m);
    if (legal) list[kept++] = m;
  }
  return kept;
}

// Zero means checkmate or stalemate; IsSideInCheck tells the two apart.
int32_t CountLegalMoves(EngineBoard* b) {
  MoveWord list[kMaxMoves];
  int32_t n = GenerateAllMoves(b, list);
  return FilterLegalMoves(b, list, n);
}

// Sorts into descending order by carrying the smallest remaining score to the end on each pass,
// and swaps moves and scores together. Scores 5, 1, 3 become 5, 3, 1 after one swap. Equal scores
// may change their relative order, and a count of 0 or 1 does nothing.
void SortMovesByScore(MoveWord* moves, int32_t* scores, int32_t count) {
  for (int32_t last = count - 1; last >= 1; --last) {
    int32_t m = last;
    for (int32_t i = 0; i <= last; ++i) {
      if (scores[i] < scores[m]) m = i;
    }
    if (m != last) {
      MoveWord tm = moves[m]; moves[m] = moves[last]; moves[last] = tm;
      int32_t ts = scores[m]; scores[m] = scores[last]; scores[last] = ts;
    }
  }
}
