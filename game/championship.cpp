/*
 * Applies the rules of a ladder of clubs and rounds to the selected profile's record: who is met
 * in a round, who is beaten, and when the level rises. Each function reaches the record through
 * Record, directly or by way of GetLevel, and falls back to a neutral result without one.
 * RecordWin alone raises the level; abBeaten covers just the current round and is cleared when the
 * next one begins.
 */
#include "game/championship.h"

namespace Ladder {

ChampionshipRecord* Record(ChampionshipLadder& ladder) {
    if (!ladder.pBlock || ladder.iSlot < 0 || ladder.iSlot >= kProfileSlots) return nullptr;
    return &ladder.pBlock->profiles[ladder.iSlot].championship;
}

int32_t GetLevel(ChampionshipLadder& ladder) {
    ChampionshipRecord* r = Record(ladder);
    return r ? r->iLevel : 0;
}

int32_t GetClub(ChampionshipLadder& ladder) { return GetLevel(ladder) / kLadderRoundsPerClub; }

int32_t GetRoundOpponents(ChampionshipLadder& ladder, int32_t out[kLadderRoundSlots]) {
    int32_t level = GetLevel(ladder);
    if (level < 0 || level > kLadderLastLevel) return 0;
    int32_t club = level / kLadderRoundsPerClub;
    int32_t round = level % kLadderRoundsPerClub;
    // Each club owns 15 indices. Rounds before the final move on by two, so slots 0 and 1 meet the
    // players who held slots 2 and 3 a round earlier. Level 8 is club 1, round 1, and gives 17 to
    // 20; level 20 gives 2 * 15 + 14 = 44.
    if (round == kLadderFinalRound) {
        out[0] = club * 15 + 14;
        return 1;
    }
    for (int32_t i = 0; i < kLadderRoundSlots; ++i) out[i] = club * 15 + 2 * round + i;
    return kLadderRoundSlots;
}

int32_t GetRoundBeatenFlags(ChampionshipLadder& ladder, uint8_t out[kLadderRoundSlots]) {
    ChampionshipRecord* r = Record(ladder);
    if (!r || r->iLevel < 0 || r->iLevel > kLadderLastLevel) return 0;
    int32_t count = r->iLevel % kLadderRoundsPerClub == kLadderFinalRound ? 1 : kLadderRoundSlots;
    for (int32_t i = 0; i < count; ++i) out[i] = r->abBeaten[i];
    return count;
}

void SetChosenOpponent(ChampionshipLadder& ladder, int32_t slot) {
    if (ChampionshipRecord* r = Record(ladder)) r->iChosenSlot = static_cast<int16_t>(slot);
}

bool HumanPlaysBlack(ChampionshipLadder& ladder) {
    ChampionshipRecord* r = Record(ladder);
    if (!r) return false;
    int32_t round = r->iLevel % kLadderRoundsPerClub;
    // Slots 0 and 1 of these rounds repeat opponents from the round before, where this gave false
    // for them, so the colours change.
    return round >= 1 && round <= 5 && (r->iChosenSlot == 0 || r->iChosenSlot == 1);
}

bool IsCompleted(ChampionshipLadder& ladder) {
    ChampionshipRecord* r = Record(ladder);
    return r && r->iLevel == kLadderLastLevel && r->abBeaten[0];
}

GameTotals GetLevelTotals(ChampionshipLadder& ladder) {
    ChampionshipRecord* r = Record(ladder);
    if (!r || r->iLevel < 0 || r->iLevel >= kLadderLevels) return GameTotals{0, 0, 0, 0};
    return r->levelTotals[r->iLevel];
}

GameTotals GetClubTotals(ChampionshipLadder& ladder) {
    GameTotals sum = {0, 0, 0, 0};
    ChampionshipRecord* r = Record(ladder);
    if (!r || r->iLevel < 0 || r->iLevel >= kLadderLevels) return sum;
    // Integer division finds the club's first level: level 9 gives 7, so levels 7 to 13 are
    // summed.
    int32_t first = r->iLevel / kLadderRoundsPerClub * kLadderRoundsPerClub;
    for (int32_t l = first; l < first + kLadderRoundsPerClub; ++l) {
        sum.iWon = static_cast<int16_t>(sum.iWon + r->levelTotals[l].iWon);
        sum.iLost = static_cast<int16_t>(sum.iLost + r->levelTotals[l].iLost);
        sum.iTied = static_cast<int16_t>(sum.iTied + r->levelTotals[l].iTied);
    }
    return sum;
}

void RecordWin(ChampionshipLadder& ladder, int32_t slot) {
    ChampionshipRecord* r = Record(ladder);
    if (!r || r->iLevel < 0 || r->iLevel > kLadderLastLevel) return;
    if (slot >= 0 && slot < kLadderRoundSlots) r->abBeaten[slot] = 1;
    int32_t count = r->iLevel % kLadderRoundsPerClub == kLadderFinalRound ? 1 : kLadderRoundSlots;
    for (int32_t i = 0; i < count; ++i) {
        if (!r->abBeaten[i]) {
            ladder.iOutcome = kLadderNoAdvance;
            return;
        }
    }
    // The level is still the one just won, so 6 and 13 are club finals; this has to come before
    // the increment.
    switch (r->iLevel) {
        case 6: ladder.iOutcome = kLadderClub1Won; break;
        case 13: ladder.iOutcome = kLadderClub2Won; break;
        case kLadderLastLevel: ladder.iOutcome = kLadderClub3Won; break;
        default: ladder.iOutcome = kLadderRoundComplete; break;
    }
    // Level 20 and its beaten flag stay in place, since IsCompleted tests exactly these.
    if (ladder.iOutcome == kLadderClub3Won) return;  // the ladder is complete
    ++r->iLevel;
    r->iChosenSlot = 0;
    for (int32_t i = 0; i < kLadderRoundSlots; ++i) r->abBeaten[i] = 0;
}

}  // namespace Ladder
