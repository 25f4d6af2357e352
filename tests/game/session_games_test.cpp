// Whole games through the session: computer against computer, frame by
// frame on the virtual clock, every move checked against a board of our own.
#include <gtest/gtest.h>

#include <vector>

#include "game/board_model.h"
#include "game/game_session.h"
#include "game_harness.h"
#include "port/device/device.h"

namespace {

struct Strength {
    int16_t nodeHundreds;
    int16_t depth;
    int16_t randomness;
};

// Replays what the listener heard on a board of our own: every move legal,
// heard once and in order, and its flags as the board says they must be.
void CheckHeardMoves(const harness::RecordingListener& heard, BoardModel& finalBoard) {
    BoardModel shadow;
    shadow.ResetToStartPosition();
    for (size_t i = 0; i < heard.moves.size(); ++i) {
        uint32_t move = heard.moves[i].uMove;
        SCOPED_TRACE("ply " + std::to_string(i + 1));
        ASSERT_TRUE(shadow.IsValidMove(move));
        uint32_t from = move >> 6 & 63, to = move & 63;
        int32_t piece = shadow.GetPiece(from);
        bool capture = shadow.GetPiece(to) != 0 ||
                       ((piece & 15) == 1 && (from & 7) != (to & 7));  // en passant
        bool castling = (piece & 15) == 6 && ((from & 7) > (to & 7) ? (from & 7) - (to & 7) : (to & 7) - (from & 7)) == 2;
        shadow.MakeMove(move);
        uint8_t want = (capture ? kMoveFlagCapture : 0) | (castling ? kMoveFlagCastling : 0) |
                       (shadow.InCheck() ? kMoveFlagCheck : 0);
        EXPECT_EQ(heard.moves[i].uFlags, want);
    }
    EXPECT_EQ(shadow.MoveNumber(), finalBoard.MoveNumber());
    for (uint32_t sq = 0; sq < 64; ++sq) ASSERT_EQ(shadow.GetPiece(sq), finalBoard.GetPiece(sq)) << sq;
}

}  // namespace

TEST(SessionGames, ComputerAgainstComputerEndsWithALegalResult) {
    const Strength strengths[] = {{1, 1, 40}, {2, 2, 20}, {5, 3, 10}};
    int32_t decided = 0;
    for (const Strength& w : strengths) {
        for (const Strength& b : strengths) {
            harness::GameHarness h(kPlayerComputer, kPlayerComputer);
            h.white = harness::MakeOpponent(w.nodeHundreds, w.depth, w.randomness);
            h.black = harness::MakeOpponent(b.nodeHundreds, b.depth, b.randomness);
            h.NewGame();
            harness::GameEnd end = h.Play(160);
            SCOPED_TRACE("white " + std::to_string(w.nodeHundreds) + " black " + std::to_string(b.nodeHundreds));
            ASSERT_GE(end.iCode, kResultWhiteMates);
            ASSERT_LE(end.iCode, kResultDrawAgreed);
            if (!end.bCapped) {
                // The move road told the state machine exactly once, with the
                // board's own verdict.
                ASSERT_EQ(h.gameOverCodes.size(), 1u);
                EXPECT_EQ(end.iCode, h.session->boardModel.GameOverCode());
                EXPECT_LE(end.iCode, kResultKingsOnly);
                ++decided;
            } else {
                EXPECT_TRUE(h.gameOverCodes.empty());
            }
            std::printf("white %d black %d: code %d after %d plies\n", w.nodeHundreds, b.nodeHundreds, end.iCode, end.iPlies);
            EXPECT_EQ(static_cast<int32_t>(h.listener.moves.size()), end.iPlies);
            CheckHeardMoves(h.listener, h.session->boardModel);
        }
    }
    std::printf("%d of 9 games ended on the board\n", decided);
}

TEST(SessionGames, MateFromASetPositionReachesTheStateMachineWithItsCode) {
    // White mates in one (Qh5xf7 or Qxf7): a two-ply search finds it.
    harness::GameHarness h(kPlayerComputer, kPlayerHuman);
    h.white = harness::MakeOpponent(50, 3);
    h.NewGame("r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4");
    harness::GameEnd end = h.Play(1, 5000);
    ASSERT_FALSE(end.bCapped);
    EXPECT_EQ(end.iCode, kResultWhiteMates);
    ASSERT_EQ(h.listener.moves.size(), 1u);
    EXPECT_EQ(h.listener.moves[0].uFlags, kMoveFlagCapture | kMoveFlagCheck);
}

