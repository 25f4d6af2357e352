/*
 * Books a finished game into the player profiles. RecordGameResult turns the result code into won,
 * lost or drawn from the current profile's side, works out the new ratings, and counts the game
 * for that profile and, in a game against a human, the opposite result for the partner. The
 * CountWin, CountLoss and CountDraw calls all go through Count, which finds the slot's record in
 * the save block and raises its totals. A championship win is finally passed on to the ladder.
 */
#include "game/statistics.h"

#include "framework/resources/text_table.h"
#include "game/championship.h"
#include "game/game_session.h"
#include "game/players.h"
#include "game/rating.h"

bool IsDefaultProfile(ProfileManager& manager) {
    // Without a text table there is no name to compare with, so the profile is taken as an
    // ordinary one and its games count.
    return g_pTexts && manager.GetName() == g_pTexts->Get(kTextDefaultProfileName);
}

bool CurrentPlaysWhite(const GameSettings& settings) { return settings.bCurrentPlaysWhite != 0; }

int32_t ResultForProfile(int32_t code, bool currentPlaysWhite) {
    switch (ResultWinner(code)) {
        case kWinnerWhite: return currentPlaysWhite ? kProfileWon : kProfileLost;
        case kWinnerBlack: return currentPlaysWhite ? kProfileLost : kProfileWon;
        case kWinnerDraw: return kProfileDrawn;
        default: return kProfileNoResult;
    }
}

int32_t RatingAfterGame(GameSession& session, int32_t code, int32_t loser) {
    // A player that is not set enters the calculation with rating 0.
    int32_t white = session.pWhitePlayer ? session.pWhitePlayer->GetRating() : 0;
    int32_t black = session.pBlackPlayer ? session.pBlackPlayer->GetRating() : 0;
    return RatingAfterGame(code, loser, white, black, session.clock.bTimeForfeit != 0);
}

namespace {

enum Column { kWon, kLost, kTied };

void Bump(GameTotals& t, Column c) {
    int16_t& v = c == kWon ? t.iWon : c == kLost ? t.iLost : t.iTied;
    // Stops at INT16_MAX, so a full counter stays at 32767 instead of wrapping to a negative
    // number.
    if (v < INT16_MAX) ++v;
}

ProfileRecord* SlotRecord(ProfileManager& manager, int32_t slot) {
    // The ladder's own block comes first; the global one serves only when the ladder has none. A
    // null result makes Count leave without changing anything.
    SaveBlock* block = manager.Ladder().pBlock ? manager.Ladder().pBlock : g_pSaveBlock;
    if (!block || slot < 0 || slot >= kProfileSlots) return nullptr;
    return &block->profiles[slot];
}

void Count(ProfileManager& manager, int32_t slot, int32_t mode, bool rated, Column c) {
    ProfileRecord* p = SlotRecord(manager, slot);
    if (!p || mode < 0 || mode >= kGameModesStored) return;
    Bump(p->totals[mode], c);
    Bump(p->totals2[mode], c);
    if (mode == 3) {
        ProfileRecord* current = manager.Current();
        // The level comes from the current profile even when slot names another one; the count
        // itself goes into the slot's record.
        int32_t level = current ? current->championship.iLevel : -1;
        if (level >= 0 && level < kLadderLevels) Bump(p->championship.levelTotals[level], c);
    }
    if (rated) ++p->iRatedGames;
}

}  // namespace

void CountWin(ProfileManager& manager, int32_t slot, int32_t mode, bool rated) {
    Count(manager, slot, mode, rated, kWon);
}
void CountLoss(ProfileManager& manager, int32_t slot, int32_t mode, bool rated) {
    Count(manager, slot, mode, rated, kLost);
}
void CountDraw(ProfileManager& manager, int32_t slot, int32_t mode, bool rated) {
    Count(manager, slot, mode, rated, kTied);
}

void RecordGameResult(ProfileManager& manager, GameSession& session, int32_t code) {
    // Both ratings are computed before the first SetRating, because each depends on the two
    // players' ratings from before the game.
    int32_t winnerRating = RatingAfterGame(session, code, 0);
    int32_t loserRating = RatingAfterGame(session, code, 1);
    int32_t mode = session.pSettings->iGameMode;
    bool rated = session.clock.bTimeForfeit != 0;
    int32_t result = ResultForProfile(code, CurrentPlaysWhite(*session.pSettings));
    int32_t current = manager.GetCurrentSlot();

    if (manager.Current() && !IsDefaultProfile(manager)) {
        if (result == kProfileWon) {
            CountWin(manager, current, mode, rated);
            manager.SetRating(current, winnerRating);
        } else if (result == kProfileLost) {
            CountLoss(manager, current, mode, rated);
            manager.SetRating(current, loserRating);
        } else if (result == kProfileDrawn) {
            // A draw is counted but sets no rating, here and for the partner.
            CountDraw(manager, current, mode, rated);
        }
    }

    if (mode == kGameModeVsHuman) {
        // No partner, no count.
        int32_t partner = manager.GetPartnerSlot();
        if (partner >= 0) {
            // The result is seen from the current profile, so the partner gets the mirror image: a
            // win there is a loss here, with the loser's rating. This does not depend on the
            // default-profile check above.
            if (result == kProfileWon) {
                CountLoss(manager, partner, mode, rated);
                manager.SetRating(partner, loserRating);
            } else if (result == kProfileLost) {
                CountWin(manager, partner, mode, rated);
                manager.SetRating(partner, winnerRating);
            } else if (result == kProfileDrawn) {
                CountDraw(manager, partner, mode, rated);
            }
        }
    }

    if (mode == kGameModeChampionship && result == kProfileWon) {
        ProfileRecord* p = manager.Current();
        // Comes after the counting, so any level Count looked up was read before the ladder is
        // told of the win.
        if (p) Ladder::RecordWin(manager.Ladder(), p->championship.iChosenSlot);
    }
}

GameTotals GetCurrentTotals(ProfileManager& manager) { return manager.GetTotalsByName(manager.GetName()); }
