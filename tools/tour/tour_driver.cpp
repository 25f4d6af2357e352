/*
 * Runs the real game on a headless device and checks each frame it presents. The constructor
 * repeats the game's own start-up, but with a display whose Present calls back into the driver
 * through a file-level pointer. The input methods queue pen events and then run main loop passes
 * that move virtual time. Frames presented during those passes reach CheckFrame, which repaints
 * the widget tree, compares the two and hands faults to Fail. CheckFrame also counts unchanged
 * frames, and Settle reads that count to tell when the screen is at rest. Stop has to come before
 * the frames it names, because pictures and fault lines both carry the current stop.
 */
#include "tools/tour/tour_driver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "framework/graphics/canvas.h"
#include "framework/platform/app_shell.h"
#include "framework/platform/display.h"
#include "framework/platform/input.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/pack.h"
#include "framework/resources/savedata.h"
#include "framework/resources/text_table.h"
#include "framework/sound/sound.h"
#include "framework/util/key_value_text.h"
#include "framework/util/random.h"
#include "framework/util/system.h"
#include "framework/widgets/button.h"
#include "framework/widgets/label.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/widgets/widget.h"
#include "framework/platform/single_instance.h"
#include "port/device/device.h"
#include "port/sound/sound_headless.h"
#include "screens/app_root.h"
#include "support/png_writer.h"
#include "support/text_util.h"
#include "tools/tour/tour_checks.h"

