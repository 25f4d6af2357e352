// What a finished game leaves in the profiles.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/championship.h"
#include "game/game_session.h"
#include "game/human_player.h"
#include "game/statistics.h"
#include "game_test_util.h"
#include "test_texts.h"

namespace {

// Installed as the save file writer, so a save during a test reports success and touches no file.
bool NoWrite() { return true; }

// Gives each test a fresh save block with Ada in slot 1 at 1600 and Bob in slot 2 at 1400. Slot 0
// is the default profile, which has rules of its own.
struct StatisticsFixture : ::testing::Test {
    void SetUp() override {
        gametest::UseHeadless();
        LoadGameTexts();
        CreateSaveBlock();
        SaveBlockToHostOrder();
        SetSaveFileWriter(NoWrite);
        SetProfileManagerHooks({nullptr, nullptr, nullptr, nullptr});
        manager.reset(new ProfileManager());
        manager->SelectLastProfile();  // the default profile, slot 0
        ASSERT_EQ(manager->CreateProfile(String(u"Ada"), 1, String(), String()), kProfileOk);
        ASSERT_EQ(manager->CreateProfile(String(u"Bob"), 2, String(), String()), kProfileOk);
        // Names Ada explicitly, so slot 1 is current whatever the two creations left selected.
        manager->SelectProfile(String(u"Ada"));
        ASSERT_EQ(manager->GetCurrentSlot(), 1);
        g_pSaveBlock->profiles[1].iRating = 1600;
        g_pSaveBlock->profiles[2].iRating = 1400;
        session.reset(new GameSession(&settings));
    }
    // The writer is shared by the whole program, so it is reset here and not left behind for later
    // tests.
    void TearDown() override { SetSaveFileWriter(nullptr); }

    // Two humans: the current profile on the side the mode settings say,
    // the partner (when there is one) on the other.
    void StartVsHuman(bool currentWhite, bool partner) {
        // Has to come before GetPartnerSummary below. Without a partner the value stored in the
        // profile is left alone, so a test that wants none sets it to -1 itself.
        if (partner) manager->SetPartner(String(u"Bob"));
        settings.iGameMode = kGameModeVsHuman;
        settings.iWhiteType = settings.iBlackType = kPlayerHuman;
        // The player types must be set by now, since the casts below rely on both players being
        // HumanPlayer objects. Player 1 is white and player 0 is black.
        session->CreatePlayers();
        ProfileSummary me = manager->GetCurrentSummary();
        ProfileSummary other = manager->GetPartnerSummary();
        static_cast<HumanPlayer*>(session->GetPlayer(currentWhite ? 1 : 0))->SetIdentity(me);
        static_cast<HumanPlayer*>(session->GetPlayer(currentWhite ? 0 : 1))->SetIdentity(other);
        // This is a local copy: the side chosen here reaches the game through CaptureStart, and
        // the profile's stored mode settings keep their value.
        ModeSettings mode = manager->GetModeSettings(kGameModeVsHuman);
        mode.bHumanPlaysWhite = currentWhite ? 1 : 0;
        settings.CaptureStart(mode);
        session->clock.Start(0, false, true);
    }
    // Returns a reference into the live block, so tests use it both to prepare values and to read
    // what was recorded.
    ProfileRecord& P(int32_t slot) { return g_pSaveBlock->profiles[slot]; }

    // The session is built on the address of settings. Members are destroyed in reverse order, so
    // settings has to stay declared before it.
    GameSettings settings;
    std::unique_ptr<ProfileManager> manager;
    std::unique_ptr<GameSession> session;
};

}  // namespace

// Takes the winner from ResultWinner and checks that ResultForProfile agrees for both colours: one
// side's win is the other's loss, a draw is the same for both, and a code without a winner or draw
// gives no result to either.
TEST(Statistics, ResultForEitherSide) {
    for (int32_t code = 0; code <= 14; ++code) {
        int32_t w = ResultForProfile(code, true), b = ResultForProfile(code, false);
        switch (ResultWinner(code)) {
            case kWinnerWhite: EXPECT_EQ(w, kProfileWon); EXPECT_EQ(b, kProfileLost); break;
            case kWinnerBlack: EXPECT_EQ(w, kProfileLost); EXPECT_EQ(b, kProfileWon); break;
            case kWinnerDraw: EXPECT_EQ(w, kProfileDrawn); EXPECT_EQ(b, kProfileDrawn); break;
            default: EXPECT_EQ(w, kProfileNoResult); EXPECT_EQ(b, kProfileNoResult); break;
        }
    }
}

