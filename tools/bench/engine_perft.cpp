// Move generation and make/unmake speed: perft of two standard positions.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/board.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "tools/common/engine_fen.h"

namespace {

// Counts the leaf positions depth plies below b and leaves b as it found it. Depth must be at
// least 1, where the recursion ends.
uint64_t Perft(EngineBoard* b, int depth) {
  MoveWord list[kMaxMoves];
  int32_t n = FilterLegalMoves(b, list, GenerateAllMoves(b, list));
  // The last ply is only counted, not played: each legal move is one leaf.
  if (depth == 1) return static_cast<uint64_t>(n);
  uint64_t total = 0;
  for (int32_t i = 0; i < n; ++i) {
    DoMove(b, list[i]);
    total += Perft(b, depth - 1);
    // Siblings start from the same position, so each move is taken back before the next is made.
    // The list is local to the call, so deeper calls can't overwrite it.
    UndoMove(b, list[i]);
  }
  return total;
}

void RunPerft(benchmark::State& state, const char* fen, int depth, uint64_t expected) {
  EngineBoard* b = NewBoard();
  SetFen(b, fen);
  uint64_t nodes = 0;
  for (auto _ : state) {
    nodes = Perft(b, depth);
    benchmark::DoNotOptimize(nodes);
  }
  if (nodes != expected) state.SkipWithError("perft count differs from the published one");
  state.counters["nodes"] = static_cast<double>(nodes);
  // The invariant rate multiplies one iteration's nodes by the iteration count before dividing by
  // time.
  state.counters["nodes_per_second"] =
      benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate);
  DeleteBoard(b);
}

void BM_PerftStartDepth6(benchmark::State& state) {
  RunPerft(state, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 119060324);
}

void BM_PerftKiwipeteDepth5(benchmark::State& state) {
  RunPerft(state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, 193690690);
}

}  // namespace

BENCHMARK(BM_PerftStartDepth6)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PerftKiwipeteDepth5)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
