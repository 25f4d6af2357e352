/*
 * Drives the resumable search from outside, slice by slice, and checks its results, its reports
 * and the state it leaves behind. Set loads a position and level, Drive hands each state returned
 * by EngineSearch back to it until none above zero comes, and the callbacks write what the search
 * reports into one shared log. PositionBytes takes a snapshot of a board that can be compared
 * before and after a search. The engine lives in globals, so the fixture resets it before each of
 * its tests, and a test that changes the personality puts the default back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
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

std::vector<std::string> g_Log;
MoveWord g_uDone = 0;
int32_t g_iDoneScore = 0;
int g_iDoneCalls = 0;

void OnDone(uint32_t move, int32_t score) {
  g_uDone = move;
  g_iDoneScore = score;
  g_iDoneCalls++;
  g_Log.push_back("done " + std::to_string(move) + " " + std::to_string(score));
}
void OnPv(const uint32_t* pv, int32_t length, int32_t score) {
  std::string s = "pv " + std::to_string(length) + " " + std::to_string(score);
  for (int32_t i = 0; i < length && i < 64; i++) s += " " + std::to_string(pv[i]);
  g_Log.push_back(s);
}
void OnNodes(uint32_t nodes) { g_Log.push_back("nodes " + std::to_string(nodes)); }
void OnDepth(int32_t depth, int32_t sel) {
  g_Log.push_back("depth " + std::to_string(depth) + " " + std::to_string(sel));
}
void OnRootMove(uint32_t move, int32_t index, int32_t count) {
  g_Log.push_back("root " + std::to_string(move) + " " + std::to_string(index) + "/" + std::to_string(count));
}
const EngineCallbacks kCallbacks = {OnDone, OnPv, OnNodes, OnDepth, OnRootMove};

// Drives a search to its end with `iterations` extra steps per call.
int64_t Drive(int32_t iterations, int32_t state = 0) {
  // State 0 asks for a new search; a positive state resumes the running one and must be the value
  // the last call returned. The loop ends on 0 and on any negative value, so tests look at
  // g_iDoneCalls to learn whether a result was reported.
  int64_t calls = 0;
  do {
    state = EngineSearch(state, iterations, 0);
    calls++;
  } while (state > 0);
  return calls;
}

// The position part of a board, as bytes: every field from the squares to
// the stack tops, the stack entries in use and the game history header.
std::string PositionBytes(const EngineBoard* b) {
  std::string out(reinterpret_cast<const char*>(b), offsetof(EngineBoard, aKeyStack));
  // Only entries up to the top count. Taking a move back lowers the pointers and leaves old values
  // above them, which would make equal positions compare unequal.
  const int32_t n = StackTop(b) + 1;
  out.append(reinterpret_cast<const char*>(b->aKeyStack), sizeof(uint64_t) * n);
  out.append(reinterpret_cast<const char*>(b->aPawnKeyStack), sizeof(uint64_t) * n);
  out.append(reinterpret_cast<const char*>(b->aCastleStack), sizeof(int32_t) * n);
  out.append(reinterpret_cast<const char*>(b->aFiftyStack), sizeof(int32_t) * n);
  out.append(reinterpret_cast<const char*>(b->aEnPassantStack), sizeof(int32_t) * n);
  // Offsets instead of raw pointers keep addresses out of the bytes. Each of the five stacks has
  // its own pointer, so a push on just one of them without its pop shows up here.
  const ptrdiff_t tops[5] = {b->pCastle - b->aCastleStack, b->pKey - b->aKeyStack, b->pPawnKey - b->aPawnKeyStack,
                             b->pFifty - b->aFiftyStack, b->pEnPassant - b->aEnPassantStack};
  out.append(reinterpret_cast<const char*>(tops), sizeof tops);
  out.append(reinterpret_cast<const char*>(&b->iSideToMove), sizeof b->iSideToMove);
  out.append(reinterpret_cast<const char*>(&b->pHistory->iCurrent), sizeof(int32_t) * 2);
  return out;
}

class EngineControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock stands still at 0 unless a test moves it, so runs can be repeated exactly.
    g_iEngineTimeMs = 0;
    ResetEngineForTest(&kCallbacks);
    g_Log.clear();
    g_uDone = 0;
    g_iDoneCalls = 0;
    board_ = NewBoard();
  }
  void TearDown() override { DeleteBoard(board_); }
  // The level, reset and position calls can each end a search that is still running, so the log
  // and the counter are cleared last and record only the coming search. The depth is in plies.
  void Set(const std::string& fen, int32_t depth) {
    ASSERT_EQ(SetFen(board_, fen), 0) << fen;
    EngineSetLevel(0, 3600, 0, depth);
    EngineReset();
    EngineSetPosition(board_);
    g_Log.clear();
    g_iDoneCalls = 0;
  }
  EngineBoard* board_ = nullptr;
};

const char* const kMiddlegames[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
};

// The search must not depend on where it is cut: log, node count and move have to be equal between
// one huge slice and one step per call.
TEST_F(EngineControlTest, OneLongCallAndSingleStepsAgree) {
  for (const char* fen : kMiddlegames) {
    Set(fen, 4);
    Drive(100000000);
    const std::vector<std::string> longLog = g_Log;
    const uint32_t longNodes = g_uNodes;
    const MoveWord longMove = g_uDone;

    // Set resets the engine again. Table entries kept from the first run could answer positions
    // early and change the node count.
    Set(fen, 4);
    const int64_t calls = Drive(0);
    EXPECT_GT(calls, 100);
    EXPECT_EQ(g_Log, longLog) << fen;
    EXPECT_EQ(g_uNodes, longNodes) << fen;
    EXPECT_EQ(g_uDone, longMove) << fen;
    EXPECT_EQ(g_iDoneCalls, 1);
    EXPECT_EQ(g_Log.back().substr(0, 4), "done");
  }
}

TEST_F(EngineControlTest, CallbackOrder) {
  Set(kMiddlegames[1], 3);
  Drive(1000);
  ASSERT_GE(g_Log.size(), 4u);
  // Each root or pv line must come directly after a nodes line and a depth line: an entry at index
  // 2 has nodes at 0 and depth at 1. Calling rfind with position 0 tests the prefix only.
  for (size_t i = 0; i < g_Log.size(); i++) {
    const std::string& e = g_Log[i];
    if (e.rfind("root", 0) == 0 || e.rfind("pv", 0) == 0) {
      ASSERT_GE(i, 2u);
      EXPECT_EQ(g_Log[i - 1].rfind("depth", 0), 0u);
      EXPECT_EQ(g_Log[i - 2].rfind("nodes", 0), 0u);
    }
  }
  int done = 0;
  for (const std::string& e : g_Log) done += e.rfind("done", 0) == 0;
  EXPECT_EQ(done, 1);
  EXPECT_EQ(g_Log.back().rfind("done", 0), 0u);
  EXPECT_EQ(ValidMove(board_, g_uDone), 1);
}

TEST_F(EngineControlTest, SearchBoardIsBackOnTheSetPositionAfterAnySearch) {
  for (const char* fen : kMiddlegames) {
    Set(fen, 4);
    const std::string before = PositionBytes(g_pSearchBoard);
    Drive(1000);
    EXPECT_EQ(PositionBytes(g_pSearchBoard), before) << fen;
    // Stopped midway, at several depths of the tree.
    for (int32_t steps : {1, 2, 3, 50, 777, 4000}) {
      int32_t s = EngineSearch(0, steps, 0);
      if (s == 0) continue;
      EngineStop();
      // After EngineStop the search still has to be stepped on from s: it takes back its moves and
      // reports its result on the way out.
      Drive(0, s);
      EXPECT_EQ(PositionBytes(g_pSearchBoard), before) << fen << " after " << steps;
      EXPECT_EQ(ValidMove(board_, g_uDone), 1) << fen << " after " << steps;
    }
  }
}

TEST_F(EngineControlTest, DepthLimitBelowOnePlyIsOnePly) {
  Set(kMiddlegames[0], 0);
  Drive(1000);
  EXPECT_EQ(ValidMove(board_, g_uDone), 1);
  // Depth counts 12 per ply. The counter is raised before it is compared with the limit, so a
  // one-ply search leaves 24 behind.
  EXPECT_EQ(g_iIterationDepth, 24);   // iteration 1 ran, iteration 2 was refused
}

TEST_F(EngineControlTest, StopBeforeTheFirstRootMoveGivesTheFirstLegalMove) {
  Set(kMiddlegames[1], 6);
  EXPECT_EQ(EngineSearch(0, 0, 0), 1);
  EngineStop();
  Drive(0, 1);
  EXPECT_EQ(g_iDoneCalls, 1);
  EXPECT_EQ(g_uDone, g_pSearchBoard->pRootMoves->aEntries[0].uMove);
  EXPECT_EQ(ValidMove(board_, g_uDone), 1);
  // No legal move at all: 0.
  Set("R5k1/5ppp/8/8/8/8/8/6K1 b - -", 3);
  Drive(10);
  EXPECT_EQ(g_uDone, 0u);
  // The position before was mate on the back rank; this one is stalemate. Both must give move 0.
  Set("7k/5Q2/6K1/8/8/8/8/8 b - -", 3);
  Drive(10);
  EXPECT_EQ(g_uDone, 0u);
}

TEST_F(EngineControlTest, AStateThatIsNotTheRunningSearchsChangesNothing) {
  Set(kMiddlegames[0], 3);
  EXPECT_EQ(EngineSearch(5, 100, 0), kEngineSearchRefused);   // nothing runs
  EXPECT_EQ(g_iDoneCalls, 0);
  int32_t s = EngineSearch(0, 200, 0);
  ASSERT_NE(s, 0);
  // The whole struct is copied this time, not just PositionBytes, because a refused call may not
  // touch the search's own working fields either.
  const std::string mid(reinterpret_cast<const char*>(g_pSearchBoard), sizeof(EngineBoard));
  const uint32_t nodes = g_uNodes;
  // If the search happens to stand at 5, that would be the right state, so 6 is used instead.
  EXPECT_EQ(EngineSearch(s == 5 ? 6 : 5, 100, 0), kEngineSearchRefused);
  EXPECT_EQ(EngineSearch(0, 100, 0), kEngineSearchRefused);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_pSearchBoard), sizeof(EngineBoard)), mid);
  EXPECT_EQ(g_uNodes, nodes);
  EXPECT_EQ(g_iDoneCalls, 0);
  Drive(100, s);
  EXPECT_EQ(g_iDoneCalls, 1);
}

TEST_F(EngineControlTest, SettingPositionOrLevelDuringASearchEndsItCleanly) {
  Set(kMiddlegames[1], 5);
  int32_t s = EngineSearch(0, 3000, 0);
  ASSERT_NE(s, 0);
  EngineBoard* other = NewBoard();
  ASSERT_EQ(SetFen(other, kMiddlegames[2]), 0);
  EngineSetPosition(other);
  EngineSetPosition(other);
  const std::string expected = PositionBytes(g_pSearchBoard);
  EXPECT_EQ(EngineSearch(s, 10, 0), kEngineSearchRefused);   // the old search is gone
  EXPECT_EQ(EngineSearch(0, 0, 0), 1);    // a new one starts
  s = EngineSearch(1, 500, 0);
  ASSERT_NE(s, 0);
  EngineSetLevel(0, 3600, 0, 2);
  EXPECT_EQ(PositionBytes(g_pSearchBoard), expected);
  g_iDoneCalls = 0;
  // Starts from state 0, which is accepted only because the level change ended the running search.
  Drive(100);
  EXPECT_EQ(g_iDoneCalls, 1);
  EXPECT_EQ(ValidMove(other, g_uDone), 1);
  DeleteBoard(other);
}

TEST_F(EngineControlTest, EndingASearchBetweenRootMovesSearchesNoFurther) {
  // Every call that ends a running search, met while the search stands
  // between two root moves (with moves already searched, so the next one
  // would be started and reported).
  void (*const enders[])(EngineBoard*) = {
      [](EngineBoard* b) { EngineSetPosition(b); },
      [](EngineBoard*) { EngineSetLevel(0, 3600, 0, 4); },
      [](EngineBoard* b) {
        // These are the values of DefaultPersonality, so it is the call itself that ends the
        // search and not a changed setting, and nothing needs restoring afterwards.
        const EnginePersonality p = {300, 300, 500, 970, 4, 0, 0};
        EngineSetPersonality(b, &p);
      },
      [](EngineBoard*) { EngineReset(); },
  };
  for (size_t i = 0; i < sizeof enders / sizeof enders[0]; i++) {
    SCOPED_TRACE(i);
    Set(kMiddlegames[1], 4);
    const std::string before = PositionBytes(g_pSearchBoard);
    int32_t s = EngineSearch(0, 0, 0);
    int32_t roots = 0;
    // Goes one step at a time so that no state is skipped, until the search is about to take a
    // root move at index 2 or later. A search that ended earlier leaves the loop with 0 and fails
    // the assert below.
    while (s > 0 && !(s == kSearchNextRootMove && g_pSearchBoard->iRootIndex >= 2)) {
      s = EngineSearch(s, 0, 0);
      roots += s == kSearchNextRootMove;
    }
    ASSERT_EQ(s, kSearchNextRootMove);
    ASSERT_GT(roots, 0);
    g_Log.clear();
    const uint32_t nodes = g_uNodes;
    enders[i](board_);
    // The streamed front() is evaluated only when the check fails, that is when the log has an
    // entry.
    EXPECT_TRUE(g_Log.empty()) << g_Log.front();
    EXPECT_EQ(g_uNodes, nodes);
    // An abandoned search makes no done report, unlike one ended with EngineStop.
    EXPECT_EQ(g_iDoneCalls, 0);
    EXPECT_EQ(PositionBytes(g_pSearchBoard), before);
    EXPECT_EQ(EngineSearch(s, 10, 0), kEngineSearchRefused);
    // A new search runs as usual.
    Drive(100);
    EXPECT_EQ(g_iDoneCalls, 1);
    EXPECT_EQ(ValidMove(board_, g_uDone), 1);
  }
}

TEST_F(EngineControlTest, NeverAnIllegalMove) {
  // The fixed seed gives the same cases in each run. The generator also picks the game length (1
  // to 100 plies), the depth (1 to 3) and the slice (0 to 49), so adding or removing a draw
  // changes all later cases.
  TestRng rng(4242);
  int searched = 0;
  for (int i = 0; i < 40; i++) {
    RandomGame(board_, rng, 1 + static_cast<int>(rng.Next() % 100));
    if (IsGameOver(board_)) continue;
    EngineSetLevel(0, 3600, 0, 1 + static_cast<int32_t>(rng.Next() % 3));
    EngineSetPosition(board_);
    g_iDoneCalls = 0;
    Drive(static_cast<int32_t>(rng.Next() % 50));
    ASSERT_EQ(g_iDoneCalls, 1);
    ASSERT_EQ(ValidMove(board_, g_uDone), 1) << MoveToText(g_uDone);
    searched++;
  }
  // Guards against a loop that skips nearly everything: of 40 games at least 31 must have been
  // searched.
  EXPECT_GT(searched, 30);
}

TEST_F(EngineControlTest, RandomSlicesAndStopsNeverLeaveTheBoardOrTheRules) {
  TestRng rng(99);
  for (int i = 0; i < 25; i++) {
    RandomGame(board_, rng, 1 + static_cast<int>(rng.Next() % 80));
    if (IsGameOver(board_)) continue;
    EngineSetLevel(0, 3600, 0, 2 + static_cast<int32_t>(rng.Next() % 3));
    EngineSetPosition(board_);
    const std::string before = PositionBytes(g_pSearchBoard);
    g_iDoneCalls = 0;
    const int32_t stopAfter = static_cast<int32_t>(rng.Next() % 3000);
    int32_t steps = 0, s = 0;
    do {
      const int32_t slice = static_cast<int32_t>(rng.Next() % 40);
      s = EngineSearch(s, slice, 0);
      // A slice of n runs n + 1 steps, as the count given comes on top of the first: slices of 10
      // and 25 make 37.
      steps += slice + 1;
      if (steps >= stopAfter) EngineStop();
    } while (s > 0);
    ASSERT_EQ(g_iDoneCalls, 1);
    ASSERT_EQ(ValidMove(board_, g_uDone), 1) << MoveToText(g_uDone);
    ASSERT_EQ(PositionBytes(g_pSearchBoard), before);
  }
}

TEST_F(EngineControlTest, APositionThatWasNotAcceptedIsNotSearched) {
  NewGame(board_);
  StartEditMode(board_);
  ClearBoard(board_);
  SetPiece(board_, Sq("e4"), kWhiteKing);
  ASSERT_EQ(EndEditMode(board_), -1);   // no black king
  EngineSetPosition(board_);
  g_iDoneCalls = 0;
  // Here 0 means finished, not refused: the search ends within its first call and reports move 0.
  EXPECT_EQ(EngineSearch(0, 100, 0), 0);
  EXPECT_EQ(g_iDoneCalls, 1);
  EXPECT_EQ(g_uDone, 0u);
}

TEST_F(EngineControlTest, PersonalityDrawScoreReachesTheSearch) {
  EnginePersonality p = DefaultPersonality();
  p.iDrawScore = 50;
  EngineSetPersonality(board_, &p);
  ASSERT_EQ(SetFen(board_, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -"), 0);
  EngineSetPosition(board_);
  EngineSearch(0, 0, 0);
  // Black is to move, so index 1 is the engine's side and gets the value as set; the opponent at
  // index 0 gets it negated.
  EXPECT_EQ(g_aiDrawScore[1], 50);
  EXPECT_EQ(g_aiDrawScore[0], -50);
  EngineStop();
  Drive(0, 1);
  // Boards set up from now on carry it too.
  EngineBoard* fresh = NewBoard();
  EXPECT_EQ(fresh->pHistory->iDrawScore, 50);
  DeleteBoard(fresh);
  p = DefaultPersonality();
  EngineSetPersonality(nullptr, &p);
}

TEST_F(EngineControlTest, RepetitionOfTheGamesPositionsScoresTheDrawScore) {
  // 1.Nf3 Nf6 2.Ng1 Ng8 3.Nf3 Nf6: Ng1 now repeats a position of the game.
  NewGame(board_);
  const int32_t shuffle[4][2] = {{Sq("g1"), Sq("f3")}, {Sq("g8"), Sq("f6")}, {Sq("f3"), Sq("g1")}, {Sq("f6"), Sq("g8")}};
  // Six plies: i % 4 starts the cycle again at i = 4, so the game stops after 3.Nf3 Nf6 with White
  // to move.
  for (int i = 0; i < 6; i++) MakeMove(board_, CreateMove(board_, shuffle[i % 4][0], shuffle[i % 4][1], 0));
  EnginePersonality p = DefaultPersonality();
  p.iDrawScore = 300;   // the engine would welcome a draw
  EngineSetPersonality(board_, &p);
  EngineSetLevel(0, 3600, 0, 3);
  EngineSetPosition(board_);
  g_iDoneCalls = 0;
  Drive(1000);
  EXPECT_EQ(g_iDoneCalls, 1);
  EXPECT_STREQ(MoveToText(g_uDone), "f3-g1");
  // After Ng1 the child returns the draw score of the side to move, -300 for Black, and the root
  // negates it to 300.
  EXPECT_EQ(g_iDoneScore, 300);
  p = DefaultPersonality();
  EngineSetPersonality(board_, &p);
}

TEST_F(EngineControlTest, LastScoreIsKeptPerSide) {
  // Marker values. The one for White also has to survive the EngineReset inside Set.
  g_aiLastScore[0] = 1111;
  g_aiLastScore[1] = 2222;
  Set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -", 2);
  Drive(1000);
  EXPECT_EQ(g_aiLastScore[1], g_iDoneScore);
  EXPECT_EQ(g_aiLastScore[0], 1111);
}

TEST_F(EngineControlTest, SearchBoardSeesTheGamesMoveNumberAndLastMove) {
  NewGame(board_);
  const int32_t shuffle[4][2] = {{Sq("g1"), Sq("f3")}, {Sq("g8"), Sq("f6")}, {Sq("f3"), Sq("g1")}, {Sq("f6"), Sq("g8")}};
  for (int i = 0; i < 100; i++) MakeMove(board_, CreateMove(board_, shuffle[i % 4][0], shuffle[i % 4][1], 0));
  ASSERT_EQ(HistoryMoveNumber(board_), 100);
  // Time and increment are given in seconds and turned into hundredths: 120 becomes 12000 and 2
  // becomes 200.
  EngineSetLevel(0, 120, 2, 10);
  EngineSetPosition(board_);
  EXPECT_EQ(g_pSearchBoard->pHistory->iCurrent, 100);
  EXPECT_EQ(g_pSearchBoard->pHistory->aMoves[99], board_->pHistory->aMoves[99]);
  EngineSearch(0, 0, 0);
  EXPECT_EQ(g_iTargetTime, 600);   // 50 full moves played: 12000 / 30 + 200
  EngineStop();
  Drive(0, 1);
}

TEST_F(EngineControlTest, GameNearTheHistoryLimitLeavesRoomForTheSearch) {
  NewGame(board_);
  const int32_t shuffle[4][2] = {{Sq("g1"), Sq("f3")}, {Sq("g8"), Sq("f6")}, {Sq("f3"), Sq("g1")}, {Sq("f6"), Sq("g8")}};
  // Plays up to the ply limit of a game. The search then makes its own moves on top of this
  // history, so the search board must have spare entries.
  for (int i = 0; i < kMaxGamePlies; i++) MakeMove(board_, CreateMove(board_, shuffle[i % 4][0], shuffle[i % 4][1], 0));
  ASSERT_GE(HistoryMoveNumber(board_), 990);
  EngineSetLevel(0, 3600, 0, 6);
  EngineSetPosition(board_);
  const std::string before = PositionBytes(g_pSearchBoard);
  Drive(100000);
  EXPECT_EQ(g_iDoneCalls, 1);
  const std::vector<MoveWord> legal = LegalMoves(board_);   // the board itself takes no more moves
  EXPECT_NE(std::find(legal.begin(), legal.end(), g_uDone), legal.end());
  EXPECT_EQ(PositionBytes(g_pSearchBoard), before);
}

TEST_F(EngineControlTest, MateStopsTheSearchAfterItsIteration) {
  Set("6k1/5ppp/8/8/8/8/8/R5K1 w - -", 10);
  Drive(1000);
  // Iteration 1 finds Ra8 mate, and a mate score stops the next iteration, so no depth 2 line may
  // appear.
  for (const std::string& e : g_Log) EXPECT_NE(e.rfind("depth 2", 0), 0u) << e;
  // The mated side returns ply - 32767, at ply 1 that is -32766, and the root negates it.
  EXPECT_EQ(g_iDoneScore, 32766);
}

TEST_F(EngineControlTest, ThreePlyLimitRunsThreeIterations) {
  ASSERT_EQ(SetFen(board_, kMiddlegames[0]), 0);
  // No time at all is given, yet the three plies must still be searched in full.
  EngineSetLevel(0, 0, 0, 3);
  EngineSetPosition(board_);
  g_Log.clear();
  Drive(1000);
  bool saw3 = false;
  for (const std::string& e : g_Log) {
    saw3 |= e.rfind("depth 3", 0) == 0;
    EXPECT_NE(e.rfind("depth 4", 0), 0u);
  }
  EXPECT_TRUE(saw3);
  EXPECT_EQ(g_iTargetTime, 5);
}

TEST_F(EngineControlTest, RootRandomnessOnlyInTheFirstTwoIterations) {
  ASSERT_EQ(SetFen(board_, kMiddlegames[1]), 0);
  // Only iterations 1 and 2 keep a fresh score for each root move, as the root depth is then 15
  // and 27, below the limit of 36. One ply stays within that.
  EngineSetLevel(0, 3600, 0, 1);
  EngineSetPosition(board_);
  Drive(1000);
  std::vector<RootMove> plain(g_pSearchBoard->pRootMoves->aEntries,
                              g_pSearchBoard->pRootMoves->aEntries + g_pSearchBoard->iRootMoveCount);
  EnginePersonality p = DefaultPersonality();
  p.iRandomness = 50;
  EngineSetPersonality(nullptr, &p);
  EngineSetPosition(board_);
  Drive(1000);
  int differing = 0;
  for (const RootMove& r : plain) {
    for (int32_t i = 0; i < g_pSearchBoard->iRootMoveCount; i++) {
      const RootMove& q = g_pSearchBoard->pRootMoves->aEntries[i];
      if (q.uMove != r.uMove) continue;
      // A randomness of 50 shifts each score by -25 to +24: a plain 40 may come back as anything
      // from 15 to 64.
      EXPECT_GE(q.iScore, r.iScore - 25);
      EXPECT_LE(q.iScore, r.iScore + 24);
      differing += q.iScore != r.iScore;
    }
  }
  // The range checks alone would also pass if no score were shifted.
  EXPECT_GT(differing, 0);
  p = DefaultPersonality();
  EngineSetPersonality(nullptr, &p);
}

TEST(SearchDepthRules, NullMoveReductionsAndExtensions) {
  // Depths are in twelfths of a ply. Up to 72, six plies, a null move costs 24, and beyond that
  // 36.
  EXPECT_EQ(NullMoveReduction(72), 24);
  EXPECT_EQ(NullMoveReduction(73), 36);
  // Quiet move: one ply less; a check keeps the depth.
  EXPECT_EQ(ExtendedChildDepth(36, 0, 0, 0, 0, 0), 24);
  EXPECT_EQ(ExtendedChildDepth(36, 1, 0, 0, 0, 0), 36);
  // The single reply is searched 9 twelfths deeper, capped at the parent's depth.
  EXPECT_EQ(ExtendedChildDepth(36, 0, 1, 0, 0, 0), 33);
  EXPECT_EQ(ExtendedChildDepth(36, 1, 1, 0, 0, 0), 36);
  EXPECT_EQ(ExtendedChildDepth(36, 0, 0, 1, 0, 0), 33);
  // Recapture: 12 below two plies, 9 from there on.
  EXPECT_EQ(ExtendedChildDepth(24, 0, 0, 0, 1, 0), 24);
  // 48 - 12 = 36 is past two plies, so 9 is added. In the case before, 24 - 12 = 12 is not, and
  // gets 12.
  EXPECT_EQ(ExtendedChildDepth(48, 0, 0, 0, 1, 0), 45);
  EXPECT_EQ(ExtendedChildDepth(36, 0, 0, 0, 0, 1), 36);
  // Two equal recaptures in a row: the second gets no extension.
  const MoveWord first = MakeMoveWord(Sq("c3"), Sq("d5"), kWhiteKnight, kBlackKnight, 0);
  const MoveWord second = MakeMoveWord(Sq("f6"), Sq("d5"), kBlackKnight, kWhiteKnight, 0);
  const MoveWord third = MakeMoveWord(Sq("e4"), Sq("d5"), kWhitePawn, kBlackKnight, 0);
  EXPECT_EQ(QualifiesForRecapture(first, second, 0), 1);
  // 0x10 is the flag a ply gets when its move was extended as a recapture.
  EXPECT_EQ(QualifiesForRecapture(second, third, 0x10), 0);
  EXPECT_EQ(QualifiesForRecapture(second, third, 0), 1);
  // A queen for a pawn differs by more than 210.
  const MoveWord qxp = MakeMoveWord(Sq("d1"), Sq("d5"), kWhiteQueen, kBlackPawn, 0);
  const MoveWord pxq = MakeMoveWord(Sq("c6"), Sq("d5"), kBlackPawn, kWhiteQueen, 0);
  EXPECT_EQ(QualifiesForRecapture(qxp, pxq, 0), 0);
}

}  // namespace

namespace {

TEST_F(EngineControlTest, RootExtensionGivesChecksAndSeventhRankPushesAFullPly) {
  ASSERT_EQ(SetFen(board_, "4k3/8/8/8/8/8/1P4PR/4K3 w - -"), 0);
  EngineSetPosition(board_);
  EngineBoard* b = g_pSearchBoard;
  struct Case { const char* from; const char* to; int32_t ext; };
  const Case cases[] = {{"h2", "h8", 12}, {"h2", "h4", 0}, {"b2", "b3", 0}, {"e1", "d1", 0}};
  for (const Case& c : cases) {
    const MoveWord m = CreateMove(board_, Sq(c.from), Sq(c.to), 0);
    ASSERT_NE(m, 0u);
    DoMove(b, m);
    // The search sets the check flag of ply 1 after DoMove and before the extension is worked out,
    // so the test keeps that order.
    b->aInCheck[1] = IsSideInCheck(b, b->iSideToMove);
    EXPECT_EQ(RootMoveExtension(b, m), c.ext) << c.from << c.to;
    UndoMove(b, m);
  }
  ASSERT_EQ(SetFen(board_, "4k3/8/1P6/8/8/8/8/4K3 w - -"), 0);
  EngineSetPosition(board_);
  const MoveWord push = CreateMove(board_, Sq("b6"), Sq("b7"), 0);
  DoMove(b, push);
  // A pawn on b7 does not attack e8, so the 12 below comes from the seventh-rank push alone.
  b->aInCheck[1] = 0;
  EXPECT_EQ(RootMoveExtension(b, push), 12);
  UndoMove(b, push);
  // A one-ply search: the quiet root moves went straight into the capture search.
  ASSERT_EQ(SetFen(board_, "4k3/8/8/8/8/8/6P1/4K3 w - -"), 0);
  EngineSetLevel(0, 3600, 0, 1);
  EngineSetPosition(board_);
  Drive(1000);
  // Iteration 1 has depth 12: the root gets 12 + 3 = 15 and a root move without extension 12 - 9 =
  // 3, less than the 12 a full node needs.
  EXPECT_EQ(g_aiDepth[1], 3);
  EXPECT_EQ(g_aiDepth[0], 15);
}

}  // namespace

namespace {

TEST_F(EngineControlTest, FixedTimeSearchEndsOnTheClock) {
  ASSERT_EQ(SetFen(board_, kMiddlegames[0]), 0);
  EngineSetLevelFixedTime(1);   // 100 cs
  EngineSetPosition(board_);
  g_iEngineTimeMs = 50000;
  int32_t s = 0;
  int slices = 0, slicesPastTarget = 0;
  do {
    s = EngineSearch(s, 300, 0);
    // Each slice costs 50 ms, so the 1000 ms are used up after 20 slices, when the clock reads
    // 51000.
    g_iEngineTimeMs += 50;
    slices++;
    if (g_iEngineTimeMs >= 51000) slicesPastTarget++;
  } while (s > 0 && slices < 100000);
  EXPECT_EQ(g_iDoneCalls, 1);
  EXPECT_EQ(g_iTargetTime, 100);
  EXPECT_GE(slices, 20);             // it did not stop before its time
  // Some slices of delay are allowed because the clock is only looked at now and then, when the
  // node countdown runs out.
  EXPECT_LE(slicesPastTarget, 40);   // and stopped soon after it
  EXPECT_EQ(ValidMove(board_, g_uDone), 1);
  g_iEngineTimeMs = 0;
}

}  // namespace
