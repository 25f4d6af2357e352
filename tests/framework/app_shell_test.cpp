// The application shell over the headless device: the start-up order seen
// step by step, the frame loop's pause handling and game time, the ways out
// of the loop, and shutdown.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/image.h"
#include "framework/memory/memory.h"
#include "framework/platform/app_shell.h"
#include "framework/platform/display.h"
#include "framework/platform/input.h"
#include "framework/platform/single_instance.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/pack.h"
#include "framework/resources/packed_block.h"
#include "framework/resources/savedata.h"
#include "framework/sound/sound.h"
#include "framework/util/random.h"
#include "framework/util/system.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/widget.h"
#include "port/device/device.h"
#include "port/gapi/gx.h"
#include "port/sound/fmod.h"
#include "port/sound/sound_headless.h"
#include "framework/resources/text_table.h"
#include "support/text_util.h"
#include "support/file_util.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// The two bytes differ, so pixels with swapped bytes would show as another colour.
constexpr uint16_t kSplashColour = 0x5AA5;

using testtext::CePath;
using testfile::ReadFileBytes;
using testfile::WriteFileBytes;

// A portrait splash of one colour as a packed block.
Bytes SolidSplash(uint16_t colour) {
    Bytes plain(240 * 320 * 2);
    // Pixels are 16 bits wide, low byte first.
    for (size_t i = 0; i < plain.size(); i += 2) {
        plain[i] = static_cast<uint8_t>(colour);
        plain[i + 1] = static_cast<uint8_t>(colour >> 8);
    }
    // compressBound gives the largest size the output can reach; compress then sets size to what
    // it really used, and the buffer is cut to that.
    uLongf size = compressBound(plain.size());
    Bytes z(size);
    compress(z.data(), &size, plain.data(), plain.size());
    z.resize(size);
    Bytes block(12);
    // A block starts with three 32-bit words: packed size, plain size and the magic number. The
    // packed bytes follow directly.
    const uint32_t header[3] = {static_cast<uint32_t>(size), static_cast<uint32_t>(plain.size()), kPackedBlockMagic};
    std::memcpy(block.data(), header, 12);
    block.insert(block.end(), z.begin(), z.end());
    return block;
}

// The root the tests register: it counts attachments and ticks, keeps the
// game times it was given and runs a script on each tick.
class TestRoot : public Widget {
public:
    TestRoot() : Widget(nullptr, kScreenRect) {}
    void OnAttach(int32_t depth) override {
        attachDepths.push_back(depth);
        Widget::OnAttach(depth);
    }
    // The time is stored before the script runs, so the script sees a tick number that starts at
    // 1. Clearing times restarts that count.
    void OnTick(int32_t gameTime) override {
        times.push_back(gameTime);
        if (script) script(static_cast<int>(times.size()));
    }
    void Draw(Canvas&) override { ++draws; }
    void OnLanguageChanged(int32_t language) override { languages.push_back(language); }
    std::vector<int32_t> attachDepths;
    std::vector<int32_t> languages;
    std::vector<int32_t> times;
    std::function<void(int tick)> script;
    int draws = 0;
};

// The instance hook receives only the shell context, so the fixture passes its root through this
// global.
TestRoot* g_root = nullptr;
int g_closeButtonPresses = 0;

// Stands in for the application's root factory. Platform, display and sound must exist by the time
// the shell asks for a root. The returned widget belongs to the fixture, so nothing else may
// delete it.
Widget* TestInstance(ShellContext* context) {
    EXPECT_NE(context->pPlatform, nullptr);
    EXPECT_NE(context->pDisplay, nullptr);
    EXPECT_NE(context->pSoundSystem, nullptr);
    return g_root;
}
void TestCloseButton() { ++g_closeButtonPresses; }

// The two empty hooks are the question whether closing is allowed and the immediate save.
const AppHooks kTestHooks = {TestInstance, nullptr, nullptr, TestCloseButton};

struct StepRecord {
    ShellStep step;
    uint32_t tick;
};
std::vector<StepRecord> g_steps;
std::function<void(ShellStep)> g_onStep;
// The step is recorded before the test's callback runs, with the tick count, so that waits between
// steps can be measured.
void RecordStep(ShellStep step) {
    g_steps.push_back(StepRecord{step, GetTickCount()});
    if (g_onStep) g_onStep(step);
}

