// The GAPI stand-in, the shell calls and the shared display pieces of the
// devices: the quarter turn, the key table, the letterbox.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "port/device/device.h"
#include "port/gapi/gx.h"
#include "port/shell/shell.h"

namespace {

// The open display and the default key list are shared by the whole program. Both are put back
// before and after each test, so a test that stops at a failed assertion leaves nothing open for
// the next.
class GapiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DeviceSelectHeadless());
        GXCloseDisplay();
        GXPortSetDefaultKeys(nullptr);
    }
    void TearDown() override {
        GXCloseDisplay();
        GXPortSetDefaultKeys(nullptr);
    }
};

TEST_F(GapiTest, PortraitRgb565FrameBufferInOrdinaryMemory) {
    GXDisplayProperties p = GXGetDisplayProperties();
    EXPECT_EQ(p.cxWidth, 240u);
    EXPECT_EQ(p.cyHeight, 320u);
    EXPECT_EQ(p.cbxPitch, 2);
    // One row is 240 pixels of 2 bytes, so the next row starts 480 bytes on.
    EXPECT_EQ(p.cbyPitch, 480);
    EXPECT_EQ(p.cBPP, 16);
    EXPECT_EQ(p.ffFormat & kfLandscape, 0u);
    EXPECT_NE(p.ffFormat & kfDirect565, 0u);
    EXPECT_TRUE(GXIsDisplayDRAMBuffer());
}

TEST_F(GapiTest, DrawingNeedsAnOpenDisplayAndEachFrameIsCounted) {
    EXPECT_EQ(GXBeginDraw(), nullptr);
    EXPECT_EQ(GXEndDraw(), 0);
    ASSERT_EQ(GXOpenDisplay(nullptr, GX_FULLSCREEN), 1);
    EXPECT_EQ(GXOpenDisplay(nullptr, GX_FULLSCREEN), 0) << "a second open fails";
    // Only the difference is checked, since earlier tests may already have presented frames.
    uint32_t before = HeadlessFrameCount();
    void* fb = GXBeginDraw();
    EXPECT_EQ(fb, static_cast<const void*>(HeadlessGetFrameBuffer()));
    EXPECT_EQ(GXEndDraw(), 1);
    EXPECT_EQ(GXEndDraw(), 0) << "an end without a begin is refused";
    // One frame for the matched begin and end; the refused second end adds nothing.
    EXPECT_EQ(HeadlessFrameCount(), before + 1);
    // Suspended, the paused game still presents.
    GXSuspend();
    EXPECT_TRUE(GXPortIsSuspended());
    EXPECT_NE(GXBeginDraw(), nullptr);
    GXEndDraw();
    GXResume();
    EXPECT_FALSE(GXPortIsSuspended());
    EXPECT_EQ(GXCloseDisplay(), 1);
    EXPECT_EQ(GXBeginDraw(), nullptr);
}

TEST_F(GapiTest, DesktopKeysSendTheDefaultListsCodes) {
    GXKeyList k = GXGetDefaultKeys(GX_NORMALKEYS);
    struct Case {
        DeviceKey key;
        short vk;
    };
    // Enter and Space share vkA, so either of them presses the same button.
    const Case cases[] = {{DeviceKey::kLeft, k.vkLeft},   {DeviceKey::kRight, k.vkRight},
                          {DeviceKey::kUp, k.vkUp},       {DeviceKey::kDown, k.vkDown},
                          {DeviceKey::kEnter, k.vkA},     {DeviceKey::kSpace, k.vkA}};
    for (const Case& c : cases) EXPECT_EQ(DeviceKeyToVirtualKey(c.key), static_cast<uint32_t>(c.vk));
    // The codes are all different, and Enter's own code is none of them.
    const short all[] = {k.vkUp, k.vkDown, k.vkLeft, k.vkRight, k.vkA, k.vkB, k.vkC, k.vkStart};
    // Compares each pair once. Two buttons with the same code could not be told apart, and 0x0D is
    // the code Enter has on its own.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NE(all[i], 0x0D);
        for (size_t j = i + 1; j < 8; ++j) EXPECT_NE(all[i], all[j]) << i << " " << j;
    }
    // Another key list moves the desktop keys with it.
    GXKeyList other = k;
    other.vkLeft = 0x41;
    GXPortSetDefaultKeys(&other);
    // Shows that the mapping follows the list now in force and not a fixed table.
    EXPECT_EQ(DeviceKeyToVirtualKey(DeviceKey::kLeft), 0x41u);
}

