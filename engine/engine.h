// The engine's exported interface: plain C functions, the board handle first,
// 32-bit integers only; failures are reported as 0 or -1 results.
#pragma once

#include <cstdint>

struct EngineBoard;

extern "C" {

// ---- Boards ----
EngineBoard* NewBoard();
void DeleteBoard(EngineBoard* board);            // null does nothing
void NewGame(EngineBoard* board);                // start position, empty history
void ClearBoard(EngineBoard* board);             // empties the 64 squares (edit mode)

// ---- Moves ----
// The MoveWord of origin -> target when it is a legal move, else 0.
// promotion is 0 or 0x1000 (knight) ... 0x4000 (queen).
uint32_t CreateMove(EngineBoard* board, int32_t origin, int32_t target, uint32_t promotion);
// Makes a move and records it (drops the redo tail). Not validated; does
// nothing once the game holds the most moves a board accepts.
void MakeMove(EngineBoard* board, uint32_t move);
// The most moves a game holds from its set-up position.
constexpr int32_t kEngineMaxGameMoves = 999;
int32_t ValidMove(EngineBoard* board, uint32_t move);   // 1 legal, 0 not
int32_t InitQuickValidMove(EngineBoard* board);        // legal-move count; list kept for QuickValidMove
int32_t QuickValidMove(EngineBoard* board, int32_t origin, int32_t target, uint32_t promotion, int32_t count);
int32_t InCheck(EngineBoard* board);
// 0 going on, 1 black mated, 2 white mated, 3 stalemate, 4 repetition,
// 5 fifty-move rule, 6 bare kings.
int32_t IsGameOver(EngineBoard* board);

// ---- History ----
uint32_t HistoryUndo(EngineBoard* board);         // the move taken back, 0 at the start
uint32_t HistoryRedo(EngineBoard* board);         // the move made again, 0 at the end
int32_t HistoryLength(EngineBoard* board);
int32_t HistoryMoveNumber(EngineBoard* board);

// ---- Position editing: NewGame, StartEditMode, setters, EndEditMode ----
void StartEditMode(EngineBoard* board);
// 0 accepted; -1 refused (then no moves until a set-up is accepted).
int32_t EndEditMode(EngineBoard* board);
int32_t GetPiece(EngineBoard* board, int32_t square);                 // 0 for a bad square
int32_t SetPiece(EngineBoard* board, int32_t square, int32_t piece);  // 0 done, -1 refused
int32_t GetColor(EngineBoard* board);
void SetColor(EngineBoard* board, int32_t side);                      // 0 white, 1 black
void GetCastle(EngineBoard* board, int32_t* whiteQueenSide, int32_t* whiteKingSide,
               int32_t* blackQueenSide, int32_t* blackKingSide);
void SetCastle(EngineBoard* board, int32_t whiteQueenSide, int32_t whiteKingSide,
               int32_t blackQueenSide, int32_t blackKingSide);
int32_t GetEnpassant(EngineBoard* board);                             // 0 none
int32_t SetEnpassant(EngineBoard* board, int32_t square);             // 0 done, -1 bad square
int32_t Get50(EngineBoard* board);
void Set50(EngineBoard* board, int32_t count);

// ==== Engine control and callbacks (added with the search) ====

// The five host callbacks, called synchronously from inside EngineSearch.
struct EngineCallbacks {
  void (*pfnSearchDone)(uint32_t move, int32_t score);                    // 0: the search has finished
  void (*pfnPv)(const uint32_t* pv, int32_t length, int32_t score);       // 1: a root move became the best
  void (*pfnNodes)(uint32_t nodes);                                       // 2: before 1 and 4
  void (*pfnDepth)(int32_t depth, int32_t selectiveDepth);                // 3: plies, after 2
  void (*pfnRootMove)(uint32_t move, int32_t index, int32_t count);       // 4: a root move is started
};

// Knight, bishop, rook, queen value, king-safety weight, root randomness, draw score.
struct EnginePersonality {
  int32_t iKnight;
  int32_t iBishop;
  int32_t iRook;
  int32_t iQueen;
  int32_t iKingSafety;
  int32_t iRandomness;
  int32_t iDrawScore;
};

int32_t EngineInit(const EngineCallbacks* callbacks, int32_t hashKb);
int32_t EngineExit();
void EngineReset();
void EngineSetPosition(EngineBoard* board);
// Runs at most iterations + 1 steps of the search; 0 starts a new search.
// Returns the next state, 0 when the search is over, or kEngineSearchRefused
// when the state passed does not belong to the running search (nothing ran,
// no result was reported: the caller starts a new search).
int32_t EngineSearch(int32_t state, int32_t iterations, int32_t ponder);
constexpr int32_t kEngineSearchRefused = -1;
void EngineStop();
void EngineSetLevel(int32_t moves, int32_t seconds, int32_t increment, int32_t depth);
void EngineSetLevelFixedTime(int32_t seconds);
void EngineSetPersonality(EngineBoard* board, const EnginePersonality* personality);
void EngineOpenLog(const char* name);
void EngineCloseLog();

// ==== Opening books (added with the book services) ====
// One book is open at a time; "t" and "b" name the two books.
int32_t BookOpenFile(const char* name);   // 0 open; -1 failed, no book open
int32_t BookOpenMem();                    // -1: books in memory are not supported
int32_t BookClose();                      // 0; no book open afterwards
// A book move for the board (a MoveWord), or 0: no book open or no move found.
uint32_t BookLookup(EngineBoard* board);
// The index of the record among lo .. hi - 1 that holds the board's key, or -1.
int32_t FindBookRecord(EngineBoard* board, int32_t lo, int32_t hi);

}  // extern "C"
