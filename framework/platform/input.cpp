// Platform input: the message pump, the window procedure and the key map.
#include "framework/platform/input.h"

#include <cstring>

#include "framework/graphics/canvas.h"
#include "framework/graphics/image.h"
#include "framework/platform/display.h"
#include "framework/platform/single_instance.h"
#include "framework/resources/pack.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/widget.h"
#include "port/shell/shell.h"

// Turns system messages into widget calls and follows activation, switch-off and closing. Each
// PumpMessages runs CheckForSuspend first, then hands the queue to WindowProc. Keys go through
// MapGameKey to g_pRootWidget, and pen points through ScreenToView to g_pPenTarget. WM_ACTIVATE
// keeps g_bPaused, which also silences the suspend check. An accepted WM_CLOSE leads to WM_DESTROY
// and then WM_QUIT, which ends the pump and leaves the exit code.
uint8_t g_bPaused = 0;
uint8_t g_bInputBlocked = 0;
GXKeyList g_DefaultKeys;
DeviceType g_DeviceType = kDeviceOther;

namespace {

int32_t s_exitCode = 0;
bool s_wallClockRecorded = false;
uint64_t s_lastWallClock = 0;
CanCloseHandler s_canClose = nullptr;
SaveNowHandler s_saveNow = nullptr;
CloseButtonHandler s_closeButton = nullptr;
// A press delivered and not yet released.
bool s_penHeld = false;
// Where a press cut off by losing the focus is released: off the view, so
// that nothing under it takes the release for a tap.
constexpr Point kPenReleasedOffView{-1, -1};

// One second in file-time units (100 ns).
constexpr uint64_t kSwitchOffGap = 10000000ull;

// If the conversion fails, the last recorded time is returned: the gap then counts as zero and no
// switch-off is reported.
uint64_t WallClock() {
    SYSTEMTIME st;
    FILETIME ft;
    GetSystemTime(&st);
    if (!SystemTimeToFileTime(&st, &ft)) return s_lastWallClock;
    return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

void RecordWallClock() {
    s_lastWallClock = WallClock();
    s_wallClockRecorded = true;
}

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Stops at the first difference, so a text shorter than the prefix ends the comparison at its
// closing zero.
bool StartsWith(const char16_t* text, const char16_t* prefix, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (text[i] != prefix[i]) return false;
    return true;
}

// Registers the message on first use and keeps its number, because WindowProc compares against it
// for every message.
UINT AreYouMe() {
    static UINT message = 0;
    if (!message) message = RegisterAreYouMeMessage();
    return message;
}

}  // namespace

Platform::Platform() {
    s_exitCode = 0;
    GXOpenInput();
    GXKeyList keys = GXGetDefaultKeys(GX_NORMALKEYS);
    std::memcpy(&g_DefaultKeys, &keys, sizeof g_DefaultKeys);
    // MapGameKey depends on both the key list and the device type, so they are filled before the
    // first pump.
    g_DeviceType = DetectDeviceType();
    // Time spent loading pictures is no switch-off.
    SetImageLoadHook(RecordWallClock);
}

Platform::~Platform() {
    SetImageLoadHook(nullptr);
    GXCloseInput();
}

bool Platform::PumpMessages() {
    CheckForSuspend();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT ends the pump at once; messages still queued behind it are not dispatched.
        if (msg.message == WM_QUIT) {
            s_exitCode = static_cast<int32_t>(msg.wParam);
            return false;
        }
        DispatchMessageW(&msg);
    }
    // Gives other ready threads a turn, as the loop above never waits for a message.
    Sleep(0);
    return true;
}

int32_t GetExitCode() { return s_exitCode; }

// The order of the tests decides. On a Jornada 56x 0xC3 is refused before GAPI's list is
// consulted; on other devices it is looked up there first and becomes kKeyOtherAppButton only if
// no default key uses it.
GameKey MapGameKey(uint32_t vk) {
    if (vk == 0x5B || vk == 0x0D) return kKeyNone;
    if (g_DeviceType == kDeviceJornada56x &&
        ((vk >= 0xC2 && vk <= 0xC7) || vk == 0x86))
        return kKeyNone;
    const GXKeyList& k = g_DefaultKeys;
    // GAPI's codes are signed shorts; going through uint16_t keeps a negative one from widening to
    // 0xFFFFxxxx and missing its match.
    auto is = [vk](short code) { return vk == static_cast<uint32_t>(static_cast<uint16_t>(code)); };
    if (is(k.vkLeft)) return kKeyLeft;
    if (is(k.vkUp)) return kKeyUp;
    if (is(k.vkRight)) return kKeyRight;
    if (is(k.vkDown)) return kKeyDown;
    if (is(k.vkA)) return kKeyA;
    if (is(k.vkB)) return kKeyB;
    if (is(k.vkC)) return kKeyC;
    if (is(k.vkStart)) return kKeyStart;
    if (vk >= 0xC1 && vk <= 0xC4) return kKeyOtherAppButton;
    return kKeyNone;
}

