/*
 * Checks how a DateTime is filled from the device clock and from a given SYSTEMTIME. The clock
 * tests set the headless device to a fixed time and offset, then construct a DateTime in UTC or
 * local form and compare its fields.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "framework/util/datetime.h"
#include "port/device/device.h"
#include "port/wince/wince.h"

namespace {

// The weekday stands after the hour here, while SYSTEMTIME has it before the day. The fields must
// therefore be copied one by one, not as a block.
static_assert(offsetof(DateTime, sYear) == 0, "field order");
static_assert(offsetof(DateTime, sHour) == 6, "field order");
static_assert(offsetof(DateTime, sDayOfWeek) == 8, "day of week after the hour");
static_assert(offsetof(DateTime, sMilliseconds) == 14, "field order");

// The headless clock outlives a single test, so it is reset before and after each one to keep a
// set time or offset from leaking.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DeviceSelectHeadless());
        HeadlessResetClock();
    }
    void TearDown() override { HeadlessResetClock(); }
};

TEST_F(DateTimeTest, UtcAndLocalStamps) {
    SYSTEMTIME t = {};
    t.wYear = 2031;
    t.wMonth = 12;
    t.wDay = 31;
    t.wDayOfWeek = 3;  // a Wednesday
    t.wHour = 23;
    t.wMinute = 30;
    t.wSecond = 59;
    t.wMilliseconds = 999;
    ASSERT_TRUE(HeadlessSetSystemTime(t));
    // One hour on top of 23:30 on 31 December carries into the day, month, year and weekday, so a
    // local stamp that only adjusts the hour would fail.
    HeadlessSetLocalOffsetMinutes(60);

    const struct {
        bool local;
        int16_t year, month, day, hour, dayOfWeek, minute;
    } cases[] = {{false, 2031, 12, 31, 23, 3, 30}, {true, 2032, 1, 1, 0, 4, 30}};
    for (const auto& c : cases) {
        DateTime d(c.local);
        EXPECT_EQ(d.sYear, c.year) << c.local;
        EXPECT_EQ(d.sMonth, c.month) << c.local;
        EXPECT_EQ(d.sDay, c.day) << c.local;
        EXPECT_EQ(d.sHour, c.hour) << c.local;
        EXPECT_EQ(d.sDayOfWeek, c.dayOfWeek) << c.local;
        EXPECT_EQ(d.sMinute, c.minute) << c.local;
        EXPECT_EQ(d.sSecond, 59) << c.local;
        EXPECT_EQ(d.sMilliseconds, 999) << c.local;
    }
}

TEST_F(DateTimeTest, SetCopiesEveryField) {
    // The eight values are all different, so two exchanged fields cannot go unnoticed.
    SYSTEMTIME t = {1999, 2, 1, 28, 13, 14, 15, 16};  // year, month, weekday, day, h, m, s, ms
    DateTime d(false);
    d.Set(t);
    EXPECT_EQ(d.sYear, 1999);
    EXPECT_EQ(d.sMonth, 2);
    EXPECT_EQ(d.sDay, 28);
    EXPECT_EQ(d.sHour, 13);
    EXPECT_EQ(d.sDayOfWeek, 1);
    EXPECT_EQ(d.sMinute, 14);
    EXPECT_EQ(d.sSecond, 15);
    EXPECT_EQ(d.sMilliseconds, 16);
}

}  // namespace
