// Test-only helpers for the evaluation and search suites.
#pragma once

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/engine.h"
#include "engine/engine.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/search.h"
#include "tools/common/engine_fen.h"

// Default personality values.
inline EnginePersonality DefaultPersonality() { return EnginePersonality{300, 300, 500, 970, 4, 0, 0}; }

// A fresh engine with default settings, no callbacks, frozen clock.
inline void ResetEngineForTest(const EngineCallbacks* callbacks = nullptr, int32_t hashKb = 1024) {
  EngineInit(callbacks, hashKb);
  EnginePersonality p = DefaultPersonality();
  EngineSetPersonality(nullptr, &p);
  EngineSetLevel(0, 3600, 0, 64);
  EngineReset();
}

// The FEN of the colour-mirrored twin: ranks flipped, colours and side swapped.
inline std::string MirrorFen(const std::string& fen) {
  size_t sp = fen.find(' ');
  std::string placement = fen.substr(0, sp);
  std::vector<std::string> ranks;
  size_t start = 0;
  for (;;) {
    size_t slash = placement.find('/', start);
    ranks.push_back(placement.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string out;
  for (size_t i = ranks.size(); i-- > 0;) {
    for (char c : ranks[i]) {
      if (std::isupper(static_cast<unsigned char>(c))) {
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      } else if (std::islower(static_cast<unsigned char>(c))) {
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      } else {
        out += c;
      }
    }
    if (i) out += '/';
  }
  std::string rest = sp == std::string::npos ? std::string() : fen.substr(sp + 1);
  char side = rest.empty() ? 'w' : rest[0];
  out += side == 'w' ? " b " : " w ";
  size_t sp2 = rest.find(' ');
  std::string castle = sp2 == std::string::npos ? "-" : rest.substr(sp2 + 1);
  size_t sp3 = castle.find(' ');
  std::string tail = sp3 == std::string::npos ? "-" : castle.substr(sp3 + 1);
  castle = castle.substr(0, sp3);
  std::string mc;
  for (char c : castle) {
    if (c == 'K') mc += 'k';
    if (c == 'Q') mc += 'q';
  }
  std::string up;
  for (char c : castle) {
    if (c == 'k') up += 'K';
    if (c == 'q') up += 'Q';
  }
  mc = up + mc;
  out += mc.empty() ? "-" : mc;
  out += ' ';
  if (!tail.empty() && tail[0] != '-') {
    out += tail[0];
    out += static_cast<char>('1' + ('8' - tail[1]));
    out += tail.substr(2);
  } else {
    out += tail;
  }
  return out;
}

// Legal moves of a board, in generation order.
inline std::vector<MoveWord> LegalMoves(EngineBoard* b) {
  MoveWord list[kMaxMoves];
  int32_t n = GenerateAllMoves(b, list);
  n = FilterLegalMoves(b, list, n);
  return std::vector<MoveWord>(list, list + n);
}

// A small deterministic generator for test positions.
struct TestRng {
  uint32_t s;
  explicit TestRng(uint32_t seed) : s(seed) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
};

// Plays `plies` random legal moves from the start position with MakeMove.
// Returns false when the game ended early.
inline bool RandomGame(EngineBoard* b, TestRng& rng, int plies) {
  NewGame(b);
  for (int i = 0; i < plies; i++) {
    std::vector<MoveWord> moves = LegalMoves(b);
    if (moves.empty()) return false;
    MakeMove(b, moves[rng.Next() % moves.size()]);
  }
  return true;
}