// Puts the process-wide device and shell state back to its start. It runs before and after each
// test, and between two shell runs inside one test. The root, pen and focus pointers are cleared
// here because they may point into a TestRoot that is about to be destroyed.
void CleanDevice() {
    HeadlessResetWindows();
    GXCloseDisplay();
    GXCloseInput();
    HeadlessClearInput();
    HeadlessResetClock();
    ResetSuspendCheck();
    g_bPaused = 0;
    g_hMainWindow = nullptr;
    g_pRootWidget = nullptr;
    g_pPenTarget = nullptr;
    g_pFocusWidget = nullptr;
    ClearDirtyRectArray();
    SetCloseHandlers(nullptr, nullptr, nullptr);
}

// A program folder with the built pack and a save file, the registry and
// the data folder in the test's own place, the splash registered.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DeviceSelectHeadless());
        CleanDevice();
        // mkdtemp writes the final name into this array, so it cannot be a string literal.
        char pattern[] = "/tmp/bw_shell_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        program_ = root_ + "/prog";
        ASSERT_EQ(mkdir(program_.c_str(), 0700), 0);
        ASSERT_EQ(mkdir((root_ + "/config").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((root_ + "/data").c_str(), 0700), 0);
        // The variables have to be set before ResetDataPaths, so that the paths are worked out
        // from the test's folder and not from the user's own settings.
        Remember("XDG_CONFIG_HOME", root_ + "/config");
        Remember("XDG_DATA_HOME", root_ + "/data");
        SetProgramPathOverride(CePath(program_ + "/boardwise.exe").c_str());
        ResetDataPaths();
        // The pack is linked, not copied, so a test can remove it from the program folder without
        // touching the built file.
        ASSERT_EQ(symlink((std::string(BW_BINARY_DIR) + "/boardwise.RB").c_str(), (program_ + "/boardwise.RB").c_str()),
                  0);
        splash_ = SolidSplash(kSplashColour);
        // The splash and the save block are members, so the memory handed over here lives until
        // TearDown withdraws it.
        ASSERT_TRUE(PortRegisterResource(20000, splash_.data(), static_cast<DWORD>(splash_.size())));
        block_.assign(kSaveBlockSize, 0);
        SetSaveBlockDescriptor(block_.data(), kSaveBlockSize, nullptr);
        testRoot_.emplace();
        g_root = &*testRoot_;
        g_closeButtonPresses = 0;
        RegisterAppHooks(&kTestHooks);
        g_steps.clear();
        g_onStep = nullptr;
        SetShellStepObserver(RecordStep);
        SetPackFailureHandler(nullptr);
        // Some tests switch the death test style, which is a global flag; TearDown puts it back.
        deathTestStyle_ = GTEST_FLAG_GET(death_test_style);
    }

    void TearDown() override {
        GTEST_FLAG_SET(death_test_style, deathTestStyle_);
        SetShellStepObserver(nullptr);
        g_onStep = nullptr;
        // Hooks and device state let go of the root before testRoot_ is destroyed.
        RegisterAppHooks(nullptr);
        CleanDevice();
        testRoot_.reset();
        g_root = nullptr;
        PortRegisterResource(20000, nullptr, 0);
        SetSaveBlockDescriptor(nullptr, 0, nullptr);
        SetProgramPathOverride(nullptr);
        ResetDataPaths();
        // A variable that was not set before is removed again, since an empty value is not the
        // same as none.
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        ASSERT_EQ(std::system(("rm -rf '" + root_ + "'").c_str()), 0);
    }

    // Must copy the old value before calling setenv, because the pointer from getenv may not
    // survive it.
    void Remember(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    // Runs the whole shell inside the test process, from start-up to shutdown, and returns its
    // exit code. The cast is needed because WinMain takes a writable command line.
    int RunShell() { return WinMain(nullptr, nullptr, const_cast<char16_t*>(u"-test"), SW_SHOW); }

    std::vector<ShellStep> Steps() const {
        std::vector<ShellStep> out;
        for (const StepRecord& r : g_steps) out.push_back(r.step);
        return out;
    }
    // Returns the first match, so a test that runs the shell twice must clear g_steps in between.
    // A missing step fails the test but still returns 0.
    uint32_t TickAt(ShellStep step) const {
        for (const StepRecord& r : g_steps)
            if (r.step == step) return r.tick;
        ADD_FAILURE() << "step " << step << " never came";
        return 0;
    }

    std::string SavePath() const { return program_ + "/boardwise.dat"; }

    // A death test's fresh process ends without TearDown: its folder goes
    // with its exit handlers.
    void RemoveFolderAtExit() {
        // atexit takes a plain function without captures, so the folder name has to be static.
        static std::string folder;
        folder = root_;
        std::atexit([] { std::filesystem::remove_all(folder); });
    }

    std::string root_, program_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    Bytes splash_, block_;
    std::optional<TestRoot> testRoot_;
    std::string deathTestStyle_;
};