TEST_F(GapiTest, FrameTurnsBackIntoTheLandscapeViewAtTheCorners) {
    std::vector<uint16_t> frame(kGxFrameWidth * kGxFrameHeight, 0);
    // Returns a reference, so the marks below are written straight into the frame. View point (x,
    // y) sits at column y and row 319 - x, which puts view (319, 0) at column 0, row 0.
    auto at = [&](int col, int row) -> uint16_t& { return frame[row * kGxFrameWidth + col]; };
    at(0, 319) = 1;    // view (0, 0)
    at(239, 319) = 2;  // view (0, 239)
    at(0, 0) = 3;      // view (319, 0)
    at(239, 0) = 4;    // view (319, 239)
    // Filled with a value other than zero, so a pixel that the turn failed to write would be
    // counted as marked below.
    std::vector<uint16_t> view(kDeviceViewWidth * kDeviceViewHeight, 0xFFFF);
    DeviceFrameToView(frame.data(), view.data());
    EXPECT_EQ(view[0 * 320 + 0], 1);
    EXPECT_EQ(view[239 * 320 + 0], 2);
    EXPECT_EQ(view[0 * 320 + 319], 3);
    EXPECT_EQ(view[239 * 320 + 319], 4);
    int marked = 0;
    for (uint16_t p : view) marked += p != 0;
    // Exactly four means the whole view was written and no mark was doubled.
    EXPECT_EQ(marked, 4);
}

TEST_F(GapiTest, ViewCornersLandOnTheScreenCornersTheTurnGives) {
    struct Case {
        int vx, vy, sx, sy;
    };
    // The last case is no corner and pins down the axes: view (299, 10) gives x = 10 and y = 319 -
    // 299 = 20.
    const Case cases[] = {{0, 0, 0, 319}, {319, 0, 0, 0}, {0, 239, 239, 319}, {319, 239, 239, 0}, {299, 10, 10, 20}};
    for (const Case& c : cases) {
        int32_t sx, sy;
        DeviceViewToScreen(c.vx, c.vy, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.vx << "," << c.vy;
        EXPECT_EQ(sy, c.sy) << c.vx << "," << c.vy;
    }
}

// The scale is a whole number of at least 1, and the space left over is split evenly. For 700 x
// 500 the 320 x 240 view fits twice, leaving (700 - 640) / 2 = 30 and (500 - 480) / 2 = 10. At 200
// x 100 the same sum turns negative, (200 - 320) / 2 = -60, and the view is cut on both sides.
TEST_F(GapiTest, LetterboxKeepsWholeScalesCentred) {
    struct Case {
        int w, h, x, y, scale;
    };
    const Case cases[] = {
        {960, 720, 0, 0, 3},     // the default window
        {1000, 720, 20, 0, 3},   // wider: bars left and right
        {960, 800, 0, 40, 3},    // taller: bars top and bottom
        {700, 500, 30, 10, 2},   // between scales: the smaller one
        {200, 100, -60, -70, 1}, // too small: scale 1, cut
    };
    for (const Case& c : cases) {
        DeviceViewport v = DeviceLetterbox(c.w, c.h);
        EXPECT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(v.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.y) << c.w << "x" << c.h;
    }
}

// Subtracts the bar, divides by the scale and limits the result to the view. Window x = 22 is 2 /
// 3 = 0 and 23 is 3 / 3 = 1, while 999 would give 326 and is held at 319. Points in the bars
// therefore map to the nearest edge.
TEST_F(GapiTest, WindowPointsMapIntoTheViewAndClampOutsideIt) {
    DeviceViewport v{20, 0, 3};  // 1000 x 720
    struct Case {
        int wx, wy, vx, vy;
    };
    const Case cases[] = {{20, 0, 0, 0},        {22, 2, 0, 0},       {23, 3, 1, 1},   {20 + 959, 719, 319, 239},
                          {5, 300, 0, 100},      {999, -5, 319, 0},   {500, 5000, 160, 239}};
    for (const Case& c : cases) {
        int32_t x, y;
        DeviceWindowToView(v, c.wx, c.wy, &x, &y);
        EXPECT_EQ(x, c.vx) << c.wx << "," << c.wy;
        EXPECT_EQ(y, c.vy) << c.wx << "," << c.wy;
    }
}

TEST_F(GapiTest, WindowScaleComesFromTheEnvironment) {
    struct Case {
        const char* value;
        int scale;
    };
    // Only a single digit from 1 to 8 is accepted; everything else falls back to 3. The value 12
    // shows that the text is not judged by its first digit alone.
    const Case cases[] = {{nullptr, 3}, {"1", 1}, {"2", 2}, {"8", 8}, {"9", 3}, {"0", 3}, {"12", 3}, {"x", 3}, {"", 3}};
    for (const Case& c : cases) {
        if (c.value)
            setenv("BOARDWISE_SCALE", c.value, 1);
        else
            unsetenv("BOARDWISE_SCALE");
        // The environment is read again on each call, because a remembered value would fail from
        // the second case on.
        EXPECT_EQ(DeviceWindowScale(), c.scale) << (c.value ? c.value : "unset");
    }
    // The variable belongs to the process, so it is removed before other tests run.
    unsetenv("BOARDWISE_SCALE");
}

TEST_F(GapiTest, FrameWrittenAsPpmOfTheLandscapeView) {
    ASSERT_EQ(GXOpenDisplay(nullptr, GX_FULLSCREEN), 1);
    uint16_t* fb = static_cast<uint16_t*>(GXBeginDraw());
    ASSERT_NE(fb, nullptr);
    // Cleared first, so the two marked pixels stand on a known background.
    for (int i = 0; i < kGxFrameWidth * kGxFrameHeight; ++i) fb[i] = 0;
    fb[319 * kGxFrameWidth + 0] = 0xF800;  // view (0, 0): red
    fb[0 * kGxFrameWidth + 0] = 0xFFFF;    // view (319, 0): white
    GXEndDraw();
    EXPECT_EQ(HeadlessGetViewPixel(0, 0), 0xF800);
    EXPECT_EQ(HeadlessGetViewPixel(319, 0), 0xFFFF);
    // Column 320 is one past the last, and reading it gives 0 instead of a neighbouring pixel.
    EXPECT_EQ(HeadlessGetViewPixel(320, 0), 0) << "outside the view";
    std::string path = ::testing::TempDir() + "display_gapi_frame.ppm";
    ASSERT_TRUE(HeadlessWriteFrame(path.c_str()));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Larger than the expected 15 + 230400 bytes, so surplus data in the file would show up in the
    // count.
    std::vector<unsigned char> bytes(300000);
    size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    std::remove(path.c_str());
    const std::string header = "P6\n320 240\n255\n";
    ASSERT_EQ(n, header.size() + 320 * 240 * 3);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + header.size()), header);
    const unsigned char* px = bytes.data() + header.size();
    // Full red has only 5 bits in the frame but must reach 255 in the file; a plain shift would
    // stop at 248.
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[2], 0);
    // The last pixel of the top row, three bytes for each pixel before it.
    const unsigned char* white = px + 319 * 3;
    EXPECT_EQ(white[0], 255);
    EXPECT_EQ(white[1], 255);
    EXPECT_EQ(white[2], 255);
    // The folder does not exist, so opening the file fails and the call has to report it.
    EXPECT_FALSE(HeadlessWriteFrame("/nonexistent-folder/frame.ppm"));
}

