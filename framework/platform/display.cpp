// Display and presentation over GAPI.
#include "framework/platform/display.h"

#include <cstring>

#include "framework/graphics/canvas.h"
#include "framework/graphics/font.h"
#include "framework/platform/input.h"
#include "framework/platform/single_instance.h"
#include "framework/resources/data_blobs.h"
#include "framework/resources/packed_block.h"
#include "framework/widgets/render_frame.h"
#include "port/shell/shell.h"

// Opens the full-screen window and carries the drawn canvas to the frame buffer. The constructor
// works in a fixed order: window, GXOpenDisplay, properties, buffers, then splash pictures, since
// each step uses the one before. CreateBackBuffers picks one of three routes that Present follows:
// painting straight into the frame buffer, copying from the canvas, or rendering into a private
// buffer that is then turned by a quarter. Splash pictures and the loading bar bypass the canvas
// and write the frame buffer themselves. A frame pointer is used only between GXBeginDraw and
// GXEndDraw, and the buffers are file-level state, not members of Display.
HWND g_hMainWindow = nullptr;
GXDisplayProperties g_DisplayProperties;

namespace {

Rect InitScreenRect() { return kLandscapeBuild ? Rect{0, 0, 320, 240} : Rect{0, 0, 240, 320}; }

const char16_t kTitle[] = u"Tollvine Boardwise";
constexpr int32_t kMaxClassName = 128;

// The shell's full-screen states: everything hidden, everything back.
constexpr DWORD kHideShellBars = SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON;
constexpr DWORD kShowShellBars = SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON;
// The two masks share no bit: 0x2A is binary 101010 and 0x15 is 010101, so hiding and showing
// never ask for the same flag.
static_assert(kHideShellBars == 0x2A && kShowShellBars == 0x15, "shell bar states");

Canvas* s_pCanvas = nullptr;
// Owned back buffer: the canvas's own pixels (s_bBackBuffer says whether the
// canvas keeps them, or borrows the frame buffer on the direct path).
bool s_bBackBuffer = false;
// Holds the private buffer all the time on the turned route, the frame buffer only during Present
// on the copying route, and no pixels on the direct one.
Surface s_presentTarget;
SurfaceGeometry s_presentGeometry;
// Owned here, and allocated only when the display's orientation differs from the build's; null
// otherwise.
uint8_t* s_pPresentBuffer = nullptr;
FrameRateMeter s_meter;
DebugGlyphPainter* s_pDebugGlyphs = nullptr;
DisplayClock s_clock = nullptr;

// The loading bar: one step, 1 x 1 pixel, black, at the view's corner.
constexpr int32_t kLoadingBarSteps = 1;
constexpr Rect kLoadingBarRect{0, 0, 1, 1};
constexpr uint16_t kLoadingBarColour = 0x0000;
// Counts on for the life of the process and is never set back, so once the bar is full it stays
// full.
int32_t s_loadingCount = 0;

// In the landscape build the view's width runs along the display's height: a 240 x 320 display
// gives 320 here and 240 in LogicalHeight.
int32_t LogicalWidth() {
    return kLandscapeBuild ? static_cast<int32_t>(g_DisplayProperties.cyHeight)
                           : static_cast<int32_t>(g_DisplayProperties.cxWidth);
}
int32_t LogicalHeight() {
    return kLandscapeBuild ? static_cast<int32_t>(g_DisplayProperties.cxWidth)
                           : static_cast<int32_t>(g_DisplayProperties.cyHeight);
}

bool DisplayHasLandscapeFlag() { return (g_DisplayProperties.ffFormat & kfLandscape) != 0; }

// The frame buffer moved to its last row, where a landscape display's
// turned view starts.
uint8_t* FrameOrigin(uint8_t* frame) {
    if (!DisplayHasLandscapeFlag()) return frame;
    // With 320 rows and a pitch of 480 bytes the offset is 319 * 480 = 153120.
    return frame + static_cast<ptrdiff_t>(g_DisplayProperties.cyHeight - 1) * g_DisplayProperties.cbyPitch;
}

char16_t s_className[kMaxClassName + 1];

// Joins the title, an underscore and the GUID, so copies with different GUIDs get different class
// names. Here that makes 18 + 1 + 38 = 57 characters; the loops stop at 128, which leaves room for
// the closing zero. Must run before CreateWindowExW, which looks the class up by s_className.
void RegisterMainWindowClass() {
    char16_t* name = s_className;
    size_t n = 0;
    for (const char16_t* t = kTitle; *t && n < kMaxClassName; ++t) name[n++] = *t;
    if (n < kMaxClassName) name[n++] = u'_';
    for (const char* g = ApplicationGuid(); *g && n < kMaxClassName; ++g)
        name[n++] = static_cast<char16_t>(static_cast<unsigned char>(*g));
    name[n] = 0;
    WNDCLASSW wc;
    std::memset(&wc, 0, sizeof wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WindowProc;
    wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    // A class left from an earlier display (tests build several) is reused.
    RegisterClassW(&wc);
}

// Nulls each pointer after freeing it, so a second call does no harm: CreateBackBuffers and the
// destructor both come here. The target is reset too, because it may still point into the freed
// present buffer.
void ReleaseBuffers() {
    delete s_pCanvas;
    s_pCanvas = nullptr;
    delete[] s_pPresentBuffer;
    s_pPresentBuffer = nullptr;
    s_presentTarget = Surface();
    s_bBackBuffer = false;
}

void CreateBackBuffers() {
    ReleaseBuffers();
    const int32_t w = LogicalWidth(), h = LogicalHeight();
    // The canvas's own packed buffer is the back buffer; its clip rect is the
    // logical screen.
    s_pCanvas = new Canvas(w, h);
    // The direct route needs both a matching orientation and GAPI's yes to a DRAM buffer. A
    // landscape build on a display without kfLandscape therefore always takes the turned route.
    const bool match = DisplayMatchesBuildOrientation();
    if (GXIsDisplayDRAMBuffer() && match) {
        // Present lends the canvas the frame buffer for one frame at a time, so on this route the
        // canvas needs no memory of its own and holds null between frames.
        s_pCanvas->FreePixels();
        s_pCanvas->SetPixels(nullptr, 0, 0);
        s_bBackBuffer = false;
    } else {
        s_bBackBuffer = true;
        s_presentGeometry.iBytesPerPixel = 2;
        s_presentGeometry.iWidth = w;
        s_presentGeometry.iHeight = h;
        s_presentTarget.SetGeometry(&s_presentGeometry);
        if (!match) {
            // A 320 x 240 view takes 153600 bytes. They start zeroed because Present copies the
            // whole buffer out, including parts nothing has drawn yet.
            s_pPresentBuffer = new uint8_t[static_cast<size_t>(w) * h * 2]();
            s_presentTarget.SetPixels(s_pPresentBuffer, 2, w * 2);
        }
    }
    s_pCanvas->SetClipRect(Rect{0, 0, w, h});
}

}  // namespace

Rect g_ScreenRect = InitScreenRect();

// A failure to create the window or open the display returns before any canvas exists; Present
// then only ticks the meter.
Display::Display() {
    RegisterMainWindowClass();
    g_hMainWindow = CreateWindowExW(0, s_className, kTitle, WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                    nullptr, nullptr);
    if (!g_hMainWindow) return;
    ShowWindow(g_hMainWindow, SW_SHOW);
    UpdateWindow(g_hMainWindow);
    SetForegroundWindow(g_hMainWindow);
    SHFullScreen(g_hMainWindow, kHideShellBars);
    if (!GXOpenDisplay(g_hMainWindow, GX_FULLSCREEN)) return;
    // Must come before CreateBackBuffers and ShowSplashScreen, which take their sizes and pitches
    // from here.
    g_DisplayProperties = GXGetDisplayProperties();
    delete[] s_pDebugGlyphs;
    s_pDebugGlyphs = BuildDebugGlyphs();
    CreateBackBuffers();
    // Installed only once the display is open, since the hook draws into the frame buffer with the
    // properties read above.
    SetPackItemHook(DrawLoadingBarStep);
    // The first picture is optional: the two-second wait happens only if it was really drawn. The
    // second then stays until something is painted over it.
    if (ShowSplashScreen(20001)) Sleep(2000);
    ShowSplashScreen(20000);
}

// Takes the hook out first, so no later pack item draws through it. The window and GAPI stay open
// here; CloseDisplay ends GAPI when WM_DESTROY arrives.
Display::~Display() {
    SetPackItemHook(nullptr);
    ReleaseBuffers();
    delete[] s_pDebugGlyphs;
    s_pDebugGlyphs = nullptr;
}

// The meter ticks before any check, so calls that end up drawing nothing are counted as well.
void Display::Present() {
    s_meter.Tick(s_clock ? s_clock() : static_cast<int32_t>(GetTickCount()));
    if (!s_pCanvas) return;
    uint8_t* frame = static_cast<uint8_t*>(GXBeginDraw());
    // From here on every route must reach GXEndDraw, so add no return further down.
    if (!frame) return;
    const GXDisplayProperties& p = g_DisplayProperties;
    if (s_bBackBuffer) {
        if (DisplayMatchesBuildOrientation()) {
            s_presentTarget.SetPixels(FrameOrigin(frame), 2, LogicalWidth() * 2);
            RenderFrame(*s_pCanvas, s_presentTarget);
            // The frame pointer is dropped before GXEndDraw, after which it may no longer be used.
            s_presentTarget.SetPixels(nullptr, 0, 0);
        } else {
            RenderFrame(*s_pCanvas, s_presentTarget);
            if (kLandscapeBuild)
                CopyRotatedToPortraitDisplay(s_presentTarget, frame, p);
            else
                CopyRotatedToLandscapeDisplay(s_presentTarget, frame, p);
        }
    } else {
        // From the last row, one pixel right in the view is one display row up, and one pixel down
        // is one display column right. With pitches of 2 and 480 bytes, view pixel (1, 0) lies 480
        // bytes before the origin and (0, 1) lies 2 bytes after it.
        if (kLandscapeBuild)
            s_pCanvas->SetPixels(FrameOrigin(frame), -p.cbyPitch, p.cbxPitch);
        else
            s_pCanvas->SetPixels(FrameOrigin(frame), p.cbxPitch, p.cbyPitch);
        // Painted in place: a target without pixels takes no copy.
        Surface none;
        RenderFrame(*s_pCanvas, none);
        s_pCanvas->SetPixels(nullptr, 0, 0);
    }
    GXEndDraw();
}

Canvas* GetScreenCanvas() { return s_pCanvas; }
// On the direct route this is a surface without pixels, not null.
Surface* GetPresentTarget() { return s_pCanvas ? &s_presentTarget : nullptr; }
bool DisplayHasBackBuffer() { return s_bBackBuffer; }
FrameRateMeter& GetFrameRateMeter() { return s_meter; }

bool DisplayMatchesBuildOrientation() { return DisplayHasLandscapeFlag() == (kLandscapeBuild != 0); }

// Needs g_hMainWindow still set for the shell call, so WindowProc clears the handle only
// afterwards.
void CloseDisplay() {
    GXCloseDisplay();
    SHFullScreen(g_hMainWindow, kShowShellBars);
}

bool ShowSplashScreen(int32_t resource) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(resource), RT_RCDATA);
    if (!found) return false;
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* data = LockResource(loaded);
    DWORD size = SizeofResource(nullptr, found);
    if (!data || size == 0) return false;
    uint32_t length = 0;
    uint8_t* pixels = UnpackBlock(data, size, &length);
    const GXDisplayProperties& p = g_DisplayProperties;
    // Computed in 64 bits so the product cannot wrap. A 240 x 320 display needs 153600 bytes; a
    // longer picture is accepted and its surplus ignored.
    const uint64_t needed = static_cast<uint64_t>(p.cxWidth) * p.cyHeight * 2;
    // A picture too small for the display would be read past its end.
    if (!pixels || length < needed) {
        delete[] pixels;
        return false;
    }
    uint8_t* frame = static_cast<uint8_t*>(GXBeginDraw());
    if (!frame) {
        delete[] pixels;
        return false;
    }
    const uint16_t* src = reinterpret_cast<const uint16_t*>(pixels);
    for (uint32_t i = 0; i < p.cyHeight; ++i) {
        for (uint32_t j = 0; j < p.cxWidth; ++j) {
            uint16_t v;
            // The source is packed while the frame follows its own pitches: with 2 and 480 bytes,
            // column 3 of row 2 lands at 2 * 480 + 3 * 2 = 966.
            std::memcpy(&v, src + static_cast<size_t>(i) * p.cxWidth + j, 2);
            std::memcpy(frame + static_cast<ptrdiff_t>(i) * p.cbyPitch + static_cast<ptrdiff_t>(j) * p.cbxPitch, &v,
                        2);
        }
    }
    delete[] pixels;
    GXEndDraw();
    return true;
}

