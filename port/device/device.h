// The back end behind the stand-in: a real SDL window or the headless device
// that tests drive. The choice is made once, on first use: headless when the
// environment has BOARDWISE_HEADLESS=1 or a test asked for it first.
//
// Later parts of the port (display, input, audio) add their calls to this
// header in sections of their own, each with a headless and an SDL side.
#pragma once

#include "port/wince/wince.h"

#include <cstdint>

enum class DeviceKind { kSdl, kHeadless };

// The active device; fixed from the first call on.
DeviceKind DeviceGetKind();
bool DeviceIsHeadless();
// Asks for the headless device. Only effective before the choice is fixed
// (returns false afterwards when the device is not headless).
bool DeviceSelectHeadless();

// A message box with one OK button; returns when it is closed. Headless
// writes caption and text to standard error. Texts are UTF-8.
void DeviceShowMessageBox(const char* caption, const char* text, bool error);

// --- Headless virtual clock ----------------------------------------------
// In headless mode GetTickCount, GetSystemTime and GetLocalTime read this
// clock, and Sleep moves it forward instead of waiting. It starts at tick 0
// and 2026-01-01 12:00:00.000 UTC; local time is UTC plus a fixed offset
// (0 unless a test sets one), so runs are reproducible.

void HeadlessAdvanceTime(uint32_t ms);
// Sets the tick count (milliseconds, wraps like GetTickCount).
void HeadlessSetTickCount(uint32_t tick);
// Sets the wall clock (UTC); false when the fields are not a valid date.
bool HeadlessSetSystemTime(const SYSTEMTIME& utc);
void HeadlessSetLocalOffsetMinutes(int32_t minutes);
// Back to the start values.
void HeadlessResetClock();

// Used by the stand-in's time calls.
uint32_t HeadlessTickCount();
void HeadlessSystemTime(SYSTEMTIME* out, bool local);
