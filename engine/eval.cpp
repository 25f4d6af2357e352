// Static evaluation. Every term is computed for white and black by the same
// colour template, white's minus black's, and negated at the end for black.
#include "engine/eval.h"

#include <cstdlib>
#include <cstring>

#include "engine/bitboard.h"
#include "engine/eval_tables.h"
#include "engine/host.h"
#include "engine/keys.h"

// Scores a position in stages, cheap terms first. Evaluate adds material, endgame king placement
// and cached pawn and king-shelter scores into a white-minus-black sum. It returns a search bound
// early if that sum lies far enough outside alpha and beta, and otherwise adds piece, attack and
// passed-pawn terms. The pawn pass leaves passed-pawn sets and weak files in its hash entry, and
// the later terms read them from there. InitEvaluation must build the square tables and
// AllocEvalHashes must create both hashes before the first Evaluate, which uses them without
// checking. Hashes, lazy margin and counters are globals shared by all boards.
int32_t g_aiOrderValue[64];
// Limit on how far the late terms are expected to move the score. Evaluate raises it whenever a
// full evaluation exceeds it and does not lower it, so early exits become more cautious as larger
// swings are seen.
int32_t g_iLazyMargin = 100;
// Compared directly with the colour index in PawnStructure, so it must be 0 for white or 1 for
// black. It feeds a cached term, which is why Evaluate also mixes it into the pawn key.
int32_t g_iRootSideForEval = 0;
// Multiplied into the shelter score before that score is cached, so a new weight reaches positions
// already in the king hash only after ClearEvalHashes.
int32_t g_iKingSafetyWeight = 4;
EvalCounters g_EvalCounters;

// Indexed by colour, piece kind, game phase and real board square; the black half is already
// mirrored, so lookups need no flipping.
int8_t g_aPieceSquare[2][7][4][64];
int8_t g_aKingEnd[2][3][64];
int8_t g_aKingDangerBase[2][64];
int8_t g_aOutpost[2][64];

