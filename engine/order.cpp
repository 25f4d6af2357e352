/*
 * Hands out moves in stages, scores exchanges on a square, searches captures and builds the root
 * move list. PickFirstMove resets a ply's picker and PickNextMove then resumes where the last call
 * stopped, generating a group of moves only when it is reached. The lists of all plies share one
 * move stack, where each ply's list begins at its aPlyListStart entry, while aSortScores is
 * scratch space that matters only until a list is sorted. Picked moves are pseudo-legal, so the
 * code that plays them has to deal with a king left attacked.
 */
#include "engine/order.h"

#include <climits>
#include <cstring>

#include "engine/bitboard.h"
#include "engine/eval.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/search.h"
#include "engine/tt.h"

// Indexed by half the moving piece's code and by target square. AddHistory fills it and the quiet
// stage reads it, so both must use the same index formula.
int32_t g_aiHistory[20][64];

namespace {

// Which stored moves the picker of a ply actually handed out, so that the
// later stages drop exactly those from the generated lists.
enum : uint8_t { kHandedHash = 1, kHandedNewest = 2, kHandedOlder = 4 };
// One flag byte per ply, cleared by PickFirstMove. It is shared by the whole program rather than
// held in the board.
uint8_t g_auHanded[kMaxPly + 1];

// A list may start anywhere below this index and still fit.
constexpr int32_t kListStartLimit = kMoveStackEntries - kMaxMoves;

inline int32_t OrderValue(uint32_t code) { return g_aiOrderValue[code & 63]; }

inline int32_t PieceSide(int32_t code) { return code >> 4; }   // 1 white, 2 black, 0 empty

// Call it only while iRemaining is above 0; it does not test for the end itself.
MoveWord TakeNext(MovePickerState* p) {
  p->iRemaining--;
  return *p->pNext++;
}

// Compares the whole word, so an ordinary king step is not taken for castling.
bool IsCastleWord(MoveWord m) {
  return m == kWhiteCastleKingSide || m == kWhiteCastleQueenSide || m == kBlackCastleKingSide ||
         m == kBlackCastleQueenSide;
}

// Drops the stored moves already handed out from list[0..n) and returns the new count.
int32_t DropHanded(MoveWord* list, int32_t n, MoveWord hash, MoveWord newest, MoveWord older, uint8_t handed) {
  int32_t kept = 0;
  for (int32_t i = 0; i < n; i++) {
    MoveWord m = list[i];
    // The flag matters as much as the match: a stored move that was turned down has not been
    // searched, so an equal move must stay in the list.
    if ((handed & kHandedHash) && m == hash) continue;
    if ((handed & kHandedNewest) && m == newest) continue;
    if ((handed & kHandedOlder) && m == older) continue;
    list[kept++] = m;
  }
  return kept;
}

// The slider lookups need the plain and the rotated occupancies to agree, so all four flip
// together. A second call with the same square undoes the first. Piece bitboards and aSquares stay
// as they were.
inline void ToggleOccupancy(EngineBoard* board, int32_t sq) {
  board->bbOccupied ^= SquareMask[sq];
  board->bbOccupiedFiles ^= 1ull << RotateFiles[sq];
  board->bbOccupiedA1H8 ^= 1ull << RotateA1H8[sq];
  board->bbOccupiedH1A8 ^= 1ull << RotateH1A8[sq];
}

}  // namespace

void ClearHistory() { std::memset(g_aiHistory, 0, sizeof g_aiHistory); }

void ClearKillers(EngineBoard* board) { std::memset(board->aKillers, 0, sizeof board->aKillers); }

