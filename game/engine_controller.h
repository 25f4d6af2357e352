// The one driver of the engine: its life, the position, level and
// personality for each move from the opponent in use, the opening book, and
// the search in short per-frame slices.
#pragma once

#include <cstdint>

#include "game/opponent.h"

class BoardModel;

// Told about every new best line; nothing in the game registers one yet.
class EnginePvListener {
public:
    virtual ~EnginePvListener() {}
    virtual void OnEnginePv(BoardModel* model, const uint32_t* pv, int32_t length, int32_t score) = 0;
};

class EngineController {
public:
    EngineController();
    ~EngineController();

    void InitEngine();
    void ExitEngine();

    void SetPosition(BoardModel* model);
    void SetClock(int32_t secondsLeft, int32_t movesToGo, int32_t increment);
    // Takes a copy: the caller's record may go away while the engine plays.
    void SetOpponent(const LoadedOpponent& opponent);
    // Null until an opponent is set.
    const LoadedOpponent* GetOpponent() const { return bHasOpponent ? &opponent : nullptr; }
    // side = 1 when the engine plays white. Nothing without an opponent.
    void ConfigureForMove(int32_t side);
    // One slice; true when a move is ready in BestMove().
    bool Think(bool ponder);
    void StopSearch();
    uint32_t* BestMove() { return &uBestMove; }
    bool IsDrawish() const;

    void AddPvListener(EnginePvListener* listener);
    void RemovePvListener(EnginePvListener* listener);

    // The level last handed to the engine (for the setup's own checks).
    struct Level {
        int32_t iMoves, iSeconds, iIncrement, iDepth;
        bool bFixedTime;
    };
    const Level& LastLevel() const { return lastLevel; }

    // The engine's callbacks.
    void OnSearchDone(uint32_t move, int32_t score);
    void OnPv(const uint32_t* pv, int32_t length, int32_t score);

    BoardModel* pBoardModel;
    uint32_t uBestMove;
    int32_t iScore;          // of the last search, from white's side
    uint8_t bEngineIsWhite;
    uint8_t bRootIsWhite;    // white to move when the running search began
    int32_t iSearchState;
    uint8_t bPondering;
    int32_t iSpeed;          // search steps per ms, at least 100
    int32_t iSecondsLeft;
    int32_t iMovesToGo;
    int32_t iIncrement;
    int32_t iNodeBudget;     // steps left for this move; 0 no limit
    int32_t iOpenBook;
    uint8_t bBookUsable;

private:
    EngineController(const EngineController&) = delete;
    EngineController& operator=(const EngineController&) = delete;

    struct ListenerNode {
        EnginePvListener* pListener;
        ListenerNode* pNext;
        ListenerNode* pPrev;
    };
    ListenerNode* pHead;
    ListenerNode* pTail;
    int32_t iListenerCount;

    LoadedOpponent opponent;
    bool bHasOpponent;
    Level lastLevel;
};

extern EngineController* g_pEngineController;
extern int32_t g_iThinkTimeMs;
extern uint32_t g_uThinkSliceStart;

// Milliseconds of thinking: the last slice, plus the running one.
int32_t GetThinkTime();

constexpr int32_t kEngineHashKb = 1024;
constexpr int32_t kThinkSliceMs = 33;
constexpr int32_t kPonderSliceMs = 16;
