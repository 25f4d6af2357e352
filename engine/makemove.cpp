/*
 * Makes and takes back moves on the board, and keeps the game record and repetition tests on top
 * of that. DoMove updates the piece sets, rotated occupancies, material and counts in place, but
 * pushes castling rights, both keys, the fifty count and the en passant square onto five parallel
 * stacks. UndoMove pops those stacks and reverses only the in-place part, so moves must be undone
 * in last-in, first-out order with the same move word. The repetition tests read the key stack
 * backwards from its top.
 */
#include "engine/makemove.h"

#include "engine/bitboard.h"
#include "engine/keys.h"

namespace {

Bitboard g_bbNoSet;   // sink for codes without a kind set (kings, non-pieces)

// Returns a reference so that callers can set, clear or toggle in place. Kings fall through to the
// sink because the board holds them as a square, not as a set.
inline Bitboard& KindSet(EngineBoard* b, int32_t code) {
  switch (code) {
    case kWhitePawn: return b->bbWhitePawns;
    case kBlackPawn: return b->bbBlackPawns;
    case kWhiteKnight: return b->bbWhiteKnights;
    case kBlackKnight: return b->bbBlackKnights;
    case kWhiteBishop: return b->bbWhiteBishops;
    case kBlackBishop: return b->bbBlackBishops;
    case kWhiteRook: return b->bbWhiteRooks;
    case kBlackRook: return b->bbBlackRooks;
    case kWhiteQueen: return b->bbWhiteQueens;
    case kBlackQueen: return b->bbBlackQueens;
    default: return g_bbNoSet;
  }
}

// Bit 0x20 marks black and everything else counts as white, so only real piece codes may be
// passed.
inline Bitboard& SideSet(EngineBoard* b, int32_t code) {
  return (code & 0x20) ? b->bbBlackPieces : b->bbWhitePieces;
}

inline int32_t& Material(EngineBoard* b, int32_t code) {
  return (code & 0x20) ? b->iBlackMaterial : b->iWhiteMaterial;
}

// Counts, majors and units of one piece of 'code' arriving (+1) or leaving (-1).
inline void AdjustCounts(EngineBoard* b, int32_t code, int32_t delta) {
  bool black = (code & 0x20) != 0;
  // The low four bits are the kind without its colour. A queen counts as two majors and ten units,
  // a rook as one and five. Material is left to the caller.
  switch (code & 0x0F) {
    case kKindPawn: (black ? b->iNbrBlackPawns : b->iNbrWhitePawns) += delta; break;
    case kKindKnight:
      (black ? b->iNbrBlackKnights : b->iNbrWhiteKnights) += delta;
      (black ? b->iBlackUnits : b->iWhiteUnits) += 3 * delta;
      break;
    case kKindBishop:
      (black ? b->iNbrBlackBishops : b->iNbrWhiteBishops) += delta;
      (black ? b->iBlackUnits : b->iWhiteUnits) += 3 * delta;
      break;
    case kKindRook:
      (black ? b->iBlackMajors : b->iWhiteMajors) += delta;
      (black ? b->iBlackUnits : b->iWhiteUnits) += 5 * delta;
      break;
    case kKindQueen:
      (black ? b->iBlackMajors : b->iWhiteMajors) += 2 * delta;
      (black ? b->iBlackUnits : b->iWhiteUnits) += 10 * delta;
      break;
    default: break;
  }
}

inline bool IsPieceOrPawn(int32_t code) { return IsPieceCode(code); }

// A code that is no piece yields 0, which leaves the key unchanged when XORed in.
inline uint64_t Key(int32_t code, int32_t square) { return IsPieceOrPawn(code) ? PieceSquareKey(code, square) : 0; }

// Toggling suits castling, where the rook's origin is known to be occupied and its target empty.
// Moves that may capture need the set and clear forms below.
inline void ToggleRotated(EngineBoard* b, int32_t s) {
  b->bbOccupiedFiles ^= SquareMask[RotateFiles[s]];
  b->bbOccupiedA1H8 ^= SquareMask[RotateA1H8[s]];
  b->bbOccupiedH1A8 ^= SquareMask[RotateH1A8[s]];
}
inline void SetRotated(EngineBoard* b, int32_t s) {
  b->bbOccupiedFiles |= SquareMask[RotateFiles[s]];
  b->bbOccupiedA1H8 |= SquareMask[RotateA1H8[s]];
  b->bbOccupiedH1A8 |= SquareMask[RotateH1A8[s]];
}
inline void ClearRotated(EngineBoard* b, int32_t s) {
  b->bbOccupiedFiles &= ~SquareMask[RotateFiles[s]];
  b->bbOccupiedA1H8 &= ~SquareMask[RotateA1H8[s]];
  b->bbOccupiedH1A8 &= ~SquareMask[RotateH1A8[s]];
}

// Squares other than the corners give 0, so callers can clear the result from the rights without
// testing the square first.
inline int32_t CornerCastleBit(int32_t s) {
  switch (s) {
    case 0: return kCastleWhiteQueen;
    case 7: return kCastleWhiteKing;
    case 56: return kCastleBlackQueen;
    case 63: return kCastleBlackKing;
    default: return 0;
  }
}

// Rook squares of the four castling words, or false for any other word.
inline bool CastleRook(MoveWord move, int32_t* from, int32_t* to) {
  switch (move) {
    case kWhiteCastleKingSide: *from = 7; *to = 5; return true;
    case kWhiteCastleQueenSide: *from = 0; *to = 3; return true;
    case kBlackCastleKingSide: *from = 63; *to = 61; return true;
    case kBlackCastleQueenSide: *from = 56; *to = 59; return true;
    default: return false;
  }
}

}  // namespace

