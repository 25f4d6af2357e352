// Display and presentation: the quarter turn into the portrait frame
// buffer, dirty-rectangle presentation, splash pictures and the loading bar.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <zlib.h>

#include "display_test_support.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/packed_block.h"

using displaytest::DisplayFixture;
using displaytest::RecordingRoot;

namespace {

// The view is 320 x 240 but the frame is 240 x 320, so view x runs along frame rows and view y
// along frame columns. A frame index is row * kFw + column.
constexpr int kFw = 240;  // frame columns
constexpr int kFh = 320;  // frame rows

// Neighbours differ by 239 across and by 7 down, so a swapped axis or a shift by one pixel shows
// up. The cast wraps: (319, 239) gives 77915, stored as 12379.
uint16_t Pattern(int x, int y) { return static_cast<uint16_t>(x * 239 + y * 7 + 1); }

// The frame pixel that shows view pixel (x, y).
uint16_t FrameAtView(int x, int y) { return HeadlessGetFrameBuffer()[(kFh - 1 - x) * kFw + y]; }

// Needs an open display, since the buffer comes from GXBeginDraw. A failed ASSERT leaves this
// helper alone; the calling test is marked as failed but carries on.
void FillFrame(uint16_t value) {
    uint16_t* fb = static_cast<uint16_t*>(GXBeginDraw());
    ASSERT_NE(fb, nullptr);
    for (int i = 0; i < kFw * kFh; ++i) fb[i] = value;
    GXEndDraw();
}

// Goes through PixelAddress, so the surface's own pixel and row steps decide where the bytes land.
// The copy by memcpy avoids treating a byte address as a uint16_t object.
void FillSurface(Surface& s, uint16_t value) {
    for (int y = 0; y < s.GetHeight(); ++y)
        for (int x = 0; x < s.GetWidth(); ++x) std::memcpy(s.PixelAddress(x, y), &value, 2);
}

uint16_t SurfacePixel(const Surface& s, int x, int y) {
    uint16_t v;
    std::memcpy(&v, s.PixelAddress(x, y), 2);
    return v;
}

// Low byte first: 0x01020304 is stored as 04 03 02 01. The vector must already hold at + 4 bytes,
// as nothing here grows it.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Builds a packed block: a 12-byte header with the compressed size, the plain size and the magic,
// followed by the zlib stream. Pixels are written low byte first, whatever the byte order of the
// host.
std::vector<uint8_t> PackPixels(const std::vector<uint16_t>& pixels) {
    std::vector<uint8_t> plain(pixels.size() * 2);
    for (size_t i = 0; i < pixels.size(); ++i) {
        plain[2 * i] = static_cast<uint8_t>(pixels[i]);
        plain[2 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    }
    // compressBound gives the worst case, so the buffer is large enough before the real length is
    // known. compress then overwrites size with the length it used, and the resize below cuts off
    // the slack.
    uLongf size = compressBound(plain.size());
    std::vector<uint8_t> block(12 + size);
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
    // yields a value.
    EXPECT_EQ(Z_OK, compress(block.data() + 12, &size, plain.data(), plain.size()));
    block.resize(12 + size);
    PutU32(block, 0, static_cast<uint32_t>(size));
    PutU32(block, 4, static_cast<uint32_t>(plain.size()));
    PutU32(block, 8, kPackedBlockMagic);
    return block;
}

class PresentTest : public DisplayFixture {
protected:
    // The frame has to be saved first, because the base TearDown closes the display. The two ids
    // are the splash pictures that constructing a Display shows, so one left registered would
    // change the next test's frame, frame count and clock.
    void TearDown() override {
        KeepFrameIfFailed(::testing::UnitTest::GetInstance()->current_test_info()->name());
        PortRegisterResource(20000, nullptr, 0);
        PortRegisterResource(20001, nullptr, 0);
        DisplayFixture::TearDown();
    }
};

// View (x, y) must land at row 319 - x, column y. For example (10, 20) goes to row 309, column 20,
// which is index 309 * 240 + 20 = 74180.
TEST_F(PresentTest, RotatedCopyPutsEveryViewPixelAtItsFramePixel) {
    GXDisplayProperties p = GXGetDisplayProperties();
    Canvas view(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            uint16_t v = Pattern(x, y);
            std::memcpy(view.PixelAddress(x, y), &v, 2);
        }
    std::vector<uint16_t> frame(kFw * kFh, 0);
    CopyRotatedToPortraitDisplay(view, reinterpret_cast<uint8_t*>(frame.data()), p);
    // The corners: view (0, 0) at column 0, row 319; (319, 239) at column 239, row 0.
    EXPECT_EQ(frame[319 * kFw + 0], Pattern(0, 0));
    EXPECT_EQ(frame[0 * kFw + 239], Pattern(319, 239));
    // With the other two corners this pins the direction of the turn: the four expected values are
    // 1, 12379, 10706 and 1674, so an opposite turn or a mirrored copy cannot match.
    EXPECT_EQ(frame[0 * kFw + 0], Pattern(319, 0));
    EXPECT_EQ(frame[319 * kFw + 239], Pattern(0, 239));
    // Mismatches are summed and checked once, so a broken turn gives one failure with a count
    // instead of up to 76800 messages.
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) wrong += frame[(319 - x) * kFw + y] != Pattern(x, y);
    EXPECT_EQ(wrong, 0);
}

TEST_F(PresentTest, DisplaySetsUpTheWindowAndTheTurnedBuffers) {
    Display display;
    ASSERT_NE(g_hMainWindow, nullptr);
    EXPECT_TRUE(HeadlessWindowVisible());
    EXPECT_EQ(HeadlessWindowRaiseCount(), 1);
    EXPECT_EQ(SHPortFullScreenState(), 0x2Au);
    EXPECT_TRUE(GXPortIsDisplayOpen());
    // The panel is 240 wide while the screen rectangle is 320 wide, so drawing takes the turned
    // path: widgets paint the canvas, the canvas feeds the present target, and the target is
    // turned into the frame.
    EXPECT_FALSE(DisplayMatchesBuildOrientation());
    EXPECT_TRUE(DisplayHasBackBuffer());
    EXPECT_EQ(g_DisplayProperties.cxWidth, 240u);
    EXPECT_EQ(g_ScreenRect.iWidth, 320);
    EXPECT_EQ(g_ScreenRect.iHeight, 240);
    Canvas* canvas = GetScreenCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetWidth(), 320);
    EXPECT_EQ(canvas->GetHeight(), 240);
    EXPECT_EQ(canvas->GetPixelStep(), 2);
    EXPECT_EQ(canvas->GetRowStride(), 640);
    Rect clip = canvas->GetClipRect();
    EXPECT_EQ(clip.iX, 0);
    EXPECT_EQ(clip.iY, 0);
    EXPECT_EQ(clip.iWidth, 320);
    EXPECT_EQ(clip.iHeight, 240);
    Surface* target = GetPresentTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target->GetPixels(), nullptr);
    // Canvas and target need separate storage. The dirty-rectangle test depends on it when it puts
    // a different marker in each.
    EXPECT_NE(target->GetPixels(), canvas->GetPixels());
    EXPECT_EQ(target->GetWidth(), 320);
    EXPECT_EQ(target->GetHeight(), 240);
    EXPECT_EQ(target->GetRowStride(), 640);
}

