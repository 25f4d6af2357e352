// Clocks and sleeping; the headless device substitutes its virtual clock.
#include "port/device/device.h"
#include "port/wince/internal.h"

#include <cerrno>
#include <ctime>
#include <sched.h>

namespace {

// Provides tick counts, calendar time, FILETIME conversion and sleeping. The clock and sleep calls
// ask DeviceIsHeadless each time and go either to the virtual clock or to the host's. The
// conversion uses only its input.
void FromTm(const struct tm& tm, long nsec, SYSTEMTIME* out) {
    out->wYear = static_cast<WORD>(tm.tm_year + 1900);
    out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    out->wDay = static_cast<WORD>(tm.tm_mday);
    out->wHour = static_cast<WORD>(tm.tm_hour);
    out->wMinute = static_cast<WORD>(tm.tm_min);
    // A leap second shows as :59 so that callers never see second 60.
    out->wSecond = static_cast<WORD>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    out->wMilliseconds = static_cast<WORD>(nsec / 1000000);
}

void HostTime(SYSTEMTIME* out, bool local) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tm;
    if (local)
        localtime_r(&ts.tv_sec, &tm);
    else
        gmtime_r(&ts.tv_sec, &tm);
    FromTm(tm, ts.tv_nsec, out);
}

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

DWORD GetTickCount() {
    if (DeviceIsHeadless()) return HeadlessTickCount();
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The monotonic clock does not jump when the date is set. Unsigned DWORD subtraction stays
    // right across the wrap: 5 - 0xFFFFFFFB is 10.
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<DWORD>(ms);  // wraps after 49.7 days, as on the device
}

void GetSystemTime(SYSTEMTIME* out) {
    if (!out) return;
    if (DeviceIsHeadless())
        HeadlessSystemTime(out, false);
    else
        HostTime(out, false);
}

void GetLocalTime(SYSTEMTIME* out) {
    if (!out) return;
    if (DeviceIsHeadless())
        HeadlessSystemTime(out, true);
    else
        HostTime(out, true);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* in, FILETIME* out) {
    static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes kDays. The leap test adds 1 to February's 28 days.
    if (!in || !out || in->wYear < 1601 || in->wYear > 30827 || in->wMonth < 1 || in->wMonth > 12 ||
        in->wDay < 1 || in->wDay > kDays[in->wMonth - 1] + (in->wMonth == 2 && IsLeap(in->wYear)) ||
        in->wHour > 23 || in->wMinute > 59 || in->wSecond > 59 || in->wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Whole days since 1601-01-01 (wDayOfWeek is ignored, as Windows does).
    uint64_t y = in->wYear - 1601u;
    // Counts leap days in the full years before this one. For 2000-03-01, y is 399: 145635 + 99 -
    // 3 + 0 = 145731, and the months add 31 + 29 for 145791.
    uint64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (unsigned m = 1; m < in->wMonth; ++m) days += kDays[m - 1] + (m == 2 && IsLeap(in->wYear));
    days += in->wDay - 1u;
    uint64_t ms = ((days * 24 + in->wHour) * 60 + in->wMinute) * 60000ull + in->wSecond * 1000ull +
                  in->wMilliseconds;
    // FILETIME counts units of 100 ns, 10000 to the millisecond, split into two halves.
    uint64_t t = ms * 10000ull;
    out->dwLowDateTime = static_cast<DWORD>(t);
    out->dwHighDateTime = static_cast<DWORD>(t >> 32);
    return TRUE;
}

void Sleep(DWORD ms) {
    if (DeviceIsHeadless()) {
        HeadlessAdvanceTime(ms);
        return;
    }
    if (ms == 0) {
        sched_yield();
        return;
    }
    struct timespec ts;
    ts.tv_sec = ms / 1000;
    ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // nanosleep stores the time left in ts, so after a signal only the remainder is slept.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}
