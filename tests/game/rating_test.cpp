// The rating rule: table boundaries, K factors, truncation, and who gets
// which update for each result code.
#include <gtest/gtest.h>

#include "game/game_settings.h"
#include "game/rating.h"

// Differences up to 6 still count as even, and 7 is the first to give 51. A negative difference
// mirrors the positive one: -7 gives 100 - 51 = 49. The result stays between 1 and 99, however
// large the gap.
TEST(Rating, ExpectedScoreAtTheTableBoundaries) {
    struct Case {
        int32_t diff;
        int32_t expected;
    } cases[] = {
        {0, 50},    {6, 50},    {7, 51},   {-7, 49},  {13, 51},  {14, 52},  {192, 74}, {193, 75},
        {200, 75},  {-200, 25}, {201, 75}, {202, 76}, {676, 98}, {677, 99}, {5000, 99}, {-5000, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpectedScore(1500 + c.diff, 1500), c.expected) << c.diff;
    }
}

// Between 2000 and 2400 the factor is 130 - rating / 20 in whole numbers: 2019 / 20 is 100 and
// gives 30, 2020 / 20 is 101 and gives 29. Outside that range it stays at 30 or 10.
TEST(Rating, FactorByOwnRating) {
    EXPECT_EQ(RatingFactor(1999), 30);
    EXPECT_EQ(RatingFactor(2000), 30);  // 130 - 100
    EXPECT_EQ(RatingFactor(2019), 30);
    EXPECT_EQ(RatingFactor(2020), 29);
    EXPECT_EQ(RatingFactor(2200), 20);
    EXPECT_EQ(RatingFactor(2400), 10);
    EXPECT_EQ(RatingFactor(2401), 10);
    EXPECT_EQ(RatingFactor(3000), 10);
}

TEST(Rating, UpdatesAndTruncationTowardZero) {
    // The score is in percent, 100 for a win, 50 for a draw and 0 for a loss: 30 * (100 - 50) /
    // 100 = 15.
    EXPECT_EQ(UpdateRating(1500, 1500, 100), 1515);
    EXPECT_EQ(UpdateRating(1500, 1500, 0), 1485);
    EXPECT_EQ(UpdateRating(1600, 1400, 100), 1607);  // 30 * 25 / 100 = 7.5 -> 7
    EXPECT_EQ(UpdateRating(1400, 1600, 0), 1393);    // -7.5 -> -7, not -8
    EXPECT_EQ(UpdateRating(1400, 1600, 50), 1407);
    EXPECT_EQ(UpdateRating(1600, 1400, 50), 1593);   // -7.5 -> -7
    EXPECT_EQ(UpdateRating(2200, 2200, 100), 2210);  // K 20
    EXPECT_EQ(UpdateRating(2401, 2401, 0), 2396);    // K 10
}

TEST(Rating, WinnerAndLoserOfEachResult) {
    const int32_t white = 1600, black = 1400;
    for (int32_t code = kResultWhiteMates; code <= kResultMoveLimit; ++code) {
        SCOPED_TRACE(code);
        // The second argument selects the winner's new rating with 0 and the loser's with 1.
        int32_t winner = RatingAfterGame(code, 0, white, black, true);
        int32_t loser = RatingAfterGame(code, 1, white, black, true);
        switch (ResultWinner(code)) {
            case kWinnerWhite:
                EXPECT_EQ(winner, 1607);
                EXPECT_EQ(loser, 1393);
                break;
            case kWinnerBlack:
                EXPECT_EQ(winner, 1422);  // 1400 + 30 * 75 / 100
                EXPECT_EQ(loser, 1578);
                break;
            default:
                // In a draw both calls return White's update: 30 * (50 - 75) / 100 = -7.5, cut to
                // -7.
                EXPECT_EQ(winner, 1593);
                EXPECT_EQ(loser, 1593);
                break;
        }
        // Without time forfeit the game is unrated.
        EXPECT_EQ(RatingAfterGame(code, 0, white, black, false),
                  ResultWinner(code) == kWinnerBlack ? black : white);
    }
    // Codes 0 and 15 are no game results, and the rating returned is 0 rather than an unchanged
    // one.
    EXPECT_EQ(RatingAfterGame(0, 0, white, black, true), 0);
    EXPECT_EQ(RatingAfterGame(15, 1, white, black, true), 0);
}