namespace tour {

namespace {

// Present takes no driver argument, so it finds its driver here. The constructor sets this and the
// destructor clears it, which allows one live Driver at a time.
Driver* s_driver = nullptr;

// The display the shell would build, with the checks after each frame.
class CheckedDisplay : public Display {
public:
    void Present() override {
        Canvas* canvas = GetScreenCanvas();
        // Read before the base Present so that it describes the frame about to be drawn. With
        // dirty rectangles switched off, every frame counts as full.
        const bool full = IsFullRedrawPending() || !UseDirtyRects;
        // A full redraw must cover every pixel: what it leaves keeps the marker.
        if (full && canvas != nullptr) Canvas::FillRectOpaque(*canvas, kScreenRect, kMarker);
        Display::Present();
        // Runs after the base Present, when the canvas holds the finished frame.
        if (s_driver != nullptr) s_driver->CheckFrame(full);
    }
};

}  // namespace

// What lives as long as the driver. The optionals stay empty until the constructor has done the
// set-up that must come first, and let the destructor choose the order of teardown.
struct Driver::Shell {
    // Kept here so that the pointer given to SetProgramPathOverride stays valid for the driver's
    // whole life.
    std::u16string programPath;
    std::optional<Platform> platform;
    std::optional<CheckedDisplay> display;
    std::optional<SoundSystemRef> sound;
    ShellContext context{nullptr, nullptr, nullptr};
    Canvas reference{kScreenWidth, kScreenHeight};
    Canvas second{kScreenWidth, kScreenHeight};
    // The last frame that differed from the one before it; CheckFrame measures rest against this
    // copy.
    Canvas previous{kScreenWidth, kScreenHeight};
    // Checked frames in a row that equal `previous`. Only CheckFrame raises it, so a pass that
    // presents nothing adds nothing.
    int32_t quietPasses = 0;
};

Driver::Driver(const std::string& out, const std::string& saveDir, const std::vector<Expected>& exp)
    : outDir(out), expected(exp), shell(new Shell) {
    s_driver = this;
    // The game's files (save, replays, state log) and the pack beside a
    // program path in the save folder, as the executable has them.
    shell->programPath = testtext::CePath(saveDir + "/boardwise.exe");
    SetProgramPathOverride(shell->programPath.c_str());
    // Relative paths resolve against the save folder from here on, so outDir should be absolute.
    // Fail only records; the constructor carries on.
    if (chdir(saveDir.c_str()) != 0) Fail("", "cannot enter the save folder");
    SoundSelectHeadless();
    RegisterAppRootHooks();

    // What WinMain does, with the checked display in place of the plain one.
    if (CheckSingleInstance()) Fail("", "another copy runs");
    RegisterWindowClasses();
    StoreInstallDir();
    const AppHooks& hooks = GetAppHooks();
    SetCloseHandlers(hooks.pfnCanClose, hooks.pfnSaveNow, hooks.pfnCloseButton);
    SetDisplayClock(GetGameTime);
    shell->platform.emplace();
    shell->display.emplace();
    shell->sound.emplace();
    // These pointers lead into the optionals above, so the context may be used only until the
    // destructor resets them.
    shell->context = ShellContext{&*shell->platform, &*shell->display, &*shell->sound};

    // What RunMainLoop does before its loop.
    ResetGameTime();
    // Allocated before the pack is opened, so the destructor's closing and saving also run when
    // the pack fails.
    g_pScratchBuffer = new uint8_t[kScratchBufferSize];
    {
        PreferenceStore preferences;
        preferences.Load(nullptr);
    }
    LoadSaveFile();
    if (!OpenResourcePack()) {
        Fail("", "the pack did not open");
        // Makes Pass return false at once, so a script run on this driver gets no frames instead
        // of running without a pack.
        bRunning = false;
        return;
    }
    BuildButtonSkins();
    AttachFontImages();
    SeedRandomFromClock();
    Widget* root = hooks.pfnInstance(&shell->context);
    if (root != nullptr) {
        g_pRootWidget = root;
        root->OnAttach(0);
        g_pPenTarget = root;
    }
}

Driver::~Driver() {
    if (g_pScratchBuffer != nullptr) {
        CloseResourcePack();
        WriteSaveFile();
        PreferenceStore preferences;
        preferences.Save(nullptr);
        delete[] g_pScratchBuffer;
        g_pScratchBuffer = nullptr;
    }
    // Taken down in the reverse of the order they were built in, while s_driver is still set.
    shell->sound.reset();
    shell->display.reset();
    shell->platform.reset();
    s_driver = nullptr;
}

// The number makes repeated names distinct and sorts the pictures in tour order: the first stop,
// "intro", becomes "01-intro". Fail cuts three characters to get the bare name back, which fits
// numbers up to 99.
void Driver::Stop(const std::string& name) {
    ++iStop;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-", iStop);
    stop = buf + name;
    std::fprintf(stderr, "tour: %s (frame %u)\n", stop.c_str(), uiFrame);
    if (std::getenv("TOUR_DUMP") != nullptr) DumpTree();
}

void Driver::Shot() {
    Canvas* canvas = GetScreenCanvas();
    if (canvas == nullptr) return;
    const std::string path = outDir + "/" + stop + ".png";
    if (!testpng::WriteCanvas(*canvas, path)) Fail("", "cannot write " + path);
}

// An expected fault matches when its stop is a prefix of the bare stop name and its widget text
// occurs anywhere in "widget: what". The first matching entry takes the fault, and it then does
// not count as a failure.
void Driver::Fail(const std::string& widget, const std::string& what) {
    const std::string stopName = stop.size() > 3 ? stop.substr(3) : stop;
    for (const Expected& e : expected) {
        const std::string all = widget + ": " + what;
        if (stopName.rfind(e.stop, 0) == 0 && all.find(e.widget) != std::string::npos) {
            const std::string key = std::string(e.stop) + "|" + e.widget;
            // The key holds the entry and not the current stop, so an expected fault is listed
            // once per run even if several stops show it.
            if (reported.insert("x" + key).second)
                expectedSeen.push_back(stop + ": " + widget + ": " + what + " (known, issue " + e.issue + ")");
            return;
        }
    }
    // One line per fault and stop; later frames repeat it.
    const std::string key = stop + "|" + widget + "|" + what;
    // The frame number is left out of the key; with it, the same fault would be listed again on
    // each later frame.
    if (!reported.insert(key).second) return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "frame %u", uiFrame);
    failures.push_back(stop + ", " + buf + ": " + (widget.empty() ? std::string("frame") : widget) + ": " + what);
    std::fprintf(stderr, "tour: FAIL %s\n", failures.back().c_str());
}

