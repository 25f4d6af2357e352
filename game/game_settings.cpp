/*
 * Sets the defaults for a new game, sorts result codes by winner and works out which side the
 * current profile plays.
 */
#include "game/game_settings.h"

#include <cstring>

GameSettings* g_pGameSettings = nullptr;

// A resignation or timeout counts for the other side: kResultWhiteResigns gives kWinnerBlack.
// Unknown codes give kWinnerNone.
int32_t ResultWinner(int32_t code) {
    switch (code) {
        case kResultWhiteMates:
        case kResultWhiteWins:
        case kResultBlackResigns:
        case kResultBlackTimeout:
            return kWinnerWhite;
        case kResultBlackMates:
        case kResultBlackWins:
        case kResultWhiteResigns:
        case kResultWhiteTimeout:
            return kWinnerBlack;
        case kResultStalemate:
        case kResultRepetition:
        case kResultFiftyMoves:
        case kResultKingsOnly:
        case kResultDrawAgreed:
        case kResultMoveLimit:
            return kWinnerDraw;
        default:
            return kWinnerNone;
    }
}

GameSettings::GameSettings()
    : iWhiteType(0),
      iBlackType(0),
      pPieceSet(nullptr),
      iAnimationTime(10),
      iOpponentIndex(0),
      bShowLastMove(1),
      bShowLegalTargets(1),
      bShowSelection(1),
      bShowCheck(1),
      iLadderLevel(0),
      iGameNumber(0),
      iGameMode(kGameModeVsComputer),
      bFromSavedGame(0),
      bCurrentPlaysWhite(1) {
    std::memset(&opponent, 0, sizeof opponent);
    modeSettings.SetDefault();
}

// The player types and bFromSavedGame must be set before this call, because they decide where the
// side comes from.
void GameSettings::CaptureStart(const ModeSettings& mode) {
    modeSettings = mode;
    bool bothHuman = iWhiteType == kPlayerHuman && iBlackType == kPlayerHuman;
    if (bFromSavedGame || bothHuman)
        bCurrentPlaysWhite = mode.bHumanPlaysWhite ? 1 : 0;
    else
        bCurrentPlaysWhite = iWhiteType == kPlayerHuman ? 1 : 0;
}
