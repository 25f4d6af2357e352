// Search speed: nodes per second and time to a fixed depth over a fixed set
// of positions, single thread. Prints its figures; never fails on time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/board.h"
#include "engine/engine.h"
#include "engine/search.h"
#include "tools/common/engine_fen.h"
#include "tools/common/signature_positions.h"

// Searches each position to the depth given as first argument, or 6 without one, and prints a row
// for each and then the totals.
int main(int argc, char** argv) {
  const int32_t depth = argc > 1 ? std::atoi(argv[1]) : 6;
  EngineInit(nullptr, 1024);
  EngineBoard* board = NewBoard();
  uint64_t totalNodes = 0;
  double totalSeconds = 0;
  std::printf("%-4s %10s %9s %10s  %s\n", "pos", "nodes", "seconds", "nps", "fen");
  int index = 0;
  for (const char* fen : kSignaturePositions) {
    // Counted before the FEN is tried, so a skipped position leaves a gap and the printed numbers
    // still match places in the list.
    index++;
    if (SetFen(board, fen) != 0) continue;
    EngineReset();
    EngineSetLevel(0, 3600, 0, depth);
    EngineSetPosition(board);
    const auto start = std::chrono::steady_clock::now();
    int32_t s = 0;
    // The search runs in slices: each return value is handed to the next call, from 0 until it is
    // no longer positive. Only this loop is timed; setup stays outside the clock.
    do s = EngineSearch(s, 1 << 20, 0); while (s > 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    totalNodes += g_uNodes;
    totalSeconds += seconds;
    std::printf("%-4d %10u %9.3f %10.0f  %s\n", index, g_uNodes, seconds, seconds > 0 ? g_uNodes / seconds : 0.0, fen);
  }
  std::printf("depth %d: %llu nodes in %.3f s, %.0f nodes per second\n", depth,
              static_cast<unsigned long long>(totalNodes), totalSeconds, totalSeconds > 0 ? totalNodes / totalSeconds : 0.0);
  DeleteBoard(board);
  EngineExit();
  return 0;
}