namespace {

// A pawn score depends on the side the engine searches for (the eight-pawn
// term), so entries made for the other root side must not match.
constexpr uint64_t kRootSideBlackKey = 0x6A09E667F3BCC909ull;
constexpr uint32_t kMinEvalHashEntries = 64;

PawnHashEntry* g_pPawnHash = nullptr;
KingHashEntry* g_pKingHash = nullptr;
uint32_t g_uPawnEntries = 0;
uint32_t g_uKingEntries = 0;
// One random key per game phase, mixed into the pawn key. The same pawns score differently in
// different phases, so without it an entry made in one phase would be reused in another.
uint64_t g_auPhaseKeys[4];
bool g_bPhaseKeysDrawn = false;

enum { kKingCentre = 0, kKingSide = 1, kQueenSide = 2 };

// The larger of the file and rank differences, which is the number of king moves on an empty
// board: a1 to c6 is 2 files and 5 ranks, so 5.
inline int32_t Distance(int32_t a, int32_t b) {
  int32_t df = std::abs(FileOf(a) - FileOf(b));
  int32_t dr = std::abs(RankOf(a) - RankOf(b));
  return df > dr ? df : dr;
}

inline int32_t IntAbs(int32_t v) { return v < 0 ? -v : v; }

// Bit count of a set of at most two squares (the pawns that attack or
// defend one square).
inline int32_t CountUpToTwo(Bitboard b) { return (b != 0) + ((b & (b - 1)) != 0); }

// Colour-relative views of the board.
template <int Us>
struct Side {
  static constexpr int Them = Us ^ 1;
  static inline Bitboard Pawns(const EngineBoard* b) { return Us ? b->bbBlackPawns : b->bbWhitePawns; }
  static inline Bitboard Knights(const EngineBoard* b) { return Us ? b->bbBlackKnights : b->bbWhiteKnights; }
  static inline Bitboard Bishops(const EngineBoard* b) { return Us ? b->bbBlackBishops : b->bbWhiteBishops; }
  static inline Bitboard Rooks(const EngineBoard* b) { return Us ? b->bbBlackRooks : b->bbWhiteRooks; }
  static inline Bitboard Queens(const EngineBoard* b) { return Us ? b->bbBlackQueens : b->bbWhiteQueens; }
  static inline Bitboard Pieces(const EngineBoard* b) { return Us ? b->bbBlackPieces : b->bbWhitePieces; }
  static inline int32_t King(const EngineBoard* b) { return Us ? b->iBlackKingSquare : b->iWhiteKingSquare; }
  static inline int32_t NbrPawns(const EngineBoard* b) { return Us ? b->iNbrBlackPawns : b->iNbrWhitePawns; }
  // Rank counted from the side's own back rank, 0 to 7. A pawn at home is on 1, and one step
  // before promotion it is on 6, for either colour.
  static inline int32_t RelRank(int32_t sq) { return Us ? 7 - RankOf(sq) : RankOf(sq); }
  // Flipping the three rank bits mirrors a square top to bottom and keeps its file: 8 (a2) becomes
  // 48 (a7). Shelter and trapped-bishop rules can so be written once with white's squares.
  static inline int32_t RelSquare(int32_t sq) { return Us ? sq ^ 56 : sq; }
  static inline int32_t Forward() { return Us ? -8 : 8; }
  static inline Bitboard Ahead(int32_t sq) { return Us ? RaySouth[sq] : RayNorth[sq]; }
  static inline Bitboard Behind(int32_t sq) { return Us ? RayNorth[sq] : RaySouth[sq]; }
  // squares a pawn of ours on sq attacks
  static inline Bitboard PawnAttacks(int32_t sq) { return Us ? BlackPawnAttacks[sq] : WhitePawnAttacks[sq]; }
  // squares from which a pawn of ours attacks sq
  static inline Bitboard PawnsAttacking(int32_t sq) { return Us ? WhitePawnAttacks[sq] : BlackPawnAttacks[sq]; }
  static inline Bitboard PassedSpan(int32_t sq) { return Us ? BlackPassedSpan[sq] : WhitePassedSpan[sq]; }
  static inline Bitboard AdjacentAhead(int32_t sq) { return Us ? AdjacentFilesBelow[sq] : AdjacentFilesAbove[sq]; }
  // Enemy king squares from which that king cannot catch a pawn on sq, as BestUnstoppable uses it.
  // The set also depends on the side to move, because one tempo can decide the race.
  static inline Bitboard SquareRule(int32_t stm, int32_t sq) {
    return Us ? BlackSquareRule[stm][sq] : WhiteSquareRule[stm][sq];
  }
  static inline Bitboard SeventhRank() { return Us ? Rank2Mask : Rank7Mask; }
  static inline Bitboard SeventhInner() { return Us ? Rank2Inner : Rank7Inner; }
};

// Fills only its own colour's half of the entry and returns that colour's score, so both
// instantiations must run before an entry is complete. Pawns are assumed to stand on relative
// ranks 1 to 6; the square in front is looked up without a bounds check.
template <int Us>
int32_t PawnStructure(const EngineBoard* board, int32_t phase, PawnHashEntry* entry) {
  typedef Side<Us> S;
  typedef Side<Us ^ 1> T;
  const Bitboard ours = S::Pawns(board);
  const Bitboard theirs = T::Pawns(board);
  const Bitboard allPawns = ours | theirs;
  int32_t score = 0;

  if (g_iRootSideForEval == Us && S::NbrPawns(board) == 8) score -= 20;

  // Attack span: what the pawns attack now and after one safe advance.
  Bitboard span = 0;
  for (Bitboard b = ours; b; b &= b - 1) {
    int32_t sq = FirstOne(b);
    span |= S::PawnAttacks(sq);
    int32_t front = sq + S::Forward();
    if (allPawns & SquareMask[front]) continue;
    // A step is unsafe when enemy pawns attacking the front square outnumber own pawns guarding
    // it. One attacker and no guard (0 < 1) skips it; one against one passes, adds its attacks to
    // the span and earns a point.
    if (CountUpToTwo(S::PawnsAttacking(front) & ours) < CountUpToTwo(T::PawnsAttacking(front) & theirs)) continue;
    span |= S::PawnAttacks(front);
    score += 1;
    // A pawn on its home rank may also make the double step, but only through here, after the
    // single step proved free and safe. It widens the span without earning another point.
    if (S::RelRank(sq) == 1) {
      int32_t front2 = front + S::Forward();
      if (!(allPawns & SquareMask[front2]) &&
          CountUpToTwo(S::PawnsAttacking(front2) & ours) >= CountUpToTwo(T::PawnsAttacking(front2) & theirs))
        span |= S::PawnAttacks(front2);
    }
  }

  static const int32_t kBackwardCost[3] = {6, 12, 13};
  int32_t isolated = 0, doubled = 0;
  Bitboard passed = 0;
  uint8_t weakFiles = 0;
  for (Bitboard b = ours; b; b &= b - 1) {
    int32_t sq = FirstOne(b);
    int32_t rr = S::RelRank(sq);
    score += g_aPieceSquare[Us][kKindPawn][phase][sq];
    if (RankNeighbours[sq] & ours) score += 1;
    bool isIsolated = !(AdjacentFiles[sq] & ours);
    if (isIsolated) {
      int32_t pen = evaltab::kIsolatedFile[FileOf(sq)];
      // An enemy pawn further up the file closes it to enemy rooks' frontal pressure, so the
      // isolated pawn costs half.
      if (S::Ahead(sq) & theirs) pen /= 2;
      score -= pen;
      isolated++;
    }
    // Each pawn sharing a file pays, so a pair costs 10 and sets doubled to 2. A tripled file
    // costs 15 and reaches the threshold of 3 below for another 5.
    if ((FileMask[sq] & ours) != SquareMask[sq]) {
      score -= 5;
      doubled++;
    }
    bool ownAhead = (S::Ahead(sq) & ours) != 0;
    // Own pawns ahead are excluded as well, so of two doubled pawns only the front one can count
    // as passed.
    if (!(S::PassedSpan(sq) & theirs) && !ownAhead) {
      score += evaltab::kPassed[phase][rr];
      if (S::PawnsAttacking(sq) & ours) score += 5;
      passed |= SquareMask[sq];
    }
    // Candidates for a backward pawn: it has neighbours, but none can guard it now or after a safe
    // advance as collected in the span, and the file in front is free of pawns. The tests below
    // decide whether it can still advance out of trouble.
    if (!isIsolated && !ownAhead && !(span & SquareMask[sq]) && rr < 6 && !(S::Ahead(sq) & theirs)) {
      int32_t front = sq + S::Forward();
      int32_t att = CountUpToTwo(T::PawnsAttacking(front) & theirs);
      int32_t def = CountUpToTwo(S::PawnsAttacking(front) & ours);
      // Surplus of enemy attackers over guards on the front square, used as the index into the
      // cost table. One attacker and no guard gives 1 and costs 12; one against one gives 0 and
      // costs 6.
      int32_t k = att - def;
      bool weak = false;
      if (att > 0 && k >= 0) {
        weak = true;
      } else if (!(span & SquareMask[front]) && rr != 1) {
        weak = true;
      } else if (rr == 1) {
        int32_t front2 = front + S::Forward();
        int32_t att2 = CountUpToTwo(T::PawnsAttacking(front2) & theirs);
        int32_t def2 = CountUpToTwo(S::PawnsAttacking(front2) & ours);
        if (!(span & SquareMask[front2]) || (allPawns & SquareMask[front2]) || att2 >= def2) {
          weak = true;
          k = att2 - def2;
        }
      }
      if (weak) {
        weakFiles |= static_cast<uint8_t>(1u << FileOf(sq));
        // The clamp is needed because the double-step test can leave k negative: a blocked square
        // with one guard and no attacker gives -1, which is charged as 0, a cost of 6.
        score -= kBackwardCost[k < 0 ? 0 : (k > 2 ? 2 : k)];
      }
    }
  }

  // In the last phase, passed pawns on both wings force a single king to choose between them. The
  // bonus is given once, however many there are.
  if (phase == 3 && (passed & FilesFToH) && (passed & FilesAToC)) score += 50;
  for (Bitboard b = passed; b; b &= b - 1) {
    int32_t sq = FirstOne(b);
    // A passed neighbour counts as connected on the same rank or one rank away. Each partner
    // collects the bonus for its own rank, so a pair is paid twice.
    Bitboard near = RankMask[sq];
    if (RankOf(sq) < 7) near |= RankMask[sq + 8];
    if (RankOf(sq) > 0) near |= RankMask[sq - 8];
    if (passed & AdjacentFiles[sq] & near) score += evaltab::kConnected[S::RelRank(sq)];
  }
  score -= evaltab::kIsolatedCount[isolated > 8 ? 8 : isolated];
  if (doubled >= 3) score -= 5;

  // PassedTerms and BestUnstoppable read the passed set back, and enemy rooks read the weak files.
  // Storing them in the entry lets a pawn-hash hit skip this whole function.
  if (Us) {
    entry->bbBlackPassed = passed;
    entry->uBlackWeakFiles = weakFiles;
  } else {
    entry->bbWhitePassed = passed;
    entry->uWhiteWeakFiles = weakFiles;
  }
  return score;
}

// Shelter rule for the a/c/f/h pawns (second rank: nothing; third: 4).
template <int Us>
int32_t EdgePawnDanger(Bitboard ours, int32_t file) {
  typedef Side<Us> S;
  if (ours & SquareMask[S::RelSquare(8 + file)]) return 0;
  if (ours & SquareMask[S::RelSquare(16 + file)]) return 4;
  // A pawn still on the file but beyond the third rank gives partial cover and costs 8; a file
  // without one costs 12. FileMask is indexed by square, and a file number 0 to 7 is that file's
  // first-rank square.
  return (ours & FileMask[file]) ? 8 : 12;
}

// Shelter rule for the b/g pawns.
template <int Us>
int32_t KnightPawnDanger(Bitboard ours, int32_t file) {
  typedef Side<Us> S;
  if (ours & SquareMask[S::RelSquare(8 + file)]) return 0;
  if (ours & SquareMask[S::RelSquare(16 + file)]) return 4;
  return (ours & FileMask[file]) ? 12 : 20;
}

// Sums danger points for one king from its square, the open files near it and its pawn cover, then
// divides by 4. White's king on g1 with pawns on f2, g3 and h2 collects 0 + 4 + 0 from the cover,
// one unit of final danger. Only kings and pawns are read, which is what allows caching under a
// king-and-pawn key.
template <int Us>
int32_t KingShelter(const EngineBoard* board) {
  typedef Side<Us> S;
  typedef Side<Us ^ 1> T;
  const Bitboard ours = S::Pawns(board);
  const Bitboard theirs = T::Pawns(board);
  const int32_t ksq = S::King(board);
  const int32_t kf = FileOf(ksq);
  const int32_t ef = FileOf(T::King(board));
  int32_t d = g_aKingDangerBase[Us][ksq];

  // A king on the d or e file is charged for thin centre pawns only when the enemy king has left
  // the centre for a, b or f to h. A missing home pawn costs 4, another 4 if it is not on the
  // third rank either, and a file without enemy pawns 8.
  if ((kf == 3 || kf == 4) && (ef <= 1 || ef >= 5)) {
    for (int32_t file = 3; file <= 4; file++) {
      if (!(ours & SquareMask[S::RelSquare(8 + file)])) {
        d += 4;
        if (!(ours & SquareMask[S::RelSquare(16 + file)])) d += 4;
      }
      if (!(theirs & FileMask[file])) d += 8;
    }
  }
  // Kings on opposite wings invite pawn storms, so each of the three files near the king costs 4
  // without an enemy pawn and 4 without an own pawn, up to 24.
  if (kf <= 2 && ef >= 5) {
    for (int32_t file = 0; file <= 2; file++) {
      if (!(theirs & FileMask[file])) d += 4;
      if (!(ours & FileMask[file])) d += 4;
    }
  } else if (kf >= 5 && ef <= 2) {
    for (int32_t file = 5; file <= 7; file++) {
      if (!(theirs & FileMask[file])) d += 4;
      if (!(ours & FileMask[file])) d += 4;
    }
  }
  // Beyond its second rank the king has left the pawn cover behind, so the cover rules, which
  // measure pawns on fixed home squares, are skipped.
  if (S::RelRank(ksq) >= 2) return d / 4;
  if (kf <= 2) {
    d += EdgePawnDanger<Us>(ours, 0) + KnightPawnDanger<Us>(ours, 1) + EdgePawnDanger<Us>(ours, 2);
  } else if (kf >= 5) {
    d += EdgePawnDanger<Us>(ours, 5) + KnightPawnDanger<Us>(ours, 6) + EdgePawnDanger<Us>(ours, 7);
  }
  return d / 4;
}

// Scores one side's rooks, knights, bishops and queens. Closeness to the enemy king is not added
// to the score; it is gathered in count and handed back through attack for KingAttackTerm. The
// entry is null on a board without pawns, which leaves both pawn-derived sets empty.
template <int Us>
int32_t PieceTerms(const EngineBoard* board, const PawnHashEntry* entry, int32_t phase, int32_t* attack) {
  typedef Side<Us> S;
  typedef Side<Us ^ 1> T;
  const Bitboard ourPawns = S::Pawns(board);
  const Bitboard theirPawns = T::Pawns(board);
  const Bitboard heavy = S::Rooks(board) | S::Queens(board);
  const int32_t ek = T::King(board);
  const Bitboard ourPassed = entry ? (Us ? entry->bbBlackPassed : entry->bbWhitePassed) : 0;
  const uint8_t theirWeak = entry ? (Us ? entry->uWhiteWeakFiles : entry->uBlackWeakFiles) : 0;
  // A seventh-rank piece earns its bonus only with something to attack there: the enemy king
  // confined to its back rank, or enemy pawns still on the seventh.
  const bool seventhTarget = T::RelRank(ek) == 0 || (theirPawns & S::SeventhRank());
  int32_t score = 0;
  int32_t count = 0;

  for (Bitboard b = S::Rooks(board); b; b &= b - 1) {
    int32_t sq = FirstOne(b);
    score += g_aPieceSquare[Us][kKindRook][phase][sq];
    // The shift brings the rook's rank, or its file in the rotated board, into the low bits. Seven
    // bits suffice, since a blocker on the last square does not shorten the line. For d4 (27) the
    // rank shift is 27 & 56 = 24.
    score += RankMobility[sq][(board->bbOccupied >> (sq & 56)) & 127] +
             FileMobility[sq][(board->bbOccupiedFiles >> (FileOf(sq) * 8)) & 127];
    if (S::Ahead(sq) & ourPassed) score += 10;
    // Only a rook with no own pawn ahead counts as pressing towards the king, and distance is
    // measured in files alone.
    if (!(S::Ahead(sq) & ourPawns)) count += evaltab::kRookTropism[IntAbs(FileOf(sq) - FileOf(ek))];
    if (!(FileMask[sq] & ourPawns)) {
      if (FileMask[sq] & theirPawns) {
        score += 5;
        if (theirWeak & (1u << FileOf(sq))) score += 5;
      } else {
        score += 21;
      }
    }
    // Two rooks linked on the seventh each earn 32 + 10, 84 together. The extra 20 in the last
    // phase needs the enemy king on its back rank and no enemy pieces on the inner squares.
    if (S::RelRank(sq) == 6 && seventhTarget) {
      score += 32;
      if (RankAttacksFrom(board, sq) & heavy) score += 10;
      if (phase == 3 && T::RelRank(ek) == 0 && !(T::Pieces(board) & S::SeventhInner())) score += 20;
    }
  }
  for (Bitboard b = S::Knights(board); b; b &= b - 1) {
    int32_t sq = FirstOne(b);
    score += g_aPieceSquare[Us][kKindKnight][phase][sq];
    count += evaltab::kMinorTropism[Distance(sq, ek)];
    int32_t o = g_aOutpost[Us][sq];
    // The square counts as an outpost only while no enemy pawn on a neighbouring file can still
    // advance to attack it. With an outpost value of 2 the knight gets 10 unguarded, 20 with one
    // pawn guard and 30 with two.
    if (o && !(S::AdjacentAhead(sq) & theirPawns)) {
      int32_t n = CountUpToTwo(S::PawnsAttacking(sq) & ourPawns);
      score += 5 * o * (1 + n);
    }
  }
  for (Bitboard b = S::Bishops(board); b; b &= b - 1) {
    int32_t sq = FirstOne(b);
    score += g_aPieceSquare[Us][kKindBishop][phase][sq];
    score += DiagA1H8Mobility[sq][(board->bbOccupiedA1H8 >> ShiftA1H8[sq]) & 127] +
             DiagH1A8Mobility[sq][(board->bbOccupiedH1A8 >> ShiftH1A8[sq]) & 127];
    count += evaltab::kMinorTropism[Distance(sq, ek)];
    int32_t o = g_aOutpost[Us][sq];
    if (o && !(S::AdjacentAhead(sq) & theirPawns)) {
      score += (S::PawnsAttacking(sq) & ourPawns) ? 4 * o : 2 * o;
    }
    int32_t rel = S::RelSquare(sq);
    // A white bishop on a7 or b8 is shut in by black pawns on b6 and c7; the next test is the same
    // pattern on the h-side. For black, RelSquare turns these into a2 or b1 against b3 and c2.
    if ((rel == 48 || rel == 57) && (theirPawns & SquareMask[S::RelSquare(41)]) &&
        (theirPawns & SquareMask[S::RelSquare(50)]))
      score -= 110;
    if ((rel == 55 || rel == 62) && (theirPawns & SquareMask[S::RelSquare(46)]) &&
        (theirPawns & SquareMask[S::RelSquare(53)]))
      score -= 110;
  }
  for (Bitboard b = S::Queens(board); b; b &= b - 1) {
    int32_t sq = FirstOne(b);
    score += g_aPieceSquare[Us][kKindQueen][phase][sq];
    count += evaltab::kQueenTropism[Distance(sq, ek)];
    if (S::RelRank(sq) == 6 && seventhTarget && (RankAttacksFrom(board, sq) & heavy)) score += 20;
  }
  *attack = count;
  return score;
}

// The blockade penalty applies in every phase, but the rest only in phase 3. An unobstructed pawn
// the enemy king cannot catch, an own king beside or ahead of it on a neighbouring file, and a
// rook behind it all earn extra.
template <int Us>
int32_t PassedTerms(const EngineBoard* board, const PawnHashEntry* entry, int32_t phase) {
  typedef Side<Us> S;
  typedef Side<Us ^ 1> T;
  const Bitboard passed = Us ? entry->bbBlackPassed : entry->bbWhitePassed;
  const Bitboard theirPieces = T::Pieces(board);
  const int32_t ok = S::King(board);
  const int32_t ek = T::King(board);
  int32_t score = 0;
  for (Bitboard b = passed; b; b &= b - 1) {
    int32_t sq = FirstOne(b);
    int32_t rr = S::RelRank(sq);
    int32_t front = sq + S::Forward();
    if (theirPieces & SquareMask[front]) score -= evaltab::kBlockade[rr];
    if (phase != 3) continue;
    if ((S::SquareRule(board->iSideToMove, sq) & SquareMask[ek]) && !(S::Ahead(sq) & board->bbOccupied))
      score += evaltab::kFreePasser[rr];
    if (S::RelRank(ok) >= rr && IntAbs(FileOf(ok) - FileOf(sq)) == 1 && (rr == 5 || rr == 6))
      score += evaltab::kKingSupport[rr];
    // Comes on top of the 10 that PieceTerms gives a rook behind a passed pawn, so in the last
    // phase one rook behind one passer is worth 20.
    if (S::Behind(sq) & S::Rooks(board)) score += 10;
  }
  return score;
}

// Returns the queen value less 100 for each move the fastest unstoppable pawn needs, or 0 if there
// is none. EvaluateUnstoppablePawns calls it only from pieceless endings, where nothing but the
// king can interfere.
template <int Us>
int32_t BestUnstoppable(const EngineBoard* board, const PawnHashEntry* entry) {
  typedef Side<Us> S;
  typedef Side<Us ^ 1> T;
  const Bitboard passed = Us ? entry->bbBlackPassed : entry->bbWhitePassed;
  const int32_t ok = S::King(board);
  const int32_t ek = T::King(board);
  const int32_t okRank = S::RelRank(ok);
  int32_t best = 0;
  for (Bitboard b = passed; b; b &= b - 1) {
    int32_t sq = FirstOne(b);
    int32_t rr = S::RelRank(sq);
    bool nearKing = IntAbs(FileOf(ok) - FileOf(sq)) <= 1;
    // Besides outrunning the king, a pawn counts when its own king escorts it on the same or a
    // neighbouring file: pawn on the sixth with king on the seventh, or pawn on the seventh with
    // king on the seventh or eighth.
    bool unstoppable = (S::SquareRule(board->iSideToMove, sq) & SquareMask[ek]) ||
                       (rr == 5 && okRank == 6 && nearKing) || (rr == 6 && okRank >= 6 && nearKing);
    if (!unstoppable) continue;
    // A pawn on e2 has 7 - 1 = 6 steps, less one for the double step, so 5 moves; an own king
    // standing ahead on the file adds one move to step aside.
    int32_t moves = 7 - rr;
    if (rr == 1) moves--;
    if (S::Ahead(sq) & SquareMask[ok]) moves++;
    int32_t value = g_aiPieceValue[kKindQueen] - 100 * moves;
    if (value > best) best = value;
  }
  return best;
}

// A lone bishop with rook pawns of the wrong colour and the enemy king in front.
template <int Us>
bool WrongBishop(const EngineBoard* board) {
  typedef Side<Us> S;
  typedef Side<Us ^ 1> T;
  const int32_t units = Us ? board->iBlackUnits : board->iWhiteUnits;
  const int32_t bishops = Us ? board->iNbrBlackBishops : board->iNbrWhiteBishops;
  const Bitboard pawns = S::Pawns(board);
  if (units != 3 || bishops != 1 || !pawns) return false;
  const int32_t enemyMaterial = Us ? board->iWhiteMaterial : board->iBlackMaterial;
  // Caps the defender's material at one bishop's worth, so the rule is not applied when the other
  // side has enough to change the result.
  if (enemyMaterial > g_aiPieceValue[kKindBishop]) return false;
  const Bitboard bishop = S::Bishops(board);
  // The promotion square of the a-pawn is light for white, dark for black.
  const Bitboard aWrong = Us ? LightSquares : DarkSquares;
  const Bitboard hWrong = Us ? DarkSquares : LightSquares;
  int32_t file;
  if (!(pawns & ~FileMask[0]) && (bishop & aWrong)) {
    file = 0;
  } else if (!(pawns & ~FileMask[7]) && (bishop & hWrong)) {
    file = 7;
  } else {
    return false;
  }
  // The most advanced pawn is the highest set bit for white and the lowest for black. With a white
  // pawn on a5 and a black king on b7, the king is ahead of it and within one file, so the corner
  // is held.
  const int32_t lead = Us ? FirstOne(pawns) : LastOne(pawns);
  const int32_t ek = T::King(board);
  return S::RelRank(ek) >= S::RelRank(lead) && IntAbs(FileOf(ek) - file) <= 1;
}

// All pawns of one side on one rook file, no enemy pawns, enemy king in front.
template <int Us>
bool RookPawnDraw(const EngineBoard* board) {
  typedef Side<Us> S;
  typedef Side<Us ^ 1> T;
  const Bitboard pawns = S::Pawns(board);
  if (T::Pawns(board) || !pawns) return false;
  int32_t file;
  if (!(pawns & ~FileMask[0])) {
    file = 0;
  } else if (!(pawns & ~FileMask[7])) {
    file = 7;
  } else {
    return false;
  }
  const int32_t lead = Us ? FirstOne(pawns) : LastOne(pawns);
  const int32_t ek = T::King(board);
  return S::RelRank(ek) >= S::RelRank(lead) && IntAbs(FileOf(ek) - file) <= 1;
}

// The source lists rank 8 first, as seen from white. White on e4 (28) and black on e5 (36) both
// read source[36], which keeps the two sides symmetric.
void BuildTable(int8_t (&white)[64], int8_t (&black)[64], const int8_t* source) {
  for (int32_t sq = 0; sq < 64; sq++) {
    white[sq] = source[sq ^ 56];
    black[sq] = source[sq];
  }
}

}  // namespace