TEST_F(StatisticsFixture, TheCurrentProfilePlayingBlackAgainstItsPartnerGetsItsOwnResult) {
    StartVsHuman(false, true);
    EXPECT_FALSE(CurrentPlaysWhite(settings));
    RecordGameResult(*manager, *session, kResultBlackMates);  // Ada (black, 1600) beats Bob (1400)
    // Index 1 holds the counts for games between humans; the championship test below reads index
    // 3.
    EXPECT_EQ(P(1).totals[1].iWon, 1);
    EXPECT_EQ(P(1).totals2[1].iWon, 1);
    EXPECT_EQ(P(1).totals[1].iLost, 0);
    EXPECT_EQ(P(2).totals[1].iLost, 1);
    // Seven points pass from loser to winner: 1600 + 7 and 1400 - 7. Beating a weaker player earns
    // less than the 15 that the championship test expects against an equal one.
    EXPECT_EQ(P(1).iRating, 1607);
    EXPECT_EQ(P(2).iRating, 1393);
    EXPECT_EQ(P(1).iRatingChange, 7);
    EXPECT_EQ(P(1).iRatedGames, 1);
    EXPECT_EQ(P(2).iRatedGames, 1);
}

TEST_F(StatisticsFixture, WithoutAPartnerOnlyTheCurrentProfileCounts) {
    P(1).modeSettings[1].iPartner = -1;  // "none" as an older block may hold it
    // Copied after the partner is cleared but before the game starts, so starting a game must
    // leave the block unchanged too.
    SaveBlock before = *g_pSaveBlock;
    StartVsHuman(true, false);
    // A negative slot used as an index would write in front of profiles[0], which is the case this
    // test guards against.
    ASSERT_LT(manager->GetPartnerSlot(), 0);
    RecordGameResult(*manager, *session, kResultDrawAgreed);
    EXPECT_EQ(P(1).totals[1].iTied, 1);
    EXPECT_EQ(P(1).iRating, 1600);  // a draw changes no rating
    // Nothing else in the block moved: no count went to a slot before the first.
    P(1).totals[1] = before.profiles[1].totals[1];
    P(1).totals2[1] = before.profiles[1].totals2[1];
    P(1).iRatedGames = before.profiles[1].iRatedGames;
    // The fields a draw may change have been put back, so a byte that still differs was written by
    // mistake.
    EXPECT_EQ(std::memcmp(&before, g_pSaveBlock, sizeof before), 0);
}

// A loss on time still enters both players' totals here, but with time forfeit off neither the
// ratings nor the count of rated games may move.
TEST_F(StatisticsFixture, AGameWithoutTimeForfeitCountsButIsUnrated) {
    StartVsHuman(true, true);
    session->clock.SetTimeForfeit(false);
    RecordGameResult(*manager, *session, kResultWhiteTimeout);  // Ada (white) lost
    EXPECT_EQ(P(1).totals[1].iLost, 1);
    EXPECT_EQ(P(2).totals[1].iWon, 1);
    EXPECT_EQ(P(1).iRating, 1600);
    EXPECT_EQ(P(2).iRating, 1400);
    EXPECT_EQ(P(1).iRatedGames, 0);
}

TEST_F(StatisticsFixture, TheDefaultProfileCollectsNothingButItsPartnerDoes) {
    manager->SelectProfile(g_pTexts->Get(kTextDefaultProfileName));
    ASSERT_EQ(manager->GetCurrentSlot(), 0);
    // Read instead of assumed, because SetUp sets ratings for slots 1 and 2 only.
    int32_t rating = P(0).iRating;
    StartVsHuman(true, true);
    RecordGameResult(*manager, *session, kResultWhiteMates);
    EXPECT_EQ(P(0).totals[1].iWon, 0);
    EXPECT_EQ(P(0).iRating, rating);
    // Bob has black and is mated, so his loss counts although the current profile records nothing.
    EXPECT_EQ(P(2).totals[1].iLost, 1);
}

TEST_F(StatisticsFixture, AChampionshipWinCountsForTheLevelAndMovesTheLadder) {
    settings.iGameMode = kGameModeChampionship;
    settings.iWhiteType = kPlayerHuman;
    settings.iBlackType = kPlayerComputer;
    settings.opponent.record.iRating = 1600;
    session->CreatePlayers();
    static_cast<HumanPlayer*>(session->pWhitePlayer)->SetIdentity(manager->GetCurrentSummary());
    settings.CaptureStart(manager->GetModeSettings(kGameModeChampionship));
    session->clock.Start(0, false, true);
    P(1).championship.iLevel = 6;
    P(1).championship.iChosenSlot = 0;
    // Cleared first, so the outcome checked below can only come from this game.
    Ladder::ResetOutcome(manager->Ladder());
    RecordGameResult(*manager, *session, kResultBlackResigns);
    EXPECT_EQ(P(1).totals[3].iWon, 1);
    // The win is booked under level 6, where it was played, and only then does the level rise to
    // 7. The loss further down therefore lands in levelTotals[7].
    EXPECT_EQ(P(1).championship.levelTotals[6].iWon, 1);
    EXPECT_EQ(Ladder::GetOutcome(manager->Ladder()), kLadderClub1Won);
    EXPECT_EQ(P(1).championship.iLevel, 7);
    EXPECT_EQ(P(1).iRating, 1615);

    RecordGameResult(*manager, *session, kResultWhiteResigns);  // a loss leaves the ladder
    EXPECT_EQ(P(1).championship.levelTotals[7].iLost, 1);
    EXPECT_EQ(P(1).championship.iLevel, 7);
}
