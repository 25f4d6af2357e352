// Display and input pieces both devices share: the quarter turn between the
// portrait frame and the landscape view, the desktop key table, the window
// letterbox, and the calls that pick the SDL or headless side.
#include "port/device/device.h"

#include "port/gapi/gx.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

uint32_t DeviceKeyToVirtualKey(DeviceKey key) {
    GXKeyList keys = GXGetDefaultKeys(GX_NORMALKEYS);
    // Stays 0 for a value outside the listed keys.
    short vk = 0;
    switch (key) {
        case DeviceKey::kLeft: vk = keys.vkLeft; break;
        case DeviceKey::kRight: vk = keys.vkRight; break;
        case DeviceKey::kUp: vk = keys.vkUp; break;
        case DeviceKey::kDown: vk = keys.vkDown; break;
        case DeviceKey::kEnter:
        case DeviceKey::kSpace: vk = keys.vkA; break;
    }
    // Going through uint16_t keeps a negative short from being sign-extended into the upper half
    // of the 32-bit result.
    return static_cast<uint16_t>(vk);
}

// View (0, 0) becomes screen (0, 319) and view (319, 239) becomes (239, 0). DeviceFrameToView uses
// the same mapping to find its source pixel, so the two have to change together.
void DeviceViewToScreen(int32_t viewX, int32_t viewY, int32_t* screenX, int32_t* screenY) {
    *screenX = viewY;
    *screenY = kDeviceViewWidth - 1 - viewX;
}

void DeviceFrameToView(const uint16_t* frame, uint16_t* view) {
    for (int32_t y = 0; y < kDeviceViewHeight; ++y)
        for (int32_t x = 0; x < kDeviceViewWidth; ++x)
            view[y * kDeviceViewWidth + x] = frame[(kDeviceViewWidth - 1 - x) * kGxFrameWidth + y];
}

bool DeviceWriteFramePpm(const uint16_t* frame, const char* path) {
    // Static because the picture takes 153600 bytes, a lot for a stack. Calls share this buffer,
    // so they must not overlap.
    static uint16_t view[kDeviceViewWidth * kDeviceViewHeight];
    DeviceFrameToView(frame, view);
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", kDeviceViewWidth, kDeviceViewHeight);
    bool ok = true;
    for (uint16_t p : view) {
        // Widen 5-6-5 by repeating the top bits, so white stays 255.
        unsigned r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
        // A 5-bit value of 16 becomes 128 | 4 = 132, and 31 becomes 248 | 7 = 255.
        unsigned char rgb[3] = {static_cast<unsigned char>(r << 3 | r >> 2),
                                static_cast<unsigned char>(g << 2 | g >> 4),
                                static_cast<unsigned char>(b << 3 | b >> 2)};
        // Once a write fails, ok stays false and the remaining pixels are skipped.
        ok = ok && std::fwrite(rgb, 1, 3, f) == 3;
    }
    // fclose stands first so that the file is closed even after a failed write. It also reports
    // errors that only appear when buffered data is flushed.
    return std::fclose(f) == 0 && ok;
}

DeviceViewport DeviceLetterbox(int32_t windowWidth, int32_t windowHeight) {
    int32_t sx = windowWidth / kDeviceViewWidth, sy = windowHeight / kDeviceViewHeight;
    // The smaller factor makes both sides fit: a 1000 x 700 window allows 3 and 2, so the scale is
    // 2 and the picture starts at (180, 110).
    int32_t scale = sx < sy ? sx : sy;
    if (scale < 1) scale = 1;
    DeviceViewport v;
    v.scale = scale;
    // Negative when the window is smaller than the view: 200 pixels of width give -60, so the
    // picture is cut equally on both sides.
    v.x = (windowWidth - kDeviceViewWidth * scale) / 2;
    v.y = (windowHeight - kDeviceViewHeight * scale) / 2;
    return v;
}

void DeviceWindowToView(const DeviceViewport& viewport, int32_t windowX, int32_t windowY, int32_t* viewX,
                        int32_t* viewY) {
    // Guards the divisions below against a viewport whose scale was never filled in.
    int32_t s = viewport.scale > 0 ? viewport.scale : 1;
    // Floor division, so points left of or above the picture clamp to 0.
    int32_t dx = windowX - viewport.x, dy = windowY - viewport.y;
    // Plain division would round -1 / 2 to 0; the fixed -1 marks every point before the picture as
    // outside. With x = 180 and scale 2, window column 200 gives view column 10.
    int32_t x = dx >= 0 ? dx / s : -1;
    int32_t y = dy >= 0 ? dy / s : -1;
    *viewX = x < 0 ? 0 : x >= kDeviceViewWidth ? kDeviceViewWidth - 1 : x;
    *viewY = y < 0 ? 0 : y >= kDeviceViewHeight ? kDeviceViewHeight - 1 : y;
}

int32_t DeviceWindowScale() {
    const char* env = std::getenv("BOARDWISE_SCALE");
    // Requires exactly one digit, so "12", "0" or "9" falls back to 3.
    if (env && env[0] >= '1' && env[0] <= '8' && env[1] == 0) return env[0] - '0';
    return 3;
}

// Headless sides (headless/display.cpp, headless/input.cpp).
void HeadlessWindowCreated();
void HeadlessWindowShown(bool show);
void HeadlessWindowRaised();
void HeadlessWindowDestroyed();
void HeadlessPollEvents();

// Creation cannot fail on the headless side; with SDL the caller gets SDL's own result.
bool DeviceWindowCreate() {
    if (DeviceIsHeadless()) {
        HeadlessWindowCreated();
        return true;
    }
    return SdlWindowCreate();
}

void DeviceWindowShow(bool show) {
    if (DeviceIsHeadless())
        HeadlessWindowShown(show);
    else
        SdlWindowShow(show);
}

void DeviceWindowRaise() {
    if (DeviceIsHeadless())
        HeadlessWindowRaised();
    else
        SdlWindowRaise();
}

void DeviceWindowDestroy() {
    if (DeviceIsHeadless())
        HeadlessWindowDestroyed();
    else
        SdlWindowDestroy();
}

void DevicePollEvents() {
    if (DeviceIsHeadless())
        HeadlessPollEvents();
    else
        SdlPollEvents();
}

void DeviceIdlePass() {
    if (!DeviceIsHeadless()) SdlIdlePass();
}

namespace {
DevicePresentObserver g_headlessPresentObserver = nullptr;
}  // namespace

uint32_t DevicePresentCount() { return DeviceIsHeadless() ? HeadlessFrameCount() : SdlPresentCount(); }

void DeviceSetPresentObserver(DevicePresentObserver observer) {
    // The observer is given to both sides without asking which device is active. Only
    // DeviceHeadlessFramePresented uses this copy.
    g_headlessPresentObserver = observer;
    SdlSetPresentObserver(observer);
}

void DeviceHeadlessFramePresented() {
    if (g_headlessPresentObserver) g_headlessPresentObserver(HeadlessFrameCount());
}
