// The program's one window and its frame buffer. The UI is drawn as a
// 320 x 240 landscape view into an off-screen canvas; each frame the
// repainted areas reach the portrait frame buffer turned by a quarter.
#pragma once

#include <cstdint>

#include "framework/graphics/surface.h"
#include "framework/util/geometry.h"
#include "port/gapi/gx.h"
#include "port/wince/wince.h"

class Canvas;
class FrameRateMeter;

class Display {
public:
    // Creates the window, opens the display, sets up the buffers and shows
    // the splash pictures.
    Display();
    virtual void Present();
    virtual ~Display();

private:
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
};

// The main window (null before it exists and after WM_DESTROY).
extern HWND g_hMainWindow;
// As GXGetDisplayProperties reported them.
extern GXDisplayProperties g_DisplayProperties;
// The logical screen: (0, 0, 320, 240) in the landscape build.
extern Rect g_ScreenRect;

// The canvas every widget draws into (null without a display).
Canvas* GetScreenCanvas();
// The surface RenderFrame presents into (null without a display).
Surface* GetPresentTarget();
// True when there is an off-screen back buffer (false on the direct path).
bool DisplayHasBackBuffer();
FrameRateMeter& GetFrameRateMeter();

// (the display has kfLandscape) == kLandscapeBuild.
bool DisplayMatchesBuildOrientation();

// GXCloseDisplay, then the shell's bars come back.
void CloseDisplay();
// Draws the program resource n (a packed 16-bit picture in the display's
// own orientation) straight into the frame buffer; false when it is absent
// or damaged.
bool ShowSplashScreen(int32_t resource);
// One step of the start-up progress bar. The display installs it as the
// pack's item hook, so AdvanceLoadingBar (asset_catalogue.h) reaches it.
void DrawLoadingBarStep();
// The options code calls it when the second display preference changes.
bool ApplyDisplayOption(int32_t value);

// The quarter turns from a packed landscape (portrait) view buffer into the
// frame buffer of the given properties.
void CopyRotatedToPortraitDisplay(const Surface& view, uint8_t* frame, const GXDisplayProperties& props);
void CopyRotatedToLandscapeDisplay(const Surface& view, uint8_t* frame, const GXDisplayProperties& props);

// The game time that stamps each presented frame for the frame-rate meter;
// the application shell installs its clock (null: the tick count).
typedef int32_t (*DisplayClock)();
void SetDisplayClock(DisplayClock clock);
