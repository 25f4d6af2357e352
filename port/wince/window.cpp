// Window classes, windows and the one message queue. Everything runs on the
// thread that owns the windows; the queue and the tables are static, so
// posting never allocates. The first window created is the one the device
// shows the frame in; device events and broadcasts are posted to it.
#include "port/device/device.h"
#include "port/wince/wince.h"

#include <cstring>

namespace {

constexpr int kMaxClasses = 8;
// Counts the terminator, so the longest name that registers has 159 characters.
constexpr int kMaxClassName = 160;
constexpr int kMaxWindows = 8;
constexpr int kQueueSize = 512;
constexpr uint32_t kWindowMagic = 0x57494E44u;  // "WIND"

struct WindowClass {
    bool used;
    WNDPROC proc;
    char16_t name[kMaxClassName];
};

}  // namespace

struct HWND__ {
    // Equals kWindowMagic while the slot holds a live window and 0 when it is free; the static
    // table starts out zeroed, so each slot begins free.
    uint32_t magic;
    // Copied from the class at creation, so a window keeps its procedure after the class is
    // unregistered or its slot is reused.
    WNDPROC proc;
    bool visible;
    bool device;  // shows the frame
};

namespace {

WindowClass g_classes[kMaxClasses];
HWND__ g_windows[kMaxWindows];
MSG g_queue[kQueueSize];
int g_queueHead = 0;
int g_queueCount = 0;
bool g_hookSet = false;
// A pass of the pump lasts from its first PeekMessageW to the one that finds
// the queue dry; device events are fetched once per pass.
bool g_passOpen = false;

// Folds ASCII letters only: 'q' becomes 'Q', while accented letters have to match exactly.
char16_t Fold(char16_t c) { return c >= 'a' && c <= 'z' ? static_cast<char16_t>(c - 'a' + 'A') : c; }

bool SameName(const char16_t* a, const char16_t* b) {
    for (; *a && *b; ++a, ++b)
        if (Fold(*a) != Fold(*b)) return false;
    // The loop stops at the first terminator, so the names match only if both end there: "Main"
    // against "MainWnd" leaves 0 against 'W' and gives false.
    return *a == *b;
}

WindowClass* FindClass(LPCWSTR name) {
    if (!name) return nullptr;
    for (WindowClass& c : g_classes)
        if (c.used && SameName(c.name, name)) return &c;
    return nullptr;
}

// Compares addresses before reading anything, so a null or foreign pointer yields null without
// being dereferenced, and a destroyed window fails the magic check.
HWND__* AsWindow(HWND h) {
    for (HWND__& w : g_windows)
        if (&w == h && w.magic == kWindowMagic) return &w;
    return nullptr;
}

HWND__* DeviceWindow() {
    for (HWND__& w : g_windows)
        if (w.magic == kWindowMagic && w.device) return &w;
    return nullptr;
}

// Takes a position counted from the oldest message, not a raw array index; the modulo wraps it at
// the end of the ring.
MSG& QueueAt(int i) { return g_queue[(g_queueHead + i) % kQueueSize]; }

bool Enqueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A full queue refuses the new message and keeps the ones it has.
    if (g_queueCount >= kQueueSize) return false;
    MSG& m = QueueAt(g_queueCount++);
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    m.pt = POINT{0, 0};
    return true;
}

void RemoveAt(int i) {
    // Closes the gap by shifting each later message down one, which keeps arrival order. Removing
    // position 1 of 4 moves entries 2 and 3 to 1 and 2 and leaves a count of 3.
    for (int k = i; k + 1 < g_queueCount; ++k) QueueAt(k) = QueueAt(k + 1);
    --g_queueCount;
}

void DropMessagesOf(HWND window) {
    for (int i = 0; i < g_queueCount;) {
        // After a removal the next message sits at i, so i advances only when nothing was removed;
        // otherwise that neighbour would be skipped.
        if (QueueAt(i).hwnd == window)
            RemoveAt(i);
        else
            ++i;
    }
}

BOOL PostHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null handle fails here too. PostQuitMessage gets its windowless message in by calling
    // Enqueue directly.
    if (!AsWindow(window)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return Enqueue(window, message, wParam, lParam) ? TRUE : FALSE;
}

void InstallHook() {
    if (g_hookSet) return;
    PortSetPostMessageHook(PostHook);
    g_hookSet = true;
}

// A broadcast goes to every top-level window.
void FetchBroadcasts() {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    while (PortPollBroadcast(&message, &wParam, &lParam))
        for (HWND__& w : g_windows)
            if (w.magic == kWindowMagic) Enqueue(&w, message, wParam, lParam);
}

