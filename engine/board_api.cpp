// The exported board and move functions.
#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/engine.h"
#include "engine/keys.h"
#include "engine/makemove.h"
#include "engine/movegen.h"

namespace {

inline bool ValidSquare(int32_t s) { return s >= 0 && s < 64; }

// A board takes moves only with an accepted position and room in its stacks.
inline bool CanMove(const EngineBoard* b) { return !b->bUnplayable && !GameAtLimit(b); }

// Refills aMoveStack from its start and returns the number of legal moves there. A 0 from the
// early return leaves older entries in place, so only the count tells how much of the stack is
// valid.
int32_t GenerateLegalIntoStack(EngineBoard* b) {
  if (!CanMove(b)) return 0;
  int32_t n = GenerateAllMoves(b, b->aMoveStack);
  return FilterLegalMoves(b, b->aMoveStack, n);
}

// Packs a move the way the generator's words are compared in LegalContains: target in bits 0 to 5,
// origin in bits 6 to 11, captured piece from bit 16, moving piece from bit 25. Origin 12 and
// target 28 give 28 + 12 * 64 = 796 in the low bits. The promotion argument is ORed in unshifted,
// so it must already sit in its final bits.
MoveWord BuildMoveWord(const EngineBoard* b, int32_t origin, int32_t target, uint32_t promotion) {
  uint32_t moving = static_cast<uint32_t>(b->aSquares[origin]) & 0x7F;
  uint32_t captured = static_cast<uint32_t>(b->aSquares[target]) & 0x3F;
  int32_t ep = *b->pEnPassant;
  int32_t fileDiff = (origin & 7) - (target & 7);
  // An en-passant target is an empty square, so the captured pawn has to be filled in by hand.
  // With origin 36 and target 43 the files are 4 and 3, a difference of 1; a straight push has
  // difference 0 and is left alone.
  if (ep != 0 && target == ep && (moving == kWhitePawn || moving == kBlackPawn) && (fileDiff == 1 || fileDiff == -1))
    captured = b->iSideToMove == kBlack ? kWhitePawn : kBlackPawn;
  return static_cast<uint32_t>(target) | static_cast<uint32_t>(origin) << 6 | captured << 16 | moving << 25 | promotion;
}

// Whole words are compared, so a wrong captured piece or promotion makes the move illegal just as
// a wrong square does. The count must belong to the list now in aMoveStack.
int32_t LegalContains(const EngineBoard* b, MoveWord move, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (b->aMoveStack[i] == move) return 1;
  }
  return 0;
}

}  // namespace

