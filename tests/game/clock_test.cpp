/*
 * Runs the chess clock on a virtual tick counter, so hours pass at once and each millisecond is
 * exact. Start takes a time control from the table, ticks charge whole seconds to the side whose
 * clock runs, and MoveMade hands the clock to the other side. Time is charged only when the clock
 * is called, so a test advances the counter first and ticks afterwards. The later tests cover the
 * ways around normal running: pausing, taking moves back, and saving and restoring the state.
 */
#include "game/clock.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game_test_util.h"
#include "port/device/device.h"

namespace {

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gametest::UseHeadless());
        HeadlessResetClock();
        // The counter starts away from 0, so a clock that forgot to note its starting time would
        // charge 50 seconds at the first tick.
        HeadlessSetTickCount(50000);
    }
    // Moves the virtual clock on and ticks.
    void Pass(uint32_t ms) {
        HeadlessAdvanceTime(ms);
        clock.Tick();
    }
    ChessClock clock;
};

}  // namespace

// Entries 0 to 20 have no increment and 21 to 41 are their variants with one. Within each half the
// entries 11 to 20 repeat 1 to 10, so one control can be reached through two indexes.
TEST(TimeControlTable, FortyTwoControlsWithTheirRepeats) {
    EXPECT_EQ(kTimeControls[0].iSeconds, 0);
    EXPECT_EQ(kTimeControls[7].iMoves, 30);
    EXPECT_EQ(kTimeControls[7].iOvertime, 900);
    EXPECT_EQ(kTimeControls[10].iMoves, 60);
    EXPECT_EQ(kTimeControls[21].iSeconds, 0);
    EXPECT_EQ(kTimeControls[22].iIncrement, 3);
    EXPECT_EQ(kTimeControls[28].iIncrement, 5);
    // The variant drops the overtime that control 7 grants, although quota and period stay the
    // same.
    EXPECT_EQ(kTimeControls[28].iOvertime, 0);
    EXPECT_EQ(kTimeControls[41].iMoves, 60);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(std::memcmp(&kTimeControls[i], &kTimeControls[i + 10], sizeof(TimeControl)), 0) << i;
        EXPECT_EQ(std::memcmp(&kTimeControls[i + 21], &kTimeControls[i + 31], sizeof(TimeControl)), 0) << i;
        // The increment variant has the same quota and period.
        EXPECT_EQ(kTimeControls[i].iMoves, kTimeControls[i + 21].iMoves) << i;
        EXPECT_EQ(kTimeControls[i].iSeconds, kTimeControls[i + 21].iSeconds) << i;
    }
}

