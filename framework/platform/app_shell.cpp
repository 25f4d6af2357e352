// The application shell: start-up, the frame loop and shutdown.
#include "framework/platform/app_shell.h"

#include <cstring>
#include <optional>

#include "framework/graphics/image.h"
#include "framework/memory/memory.h"
#include "framework/platform/display.h"
#include "framework/platform/input.h"
#include "framework/platform/single_instance.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/pack.h"
#include "framework/resources/savedata.h"
#include "framework/resources/text_table.h"
#include "framework/sound/sound.h"
#include "framework/util/key_value_text.h"
#include "framework/util/random.h"
#include "framework/util/system.h"
#include "framework/widgets/button.h"
#include "framework/widgets/widget.h"

// Brings up input, display and sound, runs frames until the message pump reports the end, then
// takes the three down in reverse order. WinMain holds them on its stack and lends them through a
// ShellContext to RunMainLoop, which loads preferences, save file and pack before it asks the
// registered hooks for the root widget. Each pass samples the tick count once, and game time is
// that sample less the accumulated pauses, so the root and the display clock agree within a frame.
uint32_t g_uiFrameTick = 0;
uint32_t g_uiPausedTime = 0;
uint32_t g_uiPauseStart = 0;
HINSTANCE g_hInstance = nullptr;
char16_t* g_pCommandLine = nullptr;

namespace {

AppHooks s_hooks = {nullptr, nullptr, nullptr, nullptr};
ShellStepObserver s_observer = nullptr;
// Whether a pause is under way. The start tick alone cannot say so: the
// tick count is 0 at times (a fresh virtual clock, a wrap after 49 days).
bool s_bPauseRecorded = false;
bool s_bClassesRegistered = false;

constexpr int32_t kProgramIcon = 1;
constexpr size_t kClassNameChars = 128;

void Notify(ShellStep step) {
    if (s_observer) s_observer(step);
}

bool RegisterShellClass(HINSTANCE instance, const char16_t* prefix) {
    char16_t name[kClassNameChars];
    size_t n = WStrCopy(name, kClassNameChars, prefix);
    // The n + 1 test keeps a place for the terminator: with 128 places, the last character lands
    // at index 126 at most and the zero at 127. Going through unsigned char widens a byte such as
    // 0xE9 to 0x00E9 even where char is signed.
    for (const char* g = ApplicationGuid(); *g && n + 1 < kClassNameChars; ++g)
        name[n++] = static_cast<char16_t>(static_cast<unsigned char>(*g));
    name[n] = 0;
    WNDCLASSW wc;
    std::memset(&wc, 0, sizeof wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kProgramIcon));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClassW(&wc) != 0;
}

// A language loaded while the root exists is passed down its widgets.
void TellRootLanguage(int32_t language) {
    if (g_pRootWidget) g_pRootWidget->OnLanguageChanged(language);
}

// Without a game there is no quit question and nothing to save, so the
// close button simply ends the program.
void CloseWithoutRoot() { DestroyMainWindow(); }

// The fallback applies only when there is neither a close-button hook nor a root factory. With a
// factory but no close-button hook, null is passed on, so the button does not end a running game
// behind its back.
void InstallCloseHandlers() {
    CloseButtonHandler closeButton = s_hooks.pfnCloseButton;
    if (!closeButton && !s_hooks.pfnInstance) closeButton = CloseWithoutRoot;
    SetCloseHandlers(s_hooks.pfnCanClose, s_hooks.pfnSaveNow, closeButton);
}

}  // namespace

void RegisterAppHooks(const AppHooks* hooks) {
    if (hooks)
        s_hooks = *hooks;
    else
        s_hooks = AppHooks{nullptr, nullptr, nullptr, nullptr};
}

const AppHooks& GetAppHooks() { return s_hooks; }

void SetShellStepObserver(ShellStepObserver observer) { s_observer = observer; }

// With a tick of 10000 and 3000 ms of finished pauses this gives 7000. The subtraction is
// unsigned, so it stays correct when the tick count wraps past zero.
int32_t GetGameTime() { return static_cast<int32_t>(g_uiFrameTick - g_uiPausedTime); }

