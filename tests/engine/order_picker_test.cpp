/*
 * Checks the staged move picker, the pseudo-legality test for stored moves, and the killer and
 * history updates. The fixture writes a ply's inputs (check flag, hash move, killers, list start,
 * previous move) straight into the board, then draws moves until the picker returns 0. The result
 * is compared with what the generators produce for the same position. The history table is a
 * global shared between tests, so those that read it clear it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "engine/order.h"
#include "engine/search.h"
#include "engine/text.h"
#include "search_fixture.h"

namespace {

class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineForTest();
    board_ = NewBoard();
  }
  void TearDown() override { DeleteBoard(board_); }

  // Runs the picker of ply 1 to its end.
  std::vector<MoveWord> Pick(MoveWord hash, MoveWord older, MoveWord newest) {
    const int ply = 1;
    board_->aInCheck[ply] = IsSideInCheck(board_, board_->iSideToMove);
    board_->aHashMove[ply] = static_cast<int32_t>(hash);
    // Slot 0 holds the older killer and slot 1 the newest, the same layout that
    // UpdateKillersAndHistory is tested for below.
    board_->aKillers[ply][0] = older;
    board_->aKillers[ply][1] = newest;
    board_->aPlyListStart[ply] = 0;
    // A zero previous move keeps the recapture bonus out of the capture scores.
    board_->aPlyMove[0] = 0;
    std::vector<MoveWord> out;
    for (MoveWord m = PickFirstMove(board_, ply); m; m = PickNextMove(board_, ply)) {
      out.push_back(m);
      // Stops a picker that never returns 0; the comparison with the generated list then fails
      // instead of the test hanging.
      if (out.size() > 600) break;
    }
    return out;
  }

  std::vector<MoveWord> Generated() {
    MoveWord list[kMaxMoves];
    int32_t n;
    // A side in check is served from the evasion generators, so the reference list has to make the
    // same choice as the picker.
    if (IsSideInCheck(board_, board_->iSideToMove)) {
      n = board_->iSideToMove ? GenerateBlackEvasions(board_, list) : GenerateWhiteEvasions(board_, list);
    } else {
      n = GenerateAllMoves(board_, list);
    }
    return std::vector<MoveWord>(list, list + n);
  }

  EngineBoard* board_ = nullptr;
};

// Stored moves may be empty, valid here, or left over from another position, and none of these may
// add, drop or repeat a move. The random generator has a fixed seed, so a failure can be repeated.
TEST_F(PickerTest, EveryGeneratedMoveExactlyOnceWhateverTheStoredMoves) {
  TestRng rng(777);
  std::vector<MoveWord> pool;   // moves of other positions, as stale killers and hash moves
  int positions = 0;
  for (int game = 0; game < 60; game++) {
    RandomGame(board_, rng, 2 + static_cast<int>(rng.Next() % 90));
    // A position that is not over has legal moves, so the pool is filled before choose() takes a
    // remainder by its size.
    if (IsGameOver(board_)) continue;
    std::vector<MoveWord> gen = Generated();
    std::vector<MoveWord> legal = LegalMoves(board_);
    for (MoveWord m : legal) pool.push_back(m);
    for (int trial = 0; trial < 6; trial++) {
      auto choose = [&]() -> MoveWord {
        // One draw in four gives no move, one in four a move of this position, and half come from
        // the pool, where most are stale.
        switch (rng.Next() % 4) {
          case 0: return 0;
          case 1: return gen.empty() ? 0 : gen[rng.Next() % gen.size()];
          default: return pool[rng.Next() % pool.size()];
        }
      };
      MoveWord hash = choose(), older = choose(), newest = choose();
      // The first trial puts one move in all three roles; it must still come out once.
      if (trial == 0 && !gen.empty()) older = newest = hash = gen[0];
      std::vector<MoveWord> got = Pick(hash, older, newest);
      std::vector<MoveWord> a = got, b = gen;
      // Sorting removes the order but keeps repeats, so a move handed out twice still makes the
      // lists differ.
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      ASSERT_EQ(a, b) << "position " << positions << " hash " << MoveToText(hash);
      // The hash move has to come first only if it belongs to this position and the side is not in
      // check; evasions are not held to that.
      if (hash && std::find(gen.begin(), gen.end(), hash) != gen.end() && !board_->aInCheck[1]) {
        EXPECT_EQ(got.front(), hash);
      }
    }
    positions++;
  }
  EXPECT_GT(positions, 40);
}

TEST_F(PickerTest, SingleEvasionIsFlaggedAndHandedOut) {
  // Black king h8, white rook checks on the eighth rank; only Kh7 remains.
  ASSERT_EQ(SetFen(board_, "R6k/8/5K2/8/8/8/8/8 b - -"), 0);
  std::vector<MoveWord> gen = Generated();
  ASSERT_EQ(gen.size(), 1u);
  board_->aInCheck[1] = 1;
  board_->aHashMove[1] = 0;
  board_->aPlyListStart[1] = 0;
  MoveWord m = PickFirstMove(board_, 1);
  EXPECT_EQ(m, gen[0]);
  // The flag is up while the only evasion is handed out, and the next pick, which finds nothing,
  // takes it down again.
  EXPECT_EQ(board_->bSingleReply, 1);
  EXPECT_EQ(PickNextMove(board_, 1), 0u);
  EXPECT_EQ(board_->bSingleReply, 0);
}

TEST_F(PickerTest, CheckmatedSideGetsNoMove) {
  ASSERT_EQ(SetFen(board_, "R5k1/5ppp/8/8/8/8/8/6K1 b - -"), 0);
  board_->aInCheck[1] = 1;
  board_->aHashMove[1] = 0;
  board_->aPlyListStart[1] = 0;
  EXPECT_EQ(PickFirstMove(board_, 1), 0u);
}

TEST_F(PickerTest, StageOrder) {
  // White: a good capture (pawn takes knight), a losing one (queen takes a
  // defended pawn), quiet moves; killers among the quiet moves.
  ASSERT_EQ(SetFen(board_, "4k3/8/2p5/3p1n2/4P3/8/8/3QK3 w - -"), 0);
  const MoveWord good = CreateMove(board_, Sq("e4"), Sq("f5"), 0);
  const MoveWord bad = CreateMove(board_, Sq("d1"), Sq("d5"), 0);
  const MoveWord equal = CreateMove(board_, Sq("e4"), Sq("d5"), 0);
  const MoveWord killer = CreateMove(board_, Sq("d1"), Sq("a4"), 0);
  const MoveWord older = CreateMove(board_, Sq("e1"), Sq("f2"), 0);
  const MoveWord hash = CreateMove(board_, Sq("d1"), Sq("h5"), 0);
  ASSERT_TRUE(good && bad && equal && killer && older && hash);
  // The expected stages are hash move, winning and then equal captures, newest killer, older
  // killer, remaining quiet moves, and the losing capture at the very end.
  std::vector<MoveWord> got = Pick(hash, older, killer);
  ASSERT_GE(got.size(), 8u);
  EXPECT_EQ(got[0], hash);
  EXPECT_EQ(got[1], good);
  EXPECT_EQ(got[2], equal);
  EXPECT_EQ(got[3], killer);
  EXPECT_EQ(got[4], older);
  EXPECT_EQ(got.back(), bad);
}

TEST_F(PickerTest, KillerOnAnOccupiedSquareIsSkipped) {
  ASSERT_EQ(SetFen(board_, "4k3/8/8/8/8/8/4n3/R3K3 w - -"), 0);
  // A stale killer Ra1-a2 is fine; a stale Ke1-e2 "quiet" word now meets the knight.
  MoveWord stale = EncodeQuietMove(kWhiteKing, Sq("e1"), Sq("e2"));
  std::vector<MoveWord> got = Pick(0, 0, stale);
  // The king may still capture on e2, but that word also carries the captured knight and so
  // differs from the stale quiet word.
  EXPECT_EQ(std::count(got.begin(), got.end(), stale), 0);
}

TEST_F(PickerTest, PseudoLegalStoredMoves) {
  ASSERT_EQ(SetFen(board_, "r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6"), 0);
  // A killer of the other side (met below a null move) is not ours to play.
  EXPECT_EQ(IsPseudoLegal(board_, EncodeQuietMove(kBlackRook, Sq("a8"), Sq("b8"))), 0);
  EXPECT_EQ(IsPseudoLegal(board_, kWhiteCastleKingSide), 1);
  EXPECT_EQ(IsPseudoLegal(board_, kWhiteCastleQueenSide), 1);
  EXPECT_EQ(IsPseudoLegal(board_, CreateMove(board_, Sq("e5"), Sq("d6"), 0)), 1);
  EXPECT_EQ(IsPseudoLegal(board_, EncodeQuietMove(kWhiteRook, Sq("a1"), Sq("a8"))), 0);   // a8 holds a rook
  EXPECT_EQ(IsPseudoLegal(board_, EncodeQuietMove(kWhiteKnight, Sq("b1"), Sq("c3"))), 0); // no knight there
  EXPECT_EQ(IsPseudoLegal(board_, EncodeQuietMove(kWhiteRook, Sq("h1"), Sq("h8"))), 0);
  ASSERT_EQ(SetFen(board_, "r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq -"), 0);
  // The rook on f2 attacks f1: king-side castling passes an attacked square.
  EXPECT_EQ(IsPseudoLegal(board_, kWhiteCastleKingSide), 0);
  EXPECT_EQ(IsPseudoLegal(board_, kWhiteCastleQueenSide), 1);
}

}  // namespace

namespace {

TEST_F(PickerTest, RecaptureBonusNeedsAPreviousPly) {
  ASSERT_EQ(SetFen(board_, "4k3/8/8/4r3/8/8/1B6/4K3 w - -"), 0);
  const MoveWord bxe5 = CreateMove(board_, Sq("b2"), Sq("e5"), 0);   // 500 - 300
  ASSERT_NE(bxe5, 0u);
  // This word ends on e5, the square bxe5 captures on, so as the previous move it turns bxe5 into
  // a recapture.
  const MoveWord rookToE5 = MakeMoveWord(Sq("e6"), Sq("e5"), kBlackRook, 0, 0);
  auto scoreOf = [&](int ply) {
    // The rook on e5 attacks the king on e1, but the flag is cleared so that the picker goes
    // through its capture stage, whose scores are wanted here.
    board_->aInCheck[ply] = 0;
    board_->aHashMove[ply] = 0;
    board_->aPlyListStart[ply] = 0;
    board_->aPicker[0].pBase = board_->aMoveStack;
    EXPECT_EQ(PickFirstMove(board_, ply), bxe5);   // the captures are scored and sorted now
    return board_->aSortScores[0];
  };
  // The root has no previous move, whatever lies in memory before the ply arrays.
  board_->aHashMove[kMaxPly - 1] = static_cast<int32_t>(rookToE5);
  EXPECT_EQ(scoreOf(0), 200);
  board_->aPlyMove[0] = static_cast<int32_t>(rookToE5);
  // A recapture on the square just entered adds 75 to the exchange value: 200 + 75 = 275.
  EXPECT_EQ(scoreOf(1), 275);
  // A previous move to another square earns no bonus, so the score falls back to 200.
  board_->aPlyMove[0] = 0x2200031C;
  EXPECT_EQ(scoreOf(1), 200);
}

TEST(HistoryCounters, Saturate) {
  ClearHistory();
  const MoveWord m = 0x2200031C;
  for (int i = 0; i < 5000; i++) AddHistory(m, 768);
  // Each call adds the square of its weight. 768 * 768 is 589824, and 5000 of these would pass
  // INT32_MAX after 3641 calls, so the counter must stop there instead of wrapping negative.
  EXPECT_EQ(g_aiHistory[0x11 / 2][28], INT32_MAX);
  ClearHistory();
  AddHistory(m, 24);
  EXPECT_EQ(g_aiHistory[0x11 / 2][28], 576);
}

TEST_F(PickerTest, KillersAndHistoryFollowQuietCutoffsOnly) {
  board_->aInCheck[3] = 0;
  board_->aKillers[3][0] = board_->aKillers[3][1] = 0;
  ClearHistory();
  const MoveWord quiet = 0x2200031C;
  const MoveWord other = 0x2200030C;
  const MoveWord capture = MakeMoveWord(Sq("e4"), Sq("d5"), kWhitePawn, kBlackPawn, 0);
  UpdateKillersAndHistory(board_, quiet, 36, 3);
  UpdateKillersAndHistory(board_, quiet, 36, 3);
  EXPECT_EQ(board_->aKillers[3][1], quiet);
  // Storing the same killer twice must not push it into both slots, which would waste the second
  // one.
  EXPECT_EQ(board_->aKillers[3][0], 0u);
  UpdateKillersAndHistory(board_, other, 12, 3);
  EXPECT_EQ(board_->aKillers[3][1], other);
  EXPECT_EQ(board_->aKillers[3][0], quiet);
  UpdateKillersAndHistory(board_, capture, 12, 3);
  EXPECT_EQ(board_->aKillers[3][1], other);
  // Only the two quiet calls with weight 36 reach this counter: 2 * 1296 = 2592.
  EXPECT_EQ(g_aiHistory[0x11 / 2][28], 2 * 36 * 36);
  board_->aInCheck[3] = 1;
  UpdateKillersAndHistory(board_, quiet, 12, 3);
  // A cutoff by an evasion leaves the killers as they were.
  EXPECT_EQ(board_->aKillers[3][1], other);
}

}  // namespace
