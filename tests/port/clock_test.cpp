/*
 * Checks the virtual clock that headless mode uses for the time, and the conversion of calendar
 * dates to file times. Tick count, system time and local time follow one shared clock, which the
 * tests move by advancing it, sleeping or charging search steps. Because that state outlives a
 * test, the fixture resets it before and after, and the file time test that reads the clock does
 * so by hand. Headless mode is selected during static initialisation, ahead of the first question
 * about the time.
 */
#include <gtest/gtest.h>

#include "port/device/device.h"
#include "port/wince/wince.h"

namespace {

// Chosen before any test asks for the time, also when started by hand.
const bool g_headless = DeviceSelectHeadless();

class HeadlessClock : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(g_headless && DeviceSelectHeadless());
        HeadlessResetClock();
    }
    void TearDown() override { HeadlessResetClock(); }
};

// Leaves wDayOfWeek at 0, so the weekdays expected after setting the clock must be worked out from
// the date.
SYSTEMTIME Make(WORD y, WORD mo, WORD d, WORD h, WORD mi, WORD s, WORD ms) {
    SYSTEMTIME t = {};
    t.wYear = y;
    t.wMonth = mo;
    t.wDay = d;
    t.wHour = h;
    t.wMinute = mi;
    t.wSecond = s;
    t.wMilliseconds = ms;
    return t;
}

// The weekday counts from Sunday as 0, so a Thursday is 4.
void ExpectTime(const SYSTEMTIME& t, WORD y, WORD mo, WORD d, WORD dow, WORD h, WORD mi, WORD s, WORD ms) {
    EXPECT_EQ(t.wYear, y);
    EXPECT_EQ(t.wMonth, mo);
    EXPECT_EQ(t.wDay, d);
    EXPECT_EQ(t.wDayOfWeek, dow);
    EXPECT_EQ(t.wHour, h);
    EXPECT_EQ(t.wMinute, mi);
    EXPECT_EQ(t.wSecond, s);
    EXPECT_EQ(t.wMilliseconds, ms);
}

TEST_F(HeadlessClock, StartsAtFixedValuesAndMovesOnlyWhenTold) {
    EXPECT_TRUE(DeviceIsHeadless());
    EXPECT_EQ(GetTickCount(), 0u);
    SYSTEMTIME t;
    GetSystemTime(&t);
    ExpectTime(t, 2026, 1, 1, 4, 12, 0, 0, 0);  // a Thursday
    // Reading the time must not move it.
    EXPECT_EQ(GetTickCount(), 0u);

    HeadlessAdvanceTime(1500);
    EXPECT_EQ(GetTickCount(), 1500u);
    Sleep(250);  // no real wait: the clock moves instead
    EXPECT_EQ(GetTickCount(), 1750u);
    GetSystemTime(&t);
    ExpectTime(t, 2026, 1, 1, 4, 12, 0, 1, 750);
}

TEST_F(HeadlessClock, SearchStepsMoveItByAFixedCostWithTheRestCarried) {
    HeadlessChargeSearchSteps(kHeadlessSearchStepsPerMs - 1);
    EXPECT_EQ(GetTickCount(), 0u);
    HeadlessChargeSearchSteps(1);
    EXPECT_EQ(GetTickCount(), 1u);
    // This is 33.5 ms of steps: the count goes from 1 to 34 and half a millisecond is carried. The
    // two halves add up to a whole one only while kHeadlessSearchStepsPerMs is even.
    HeadlessChargeSearchSteps(kHeadlessSearchStepsPerMs * 33 + kHeadlessSearchStepsPerMs / 2);
    EXPECT_EQ(GetTickCount(), 34u);
    HeadlessChargeSearchSteps(kHeadlessSearchStepsPerMs / 2);  // the carried half and this one
    EXPECT_EQ(GetTickCount(), 35u);
    SYSTEMTIME t;
    GetSystemTime(&t);
    ExpectTime(t, 2026, 1, 1, 4, 12, 0, 0, 35);
    // A reset drops the carry too.
    HeadlessChargeSearchSteps(kHeadlessSearchStepsPerMs - 1);
    HeadlessResetClock();
    HeadlessChargeSearchSteps(1);
    // Had the carry survived the reset, this single step would have completed a millisecond and
    // given 1.
    EXPECT_EQ(GetTickCount(), 0u);
}