DeviceType DetectDeviceType() {
    char16_t oem[128];
    std::memset(oem, 0, sizeof oem);
    // 256 bytes; a failed read leaves the empty text.
    if (!SystemParametersInfoW(SPI_GETOEMINFO, sizeof oem, oem, 0)) oem[0] = 0;
    // Guarantees an end for the length loop below, even if the system filled the whole buffer.
    oem[127] = 0;
    // The names below are in capitals, so any name added there must be too.
    for (char16_t& c : oem) c = Upper(c);
    static const char16_t kIpaq[] = u"COMPAQ IPAQ H3600";
    size_t n = 0;
    while (oem[n]) ++n;
    // The iPAQ must match in its full 17 characters, while the Jornadas match by prefix, so that
    // any model number starting with 56 or 54 is taken.
    if (n == sizeof kIpaq / sizeof kIpaq[0] - 1 && StartsWith(oem, kIpaq, n)) return kDeviceIpaqH3600;
    if (StartsWith(oem, u"HP, JORNADA 56", 14)) return kDeviceJornada56x;
    if (StartsWith(oem, u"HP,JORNADA 54", 13)) return kDeviceJornada54x;
    return kDeviceOther;
}

bool IsRunningFromStorageCard() {
    char16_t path[MAX_PATH];
    DWORD got = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A failed or cut-off path becomes empty and so matches no named card.
    if (got == 0 || got >= MAX_PATH) path[0] = 0;
    path[MAX_PATH - 1] = 0;
    // Card names are compared without a leading backslash: a path such as \Storage Card\game.exe
    // matches a card named Storage Card.
    const char16_t* p = path[0] == u'\\' ? path + 1 : path;
    WIN32_FIND_DATAW card;
    HANDLE find = FindFirstFlashCard(&card);
    bool found = false;
    if (find != INVALID_HANDLE_VALUE) {
        do {
            card.cFileName[MAX_PATH - 1] = 0;
            size_t n = 0;
            while (card.cFileName[n]) ++n;
            if (StartsWith(p, card.cFileName, n)) found = true;
        } while (!found && FindNextFlashCard(find, &card));
    }
    FindCloseFlashCard(find);
    return found;
}

// With a kScreenWidth of 320, screen point (10, 300) becomes view point (19, 10), and ViewToScreen
// turns it back. Both must agree with the turn used for drawing, or taps land beside what is
// shown.
Point ScreenToView(int32_t x, int32_t y) {
    if (kLandscapeBuild) return Point{kScreenWidth - 1 - y, x};
    return Point{x, y};
}

Point ViewToScreen(Point p) {
    if (kLandscapeBuild) return Point{p.iY, kScreenWidth - 1 - p.iX};
    return p;
}

// Takes a gap of more than one second between two pumps for a switch-off. The first call records
// the clock and so finds no gap, and a clock set backwards is ignored too. Run from a storage
// card, the game is asked to close, which the close handler may still refuse; otherwise the
// resource pack is reopened.
void CheckForSuspend() {
    if (g_bPaused) return;
    if (!s_wallClockRecorded) RecordWallClock();
    uint64_t now = WallClock();
    if (now > s_lastWallClock + kSwitchOffGap) {
        if (IsRunningFromStorageCard())
            SendMessageW(g_hMainWindow, WM_CLOSE, 0, 0);
        else
            ReopenResourcePack();
        RequestFullRedraw();
    }
    s_lastWallClock = now;
}

void ResetSuspendCheck() {
    s_wallClockRecorded = false;
    s_lastWallClock = 0;
    s_penHeld = false;
}

void SetCloseHandlers(CanCloseHandler canClose, SaveNowHandler saveNow, CloseButtonHandler closeButton) {
    s_canClose = canClose;
    s_saveNow = saveNow;
    s_closeButton = closeButton;
}

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Both parameters must carry the values that CheckSingleInstance posts; a second copy uses
    // this to bring the running window forward.
    if (message == AreYouMe() && wParam == 0xABCD && lParam == 0xDCBA) {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
        case WM_DESTROY:
            CloseDisplay();
            PostQuitMessage(0);
            g_hMainWindow = nullptr;
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != 0) {
                GXResume();
                g_bPaused = 0;
                RequestFullRedraw();
                // CheckForSuspend does not run while paused, so without a fresh time the whole
                // inactive spell would count as a switch-off.
                RecordWallClock();
            } else {
                // The release of a press held now goes elsewhere: end it here,
                // or its widget keeps the pen and the next tap is lost.
                if (s_penHeld && g_pPenTarget) g_pPenTarget->OnPenUp(kPenReleasedOffView);
                s_penHeld = false;
                GXSuspend();
                g_bPaused = 1;
            }
            return 0;
        case WM_CLOSE:
            if (s_canClose && s_canClose()) {
                if (s_saveNow) s_saveNow();
                DestroyWindow(window);
            }
            return 0;
        case WM_PORT_CLOSEBUTTON:
            if (s_closeButton) s_closeButton();
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP: {
            if (g_bInputBlocked) return 0;
            GameKey key = MapGameKey(static_cast<uint32_t>(wParam));
            if (key != kKeyNone && g_pRootWidget) {
                if (message == WM_KEYDOWN)
                    g_pRootWidget->OnKeyDown(key, 0);
                else
                    g_pRootWidget->OnKeyUp(key, 0);
            }
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: {
            if (g_bInputBlocked || !g_pPenTarget) return 0;
            Point p = ScreenToView(static_cast<int16_t>(LOWORD(lParam)), HIWORD(lParam));
            if (message == WM_LBUTTONDOWN) {
                // Set before the widget is called, so that losing the focus inside OnPenDown still
                // ends the press.
                s_penHeld = true;
                g_pPenTarget->OnPenDown(p);
            } else if (message == WM_MOUSEMOVE) {
                g_pPenTarget->OnPenMove(p);
            } else {
                // Cleared first, so that losing the focus inside OnPenUp does not release the same
                // press twice.
                s_penHeld = false;
                g_pPenTarget->OnPenUp(p);
            }
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}
