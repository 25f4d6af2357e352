/*
 * Runs whole searches through the engine's public entry points and checks what they report. The
 * callbacks store the final move, its score and the number of final reports in globals, which the
 * fixture or the test clears before the next search. A position is set with a depth limit, then
 * the search is called in slices until its status is no longer positive. Known mates check move
 * and score, and recorded node counts show whether the search tree has changed.
 */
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
#include "tools/common/signature_positions.h"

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
  // The length comes from the engine; the second limit caps how much of the line is read.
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

// The entries are matched to the struct by position, so their order must follow its fields.
const EngineCallbacks kCallbacks = {OnDone, OnPv, OnNodes, OnDepth, OnRootMove};

// Runs a whole search with the given slice size; returns the call count.
int RunSearch(int32_t iterations) {
  int calls = 0;
  int32_t s = 0;
  do {
    // The returned status is passed into the next call, which is how the search continues where it
    // stopped. The call limit below ends the loop if the status never drops to 0 or less.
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
    // ASSERT needs a void function, so a bad position ends this helper with the FEN in the
    // message.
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
  // A status of 1 tells the caller that the search is unfinished and wants another call.
  EXPECT_EQ(EngineSearch(0, 0, 0), 1);
  RunSearch(1000);
}

TEST_F(SearchTest, MatesInOneAndTwo) {
  struct Case { const char* fen; int32_t depth; const char* move; int32_t score; };
  // The scores are 32767 less the number of plies to mate: one ply gives 32766, and a mate in two,
  // three plies away, gives 32764.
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
    // An empty string leaves the move open; then only its legality and the score are checked.
    if (*c.move) {
      EXPECT_EQ(Text(g_uDoneMove), c.move) << c.fen;
    }
    EXPECT_EQ(ValidMove(board_, g_uDoneMove), 1) << c.fen;
    EXPECT_EQ(g_iDoneScore, c.score) << c.fen;
    ResetEngineForTest(&kCallbacks);
    // The count must start from zero for each case, because exactly one final report per search is
    // expected.
    g_iDoneCalls = 0;
  }
}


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
  // If the table does not have one entry per position, as with a single entry, the test prints new
  // rows in the table's own format instead of comparing.
  const bool record = sizeof(kSignature) / sizeof(kSignature[0]) != n;
  uint64_t total = 0;
  for (size_t i = 0; i < n; i++) {
    // Starting each position from a reset engine keeps its node count independent of the positions
    // searched before it.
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
  // A recording run fails on purpose, so that it cannot be mistaken for a passed comparison.
  EXPECT_FALSE(record) << "signature recorded, total " << total;
}

}  // namespace
