/*
 * Charges elapsed time in whole seconds to the running side under a control from the table, and
 * converts the stored state to and from file order. Tick does all the charging; MoveMade and
 * MoveTakenBack call it before they choose the side that runs next. A pause costs nothing because
 * uTickBase is moved forward over it. Start or Restore comes first, as they set the control and
 * the tick base.
 */
#include "game/clock.h"

#include <cstring>

#include "framework/util/byteorder.h"
#include "framework/util/system.h"

// Index 7 is 30 moves in 1800 s with 900 s of overtime; 21 further on, index 28 has the same
// period with 5 s a move in place of the overtime.
const TimeControl kTimeControls[kTimeControlCount] = {
    {0, 0, 0, 0},       {0, 300, 0, 0},      {0, 600, 0, 0},      {0, 900, 0, 0},
    {0, 1800, 0, 0},    {0, 3600, 0, 0},     {0, 5400, 0, 0},     {30, 1800, 0, 900},
    {30, 3600, 0, 1800}, {40, 3600, 0, 1800}, {60, 3600, 0, 1800}, {0, 300, 0, 0},
    {0, 600, 0, 0},     {0, 900, 0, 0},      {0, 1800, 0, 0},     {0, 3600, 0, 0},
    {0, 5400, 0, 0},    {30, 1800, 0, 900},  {30, 3600, 0, 1800}, {40, 3600, 0, 1800},
    {60, 3600, 0, 1800}, {0, 0, 0, 0},       {0, 300, 3, 0},      {0, 600, 3, 0},
    {0, 900, 3, 0},     {0, 1800, 3, 0},     {0, 3600, 3, 0},     {0, 5400, 3, 0},
    {30, 1800, 5, 0},   {30, 3600, 5, 0},    {40, 3600, 5, 0},    {60, 3600, 5, 0},
    {0, 300, 3, 0},     {0, 600, 3, 0},      {0, 900, 3, 0},      {0, 1800, 3, 0},
    {0, 3600, 3, 0},    {0, 5400, 3, 0},     {30, 1800, 5, 0},    {30, 3600, 5, 0},
    {40, 3600, 5, 0},   {60, 3600, 5, 0},
};

namespace {

template <bool kToFile>
void SwapClockSide(ClockSide& s) {
    if (kToFile) {
        ToBigEndianS32(&s.iMovesToGo);
        ToBigEndianS32(&s.iSecondsLeft);
        ToBigEndianS32(&s.iMilliseconds);
        ToBigEndianS32(&s.iMovesMade);
        ToBigEndianS16(&s.bInOvertime);
    } else {
        FromBigEndianS32(&s.iMovesToGo);
        FromBigEndianS32(&s.iSecondsLeft);
        FromBigEndianS32(&s.iMilliseconds);
        FromBigEndianS32(&s.iMovesMade);
        FromBigEndianS16(&s.bInOvertime);
    }
}

}  // namespace

// Converts in place, so the clock can't run on the result until ToHostOrder. Both functions must
// cover the same fields.
void ClockState::ToFileOrder() {
    ToBigEndianS16(&bWhiteRunning);
    ToBigEndianS16(&bPaused);
    ToBigEndianS32(&iControl);
    ToBigEndianS16(&bExpired);
    ToBigEndianS16(&iReserved);
    SwapClockSide<true>(black);
    SwapClockSide<true>(white);
    ToBigEndianS32(&iElapsedMs);
    ToBigEndianS16(&bTimeForfeit);
}

void ClockState::ToHostOrder() {
    FromBigEndianS16(&bWhiteRunning);
    FromBigEndianS16(&bPaused);
    FromBigEndianS32(&iControl);
    FromBigEndianS16(&bExpired);
    FromBigEndianS16(&iReserved);
    SwapClockSide<false>(black);
    SwapClockSide<false>(white);
    FromBigEndianS32(&iElapsedMs);
    FromBigEndianS16(&bTimeForfeit);
}

ChessClock::ChessClock() : pControl(nullptr), uTickBase(0), uLastTick(0), uPausedAt(0), bPauseSeen(false) {
    std::memset(static_cast<ClockState*>(this), 0, sizeof(ClockState));
    bWhiteRunning = 1;
}

