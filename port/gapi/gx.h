// Our stand-in for the handheld's direct display and key access. The display
// is a 240 x 320 portrait RGB565 frame buffer in ordinary memory; the active
// device shows it (SDL) or keeps it for tests (headless).
#pragma once

#include "port/wince/wince.h"

#include <cstdint>

// GXOpenDisplay flags and GXGetDefaultKeys lists.
#define GX_FULLSCREEN 0x01
#define GX_NORMALKEYS 0x02

// GXDisplayProperties::ffFormat bits.
constexpr DWORD kfLandscape = 0x08;
constexpr DWORD kfPalette = 0x10;
constexpr DWORD kfDirect = 0x20;
constexpr DWORD kfDirect565 = 0x80;

struct GXDisplayProperties {
    DWORD cxWidth;
    DWORD cyHeight;
    LONG cbxPitch;  // bytes to the next pixel of a row
    LONG cbyPitch;  // bytes to the next row
    LONG cBPP;
    DWORD ffFormat;
};

// A virtual-key code and its key's place on the screen for each key.
struct GXKeyList {
    short vkUp;
    POINT ptUp;
    short vkDown;
    POINT ptDown;
    short vkLeft;
    POINT ptLeft;
    short vkRight;
    POINT ptRight;
    short vkA;
    POINT ptA;
    short vkB;
    POINT ptB;
    short vkC;
    POINT ptC;
    short vkStart;
    POINT ptStart;
};
static_assert(sizeof(GXKeyList) == 96, "the key list is copied as 96 bytes");

int GXOpenDisplay(HWND window, DWORD flags);
int GXCloseDisplay();
// The frame buffer's first pixel, or null when the display is not open or
// suspended. Every successful call is paired with GXEndDraw.
void* GXBeginDraw();
// Hands the frame to the device (the SDL window shows it).
int GXEndDraw();
GXDisplayProperties GXGetDisplayProperties();
BOOL GXIsDisplayDRAMBuffer();
int GXOpenInput();
int GXCloseInput();
GXKeyList GXGetDefaultKeys(int which);
int GXSuspend();
int GXResume();

// Stand-in extras (no handheld counterpart).

constexpr int32_t kGxFrameWidth = 240;
constexpr int32_t kGxFrameHeight = 320;

// The default key codes this stand-in reports: the cursor keys for the
// directions, application-button codes for A, B, C and start.
constexpr short kGxVkLeft = 0x25;
constexpr short kGxVkUp = 0x26;
constexpr short kGxVkRight = 0x27;
constexpr short kGxVkDown = 0x28;
constexpr short kGxVkA = 0xC1;
constexpr short kGxVkB = 0xC2;
constexpr short kGxVkC = 0xC3;
constexpr short kGxVkStart = 0xC5;

// The frame buffer itself (kGxFrameWidth x kGxFrameHeight pixels, rows
// packed), whether or not the display is open.
uint16_t* GXPortFrameBuffer();
// State the devices and tests look at.
bool GXPortIsDisplayOpen();
bool GXPortIsSuspended();
bool GXPortIsInputOpen();
// Replaces the list GXGetDefaultKeys returns (tests of other key layouts);
// null restores the default.
void GXPortSetDefaultKeys(const GXKeyList* keys);
// Frames handed over by GXEndDraw so far.
uint32_t GXPortFrameCount();
