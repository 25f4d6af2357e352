// Chooses the device once for the whole process.
#include "port/device/device.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// 0 = not chosen yet, 1 = SDL, 2 = headless.
std::atomic<int> g_kind{0};

int Choose() {
    int kind = g_kind.load();
    if (kind) return kind;
    const char* env = std::getenv("BOARDWISE_HEADLESS");
    // Only the exact text "1" selects headless; an unset variable or a value such as "0" or "true"
    // gives SDL.
    int want = env && !std::strcmp(env, "1") ? 2 : 1;
    int expected = 0;
    // Stores the choice only while g_kind is still 0. Reading it again afterwards makes threads
    // that race here all return the value that won.
    g_kind.compare_exchange_strong(expected, want);
    return g_kind.load();
}

}  // namespace

DeviceKind DeviceGetKind() { return Choose() == 2 ? DeviceKind::kHeadless : DeviceKind::kSdl; }

bool DeviceIsHeadless() { return Choose() == 2; }

bool DeviceSelectHeadless() {
    int expected = 0;
    g_kind.compare_exchange_strong(expected, 2);
    return g_kind.load() == 2;
}

// headless/message_box.cpp and sdl/message_box.cpp
void HeadlessShowMessageBox(const char* caption, const char* text);
bool SdlShowMessageBox(const char* caption, const char* text, bool error);

void DeviceShowMessageBox(const char* caption, const char* text, bool error) {
    // The headless version also serves as the fallback when SDL reports that it could not show the
    // box.
    if (DeviceIsHeadless() || !SdlShowMessageBox(caption, text, error))
        HeadlessShowMessageBox(caption, text);
}