// Builds the lookup tables read by the terms above and must run before the first evaluation. The
// order values are fixed numbers by piece kind, with 0 for codes that are not pieces.
void InitEvaluation() {
  EnsureEngineTables();
  static const int32_t kOrder[7] = {0, 100, 300, 300, 500, 1000, 10000};
  for (int32_t code = 0; code < 64; code++) {
    g_aiOrderValue[code] = IsPieceCode(code) ? kOrder[code & 7] : 0;
  }
  for (int32_t phase = 0; phase < 4; phase++) {
    BuildTable(g_aPieceSquare[0][kKindPawn][phase], g_aPieceSquare[1][kKindPawn][phase], evaltab::kPawn[phase]);
    BuildTable(g_aPieceSquare[0][kKindKnight][phase], g_aPieceSquare[1][kKindKnight][phase], evaltab::kKnight);
    BuildTable(g_aPieceSquare[0][kKindBishop][phase], g_aPieceSquare[1][kKindBishop][phase], evaltab::kBishop);
    BuildTable(g_aPieceSquare[0][kKindRook][phase], g_aPieceSquare[1][kKindRook][phase], evaltab::kRook[phase]);
    BuildTable(g_aPieceSquare[0][kKindQueen][phase], g_aPieceSquare[1][kKindQueen][phase], evaltab::kQueen[phase]);
    BuildTable(g_aPieceSquare[0][kKindKing][phase], g_aPieceSquare[1][kKindKing][phase], evaltab::kKing[phase]);
  }
  int8_t queenSide[64];
  // The queen-side table is the king-side one with files reversed: index 2 (file c) reads index 5
  // (file f).
  for (int32_t i = 0; i < 64; i++) queenSide[i] = evaltab::kKingEndKingSide[(i & 56) | (7 - (i & 7))];
  BuildTable(g_aKingEnd[0][kKingCentre], g_aKingEnd[1][kKingCentre], evaltab::kKingEndCentre);
  BuildTable(g_aKingEnd[0][kKingSide], g_aKingEnd[1][kKingSide], evaltab::kKingEndKingSide);
  BuildTable(g_aKingEnd[0][kQueenSide], g_aKingEnd[1][kQueenSide], queenSide);
  BuildTable(g_aKingDangerBase[0], g_aKingDangerBase[1], evaltab::kKingDangerBase);
  BuildTable(g_aOutpost[0], g_aOutpost[1], evaltab::kOutpost);
}

