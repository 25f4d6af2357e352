/*
 * Creates, resets and frees the position record and rebuilds its derived fields. The flow runs one
 * way: aSquares is written first, DeriveBoardState turns it into piece sets and counts,
 * ComputeMaterial adds the value totals, and the keys are computed last. The shared tables must
 * exist before any of this, so AllocBoard and SetInitialPosition both ask for them first.
 */
#include "engine/board.h"

#include "engine/bitboard.h"
#include "engine/host.h"
#include "engine/keys.h"

int32_t g_aiPieceValue[16] = {0, 100, 300, 300, 500, 970, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
int32_t g_iDrawScoreSetting = 0;

namespace {

bool g_bTablesReady = false;

// Index 0 is a1, so the first row is White's back rank and the board reads upside down here.
const int8_t kStartSquares[64] = {
    0x14, 0x12, 0x13, 0x15, 0x16, 0x13, 0x12, 0x14,
    0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21,
    0x24, 0x22, 0x23, 0x25, 0x26, 0x23, 0x22, 0x24,
};

}  // namespace

void EnsureEngineTables() {
  if (g_bTablesReady) return;
  // Set before the builders run, so a nested call from one of them would return at once instead of
  // recursing.
  g_bTablesReady = true;
  InitBitScanTables();
  InitBitboardTables();
  InitHashKeys();
}

// Returns an empty board with all stack tops at entry 0; SetInitialPosition puts the men on it.
// The caller releases it with FreeBoard.
EngineBoard* AllocBoard() {
  EnsureEngineTables();
  EngineBoard* board = static_cast<EngineBoard*>(HostAlloc(sizeof(EngineBoard)));
  // The record is plain data; start from zero so that no field is ever read unset.
  HostMemSet(board, 0, sizeof(EngineBoard));
  board->pHistory = static_cast<GameHistory*>(HostAlloc(sizeof(GameHistory)));
  board->pRootMoves = static_cast<RootMoveList*>(HostAlloc(sizeof(RootMoveList)));
  board->pSearchMoves = static_cast<SearchMovesList*>(HostAlloc(sizeof(SearchMovesList)));
  HostMemSet(board->pHistory, 0, sizeof(GameHistory));
  HostMemSet(board->pRootMoves, 0, sizeof(RootMoveList));
  HostMemSet(board->pSearchMoves, 0, sizeof(SearchMovesList));
  board->pHistory->iCurrent = 0;
  board->pSearchMoves->aMoves[0] = 0;
  // The tops point into the record itself. A bytewise copy of a board would still point at the
  // source's stacks, so a copy must set them again.
  board->pCastle = board->aCastleStack;
  board->pKey = board->aKeyStack;
  board->pPawnKey = board->aPawnKeyStack;
  board->pFifty = board->aFiftyStack;
  board->pEnPassant = board->aEnPassantStack;
  return board;
}

void FreeBoard(EngineBoard* board) {
  if (!board) return;
  // The side buffers go first, as their pointers live in the board.
  HostFree(board->pHistory);
  HostFree(board->pRootMoves);
  HostFree(board->pSearchMoves);
  HostFree(board);
}

void SetInitialPosition(EngineBoard* board) {
  EnsureEngineTables();
  for (int s = 0; s < 64; ++s) board->aSquares[s] = kStartSquares[s];
  // Rewinding the tops drops the undo entries of an earlier game; StackTop is 0 from here.
  board->pCastle = board->aCastleStack;
  board->pKey = board->aKeyStack;
  board->pPawnKey = board->aPawnKeyStack;
  board->pFifty = board->aFiftyStack;
  board->pEnPassant = board->aEnPassantStack;
  board->iSideToMove = kWhite;
  GameHistory* h = board->pHistory;
  // Old words stay in aMoves but lie beyond iLength, so there is nothing to undo or redo.
  h->iCurrent = 0;
  h->iLength = 0;
  h->iHeader0 = 0;
  h->iHeader1 = 0;
  h->iDrawScore = g_iDrawScoreSetting;
  *board->pCastle = kCastleAll;
  // Needs the squares in place. The key functions run only after this, with castling, en passant
  // and side to move already set.
  DeriveBoardState(board);
  ComputeMaterial(board);
  *board->pEnPassant = 0;
  *board->pFifty = 0;
  *board->pKey = ComputePositionKey(board);
  *board->pPawnKey = ComputePawnKey(board);
  h->iHeaderSize = 4;
  board->bUnplayable = 0;
}

// Clears its sets and counters before the scan, so it can be run again after any change to
// aSquares. The king squares are not cleared: without a king on the board they keep their former
// value. Material is left to ComputeMaterial.
void DeriveBoardState(EngineBoard* b) {
  b->bbWhitePieces = b->bbBlackPieces = 0;
  b->bbWhitePawns = b->bbBlackPawns = b->bbWhiteKnights = b->bbBlackKnights = 0;
  b->bbWhiteBishops = b->bbBlackBishops = b->bbWhiteRooks = b->bbBlackRooks = 0;
  b->bbWhiteQueens = b->bbBlackQueens = 0;
  b->bbOccupied = b->bbOccupiedFiles = b->bbOccupiedA1H8 = b->bbOccupiedH1A8 = 0;
  b->iNbrWhiteBishops = b->iNbrBlackBishops = b->iNbrWhiteKnights = b->iNbrBlackKnights = 0;
  b->iWhiteMajors = b->iBlackMajors = 0;
  b->iNbrWhitePawns = b->iNbrBlackPawns = 0;
  b->iWhiteUnits = b->iBlackUnits = 0;
  for (int s = 0; s < 64; ++s) {
    int32_t code = b->aSquares[s];
    if (code == 0) continue;
    Bitboard m = SquareMask[s];
    b->bbOccupied |= m;
    // One man sets a bit in four numberings: for e4 (28) these are 28, 35, 39 and 31.
    b->bbOccupiedFiles |= SquareMask[RotateFiles[s]];
    b->bbOccupiedA1H8 |= SquareMask[RotateA1H8[s]];
    b->bbOccupiedH1A8 |= SquareMask[RotateH1A8[s]];
    switch (code) {
      case kWhitePawn: b->bbWhitePieces |= m; b->bbWhitePawns |= m; ++b->iNbrWhitePawns; break;
      case kWhiteKnight: b->bbWhitePieces |= m; b->bbWhiteKnights |= m; ++b->iNbrWhiteKnights; b->iWhiteUnits += 3; break;
      case kWhiteBishop: b->bbWhitePieces |= m; b->bbWhiteBishops |= m; ++b->iNbrWhiteBishops; b->iWhiteUnits += 3; break;
      case kWhiteRook: b->bbWhitePieces |= m; b->bbWhiteRooks |= m; b->iWhiteMajors += 1; b->iWhiteUnits += 5; break;
      case kWhiteQueen: b->bbWhitePieces |= m; b->bbWhiteQueens |= m; b->iWhiteMajors += 2; b->iWhiteUnits += 10; break;
      case kWhiteKing: b->bbWhitePieces |= m; b->iWhiteKingSquare = s; break;
      case kBlackPawn: b->bbBlackPieces |= m; b->bbBlackPawns |= m; ++b->iNbrBlackPawns; break;
      case kBlackKnight: b->bbBlackPieces |= m; b->bbBlackKnights |= m; ++b->iNbrBlackKnights; b->iBlackUnits += 3; break;
      case kBlackBishop: b->bbBlackPieces |= m; b->bbBlackBishops |= m; ++b->iNbrBlackBishops; b->iBlackUnits += 3; break;
      case kBlackRook: b->bbBlackPieces |= m; b->bbBlackRooks |= m; b->iBlackMajors += 1; b->iBlackUnits += 5; break;
      case kBlackQueen: b->bbBlackPieces |= m; b->bbBlackQueens |= m; b->iBlackMajors += 2; b->iBlackUnits += 10; break;
      case kBlackKing: b->bbBlackPieces |= m; b->iBlackKingSquare = s; break;
      default: break;
    }
  }
}

// The totals are stored, so they must be computed again when g_aiPieceValue changes. With the
// default values each side starts at 800 + 600 + 600 + 1000 + 970 = 3970.
void ComputeMaterial(EngineBoard* b) {
  b->iWhiteMaterial = b->iBlackMaterial = 0;
  for (int s = 0; s < 64; ++s) {
    int32_t code = b->aSquares[s];
    if (!IsPieceCode(code)) continue;
    int32_t value = g_aiPieceValue[code & 0x0F];
    // Bit 0x10 is set in the white codes 0x11 to 0x16 and clear in the black ones, 0x21 to 0x26.
    if (code & 0x10) b->iWhiteMaterial += value;
    else b->iBlackMaterial += value;
  }
}

void RecomputeMaterial(EngineBoard* board) { ComputeMaterial(board); }

// Measured on the key stack, but valid for all five, since their tops move together.
int32_t StackTop(const EngineBoard* board) { return static_cast<int32_t>(board->pKey - board->aKeyStack); }
