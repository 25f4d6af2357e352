// Start-up and idle of the real game, run in this process from an empty save
// folder: the time from start to the first menu frame and the presents made
// on the way, the CPU time per second while the main menu and a game against
// the computer (waiting for the player's move) sit idle, and the time of a
// full redraw and of a one-piece dirty frame of the game screen.
//
//   bench_startup [--headless] [--idle SECONDS]
//
// The SDL window takes its driver from SDL_VIDEODRIVER (dummy, or x11 under
// Xvfb: xvfb-run -a bench_startup). Headless has no pacing, so its idle
// figures are not measured. Figures only; it never fails on time.
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/platform/app_shell.h"
#include "framework/platform/display.h"
#include "framework/util/system.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/widget.h"
#include "port/device/device.h"
#include "port/gapi/gx.h"
#include "screens/app_root.h"
#include "screens/game_screen.h"
#include "screens/game_state_machine.h"

#ifndef BOARDWISE_BUILD_DIR
#define BOARDWISE_BUILD_DIR "."
#endif

// The window's own present count, where the port keeps one; otherwise every
// frame handed over was shown.
uint32_t DevicePresentCount() __attribute__((weak));
void DeviceSetPresentObserver(void (*observer)(uint32_t)) __attribute__((weak));

namespace {

double Now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double CpuSeconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec * 1e-6;
}

uint32_t Presents() { return DevicePresentCount ? DevicePresentCount() : GXPortFrameCount(); }

enum Phase { kWaitMenu, kMenuSettle, kMenuIdle, kGameSettle, kGameIdle, kDone };

struct Idle {
    double cpuPerSecond = -1;
    double presentsPerSecond = -1;
};

struct Run {
    bool headless = false;
    double idleSeconds = 3;
    double start = 0;
    double rootAt = 0;
    double menuFrameAt = 0;
    uint32_t startupPresents = 0;
    uint32_t startupHanded = 0;
    Phase phase = kWaitMenu;
    double phaseStart = 0;
    double cpu0 = 0;
    uint32_t presents0 = 0;
    Idle menu, game;
    double fullRedrawUs = -1;
    double dirtyFrameUs = -1;
} g;

bool MenuShown() {
    if (g.rootAt == 0 || g_pGameStateMachine == nullptr) return false;
    const int32_t state = g_pGameStateMachine->GetCurrent();
    return state == kGameStateMenus || state == kGameStateMenuMain;
}

void MenuFrameShown() {
    if (g.phase != kWaitMenu || !MenuShown()) return;
    g.menuFrameAt = Now();
    g.startupPresents = Presents();
    g.startupHanded = GXPortFrameCount();
    g.phase = kMenuSettle;
    g.phaseStart = g.menuFrameAt;
}

void OnPresent(uint32_t) { MenuFrameShown(); }

// A small picture on the board (a piece), to dirty one frame with.
Widget* FindPiece(Widget* w) {
    WidgetContainer* c = dynamic_cast<WidgetContainer*>(w);
    if (c == nullptr || !c->IsVisible()) return nullptr;
    for (int32_t i = 0; i < c->GetChildCount(); ++i) {
        Widget* child = c->GetChild(i);
        if (child == nullptr || !child->IsVisible()) continue;
        if (dynamic_cast<ImageWidget*>(child) != nullptr) {
            const Rect r = child->GetRect();
            if (r.iWidth > 8 && r.iWidth <= 40 && r.iHeight > 8 && r.iHeight <= 48) return child;
        }
        if (Widget* found = FindPiece(child)) return found;
    }
    return nullptr;
}

// Microseconds per frame, rendered and turned for the display as a pass does.
double TimeFrames(bool full, Widget* dirty, int frames) {
    Canvas* canvas = GetScreenCanvas();
    Surface* target = GetPresentTarget();
    if (canvas == nullptr || target == nullptr) return -1;
    const GXDisplayProperties props = GXGetDisplayProperties();
    std::vector<uint8_t> frame(static_cast<size_t>(props.cxWidth) * props.cyHeight * 2);
    const double t0 = Now();
    for (int i = 0; i < frames; ++i) {
        if (full)
            RequestFullRedraw();
        else
            InvalidateWidget(dirty);
        RenderFrame(*canvas, *target);
        CopyRotatedToPortraitDisplay(*target, frame.data(), props);
    }
    return (Now() - t0) * 1e6 / frames;
}

void BeginIdle() {
    g.cpu0 = CpuSeconds();
    g.presents0 = Presents();
    g.phaseStart = Now();
}

Idle EndIdle() {
    Idle r;
    const double span = Now() - g.phaseStart;
    r.cpuPerSecond = (CpuSeconds() - g.cpu0) / span;
    r.presentsPerSecond = (Presents() - g.presents0) / span;
    return r;
}