// Only raises small counts and does not round, so callers must pass powers of two. A count of 100
// would give the mask 99, which reaches just 16 slots.
static uint32_t AtLeast(uint32_t entries) {
  // Entry counts are powers of two; the index mask needs at least one entry.
  return entries < kMinEvalHashEntries ? kMinEvalHashEntries : entries;
}

void AllocEvalHashes(uint32_t pawnEntries, uint32_t kingEntries) {
  // Drawn once per run, so later resizes keep the same keys and take no further numbers from the
  // generator.
  if (!g_bPhaseKeysDrawn) {
    for (int32_t i = 0; i < 4; i++) g_auPhaseKeys[i] = Random64();
    g_bPhaseKeysDrawn = true;
  }
  // An unchanged size reuses the memory but still clears it, so either way the caller gets empty
  // tables.
  if (g_pPawnHash && g_uPawnEntries == AtLeast(pawnEntries) && g_uKingEntries == AtLeast(kingEntries)) {
    ClearEvalHashes();
    return;
  }
  FreeEvalHashes();
  g_uPawnEntries = AtLeast(pawnEntries);
  g_uKingEntries = AtLeast(kingEntries);
  g_pPawnHash = static_cast<PawnHashEntry*>(HostAlloc(sizeof(PawnHashEntry) * g_uPawnEntries));
  g_pKingHash = static_cast<KingHashEntry*>(HostAlloc(sizeof(KingHashEntry) * g_uKingEntries));
  ClearEvalHashes();
}

