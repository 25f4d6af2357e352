// Making and unmaking moves, the game history and the draw tests.
#pragma once

#include <cstdint>

#include "engine/board.h"

// No legality test of any kind: the move must come from the generators.
void DoMove(EngineBoard* board, MoveWord move);
// Takes back the last DoMove; the caller passes the same word.
void UndoMove(EngineBoard* board, MoveWord move);

// Game history (bodies of MakeMove, HistoryUndo, HistoryRedo). RecordMove
// refuses (returns 0) once the game holds kMaxGamePlies moves.
int32_t RecordMove(EngineBoard* board, MoveWord move);
MoveWord UndoRecordedMove(EngineBoard* board);
MoveWord RedoRecordedMove(EngineBoard* board);
bool GameAtLimit(const EngineBoard* board);

// The search's draw test: one earlier occurrence, or the fifty-move count.
int32_t IsRepetitionOrFifty(const EngineBoard* board);
// The game's repetition test: three or more earlier occurrences.
int32_t IsRepetitionDraw(const EngineBoard* board);