bool Matches(const MSG& m, HWND window, UINT first, UINT last) {
    // A window filter also hides messages with a null hwnd, such as the WM_QUIT from
    // PostQuitMessage; they are found only when window is null.
    if (window && m.hwnd != window) return false;
    // The pair 0, 0 means no range; otherwise both ends are included.
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

// Scans from the oldest, so of several matches the earliest posted wins. Without PM_REMOVE the
// message stays queued and the next call finds it again.
bool Take(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
    for (int i = 0; i < g_queueCount; ++i) {
        if (!Matches(QueueAt(i), window, first, last)) continue;
        *msg = QueueAt(i);
        if (remove & PM_REMOVE) RemoveAt(i);
        return true;
    }
    return false;
}

}  // namespace

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
        !windowClass->lpszClassName[0]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Compared without regard to ASCII case, so "main" is refused while "MAIN" is registered.
    if (FindClass(windowClass->lpszClassName)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return 0;
    }
    size_t n = 0;
    while (windowClass->lpszClassName[n]) ++n;
    if (n >= kMaxClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (int i = 0; i < kMaxClasses; ++i) {
        WindowClass& c = g_classes[i];
        if (c.used) continue;
        c.used = true;
        c.proc = windowClass->lpfnWndProc;
        // n + 1 takes the terminator along; the length check above guarantees room for it.
        std::memcpy(c.name, windowClass->lpszClassName, (n + 1) * sizeof(char16_t));
        // The atom encodes the slot, so slot 2 gives 0xC002. FindClass goes by name text, not by
        // atom.
        return static_cast<ATOM>(0xC000 + i);
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
    (void)instance;
    WindowClass* c = FindClass(className);
    if (!c) return FALSE;
    c->used = false;
    return TRUE;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    (void)exStyle;
    (void)title;  // the device window carries the product title itself
    (void)x;
    (void)y;
    (void)width;
    (void)height;
    (void)parent;
    (void)menu;
    (void)instance;
    (void)param;
    InstallHook();
    WindowClass* c = FindClass(className);
    if (!c) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND__* w = nullptr;
    for (HWND__& slot : g_windows)
        if (slot.magic != kWindowMagic) {
            w = &slot;
            break;
        }
    if (!w) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The role goes to whichever window is created while no live one holds it, so after the device
    // window is destroyed the next one created takes over, even if others are still open.
    bool device = DeviceWindow() == nullptr;
    // The slot is still unmarked at this point, so a failure here leaves the window table as it
    // was.
    if (device && !DeviceWindowCreate()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Marked live before WM_CREATE is sent, so the procedure can already pass its handle to
    // functions that check it through AsWindow.
    w->magic = kWindowMagic;
    w->proc = c->proc;
    w->visible = false;
    w->device = device;
    w->proc(w, WM_CREATE, 0, 0);
    if (style & WS_VISIBLE) ShowWindow(w, SW_SHOW);
    return w;
}

BOOL ShowWindow(HWND window, int command) {
    HWND__* w = AsWindow(window);
    if (!w) return FALSE;
    // The result is the previous visibility, not success, so FALSE can also mean that the window
    // was hidden before.
    BOOL was = w->visible ? TRUE : FALSE;
    w->visible = command != SW_HIDE;
    if (w->device) DeviceWindowShow(w->visible);
    return was;
}

BOOL UpdateWindow(HWND window) { return AsWindow(window) ? TRUE : FALSE; }

BOOL SetForegroundWindow(HWND window) {
    HWND__* w = AsWindow(window);
    if (!w) return FALSE;
    if (w->device) DeviceWindowRaise();
    return TRUE;
}

BOOL IsWindow(HWND window) { return AsWindow(window) ? TRUE : FALSE; }

BOOL DestroyWindow(HWND window) {
    HWND__* w = AsWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The procedure runs while the handle is still valid. Messages it posts to this window are
    // dropped with the rest below, but a WM_QUIT from PostQuitMessage has a null hwnd and
    // survives.
    w->proc(w, WM_DESTROY, 0, 0);
    DropMessagesOf(w);
    if (w->device) DeviceWindowDestroy();
    // Zeroing clears the magic, which frees the slot and makes the handle fail AsWindow.
    std::memset(w, 0, sizeof *w);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    Enqueue(nullptr, WM_QUIT, static_cast<WPARAM>(static_cast<intptr_t>(exitCode)), 0);
}

BOOL PeekMessageW(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
    if (!msg) return FALSE;
    if (!g_passOpen) {
        g_passOpen = true;
        DevicePollEvents();
        FetchBroadcasts();
    }
    if (Take(msg, window, first, last, remove)) return TRUE;
    // The queue ran dry: this pass of the pump is over (the idle wait may
    // still bring input, which then belongs to it).
    DeviceIdlePass();
    if (Take(msg, window, first, last, remove)) return TRUE;
    // A filtered call that finds no match ends the pass as well, even if other messages are still
    // queued.
    g_passOpen = false;
    return FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) return 0;
    // A message without a live window, such as WM_QUIT or one addressed to a window that has gone,
    // is ignored with result 0.
    HWND__* w = AsWindow(msg->hwnd);
    if (!w) return 0;
    return w->proc(w, msg->message, msg->wParam, msg->lParam);
}

// Calls the procedure directly, so the message overtakes anything queued and its result comes back
// to the caller.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND__* w = AsWindow(window);
    if (!w) return 0;
    return w->proc(w, message, wParam, lParam);
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    (void)lParam;
    // The window receives WM_DESTROY before this returns, and its handle is dead afterwards.
    if (message == WM_CLOSE) DestroyWindow(window);
    return 0;
}

bool PortPostDeviceMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // False means that no device window exists or the queue is full; in either case nothing is
    // queued.
    HWND__* w = DeviceWindow();
    return w && Enqueue(w, message, wParam, lParam);
}

void HeadlessResetWindows() {
    for (HWND__& w : g_windows) {
        // Windows go without WM_DESTROY here, so no window procedure runs during the reset.
        if (w.magic == kWindowMagic && w.device) DeviceWindowDestroy();
        std::memset(&w, 0, sizeof w);
    }
    for (WindowClass& c : g_classes) c.used = false;
    g_queueHead = 0;
    g_queueCount = 0;
    g_passOpen = false;
    HeadlessClearInput();
}
