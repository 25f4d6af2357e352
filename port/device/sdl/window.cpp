// The SDL window: shows the portrait frame turned back into the landscape
// view, scaled and letterboxed, and turns mouse, keys and window events into
// window messages.
#include "port/device/device.h"
#include "port/device/sdl/sdl_window.h"

#include "port/gapi/gx.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_texture = nullptr;
bool g_videoUp = false;
bool g_penDown = false;
bool g_haveFrame = false;
uint16_t g_view[kDeviceViewWidth * kDeviceViewHeight];
// When the close button last posted; SDL follows the window's close event
// with a quit event for the last window, which is the same press.
Uint32 g_lastClose = 0;
bool g_closedOnce = false;
// End of the last paced pass (SDL ticks in performance-counter units).
Uint64 g_lastPass = 0;
// The frame last handed over, and whether it still waits to be shown: a
// present within 16 ms of the previous one is held back (start-up hands
// over a frame for every step of the loading bar), and an unchanged frame
// is never shown again.
uint16_t g_frame[kDeviceViewWidth * kDeviceViewHeight];
bool g_framePending = false;
Uint64 g_lastPresent = 0;
uint32_t g_presents = 0;
DevicePresentObserver g_presentObserver = nullptr;

bool StartVideo() {
    if (g_videoUp) return true;
    // Ctrl-C in the terminal should end the program, not ask the quit question.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "boardwise: no display: %s\n", SDL_GetError());
        return false;
    }
    g_videoUp = true;
    return true;
}

void Render() {
    if (!g_renderer || !g_texture) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(g_renderer, &w, &h);
    DeviceViewport v = DeviceLetterbox(w, h);
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_renderer);
    if (g_haveFrame) {
        SDL_Rect dest{v.x, v.y, kDeviceViewWidth * v.scale, kDeviceViewHeight * v.scale};
        SDL_RenderCopy(g_renderer, g_texture, nullptr, &dest);
    }
    SDL_RenderPresent(g_renderer);
}

Uint64 PresentInterval() { return SDL_GetPerformanceFrequency() * 16 / 1000; }

// Shows the frame that waits, whatever the time.
void ShowPendingFrame() {
    if (!g_framePending || !g_texture) return;
    g_framePending = false;
    DeviceFrameToView(g_frame, g_view);
    SDL_UpdateTexture(g_texture, nullptr, g_view, kDeviceViewWidth * 2);
    g_haveFrame = true;
    Render();
    g_lastPresent = SDL_GetPerformanceCounter();
    ++g_presents;
    if (g_presentObserver) g_presentObserver(g_presents);
}

// Paints the window now: with the frame that waits, or the one shown last.
void RenderLatest() {
    if (g_framePending)
        ShowPendingFrame();
    else
        Render();
}

// Shows the frame that waits once 16 ms have passed since the last one.
void ShowPendingFrameWhenDue() {
    if (g_framePending && SDL_GetPerformanceCounter() - g_lastPresent >= PresentInterval()) ShowPendingFrame();
}

// The view point under a mouse position (window coordinates, which differ
// from the renderer's pixels on high-density screens).
void MouseToScreen(int mx, int my, int32_t* sx, int32_t* sy) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(g_window, &ww, &wh);
    if (g_renderer) SDL_GetRendererOutputSize(g_renderer, &ow, &oh);
    if (ww <= 0 || wh <= 0) ww = wh = 1;
    int px = static_cast<int>(static_cast<int64_t>(mx) * ow / ww);
    int py = static_cast<int>(static_cast<int64_t>(my) * oh / wh);
    int32_t vx, vy;
    DeviceWindowToView(DeviceLetterbox(ow, oh), px, py, &vx, &vy);
    DeviceViewToScreen(vx, vy, sx, sy);
}

bool PostPen(UINT message, WPARAM flags, int mx, int my) {
    int32_t x, y;
    MouseToScreen(mx, my, &x, &y);
    return PortPostDeviceMessage(message, flags, MAKELPARAM(x, y));
}

bool MapKey(SDL_Keycode key, DeviceKey* out) {
    switch (key) {
        case SDLK_LEFT: *out = DeviceKey::kLeft; return true;
        case SDLK_RIGHT: *out = DeviceKey::kRight; return true;
        case SDLK_UP: *out = DeviceKey::kUp; return true;
        case SDLK_DOWN: *out = DeviceKey::kDown; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: *out = DeviceKey::kEnter; return true;
        case SDLK_SPACE: *out = DeviceKey::kSpace; return true;
        default: return false;
    }
}