// Zeroing the pointers and counts makes the size check in AllocEvalHashes fail next time, which
// forces a fresh allocation.
void FreeEvalHashes() {
  HostFree(g_pPawnHash);
  HostFree(g_pKingHash);
  g_pPawnHash = nullptr;
  g_pKingHash = nullptr;
  g_uPawnEntries = g_uKingEntries = 0;
}

// Cleared slots hold key 0, so a probe with a nonzero key misses and recomputes. Needed after
// changing anything baked into cached scores but absent from their keys, such as the king-safety
// weight.
void ClearEvalHashes() {
  if (g_pPawnHash) std::memset(g_pPawnHash, 0, sizeof(PawnHashEntry) * g_uPawnEntries);
  if (g_pKingHash) std::memset(g_pKingHash, 0, sizeof(KingHashEntry) * g_uKingEntries);
}

void ResetEvalCounters() { std::memset(&g_EvalCounters, 0, sizeof g_EvalCounters); }
uint32_t PawnHashEntryCount() { return g_uPawnEntries; }
uint32_t KingHashEntryCount() { return g_uKingEntries; }

// Runs from 0 for full material to 3 for the last phase. Combined units are tested first: 10 + 12
// = 22 gives 3 whatever the material, while 23 or more falls through to material, where the weaker
// side decides.
int32_t GamePhase(const EngineBoard* board) {
  if (board->iWhiteUnits + board->iBlackUnits < 23) return 3;
  if (board->iWhiteMaterial <= 2100 || board->iBlackMaterial <= 2100) return 2;
  if (board->iWhiteMaterial <= 2700 || board->iBlackMaterial <= 2700) return 1;
  return 0;
}