// Fifteen start-up steps, the end of the loop, then seven shutdown steps. Sound, display and
// platform close in the reverse of their start order. Tests compare the whole list, so a missing,
// repeated or additional step fails as well as a swapped one.
const std::vector<ShellStep> kFullRun = {
    kShellSingleInstance,  kShellWindowClasses,     kShellMemoryCheck,     kShellInstallDir,
    kShellPlatform,        kShellDisplay,           kShellSoundSystem,     kShellScratchBuffer,
    kShellPreferencesLoaded, kShellSaveFileRead,    kShellPackOpened,      kShellButtonSkins,
    kShellFontImages,      kShellRandomSeeded,      kShellRootCreated,     kShellLoopEnded,
    kShellPackClosed,      kShellSaveFileWritten,   kShellPreferencesSaved, kShellScratchReleased,
    kShellSoundClosed,     kShellDisplayClosed,     kShellPlatformClosed,
};

std::u16string ReadInstallDir() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Brantix\\boardwise", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return u"<no key>";
    char16_t value[300] = {0};
    // The size leaves out the last character of a zeroed buffer, so the text read is terminated
    // even if the stored value is not.
    DWORD type = 0, size = sizeof value - 2;
    LONG r = RegQueryValueExW(key, u"InstallDir", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || type != REG_SZ) return u"<no value>";
    return value;
}

