// The headless device's virtual clock: time moves only when told to.
#include "port/device/device.h"

#include <atomic>

namespace {

// 2026-01-01 12:00:00 UTC in milliseconds since 1970.
constexpr int64_t kStartWallMs = 1767268800000LL;

std::atomic<uint32_t> g_tick{0};
// Tick and wall time move together only in HeadlessAdvanceTime; setting one leaves the other
// alone. Wall time is kept in UTC, and the offset is added only when local time is read.
std::atomic<int64_t> g_wallMs{kStartWallMs};
std::atomic<int32_t> g_offsetMinutes{0};
std::atomic<uint32_t> g_stepCarry{0};

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so that a leap day is the last day of its year. For
    // 2026-01-01, y becomes 2025, era 5, yoe 25, doy 306 and doe 9437, which gives day 20454.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int* y, unsigned* m, unsigned* d) {
    z += 719468;
    // Undoes DaysFromCivil. The 146096 makes the division round down for negative days. Day 20454
    // gives era 5, yoe 25, doy 306 and mp 10, so January 1 of 2026.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (*m <= 2));
}

bool ValidDate(const SYSTEMTIME& t) {
    static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.wYear < 1601 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1) return false;
    bool leap = (t.wYear % 4 == 0 && t.wYear % 100 != 0) || t.wYear % 400 == 0;
    // The condition counts as 0 or 1, so February has 29 days in 2000 but 28 in 1900.
    unsigned days = kDays[t.wMonth - 1] + (t.wMonth == 2 && leap);
    return t.wDay <= days && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

}  // namespace

void HeadlessAdvanceTime(uint32_t ms) {
    g_tick.fetch_add(ms);
    g_wallMs.fetch_add(ms);
}

void HeadlessSetTickCount(uint32_t tick) { g_tick.store(tick); }

// Turns search work into time. The remainder waits in g_stepCarry for the next call, so many small
// charges add up to the same time as one large one.
void HeadlessChargeSearchSteps(uint32_t steps) {
    uint64_t total = static_cast<uint64_t>(g_stepCarry.load()) + steps;
    g_stepCarry.store(static_cast<uint32_t>(total % kHeadlessSearchStepsPerMs));
    HeadlessAdvanceTime(static_cast<uint32_t>(total / kHeadlessSearchStepsPerMs));
}

// A refused date leaves the clock as it was. The weekday in `utc` is neither checked nor used.
bool HeadlessSetSystemTime(const SYSTEMTIME& utc) {
    if (!ValidDate(utc)) return false;
    int64_t days = DaysFromCivil(utc.wYear, utc.wMonth, utc.wDay);
    g_wallMs.store(((days * 24 + utc.wHour) * 60 + utc.wMinute) * 60000LL + utc.wSecond * 1000LL +
                   utc.wMilliseconds);
    return true;
}

void HeadlessSetLocalOffsetMinutes(int32_t minutes) { g_offsetMinutes.store(minutes); }

void HeadlessResetClock() {
    g_tick.store(0);
    g_wallMs.store(kStartWallMs);
    g_offsetMinutes.store(0);
    g_stepCarry.store(0);
}

uint32_t HeadlessTickCount() { return g_tick.load(); }

void HeadlessSystemTime(SYSTEMTIME* out, bool local) {
    int64_t ms = g_wallMs.load() + (local ? g_offsetMinutes.load() * 60000LL : 0);
    // Rounds down, so that inDay stays within 0 to 86399999 before 1970 too: ms = -1 gives day -1
    // and 23:59:59.999.
    int64_t days = ms >= 0 ? ms / 86400000LL : -((-ms + 86399999LL) / 86400000LL);
    int64_t inDay = ms - days * 86400000LL;
    int y;
    unsigned m, d;
    CivilFromDays(days, &y, &m, &d);
    out->wYear = static_cast<WORD>(y);
    out->wMonth = static_cast<WORD>(m);
    out->wDay = static_cast<WORD>(d);
    // 1970-01-01 was a Thursday (4).
    out->wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 4) % 7);
    out->wHour = static_cast<WORD>(inDay / 3600000);
    out->wMinute = static_cast<WORD>(inDay / 60000 % 60);
    out->wSecond = static_cast<WORD>(inDay / 1000 % 60);
    out->wMilliseconds = static_cast<WORD>(inDay % 1000);
}