void Driver::CheckFrame(bool wasFull) {
    ++uiFrame;
    Canvas* screen = GetScreenCanvas();
    if (screen == nullptr) return;
    if (wasFull) {
        const std::string left = MarkerPixels(*screen, kMarker);
        if (!left.empty()) Fail("", "full redraw left " + left);
    }
    // The whole tree painted afresh on a marker background: every pixel
    // must be painted, and the incremental frame must equal it.
    PaintFull(shell->reference, kMarker);
    const std::string unpainted = MarkerPixels(shell->reference, kMarker);
    if (!unpainted.empty()) {
        // A pixel that really is the marker colour paints the same on another.
        PaintFull(shell->second, kSecondMarker);
        // An unpainted pixel shows 0xF81E in one canvas and 0x07C1 in the other, so the two differ
        // only if something was really left out.
        if (!Differences(shell->reference, shell->second).empty())
            Fail("", "not every pixel is painted: " + unpainted);
    } else {
        const std::string diff = Differences(shell->reference, *screen);
        if (!diff.empty()) Fail("", "dirty-rectangle frame differs from a full redraw: " + diff);
    }
    for (const Problem& p : GeometryProblems()) Fail(p.widget, p.what);
    // Magenta is the colour key: on screen it means a picture drawn without
    // its key, or a stand-in where a picture should be.
    for (int32_t y = 0; y < kScreenHeight; ++y)
        for (int32_t x = 0; x < kScreenWidth; ++x) {
            // The marker 0xF81E differs from this value in the lowest bit, so an unpainted spot is
            // not mistaken for the key.
            if (*reinterpret_cast<const uint16_t*>(screen->PixelAddress(x, y)) != 0xF81F) continue;
            Widget* under = nullptr;
            for (Widget* w : ShownWidgets())
                if (RectContainsXY(AbsoluteRect(w), x, y)) under = w;
            char at[48];
            std::snprintf(at, sizeof at, "shows the colour key (magenta) at (%d,%d)", x, y);
            Fail(under != nullptr ? Describe(under) : std::string(), at);
            // Ends the outer loop as well, so a frame reports only its first such pixel, not
            // thousands.
            y = kScreenHeight;
            break;
        }

    if (Differences(shell->previous, *screen).empty()) {
        ++shell->quietPasses;
    } else {
        shell->quietPasses = 0;
        // Copies the frame as one block, which relies on rows lying end to end at two bytes a
        // pixel.
        std::memcpy(shell->previous.PixelAddress(0, 0), screen->PixelAddress(0, 0),
                    static_cast<size_t>(kScreenWidth) * kScreenHeight * 2);
    }
}

// Needs a presented frame. Inverting a pixel's bits always changes it, so the comparison must
// notice; the pixel is put back before returning. The last test guards against a Differences that
// reports a fault for equal canvases.
bool Driver::ChecksSeeFaults() {
    Canvas* screen = GetScreenCanvas();
    if (screen == nullptr) return false;
    uint16_t* pixel = reinterpret_cast<uint16_t*>(screen->PixelAddress(160, 120));
    const uint16_t kept = *pixel;
    *pixel = static_cast<uint16_t>(~kept);
    PaintFull(shell->reference, kMarker);
    const bool staleSeen = !Differences(shell->reference, *screen).empty();
    *pixel = kept;
    Canvas::FillRectOpaque(shell->reference, kScreenRect, kMarker);
    const bool holeSeen = !MarkerPixels(shell->reference, kMarker).empty();
    return staleSeen && holeSeen && Differences(shell->reference, shell->reference).empty();
}

bool Driver::Pass(uint32_t frameMs) {
    if (!bRunning) return false;
    HeadlessAdvanceTime(frameMs);
    bRunning = RunMainLoopPass(shell->context);
    return bRunning;
}

void Driver::Frames(int32_t n) {
    for (int32_t i = 0; i < n && Pass(); ++i) {
    }
}

// Rest means twelve unchanged frames, about 192 ms, with no input still queued. The default 3000
// ms allows at most 188 passes, and running out of time is not reported.
void Driver::Settle(uint32_t maxMs) {
    shell->quietPasses = 0;
    for (uint32_t t = 0; t < maxMs && bRunning; t += 16) {
        Pass();
        if (shell->quietPasses >= 12 && HeadlessPendingInput() == 0) return;
    }
}