void DrawLoadingBarStep() {
    ++s_loadingCount;
    const int32_t full = kLoadingBarRect.iWidth;
    // The division rounds down and the test caps the result. With one step the first call already
    // gives the full width; four steps over 100 pixels would give 50 at the second.
    const int32_t filled =
        s_loadingCount >= kLoadingBarSteps ? full : full * s_loadingCount / kLoadingBarSteps;
    uint8_t* frame = static_cast<uint8_t*>(GXBeginDraw());
    if (!frame) return;
    const GXDisplayProperties& p = g_DisplayProperties;
    SurfaceGeometry geometry;
    Surface bar;
    // A landscape view on a portrait display uses the same turned pitches as the direct route in
    // Present, so the bar starts at the view's top left corner, which is the display's bottom
    // left.
    if (kLandscapeBuild && !DisplayHasLandscapeFlag()) {
        geometry.iWidth = static_cast<int32_t>(p.cyHeight);
        geometry.iHeight = static_cast<int32_t>(p.cxWidth);
        bar.SetPixels(frame + static_cast<ptrdiff_t>(p.cyHeight - 1) * p.cbyPitch, -p.cbyPitch, p.cbxPitch);
    } else {
        geometry.iWidth = static_cast<int32_t>(p.cxWidth);
        geometry.iHeight = static_cast<int32_t>(p.cyHeight);
        bar.SetPixels(frame, p.cbxPitch, p.cbyPitch);
    }
    bar.SetGeometry(&geometry);
    if (filled > 0)
        Canvas::FillRectOpaque(bar, Rect{kLoadingBarRect.iX, kLoadingBarRect.iY, filled, kLoadingBarRect.iHeight},
                               kLoadingBarColour);
    GXEndDraw();
}

