// The display and key calls over the active device.
#include "port/gapi/gx.h"

#include "port/device/device.h"

#include <cstring>

namespace {

// One fixed buffer for the whole run: the pointer from GXBeginDraw or GXPortFrameBuffer stays
// valid, and the pixels outlast closing the display.
uint16_t g_frame[kGxFrameWidth * kGxFrameHeight];
bool g_displayOpen = false;
bool g_suspended = false;
// Set between GXBeginDraw and GXEndDraw; a frame counts only when this was set.
bool g_drawing = false;
bool g_inputOpen = false;
uint32_t g_frames = 0;
bool g_customKeys = false;
GXKeyList g_keys;

GXKeyList DefaultKeys() {
    // Key places: the bottom edge of the portrait panel, as on the handheld.
    GXKeyList k;
    // Clears the padding after each short as well, since the list is 8 entries of 12 bytes and is
    // copied whole.
    std::memset(&k, 0, sizeof k);
    k.vkUp = kGxVkUp;
    k.ptUp = POINT{120, 300};
    k.vkDown = kGxVkDown;
    k.ptDown = POINT{120, 330};
    k.vkLeft = kGxVkLeft;
    k.ptLeft = POINT{100, 315};
    k.vkRight = kGxVkRight;
    k.ptRight = POINT{140, 315};
    k.vkA = kGxVkA;
    k.ptA = POINT{20, 330};
    k.vkB = kGxVkB;
    k.ptB = POINT{70, 330};
    k.vkC = kGxVkC;
    k.ptC = POINT{170, 330};
    k.vkStart = kGxVkStart;
    k.ptStart = POINT{220, 330};
    return k;
}

}  // namespace

int GXOpenDisplay(HWND window, DWORD flags) {
    (void)window;
    (void)flags;
    if (g_displayOpen) return 0;
    g_displayOpen = true;
    // A new opening starts unsuspended, whatever GXSuspend left behind. A second opening without a
    // close returns 0 and changes nothing.
    g_suspended = false;
    if (!DeviceIsHeadless()) SdlOpenDisplay();
    return 1;
}

int GXCloseDisplay() {
    if (!g_displayOpen) return 0;
    g_displayOpen = false;
    // Drops a frame begun but not ended, so a GXEndDraw after the close returns 0 and presents
    // nothing.
    g_drawing = false;
    if (!DeviceIsHeadless()) SdlCloseDisplay();
    return 1;
}

void* GXBeginDraw() {
    // Drawing goes on while suspended: the paused game still presents.
    if (!g_displayOpen) return nullptr;
    g_drawing = true;
    return g_frame;
}

int GXEndDraw() {
    if (!g_drawing) return 0;
    g_drawing = false;
    // Counted before the device is told, so code that runs during the hand-over already sees this
    // frame in GXPortFrameCount.
    ++g_frames;
    if (DeviceIsHeadless())
        DeviceHeadlessFramePresented();
    else
        SdlPresentFrame(g_frame);
    return 1;
}

GXDisplayProperties GXGetDisplayProperties() {
    GXDisplayProperties p;
    p.cxWidth = kGxFrameWidth;
    p.cyHeight = kGxFrameHeight;
    p.cbxPitch = 2;
    // Rows are packed at 480 bytes, so pixel (x, y) starts at byte y * 480 + x * 2.
    p.cbyPitch = kGxFrameWidth * 2;
    p.cBPP = 16;
    p.ffFormat = kfDirect | kfDirect565;
    return p;
}

BOOL GXIsDisplayDRAMBuffer() { return TRUE; }

int GXOpenInput() {
    g_inputOpen = true;
    return 1;
}

int GXCloseInput() {
    if (!g_inputOpen) return 0;
    g_inputOpen = false;
    return 1;
}

GXKeyList GXGetDefaultKeys(int which) {
    (void)which;  // one list: the stand-in has no landscape key layout
    return g_customKeys ? g_keys : DefaultKeys();
}

// Only records the state for GXPortIsSuspended; drawing, presenting and input calls here do not
// look at it.
int GXSuspend() {
    g_suspended = true;
    return 1;
}

int GXResume() {
    g_suspended = false;
    return 1;
}

uint16_t* GXPortFrameBuffer() { return g_frame; }
bool GXPortIsDisplayOpen() { return g_displayOpen; }
bool GXPortIsSuspended() { return g_suspended; }
bool GXPortIsInputOpen() { return g_inputOpen; }

void GXPortSetDefaultKeys(const GXKeyList* keys) {
    // The list is copied, so the caller's may go away afterwards. Null leaves the old copy in
    // g_keys, unused.
    g_customKeys = keys != nullptr;
    if (keys) g_keys = *keys;
}

uint32_t GXPortFrameCount() { return g_frames; }