TEST_F(GapiTest, FullScreenStateIsRemembered) {
    // The variable's own address serves as a handle that is not null; a null window is refused.
    HWND someWindow = reinterpret_cast<HWND>(&someWindow);
    EXPECT_FALSE(SHFullScreen(nullptr, SHFS_HIDETASKBAR));
    EXPECT_TRUE(SHFullScreen(someWindow, 0x2A));
    EXPECT_EQ(SHPortFullScreenState(), 0x2Au);
    // 0x2A and 0x15 have no bit in common, so reading back 0x15 proves that the new state replaces
    // the old one. Combined they would give 0x3F.
    EXPECT_TRUE(SHFullScreen(someWindow, 0x15));
    EXPECT_EQ(SHPortFullScreenState(), 0x15u);
}

TEST_F(GapiTest, StorageCardsEnumerateOnlyWhenATestNamesThem) {
    WIN32_FIND_DATAW data;
    SHPortSetStorageCards(nullptr, 0);
    EXPECT_EQ(FindFirstFlashCard(&data), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindCloseFlashCard(INVALID_HANDLE_VALUE));

    const char16_t* names[] = {u"Storage Card", u"SD Card"};
    // The array has no end mark, so the count has to match its length.
    SHPortSetStorageCards(names, 2);
    HANDLE h = FindFirstFlashCard(&data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::u16string(data.cFileName), u"Storage Card");
    EXPECT_EQ(SHPortOpenCardEnumerations(), 1);
    ASSERT_TRUE(FindNextFlashCard(h, &data));
    EXPECT_EQ(std::u16string(data.cFileName), u"SD Card");
    // Running out of names does not close the search; the handle stays open until
    // FindCloseFlashCard.
    EXPECT_FALSE(FindNextFlashCard(h, &data));
    EXPECT_TRUE(FindCloseFlashCard(h));
    // A second close of the same handle is refused and must not push the count of open searches
    // below zero.
    EXPECT_FALSE(FindCloseFlashCard(h)) << "closed once";
    EXPECT_EQ(SHPortOpenCardEnumerations(), 0);
    // Removes the named cards again, as the list would otherwise stay for later tests.
    SHPortSetStorageCards(nullptr, 0);
}

}  // namespace