TEST_F(ShellTest, StartsUpInOrderAndEachStepHasDoneItsWork) {
    Bytes stored(kSaveBlockSize);
    // 13 is odd, so the pattern takes all 256 byte values before it repeats, and data read at a
    // wrong offset would not match.
    for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<uint8_t>(i * 13 + 5);
    Bytes container;
    ASSERT_TRUE(PackSaveContainer(1, 1, stored.data(), kSaveBlockSize, &container));
    WriteFileBytes(SavePath(), container);
    HeadlessSetTickCount(123456);

    // The checks run inside shell callbacks. They are collected here and reported after the run,
    // so that one failure does not hide the later ones.
    std::vector<std::string> failures;
    auto check = [&](bool ok, const char* what) {
        if (!ok) failures.push_back(what);
    };
    g_onStep = [&](ShellStep step) {
        switch (step) {
            case kShellSingleInstance: check(g_pMemoryMgr != nullptr, "the pool exists before the check"); break;
            case kShellInstallDir:
                check(ReadInstallDir() == CePath(program_), "InstallDir holds the program folder");
                break;
            case kShellPlatform: check(!HeadlessWindowExists(), "no window before the display"); break;
            case kShellDisplay:
                check(HeadlessWindowExists() && g_hMainWindow != nullptr, "the display made the window");
                // The splash is stored as portrait, 240 by 320, but shown as landscape, so
                // opposite corners of a 320 by 240 view are read.
                check(HeadlessGetViewPixel(0, 0) == kSplashColour && HeadlessGetViewPixel(319, 239) == kSplashColour,
                      "the splash is shown");
                check(SoundMixRate() == 0, "sound starts after the display");
                break;
            case kShellSoundSystem: check(SoundMixRate() == 22050, "the sound library runs at 22050 Hz"); break;
            case kShellScratchBuffer: check(g_pScratchBuffer != nullptr, "the scratch buffer exists"); break;
            case kShellSaveFileRead:
                // The block started as zeros, so equality shows that the file really was read.
                check(block_ == stored, "the save file was read into the block");
                check(g_pResourcePack == nullptr, "the pack opens after the save file");
                break;
            case kShellPackOpened:
                check(g_pResourcePack != nullptr && g_uiResourcePackSize > 0, "the pack is open");
                check((*g_pFonts)[0].GetGlyphSheet() == nullptr, "fonts wait for their sheets");
                break;
            case kShellFontImages:
                for (int32_t i = 0; i < kPackFontCount; ++i)
                    check((*g_pFonts)[i].GetGlyphSheet() == &(*g_pImages)[kFontGlyphImages[i]],
                          "each font has its glyph sheet");
                break;
            case kShellRandomSeeded: {
                // Seeds again from the tick count and compares the two states, which works only
                // while the clock has not moved since the shell seeded. The shell's state is then
                // put back.
                RandomState seeded = g_RandomState;
                SeedRandom(static_cast<int32_t>(GetTickCount()));
                check(std::memcmp(&seeded, &g_RandomState, sizeof seeded) == 0, "random seeded from the tick count");
                g_RandomState = seeded;
                check(g_pRootWidget == nullptr, "the root comes last");
                break;
            }
            case kShellRootCreated:
                check(g_pRootWidget == g_root && g_pPenTarget == g_root, "root and pen target set");
                // Exactly one attachment; a second one would add another depth to the list.
                check(g_root->attachDepths == std::vector<int32_t>{0}, "root attached once at depth 0");
                check(g_root->times.empty(), "no tick before the loop");
                break;
            default: break;
        }
    };
    // Destroying the window during tick 2 ends the loop, so no third tick is counted below.
    g_root->script = [](int tick) {
        if (tick == 2) DestroyMainWindow();
    };
    // The fonts are global and may still have sheets from an earlier run, which would spoil the
    // check made when the pack opens.
    for (int32_t i = 0; i < kPackFontCount; ++i) (*g_pFonts)[i].SetGlyphSheet(nullptr);
    EXPECT_EQ(RunShell(), 0);
    EXPECT_EQ(Steps(), kFullRun);
    for (const std::string& f : failures) ADD_FAILURE() << f;
    EXPECT_EQ(g_root->times.size(), 2u);
    EXPECT_EQ(SoundMixRate(), 0) << "the sound library is closed again";
    EXPECT_EQ(g_pScratchBuffer, nullptr);
    EXPECT_EQ(g_pResourcePack, nullptr);
}

TEST_F(ShellTest, SoundStartIsRetriedTenTimesAHundredMillisecondsApart) {
    struct Case {
        bool libraryBusy;
        uint32_t waited;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 1000}}) {
        SCOPED_TRACE(c.libraryBusy ? "library refuses every start" : "library starts at once");
        // Both rounds share one fixture, so the device and the recorded steps have to start
        // afresh, or TickAt would find the first round's ticks.
        CleanDevice();
        g_steps.clear();
        // A library that is already running refuses every further start.
        if (c.libraryBusy) {
            ASSERT_NE(static_cast<uint8_t>(FSOUND_Init(22050, 32, 0)), 0);
        }
        g_root->script = [](int) { DestroyMainWindow(); };
        EXPECT_EQ(RunShell(), 0);
        // Measured on the headless clock. Ten refused starts with 100 ms each make 1000; a start
        // that works at once adds nothing.
        EXPECT_EQ(TickAt(kShellSoundSystem) - TickAt(kShellDisplay), c.waited);
        if (c.libraryBusy) {
            EXPECT_NE(SoundMixRate(), 0) << "the shell must not close a library it did not start";
            // The test started the library itself, so it has to close it too.
            FSOUND_Close();
        }
    }
}