extern "C" {

EngineBoard* NewBoard() {
  EngineBoard* b = AllocBoard();
  SetInitialPosition(b);
  return b;
}

void DeleteBoard(EngineBoard* board) { FreeBoard(board); }

void NewGame(EngineBoard* board) {
  if (board) SetInitialPosition(board);
}

// Empties the squares only. Side to move, material and keys keep their old values until
// EndEditMode derives them again.
void ClearBoard(EngineBoard* board) {
  if (!board) return;
  for (int s = 0; s < 64; ++s) board->aSquares[s] = 0;
}

uint32_t CreateMove(EngineBoard* board, int32_t origin, int32_t target, uint32_t promotion) {
  if (!board || !ValidSquare(origin) || !ValidSquare(target)) return 0;
  MoveWord move = BuildMoveWord(board, origin, target, promotion);
  return ValidMove(board, move) ? move : 0;
}

void MakeMove(EngineBoard* board, uint32_t move) {
  if (!board || move == 0 || board->bUnplayable) return;
  RecordMove(board, move);
}

int32_t ValidMove(EngineBoard* board, uint32_t move) {
  if (!board || move == 0) return 0;
  return LegalContains(board, move, GenerateLegalIntoStack(board));
}

// Generates once for many QuickValidMove calls, which take the count returned here. Once the
// position changes or aMoveStack is refilled, the count is stale and this must be called again.
int32_t InitQuickValidMove(EngineBoard* board) {
  if (!board) return 0;
  return GenerateLegalIntoStack(board);
}

// Does no generation, unlike ValidMove: it searches the list InitQuickValidMove left. The count
// comes from the caller, so it is capped at kMaxMoves; a negative one finds nothing.
int32_t QuickValidMove(EngineBoard* board, int32_t origin, int32_t target, uint32_t promotion, int32_t count) {
  if (!board || !ValidSquare(origin) || !ValidSquare(target) || !CanMove(board)) return 0;
  if (count > kMaxMoves) count = kMaxMoves;
  return LegalContains(board, BuildMoveWord(board, origin, target, promotion), count);
}

int32_t InCheck(EngineBoard* board) {
  if (!board) return 0;
  return IsSideInCheck(board, board->iSideToMove);
}

// Result codes: 0 the game goes on, 1 Black is mated, 2 White is mated, 3 stalemate, 4 repetition,
// 5 fifty-move rule, 6 no units or pawns left. The tests run in order and the first that holds
// wins, so a repetition is reported ahead of the rest.
int32_t IsGameOver(EngineBoard* board) {
  if (!board || board->bUnplayable) return 0;
  if (IsRepetitionDraw(board)) return 4;
  const bool inCheck = IsSideInCheck(board, board->iSideToMove) != 0;
  const int32_t mateCode = board->iSideToMove == kBlack ? 1 : 2;
  // The count is in half-moves, 100 being fifty by each side. Set50 may store more than 100, hence
  // no test for equality.
  if (*board->pFifty >= 100) {
    // The fifty-move count reached by a mating move: the mate stands.
    if (inCheck && CountLegalMoves(board) == 0) return mateCode;
    return 5;
  }
  if (board->iWhiteUnits + board->iBlackUnits == 0 && board->iNbrWhitePawns + board->iNbrBlackPawns == 0) return 6;
  if (CountLegalMoves(board) > 0) return 0;
  return inCheck ? mateCode : 3;
}

uint32_t HistoryUndo(EngineBoard* board) {
  if (!board) return 0;
  return UndoRecordedMove(board);
}

uint32_t HistoryRedo(EngineBoard* board) {
  if (!board || board->bUnplayable) return 0;
  return RedoRecordedMove(board);
}

int32_t HistoryLength(EngineBoard* board) { return board ? board->pHistory->iLength : 0; }

int32_t HistoryMoveNumber(EngineBoard* board) { return board ? board->pHistory->iCurrent : 0; }

// Rewinds the state stacks to their first entries, so the edited position becomes the bottom of
// the game. The squares stay as they are; call ClearBoard to start from an empty board. The keys
// are stale until EndEditMode.
void StartEditMode(EngineBoard* board) {
  if (!board) return;
  board->pCastle = board->aCastleStack;
  board->pKey = board->aKeyStack;
  board->pPawnKey = board->aPawnKeyStack;
  board->pFifty = board->aFiftyStack;
  board->pEnPassant = board->aEnPassantStack;
  *board->pEnPassant = 0;
  *board->pCastle = 0;
  *board->pFifty = 0;
  // The moves recorded before belong to the old position.
  board->pHistory->iCurrent = 0;
  board->pHistory->iLength = 0;
  // Blocks MakeMove, HistoryRedo and move generation while the squares and the derived state may
  // disagree.
  board->bUnplayable = 1;
}

// Turns the edited squares back into a playable position. It derives the board state, rejects
// impossible set-ups, drops castling and en-passant rights the pieces don't support, then computes
// the keys. Each -1 on a real board leaves bUnplayable set, so the caller can correct the squares
// and call again.
int32_t EndEditMode(EngineBoard* b) {
  if (!b) return -1;
  ComputeMaterial(b);
  DeriveBoardState(b);
  b->bUnplayable = 1;

  int32_t kings[2] = {0, 0}, men[2] = {0, 0}, pawns[2] = {0, 0};
  for (int s = 0; s < 64; ++s) {
    int32_t code = b->aSquares[s];
    if (code == 0) continue;
    // Must come before PieceColour, whose result indexes the two-element arrays.
    if (!IsPieceCode(code)) return -1;
    int32_t side = PieceColour(code);
    ++men[side];
    if (PieceKind(code) == kKindKing) ++kings[side];
    if (PieceKind(code) == kKindPawn) {
      ++pawns[side];
      if (s < 8 || s >= 56) return -1;
    }
  }
  for (int side = 0; side < 2; ++side) {
    if (kings[side] != 1 || men[side] > 16 || pawns[side] > 8) return -1;
  }
  // The side that just moved may not stand in check, as its king could be taken at once. The king
  // counts are checked first, so there is a king to look at.
  if (IsSideInCheck(b, b->iSideToMove ^ 1)) return -1;

  int32_t castle = *b->pCastle & kCastleAll;
  // A king off its home square loses both rights, a missing rook only its own side's: with no
  // white rook on square 7, White keeps the queen side if the king is on 4 and a rook on 0.
  if (b->aSquares[4] != kWhiteKing) castle &= ~(kCastleWhiteKing | kCastleWhiteQueen);
  if (b->aSquares[60] != kBlackKing) castle &= ~(kCastleBlackKing | kCastleBlackQueen);
  if (b->aSquares[0] != kWhiteRook) castle &= ~kCastleWhiteQueen;
  if (b->aSquares[7] != kWhiteRook) castle &= ~kCastleWhiteKing;
  if (b->aSquares[56] != kBlackRook) castle &= ~kCastleBlackQueen;
  if (b->aSquares[63] != kBlackRook) castle &= ~kCastleBlackKing;
  *b->pCastle = castle;

  // Keep an en-passant square only as DoMove would have set it: the square
  // and the one behind it empty, the pushed pawn in front, an enemy pawn beside it.
  int32_t ep = *b->pEnPassant;
  if (ep != 0) {
    bool keep = false;
    if (b->iSideToMove == kBlack) {
      // For ep 20, squares 20 and 12 must be empty, a white pawn on 28 and a black pawn on 27 or
      // 29. Those two are the squares a white pawn on 20 would attack, so the white table finds
      // the black capturers.
      keep = ep >= 16 && ep < 24 && b->aSquares[ep] == 0 && b->aSquares[ep - 8] == 0 &&
             b->aSquares[ep + 8] == kWhitePawn && (WhitePawnAttacks[ep] & b->bbBlackPawns) != 0;
    } else {
      keep = ep >= 40 && ep < 48 && b->aSquares[ep] == 0 && b->aSquares[ep + 8] == 0 &&
             b->aSquares[ep - 8] == kBlackPawn && (BlackPawnAttacks[ep] & b->bbWhitePawns) != 0;
    }
    if (!keep) *b->pEnPassant = 0;
  }

  // The keys come after the pruning above, so they describe the final castling and en-passant
  // state.
  ComputeMaterial(b);
  *b->pKey = ComputePositionKey(b);
  *b->pPawnKey = ComputePawnKey(b);
  b->bUnplayable = 0;
  return 0;
}

int32_t GetPiece(EngineBoard* board, int32_t square) {
  if (!board || !ValidSquare(square)) return 0;
  return board->aSquares[square];
}

// Piece 0 empties the square. Only aSquares changes; counts, bitboards and keys follow in
// EndEditMode.
int32_t SetPiece(EngineBoard* board, int32_t square, int32_t piece) {
  if (!board || !ValidSquare(square)) return -1;
  if (piece != 0 && !IsPieceCode(piece)) return -1;
  if (PieceKind(piece) == kKindPawn && (square < 8 || square > 55)) return -1;
  board->aSquares[square] = static_cast<int8_t>(piece);
  return 0;
}

int32_t GetColor(EngineBoard* board) { return board ? board->iSideToMove : 0; }

void SetColor(EngineBoard* board, int32_t side) {
  if (board) board->iSideToMove = side != 0 ? kBlack : kWhite;
}

void GetCastle(EngineBoard* board, int32_t* whiteQueenSide, int32_t* whiteKingSide, int32_t* blackQueenSide,
               int32_t* blackKingSide) {
  int32_t castle = board ? *board->pCastle : 0;
  if (whiteQueenSide) *whiteQueenSide = (castle & kCastleWhiteQueen) ? 1 : 0;
  if (whiteKingSide) *whiteKingSide = (castle & kCastleWhiteKing) ? 1 : 0;
  if (blackQueenSide) *blackQueenSide = (castle & kCastleBlackQueen) ? 1 : 0;
  if (blackKingSide) *blackKingSide = (castle & kCastleBlackKing) ? 1 : 0;
}

void SetCastle(EngineBoard* board, int32_t whiteQueenSide, int32_t whiteKingSide, int32_t blackQueenSide,
               int32_t blackKingSide) {
  if (!board) return;
  *board->pCastle = (whiteQueenSide ? kCastleWhiteQueen : 0) + (whiteKingSide ? kCastleWhiteKing : 0) +
                    (blackQueenSide ? kCastleBlackQueen : 0) + (blackKingSide ? kCastleBlackKing : 0);
}

int32_t GetEnpassant(EngineBoard* board) { return board ? *board->pEnPassant : 0; }

// Square 0 means no en-passant square. Other squares are stored unchecked here and tested by
// EndEditMode.
int32_t SetEnpassant(EngineBoard* board, int32_t square) {
  if (!board || !ValidSquare(square)) return -1;
  *board->pEnPassant = square;
  return 0;
}

int32_t Get50(EngineBoard* board) { return board ? *board->pFifty : 0; }

void Set50(EngineBoard* board, int32_t count) {
  if (board) board->aFiftyStack[0] = count < 0 ? 0 : count;
}

}  // extern "C"