// Expects a move that fits the current position, as nothing here checks legality. The old stack
// tops are read into locals, changed there and pushed together at the end, so the previous entries
// stay intact for UndoMove.
void DoMove(EngineBoard* b, MoveWord move) {
  const int32_t t = static_cast<int32_t>(MoveTarget(move));
  const int32_t o = static_cast<int32_t>(MoveOrigin(move));
  const uint32_t promotion = MovePromotion(move);
  const int32_t c = static_cast<int32_t>(MoveCaptured(move));
  const int32_t m = static_cast<int32_t>(MoveMoving(move));
  const int32_t mover = b->iSideToMove;
  const int32_t oldEp = *b->pEnPassant;

  // 1. Push the stacks (en passant below).
  int32_t castle = *b->pCastle;
  uint64_t key = *b->pKey;
  uint64_t pawnKey = *b->pPawnKey;
  int32_t fifty = *b->pFifty + 1;

  // 2. Rotated occupancies.
  SetRotated(b, t);
  ClearRotated(b, o);

  // 3. Capture.
  if (c != 0) {
    fifty = 0;
    // The en passant square is empty, so a pawn captured there must really stand one rank behind
    // it. White capturing on 43 removes the pawn from 35; its occupancy bit must go too, since
    // step 2 touched only origin and target.
    if (oldEp != 0 && t == oldEp && (c & 0x0F) == kKindPawn) {
      const int32_t v = mover == kWhite ? t - 8 : t + 8;
      b->aSquares[v] = 0;
      KindSet(b, c) &= ~SquareMask[v];
      SideSet(b, c) &= ~SquareMask[v];
      ClearRotated(b, v);
      key ^= Key(c, v);
      pawnKey ^= Key(c, v);
      Material(b, c) -= g_aiPieceValue[kKindPawn];
      AdjustCounts(b, c, -1);
    } else {
      KindSet(b, c) &= ~SquareMask[t];
      SideSet(b, c) &= ~SquareMask[t];
      key ^= Key(c, t);
      if ((c & 0x0F) == kKindPawn) pawnKey ^= Key(c, t);
      Material(b, c) -= g_aiPieceValue[c & 0x0F];
      AdjustCounts(b, c, -1);
      // A rook taken on its corner ends that side's castling there, even though neither king nor
      // rook has moved.
      if ((c & 0x0F) == kKindRook) castle &= ~CornerCastleBit(t);
    }
  }

  int32_t placed = m;
  // 4. Promotion.
  if (promotion) {
    // The pawn case of step 6 is skipped for promotions, so the count is reset here.
    fifty = 0;
    const int32_t pawn = mover == kWhite ? kWhitePawn : kBlackPawn;
    Bitboard& side = mover == kWhite ? b->bbWhitePieces : b->bbBlackPieces;
    side = (side & ~SquareMask[o]) | SquareMask[t];
    KindSet(b, pawn) &= ~SquareMask[o];
    key ^= Key(pawn, o);
    pawnKey ^= Key(pawn, o);
    AdjustCounts(b, pawn, -1);
    // The promotion field holds the kind minus one from bit 12 upwards: a field of 0x1000 gives
    // kind 2, so code 0x12 for white and 0x22 for black.
    placed = (mover == kWhite ? 0x10 : 0x20) | static_cast<int32_t>((promotion >> 12) + 1);
    KindSet(b, placed) |= SquareMask[t];
    AdjustCounts(b, placed, 1);
    // Material changes by the difference because the pawn's value leaves with it. The pawn key
    // loses the pawn at its origin and gains nothing at the target.
    Material(b, placed) += g_aiPieceValue[placed & 0x0F] - g_aiPieceValue[kKindPawn];
    key ^= Key(placed, t);
  }

  // 5. En passant.
  if (oldEp != 0) key ^= g_aEnPassantKeys[oldEp & 63];
  int32_t newEp = 0;

  // 6. The moving piece.
  if (!promotion) {
    // XOR with both squares moves a piece in one step, provided the origin bit is set and the
    // target bit clear in the mover's own sets.
    const Bitboard ot = SquareMask[o] | SquareMask[t];
    switch (m) {
      case kWhiteKnight: case kBlackKnight: case kWhiteBishop: case kBlackBishop:
      case kWhiteQueen: case kBlackQueen:
        SideSet(b, m) ^= ot;
        KindSet(b, m) ^= ot;
        key ^= Key(m, o) ^ Key(m, t);
        break;
      case kWhiteRook: case kBlackRook:
        SideSet(b, m) ^= ot;
        KindSet(b, m) ^= ot;
        key ^= Key(m, o) ^ Key(m, t);
        castle &= ~CornerCastleBit(o);
        break;
      case kWhiteKing: case kBlackKing: {
        SideSet(b, m) ^= ot;
        key ^= Key(m, o) ^ Key(m, t);
        if (m == kWhiteKing) {
          b->iWhiteKingSquare = t;
          castle &= ~(kCastleWhiteKing | kCastleWhiteQueen);
        } else {
          b->iBlackKingSquare = t;
          castle &= ~(kCastleBlackKing | kCastleBlackQueen);
        }
        int32_t rf, rt;
        if (CastleRook(move, &rf, &rt)) {
          const int32_t rook = m == kWhiteKing ? kWhiteRook : kBlackRook;
          const Bitboard r = SquareMask[rf] | SquareMask[rt];
          key ^= Key(rook, rf) ^ Key(rook, rt);
          // Step 2 moved only the king's occupancy, so the rook's two squares are handled here.
          ToggleRotated(b, rf);
          ToggleRotated(b, rt);
          SideSet(b, rook) ^= r;
          KindSet(b, rook) ^= r;
          b->aSquares[rt] = static_cast<int8_t>(rook);
          b->aSquares[rf] = 0;
        }
        break;
      }
      case kWhitePawn: case kBlackPawn:
        SideSet(b, m) ^= ot;
        KindSet(b, m) ^= ot;
        key ^= Key(m, o) ^ Key(m, t);
        pawnKey ^= Key(m, o) ^ Key(m, t);
        fifty = 0;
        if (m == kWhitePawn && t == o + 16) {
          // The square is recorded only if an enemy pawn could capture there; otherwise equal
          // positions would get different keys. After 12 to 28 the passed square is 20, and a pawn
          // attack from 20 in White's direction finds the black pawns that could take on it.
          if (WhitePawnAttacks[o + 8] & b->bbBlackPawns) newEp = o + 8;
        } else if (m == kBlackPawn && t == o - 16) {
          if (BlackPawnAttacks[o - 8] & b->bbWhitePawns) newEp = o - 8;
        }
        if (newEp) key ^= g_aEnPassantKeys[newEp];
        break;
      default:
        break;
    }
  }

  // 7. Finish.
  b->bbOccupied = b->bbWhitePieces | b->bbBlackPieces;
  b->iSideToMove ^= 1;
  key ^= g_uSideKey;
  b->aSquares[t] = static_cast<int8_t>(placed);
  b->aSquares[o] = 0;

  *++b->pCastle = castle;
  *++b->pKey = key;
  *++b->pPawnKey = pawnKey;
  *++b->pFifty = fifty;
  *++b->pEnPassant = newEp;
}