TEST_F(ClockTest, StartSetsBothSidesFromTheControl) {
    struct Case {
        int32_t index;
        bool increment;
        int32_t control, moves, seconds;
    };
    // The increment variant lies 21 entries further on: 7 becomes 28. An index outside the table
    // becomes 0 before that step, so -3 with increment ends at 21.
    const Case cases[] = {{0, false, 0, 0, 0},      {1, false, 1, 0, 300},    {7, false, 7, 30, 1800},
                          {10, false, 10, 60, 3600}, {1, true, 22, 0, 300},    {7, true, 28, 30, 1800},
                          {20, true, 41, 60, 3600},  {99, false, 0, 0, 0},     {-3, true, 21, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        clock.Start(c.index, c.increment, true);
        EXPECT_EQ(clock.iControl, c.control);
        EXPECT_EQ(clock.GetControl(), &kTimeControls[c.control]);
        EXPECT_EQ(clock.white.iMovesToGo, c.moves);
        EXPECT_EQ(clock.black.iMovesToGo, c.moves);
        EXPECT_EQ(clock.white.iSecondsLeft, c.seconds);
        EXPECT_EQ(clock.black.iSecondsLeft, c.seconds);
        EXPECT_EQ(clock.bWhiteRunning, 1);
        EXPECT_EQ(clock.bExpired, 0);
        EXPECT_EQ(clock.bTimeForfeit, 1);
    }
}

TEST_F(ClockTest, SubSecondRemaindersCarryOver) {
    clock.Start(1, false, true);
    Pass(999);
    // The elapsed total also moves in whole seconds; the 999 ms wait as a remainder. The next 2 ms
    // make 1001, which charges one second and keeps 1 ms.
    EXPECT_EQ(clock.iElapsedMs, 0);
    EXPECT_EQ(clock.white.iSecondsLeft, 300);
    Pass(2);
    EXPECT_EQ(clock.iElapsedMs, 1000);
    EXPECT_EQ(clock.white.iMilliseconds, 1000);
    EXPECT_EQ(clock.white.iSecondsLeft, 299);
    Pass(1999);  // the 1 ms left over plus 1999: two whole seconds
    EXPECT_EQ(clock.white.iSecondsLeft, 297);
    Pass(999);
    EXPECT_EQ(clock.white.iSecondsLeft, 297);
    Pass(1);
    EXPECT_EQ(clock.white.iSecondsLeft, 296);
    EXPECT_EQ(clock.iElapsedMs, 4000);
    EXPECT_EQ(clock.black.iSecondsLeft, 300);
}

TEST_F(ClockTest, MovesPerPeriodOvertimeOnce) {
    struct Case {
        int32_t index;
        bool increment;
        int32_t movesMade;
        bool overtime;  // time running out gives overtime rather than expiry
        int32_t overtimeSeconds;
    };
    // Overtime needs both a control that offers it and a full quota. With 30 moves control 7 goes
    // on for 900 seconds, with 29 it expires. Its increment variant expires even with the quota
    // met, and control 1 has neither quota nor overtime.
    const Case cases[] = {{7, false, 30, true, 900},  {7, false, 29, false, 0}, {8, false, 30, true, 1800},
                          {9, false, 40, true, 1800}, {10, false, 59, false, 0}, {7, true, 30, false, 0},
                          {1, false, 5, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index * 100 + c.movesMade);
        clock.Start(c.index, c.increment, true);
        for (int32_t i = 0; i < c.movesMade; ++i) {
            clock.MoveMade(true);    // white moved
            clock.MoveMade(false);   // black moved
        }
        EXPECT_EQ(clock.white.iMovesMade, c.movesMade);
        ASSERT_EQ(clock.bWhiteRunning, 1);
        // No time has passed, but increments may have been added: control 28 holds 1800 + 30 * 5 =
        // 1950 seconds by now. Reading the value lets the next step end exactly at 0.
        int32_t left = clock.white.iSecondsLeft;
        Pass(static_cast<uint32_t>(left) * 1000u);
        if (c.overtime) {
            EXPECT_EQ(clock.bExpired, 0);
            EXPECT_EQ(clock.white.bInOvertime, 1);
            EXPECT_EQ(clock.white.iSecondsLeft, c.overtimeSeconds);
            // Overtime is granted once.
            Pass(static_cast<uint32_t>(c.overtimeSeconds) * 1000u);
            EXPECT_EQ(clock.bExpired, 1);
        } else {
            EXPECT_EQ(clock.bExpired, 1);
            EXPECT_EQ(clock.white.bInOvertime, 0);
        }
        EXPECT_EQ(clock.white.iSecondsLeft, 0);
        // Only white's time ran, so black keeps the full period plus its own increments.
        EXPECT_EQ(clock.black.iSecondsLeft, kTimeControls[clock.iControl].iSeconds +
                                                 c.movesMade * kTimeControls[clock.iControl].iIncrement);
    }
}

TEST_F(ClockTest, IncrementsAndExpiryWithAndWithoutForfeit) {
    clock.Start(1, true, false);  // control 22: 300 s plus 3 s a move
    // The side that moved gets the increment and its clock stops, so the next 10 seconds go to
    // black.
    clock.MoveMade(true);
    EXPECT_EQ(clock.white.iSecondsLeft, 303);
    EXPECT_EQ(clock.bWhiteRunning, 0);
    Pass(10000);
    EXPECT_EQ(clock.black.iSecondsLeft, 290);
    clock.MoveMade(false);
    EXPECT_EQ(clock.black.iSecondsLeft, 293);
    EXPECT_EQ(clock.white.iSecondsLeft, 303);
    // This uses up white's 303 seconds exactly; expiry comes at 0, not one second after it.
    Pass(303000);
    EXPECT_EQ(clock.bExpired, 1);
    // Without time forfeit it keeps counting elapsed time, not down.
    int32_t elapsed = clock.iElapsedMs;
    Pass(5000);
    EXPECT_EQ(clock.iElapsedMs, elapsed + 5000);
    EXPECT_EQ(clock.black.iSecondsLeft, 293);

    // Starting again on the same object clears the expiry and now turns forfeit on, to show the
    // other outcome.
    clock.Start(1, false, true);
    Pass(300000);
    EXPECT_EQ(clock.bExpired, 1);
    elapsed = clock.iElapsedMs;
    Pass(5000);
    EXPECT_EQ(clock.iElapsedMs, elapsed);  // with forfeit the clock stops
}

TEST_F(ClockTest, ElapsedOnlyControlsNeverExpire) {
    for (int32_t index : {0, 21}) {
        // Start expects the base index, so entry 21 is reached as 0 with increment. Both entries
        // have a period of 0 seconds, which means no limit; taken as a countdown, it would expire
        // at once.
        clock.Start(index == 21 ? 0 : index, index == 21, true);
        Pass(4000000);
        EXPECT_EQ(clock.bExpired, 0);
        EXPECT_EQ(clock.iElapsedMs, 4000000);
        EXPECT_EQ(clock.white.iMilliseconds, 4000000);
    }
}

TEST_F(ClockTest, PauseStopsTheClock) {
    clock.Start(2, false, true);
    // Here the flag is set directly and the clock is still ticked. Such ticks move the reference
    // time on without charging anything, which is why the minute is gone after the flag is
    // cleared.
    clock.bPaused = 1;
    Pass(60000);
    EXPECT_EQ(clock.iElapsedMs, 0);
    clock.bPaused = 0;
    // The paused minute is charged to nobody once the clock runs again.
    Pass(0);
    EXPECT_EQ(clock.iElapsedMs, 0);
    EXPECT_EQ(clock.white.iSecondsLeft, 600);
    Pass(2000);
    EXPECT_EQ(clock.iElapsedMs, 2000);
    EXPECT_EQ(clock.white.iSecondsLeft, 598);
}

TEST_F(ClockTest, PauseAndResumeSkipTimeNobodyTicked) {
    // Nothing ticks the clock during the pause (a hint being worked out, the
    // program in the background): resuming still charges none of it.
    clock.Start(2, false, true);
    HeadlessAdvanceTime(1500);
    clock.Pause();  // the 1.5 s before the pause are charged, 0.5 s carries
    EXPECT_EQ(clock.iElapsedMs, 1000);
    HeadlessAdvanceTime(45000);
    clock.Resume();
    // The carried 500 ms and these 400 ms make 900, still short of a second. Had Pause dropped the
    // remainder or Resume counted the gap, one of the checks below would differ.
    HeadlessAdvanceTime(400);
    clock.Tick();
    EXPECT_EQ(clock.iElapsedMs, 1000);
    HeadlessAdvanceTime(100);
    clock.Tick();  // the carried 0.5 s plus 0.5 s after the pause
    EXPECT_EQ(clock.iElapsedMs, 2000);
    EXPECT_EQ(clock.white.iSecondsLeft, 598);
}

TEST_F(ClockTest, TakeBack) {
    clock.Start(7, false, true);
    clock.MoveMade(true);
    clock.MoveMade(false);
    EXPECT_EQ(clock.white.iMovesToGo, 29);
    EXPECT_EQ(clock.bWhiteRunning, 1);
    // Moves are taken back in reverse order, and the argument names the side whose move is undone.
    // That side gets its quota move back and its clock runs again.
    clock.MoveTakenBack(false);  // black's move
    EXPECT_EQ(clock.black.iMovesToGo, 30);
    EXPECT_EQ(clock.black.iMovesMade, 0);
    EXPECT_EQ(clock.bWhiteRunning, 0);
    clock.MoveTakenBack(true);   // white's move: white's clock runs
    EXPECT_EQ(clock.white.iMovesToGo, 30);
    EXPECT_EQ(clock.white.iMovesMade, 0);
    EXPECT_EQ(clock.bWhiteRunning, 1);

    // A quota already at 0 stays 0; the increment is not taken back.
    clock.Start(1, true, true);
    clock.MoveMade(true);
    clock.MoveTakenBack(true);
    // This control has no quota, and counting up from 0 would invent one of a single move.
    EXPECT_EQ(clock.white.iMovesToGo, 0);
    EXPECT_EQ(clock.white.iSecondsLeft, 303);
}

TEST_F(ClockTest, RestoreRunsFromNowAndChargesNothingBefore) {
    clock.Start(3, false, true);
    Pass(100000);
    clock.bPaused = 1;  // saved while suspended
    ClockState stored = clock.State();
    // Converting to file order and back has to leave every value as it was, as when saving and
    // loading.
    stored.ToFileOrder();
    stored.ToHostOrder();

    // An hour passes between saving and restoring. Restore must take the current tick as its
    // starting point, or the whole hour would be charged to white.
    HeadlessAdvanceTime(3600000);
    ChessClock restored;
    restored.Restore(stored);
    EXPECT_EQ(restored.GetControl(), &kTimeControls[3]);
    // The pause is not carried over: a restored clock runs at once, even if it was saved while
    // paused.
    EXPECT_EQ(restored.bPaused, 0);
    EXPECT_EQ(restored.white.iSecondsLeft, 800);
    restored.Tick();
    EXPECT_EQ(restored.white.iSecondsLeft, 800);
    HeadlessAdvanceTime(5000);
    restored.Tick();
    EXPECT_EQ(restored.white.iSecondsLeft, 795);

    // The stored index selects a table entry, so one outside the 42 controls falls back to 0
    // instead of reading past the table.
    stored.iControl = 77;
    restored.Restore(stored);
    EXPECT_EQ(restored.iControl, 0);
    EXPECT_EQ(restored.GetControl(), &kTimeControls[0]);
}

TEST(ClockStateTest, FileOrderLayout) {
    ClockState s;
    // The last check compares the whole struct byte by byte, so every byte needs a defined value
    // first.
    std::memset(&s, 0, sizeof s);
    s.bWhiteRunning = 1;
    s.iControl = 0x01020304;
    s.white.iSecondsLeft = 0x0A0B0C0D;
    s.iElapsedMs = 0x11223344;
    s.bTimeForfeit = 1;
    s.iPad = 0x7766;
    ClockState copy = s;
    s.ToFileOrder();
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&s);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 1);
    // Numbers are stored with the highest byte first: 0x01020304 puts 1 at offset 4 and 4 at
    // offset 7. The fixed offsets here are the saved layout, so moving or resizing a field would
    // make older data unreadable.
    EXPECT_EQ(b[4], 1);
    EXPECT_EQ(b[7], 4);
    EXPECT_EQ(b[32 + 4], 0x0A);
    EXPECT_EQ(b[52], 0x11);
    EXPECT_EQ(b[57], 1);
    EXPECT_EQ(std::memcmp(b + 58, &copy.iPad, 2), 0);  // the pad stays as it is
    s.ToHostOrder();
    EXPECT_EQ(std::memcmp(&s, &copy, sizeof s), 0);
}
