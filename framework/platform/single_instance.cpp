// Single-instance check and the fatal error box. Static storage only: this
// runs inside the first allocation of the process and on every one after.
#include "framework/platform/single_instance.h"

#include "port/device/device.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

constexpr char kApplicationGuid[] = "{6F3B9A2E-41C7-4D8B-9E25-7A1C3D5F0B84}";
constexpr size_t kGuidLength = 38;
constexpr size_t kMaxMessageName = 128;

char g_guid[kGuidLength + 1];

HANDLE g_mutex = nullptr;
DWORD g_mutexError = 0;
bool g_checked = false;

bool IsRegistryGuid(const char* s) {
    if (std::strlen(s) != kGuidLength || s[0] != '{' || s[kGuidLength - 1] != '}') return false;
    for (size_t i = 1; i < kGuidLength - 1; ++i) {
        char c = s[i];
        bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (dash ? c != '-' : !hex) return false;
    }
    return true;
}

void CloseMutexAtExit() {
    if (g_mutex) CloseHandle(g_mutex);
    g_mutex = nullptr;
}

// Narrow to wide, at most `capacity` - 1 characters.
void Widen(const char* in, char16_t* out, size_t capacity) {
    size_t i = 0;
    for (; in[i] && i + 1 < capacity; ++i) out[i] = static_cast<unsigned char>(in[i]);
    out[i] = 0;
}

}  // namespace

const char* ApplicationGuid() {
    if (g_guid[0]) return g_guid;
    // Tests give every process its own GUID, so that test programs running
    // side by side never take each other for a second copy.
    const char* env = std::getenv("BOARDWISE_GUID");
    if (env && IsRegistryGuid(env)) {
        std::memcpy(g_guid, env, kGuidLength + 1);
    } else if (DeviceIsHeadless()) {
        std::snprintf(g_guid, sizeof g_guid, "{6F3B9A2E-41C7-4D8B-9E25-%012llX}",
                      static_cast<unsigned long long>(getpid()) & 0xFFFFFFFFFFFFull);
    } else {
        std::memcpy(g_guid, kApplicationGuid, kGuidLength + 1);
    }
    return g_guid;
}

bool UseOwnInstanceId() {
    if (g_checked) return false;
    // A tool (packer, benchmark) is no copy of the game: an id from its
    // process id keeps builds and benchmarks running side by side apart.
    std::snprintf(g_guid, sizeof g_guid, "{2D7C4E19-8A53-4F06-B1E2-%012llX}",
                  static_cast<unsigned long long>(getpid()) & 0xFFFFFFFFFFFFull);
    return true;
}

UINT RegisterAreYouMeMessage() {
    char name[kMaxMessageName + 1];
    std::snprintf(name, sizeof name, "UWM_ARE_YOU_ME-%s", ApplicationGuid());
    char16_t wide[kMaxMessageName + 1];
    Widen(name, wide, sizeof wide / sizeof wide[0]);
    return RegisterWindowMessageW(wide);
}

bool CheckSingleInstance() {
    if (!g_checked) {
        g_checked = true;
        char16_t wide[kGuidLength + 1];
        Widen(ApplicationGuid(), wide, sizeof wide / sizeof wide[0]);
        g_mutex = CreateMutexW(nullptr, FALSE, wide);
        g_mutexError = GetLastError();
        std::atexit(CloseMutexAtExit);
    }
    UINT message = RegisterAreYouMeMessage();
    if (g_mutexError == ERROR_ALREADY_EXISTS) {
        static bool told = false;
        if (!told) {
            told = true;
            std::fprintf(stderr,
                         "boardwise: another copy is already running; it has been brought to the front, "
                         "and this one ends\n");
        }
        PostMessageW(HWND_BROADCAST, message, 0xABCD, 0xDCBA);
        return true;
    }
    return false;
}

void ShowErrorBox(const char16_t* text) {
    MessageBoxW(nullptr, text, u"Unfortunate Error", MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
}
