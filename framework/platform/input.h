// Everything that comes from the system: stylus and key messages, window
// activation, close and destroy, the "are you me" broadcast, and the check
// for a switch-off between two frames.
#pragma once

#include <cstdint>

#include "framework/util/geometry.h"
#include "framework/widgets/game_key.h"
#include "port/gapi/gx.h"
#include "port/wince/wince.h"

// The UI is a 320 x 240 landscape view shown turned on the portrait display.
constexpr int32_t kLandscapeBuild = 1;

enum DeviceType : int32_t {
    kDeviceJornada54x = 2,
    kDeviceJornada56x = 3,
    kDeviceIpaqH3600 = 4,
    kDeviceOther = 5,
};

class Platform {
public:
    Platform();
    virtual bool PumpMessages();
    virtual ~Platform();

private:
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
};

// Set while the window is inactive (the main loop then only presents).
extern uint8_t g_bPaused;
// Checked before every key and pen message; nothing sets it.
extern uint8_t g_bInputBlocked;
// The copy of GAPI's default key list and the device type Platform learnt.
extern GXKeyList g_DefaultKeys;
extern DeviceType g_DeviceType;

// The WM_QUIT wParam (0 until then).
int32_t GetExitCode();
GameKey MapGameKey(uint32_t virtualKey);
DeviceType DetectDeviceType();
bool IsRunningFromStorageCard();
LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
Point ScreenToView(int32_t x, int32_t y);
// The device-screen point that ScreenToView turns into p.
Point ViewToScreen(Point p);
// Run by every pump before the queue is read.
void CheckForSuspend();
// Forgets the recorded wall clock, as before the first pump.
void ResetSuspendCheck();

// The game's side of closing, installed by the application shell:
// whether the root lets an outside close through, the immediate save that
// then precedes the window's destruction, and what the desktop window's
// close button does (the game's own quit question). Null: no, nothing,
// nothing.
typedef bool (*CanCloseHandler)();
typedef void (*SaveNowHandler)();
typedef void (*CloseButtonHandler)();
void SetCloseHandlers(CanCloseHandler canClose, SaveNowHandler saveNow, CloseButtonHandler closeButton);
