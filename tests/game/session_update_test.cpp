// The per-frame hand-over of the turn, and the start settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_session.h"
#include "game/players.h"
#include "game_test_util.h"

namespace {

// Logs its updates; plays `move` on its first turn when given one.
struct FakePlayer : Player {
    // A player that does nothing by itself: the shared log shows in which order the session calls
    // the two sides, and whether it told each one that it was on turn.
    FakePlayer(uint8_t side, GameSession* s, std::vector<std::string>* log) : Player(side, s), log(log) {}
    void Update(bool mine) override {
        log->push_back(std::string(bSide ? "white" : "black") + (mine ? " turn" : " wait"));
        if (mine && move) {
            uint32_t m = move;
            // The move is cleared before it is played, so it is played once and a later turn finds
            // nothing to play. PlayMove runs inside Update, so whatever it triggers is logged
            // before this call returns.
            move = 0;
            pSession->PlayMove(m);
        }
    }
    void OnOpponentMoved(uint32_t) override { log->push_back(std::string(bSide ? "white" : "black") + " told"); }
    String GetName() override { return String(); }
    String GetDescription() override { return String(); }
    PortraitCell GetPortrait() override { return PortraitCell{PortraitCell::kNone, 0}; }
    int32_t GetRating() override { return 0; }
    std::vector<std::string>* log;
    uint32_t move = 0;
};

}  // namespace

// Each frame updates the side to move first, then the other. The session must look at the board
// again after the first call, because that call may have made a move.
TEST(SessionUpdate, ThePlayerToMoveGoesFirstAndAMoverWaitsAtOnce) {
    gametest::UseHeadless();
    GameSettings settings;
    GameSession session(&settings);
    std::vector<std::string> log;
    auto* white = new FakePlayer(1, &session, &log);
    auto* black = new FakePlayer(0, &session, &log);
    session.pWhitePlayer = white;
    session.pBlackPlayer = black;
    session.boardModel.ResetToStartPosition();
    session.clock.Start(1, false, false);

    session.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"white turn", "black wait"}));
    log.clear();
    // Writes e2e4 (12 to 28) straight into white's pending move, which its next turn will play.
    session.boardModel.CreateMove(12, 28, 0, &white->move);
    session.Update();  // white moves inside its turn; then it waits for black
    // Black is told from within white's own update. Since the turn has passed by then, white gets
    // the waiting call and black has to wait for the next frame for its first turn.
    EXPECT_EQ(log, (std::vector<std::string>{"white turn", "black told", "white wait"}));
    log.clear();
    session.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"black turn", "white wait"}));

    // Suspended: nobody plays and the clock stands.
    log.clear();
    session.Suspend();
    // Read after Suspend, so the 5000 ms that follow fall entirely into the pause.
    int32_t elapsed = session.clock.iElapsedMs;
    HeadlessAdvanceTime(5000);
    session.Update();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(session.clock.iElapsedMs, elapsed);
    session.Resume();
    session.Update();
    EXPECT_EQ(session.clock.iElapsedMs, elapsed);  // the pause is charged to nobody
    EXPECT_EQ(log.size(), 2u);
    // Once resumed, time counts in full again: 1000 ms on the device add exactly 1000 to the
    // clock.
    HeadlessAdvanceTime(1000);
    session.Update();
    EXPECT_EQ(session.clock.iElapsedMs, elapsed + 1000);
}

// In a new game against the computer the current profile has the human's side, whatever
// bHumanPlaysWhite says. With two humans, or in a continued game, bHumanPlaysWhite decides. The
// saved row with a human as white and the flag 0 gives 0, where the player types alone would give
// 1.
TEST(SessionUpdate, TheCurrentProfilesSideComesFromTheStartSettings) {
    struct Case {
        int32_t white, black;
        uint8_t fromSaved;
        int16_t humanPlaysWhite;
        uint8_t want;
    } cases[] = {
        {kPlayerHuman, kPlayerComputer, 0, 1, 1},    {kPlayerComputer, kPlayerHuman, 0, 0, 0},
        {kPlayerComputer, kPlayerHuman, 0, 1, 0},    // the player types decide against a computer
        {kPlayerHuman, kPlayerHuman, 0, 1, 1},       {kPlayerHuman, kPlayerHuman, 0, 0, 0},
        {kPlayerHuman, kPlayerComputer, 1, 0, 0},    // a continued game: its own settings
        {kPlayerComputer, kPlayerHuman, 1, 1, 1},
    };
    for (const Case& c : cases) {
        GameSettings s;
        s.iWhiteType = c.white;
        s.iBlackType = c.black;
        s.bFromSavedGame = c.fromSaved;
        ModeSettings mode;
        mode.SetDefault();
        mode.bHumanPlaysWhite = c.humanPlaysWhite;
        // Differs from the default of 3 checked below, so finding 1 after CaptureStart shows that
        // the mode settings were really taken over.
        mode.iCoachLevel = 1;
        s.CaptureStart(mode);
        EXPECT_EQ(s.bCurrentPlaysWhite, c.want) << c.white << c.black << int(c.fromSaved) << c.humanPlaysWhite;
        EXPECT_EQ(s.modeSettings.iCoachLevel, 1);
    }
    GameSettings fresh;
    EXPECT_EQ(fresh.iAnimationTime, 10);
    // The sum stands for four checks at once: with flags of 0 or 1 it is 4 only when all are on.
    EXPECT_EQ(fresh.bShowLastMove + fresh.bShowLegalTargets + fresh.bShowSelection + fresh.bShowCheck, 4);
    EXPECT_EQ(fresh.iGameMode, kGameModeVsComputer);
    EXPECT_EQ(fresh.modeSettings.iCoachLevel, 3);
}