TEST_F(ShellTest, QuittingWritesTheSaveFileOnceAfterThePackIsClosed) {
    // The first payload byte tells the versions apart: 0x11 is the file as it was before the run,
    // 0x22 is what the quit path leaves in the block.
    Bytes before(kSaveBlockSize, 0x11);
    Bytes container;
    ASSERT_TRUE(PackSaveContainer(1, 1, before.data(), kSaveBlockSize, &container));
    WriteFileBytes(SavePath(), container);

    // The quit path leaves the block in file order; the loop then ends.
    g_root->script = [this](int tick) {
        if (tick == 3) {
            std::memset(block_.data(), 0x22, 64);
            DestroyMainWindow();
        }
    };
    std::vector<std::string> seen;
    g_onStep = [&](ShellStep step) {
        // The file is read back from disk at three steps only. It must still be old once the pack
        // is closed and be new at the very next step.
        if (step != kShellPackClosed && step != kShellSaveFileWritten && step != kShellRootCreated) return;
        Bytes payload;
        Bytes file = ReadFileBytes(SavePath());
        ASSERT_TRUE(UnpackSaveContainer(file.data(), file.size(), &payload));
        std::string s = std::to_string(step) + (payload[0] == 0x22 ? " new" : " old") +
                        (g_pResourcePack ? " pack-open" : " pack-closed");
        seen.push_back(s);
    };
    EXPECT_EQ(RunShell(), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{std::to_string(kShellRootCreated) + " old pack-open",
                                              std::to_string(kShellPackClosed) + " old pack-closed",
                                              std::to_string(kShellSaveFileWritten) + " new pack-closed"}));
    Bytes payload;
    Bytes file = ReadFileBytes(SavePath());
    ASSERT_TRUE(UnpackSaveContainer(file.data(), file.size(), &payload));
    // Only the first 64 bytes change; the rest must come back exactly as it was read at start-up.
    Bytes expected = before;
    std::memset(expected.data(), 0x22, 64);
    EXPECT_EQ(payload, expected);
}

TEST_F(ShellTest, QuitMessageEndsTheLoopWithItsCode) {
    g_root->script = [](int tick) {
        // The tick that posts the message still completes, so three ticks are counted. Shutdown
        // then runs through all its steps, and 7 becomes the return value of WinMain.
        if (tick == 3) PostQuitMessage(7);
    };
    EXPECT_EQ(RunShell(), 7);
    EXPECT_EQ(g_root->times.size(), 3u);
    EXPECT_EQ(Steps(), kFullRun);
}

TEST_F(ShellTest, ALanguageLoadedWhileTheRootExistsIsPassedToIt) {
    g_root->script = [](int tick) {
        if (tick == 1) {
            EXPECT_TRUE(LoadLanguage(kLanguageEnglish));
        }
        if (tick == 2) PostQuitMessage(0);
    };
    EXPECT_EQ(RunShell(), 0);
    // The pack's own load came before the root and is only marked pending.
    EXPECT_EQ(g_root->languages, std::vector<int32_t>{kLanguageEnglish});
    EXPECT_TRUE(IsLanguageChangePending());
    // The pending mark is global and would otherwise carry over into later tests.
    ClearLanguageChangePending();
}

TEST_F(ShellTest, CloseButtonGoesToTheRootsHook) {
    g_root->script = [](int tick) {
        // The press only reaches the hook. The loop goes on until the script destroys the window
        // in tick 4.
        if (tick == 1) HeadlessQueueCloseButton();
        if (tick == 4) DestroyMainWindow();
    };
    EXPECT_EQ(RunShell(), 0);
    EXPECT_EQ(g_closeButtonPresses, 1);
    EXPECT_EQ(g_root->times.size(), 4u) << "the close button alone does not quit";
}

bool g_canClose = false;
int g_savesNow = 0;
bool TestCanClose() { return g_canClose; }
void TestSaveNow() { ++g_savesNow; }