// True when the event became a message.
bool PostClose(bool quitEvent) {
    Uint32 now = SDL_GetTicks();
    if (quitEvent && g_closedOnce && now - g_lastClose < 500) return false;
    g_closedOnce = true;
    g_lastClose = now;
    return PortPostDeviceMessage(WM_PORT_CLOSEBUTTON, 0, 0);
}

bool Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return PostClose(true);
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: return PostClose(false);
                case SDL_WINDOWEVENT_FOCUS_GAINED: return PortPostDeviceMessage(WM_ACTIVATE, WA_ACTIVE, 0);
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (g_penDown) {
                        g_penDown = false;
                        SDL_CaptureMouse(SDL_FALSE);
                    }
                    return PortPostDeviceMessage(WM_ACTIVATE, WA_INACTIVE, 0);
                // An uncovered or resized window is painted again at once.
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: RenderLatest(); return false;
                default: return false;
            }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || g_penDown) return false;
            g_penDown = true;
            SDL_CaptureMouse(SDL_TRUE);
            return PostPen(WM_LBUTTONDOWN, MK_LBUTTON, e.button.x, e.button.y);
        case SDL_MOUSEMOTION:
            return g_penDown && PostPen(WM_MOUSEMOVE, MK_LBUTTON, e.motion.x, e.motion.y);
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !g_penDown) return false;
            g_penDown = false;
            SDL_CaptureMouse(SDL_FALSE);
            return PostPen(WM_LBUTTONUP, 0, e.button.x, e.button.y);
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            DeviceKey key;
            if (!MapKey(e.key.keysym.sym, &key)) return false;
            return PortPostDeviceMessage(e.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, DeviceKeyToVirtualKey(key),
                                         0);
        }
        default:
            return false;
    }
}

}  // namespace

SDL_Window* SdlMainWindow() { return g_window; }

bool SdlWindowCreate() {
    if (g_window) return true;
    if (!StartVideo()) return false;
    int scale = DeviceWindowScale();
    g_window = SDL_CreateWindow("Tollvine Boardwise", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kDeviceViewWidth * scale, kDeviceViewHeight * scale,
                                SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!g_window) {
        std::fprintf(stderr, "boardwise: no window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(g_window, kDeviceViewWidth, kDeviceViewHeight);
    g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_ACCELERATED);
    if (!g_renderer) g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE);
    if (!g_renderer) {
        std::fprintf(stderr, "boardwise: no renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    g_texture = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, kDeviceViewWidth,
                                  kDeviceViewHeight);
    g_haveFrame = false;
    return true;
}

void SdlWindowShow(bool show) {
    if (!g_window) return;
    if (show) {
        SDL_ShowWindow(g_window);
        RenderLatest();
    } else {
        SDL_HideWindow(g_window);
    }
}

void SdlWindowRaise() {
    if (!g_window) return;
    SDL_RestoreWindow(g_window);
    SDL_ShowWindow(g_window);
    SDL_RaiseWindow(g_window);
}

void SdlWindowDestroy() {
    if (g_texture) SDL_DestroyTexture(g_texture);
    if (g_renderer) SDL_DestroyRenderer(g_renderer);
    if (g_window) SDL_DestroyWindow(g_window);
    g_texture = nullptr;
    g_renderer = nullptr;
    g_window = nullptr;
    g_penDown = false;
    g_framePending = false;
}

void SdlPollEvents() {
    if (!g_videoUp) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
}

void SdlIdlePass() {
    if (!g_videoUp) return;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 frame = freq / 60;
    Uint64 now = SDL_GetPerformanceCounter();
    if (g_lastPass != 0) {
        // Wait out the rest of the frame, but hand over input at once: the
        // pass then goes on, and its next dry queue waits the remainder.
        while (now - g_lastPass < frame) {
            int ms = static_cast<int>((frame - (now - g_lastPass)) * 1000 / freq);
            if (ms <= 0) break;
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, ms) && Translate(e)) {
                ShowPendingFrameWhenDue();
                return;
            }
            now = SDL_GetPerformanceCounter();
        }
    }
    g_lastPass = now;
    ShowPendingFrameWhenDue();
}

void SdlOpenDisplay() {
    g_haveFrame = false;
    g_framePending = false;
}

void SdlCloseDisplay() {}

void SdlPresentFrame(const uint16_t* frame) {
    if (!g_texture) return;
    // The game hands over a frame on every pass, changed or not.
    const size_t bytes = sizeof g_frame;
    if ((g_haveFrame || g_framePending) && std::memcmp(frame, g_frame, bytes) == 0) return;
    std::memcpy(g_frame, frame, bytes);
    g_framePending = true;
    ShowPendingFrameWhenDue();
}

uint32_t SdlPresentCount() { return g_presents; }

void SdlSetPresentObserver(DevicePresentObserver observer) { g_presentObserver = observer; }
