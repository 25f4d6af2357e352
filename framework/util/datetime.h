// A calendar time stamp of signed 16-bit fields, in UTC or local time.
#pragma once

#include <cstdint>

struct SYSTEMTIME;

struct DateTime {
    // All fields zero, then the current time: UTC, or local time when `local`.
    // Saved-game stamps, PGN dates and file names use local time; profile
    // creation stamps use UTC.
    explicit DateTime(bool local);
    ~DateTime() {}

    // Takes the fields of a system time.
    void Set(const SYSTEMTIME& time);

    int16_t sYear;
    int16_t sMonth;
    int16_t sDay;
    int16_t sHour;
    int16_t sDayOfWeek;  // stands after the hour
    int16_t sMinute;
    int16_t sSecond;
    int16_t sMilliseconds;
};

static_assert(sizeof(DateTime) == 16, "DateTime is eight 16-bit fields");
