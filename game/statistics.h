// What a finished game leaves in the profiles: won, lost and drawn counts,
// the ratings and the championship ladder.
#pragma once

#include <cstdint>

#include "game/profile_manager.h"

class GameSession;
class GameSettings;

enum ProfileResult : int32_t { kProfileWon = 0, kProfileLost = 1, kProfileDrawn = 2, kProfileNoResult = 3 };

// The default profile (named by text #224) collects no statistics.
bool IsDefaultProfile(ProfileManager& manager);

// Whether the current profile played white, as captured when the game
// started (GameSettings::CaptureStart).
bool CurrentPlaysWhite(const GameSettings& settings);
int32_t ResultForProfile(int32_t code, bool currentPlaysWhite);

// Reads both players' ratings and the clock's time-forfeit switch.
int32_t RatingAfterGame(GameSession& session, int32_t code, int32_t loser);

void CountWin(ProfileManager& manager, int32_t slot, int32_t mode, bool rated);
void CountLoss(ProfileManager& manager, int32_t slot, int32_t mode, bool rated);
void CountDraw(ProfileManager& manager, int32_t slot, int32_t mode, bool rated);

// Counts the game for the current profile (and the vs-human partner, when
// there is one), updates the ratings and, in a championship game won,
// the ladder.
void RecordGameResult(ProfileManager& manager, GameSession& session, int32_t code);

GameTotals GetCurrentTotals(ProfileManager& manager);