// Popping the stacks first brings back the mover's colour and the en passant square as they were
// before the move; both are needed below to tell an en passant capture from an ordinary one. Keys,
// rights and the fifty count need no further work.
void UndoMove(EngineBoard* b, MoveWord move) {
  const int32_t t = static_cast<int32_t>(MoveTarget(move));
  const int32_t o = static_cast<int32_t>(MoveOrigin(move));
  const uint32_t promotion = MovePromotion(move);
  const int32_t c = static_cast<int32_t>(MoveCaptured(move));
  const int32_t m = static_cast<int32_t>(MoveMoving(move));

  --b->pCastle;
  --b->pKey;
  --b->pPawnKey;
  --b->pFifty;
  --b->pEnPassant;
  b->iSideToMove ^= 1;
  const int32_t mover = b->iSideToMove;
  const int32_t ep = *b->pEnPassant;

  if (promotion) {
    const int32_t pawn = mover == kWhite ? kWhitePawn : kBlackPawn;
    const int32_t placed = (mover == kWhite ? 0x10 : 0x20) | static_cast<int32_t>((promotion >> 12) + 1);
    KindSet(b, placed) &= ~SquareMask[t];
    AdjustCounts(b, placed, -1);
    Material(b, placed) -= g_aiPieceValue[placed & 0x0F] - g_aiPieceValue[kKindPawn];
    Bitboard& side = mover == kWhite ? b->bbWhitePieces : b->bbBlackPieces;
    side = (side & ~SquareMask[t]) | SquareMask[o];
    KindSet(b, pawn) |= SquareMask[o];
    AdjustCounts(b, pawn, 1);
  } else {
    const Bitboard ot = SquareMask[o] | SquareMask[t];
    switch (m) {
      case kWhiteKnight: case kBlackKnight: case kWhiteBishop: case kBlackBishop:
      case kWhiteQueen: case kBlackQueen: case kWhiteRook: case kBlackRook:
      case kWhitePawn: case kBlackPawn:
        SideSet(b, m) ^= ot;
        KindSet(b, m) ^= ot;
        break;
      case kWhiteKing: case kBlackKing: {
        SideSet(b, m) ^= ot;
        (m == kWhiteKing ? b->iWhiteKingSquare : b->iBlackKingSquare) = o;
        int32_t rf, rt;
        if (CastleRook(move, &rf, &rt)) {
          const int32_t rook = m == kWhiteKing ? kWhiteRook : kBlackRook;
          const Bitboard r = SquareMask[rf] | SquareMask[rt];
          ToggleRotated(b, rf);
          ToggleRotated(b, rt);
          SideSet(b, rook) ^= r;
          KindSet(b, rook) ^= r;
          b->aSquares[rf] = static_cast<int8_t>(rook);
          b->aSquares[rt] = 0;
        }
        break;
      }
      default:
        break;
    }
  }

  // Also turns a promoted piece back into a pawn, since the move word's moving piece is the pawn.
  b->aSquares[o] = static_cast<int8_t>(m);
  SetRotated(b, o);
  if (c != 0) {
    if (ep != 0 && t == ep && (c & 0x0F) == kKindPawn) {
      const int32_t v = mover == kWhite ? t - 8 : t + 8;
      b->aSquares[v] = static_cast<int8_t>(c);
      b->aSquares[t] = 0;
      KindSet(b, c) |= SquareMask[v];
      SideSet(b, c) |= SquareMask[v];
      SetRotated(b, v);
      // The target was empty before an en passant capture. After an ordinary capture its occupancy
      // bit must stay, as the captured piece returns there.
      ClearRotated(b, t);
      Material(b, c) += g_aiPieceValue[kKindPawn];
      AdjustCounts(b, c, 1);
    } else {
      b->aSquares[t] = static_cast<int8_t>(c);
      KindSet(b, c) |= SquareMask[t];
      SideSet(b, c) |= SquareMask[t];
      Material(b, c) += g_aiPieceValue[c & 0x0F];
      AdjustCounts(b, c, 1);
    }
  } else {
    b->aSquares[t] = 0;
    ClearRotated(b, t);
  }
  b->bbOccupied = b->bbWhitePieces | b->bbBlackPieces;
}