TEST_F(ShellTest, CloseFromOutsideSavesAndQuitsOnlyWhenTheRootAgrees) {
    const AppHooks hooks = {TestInstance, TestCanClose, TestSaveNow, TestCloseButton};
    RegisterAppHooks(&hooks);
    for (bool agrees : {false, true}) {
        SCOPED_TRACE(agrees ? "root agrees" : "root refuses");
        CleanDevice();
        g_canClose = agrees;
        g_savesNow = 0;
        // The same root serves both rounds, and its tick number is the length of this list, so the
        // list has to be emptied for the script to count from 1.
        g_root->times.clear();
        g_root->script = [](int tick) {
            // SendMessageW returns only once the message has been handled, so the decision falls
            // within tick 2. If the root agrees, no further tick follows; if it refuses, the run
            // goes on to tick 5 and nothing is saved.
            if (tick == 2) SendMessageW(g_hMainWindow, WM_CLOSE, 0, 0);
            if (tick == 5) DestroyMainWindow();
        };
        EXPECT_EQ(RunShell(), 0);
        EXPECT_EQ(g_savesNow, agrees ? 1 : 0);
        EXPECT_EQ(g_root->times.size(), agrees ? 2u : 5u);
    }
}

TEST_F(ShellTest, WindowClassThatCannotBeRegisteredEndsWithMinusTwo) {
    // Fresh processes: the classes are registered once per process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char16_t* prefix : {u"NormalSizeWindowClass_", u"FullScreenWindowClass_"}) {
        auto run = [this, prefix] {
            // The name is the prefix plus the application's identifier, widened one character at a
            // time. Taking this name first makes the shell's own registration fail. Each prefix
            // gets its own process, so both registrations are covered.
            std::u16string name = prefix;
            for (const char* g = ApplicationGuid(); *g; ++g) name += static_cast<char16_t>(*g);
            WNDCLASSW wc;
            std::memset(&wc, 0, sizeof wc);
            wc.lpfnWndProc = DefWindowProcW;
            wc.lpszClassName = name.c_str();
            RemoveFolderAtExit();
            // A separate code keeps a failure of this preparation apart from the result under
            // test.
            if (!RegisterClassW(&wc)) std::exit(3);
            std::exit(RunShell());
        };
        // The shell returns -2, and a process exit status keeps only the low 8 bits: 256 - 2 =
        // 254.
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(254), "");
    }
}

TEST_F(ShellTest, WithoutARootTheLoopRunsAndTheCloseButtonQuits) {
    RegisterAppHooks(nullptr);
    const uint32_t framesBefore = HeadlessFrameCount();
    // The frame breaks are queued ahead of the close button, so the loop has to present several
    // frames before it sees the button: three breaks and the closing pass make at least four.
    for (int i = 0; i < 3; ++i) HeadlessQueueFrameBreak();
    HeadlessQueueCloseButton();
    EXPECT_EQ(RunShell(), 0);
    EXPECT_EQ(Steps(), kFullRun);
    EXPECT_GE(HeadlessFrameCount() - framesBefore, 4u);
    // The fixture's root exists but was not offered to the shell, so it must not receive a tick.
    EXPECT_TRUE(g_root->times.empty());
    EXPECT_EQ(g_pRootWidget, nullptr);
}

TEST_F(ShellTest, MissingPackEndsThroughTheErrorBox) {
    ASSERT_EQ(unlink((program_ + "/boardwise.RB").c_str()), 0);
    // A fresh process: a forked copy's exit handlers would release this
    // process's single-instance lock and socket.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The comma expression registers the folder's removal first, because the run ends the process
    // from within. The pattern is matched against the error output.
    EXPECT_EXIT((RemoveFolderAtExit(), RunShell()), ::testing::ExitedWithCode(1),
                "Unfortunate Error.*can't find a required file named.*boardwise\\.RB");
}

// Passes of the loop driven one at a time over a display, input and sound
// of the test's own.
class LoopPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DeviceSelectHeadless());
        CleanDevice();
        platform_.emplace();
        display_.emplace();
        sound_.emplace();
        ASSERT_NE(sound_->Get(), nullptr);
        context_ = ShellContext{&*platform_, &*display_, &*sound_};
        g_pRootWidget = &root_;
        g_pPenTarget = &root_;
        // The clock is set before ResetGameTime, so game time starts level with it and the first
        // pass without an advance reports 1000.
        HeadlessSetTickCount(1000);
        ResetGameTime();
        // No pack here: a switch-off check that reopens it must not end the test.
        SetPackFailureHandler(IgnorePackFailure);
    }
    static void IgnorePackFailure(const char16_t*) {}
    // Released in the reverse of the order in SetUp. CleanDevice then clears the global pointers
    // to root_, which is destroyed only after this method.
    void TearDown() override {
        SetPackFailureHandler(nullptr);
        sound_.reset();
        display_.reset();
        platform_.reset();
        CleanDevice();
    }
    // Advances the clock by ms, then runs one pass.
    bool Pass(uint32_t ms) {
        HeadlessAdvanceTime(ms);
        return RunMainLoopPass(context_);
    }

    std::optional<Platform> platform_;
    std::optional<Display> display_;
    std::optional<SoundSystemRef> sound_;
    ShellContext context_{};
    TestRoot root_;
};

