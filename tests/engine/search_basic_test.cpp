#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/order.h"
#include "engine/search.h"
#include "engine/text.h"
#include "engine/time_alloc.h"
#include "search_fixture.h"

namespace {

// Every callback, in order, as text.
std::vector<std::string>* g_pLog = nullptr;
MoveWord g_uDoneMove = 0;
int32_t g_iDoneScore = 0;
int g_iDoneCalls = 0;

void OnDone(uint32_t move, int32_t score) {
  g_uDoneMove = move;
  g_iDoneScore = score;
  g_iDoneCalls++;
  if (g_pLog) g_pLog->push_back("done " + std::to_string(move) + " " + std::to_string(score));
}
void OnPv(const uint32_t* pv, int32_t length, int32_t score) {
  if (!g_pLog) return;
  std::string s = "pv " + std::to_string(length) + " " + std::to_string(score);
  for (int32_t i = 0; i < length && i < 64; i++) s += " " + std::to_string(pv[i]);
  g_pLog->push_back(s);
}
void OnNodes(uint32_t nodes) {
  if (g_pLog) g_pLog->push_back("nodes " + std::to_string(nodes));
}
void OnDepth(int32_t depth, int32_t sel) {
  if (g_pLog) g_pLog->push_back("depth " + std::to_string(depth) + " " + std::to_string(sel));
}
void OnRootMove(uint32_t move, int32_t index, int32_t count) {
  if (g_pLog) g_pLog->push_back("root " + std::to_string(move) + " " + std::to_string(index) + "/" + std::to_string(count));
}

const EngineCallbacks kCallbacks = {OnDone, OnPv, OnNodes, OnDepth, OnRootMove};

// Runs a whole search with the given slice size; returns the call count.
int RunSearch(int32_t iterations) {
  int calls = 0;
  int32_t s = 0;
  do {
    s = EngineSearch(s, iterations, 0);
    calls++;
  } while (s > 0 && calls < 10000000);
  return calls;
}

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_iEngineTimeMs = 0;
    ResetEngineForTest(&kCallbacks);
    g_uDoneMove = 0;
    g_iDoneCalls = 0;
    board_ = NewBoard();
  }
  void TearDown() override {
    g_pLog = nullptr;
    DeleteBoard(board_);
  }
  void Set(const std::string& fen, int32_t depth) {
    ASSERT_EQ(SetFen(board_, fen), 0) << fen;
    EngineSetLevel(0, 3600, 0, depth);
    EngineReset();
    EngineSetPosition(board_);
  }
  EngineBoard* board_ = nullptr;
};

std::string Text(MoveWord m) { return MoveToText(m); }

TEST_F(SearchTest, FirstCallIsOneStep) {
  Set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 3);
  EXPECT_EQ(EngineSearch(0, 0, 0), 1);
  RunSearch(1000);
}

TEST_F(SearchTest, MatesInOneAndTwo) {
  struct Case { const char* fen; int32_t depth; const char* move; int32_t score; };
  const Case cases[] = {
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", 3, "a1-a8", 32766},
      {"7k/8/6K1/8/8/8/8/1Q6 w - -", 3, "b1-b8", 32766},
      {"k7/8/1K6/8/8/8/8/7R w - -", 3, "h1-h8", 32766},
      {"r5k1/5ppp/8/8/8/8/5PPP/6K1 b - -", 3, "a8-a1", 32766},
      {"k7/2K5/8/8/8/8/8/1R6 w - -", 3, "b1-a1", 32766},
      // Mate in two: the rook lift and the mate on the back rank.
      {"6k1/5ppp/8/8/8/8/r7/1R4K1 w - -", 5, "b1-b8", 32766},
      {"2k5/8/1K6/8/8/8/8/3R4 w - -", 5, "", 32764},
      {"1k6/8/2K5/8/8/8/8/7R w - -", 5, "", 32764},
  };
  for (const Case& c : cases) {
    Set(c.fen, c.depth);
    RunSearch(1000);
    EXPECT_EQ(g_iDoneCalls, 1);
    if (*c.move) {
      EXPECT_EQ(Text(g_uDoneMove), c.move) << c.fen;
    }
    EXPECT_EQ(ValidMove(board_, g_uDoneMove), 1) << c.fen;
    EXPECT_EQ(g_iDoneScore, c.score) << c.fen;
    ResetEngineForTest(&kCallbacks);
    g_iDoneCalls = 0;
  }
}

// Positions of the node-count signature and the invariance checks.
const char* const kSignaturePositions[] = {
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
    "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -",
    "r1bqkbnr/pppp1ppp/2n5/4p3/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq d3",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6",
    "8/P7/8/8/8/8/5k2/K7 w - -",
    "8/8/8/8/8/k7/p7/2K5 b - -",
    "7k/6pp/8/8/8/8/Q5PP/7K w - -",
    "r5k1/6pp/8/8/8/8/6PP/R5K1 w - -",
    "2kr3r/ppp2ppp/2n5/2b5/2B5/2N5/PPP2PPP/2KR3R w - -",
};

}  // namespace


namespace {

// Reference node counts and moves at a fixed depth of four plies, recorded
// once from this engine. A change here means the search tree changed.
struct Signature {
  uint32_t nodes;
  const char* move;
};
const Signature kSignature[] = {
#include "search_signature.inc"
};

TEST_F(SearchTest, FixedDepthNodeSignature) {
  constexpr size_t n = sizeof(kSignaturePositions) / sizeof(kSignaturePositions[0]);
  static_assert(sizeof(kSignature) / sizeof(kSignature[0]) == n || sizeof(kSignature) == sizeof(Signature),
                "one signature per position");
  const bool record = sizeof(kSignature) / sizeof(kSignature[0]) != n;
  uint64_t total = 0;
  for (size_t i = 0; i < n; i++) {
    ResetEngineForTest(&kCallbacks);
    Set(kSignaturePositions[i], 4);
    RunSearch(100000);
    total += g_uNodes;
    if (record) {
      printf("    {%u, \"%s\"},\n", g_uNodes, Text(g_uDoneMove).c_str());
    } else {
      EXPECT_EQ(g_uNodes, kSignature[i].nodes) << kSignaturePositions[i];
      EXPECT_EQ(Text(g_uDoneMove), kSignature[i].move) << kSignaturePositions[i];
    }
  }
  EXPECT_FALSE(record) << "signature recorded, total " << total;
}

}  // namespace