bool ApplyDisplayOption(int32_t value) {
    (void)value;
    return true;
}

// Each view row becomes a display column read from the bottom up, the same turn as ViewToScreen.
// On a 240 x 320 display view pixel (0, 0) goes to column 0 of row 319, (319, 0) to column 0 of
// row 0, and (0, 239) to column 239 of row 319. A view that does not fit is not drawn at all.
void CopyRotatedToPortraitDisplay(const Surface& view, uint8_t* frame, const GXDisplayProperties& props) {
    const int32_t w = view.GetWidth(), h = view.GetHeight();
    // The view must fit the turned display: its width along the rows.
    if (!view.pPixels || w > static_cast<int32_t>(props.cyHeight) || h > static_cast<int32_t>(props.cxWidth)) return;
    const ptrdiff_t rowStep = -static_cast<ptrdiff_t>(props.cbyPitch);
    uint8_t* column = frame + static_cast<ptrdiff_t>(props.cyHeight - 1) * props.cbyPitch;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* src = view.pPixels + static_cast<ptrdiff_t>(y) * view.iRowStride;
        // Relies on neighbouring pixels of a display row lying 2 bytes apart; cbxPitch is not
        // consulted.
        uint8_t* dst = column + 2 * y;
        for (int32_t x = 0; x < w; ++x, src += 2, dst += rowStep) std::memcpy(dst, src, 2);
    }
}

void CopyRotatedToLandscapeDisplay(const Surface& view, uint8_t* frame, const GXDisplayProperties& props) {
    const int32_t w = view.GetWidth(), h = view.GetHeight();
    if (!view.pPixels || w > static_cast<int32_t>(props.cyHeight) || h > static_cast<int32_t>(props.cxWidth)) return;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* src = view.pPixels + static_cast<ptrdiff_t>(y) * view.iRowStride;
        uint8_t* dst = frame - 2 * static_cast<ptrdiff_t>(y);
        for (int32_t x = 0; x < w; ++x, src += 2, dst += props.cbxPitch) std::memcpy(dst, src, 2);
    }
}

void SetDisplayClock(DisplayClock clock) { s_clock = clock; }