// Recognises endings to score as 0: equal units without pawns, a side with 3 units and little
// material against at most two pawns, a single pawn blocked by the defending king at equal units,
// and rook pawns with the wrong bishop. A white pawn on e4 with the black king on e7 fits the
// blocked-pawn case.
int32_t IsDrawnEnding(const EngineBoard* board) {
  const int32_t wu = board->iWhiteUnits, bu = board->iBlackUnits;
  const int32_t wp = board->iNbrWhitePawns, bp = board->iNbrBlackPawns;
  const int32_t bishop = g_aiPieceValue[kKindBishop];
  if (wp == 0 && bp == 0 && wu == bu) return 1;
  if (board->iWhiteMaterial <= bishop && board->iBlackMaterial <= bishop &&
      ((wu == 3 && bp <= 2) || (bu == 3 && wp <= 2)))
    return 1;
  if (wu == bu && wu >= 1 && wu <= 5) {
    if (wp == 1 && bp == 0) {
      int32_t p = FirstOne(board->bbWhitePawns), k = board->iBlackKingSquare;
      if (FileOf(k) == FileOf(p) && RankOf(k) > RankOf(p)) return 1;
    } else if (bp == 1 && wp == 0) {
      int32_t p = FirstOne(board->bbBlackPawns), k = board->iWhiteKingSquare;
      if (FileOf(k) == FileOf(p) && RankOf(k) < RankOf(p)) return 1;
    }
  }
  if (WrongBishop<0>(board) || WrongBishop<1>(board)) return 1;
  return 0;
}

int32_t EvaluateWhitePawns(const EngineBoard* board, int32_t phase, PawnHashEntry* entry) {
  return PawnStructure<0>(board, phase, entry);
}
int32_t EvaluateBlackPawns(const EngineBoard* board, int32_t phase, PawnHashEntry* entry) {
  return PawnStructure<1>(board, phase, entry);
}
int32_t WhiteKingShelter(const EngineBoard* board) { return KingShelter<0>(board); }
int32_t BlackKingShelter(const EngineBoard* board) { return KingShelter<1>(board); }

// Stores the raw dangers for KingAttackTerm and returns the weighted difference, positive when
// black's king is worse off. Dangers of 2 for white and 6 for black with weight 4 give 16. The
// division by 4 in KingShelter keeps both dangers within int8_t.
int32_t EvaluateKingShelter(const EngineBoard* board, KingHashEntry* entry) {
  int32_t wd = WhiteKingShelter(board);
  int32_t bd = BlackKingShelter(board);
  entry->iWhiteDanger = static_cast<int8_t>(wd);
  entry->iBlackDanger = static_cast<int8_t>(bd);
  return (bd - wd) * g_iKingSafetyWeight;
}

int32_t EvaluatePieces(const EngineBoard* board, const PawnHashEntry* entry, int32_t phase, int32_t* whiteAttack,
                       int32_t* blackAttack) {
  int32_t w = PieceTerms<0>(board, entry, phase, whiteAttack);
  int32_t b = PieceTerms<1>(board, entry, phase, blackAttack);
  return w - b;
}

int32_t EvaluatePassedPawns(const EngineBoard* board, const PawnHashEntry* entry, int32_t phase) {
  return PassedTerms<0>(board, entry, phase) - PassedTerms<1>(board, entry, phase);
}