TEST_F(LoopPassTest, PauseStopsTicksAndGameTimeAndPausesTheSoundOnce) {
    SoundSystem* sound = sound_->Get();
    ASSERT_TRUE(Pass(0));
    ASSERT_TRUE(Pass(16));
    // With no pause yet, game time equals the tick count.
    EXPECT_EQ(root_.times, (std::vector<int32_t>{1000, 1016}));
    EXPECT_FALSE(sound->IsPaused());

    HeadlessQueueActivate(false);
    ASSERT_TRUE(Pass(16));  // its pump brings the deactivation
    ASSERT_EQ(g_bPaused, 1);
    const uint32_t frames = HeadlessFrameCount();
    ASSERT_TRUE(Pass(16));  // first paused pass
    EXPECT_TRUE(sound->IsPaused());
    EXPECT_EQ(HeadlessFrameCount(), frames + 1) << "a paused pass still presents";

    // Later paused passes leave the sound alone.
    sound->SetPaused(false);
    ASSERT_TRUE(Pass(5000));
    ASSERT_TRUE(Pass(5000));
    EXPECT_FALSE(sound->IsPaused());
    EXPECT_EQ(HeadlessFrameCount(), frames + 3);
    EXPECT_EQ(root_.times.size(), 3u) << "no ticks while paused";

    // Pauses the sound again, so that the resume has something to undo.
    sound->SetPaused(true);
    HeadlessQueueActivate(true);
    ASSERT_TRUE(Pass(16));  // paused; its pump brings the activation
    ASSERT_EQ(g_bPaused, 0);
    ASSERT_TRUE(Pass(16));
    EXPECT_FALSE(sound->IsPaused()) << "resuming unpauses the sound";
    // 1032 at the pause; the whole paused span is left out.
    EXPECT_EQ(root_.times.back(), 1048);
    ASSERT_TRUE(Pass(40));
    EXPECT_EQ(root_.times.back(), 1088);
    EXPECT_EQ(GetGameTime(), 1088);
}

TEST_F(LoopPassTest, PauseThatBeginsAtTickZeroIsStillCounted) {
    // Zero is a valid tick count, so it must not be read as a sign that no pause has begun. At the
    // last pass the clock reads 3010; all 3010 ms belong to the pause, so the second tick reports
    // 0 again.
    HeadlessSetTickCount(0);
    ResetGameTime();
    HeadlessQueueActivate(false);
    ASSERT_TRUE(Pass(0));
    ASSERT_TRUE(Pass(0));  // the pause begins at tick 0
    HeadlessQueueActivate(true);
    ASSERT_TRUE(Pass(3000));
    ASSERT_TRUE(Pass(10));
    EXPECT_EQ(root_.times, (std::vector<int32_t>{0, 0}));
}

TEST_F(LoopPassTest, ActivePassTicksAndRenders) {
    const uint32_t frames = HeadlessFrameCount();
    // Marks the whole screen for drawing, so the pass has a reason to call the root's Draw.
    RequestFullRedraw();
    ASSERT_TRUE(Pass(20));
    EXPECT_EQ(root_.times, std::vector<int32_t>{1020});
    EXPECT_GE(root_.draws, 1) << "the frame is rendered";
    EXPECT_EQ(HeadlessFrameCount(), frames + 1);

    // The quit code is kept by the shell: the pass itself only reports that the loop is over, and
    // GetExitCode gives the 3.
    PostQuitMessage(3);
    EXPECT_FALSE(Pass(20)) << "WM_QUIT ends the loop";
    EXPECT_EQ(GetExitCode(), 3);
}

}  // namespace