// ---------------------------------------------------------------- game history

bool GameAtLimit(const EngineBoard* b) {
  return StackTop(b) >= kMaxGamePlies || b->pHistory->iCurrent >= kMaxGamePlies;
}

int32_t RecordMove(EngineBoard* b, MoveWord move) {
  if (GameAtLimit(b)) return 0;
  DoMove(b, move);
  GameHistory* h = b->pHistory;
  h->aMoves[h->iCurrent] = move;
  ++h->iCurrent;
  // Recording cuts off moves that could still be redone. With ten moves and three taken back,
  // iCurrent is 7; a new move makes both values 8 and the old tail is lost.
  h->iLength = h->iCurrent;
  return 1;
}

// Leaves iLength alone, so the move can be redone. Returns 0 when there is nothing to take back.
MoveWord UndoRecordedMove(EngineBoard* b) {
  GameHistory* h = b->pHistory;
  if (h->iCurrent <= 0 || StackTop(b) <= 0) return 0;
  --h->iCurrent;
  MoveWord move = h->aMoves[h->iCurrent];
  UndoMove(b, move);
  return move;
}

MoveWord RedoRecordedMove(EngineBoard* b) {
  GameHistory* h = b->pHistory;
  // Returns 0 at the end of the record or when the limit leaves no room. The move itself stays in
  // the list, so only iCurrent advances.
  if (h->iCurrent >= h->iLength || GameAtLimit(b)) return 0;
  MoveWord move = h->aMoves[h->iCurrent];
  DoMove(b, move);
  ++h->iCurrent;
  return move;
}