// Compares the two fastest unstoppable pawns, 100 points being one move. Equal values mean the
// side to move queens first and gets 50; if the other side is exactly one move quicker, it queens
// first and gets 50 instead. Clearer leads earn half the pawn's value. With a queen worth 900 and
// both pawns three moves away, each is worth 600 and white to move gets +50.
int32_t EvaluateUnstoppablePawns(const EngineBoard* board, const PawnHashEntry* entry) {
  const int32_t c = BestUnstoppable<0>(board, entry);
  const int32_t h = BestUnstoppable<1>(board, entry);
  if (board->iSideToMove == kWhite) {
    if (h == c + 100) return -50;
    if (c == h && c != 0) return 50;
  } else {
    if (c == h + 100) return 50;
    if (c == h && c != 0) return -50;
  }
  if (c > h) return c / 2;
  if (h > c) return -(h / 2);
  return 0;
}

// Added on top of material. With equal majors one extra minor piece is enough; otherwise the
// surplus must be two, because a single minor may only be compensation for the major.
int32_t MinorMajorityTerm(const EngineBoard* board) {
  const int32_t wMinor = board->iNbrWhiteBishops + board->iNbrWhiteKnights;
  const int32_t bMinor = board->iNbrBlackBishops + board->iNbrBlackKnights;
  if (board->iWhiteMajors == board->iBlackMajors) {
    if (wMinor > bMinor) return 140;
    if (bMinor > wMinor) return -140;
  } else {
    if (wMinor >= bMinor + 2) return 140;
    if (bMinor >= wMinor + 2) return -140;
  }
  return 0;
}

// Multiplies the attackers' closeness by the weakness of the king's shelter, so attackers count
// for nothing against a danger of 0. A queen doubles the danger, and total units fade the term as
// pieces come off. With 40 units, a table value of 10, danger 4 and a queen, the result is 40 * 10
// * 8 / 64 = 50.
int32_t KingAttackTerm(const EngineBoard* board, int32_t whiteAttack, int32_t blackAttack, const KingHashEntry* ke) {
  const int32_t units = board->iWhiteUnits + board->iBlackUnits;
  // Set-up positions can pile up more attackers than the table covers.
  if (whiteAttack > 63) whiteAttack = 63;
  if (blackAttack > 63) blackAttack = 63;
  return units * evaltab::kKingAttack[whiteAttack] * (ke->iBlackDanger * (board->bbWhiteQueens ? 2 : 1)) / 64 -
         units * evaltab::kKingAttack[blackAttack] * (ke->iWhiteDanger * (board->bbBlackQueens ? 2 : 1)) / 64;
}

int32_t KingCornerTerms(const EngineBoard* board) {
  const int32_t wk = board->iWhiteKingSquare, bk = board->iBlackKingSquare;
  const Bitboard wp = board->bbWhitePawns, bp = board->bbBlackPawns;
  int32_t t = 0;
  // A king on its back rank that shuts in its own rook, as listed per king square in
  // TrappedRookSquares, costs 50.
  if (wk < 8 && (TrappedRookSquares[wk] & board->bbWhiteRooks)) t -= 50;
  if (bk >= 56 && (TrappedRookSquares[bk] & board->bbBlackRooks)) t += 50;
  const int32_t wkf = FileOf(wk), bkf = FileOf(bk);
  const Bitboard wb = board->bbWhiteBishops, bb = board->bbBlackBishops;
  // With the g2 or b2 pawn gone, a bishop on the matching fianchetto squares partly fills the hole
  // and earns 3.
  if (wb && ((wkf >= 5 && !(wp & SquareMask[14]) && (wb & WhiteKingFianchetto)) ||
             (wkf <= 2 && !(wp & SquareMask[9]) && (wb & WhiteQueenFianchetto))))
    t += 3;
  if (bb && ((bkf >= 5 && !(bp & SquareMask[54]) && (bb & BlackKingFianchetto)) ||
             (bkf <= 2 && !(bp & SquareMask[49]) && (bb & BlackQueenFianchetto))))
    t -= 3;
  // The same hole becomes a mating danger when a black pawn or bishop stands on f3 or c3 and black
  // still has a queen; the block below mirrors it with f6 and c6.
  if (wk < 8 && board->bbBlackQueens) {
    const Bitboard attackers = bp | bb;
    if (wkf >= 5 && !(wp & SquareMask[14]) && (attackers & SquareMask[21])) t -= 20;
    if (wkf <= 2 && !(wp & SquareMask[9]) && (attackers & SquareMask[18])) t -= 20;
  }
  if (bk >= 56 && board->bbWhiteQueens) {
    const Bitboard attackers = wp | wb;
    if (bkf >= 5 && !(bp & SquareMask[54]) && (attackers & SquareMask[45])) t += 20;
    if (bkf <= 2 && !(bp & SquareMask[49]) && (attackers & SquareMask[42])) t += 20;
  }
  return t;
}

// Needs exactly two bishops and does not look at their square colours.
int32_t BishopPairTerm(const EngineBoard* board) {
  return (board->iNbrWhiteBishops == 2 ? 20 : 0) - (board->iNbrBlackBishops == 2 ? 20 : 0);
}

