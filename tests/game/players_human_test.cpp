// The human player's pen sequences: tap-tap, drag, drop off the board,
// promotion, and a suspended session.
#include <gtest/gtest.h>

#include <memory>

#include "game/game_session.h"
#include "game/human_player.h"
#include "game_harness.h"
#include "game_test_util.h"

namespace {

// Reads a two-character square name: "e2" becomes rank 1, file 4. The events below show squares as
// rank * 8 + file, so e2 is 12 and a7 is 48.
uint32_t Sq(const char* s) { return MakeSquare(s[1] - '1', s[0] - 'a'); }

// Both sides are human and share one session. settings is declared before session, so it outlives
// the session that was given its address.
struct HumanFixture : ::testing::Test {
    void SetUp() override {
        gametest::UseHeadless();
        settings.iWhiteType = kPlayerHuman;
        settings.iBlackType = kPlayerHuman;
        session.reset(new GameSession(&settings));
        session->AddListener(&heard);
        session->boardModel.ResetToStartPosition();
        session->CreatePlayers();
    }
    // The static_cast is unchecked. It holds because SetUp sets both types to kPlayerHuman before
    // CreatePlayers runs.
    HumanPlayer& White() { return *static_cast<HumanPlayer*>(session->pWhitePlayer); }
    HumanPlayer& Black() { return *static_cast<HumanPlayer*>(session->pBlackPlayer); }
    // The pen goes down and up on the same square, so a move needs two taps: one to select, one to
    // choose the target.
    void Tap(HumanPlayer& p, const char* square) {
        p.OnPenDown(session.get(), Sq(square));
        p.OnPenUp(session.get(), Sq(square));
    }
    // Two pen moves are sent, yet the tests expect a single "dragged" event per drag. The target
    // is a number rather than a name so that a test can pass kNoSquare.
    void Drag(HumanPlayer& p, const char* from, uint32_t to) {
        p.OnPenDown(session.get(), Sq(from));
        p.OnPenMove(Point{10, 10});
        p.OnPenMove(Point{20, 20});
        p.OnPenUp(session.get(), to);
    }
    GameSettings settings;
    std::unique_ptr<GameSession> session;
    harness::RecordingListener heard;
};

}  // namespace

TEST_F(HumanFixture, TapTapPlaysTheMove) {
    Tap(White(), "e2");
    EXPECT_EQ(White().uSelected, Sq("e2"));
    Tap(White(), "e4");
    EXPECT_EQ(heard.events, (std::vector<std::string>{"picked 12", "move", "selection-ended"}));
    EXPECT_EQ(session->boardModel.GetPiece(Sq("e4")), 0x11);
    EXPECT_EQ(White().uSelected, kNoSquare);
    EXPECT_EQ(White().uPenDown, kNoSquare);
}

TEST_F(HumanFixture, DragPlaysTheMoveAndReportsTheDrag) {
    Drag(White(), "g1", Sq("f3"));
    EXPECT_EQ(heard.events, (std::vector<std::string>{"picked 6", "dragged 6", "move", "selection-ended"}));
    EXPECT_EQ(session->boardModel.GetPiece(Sq("f3")), 0x12);
}

TEST_F(HumanFixture, DropOffTheBoardOrOnAnIllegalSquareIsRefused) {
    Drag(White(), "e2", kNoSquare);
    Drag(White(), "e2", Sq("e5"));
    Tap(White(), "e3");  // an empty square can be picked up ...
    Tap(White(), "e4");  // ... and the move from it is refused
    // The three refusals are the drop off the board, the drag to e5 and the tap pair e3-e4. Each
    // also ends its selection, so the next attempt starts with nothing picked up.
    EXPECT_EQ(heard.Count("illegal"), 3);
    EXPECT_EQ(heard.Count("move"), 0);
    EXPECT_EQ(heard.Count("selection-ended"), 3);
    EXPECT_EQ(session->boardModel.MoveNumber(), 0);
}

TEST_F(HumanFixture, APawnReachingTheLastRankAsksForThePiece) {
    session->boardModel.LoadFen("8/P7/6k1/8/8/8/7p/4K3 w - - 0 1");
    Drag(White(), "a7", Sq("a8"));
    // The promotion event carries the side, the origin and the target: a7 is 6 * 8 + 0 = 48 and a8
    // is 7 * 8 + 0 = 56. No "move" event comes with it.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"picked 48", "dragged 48", "promotion 1 48 56", "selection-ended"}));
    EXPECT_EQ(session->boardModel.MoveNumber(), 0);  // left to the promotion dialog

    // Black's pawn on its turn, by taps.
    uint32_t move = 0;
    // The pen sequence left the board unchanged, so the test builds the promotion itself and plays
    // it through the session. This hands the turn to Black, whose pawn needs it for the taps
    // below.
    session->boardModel.CreateMove(Sq("a7"), Sq("a8"), 4, &move);
    ASSERT_EQ(session->PlayMove(move), 1);
    heard.events.clear();
    Tap(Black(), "h2");
    Tap(Black(), "h1");
    EXPECT_EQ(heard.events, (std::vector<std::string>{"picked 15", "promotion 0 15 7", "selection-ended"}));
}

// White's pawn stands one step from the last rank, but the FEN gives Black the turn. The geometry
// alone must not raise the promotion event; the attempt ends as an ordinary illegal move.
TEST_F(HumanFixture, APromotionOutOfTurnIsNoPromotionAndIsRefused) {
    session->boardModel.LoadFen("4k3/P7/8/8/8/8/8/4K3 b - - 0 1");
    Tap(White(), "a7");
    Tap(White(), "a8");
    EXPECT_EQ(heard.events, (std::vector<std::string>{"picked 48", "illegal", "selection-ended"}));
}

TEST_F(HumanFixture, NothingHappensWhileTheSessionIsSuspended) {
    session->Suspend();
    // Clearing after Suspend keeps events from the suspension itself out of the check, so the list
    // holds only what the pen calls cause.
    heard.events.clear();
    Tap(White(), "e2");
    Drag(White(), "e2", Sq("e4"));
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(White().uSelected, kNoSquare);
    EXPECT_EQ(White().uPenDown, kNoSquare);
    EXPECT_EQ(session->boardModel.MoveNumber(), 0);
}

TEST_F(HumanFixture, IdentityGivesNameCountryIconAndRating) {
    ProfileSummary s;
    s.name = String(u"Ada");
    s.country = String(u"Wales");
    s.iIconId = 7;
    s.iRating = 1444;
    White().SetIdentity(s);
    EXPECT_TRUE(White().GetName() == u"Ada");
    EXPECT_TRUE(White().GetDescription() == u"Wales");
    EXPECT_EQ(White().GetPortrait().iSheet, PortraitCell::kProfileIcons);
    EXPECT_EQ(White().GetPortrait().iCell, 7);
    EXPECT_EQ(White().GetRating(), 1444);
}