// Game time restarts at the current tick count, not at 0, so only the difference between two
// readings means elapsed play time.
void ResetGameTime() {
    g_uiPausedTime = 0;
    g_uiPauseStart = 0;
    s_bPauseRecorded = false;
    g_uiFrameTick = GetTickCount();
}

void DestroyMainWindow() {
    if (g_hMainWindow) DestroyWindow(g_hMainWindow);
}

// Needs g_hInstance set beforehand. The flag is set only after both classes are in, and later
// calls then return early, because registering the same class name twice fails.
bool RegisterWindowClasses() {
    if (s_bClassesRegistered) return true;
    if (!RegisterShellClass(g_hInstance, u"NormalSizeWindowClass_")) return false;
    if (!RegisterShellClass(g_hInstance, u"FullScreenWindowClass_")) return false;
    s_bClassesRegistered = true;
    return true;
}

bool CheckMemory() {
    MEMORYSTATUS status;
    std::memset(&status, 0, sizeof status);
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    return true;
}

// Splits the program path in place. For \Apps\Game.exe the dot is cut to a zero, the base name
// Game completes the registry key, and \Apps becomes the value. Any failure returns silently, and
// start-up goes on without the entry.
void StoreInstallDir() {
    char16_t path[kProgramPathChars];
    size_t length = GetProgramPath(path, kProgramPathChars);
    size_t dot = length;
    while (dot > 0 && path[dot - 1] != u'.') --dot;
    if (dot == 0) return;
    path[dot - 1] = 0;  // the base name now ends the text
    size_t slash = dot - 1;
    while (slash > 0 && path[slash - 1] != u'\\') --slash;
    if (slash == 0) return;
    const char16_t* baseName = path + slash;

    char16_t key[kProgramPathChars + 32];
    WStrCopy(key, sizeof key / sizeof key[0], u"Software\\Brantix\\");
    WStrCat(key, sizeof key / sizeof key[0], baseName);
    // This cut leaves baseName intact, since it points past the zero into the same buffer.
    path[slash - 1] = 0;  // the folder, without its trailing backslash

    HKEY handle = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &handle, &disposition) != ERROR_SUCCESS)
        return;
    // REG_SZ data is counted in bytes with its terminator: \Apps is 5 characters, so (5 + 1) * 2 =
    // 12.
    const DWORD bytes = static_cast<DWORD>((WStrLen(path) + 1) * sizeof(char16_t));
    RegSetValueExW(handle, u"InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), bytes);
    RegCloseKey(handle);
}

bool RunMainLoopPass(ShellContext& context) {
    g_uiFrameTick = GetTickCount();
    SoundSystem* sound = context.pSoundSystem ? context.pSoundSystem->Get() : nullptr;
    if (g_bPaused) {
        // Only the first pass of a pause gets in here; later ones must not move the start tick, or
        // the pause would be counted short.
        if (!s_bPauseRecorded) {
            s_bPauseRecorded = true;
            g_uiPauseStart = g_uiFrameTick;
            if (sound) {
                sound->IsPaused();
                sound->SetPaused(true);
            }
        }
        if (context.pDisplay) context.pDisplay->Present();
    } else {
        if (s_bPauseRecorded) {
            // Must come before OnTick. A pause recorded at tick 5000 and ended at 8000 adds 3000,
            // so with no earlier pauses the root sees 5000 again and no jump.
            g_uiPausedTime += g_uiFrameTick - g_uiPauseStart;
            g_uiPauseStart = 0;
            s_bPauseRecorded = false;
            if (sound) sound->SetPaused(false);
        }
        if (g_pRootWidget) g_pRootWidget->OnTick(GetGameTime());
        if (context.pDisplay) context.pDisplay->Present();
        if (sound) sound->Update();
    }
    // Messages are pumped last, so the pass that meets WM_QUIT has already drawn its frame.
    // Without a platform the loop ends after one pass.
    return context.pPlatform ? context.pPlatform->PumpMessages() : false;
}

