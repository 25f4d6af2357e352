/*
 * Fills a time stamp from the platform clock: the constructor reads local or UTC time and passes
 * it to Set, which copies it field by field.
 */
#include "framework/util/datetime.h"

#include "port/wince/wince.h"

DateTime::DateTime(bool local)
    : sYear(0), sMonth(0), sDay(0), sHour(0), sDayOfWeek(0), sMinute(0), sSecond(0),
      sMilliseconds(0) {
    SYSTEMTIME now = {};
    if (local)
        GetLocalTime(&now);
    else
        GetSystemTime(&now);
    Set(now);
}

void DateTime::Set(const SYSTEMTIME& t) {
    // Valid SYSTEMTIME years end at 30827, so the signed field holds them.
    sYear = static_cast<int16_t>(t.wYear);
    sMonth = static_cast<int16_t>(t.wMonth);
    sDay = static_cast<int16_t>(t.wDay);
    sHour = static_cast<int16_t>(t.wHour);
    sDayOfWeek = static_cast<int16_t>(t.wDayOfWeek);
    sMinute = static_cast<int16_t>(t.wMinute);
    sSecond = static_cast<int16_t>(t.wSecond);
    sMilliseconds = static_cast<int16_t>(t.wMilliseconds);
}