TEST_F(PresentTest, FullRedrawReachesEveryFramePixelTurned) {
    Display display;
    RecordingRoot root;
    root.colour = 0x07E0;
    // Present draws the widget this global points at. It is a plain pointer to a local, and the
    // fixture sets it back to null between tests.
    g_pRootWidget = &root;
    RequestFullRedraw();
    uint32_t frames = HeadlessFrameCount();
    display.Present();
    EXPECT_EQ(HeadlessFrameCount(), frames + 1);
    EXPECT_EQ(root.draws, 1);
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) wrong += HeadlessGetViewPixel(x, y) != 0x07E0;
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(IsFullRedrawPending());
}

TEST_F(PresentTest, DirtyRectanglePresentsOnlyThatRectangle) {
    Display display;
    // Covers x 10 to 39 and y 20 to 59; the right and bottom limits 40 and 60 are already outside.
    const Rect area{10, 20, 30, 40};
    RecordingRoot root(area);
    root.colour = 0x001F;
    g_pRootWidget = &root;
    // This first Present uses up the pending full redraw. Without it the second one would repaint
    // everything and the dirty list would not be tested.
    RequestFullRedraw();
    display.Present();
    // Stale back-buffer pixels outside the area, a marker in the target:
    // only the area may travel from the canvas to the target.
    FillSurface(*GetScreenCanvas(), 0xAAAA);
    FillSurface(*GetPresentTarget(), 0x5555);
    root.colour = 0xF800;
    InvalidateWidget(&root);
    display.Present();
    EXPECT_EQ(root.draws, 2);
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            bool inside = RectContainsXY(area, x, y);
            uint16_t want = inside ? 0xF800 : 0x5555;
            wrong += SurfacePixel(*GetPresentTarget(), x, y) != want;
            // The frame must show the marker too: the canvas-to-target step is limited to the
            // area, but the target-to-frame step copies the whole target.
            wrong += HeadlessGetViewPixel(x, y) != want;
        }
    EXPECT_EQ(wrong, 0);
    // The area's corners, pixel-exact in the frame.
    EXPECT_EQ(FrameAtView(10, 20), 0xF800);
    // The last pixel inside is (10 + 30 - 1, 20 + 40 - 1). The three checks after it step one
    // pixel out to the left, to the right and below.
    EXPECT_EQ(FrameAtView(39, 59), 0xF800);
    EXPECT_EQ(FrameAtView(9, 20), 0x5555);
    EXPECT_EQ(FrameAtView(40, 59), 0x5555);
    EXPECT_EQ(FrameAtView(39, 60), 0x5555);
}