// Returns the score from the side to move's view, or alpha or beta itself on an early exit, so
// callers must not read a bound as an exact score. All sums inside are white minus black and are
// negated at the end.
int32_t Evaluate(EngineBoard* board, int32_t alpha, int32_t beta) {
  g_EvalCounters.uEvaluations++;
  const int32_t phase = GamePhase(board);
  const int32_t wk = board->iWhiteKingSquare, bk = board->iBlackKingSquare;
  const Bitboard wp = board->bbWhitePawns, bp = board->bbBlackPawns;
  const Bitboard pawns = wp | bp;
  const int32_t wu = board->iWhiteUnits, bu = board->iBlackUnits;
  int32_t s = board->iWhiteMaterial - board->iBlackMaterial;

  if (phase == 3) {
    if (IsDrawnEnding(board)) return 0;
    const int32_t lead = board->iWhiteMaterial - board->iBlackMaterial;
    if (board->iWhiteMajors == board->iBlackMajors) {
      // A side without pawns that leads by at most 400 with equal majors can hardly win, so its
      // material lead is dropped; the positional terms below still apply.
      if (!wp && board->iNbrBlackPawns <= 2 && lead >= 0 && lead <= 400) s = 0;
      if (!bp && board->iNbrWhitePawns <= 2 && -lead >= 0 && -lead <= 400) s = 0;
    }
    const bool queenSide = (pawns & FilesAToD) != 0;
    const bool kingSide = (pawns & FilesEToH) != 0;
    const int32_t wkf = FileOf(wk), bkf = FileOf(bk);
    // The king table follows the wing where the pawns stand; pawns on both wings, or none, use the
    // central one.
    if (queenSide && !kingSide) {
      s += g_aKingEnd[0][kQueenSide][wk] - g_aKingEnd[1][kQueenSide][bk];
      if (wu == 0 && bu == 0) {
        // In a pure pawn ending the king at least two files nearer the pawns gets 140: white on
        // the e file (4) and black on the g file (6) gives 4 < 5.
        if (bkf >= 4 && wkf < bkf - 1) s += 140;
        if (wkf >= 4 && bkf < wkf - 1) s -= 140;
      }
    } else if (kingSide && !queenSide) {
      s += g_aKingEnd[0][kKingSide][wk] - g_aKingEnd[1][kKingSide][bk];
      if (wu == 0 && bu == 0) {
        if (bkf <= 3 && wkf > bkf + 1) s += 140;
        if (wkf <= 3 && bkf > wkf + 1) s -= 140;
      }
    } else {
      s += g_aKingEnd[0][kKingCentre][wk] - g_aKingEnd[1][kKingCentre][bk];
    }
  }

  PawnHashEntry* pe = nullptr;
  uint64_t pawnKey = 0;
  // Without pawns the entry stays null, and each later use of it is guarded for that reason.
  if (pawns) {
    pawnKey = *board->pPawnKey ^ g_auPhaseKeys[phase];
    // The root side goes into the pawn key only. The king key below uses pawnKey without it, since
    // the shelter does not depend on the side searched for.
    const uint64_t key = g_iRootSideForEval ? pawnKey ^ kRootSideBlackKey : pawnKey;
    pe = &g_pPawnHash[static_cast<uint32_t>(key) & (g_uPawnEntries - 1)];
    g_EvalCounters.uPawnProbes++;
    if (pe->uKey == key) {
      g_EvalCounters.uPawnHits++;
    } else {
      // A miss overwrites whatever was in the slot. Both calls run before the key is set, because
      // each fills one half of the entry.
      int32_t score = EvaluateWhitePawns(board, phase, pe) - EvaluateBlackPawns(board, phase, pe);
      pe->iScore = static_cast<int16_t>(score);
      pe->uKey = key;
    }
    s += pe->iScore;
  }

  KingHashEntry* ke = nullptr;
  if (phase < 3) {
    // Covers both king squares and the pawns, the only board facts KingShelter reads.
    const uint64_t key = PieceSquareKey(kWhiteKing, wk) ^ PieceSquareKey(kBlackKing, bk) ^ pawnKey;
    ke = &g_pKingHash[static_cast<uint32_t>(key) & (g_uKingEntries - 1)];
    g_EvalCounters.uKingProbes++;
    if (ke->uKey == key) {
      g_EvalCounters.uKingHits++;
    } else {
      ke->iShelter = static_cast<int16_t>(EvaluateKingShelter(board, ke));
      ke->uKey = key;
    }
    // Shelter matters less as pieces leave: a value of 16 with 32 units left counts 16 * 32 / 64 =
    // 8.
    s += g_aPieceSquare[0][kKindKing][phase][wk] + (wu + bu) * ke->iShelter / 64 -
         g_aPieceSquare[1][kKindKing][phase][bk];
  }

  if (phase == 3 && pe && wu == 0 && bu == 0) {
    if (pe->bbWhitePassed) s += 70;
    if (pe->bbBlackPassed) s -= 70;
    // Tested only with no pieces on either side, because RookPawnDraw looks at pawns and kings
    // alone.
    if (RookPawnDraw<0>(board) || RookPawnDraw<1>(board)) return 0;
    s += EvaluateUnstoppablePawns(board, pe);
  }

  s += MinorMajorityTerm(board);

  const int32_t v = board->iSideToMove == kWhite ? s : -s;
  // If even a swing of the full margin could not bring the score back inside the window, the
  // costly terms are skipped and the bound is returned. With v 160, margin 100 and beta 50, 60 >=
  // 50 returns 50.
  if (v - g_iLazyMargin >= beta) {
    g_EvalCounters.uLazyExits++;
    return beta;
  }
  if (v + g_iLazyMargin <= alpha) {
    g_EvalCounters.uLazyExits++;
    return alpha;
  }

  int32_t whiteAttack = 0, blackAttack = 0;
  int32_t t = s + EvaluatePieces(board, pe, phase, &whiteAttack, &blackAttack);

  if (ke) t += KingAttackTerm(board, whiteAttack, blackAttack, ke);
  if (phase < 3) t += KingCornerTerms(board);
  t += BishopPairTerm(board);

  if (pe) t += EvaluatePassedPawns(board, pe, phase);

  if (phase == 3 && pe) {
    const Bitboard wb = board->bbWhiteBishops, bb = board->bbBlackBishops;
    // A single bishop is hampered by own pawns on squares of its colour, 5 points each.
    if (board->iNbrWhiteBishops == 1) t -= 5 * PopCount(wp & ((wb & DarkSquares) ? DarkSquares : LightSquares));
    if (board->iNbrBlackBishops == 1) t += 5 * PopCount(bp & ((bb & DarkSquares) ? DarkSquares : LightSquares));
    // Opposite-coloured bishops favour the defender. With nothing else but pawns the whole score
    // is halved; with 8 units each, the side ahead in material gives up 70.
    if (board->iNbrWhiteBishops == 1 && board->iNbrBlackBishops == 1 &&
        ((wb & DarkSquares) != 0) != ((bb & DarkSquares) != 0)) {
      if (wu == 3 && bu == 3) {
        t /= 2;
      } else if (wu == 8 && bu == 8) {
        if (board->iWhiteMaterial > board->iBlackMaterial) t -= 70;
        if (board->iBlackMaterial > board->iWhiteMaterial) t += 70;
      }
    }
  }

  // Measures how far the late terms moved the score, including any halving above, and widens the
  // margin so that such a swing is allowed for in later early exits.
  const int32_t spread = IntAbs(t - s);
  if (spread > g_iLazyMargin) g_iLazyMargin = spread;
  return board->iSideToMove == kWhite ? t : -t;
}