// Runs at the start of every frame's present, on the game's own thread.
void Step() {
    // Headless time moves only when told: a frame of 16 ms per pass.
    if (g.headless) HeadlessAdvanceTime(16);
    if (!DeviceSetPresentObserver) MenuFrameShown();  // the frame this present shows
    const double now = Now();
    switch (g.phase) {
        case kWaitMenu:
        case kDone: break;
        case kMenuSettle:
            if (now - g.phaseStart < 1.0) break;
            if (g.headless) {
                g.phase = kGameSettle;
                g.phaseStart = now;
                g_pGameStateMachine->SetState(kGameStateStartNewGameLocalVSComputer);
                break;
            }
            BeginIdle();
            g.phase = kMenuIdle;
            break;
        case kMenuIdle:
            if (now - g.phaseStart < g.idleSeconds) break;
            g.menu = EndIdle();
            g_pGameStateMachine->SetState(kGameStateStartNewGameLocalVSComputer);
            g.phase = kGameSettle;
            g.phaseStart = now;
            break;
        case kGameSettle:
            if (now - g.phaseStart < 2.0) break;
            if (g.headless) {
                g.phase = kGameIdle;
                g.phaseStart = now - g.idleSeconds;
                break;
            }
            BeginIdle();
            g.phase = kGameIdle;
            break;
        case kGameIdle:
            if (now - g.phaseStart < g.idleSeconds) break;
            if (!g.headless) g.game = EndIdle();
            if (g_pGameScreen != nullptr) {
                g.fullRedrawUs = TimeFrames(true, nullptr, 100);
                if (Widget* piece = FindPiece(g_pGameScreen)) g.dirtyFrameUs = TimeFrames(false, piece, 400);
            }
            g.phase = kDone;
            DestroyMainWindow();
            break;
    }
}

int32_t BenchClock() {
    Step();
    return GetGameTime();
}

void OnShellStep(ShellStep step) {
    // The shell has just set its own display clock: the benchmark's wraps it.
    if (step == kShellPlatform) SetDisplayClock(BenchClock);
    if (step == kShellRootCreated) g.rootAt = Now();
}

std::string MakeTempFolder() {
    char tmpl[] = "/tmp/bw_bench_startup_XXXXXX";
    const char* d = mkdtemp(tmpl);
    return d ? d : "/tmp";
}

std::u16string CePath(const std::string& linux) {
    std::u16string out;
    for (char c : linux) out += c == '/' ? u'\\' : static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

void PrintIdle(const char* what, const Idle& r) {
    if (r.cpuPerSecond < 0) {
        std::printf("idle %-10s not measured\n", what);
        return;
    }
    std::printf("idle %-10s CPU %.1f ms per second (%.2f %% of a core), %.1f presents per second\n", what,
                r.cpuPerSecond * 1000, r.cpuPerSecond * 100, r.presentsPerSecond);
}

}  // namespace

int main(int argc, char** argv) {
    g.start = Now();
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--headless")) {
            g.headless = true;
        } else if (!std::strcmp(argv[i], "--idle") && i + 1 < argc) {
            g.idleSeconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: bench_startup [--headless] [--idle SECONDS]\n");
            return 2;
        }
    }
    if (g.headless) DeviceSelectHeadless();
    // A new player: empty save, config and runtime folders, and a working
    // folder of its own for the state log.
    const std::string home = MakeTempFolder();
    for (const char* sub : {"/data", "/config", "/run"}) mkdir((home + sub).c_str(), 0700);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
    if (chdir(home.c_str()) != 0) return 1;
    // The pack and the historic games beside the built game.
    const std::u16string program = CePath(std::string(BOARDWISE_BUILD_DIR) + "/boardwise.exe");
    SetProgramPathOverride(program.c_str());

    if (DeviceSetPresentObserver) DeviceSetPresentObserver(OnPresent);
    SetShellStepObserver(OnShellStep);
    RegisterAppRootHooks();
    std::u16string commandLine;
    const int code = WinMain(nullptr, nullptr, &commandLine[0], SW_SHOW);
    SetShellStepObserver(nullptr);

    std::printf("device %s%s\n", g.headless ? "headless" : "SDL ",
                g.headless ? "" : (std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "(default)"));
    if (g.menuFrameAt == 0) {
        std::printf("no menu frame was shown (exit code %d)\n", code);
        return 1;
    }
    std::printf("start to root built      %.0f ms\n", (g.rootAt - g.start) * 1000);
    std::printf("start to first menu frame %.0f ms%s\n", (g.menuFrameAt - g.start) * 1000,
                DeviceSetPresentObserver ? "" : " (taken as the present began)");
    std::printf("presents during start-up %u (frames handed to the display %u)\n", g.startupPresents,
                g.startupHanded);
    PrintIdle("main menu", g.menu);
    PrintIdle("game", g.game);
    std::printf("game screen full redraw  %.0f us\n", g.fullRedrawUs);
    std::printf("game screen dirty frame  %.0f us (one piece)\n", g.dirtyFrameUs);
    std::string cleanup = "rm -rf '" + home + "'";
    if (std::system(cleanup.c_str()) != 0) return 1;
    return 0;
}
