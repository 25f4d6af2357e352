// Sets an engine board from FEN text through the exported edit functions;
// shared by the engine tests and the benchmarks.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"

// Returns EndEditMode's verdict (0 accepted, -1 refused), or -2 for text
// this helper cannot read.
inline int32_t SetFen(EngineBoard* board, const std::string& fen) {
  NewGame(board);
  StartEditMode(board);
  ClearBoard(board);
  size_t i = 0;
  int rank = 7, file = 0;
  for (; i < fen.size() && fen[i] != ' '; ++i) {
    char ch = fen[i];
    if (ch == '/') { --rank; file = 0; continue; }
    if (ch >= '1' && ch <= '8') { file += ch - '0'; continue; }
    const char* letters = "PNBRQKpnbrqk";
    const char* p = nullptr;
    for (const char* l = letters; *l; ++l) if (*l == ch) p = l;
    if (!p || rank < 0 || file > 7) return -2;
    int idx = static_cast<int>(p - letters);
    int32_t code = (idx < 6 ? 0x10 : 0x20) | (idx % 6 + 1);
    if (SetPiece(board, rank * 8 + file, code) != 0) return -2;
    ++file;
  }
  if (++i >= fen.size()) return -2;
  SetColor(board, fen[i] == 'b' ? 1 : 0);
  i += 2;
  int32_t wq = 0, wk = 0, bq = 0, bk = 0;
  for (; i < fen.size() && fen[i] != ' '; ++i) {
    if (fen[i] == 'K') wk = 1;
    if (fen[i] == 'Q') wq = 1;
    if (fen[i] == 'k') bk = 1;
    if (fen[i] == 'q') bq = 1;
  }
  SetCastle(board, wq, wk, bq, bk);
  ++i;
  if (i < fen.size() && fen[i] != '-') {
    int32_t sq = (fen[i + 1] - '1') * 8 + (fen[i] - 'a');
    SetEnpassant(board, sq);
    i += 2;
  } else {
    ++i;
  }
  if (i + 1 < fen.size()) Set50(board, std::stoi(fen.substr(i + 1)));
  return EndEditMode(board);
}

// Square number from "e4".
inline int32_t Sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }
