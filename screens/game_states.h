// The states with behaviour: the intro, the menus and playing (pages and
// music), the start states that set up each kind of game and go on to
// playing, game over (statistics, rating, saving, the results box) and
// connection lost.
#pragma once

#include <cstdint>

#include "screens/game_state_machine.h"

// Texts the states show.
enum : int32_t {
    kTextStateOk = 6,
    kTextStateNo = 4,
    kTextImportFailed = 9,
    kTextConnectionLost = 12,
    kTextGameOverTitle = 34,
    kTextConnectionLostTitle = 58,
    kTextSaveNoticeTitle = 1762,
    kTextSaveFromBackup = 1763,
    kTextSaveStartedAfresh = 1764,
};

// Music tracks the states choose.
constexpr int32_t kMenuMusicTrack = 1;
// Championship games always use this control, time forfeit on.
constexpr int32_t kChampionshipClock = 8;

class GameStateIntro : public GameStateDefault {
public:
    explicit GameStateIntro(int32_t number) : GameStateDefault(number) {}
    // The parameter is the intro screen.
    int32_t Enter(GameState* previous, void* parameter) override;
};

class GameStateMenus : public GameStateDefault {
public:
    explicit GameStateMenus(int32_t number) : GameStateDefault(number) {}
    int32_t Enter(GameState* previous, void* parameter) override;
};

class GameStatePlaying : public GameStateDefault {
public:
    explicit GameStatePlaying(int32_t number) : GameStateDefault(number) {}
    int32_t Tick() override;
    int32_t Enter(GameState* previous, void* parameter) override;

    uint8_t bTimeOutBoxShown = 0;
    uint8_t bSecondFlag = 0;

private:
    // Stays valid for the game-over state, which reads it on entering.
    int32_t iTimeoutCode = 0;
};

class GameStateStartNewGameLocalVSHuman : public GameStateDefault {
public:
    explicit GameStateStartNewGameLocalVSHuman(int32_t number) : GameStateDefault(number) {}
    int32_t Enter(GameState* previous, void* parameter) override;
};

class GameStateStartNewGameLocalVSComputer : public GameStateDefault {
public:
    explicit GameStateStartNewGameLocalVSComputer(int32_t number, int32_t mode = 0)
        : GameStateDefault(number), iMode(mode) {}
    int32_t Enter(GameState* previous, void* parameter) override;

protected:
    int32_t iMode;
};

// A game against the computer in the exhibition's mode.
class GameStateStartNewGameChessClubExhibition : public GameStateStartNewGameLocalVSComputer {
public:
    explicit GameStateStartNewGameChessClubExhibition(int32_t number)
        : GameStateStartNewGameLocalVSComputer(number, 2) {}
};

class GameStateStartNewGameChessClubChampionship : public GameStateDefault {
public:
    explicit GameStateStartNewGameChessClubChampionship(int32_t number) : GameStateDefault(number) {}
    int32_t Enter(GameState* previous, void* parameter) override;
};

// Never entered: the network games and tutorials are not built.
class GameStateNotEntered : public GameStateDefault {
public:
    explicit GameStateNotEntered(int32_t number) : GameStateDefault(number) {}
    int32_t Enter(GameState*, void*) override { return 0; }
};

// The parameter is the chosen SavedGameEntry.
class GameStateStartLoadGame : public GameStateDefault {
public:
    explicit GameStateStartLoadGame(int32_t number) : GameStateDefault(number) {}
    int32_t Enter(GameState* previous, void* parameter) override;
};

// The parameter is an ImportGameParameter.
class GameStateStartImportGame : public GameStateDefault {
public:
    explicit GameStateStartImportGame(int32_t number) : GameStateDefault(number) {}
    int32_t Enter(GameState* previous, void* parameter) override;
};

// The parameter points at the result code.
class GameStateGameOver : public GameStateDefault {
public:
    explicit GameStateGameOver(int32_t number) : GameStateDefault(number) {}
    int32_t Tick() override;
    int32_t Enter(GameState* previous, void* parameter) override;

    int32_t iResult = 0;
    uint8_t bPending = 0;
    uint8_t bDone = 0;
};

class GameStateConnectionLost : public GameStateDefault {
public:
    explicit GameStateConnectionLost(int32_t number) : GameStateDefault(number) {}
    int32_t Enter(GameState* previous, void* parameter) override;
    int32_t Leave(GameState* next) override;

    uint8_t bAcknowledged = 0;

private:
    void OnClosed();
};

// The game's GameStateFactory: null for the states without behaviour.
GameState* CreateGameState(int32_t number);

// A move that ends the game enters the game-over state with its code.
void InstallGameOverRoad();

// The message text of a result code in the results box; 0 for none.
int32_t GameOverMessageText(int32_t code);