void ChessClock::Start(int32_t index, bool increment, bool timeForfeit) {
    if (index < 0 || index >= kTimeControlIncrementOffset) index = 0;
    iControl = index + (increment ? kTimeControlIncrementOffset : 0);
    pControl = &kTimeControls[iControl];
    black.iMovesToGo = pControl->iMoves;
    black.iSecondsLeft = pControl->iSeconds;
    black.iMilliseconds = 0;
    black.iMovesMade = 0;
    black.bInOvertime = 0;
    black.iPad = 0;
    white = black;
    bWhiteRunning = 1;
    bPaused = 0;
    bExpired = 0;
    iReserved = 0;
    bTimeForfeit = timeForfeit ? 1 : 0;
    iElapsedMs = 0;
    uTickBase = GetTimeMs();
    uLastTick = uTickBase;
    bPauseSeen = false;
}

void ChessClock::SkipPause(uint32_t now) {
    if (!bPauseSeen) return;
    // Keeps the second already begun: with base 10000, a pause at 10400 and a return at 60000, the
    // base becomes 59600 and 400 ms still count.
    uTickBase += now - uPausedAt;
    uLastTick = now;
    bPauseSeen = false;
}

void ChessClock::NotePause() {
    if (bPauseSeen) return;
    // The pause began after the last tick that saw the clock running.
    bPauseSeen = true;
    uPausedAt = uLastTick;
}

void ChessClock::Pause() {
    if (bPaused) return;
    // Has to run before bPaused is set: it charges the time up to now and makes uLastTick the
    // start of the pause.
    Tick();
    bPaused = 1;
}

void ChessClock::Resume() {
    // Covers a bPaused set directly with no Tick since. Without it SkipPause would return at once
    // and the pause would be charged.
    if (bPaused) NotePause();
    bPaused = 0;
    SkipPause(GetTimeMs());
}

void ChessClock::Tick() {
    uint32_t now = GetTimeMs();
    if (bPaused) {
        NotePause();
        return;
    }
    // The tick base moves on over the pause, so it is charged to nobody.
    SkipPause(now);
    uLastTick = now;
    if (bExpired && bTimeForfeit) return;
    // After 2700 ms two seconds are charged and the base moves by 2000; the other 700 ms wait for
    // a later tick.
    uint32_t seconds = (now - uTickBase) / 1000u;
    if (seconds == 0) return;
    uTickBase += 1000u * seconds;
    uint32_t ms = 1000u * seconds;
    iElapsedMs = static_cast<int32_t>(static_cast<uint32_t>(iElapsedMs) + ms);
    ClockSide& side = RunningSide();
    side.iMilliseconds = static_cast<int32_t>(static_cast<uint32_t>(side.iMilliseconds) + ms);
    if (!pControl || pControl->iSeconds == 0 || bExpired) return;
    // Strictly less, so using up the last second goes on to overtime or expiry.
    if (side.iSecondsLeft > 0 && seconds < static_cast<uint32_t>(side.iSecondsLeft)) {
        side.iSecondsLeft -= static_cast<int32_t>(seconds);
    } else if (pControl->iOvertime > 0 && side.iMovesToGo == 0 && !side.bInOvertime) {
        // Granted once per side, when the time runs out with no moves left to make; with moves
        // still to go the clock expires instead.
        side.iSecondsLeft = pControl->iOvertime;
        side.bInOvertime = 1;
        side.iMovesToGo = 0;
    } else {
        side.iSecondsLeft = 0;
        bExpired = 1;
    }
}

void ChessClock::MoveMade(bool blackNowToMove) {
    ClockSide& mover = blackNowToMove ? white : black;
    if (mover.iMovesToGo > 0) --mover.iMovesToGo;
    if (!mover.bInOvertime && pControl && pControl->iIncrement > 0) mover.iSecondsLeft += pControl->iIncrement;
    ++mover.iMovesMade;
    // Must come before the switch below, so that the pending seconds go to the side that moved.
    Tick();
    bWhiteRunning = blackNowToMove ? 0 : 1;
}

void ChessClock::MoveTakenBack(bool whitesMove) {
    ClockSide& side = whitesMove ? white : black;
    // A 0 stays 0, as it also stands for a control without a move quota. The time used is not
    // given back.
    if (side.iMovesToGo > 0) ++side.iMovesToGo;
    --side.iMovesMade;
    Tick();
    bWhiteRunning = whitesMove ? 1 : 0;
}

void ChessClock::Restore(const ClockState& stored) {
    static_cast<ClockState&>(*this) = stored;
    if (iControl < 0 || iControl >= kTimeControlCount) iControl = 0;
    pControl = &kTimeControls[iControl];
    bPaused = 0;
    uTickBase = GetTimeMs();
    uLastTick = uTickBase;
    bPauseSeen = false;
}