TEST_F(PresentTest, UnchangedFrameStillCopiesTheWholeTarget) {
    Display display;
    RecordingRoot root;
    g_pRootWidget = &root;
    FillSurface(*GetPresentTarget(), 0x0F0F);
    // Target and frame start with different values, so a frame pixel that was not copied would
    // keep 0xBEEF and be counted.
    FillFrame(0xBEEF);
    FrameNeeded = 0;
    display.Present();
    EXPECT_EQ(root.draws, 0);
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) wrong += HeadlessGetViewPixel(x, y) != 0x0F0F;
    EXPECT_EQ(wrong, 0);
}

TEST_F(PresentTest, FrameIsSkippedWhenDrawingCannotBegin) {
    Display display;
    RecordingRoot root;
    g_pRootWidget = &root;
    // Closes the frame buffer behind the Display object's back, so the next Present finds nothing
    // to draw into.
    GXCloseDisplay();
    InvalidateWidget(&root);
    uint32_t frames = HeadlessFrameCount();
    display.Present();
    EXPECT_EQ(HeadlessFrameCount(), frames);
    EXPECT_EQ(root.draws, 0);
    // The flag must survive the skipped Present, or the invalidated widget would stay unpainted
    // once drawing works again.
    EXPECT_EQ(FrameNeeded, 1) << "the frame is still owed";
}

TEST_F(PresentTest, SplashPictureIsDrawnInTheDisplaysOwnOrientation) {
    // The picture is stored in frame order, 320 rows of 240, so it is compared with the frame byte
    // for byte and no turn is applied.
    std::vector<uint16_t> picture(kFw * kFh);
    for (int i = 0; i < kFh; ++i)
        for (int j = 0; j < kFw; ++j) picture[i * kFw + j] = static_cast<uint16_t>(i * 241 + j);
    std::vector<uint8_t> block = PackPixels(picture);
    ASSERT_TRUE(PortRegisterResource(20000, block.data(), static_cast<DWORD>(block.size())));
    uint32_t before = GetTickCount();
    Display display;
    EXPECT_LT(GetTickCount() - before, 2000u) << "no optional picture, no pause";
    const uint16_t* fb = HeadlessGetFrameBuffer();
    EXPECT_EQ(std::memcmp(fb, picture.data(), picture.size() * 2), 0);
    EXPECT_EQ(fb[0], 0);
    EXPECT_EQ(fb[319 * kFw + 239], static_cast<uint16_t>(319 * 241 + 239));
}

TEST_F(PresentTest, OptionalSplashShowsForTwoSecondsBeforeTheMainOne) {
    std::vector<uint16_t> first(kFw * kFh, 0x1111), second(kFw * kFh, 0x2222);
    std::vector<uint8_t> a = PackPixels(first), b = PackPixels(second);
    // Both pictures must be registered before the Display is built, because its constructor is
    // what shows them.
    ASSERT_TRUE(PortRegisterResource(20001, a.data(), static_cast<DWORD>(a.size())));
    ASSERT_TRUE(PortRegisterResource(20000, b.data(), static_cast<DWORD>(b.size())));
    uint32_t frames = HeadlessFrameCount();
    uint32_t before = GetTickCount();
    Display display;
    // Exact equality works because the headless clock advances by the pause alone and adds no real
    // running time.
    EXPECT_EQ(GetTickCount() - before, 2000u);
    EXPECT_EQ(HeadlessFrameCount(), frames + 2);
    EXPECT_EQ(HeadlessGetFrameBuffer()[1234], 0x2222);
}