namespace {

// The strongest club opponent's personality (the last line of the club
// table), pondering on the opponent's time; no book and no coach analysis,
// which need the pack.
LoadedOpponent StrongestPonderer() {
    LoadedOpponent o = harness::MakeOpponent(3001, 10, 24);
    for (PersonalityBlock* b : {&o.record.upper, &o.record.middle, &o.record.lower}) {
        b->iKingSafety = 4;
        b->iContempt = 25;
        b->iSeconds = 6;
    }
    o.record.middle.bFlag = 1;
    o.record.iThinkDelayMs = 508;
    o.record.iRating = 2300;
    return o;
}

// A weak human: the first legal move in square order, from a square that
// turns with the ply so the pieces do not just shuffle.
uint32_t FirstLegalMove(BoardModel& board, int32_t ply) {
    for (int32_t i = 0; i < 64; ++i) {
        uint32_t from = static_cast<uint32_t>((i + ply * 5) & 63);
        for (uint32_t to = 0; to < 64; ++to) {
            uint32_t move = 0;
            board.CreateMove(from, to, 0, &move);
            if (move == 0) board.CreateMove(from, to, 4, &move);
            if (move != 0) return move;
        }
    }
    return 0;
}

}  // namespace

TEST(SessionGames, APonderingOpponentOfTheStrongestClubFinishesItsGame) {
    // The human thinks for a second of frames on each move while the
    // computer ponders; every ponder slice must end within its frame.
    harness::GameHarness h(kPlayerComputer, kPlayerHuman);
    h.white = StrongestPonderer();
    h.NewGame(nullptr, 1);  // five minutes each
    int32_t ponderFrames = 0;
    int32_t frames = 0;
    while (h.gameOverCodes.empty() && h.session->boardModel.MoveNumber() < 200 && frames < 20000) {
        BoardModel& board = h.session->boardModel;
        if (board.IsBlackToMove()) {
            for (int32_t i = 0; i < 30; ++i) {
                h.Frame();
                ++frames;
                if (h.controller->iSearchState > 0 && h.controller->bPondering) ++ponderFrames;
            }
            ASSERT_EQ(h.session->PlayMove(FirstLegalMove(board, board.MoveNumber())), 1);
        } else {
            h.Frame();
            ++frames;
        }
    }
    ASSERT_EQ(h.gameOverCodes.size(), 1u) << "after " << h.session->boardModel.MoveNumber() << " plies";
    EXPECT_EQ(h.gameOverCodes[0], kResultWhiteMates);
    EXPECT_GT(ponderFrames, 0);
    CheckHeardMoves(h.listener, h.session->boardModel);
}

TEST(SessionGames, AFixedTimeLevelFinishesTheSameGameEveryTime) {
    // Moves 0 in the personality: a fixed time per move and no node budget,
    // so each search ends on the engine clock alone.
    auto play = [](std::vector<uint32_t>* moves, uint32_t* endTick) {
        harness::GameHarness h(kPlayerComputer, kPlayerComputer);
        h.white = harness::MakeOpponent(0, 10);
        h.black = harness::MakeOpponent(0, 10);
        for (LoadedOpponent* o : {&h.white, &h.black})
            for (PersonalityBlock* b : {&o->record.upper, &o->record.middle, &o->record.lower}) b->iSeconds = 1;
        ASSERT_TRUE(h.session->boardModel.LoadFen("8/8/8/4k3/8/8/8/3QK3 w - - 0 1"));  // not the start position
        h.NewGame("8/8/8/4k3/8/8/8/3QK3 w - - 0 1");
        harness::GameEnd end = h.Play(120, 100000);
        ASSERT_FALSE(end.bCapped);
        ASSERT_EQ(h.gameOverCodes.size(), 1u);
        EXPECT_EQ(end.iCode, kResultWhiteMates);
        EXPECT_GE(h.session->clock.iElapsedMs, 1000 * end.iPlies / 2);  // a second a move, at least
        for (const harness::MoveHeard& m : h.listener.moves) moves->push_back(m.uMove);
        *endTick = HeadlessTickCount();
    };
    std::vector<uint32_t> first, second;
    uint32_t firstTick = 0, secondTick = 0;
    play(&first, &firstTick);
    play(&second, &secondTick);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstTick, secondTick);
}
