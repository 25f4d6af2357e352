// Search speed: nodes per second and time to a fixed depth over a fixed set
// of positions, single thread. Prints its figures; never fails on time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/board.h"
#include "engine/engine.h"
#include "engine/search.h"

namespace {

const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -",
    "rnbqkb1r/pp3ppp/4pn2/2pp4/3P4/2PBPN2/PP3PPP/RNBQK2R b KQkq -",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ -",
    "2r2rk1/pp1bqppp/2n1pn2/3p4/3P4/2PBPN2/PP1N1PPP/R2Q1RK1 w - -",
    "r2q1rk1/ppp2ppp/2n1bn2/3pp3/8/1P1P1NP1/PBPNPPBP/R2Q1RK1 b - -",
    "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - -",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - -",
    "2rq1rk1/pb3ppp/1p2pn2/4N3/1bPP4/2N3P1/P4PBP/R2QR1K1 w - -",
    "6k1/5p2/6p1/8/7p/8/6PP/6K1 b - -",
    "8/8/1p1k4/1P6/4K3/8/8/8 w - -",
    "8/8/8/3k4/8/3K4/3P4/8 w - -",
    "8/5k2/8/8/8/8/1R6/4K3 w - -",
    "8/8/3k4/8/2B5/8/4PK2/8 w - -",
    "6k1/pp3ppp/4p3/8/8/4P3/PP3PPP/2R3K1 w - -",
    "r4rk1/ppp2ppp/8/3q4/8/8/PPP2PPP/R2Q1RK1 w - -",
    "3r2k1/p4ppp/1p6/8/8/1P6/P4PPP/3R2K1 b - -",
    "r1bqkbnr/pppp1ppp/2n5/4p3/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq d3",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6",
    "8/P7/8/8/8/8/5k2/K7 w - -",
    "8/8/8/8/8/k7/p7/2K5 b - -",
    "7k/6pp/8/8/8/8/Q5PP/7K w - -",
    "r5k1/6pp/8/8/8/8/6PP/R5K1 w - -",
    "2kr3r/ppp2ppp/2n5/2b5/2B5/2N5/PPP2PPP/2KR3R w - -",
};

// Sets a board from FEN text through the exported edit calls.
bool SetFen(EngineBoard* b, const std::string& fen) {
  NewGame(b);
  StartEditMode(b);
  ClearBoard(b);
  size_t i = 0;
  int rank = 7, file = 0;
  const char* letters = "PNBRQKpnbrqk";
  for (; i < fen.size() && fen[i] != ' '; ++i) {
    char c = fen[i];
    if (c == '/') {
      --rank;
      file = 0;
    } else if (c >= '1' && c <= '8') {
      file += c - '0';
    } else {
      int idx = -1;
      for (int k = 0; k < 12; k++) if (letters[k] == c) idx = k;
      if (idx < 0) return false;
      SetPiece(b, rank * 8 + file, (idx < 6 ? 0x10 : 0x20) | (idx % 6 + 1));
      ++file;
    }
  }
  SetColor(b, fen[i + 1] == 'b' ? 1 : 0);
  i += 3;
  int32_t wq = 0, wk = 0, bq = 0, bk = 0;
  for (; i < fen.size() && fen[i] != ' '; ++i) {
    wk |= fen[i] == 'K';
    wq |= fen[i] == 'Q';
    bk |= fen[i] == 'k';
    bq |= fen[i] == 'q';
  }
  SetCastle(b, wq, wk, bq, bk);
  if (i + 1 < fen.size() && fen[i + 1] != '-') SetEnpassant(b, (fen[i + 2] - '1') * 8 + (fen[i + 1] - 'a'));
  return EndEditMode(b) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int32_t depth = argc > 1 ? std::atoi(argv[1]) : 6;
  EngineInit(nullptr, 1024);
  EngineBoard* board = NewBoard();
  uint64_t totalNodes = 0;
  double totalSeconds = 0;
  std::printf("%-4s %10s %9s %10s  %s\n", "pos", "nodes", "seconds", "nps", "fen");
  int index = 0;
  for (const char* fen : kPositions) {
    index++;
    if (!SetFen(board, fen)) continue;
    EngineReset();
    EngineSetLevel(0, 3600, 0, depth);
    EngineSetPosition(board);
    const auto start = std::chrono::steady_clock::now();
    int32_t s = 0;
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
