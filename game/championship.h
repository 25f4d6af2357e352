// The championship ladder: three clubs of seven rounds each (level L: club
// L / 7, round L % 7; round 6 is the club's final). Its state lives in the
// current profile's ChampionshipRecord; these rules work on the ladder
// the profile manager holds.
#pragma once

#include <cstdint>

#include "game/profile_manager.h"

enum LadderOutcome : int32_t {
    kLadderNoAdvance = 1,
    kLadderRoundComplete = 2,
    kLadderClub1Won = 3,
    kLadderClub2Won = 4,
    kLadderClub3Won = 5,
};

constexpr int32_t kLadderRoundsPerClub = 7;
constexpr int32_t kLadderFinalRound = 6;
constexpr int32_t kLadderLastLevel = 20;
constexpr int32_t kLadderRoundSlots = 4;

namespace Ladder {

// Null without a usable profile slot.
ChampionshipRecord* Record(ChampionshipLadder& ladder);
int32_t GetLevel(ChampionshipLadder& ladder);
int32_t GetClub(ChampionshipLadder& ladder);
// The opponent indices of the current round into out[0..3]; the count
// (4, 1 in a final, 0 past the last level).
int32_t GetRoundOpponents(ChampionshipLadder& ladder, int32_t out[kLadderRoundSlots]);
// The round's beaten flags; the count as above.
int32_t GetRoundBeatenFlags(ChampionshipLadder& ladder, uint8_t out[kLadderRoundSlots]);
void SetChosenOpponent(ChampionshipLadder& ladder, int32_t slot);
bool HumanPlaysBlack(ChampionshipLadder& ladder);
bool IsCompleted(ChampionshipLadder& ladder);
GameTotals GetLevelTotals(ChampionshipLadder& ladder);
GameTotals GetClubTotals(ChampionshipLadder& ladder);
void RecordWin(ChampionshipLadder& ladder, int32_t slot);
inline void ResetOutcome(ChampionshipLadder& ladder) { ladder.iOutcome = kLadderNoAdvance; }
inline int32_t GetOutcome(const ChampionshipLadder& ladder) { return ladder.iOutcome; }

}  // namespace Ladder