// Adds depth squared, so a cutoff at depth 6 weighs 36 and one at depth 2 just 4.
void AddHistory(MoveWord move, int32_t depth) {
  int32_t& h = g_aiHistory[(MoveMoving(move) / 2) % 20][MoveTarget(move)];
  // The sum is formed in 64 bits and held at INT32_MAX, since a wrapped negative value would send
  // the best quiet moves to the end.
  const int64_t v = static_cast<int64_t>(h) + static_cast<int64_t>(depth) * depth;
  h = v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

// Tells whether a stored word from the hash table or the killer slots fits the present position.
// It does not test whether the mover's king is left attacked.
int32_t IsPseudoLegal(const EngineBoard* board, MoveWord move) {
  const int32_t o = static_cast<int32_t>(MoveOrigin(move));
  const int32_t t = static_cast<int32_t>(MoveTarget(move));
  const int32_t moving = static_cast<int32_t>(MoveMoving(move));
  // The same piece must still stand on the origin. This also turns down a zero word, whose moving
  // code is 0.
  if (board->aSquares[o] != moving || moving == 0) return 0;
  // Killers of a ply below a null move may belong to the other side.
  if (PieceSide(moving) != board->iSideToMove + 1) return 0;
  // The stored word must describe what stands on the target (a key
  // collision must never reach DoMove with a wrong word).
  const int32_t captured = static_cast<int32_t>(MoveCaptured(move));
  const int32_t onTarget = board->aSquares[t];
  const int32_t ep = *board->pEnPassant;
  if (captured == 0) {
    if (onTarget != 0) return 0;
  } else if (onTarget != captured) {
    // En passant is the one capture with an empty target, so a captured code that differs from the
    // board is accepted for that case alone.
    const bool enPassant = onTarget == 0 && t == ep && PieceKind(moving) == kKindPawn &&
                           PieceKind(captured) == kKindPawn && PieceSide(captured) != PieceSide(moving);
    if (!enPassant) return 0;
  }
  if (captured != 0 && PieceSide(captured) == PieceSide(moving)) return 0;

  switch (moving) {
    case kWhitePawn:
      if (t == o + 8) return onTarget == 0;
      // Ranks count from 0, so 1 is the pawn's starting rank; both squares ahead must be empty.
      if (t == o + 16 && RankOf(o) == 1) return board->aSquares[o + 8] == 0 && onTarget == 0;
      if (RankOf(o) == 4 && ep != 0 && t == ep && (t - o == 7 || t - o == 9)) return 1;
      // What remains is a diagonal capture. The step itself is not measured, so this relies on the
      // word having been built by the generators.
      return PieceSide(onTarget) == 2;
    case kBlackPawn:
      if (t == o - 8) return onTarget == 0;
      if (t == o - 16 && RankOf(o) == 6) return board->aSquares[o - 8] == 0 && onTarget == 0;
      if (RankOf(o) == 3 && ep != 0 && t == ep && (o - t == 7 || o - t == 9)) return 1;
      return PieceSide(onTarget) == 1;
    case kWhiteKnight:
    case kBlackKnight:
      // Nothing can block a knight, and the origin and target have already been matched.
      return 1;
    case kWhiteBishop:
    case kBlackBishop:
      // Pieces may have moved into the path since the word was stored, so the attack set is
      // computed afresh from the current occupancy.
      return (BishopAttacksFrom(board, o) & SquareMask[t]) != 0;
    case kWhiteRook:
    case kBlackRook:
      return (RookAttacksFrom(board, o) & SquareMask[t]) != 0;
    case kWhiteQueen:
    case kBlackQueen:
      return (QueenAttacksFrom(board, o) & SquareMask[t]) != 0;
    case kWhiteKing:
    case kBlackKing: {
      if (IsCastleWord(move)) {
        const int32_t rights = *board->pCastle;
        const int8_t* sq = board->aSquares;
        switch (move) {
          case kWhiteCastleKingSide:
            // Like the generator, this tests the king's own square and the crossed square for
            // attacks and leaves the landing square to the legality test.
            return (rights & kCastleWhiteKing) && !sq[5] && !sq[6] && !IsAttackedByBlack(board, 4) &&
                   !IsAttackedByBlack(board, 5);
          case kWhiteCastleQueenSide:
            return (rights & kCastleWhiteQueen) && !sq[1] && !sq[2] && !sq[3] && !IsAttackedByBlack(board, 4) &&
                   !IsAttackedByBlack(board, 3);
          case kBlackCastleKingSide:
            return (rights & kCastleBlackKing) && !sq[61] && !sq[62] && !IsAttackedByWhite(board, 60) &&
                   !IsAttackedByWhite(board, 61);
          default:
            return (rights & kCastleBlackQueen) && !sq[57] && !sq[58] && !sq[59] && !IsAttackedByWhite(board, 60) &&
                   !IsAttackedByWhite(board, 59);
        }
      }
      // An attacked target is still accepted here; the legality test after DoMove rejects it.
      return (KingAttacks[o] & SquareMask[t]) != 0;
    }
    default:
      return 0;
  }
}

// The caller must have filled aInCheck and aHashMove for this ply, since they choose the first
// stage and the first move.
MoveWord PickFirstMove(EngineBoard* board, int32_t ply) {
  MovePickerState* p = &board->aPicker[ply];
  p->iRemaining = 0;
  p->iStage = board->aInCheck[ply] ? kPickEvasions : kPickHashMove;
  // A ply starts with an empty list, so the next ply's start equals its own; each generating stage
  // then moves that start up. At ply 0 the base is set by GenerateRootMoves.
  if (ply > 0) {
    p->pBase = board->aMoveStack + board->aPlyListStart[ply];
    board->aPlyListStart[ply + 1] = board->aPlyListStart[ply];
  }
  g_auHanded[ply] = 0;
  return PickNextMove(board, ply);
}

// Returns 0 once the stages are used up. Each stage names its successor before it returns or
// continues, so the next call picks up from there. The board must be back in the position of this
// ply at every call, because later stages generate from it.
MoveWord PickNextMove(EngineBoard* board, int32_t ply) {
  MovePickerState* p = &board->aPicker[ply];
  board->bSingleReply = 0;
  int32_t* scores = board->aSortScores;
  const MoveWord hash = static_cast<MoveWord>(board->aHashMove[ply]);
  for (;;) {
    if (p->iRemaining > 0) return TakeNext(p);
    switch (p->iStage) {
      case kPickEvasions: {
        MoveWord* base = p->pBase;
        int32_t n = board->iSideToMove == kWhite ? GenerateWhiteEvasions(board, base)
                                                 : GenerateBlackEvasions(board, base);
        // Reserves the slots just written, so that deeper plies put their lists after them.
        board->aPlyListStart[ply + 1] += n;
        p->iStage = kPickDone;
        p->iCaptureCount = n;
        if (n == 0) return 0;
        // A forced reply is flagged for the caller and needs no scoring. iRemaining stays 0, so
        // the next call goes on to the done stage.
        if (n == 1) {
          board->bSingleReply = 1;
          p->pNext = base + 1;
          return base[0];
        }
        for (int32_t i = 0; i < n; i++) {
          MoveWord m = base[i];
          uint32_t captured = MoveCaptured(m);
          uint32_t moving = MoveMoving(m);
          int32_t s;
          if (m == hash) {
            s = 4000;
          } else if (PieceKind(static_cast<int32_t>(moving)) == kKindKing) {
            // A king capture needs no exchange test, since the evasion generator has already
            // refused attacked squares.
            s = captured ? OrderValue(captured) - 5 : 0;
          } else if (captured) {
            // Taking a more valuable piece scores the victim's full value without an exchange
            // test. Other captures use the exchange result plus 2, so an even trade at 2 goes
            // ahead of a quiet king step at 0.
            s = OrderValue(captured) > OrderValue(moving)
                    ? OrderValue(captured)
                    : StaticExchange(board, static_cast<int32_t>(MoveOrigin(m)), static_cast<int32_t>(MoveTarget(m))) + 2;
          } else {
            s = StaticExchange(board, static_cast<int32_t>(MoveOrigin(m)), static_cast<int32_t>(MoveTarget(m)));
          }
          scores[i] = s;
        }
        SortMovesByScore(base, scores, n);
        p->pNext = base;
        p->iRemaining = n;
        continue;
      }
      case kPickHashMove:
        p->iStage = kPickCaptures;
        // The table's word may belong to another position with the same key, hence the test. The
        // flag is set only when the move is really handed out.
        if (hash && IsPseudoLegal(board, hash)) {
          g_auHanded[ply] |= kHandedHash;
          return hash;
        }
        continue;
      case kPickCaptures: {
        MoveWord* base = p->pBase;
        int32_t n = board->iSideToMove == kWhite ? GenerateWhiteCaptures(board, base)
                                                 : GenerateBlackCaptures(board, base);
        // Counts good and bad captures together; the quiet stage writes after them and the bad
        // stage finds its end from this count.
        p->iCaptureCount = n;
        board->aPlyListStart[ply + 1] += n;
        p->iStage = kPickNewestKiller;
        const bool hashOut = (g_auHanded[ply] & kHandedHash) != 0;
        // No move was made before the root, so no recapture bonus there.
        const int32_t lastTarget =
            ply > 0 ? static_cast<int32_t>(MoveTarget(static_cast<MoveWord>(board->aPlyMove[ply - 1]))) : -1;
        for (int32_t i = 0; i < n; i++) {
          MoveWord m = base[i];
          int32_t s;
          if (hashOut && m == hash) {
            // Forces the hash move into slot 0, where it is stepped over after the sort.
            s = 999999999;
          } else if (MovePromotion(m)) {
            switch (MovePromotion(m)) {
              // Underpromotions score below zero, so they wait for the bad capture stage, with the
              // rook first and the knight last.
              case kPromoteKnight: s = -3000; break;
              case kPromoteBishop: s = -2000; break;
              case kPromoteRook: s = -1000; break;
              default:
                s = StaticExchange(board, static_cast<int32_t>(MoveOrigin(m)), static_cast<int32_t>(MoveTarget(m))) +
                    g_aiPieceValue[kKindQueen];
                break;
            }
          } else {
            // Winning a dearer piece is good whatever follows, so the costly exchange test runs
            // only for even or losing pairs.
            int32_t gain = OrderValue(MoveCaptured(m)) - OrderValue(MoveMoving(m));
            s = gain > 0 ? gain
                         : StaticExchange(board, static_cast<int32_t>(MoveOrigin(m)), static_cast<int32_t>(MoveTarget(m)));
            // Favours retaking on the square the opponent has just moved to. The bonus can lift a
            // slightly losing capture into the good group: -50 becomes 25.
            if (static_cast<int32_t>(MoveTarget(m)) == lastTarget) s += 75;
          }
          scores[i] = s;
        }
        SortMovesByScore(base, scores, n);
        // The list is in descending order, so the first negative score splits good from bad. The
        // bad ones stay in place behind pGoodEnd.
        int32_t good = 0;
        while (good < n && scores[good] >= 0) good++;
        p->pGoodEnd = base + good;
        p->pNext = base;
        p->iRemaining = good;
        if (hashOut && good > 0 && base[0] == hash) {
          p->pNext++;
          p->iRemaining--;
        }
        continue;
      }
      case kPickNewestKiller: {
        p->iStage = kPickOlderKiller;
        MoveWord k = board->aKillers[ply][1];
        // A killer must still go to an empty square, as captures were listed earlier. One equal to
        // the hash move is skipped: either it has been searched or it failed the same test.
        if (k && k != hash && board->aSquares[MoveTarget(k)] == 0 && IsPseudoLegal(board, k)) {
          g_auHanded[ply] |= kHandedNewest;
          return k;
        }
        continue;
      }
      case kPickOlderKiller: {
        p->iStage = kPickQuiets;
        MoveWord k = board->aKillers[ply][0];
        // The last condition stops the same move from being handed out twice when both slots hold
        // it.
        if (k && k != hash && board->aSquares[MoveTarget(k)] == 0 && IsPseudoLegal(board, k) &&
            !((g_auHanded[ply] & kHandedNewest) && k == board->aKillers[ply][1])) {
          g_auHanded[ply] |= kHandedOlder;
          return k;
        }
        continue;
      }
      case kPickQuiets: {
        p->iStage = kPickBadCaptures;
        // Quiets are written behind all captures, since the bad captures are still waiting there.
        MoveWord* base = p->pBase + p->iCaptureCount;
        int32_t n = board->iSideToMove == kWhite ? GenerateWhiteQuiets(board, base) : GenerateBlackQuiets(board, base);
        // Grows by the count before dropping, so a few slots behind the kept moves may go unused.
        board->aPlyListStart[ply + 1] += n;
        n = DropHanded(base, n, hash, board->aKillers[ply][1], board->aKillers[ply][0], g_auHanded[ply]);
        for (int32_t i = 0; i < n; i++) {
          MoveWord m = base[i];
          scores[i] = g_aiHistory[(MoveMoving(m) / 2) % 20][MoveTarget(m)];
        }
        SortMovesByScore(base, scores, n);
        p->pNext = base;
        p->iRemaining = n;
        continue;
      }
      case kPickBadCaptures:
        p->iStage = kPickDone;
        p->pNext = p->pGoodEnd;
        // Covers the captures with negative scores. The hash move cannot be among them because of
        // its forced high score.
        p->iRemaining = static_cast<int32_t>((p->pBase + p->iCaptureCount) - p->pGoodEnd);
        continue;
      default:
        return 0;
    }
  }
}

// Returns the square of the cheapest white piece that attacks the given square, or 64 if there is
// none. Kinds are tried from pawn up to king.
int32_t LeastValuableWhiteAttacker(const EngineBoard* board, int32_t square) {
  const Bitboard occ = board->bbOccupied;
  // StaticExchange lifts pieces out of the occupancy but not out of the piece bitboards, so the
  // AND with occ drops those already used. Sliders behind them come into view through the same
  // occupancies.
  Bitboard s = BlackPawnAttacks[square] & board->bbWhitePawns & occ;
  if (s) return FirstOne(s);
  s = KnightAttacks[square] & board->bbWhiteKnights & occ;
  if (s) return FirstOne(s);
  const Bitboard diag = BishopAttacksFrom(board, square);
  s = diag & board->bbWhiteBishops & occ;
  if (s) return FirstOne(s);
  const Bitboard line = RookAttacksFrom(board, square);
  s = line & board->bbWhiteRooks & occ;
  if (s) return FirstOne(s);
  // The two sets computed for bishops and rooks together make up the queen's moves.
  s = (diag | line) & board->bbWhiteQueens & occ;
  if (s) return FirstOne(s);
  const int32_t k = board->iWhiteKingSquare;
  if ((KingAttacks[square] & SquareMask[k] & occ) && board->aSquares[k] == kWhiteKing) return k;
  return 64;
}

// Mirror for black, which takes the highest square where several pieces of one kind attack.
int32_t LeastValuableBlackAttacker(const EngineBoard* board, int32_t square) {
  const Bitboard occ = board->bbOccupied;
  Bitboard s = WhitePawnAttacks[square] & board->bbBlackPawns & occ;
  if (s) return LastOne(s);
  s = KnightAttacks[square] & board->bbBlackKnights & occ;
  if (s) return LastOne(s);
  const Bitboard diag = BishopAttacksFrom(board, square);
  s = diag & board->bbBlackBishops & occ;
  if (s) return LastOne(s);
  const Bitboard line = RookAttacksFrom(board, square);
  s = line & board->bbBlackRooks & occ;
  if (s) return LastOne(s);
  s = (diag | line) & board->bbBlackQueens & occ;
  if (s) return LastOne(s);
  const int32_t k = board->iBlackKingSquare;
  if ((KingAttacks[square] & SquareMask[k] & occ) && board->aSquares[k] == kBlackKing) return k;
  return 64;
}

// Returns the material the side moving from one square to the other can expect once both sides
// have captured there with their cheapest pieces. Each recursion plays one recapture from the
// other side's view. The board is altered during the call and restored before it returns.
int32_t StaticExchange(EngineBoard* board, int32_t from, int32_t to) {
  const int32_t mover = board->aSquares[from];
  const int32_t target = board->aSquares[to];
  // Makes any reply that could take a king hugely profitable, so a king never gains by capturing
  // on a defended square.
  if (PieceKind(target) == kKindKing && target) return 32767;
  int32_t g;
  // A pawn that changes file onto an empty square is taking en passant, so the victim's value is
  // supplied here.
  if (target == 0 && PieceKind(mover) == kKindPawn && FileOf(from) != FileOf(to)) {
    g = 100;
  } else {
    g = OrderValue(static_cast<uint32_t>(target));
  }
  board->aSquares[to] = static_cast<int8_t>(mover);
  ToggleOccupancy(board, from);
  const int32_t a = PieceSide(mover) == 1 ? LeastValuableBlackAttacker(board, to) : LeastValuableWhiteAttacker(board, to);
  if (a != 64) {
    // The mover is lost and at best the recapturing piece is won back. If that still leaves a
    // loss, the search stops with it: a 900 piece taking 100 and retaken by a 100 piece gives d =
    // 800 and a result of -700.
    const int32_t d = OrderValue(static_cast<uint32_t>(mover)) - OrderValue(static_cast<uint32_t>(board->aSquares[a]));
    if (d > g) {
      g -= d;
    } else {
      const int32_t o = StaticExchange(board, a, to);
      // The opponent may decline, so a recapture counts only when it gains something.
      if (o > 0) g -= o;
    }
  }
  // Undoes the trial; without both restores the caller's later slider lookups and piece reads
  // would go wrong.
  ToggleOccupancy(board, from);
  board->aSquares[to] = static_cast<int8_t>(target);
  return g;
}

// Puts the move in front of the line found one ply deeper. aPvLength holds an end index, not a
// count: with ply 2 and aPvLength[3] equal to 6, entries 3 to 5 are copied and aPvLength[2]
// becomes 6. The limits keep at least the move itself and stay within the array.
void UpdatePv(EngineBoard* board, MoveWord move, int32_t ply) {
  board->aPv[ply][ply] = move;
  int32_t end = ply + 1 < kMaxPly ? board->aPvLength[ply + 1] : ply + 1;
  if (end < ply + 1) end = ply + 1;
  if (end > kMaxPly) end = kMaxPly;
  for (int32_t j = ply + 1; j < end; j++) board->aPv[ply][j] = board->aPv[ply + 1][j];
  board->aPvLength[ply] = end;
}

void UpdateQuiescePv(EngineBoard* board, MoveWord move, int32_t ply) { UpdatePv(board, move, ply); }

// Keeps the captures worth searching, with scores at matching indexes, and returns their count, or
// -1 when a king can be taken.
int32_t FilterQuiesceMoves(EngineBoard* board, int32_t ply, int32_t count, int32_t alpha) {
  MoveWord* list = board->aMoveStack + board->aPlyListStart[ply];
  int32_t* scores = board->aSortScores;
  const int32_t white = board->iSideToMove == kWhite;
  const int32_t balance = white ? board->iWhiteMaterial - board->iBlackMaterial
                                : board->iBlackMaterial - board->iWhiteMaterial;
  // What a capture must win to bring the material balance within 100 of alpha. With alpha 50 and a
  // balance of -300, d is 250, so winning a 100 piece is skipped and a 300 piece is looked at
  // further.
  const int32_t d = alpha - balance - 100;
  int32_t kept = 0;
  for (int32_t i = 0; i < count; i++) {
    const MoveWord m = list[i];
    const uint32_t captured = MoveCaptured(m);
    if (captured && PieceKind(static_cast<int32_t>(captured)) == kKindKing) return -1;
    int32_t score;
    if (MovePromotion(m)) {
      // Pieces other than a queen are not tried in this search.
      if (MovePromotion(m) != kPromoteQueen) continue;
      score = g_aiPieceValue[kKindQueen] - g_aiPieceValue[kKindPawn] + OrderValue(captured);
    } else {
      const int32_t v = OrderValue(captured);
      const int32_t mv = OrderValue(MoveMoving(m));
      if (v < d) continue;
      // Plainly winning captures skip the exchange test; an equal trade passes only if the balance
      // is already close enough to alpha.
      if (v > mv || (v == mv && d <= 0)) {
        score = v;
      } else {
        const int32_t e =
            StaticExchange(board, static_cast<int32_t>(MoveOrigin(m)), static_cast<int32_t>(MoveTarget(m)));
        if (e > 0) {
          // Captures that lose material are dropped, and even ones stay only when d is 0 or less.
          score = e;
        } else if (e == 0 && d <= 0) {
          score = 0;
        } else {
          continue;
        }
      }
    }
    list[kept] = m;
    scores[kept] = score;
    kept++;
  }
  return kept;
}

// Searches captures and promotions until the position is quiet, with scores seen from the side to
// move. The ply, depth and list space limits return beta, which ends the line without further
// moves.
int32_t Quiesce(EngineBoard* board, int32_t ply, int32_t alpha, int32_t beta) {
  if (ply >= kMaxPly) return beta;
  if (ply > g_iSelectiveDepth) g_iSelectiveDepth = ply;
  g_uNodes++;
  if (g_iQuiesceDepth > g_iQuiesceLimit) return beta;
  const int32_t start = board->aPlyListStart[ply];
  if (start >= kListStartLimit) return beta;

  const int32_t s = Evaluate(board, alpha, beta);
  // The side to move may decline to capture, so the evaluation serves as a lower bound and can cut
  // off at once. An aPvLength equal to ply marks an empty line.
  if (s > alpha) {
    if (s >= beta) return s;
    board->aPvLength[ply] = ply;
    alpha = s;
  }
  MoveWord* list = board->aMoveStack + start;
  const int32_t n = board->iSideToMove == kWhite ? GenerateWhiteCaptures(board, list) : GenerateBlackCaptures(board, list);
  if (n == 0) return alpha;
  const int32_t kept = FilterQuiesceMoves(board, ply, n, alpha);
  // The opponent's last move left its king open to capture. The caller negates this to -32767, so
  // that move is never preferred.
  if (kept < 0) return 32767;
  if (kept == 0) return alpha;
  // The kept moves must stay intact during the recursion, so deeper lists begin right after them.
  board->aPlyListStart[ply + 1] = start + kept;
  SortMovesByScore(list, board->aSortScores, kept);
  for (int32_t i = 0; i < kept; i++) {
    const MoveWord m = list[i];
    DoMove(board, m);
    g_iQuiesceDepth++;
    // The window is negated and swapped because the opponent's gain is this side's loss. The depth
    // counter is lowered again on the way back, so sibling moves start from the same depth.
    const int32_t r = -Quiesce(board, ply + 1, -beta, -alpha);
    g_iQuiesceDepth--;
    UndoMove(board, m);
    if (r > alpha) {
      if (r >= beta) return r;
      UpdateQuiescePv(board, m, ply);
      alpha = r;
    }
  }
  return alpha;
}

// Fills the root list with legal moves in picker order, with scores set to 0.
void GenerateRootMoves(EngineBoard* board) {
  int32_t alpha = -32767;
  ProbeTransTable(board, 768, 0, &alpha, 32767);
  board->iRootMoveCount = 0;
  // PickFirstMove does not set the base at ply 0, so it must be done before the loop.
  board->aPicker[0].pBase = board->aMoveStack;
  const SearchMovesList* only = board->pSearchMoves;
  RootMoveList* root = board->pRootMoves;
  // Saved before the loop because DoMove changes the side to move, and the check test concerns the
  // player who moved.
  const int32_t mover = board->iSideToMove;
  for (MoveWord m = PickFirstMove(board, 0); m; m = PickNextMove(board, 0)) {
    DoMove(board, m);
    const int32_t illegal = IsSideInCheck(board, mover);
    // Taken back before the next pick, since PickNextMove may generate from this position.
    UndoMove(board, m);
    if (illegal) continue;
    // A zero first entry means no restriction. Otherwise the list runs to its first zero entry or
    // its full size, and legal moves not on it are left out.
    if (only && only->aMoves[0]) {
      bool listed = false;
      for (int32_t i = 0; i < kSearchMovesEntries && only->aMoves[i]; i++) {
        if (only->aMoves[i] == m) {
          listed = true;
          break;
        }
      }
      if (!listed) continue;
    }
    if (board->iRootMoveCount >= kMaxMoves) break;
    RootMove& e = root->aEntries[board->iRootMoveCount++];
    e.uMove = m;
    e.iReserved = 0;
    e.iScore = 0;
  }
}