TEST_F(HeadlessClock, WallClockCrossesDaysMonthsAndLeapYears) {
    // Starts 100 ms before midnight, so advancing 200 ms ends 100 ms into the next day.
    ASSERT_TRUE(HeadlessSetSystemTime(Make(2028, 2, 28, 23, 59, 59, 900)));
    HeadlessAdvanceTime(200);
    SYSTEMTIME t;
    GetSystemTime(&t);
    ExpectTime(t, 2028, 2, 29, 2, 0, 0, 0, 100);  // leap day, a Tuesday
    HeadlessAdvanceTime(24u * 3600u * 1000u);
    GetSystemTime(&t);
    ExpectTime(t, 2028, 3, 1, 3, 0, 0, 0, 100);

    // Impossible dates are refused: 2027 has no 29 February, and no year has a month 13.
    EXPECT_FALSE(HeadlessSetSystemTime(Make(2027, 2, 29, 0, 0, 0, 0)));
    EXPECT_FALSE(HeadlessSetSystemTime(Make(2027, 13, 1, 0, 0, 0, 0)));
}

TEST_F(HeadlessClock, LocalTimeIsUtcPlusTheOffset) {
    ASSERT_TRUE(HeadlessSetSystemTime(Make(2026, 12, 31, 23, 30, 0, 0)));
    SYSTEMTIME t;
    GetLocalTime(&t);
    ExpectTime(t, 2026, 12, 31, 4, 23, 30, 0, 0);
    HeadlessSetLocalOffsetMinutes(60);
    GetLocalTime(&t);
    ExpectTime(t, 2027, 1, 1, 5, 0, 30, 0, 0);
    // The offset replaces the earlier 60 minutes and is not added to it. A full day back from
    // 23:30 on the 31st is 23:30 on the 30th; the sum of both would give 00:30 on the 31st.
    HeadlessSetLocalOffsetMinutes(-24 * 60);
    GetLocalTime(&t);
    ExpectTime(t, 2026, 12, 30, 3, 23, 30, 0, 0);
    GetSystemTime(&t);
    ExpectTime(t, 2026, 12, 31, 4, 23, 30, 0, 0);
}

TEST_F(HeadlessClock, TickCountWrapsLikeTheDevice) {
    // 0xFFFFFF00 + 0x200 is 0x100000100, and 32 bits keep 0x100 of it.
    HeadlessSetTickCount(0xFFFFFF00u);
    HeadlessAdvanceTime(0x200);
    EXPECT_EQ(GetTickCount(), 0x100u);
}

// File times count units of 100 ns, so a millisecond is 10000 and a day 864000000000. The 2000
// case lies just past 29 February, which exists because 2000 divides by 400.
TEST(PortTime, SystemTimeToFileTimeCountsFrom1601) {
    struct Case {
        SYSTEMTIME t;
        uint64_t expected;
    } cases[] = {
        {Make(1601, 1, 1, 0, 0, 0, 0), 0},
        {Make(1601, 1, 2, 0, 0, 0, 1), 864000000000ull + 10000},
        {Make(1970, 1, 1, 0, 0, 0, 0), 116444736000000000ull},
        {Make(2000, 3, 1, 12, 34, 56, 789), 125963876967890000ull},
    };
    for (const Case& c : cases) {
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(&c.t, &ft));
        EXPECT_EQ((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, c.expected) << c.t.wYear;
    }
    FILETIME ft;
    // Most of these lie just past a limit: the year before 1601, hour 24, minute 60, millisecond
    // 1000, month 0.
    for (SYSTEMTIME bad : {Make(1600, 12, 31, 0, 0, 0, 0), Make(2026, 2, 29, 0, 0, 0, 0), Make(2026, 4, 31, 0, 0, 0, 0),
                           Make(2026, 1, 1, 24, 0, 0, 0), Make(2026, 1, 1, 0, 60, 0, 0),
                           Make(2026, 1, 1, 0, 0, 0, 1000), Make(2026, 0, 1, 0, 0, 0, 0)})
        EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft)) << bad.wYear << "-" << bad.wMonth << "-" << bad.wDay;
}

TEST(PortTime, FileTimesOfTheVirtualClockFollowItsSteps) {
    ASSERT_TRUE(DeviceSelectHeadless());
    HeadlessResetClock();
    SYSTEMTIME a, b;
    GetSystemTime(&a);
    HeadlessAdvanceTime(90 * 60 * 1000);
    GetSystemTime(&b);
    FILETIME fa, fb;
    ASSERT_TRUE(SystemTimeToFileTime(&a, &fa));
    ASSERT_TRUE(SystemTimeToFileTime(&b, &fb));
    uint64_t ta = (static_cast<uint64_t>(fa.dwHighDateTime) << 32) | fa.dwLowDateTime;
    uint64_t tb = (static_cast<uint64_t>(fb.dwHighDateTime) << 32) | fb.dwLowDateTime;
    // 5400000 ms are 54000000000 units, more than 32 bits hold, so both halves of the FILETIME
    // have to be joined before subtracting.
    EXPECT_EQ(tb - ta, 90ull * 60 * 1000 * 10000);
    HeadlessResetClock();
}

}  // namespace
