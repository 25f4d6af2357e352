// The headless window: a few flags that tests read. The frame buffer is
// GAPI's own memory; nothing is shown.
#include "port/device/device.h"

#include "port/gapi/gx.h"

namespace {

bool g_exists = false;
bool g_visible = false;
// Kept when the window is destroyed or created again; only HeadlessResetWindowRaiseCount clears
// it.
int32_t g_raises = 0;

}  // namespace

void HeadlessWindowCreated() {
    g_exists = true;
    g_visible = false;
}

// Showing a window that does not exist does nothing, and a later creation still starts hidden.
void HeadlessWindowShown(bool show) { g_visible = g_exists && show; }

void HeadlessWindowRaised() {
    if (g_exists) ++g_raises;
}

void HeadlessWindowDestroyed() {
    g_exists = false;
    g_visible = false;
}

bool HeadlessWindowExists() { return g_exists; }
bool HeadlessWindowVisible() { return g_visible; }
int32_t HeadlessWindowRaiseCount() { return g_raises; }
void HeadlessResetWindowRaiseCount() { g_raises = 0; }

const uint16_t* HeadlessGetFrameBuffer() { return GXPortFrameBuffer(); }

uint16_t HeadlessGetViewPixel(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= kDeviceViewWidth || y >= kDeviceViewHeight) return 0;
    // The frame holds the view on its side: view x picks the row, counted back from
    // kDeviceViewWidth - 1, and view y picks the column. View (0, 0) is therefore the first pixel
    // of row kDeviceViewWidth - 1.
    return GXPortFrameBuffer()[(kDeviceViewWidth - 1 - x) * kGxFrameWidth + y];
}

uint32_t HeadlessFrameCount() { return GXPortFrameCount(); }

bool HeadlessWriteFrame(const char* path) { return DeviceWriteFramePpm(GXPortFrameBuffer(), path); }
