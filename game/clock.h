// The two-sided chess clock and the 42 time controls. The first 60 bytes of
// a clock are its stored state, kept inside saved games.
#pragma once

#include <cstddef>
#include <cstdint>

struct TimeControl {
    int32_t iMoves;      // per period; 0 = the whole game
    int32_t iSeconds;    // period; 0 = no clock
    int32_t iIncrement;  // per move
    int32_t iOvertime;   // 0 = none
};

constexpr int32_t kTimeControlCount = 42;
// Entries 21-41 are 0-20 with increments.
constexpr int32_t kTimeControlIncrementOffset = 21;
extern const TimeControl kTimeControls[kTimeControlCount];

struct ClockSide {
    int32_t iMovesToGo;
    int32_t iSecondsLeft;
    int32_t iMilliseconds;
    int32_t iMovesMade;
    int16_t bInOvertime;
    int16_t iPad;
};
static_assert(sizeof(ClockSide) == 20, "ClockSide is 20 bytes");

// The stored part of the clock.
struct ClockState {
    int16_t bWhiteRunning;
    int16_t bPaused;
    int32_t iControl;
    int16_t bExpired;
    int16_t iReserved;
    ClockSide black;
    ClockSide white;
    int32_t iElapsedMs;
    int16_t bTimeForfeit;
    int16_t iPad;

    void ToFileOrder();
    void ToHostOrder();
};
static_assert(sizeof(ClockState) == 60, "the stored clock is 60 bytes");
static_assert(offsetof(ClockState, bPaused) == 2, "paused at 2");
static_assert(offsetof(ClockState, iControl) == 4, "control at 4");
static_assert(offsetof(ClockState, bExpired) == 8, "expired at 8");
static_assert(offsetof(ClockState, iReserved) == 10, "reserved at 10");
static_assert(offsetof(ClockState, black) == 12, "black at 12");
static_assert(offsetof(ClockState, white) == 32, "white at 32");
static_assert(offsetof(ClockState, iElapsedMs) == 52, "elapsed at 52");
static_assert(offsetof(ClockState, bTimeForfeit) == 56, "time forfeit at 56");

class ChessClock : public ClockState {
public:
    ChessClock();

    // index 0-20; the increment flag adds 21.
    void Start(int32_t index, bool increment, bool timeForfeit);
    void SetTimeForfeit(bool on) { bTimeForfeit = on ? 1 : 0; }
    void MoveMade(bool blackNowToMove);
    void MoveTakenBack(bool whitesMove);
    void Tick();
    // The time spent paused is charged to nobody. Setting bPaused directly
    // works too: the pause then counts from the last tick before it.
    void Pause();
    void Resume();
    const ClockState& State() const { return *this; }
    // Takes a stored state (host order). The clock runs from now: a state
    // saved while paused is not left paused, and a control index outside the
    // table falls back to 0.
    void Restore(const ClockState& stored);

    const TimeControl* GetControl() const { return pControl; }
    const ClockSide& Running() const { return bWhiteRunning ? white : black; }

private:
    ClockSide& RunningSide() { return bWhiteRunning ? white : black; }

    void NotePause();
    void SkipPause(uint32_t now);

    const TimeControl* pControl;
    uint32_t uTickBase;
    uint32_t uLastTick;   // the last tick that saw the clock running
    uint32_t uPausedAt;   // when the current pause began
    bool bPauseSeen;
};
