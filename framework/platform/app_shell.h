// The program's entry and its one loop: single instance, window classes,
// "InstallDir", input, display and sound, then the save file, the resource
// pack and the root, and frames until WM_QUIT. One thread, no timer; a pass
// never blocks.
#pragma once

#include <cstdint>

#include "framework/platform/app_hooks.h"
#include "port/wince/wince.h"

// Exit codes besides the WM_QUIT wParam.
constexpr int kExitSecondInstance = -1;
constexpr int kExitNoWindowClasses = -2;
constexpr int kExitMemoryCheck = -3;

int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);
// The loading steps, the loop and the shutdown; returns 0.
int RunMainLoop(ShellContext& context);
// One pass of the loop; false once WM_QUIT arrived.
bool RunMainLoopPass(ShellContext& context);

// The tick count of the current frame minus the time spent paused.
int32_t GetGameTime();
// Forgets the paused time and any pause under way (the loop's start).
void ResetGameTime();
// The only way out: WM_DESTROY closes the display and posts WM_QUIT.
void DestroyMainWindow();

bool RegisterWindowClasses();
bool CheckMemory();
void StoreInstallDir();

// Frame globals.
extern uint32_t g_uiFrameTick;
extern uint32_t g_uiPausedTime;     // total ms spent paused
extern uint32_t g_uiPauseStart;     // tick the current pause began; 0: none
extern HINSTANCE g_hInstance;
extern char16_t* g_pCommandLine;    // a copy nothing reads

// Start-up and shutdown steps as they complete, for tests that watch the
// order. Null: nobody watches.
enum ShellStep : int32_t {
    kShellSingleInstance,
    kShellWindowClasses,
    kShellMemoryCheck,
    kShellInstallDir,
    kShellPlatform,
    kShellDisplay,
    kShellSoundSystem,
    kShellScratchBuffer,
    kShellPreferencesLoaded,
    kShellSaveFileRead,
    kShellPackOpened,
    kShellButtonSkins,
    kShellFontImages,
    kShellRandomSeeded,
    kShellRootCreated,
    kShellLoopEnded,
    kShellPackClosed,
    kShellSaveFileWritten,
    kShellPreferencesSaved,
    kShellScratchReleased,
    kShellSoundClosed,
    kShellDisplayClosed,
    kShellPlatformClosed,
};
typedef void (*ShellStepObserver)(ShellStep step);
void SetShellStepObserver(ShellStepObserver observer);