// Asks before each pass, so a condition already met costs no time, and asks once more after the
// last pass.
bool Driver::WaitWhile(const std::function<bool()>& busy, uint32_t maxMs) {
    for (uint32_t t = 0; t < maxMs && bRunning; t += 16) {
        if (!busy()) return true;
        Pass();
    }
    return !busy();
}

void Driver::Tap(Point p) {
    HeadlessQueueTap(p.iX, p.iY);
    Frames(3);
    Settle();
}

bool Driver::Reaches(Widget* w) { return testsupport::TapReaches(w); }

// Skips matches that are covered and records no failure, which suits questions that may or may not
// appear.
bool Driver::TryText(int32_t text) {
    for (int32_t i = 0;; ++i) {
        Widget* w = FindText(text, i);
        if (w == nullptr) return false;
        if (Reaches(w)) {
            TapWidget(w);
            return true;
        }
    }
}

// A covered widget is reported, but the tap is still sent and lands on whatever covers it.
void Driver::TapWidget(Widget* w) {
    if (w == nullptr) return;
    if (!Reaches(w)) {
        Widget* hit = WidgetAt(Centre(w));
        Fail(Describe(w), "covered where it is drawn by " + (hit ? Describe(hit) : std::string("nothing")));
    }
    Tap(Centre(w));
}

void Driver::TapText(int32_t text, int32_t nth) {
    // A button before a label of the same words (a box titled as its
    // confirm button says): the one a player would tap.
    for (int32_t i = 0, left = nth;; ++i) {
        Widget* w = FindText(text, i);
        if (w == nullptr) break;
        // The count drops only for buttons the pen reaches, because the tests before it cut the
        // expression short. With nth = 1 the first such button is passed over and the second is
        // tapped.
        if (dynamic_cast<Button*>(w) != nullptr && Reaches(w) && left-- == 0) {
            TapWidget(w);
            return;
        }
    }
    // Else the one a player sees: the first match that the pen reaches.
    Widget* first = nullptr;
    // Counts afresh from nth over buttons and labels alike.
    for (int32_t i = 0;; ++i) {
        Widget* w = FindText(text, i);
        if (w == nullptr) break;
        if (first == nullptr) first = w;
        if (Reaches(w) && nth-- == 0) {
            TapWidget(w);
            return;
        }
    }
    // Nothing reachable was left to tap, so TapWidget gets the first match and reports it if it is
    // covered.
    if (first != nullptr) {
        TapWidget(first);
        return;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "no shown widget says text #%d", text);
    Fail("", buf);
}

void Driver::Drag(Point from, Point to) {
    HeadlessQueuePenDown(from.iX, from.iY);
    HeadlessQueueFrameBreak();
    for (int32_t i = 1; i <= 6; ++i) {
        // Multiplying before dividing keeps the rounding small and makes the sixth step land
        // exactly on `to`: from x 10 to 30 the steps are 13, 16, 20, 23, 26, 30.
        HeadlessQueuePenMove(from.iX + (to.iX - from.iX) * i / 6, from.iY + (to.iY - from.iY) * i / 6);
        HeadlessQueueFrameBreak();
    }
    HeadlessQueuePenUp(to.iX, to.iY);
    Frames(10);
    Settle();
}

// The match is exact, case included. Only full matches lower nth, so an index past the last one
// gives nullptr, and that ends the loops in TapText and TryText.
Widget* Driver::FindCaption(const std::u16string& caption, int32_t nth) const {
    for (Widget* w : ShownWidgets()) {
        if (!ShownOnScreen(w)) continue;
        const String* text = nullptr;
        if (auto* b = dynamic_cast<Button*>(w)) text = &b->GetCaption();
        if (auto* l = dynamic_cast<Label*>(w)) text = &l->GetText();
        if (text == nullptr || text->GetBuffer() == nullptr) continue;
        if (std::u16string(text->GetBuffer()) != caption) continue;
        if (nth-- == 0) return w;
    }
    return nullptr;
}

Widget* Driver::FindText(int32_t text, int32_t nth) const {
    const String& s = g_pTexts->Get(text);
    if (s.GetBuffer() == nullptr) return nullptr;
    return FindCaption(std::u16string(s.GetBuffer()), nth);
}

}  // namespace tour
