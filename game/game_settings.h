// What kind of game is played: player types, mode, opponent and the board
// view's switches. The start states fill it before the players are made.
// Also the game modes, result codes and player types every part uses.
#pragma once

#include <cstdint>

#include "game/opponent.h"
#include "game/profile_manager.h"
#include "game/save_block.h"

enum GameMode : int32_t {
    kGameModeVsComputer = 0,
    kGameModeVsHuman = 1,
    kGameModeExhibition = 2,
    kGameModeChampionship = 3,
    kGameModeNetworkLan = 4,
    kGameModeNetworkOnline = 5,
    kGameModeTutorial = 6,
    kGameModeReplay = 7,
};

enum GameResult : int32_t {
    kResultNone = 0,
    kResultWhiteMates = 1,
    kResultBlackMates = 2,
    kResultStalemate = 3,
    kResultRepetition = 4,
    kResultFiftyMoves = 5,
    kResultKingsOnly = 6,
    kResultBlackWins = 7,
    kResultWhiteWins = 8,
    kResultWhiteResigns = 9,
    kResultBlackResigns = 10,
    kResultWhiteTimeout = 11,
    kResultBlackTimeout = 12,
    kResultDrawAgreed = 13,
    kResultMoveLimit = 14,  // the board holds no more moves: a draw
};

enum PlayerType : int32_t {
    kPlayerNone = 0,
    kPlayerComputer = 1,
    kPlayerHuman = 2,
    kPlayerNetwork = 3,
    kPlayerViewer = 4,
};

// Result classes of a code: 1 white won, 2 black won, 3 drawn, 0 none/other.
enum ResultWinner : int32_t { kWinnerNone = 0, kWinnerWhite = 1, kWinnerBlack = 2, kWinnerDraw = 3 };
int32_t ResultWinner(int32_t code);

struct PieceSet;

class GameSettings {
public:
    GameSettings();

    // Takes the mode's options as they are when the game starts (the
    // profile's, or the saved game's when one is continued) and decides
    // from them which side the current profile plays: in a game of two
    // humans both players are human, so only the options can tell.
    void CaptureStart(const ModeSettings& mode);

    int32_t iWhiteType;
    int32_t iBlackType;
    const PieceSet* pPieceSet;
    int32_t iAnimationTime;
    int32_t iOpponentIndex;
    LoadedOpponent opponent;
    uint8_t bShowLastMove;
    uint8_t bShowLegalTargets;
    uint8_t bShowSelection;
    uint8_t bShowCheck;
    int32_t iLadderLevel;
    int32_t iGameNumber;
    int32_t iGameMode;
    uint8_t bFromSavedGame;
    SavedGameEntry savedGame;

    // Captured by CaptureStart.
    ModeSettings modeSettings;
    uint8_t bCurrentPlaysWhite;

private:
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;
};

extern GameSettings* g_pGameSettings;
