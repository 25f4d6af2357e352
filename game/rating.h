// The Elo-style rating rule.
#pragma once

#include <cstdint>

constexpr int32_t kRatingDifferenceCount = 50;
// Entry d: the rating difference at which the higher-rated player's
// expected score is 50 + d per cent.
extern const int32_t kRatingDifferences[kRatingDifferenceCount];

// Expected score in per cent of a player rated `own` against `opponent`.
int32_t ExpectedScore(int32_t own, int32_t opponent);
int32_t RatingFactor(int32_t own);
// score: 0 lost, 50 drawn, 100 won. The change truncates toward zero.
int32_t UpdateRating(int32_t own, int32_t opponent, int32_t score);

// The new rating of the winner (loser = 0) or the loser (loser = 1) of a
// game with result code `code`; in a draw both get white's update. Codes
// outside 1-13 give 0. Without time forfeit the own rating is returned.
int32_t RatingAfterGame(int32_t code, int32_t loser, int32_t whiteRating, int32_t blackRating, bool timeForfeit);
