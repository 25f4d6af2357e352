// The flow of the whole game as 47 numbered states. Each state is an object
// with a per-frame tick, an enter and a leave; every change is appended to
// the state log.
#pragma once

#include <cstdint>

#include "framework/util/string.h"

enum GameStateId : int32_t {
    kGameStateIntro = 0,
    kGameStateMenus = 1,
    kGameStatePlaying = 2,
    kGameStateMenuMain = 3,
    kGameStateMenuEnvironmentSettings = 4,
    kGameStateMenuProfileOpen = 5,
    kGameStateMenuProfileNew = 6,
    kGameStateMenuProfileEdit = 7,
    kGameStateMenuNewGame = 8,
    kGameStateMenuNewGameLocal = 9,
    kGameStateMenuNewGameLocalVSHuman = 10,
    kGameStateStartNewGameLocalVSHuman = 11,
    kGameStateMenuNewGameLocalVSComputer = 12,
    kGameStateStartNewGameLocalVSComputer = 13,
    kGameStateMenuNewGameOnline = 14,
    kGameStateMenuNewGameOnlineLANJoin = 15,
    kGameStateStartNewGameOnlineLANJoin = 16,
    kGameStateMenuNewGameOnlineLANHost = 17,
    kGameStateStartNewGameOnlineLANHost = 18,
    kGameStateMenuNewGameOnlineZone = 19,
    kGameStateStartNewGameOnlineZone = 20,
    kGameStateMenuNewGameChessClub = 21,
    kGameStateMenuNewGameChessClubExhibition = 22,
    kGameStateStartNewGameChessClubExhibition = 23,
    kGameStateMenuNewGameChessClubChampionship = 24,
    kGameStateStartNewGameChessClubChampionship = 25,
    kGameStateMenuNewGameOpenBoard = 26,
    kGameStateStartNewGameOpenBoard = 27,
    kGameStateMenuImportGame = 28,
    kGameStateStartImportGame = 29,
    kGameStateMenuLoadGame = 30,
    kGameStateStartLoadGame = 31,
    kGameStateMenuGameLibrary = 32,
    kGameStateMenuCredits = 33,
    kGameStateMenuTutorials = 34,
    kGameStateStartTutorial = 35,
    kGameStateEndTutorial = 36,
    kGameStateMenuConnectingToHost = 37,
    kGameStateMenuConnectingToClient = 38,
    kGameStateGameStart = 39,
    kGameStateGameHumanTurn = 40,
    kGameStateGameHumanPromotion = 41,
    kGameStateGameCPUTurn = 42,
    kGameStateGameNetworkTurn = 43,
    kGameStateGameOver = 44,
    kGameStateConnectionLost = 45,
    kGameStateNone = 46,
    kGameStateMax = 47,
};

// State objects exist for 0 .. kGameStateNone.
constexpr int32_t kGameStateObjectCount = 47;
constexpr int32_t kStateLogBannerLength = 59;

class GameState {
public:
    explicit GameState(int32_t number) : iNumber(number) {}
    virtual ~GameState() {}

    // Once per active frame while current.
    virtual int32_t Tick() = 0;
    // After the state became current; the parameter's meaning is the state's.
    virtual int32_t Enter(GameState* previous, void* parameter) = 0;
    // On the old state, before the new one is entered.
    virtual int32_t Leave(GameState* next) = 0;

    int32_t GetNumber() const { return iNumber; }

private:
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    int32_t iNumber;
};

// Every state without behaviour.
class GameStateDefault : public GameState {
public:
    explicit GameStateDefault(int32_t number) : GameState(number) {}
    int32_t Tick() override { return 1; }
    int32_t Enter(GameState*, void*) override { return 1; }
    int32_t Leave(GameState*) override { return 1; }
};

// Makes the object of one state; null gives that state a GameStateDefault.
// This is where the states with behaviour plug in.
typedef GameState* (*GameStateFactory)(int32_t number);

class GameStateMachine {
public:
    // Creates the 47 state objects (through the factory when there is one)
    // and writes the log banner.
    explicit GameStateMachine(GameStateFactory factory = nullptr);
    // Deletes whatever states DeleteStates has not.
    ~GameStateMachine();

    // Leaves the current state and enters the new one. An enter may set a
    // further state; the closing log line names the state current at the
    // end. A number outside 0 .. 46 changes nothing.
    void SetState(int32_t state, void* parameter = nullptr);
    void Tick();
    void DeleteStates();

    int32_t GetCurrent() const { return iCurrent; }
    GameState* GetState(int32_t number) const {
        return number >= 0 && number < kGameStateObjectCount ? apStates[number] : nullptr;
    }

    // The logged name; an empty text for 32, 46 and anything unnamed.
    static String StateName(int32_t number);
    static const char* StateNameText(int32_t number);
    // printf-style; echoed to standard output and appended to the state log.
    static void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

private:
    GameStateMachine(const GameStateMachine&) = delete;
    GameStateMachine& operator=(const GameStateMachine&) = delete;

    int32_t iCurrent;
    GameState* apStates[kGameStateObjectCount];
};

// Created by the application root.
extern GameStateMachine* g_pGameStateMachine;