// ---------------------------------------------------------------- draw tests

namespace {

// Plies to look back: twice the fifty count's full moves, never below entry 0.
inline int32_t RepetitionSpan(const EngineBoard* b, int32_t n) {
  int32_t span = 2 * n;
  int32_t below = StackTop(b);
  return span < below ? span : below;
}

}  // namespace

int32_t IsRepetitionOrFifty(const EngineBoard* b) {
  const int32_t n = *b->pFifty / 2;
  // n counts full moves: a fifty count of 99 gives 49 and goes on to the key search, while 100
  // gives 50 and is a draw.
  if (n >= 50) return 1;
  if (n <= 0) return 0;
  const int32_t span = RepetitionSpan(b, n);
  const uint64_t key = *b->pKey;
  // Steps of two plies compare only positions with the same side to move. A single earlier match
  // is enough here. The span ends at the last capture or pawn move, as no position from before it
  // can return: a count of 9 gives n = 4 and looks back 8 plies at most.
  for (int32_t back = 2; back <= span; back += 2) {
    if (b->pKey[-back] == key) return 1;
  }
  return 0;
}

int32_t IsRepetitionDraw(const EngineBoard* b) {
  const int32_t n = *b->pFifty / 2;
  // With a count of 0 or 1 there is no earlier position with the same side to move to compare.
  // Unlike the test above, this one ignores the fifty-move limit.
  if (n <= 0) return 0;
  const int32_t span = RepetitionSpan(b, n);
  const uint64_t key = *b->pKey;
  int32_t count = 0;
  for (int32_t back = 2; back <= span; back += 2) {
    if (b->pKey[-back] == key) ++count;
  }
  return count >= 3 ? 1 : 0;
}
