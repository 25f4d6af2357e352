/*
 * Works out a player's new rating after a game: the result code picks the player and the score,
 * the table gives the expected score, and the difference between them moves the rating.
 */
#include "game/rating.h"

#include "game/game_settings.h"

const int32_t kRatingDifferences[kRatingDifferenceCount] = {
    0,   7,   14,  21,  29,  36,  43,  50,  57,  65,  72,  80,  87,  95,  102, 110, 117,
    125, 133, 141, 149, 158, 166, 175, 184, 193, 202, 211, 220, 230, 240, 251, 262, 273,
    284, 296, 309, 322, 335, 351, 366, 383, 401, 422, 444, 470, 501, 538, 589, 677,
};

int32_t ExpectedScore(int32_t own, int32_t opponent) {
    int64_t diff = static_cast<int64_t>(own) - opponent;
    int64_t distance = diff < 0 ? -diff : diff;
    // Searches down from the top entry to the last one not above the distance: a lead of 100 stops
    // at entry 13 (95), giving 63 per cent, while the opponent gets 37.
    int32_t d = kRatingDifferenceCount - 1;
    while (d > 0 && distance < kRatingDifferences[d]) --d;
    return diff >= 0 ? 50 + d : 50 - d;
}

int32_t RatingFactor(int32_t own) {
    if (own < 2000) return 30;
    if (own > 2400) return 10;
    // Meets both fixed values at the edges: 30 at 2000, 20 at 2200, 10 at 2400.
    return 130 - own / 20;
}

int32_t UpdateRating(int32_t own, int32_t opponent, int32_t score) {
    int32_t expected = ExpectedScore(own, opponent);
    // A 1300 player beating a 1200 one gains 30 * (100 - 63) / 100 = 11 points.
    return own + RatingFactor(own) * (score - expected) / 100;
}

int32_t RatingAfterGame(int32_t code, int32_t loser, int32_t whiteRating, int32_t blackRating, bool timeForfeit) {
    if (code < kResultWhiteMates || code > kResultMoveLimit) return 0;
    int32_t winner = ResultWinner(code);
    if (winner == kWinnerDraw) return timeForfeit ? UpdateRating(whiteRating, blackRating, 50) : whiteRating;
    if (winner == kWinnerBlack) {
        if (loser == 0) return timeForfeit ? UpdateRating(blackRating, whiteRating, 100) : blackRating;
        return timeForfeit ? UpdateRating(whiteRating, blackRating, 0) : whiteRating;
    }
    if (loser == 0) return timeForfeit ? UpdateRating(whiteRating, blackRating, 100) : whiteRating;
    return timeForfeit ? UpdateRating(blackRating, whiteRating, 0) : blackRating;
}