TEST_F(PresentTest, DamagedOrShortSplashDrawsNothing) {
    std::vector<uint8_t> garbage(64, 0x5A);
    // A valid block that unpacks to 100 pixels, far short of the 76800 a frame needs, so it has to
    // be refused after unpacking rather than for its header.
    std::vector<uint8_t> small = PackPixels(std::vector<uint16_t>(100, 0x7777));
    // Opened just long enough to leave a marker in the frame; the Display below then opens it
    // again itself.
    GXOpenDisplay(nullptr, 0);
    FillFrame(0x4444);
    GXCloseDisplay();
    ASSERT_TRUE(PortRegisterResource(20001, garbage.data(), static_cast<DWORD>(garbage.size())));
    ASSERT_TRUE(PortRegisterResource(20000, small.data(), static_cast<DWORD>(small.size())));
    uint32_t frames = HeadlessFrameCount();
    uint32_t before = GetTickCount();
    Display display;
    EXPECT_EQ(GetTickCount() - before, 0u) << "a damaged optional picture costs no pause";
    EXPECT_EQ(HeadlessFrameCount(), frames);
    EXPECT_FALSE(ShowSplashScreen(20000));
    EXPECT_FALSE(ShowSplashScreen(20002));
    EXPECT_EQ(HeadlessGetFrameBuffer()[0], 0x4444);
}

TEST_F(PresentTest, LoadingBarDrawsOneBlackPixelAtTheViewsCorner) {
    AdvanceLoadingBar();  // no display yet: nothing to draw into
    Display display;
    FillFrame(0xFFFF);
    AdvanceLoadingBar();
    EXPECT_EQ(FrameAtView(0, 0), 0x0000);
    // The view's top left corner is the frame's bottom left one, index 319 * 240 = 76560.
    EXPECT_EQ(HeadlessGetFrameBuffer()[319 * kFw + 0], 0x0000) << "column 0, row 319";
    int black = 0;
    for (int i = 0; i < kFw * kFh; ++i) black += HeadlessGetFrameBuffer()[i] == 0;
    EXPECT_EQ(black, 1);
    // Widgets count as steps too, through the same hook.
    FillFrame(0xFFFF);
    { RecordingRoot widget; }
    // Between the refill and this check nothing ran but the widget's construction and destruction,
    // so the black pixel comes from there.
    EXPECT_EQ(FrameAtView(0, 0), 0x0000);
}

// The clock given to SetDisplayClock is a plain function without arguments, so the time it reports
// has to live outside the test body.
int32_t g_fakeGameTime = 0;
int32_t FakeGameTime() { return g_fakeGameTime; }

TEST_F(PresentTest, EveryPresentStampsTheFrameRateMeterWithTheGameClock) {
    Display display;
    GetFrameRateMeter().Reset();
    SetDisplayClock(FakeGameTime);
    // 70 presents overfill the 64-stamp ring, so the first ones are dropped. The last stamp is 690
    // ms and the oldest kept is 60 ms.
    for (int i = 0; i < 70; ++i) {
        g_fakeGameTime = i * 10;
        display.Present();
    }
    // The fixture does not reset the clock, so it is put back here, before later tests present.
    SetDisplayClock(nullptr);
    // The ring's oldest stamp is 63 frames back: 64 frames over 630 ms.
    EXPECT_NEAR(GetFrameRateMeter().GetFramesPerSecond(), 64.0f / 0.63f, 0.01f);
}

TEST_F(PresentTest, DestroyedDisplayLetsGoOfBuffersAndLoadingBar) {
    {
        Display display;
        EXPECT_NE(GetScreenCanvas(), nullptr);
    }
    EXPECT_EQ(GetScreenCanvas(), nullptr);
    EXPECT_EQ(GetPresentTarget(), nullptr);
    // The frame can still be filled after the Display is gone, so a loading bar that outlived it
    // would leave a black pixel here.
    FillFrame(0xFFFF);
    AdvanceLoadingBar();
    EXPECT_EQ(FrameAtView(0, 0), 0xFFFF) << "the bar went with the display";
}

TEST_F(PresentTest, CloseDisplayBringsTheShellBarsBack) {
    Display display;
    CloseDisplay();
    EXPECT_FALSE(GXPortIsDisplayOpen());
    EXPECT_EQ(SHPortFullScreenState(), 0x15u);
    EXPECT_TRUE(ApplyDisplayOption(1));
}

}  // namespace
