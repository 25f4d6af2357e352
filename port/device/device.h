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
// Search work inside an engine slice: the clock moves on by one millisecond
// per kHeadlessSearchStepsPerMs steps (the rest carries over), so slices,
// fixed-time levels and ponder searches end as they do on a real clock, and
// the same run always takes the same virtual time.
constexpr uint32_t kHeadlessSearchStepsPerMs = 200;
void HeadlessChargeSearchSteps(uint32_t steps);

// Used by the stand-in's time calls.
uint32_t HeadlessTickCount();
void HeadlessSystemTime(SYSTEMTIME* out, bool local);

// --- Display and input -------------------------------------------------------
// The GAPI frame buffer is portrait (240 x 320). The game's picture is the
// 320 x 240 landscape view turned a quarter: view pixel (x, y) lies at
// frame column y, row 319 - x. Devices show and take input in view terms.

constexpr int32_t kDeviceViewWidth = 320;
constexpr int32_t kDeviceViewHeight = 240;

// Desktop keys that reach the game.
enum class DeviceKey { kLeft, kRight, kUp, kDown, kEnter, kSpace };

// The virtual key a desktop key sends: a code from GAPI's default key list,
// so that the game reads the arrows as the directions they point on screen
// and Enter and Space as the action key A.
uint32_t DeviceKeyToVirtualKey(DeviceKey key);

// Device-screen point (portrait frame coordinates) of a view point; the
// inverse of the game's screen-to-view turn.
void DeviceViewToScreen(int32_t viewX, int32_t viewY, int32_t* screenX, int32_t* screenY);

// The portrait frame turned back into the landscape view (320 x 240 pixels,
// rows packed).
void DeviceFrameToView(const uint16_t* frame, uint16_t* view);

// Writes the landscape view of `frame` as a binary PPM; false on failure.
bool DeviceWriteFramePpm(const uint16_t* frame, const char* path);

// Where the view lands in a window of the given size: the largest integer
// multiple of 320 x 240 that fits (at least 1), centred, black bars around.
struct DeviceViewport {
    int32_t x, y, scale;
};
DeviceViewport DeviceLetterbox(int32_t windowWidth, int32_t windowHeight);
// The view point under a window point, clamped into the view.
void DeviceWindowToView(const DeviceViewport& viewport, int32_t windowX, int32_t windowY, int32_t* viewX,
                        int32_t* viewY);
// BOARDWISE_SCALE (1-8), else 3.
int32_t DeviceWindowScale();

// Posts a device event to the window that shows the frame (the window layer
// implements it; false when there is no such window or the queue is full).
bool PortPostDeviceMessage(UINT message, WPARAM wParam, LPARAM lParam);

// The window layer's calls into the device for the one window that shows
// the frame; each goes to the SDL or the headless side.
bool DeviceWindowCreate();
void DeviceWindowShow(bool show);
void DeviceWindowRaise();
void DeviceWindowDestroy();
// Moves waiting device events into the message queue.
void DevicePollEvents();
// Called when the queue has run dry, once per pass of the message pump.
// SDL keeps passes to 60 a second, waking early for input; headless returns.
void DeviceIdlePass();

// Frames the window has actually shown: SDL shows a changed frame at most
// once per 16 ms (a frame held back is shown by a later pass, or at once
// when the window is uncovered or resized) and never an unchanged one;
// headless counts every frame handed over. The observer (null: none) is
// told each one, for benchmarks.
using DevicePresentObserver = void (*)(uint32_t presents);
uint32_t DevicePresentCount();
void DeviceSetPresentObserver(DevicePresentObserver observer);
// Headless: GAPI tells the observer about a frame handed over.
void DeviceHeadlessFramePresented();

// SDL side (port only).
bool SdlWindowCreate();
void SdlWindowShow(bool show);
void SdlWindowRaise();
void SdlWindowDestroy();
void SdlPollEvents();
void SdlIdlePass();
void SdlOpenDisplay();
void SdlCloseDisplay();
void SdlPresentFrame(const uint16_t* frame);
uint32_t SdlPresentCount();
void SdlSetPresentObserver(DevicePresentObserver observer);

// --- Headless display --------------------------------------------------------

// The portrait frame buffer (240 x 320, rows packed).
const uint16_t* HeadlessGetFrameBuffer();
// A pixel of the landscape view that the frame shows.
uint16_t HeadlessGetViewPixel(int32_t x, int32_t y);
// Frames handed to the display so far (every GXEndDraw).
uint32_t HeadlessFrameCount();
// The current frame as PPM, for a failing test to leave behind.
bool HeadlessWriteFrame(const char* path);

// The window that shows the frame: created, visible, brought to the front.
bool HeadlessWindowExists();
bool HeadlessWindowVisible();
// How often the window was brought to the front; the reset makes it 0.
int32_t HeadlessWindowRaiseCount();
void HeadlessResetWindowRaiseCount();

// The OEM information text SystemParametersInfoW reports (null: the
// default). Copied.
void HeadlessSetOemInfo(const char16_t* text);

// Destroys every window without sending messages, forgets the window
// classes and empties the message queue (between tests).
void HeadlessResetWindows();

// --- Headless scripted input -------------------------------------------------
// Events wait in a script until the message pump fetches them. One pump
// takes events up to the next frame break, so a tap's press and release
// arrive in two passes, as they would from a hand. Points are view points
// (the 320 x 240 landscape picture); they reach the window at the matching
// device-screen point.

void HeadlessQueuePenDown(int32_t viewX, int32_t viewY);
void HeadlessQueuePenMove(int32_t viewX, int32_t viewY);
void HeadlessQueuePenUp(int32_t viewX, int32_t viewY);
// Down, frame break, up.
void HeadlessQueueTap(int32_t viewX, int32_t viewY);
void HeadlessQueueKey(DeviceKey key, bool down);
// Down, frame break, up.
void HeadlessQueueKeyPress(DeviceKey key);
// The desktop window's close button.
void HeadlessQueueCloseButton();
// The window gains (true) or loses the focus.
void HeadlessQueueActivate(bool active);
void HeadlessQueueFrameBreak();
// Events not yet fetched (frame breaks included).
int32_t HeadlessPendingInput();
void HeadlessClearInput();