int RunMainLoop(ShellContext& context) {
    ResetGameTime();
    g_pScratchBuffer = new uint8_t[kScratchBufferSize];
    Notify(kShellScratchBuffer);
    {
        PreferenceStore preferences;
        preferences.Load(nullptr);
    }
    Notify(kShellPreferencesLoaded);
    LoadSaveFile();
    Notify(kShellSaveFileRead);
    // A missing or damaged pack normally ends the program in its failure
    // handler; one that returns leaves nothing to run the game with.
    if (!OpenResourcePack()) {
        // This path skips the save file and preference writes as well as the loop; the 1 returned
        // becomes the exit code in WinMain.
        delete[] g_pScratchBuffer;
        g_pScratchBuffer = nullptr;
        return 1;
    }
    Notify(kShellPackOpened);
    BuildButtonSkins();
    Notify(kShellButtonSkins);
    AttachFontImages();
    Notify(kShellFontImages);
    SeedRandomFromClock();
    Notify(kShellRandomSeeded);
    Widget* root = s_hooks.pfnInstance ? s_hooks.pfnInstance(&context) : nullptr;
    if (root) {
        // The global is set before OnAttach, so code reached from there already finds the root.
        g_pRootWidget = root;
        root->OnAttach(0);
        g_pPenTarget = root;
        SetLanguageChangeListener(TellRootLanguage);
    }
    Notify(kShellRootCreated);

    while (RunMainLoopPass(context)) {
    }
    // Stops language changes from reaching the root while the shutdown steps below run.
    SetLanguageChangeListener(nullptr);
    Notify(kShellLoopEnded);

    CloseResourcePack();
    Notify(kShellPackClosed);
    WriteSaveFile();
    Notify(kShellSaveFileWritten);
    {
        PreferenceStore preferences;
        preferences.Save(nullptr);
    }
    Notify(kShellPreferencesSaved);
    delete[] g_pScratchBuffer;
    g_pScratchBuffer = nullptr;
    Notify(kShellScratchReleased);
    return 0;
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show) {
    (void)previous;
    (void)show;
    // Through the pool: in the game this is often the first allocation,
    // which also runs the single-instance check.
    const size_t chars = WStrLen(commandLine) + 1;
    // The count includes the terminator, and the size is in bytes. A failed allocation is
    // tolerated: the pointer stays null and start-up continues.
    g_pCommandLine = static_cast<char16_t*>(MemAlloc(chars * sizeof(char16_t)));
    if (g_pCommandLine) WStrCopy(g_pCommandLine, chars, commandLine ? commandLine : u"");

    if (CheckSingleInstance()) return kExitSecondInstance;
    // The classes carry the instance, so it is known from here on.
    g_hInstance = instance;
    Notify(kShellSingleInstance);
    if (!RegisterWindowClasses()) return kExitNoWindowClasses;
    Notify(kShellWindowClasses);
    if (!CheckMemory()) return kExitMemoryCheck;
    Notify(kShellMemoryCheck);
    StoreInstallDir();
    Notify(kShellInstallDir);

    InstallCloseHandlers();
    SetDisplayClock(GetGameTime);

    // Empty optionals put off construction until emplace and allow an explicit reset, so each step
    // can be reported as it completes.
    std::optional<Platform> platform;
    std::optional<Display> display;
    std::optional<SoundSystemRef> sound;
    platform.emplace();
    Notify(kShellPlatform);
    display.emplace();
    Notify(kShellDisplay);
    sound.emplace();
    Notify(kShellSoundSystem);

    // Holds plain pointers into the optionals, so nothing may use the context once the resets
    // below begin.
    ShellContext context{&*platform, &*display, &*sound};
    int exitCode = RunMainLoop(context) != 0 ? 1 : GetExitCode();

    sound.reset();
    Notify(kShellSoundClosed);
    display.reset();
    Notify(kShellDisplayClosed);
    platform.reset();
    Notify(kShellPlatformClosed);

    MemFree(g_pCommandLine);
    g_pCommandLine = nullptr;
    return exitCode;
}
