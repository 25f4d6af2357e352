// Platform input: key map, device type, screen-to-view turn, the window
// procedure's messages and the switch-off check.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <vector>

#include "display_test_support.h"
#include "framework/graphics/image.h"
#include "framework/platform/single_instance.h"
#include "framework/resources/stream.h"

using displaytest::DisplayFixture;
using displaytest::RecordingRoot;
using displaytest::g_packFailures;

namespace {

class InputTest : public DisplayFixture {};

// Pairs a raw virtual-key code with the game key that MapGameKey must return for it.
struct KeyCase {
    uint32_t vk;
    GameKey key;
};

// MapGameKey takes nothing but the code, so its answer also depends on global state: the key list
// and device type in force once a Platform has been built. The label names that setup in the
// failure message.
void ExpectKeys(const std::vector<KeyCase>& cases, const char* what) {
    for (const KeyCase& c : cases) EXPECT_EQ(MapGameKey(c.vk), c.key) << what << ": vk 0x" << std::hex << c.vk;
}

TEST_F(InputTest, KeyMapOnAnOrdinaryDevice) {
    Platform platform;
    EXPECT_TRUE(GXPortIsInputOpen());
    EXPECT_EQ(g_DeviceType, kDeviceOther);
    GXKeyList k = GXGetDefaultKeys(GX_NORMALKEYS);
    // Raw bytes are compared, so the stored list must equal the default list over its whole size
    // and not just in the key codes tested below.
    EXPECT_EQ(std::memcmp(&g_DefaultKeys, &k, sizeof k), 0) << "the 96-byte list is copied";
    ExpectKeys({{0x5B, kKeyNone},
                {0x0D, kKeyNone},
                {0x25, kKeyLeft},
                {0x26, kKeyUp},
                {0x27, kKeyRight},
                {0x28, kKeyDown},
                {0xC1, kKeyA},  // a GAPI key inside 0xC1-0xC4 keeps its meaning
                {0xC2, kKeyB},
                {0xC3, kKeyC},
                {0xC5, kKeyStart},
                {0xC4, kKeyOtherAppButton},
                {0xC0, kKeyNone},
                {0x86, kKeyNone},
                {0x41, kKeyNone}},
               "other");
}

TEST_F(InputTest, KeyMapOnAJornada56xSilencesItsSpecialButtons) {
    // The OEM text must be in place before the Platform is built, because g_DeviceType is checked
    // straight after construction.
    HeadlessSetOemInfo(u"HP, Jornada 565");
    Platform platform;
    EXPECT_EQ(g_DeviceType, kDeviceJornada56x);
    // On the ordinary device 0xC2, 0xC3 and 0xC5 give B, C and Start; here the device type
    // overrides the key list for them. 0xC1 and the left arrow keep their meaning.
    ExpectKeys({{0xC2, kKeyNone},
                {0xC3, kKeyNone},
                {0xC4, kKeyNone},
                {0xC5, kKeyNone},  // even the GAPI start key
                {0xC6, kKeyNone},
                {0xC7, kKeyNone},
                {0x86, kKeyNone},
                {0xC1, kKeyA},
                {0x25, kKeyLeft},
                {0x0D, kKeyNone}},
               "jornada 56x");
}

TEST_F(InputTest, KeyMapFollowsAnotherDefaultList) {
    GXKeyList k = GXGetDefaultKeys(GX_NORMALKEYS);
    k.vkUp = 0xC1;      // shares a code with the app buttons
    k.vkA = 0x0D;       // Enter never maps, whatever the list says
    k.vkStart = 0x5B;   // nor does the Windows key
    k.vkLeft = 0x26;    // left is tested before up
    // The list has to be installed before the Platform is built, which takes its copy of the
    // defaults then.
    GXPortSetDefaultKeys(&k);
    Platform platform;
    // 0xC1 gives Up because the list is consulted before the app-button range. 0xC4 is in that
    // range and no list entry claims it, so it falls through to the app-button key.
    ExpectKeys({{0xC1, kKeyUp}, {0x0D, kKeyNone}, {0x5B, kKeyNone}, {0x26, kKeyLeft}, {0xC4, kKeyOtherAppButton}},
               "custom list");
}

TEST_F(InputTest, PlatformClosesInputWhenDestroyed) {
    {
        // The inner block ends the Platform's life, so its destructor has run before the last
        // check.
        Platform platform;
        EXPECT_TRUE(GXPortIsInputOpen());
    }
    EXPECT_FALSE(GXPortIsInputOpen());
}

TEST_F(InputTest, DeviceTypeFromTheOemText) {
    struct Case {
        const char16_t* oem;
        DeviceType type;
    };
    // The iPAQ text must match to its end, ignoring case: a trailing space or H3630 is enough to
    // lose it. The Jornada 56x text may go on after "56". The space after the comma matters:
    // "HP,Jornada 548" is a 54x, while "HP, Jornada 548" is neither type.
    const Case cases[] = {
        {u"Compaq iPAQ H3600", kDeviceIpaqH3600},   {u"COMPAQ IPAQ H3600", kDeviceIpaqH3600},
        {u"Compaq iPAQ H3600 ", kDeviceOther},     {u"Compaq iPAQ H3630", kDeviceOther},
        {u"HP, Jornada 565", kDeviceJornada56x},    {u"hp, jornada 56", kDeviceJornada56x},
        {u"HP,Jornada 548", kDeviceJornada54x},     {u"HP, Jornada 548", kDeviceOther},
        {u"HP,Jornada 56", kDeviceOther},           {u"", kDeviceOther},
        {nullptr, kDeviceOther},
    };
    for (const Case& c : cases) {
        HeadlessSetOemInfo(c.oem);
        // The message carries the length of the text, since a narrow stream does not print
        // char16_t text.
        EXPECT_EQ(DetectDeviceType(), c.type) << (c.oem ? std::u16string(c.oem).size() : 0);
    }
}

// The view is the 240 x 320 screen turned by a quarter: view x = 319 - screen y and view y =
// screen x. Screen (10, 20) therefore gives view (299, 10), and the way back is screen x = view y,
// screen y = 319 - view x.
TEST_F(InputTest, ScreenToViewAndBackOnTheCorners) {
    struct Case {
        Point screen, view;
    };
    const Case cases[] = {{{0, 0}, {319, 0}},     {{239, 0}, {319, 239}}, {{0, 319}, {0, 0}},
                          {{239, 319}, {0, 239}}, {{10, 20}, {299, 10}}};
    for (const Case& c : cases) {
        Point v = ScreenToView(c.screen.iX, c.screen.iY);
        EXPECT_EQ(v.iX, c.view.iX) << c.screen.iX << "," << c.screen.iY;
        EXPECT_EQ(v.iY, c.view.iY) << c.screen.iX << "," << c.screen.iY;
        Point s = ViewToScreen(c.view);
        EXPECT_EQ(s.iX, c.screen.iX);
        EXPECT_EQ(s.iY, c.screen.iY);
        // The devices turn view points the same way.
        int32_t dx, dy;
        DeviceViewToScreen(c.view.iX, c.view.iY, &dx, &dy);
        EXPECT_EQ(dx, c.screen.iX);
        EXPECT_EQ(dy, c.screen.iY);
    }
}

// Input queued by a test goes through PumpMessages to the window procedure, which passes it to
// g_pPenTarget or g_pRootWidget. Both point at the same RecordingRoot, so root.events holds pen
// and key events in order of arrival.
class WindowProcTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        platform = new Platform;
        display = new Display;
        // Tests post messages straight to this window. A fatal failure in SetUp keeps the test
        // body from running without one.
        ASSERT_NE(g_hMainWindow, nullptr);
        g_pRootWidget = &root;
        g_pPenTarget = &root;
        // Start with no redraw pending and a raise count of zero, so that later checks see what
        // the test itself caused.
        FullRedraw = 0;
        HeadlessResetWindowRaiseCount();
    }
    // Tears down in the reverse order of SetUp: the display goes before the platform, and the base
    // fixture last.
    void TearDown() override {
        delete display;
        delete platform;
        DisplayFixture::TearDown();
    }
    Platform* platform = nullptr;
    Display* display = nullptr;
    RecordingRoot root;
};

TEST_F(WindowProcTest, TapReachesThePenTargetAsAViewPoint) {
    HeadlessQueueTap(299, 10);  // device screen (10, 20)
    // The tap is given two pumps, while the press, move and release queued one by one below all
    // arrive in a single pump.
    EXPECT_TRUE(platform->PumpMessages());
    EXPECT_TRUE(platform->PumpMessages());
    HeadlessQueuePenDown(0, 0);
    HeadlessQueuePenMove(319, 239);
    HeadlessQueuePenUp(319, 239);
    EXPECT_TRUE(platform->PumpMessages());
    EXPECT_EQ(root.events, (std::vector<std::string>{"down 299,10", "up 299,10", "down 0,0", "move 319,239",
                                                     "up 319,239"}));
}

TEST_F(WindowProcTest, PenNeedsATargetAndUnblockedInput) {
    // Without a pen target the tap is dropped, although the root widget is still set.
    g_pPenTarget = nullptr;
    HeadlessQueueTap(5, 5);
    platform->PumpMessages();
    platform->PumpMessages();
    g_pPenTarget = &root;
    // With a target again, the block flag alone must stop both pen and key input.
    g_bInputBlocked = 1;
    HeadlessQueueTap(5, 5);
    HeadlessQueueKeyPress(DeviceKey::kLeft);
    // Several pumps give the tap and the key press time to come through, so an empty list means
    // they were dropped and are not still queued.
    for (int i = 0; i < 3; ++i) platform->PumpMessages();
    EXPECT_TRUE(root.events.empty());
}

TEST_F(WindowProcTest, DesktopKeysReachTheRootAsGameKeys) {
    HeadlessQueueKey(DeviceKey::kLeft, true);
    HeadlessQueueKey(DeviceKey::kRight, true);
    HeadlessQueueKey(DeviceKey::kUp, true);
    HeadlessQueueKey(DeviceKey::kDown, true);
    // Enter and Space both arrive as game key 8, while the raw code 0x0D posted further down
    // arrives as nothing.
    HeadlessQueueKey(DeviceKey::kEnter, true);
    HeadlessQueueKey(DeviceKey::kSpace, false);
    platform->PumpMessages();
    // A key that maps to nothing reaches nobody.
    PostMessageW(g_hMainWindow, WM_KEYDOWN, 0x0D, 0);
    platform->PumpMessages();
    EXPECT_EQ(root.events, (std::vector<std::string>{"keydown 1", "keydown 2", "keydown 3", "keydown 4",
                                                     "keydown 8", "keyup 8"}));
}

TEST_F(WindowProcTest, DeactivationPausesAndReactivationRedrawsOnce) {
    HeadlessQueueActivate(false);
    platform->PumpMessages();
    EXPECT_EQ(g_bPaused, 1);
    EXPECT_TRUE(GXPortIsSuspended());
    // Losing the focus asks for no redraw; it is the return that does.
    EXPECT_FALSE(IsFullRedrawPending());
    HeadlessAdvanceTime(500);
    HeadlessQueueActivate(true);
    platform->PumpMessages();
    EXPECT_EQ(g_bPaused, 0);
    EXPECT_FALSE(GXPortIsSuspended());
    EXPECT_TRUE(IsFullRedrawPending());
    // One more pump after the resume gives the switch-off check a chance to fire on the 500 ms
    // pause.
    platform->PumpMessages();
    EXPECT_EQ(g_packFailures, 0) << "within a second: no reopen";
}

// A switch-off is recognised by more than 1000 ms of clock time between two pumps. Time spent
// paused must not count, so the resume has to restart the measurement. g_packFailures shows
// whether the pack was reopened.
TEST_F(WindowProcTest, LongPauseIsNoSwitchOffButAGapBetweenPumpsIs) {
    platform->PumpMessages();
    HeadlessQueueActivate(false);
    platform->PumpMessages();
    HeadlessAdvanceTime(10000);
    platform->PumpMessages();  // paused: no check
    EXPECT_EQ(g_packFailures, 0);
    HeadlessQueueActivate(true);
    platform->PumpMessages();  // the resume records the wall clock
    platform->PumpMessages();
    EXPECT_EQ(g_packFailures, 0);
    // Reactivation asked for a redraw; clear it so that the next check sees the effect of the
    // one-second gap alone.
    FullRedraw = 0;

    HeadlessAdvanceTime(1000);
    platform->PumpMessages();
    EXPECT_EQ(g_packFailures, 0) << "exactly one second is not more than one";
    EXPECT_FALSE(IsFullRedrawPending());
    // 2000 ms since the last pump is over the limit, so the pack is reopened and a redraw
    // requested. The pump after that sees no new gap and must not reopen again.
    HeadlessAdvanceTime(2000);
    platform->PumpMessages();
    EXPECT_EQ(g_packFailures, 1) << "the pack was reopened";
    EXPECT_TRUE(IsFullRedrawPending());
    platform->PumpMessages();
    EXPECT_EQ(g_packFailures, 1);
}

// The pen target must see every press end. With the pen still down at deactivation, a release is
// sent at (-1, -1), outside the view, so it lands on no view point.
TEST_F(WindowProcTest, APressHeldWhenTheFocusGoesIsReleasedOffTheView) {
    HeadlessQueuePenDown(100, 50);
    platform->PumpMessages();
    HeadlessQueueActivate(false);
    platform->PumpMessages();
    EXPECT_EQ(root.events, (std::vector<std::string>{"down 100,50", "up -1,-1"}));
    // A press already released ends nothing more.
    HeadlessQueueActivate(true);
    platform->PumpMessages();
    root.events.clear();
    HeadlessQueueTap(20, 30);
    platform->PumpMessages();
    platform->PumpMessages();
    HeadlessQueueActivate(false);
    platform->PumpMessages();
    EXPECT_EQ(root.events, (std::vector<std::string>{"down 20,30", "up 20,30"}));
}

// One 2 x 2 picture in a pack of its own.
std::vector<uint8_t> OnePictureRecord() {
    // Four pixels of two bytes each make 8 raw bytes.
    std::vector<uint8_t> raw(8, 0x42);
    // compressBound gives the worst case for the buffer; compress then writes the real length back
    // into size, and the resize drops the unused tail.
    uLongf size = compressBound(raw.size());
    std::vector<uint8_t> z(size);
    compress(z.data(), &size, raw.data(), raw.size());
    z.resize(size);
    std::vector<uint8_t> out;
    // Writes the low bytes of a value, least significant first: put(2, 2) appends 02 00.
    auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // Width, height and format take two bytes each. These six bytes are the header, which is why
    // the test starts its pixel stream at offset 6.
    put(2, 2);
    put(2, 2);
    put(kImageFormatColour, 2);
    put(static_cast<uint32_t>(z.size()), 4);
    put(static_cast<uint32_t>(raw.size()), 4);
    put(0x19741227, 4);
    out.insert(out.end(), z.begin(), z.end());
    return out;
}

TEST_F(WindowProcTest, TimeSpentLoadingPicturesIsNoSwitchOff) {
    const std::vector<uint8_t> record = OnePictureRecord();
    MemoryStream headers(record.data(), record.size());
    // A memory stream does not seek: the one pixels load from starts at the block.
    MemoryStream pack(record.data() + 6, record.size() - 6);
    std::vector<uint8_t> scratch(kScratchBufferSize);
    // The global points into a local vector, which has to stay alive as long as pictures may load.
    g_pScratchBuffer = scratch.data();
    SetImagePackStream(&pack);
    {
        // The inner block destroys the picture while the pack stream and scratch buffer are still
        // set.
        Image picture;
        picture.ReadHeader(headers);
        platform->PumpMessages();
        // A frame that spends 1.5 s, most of it loading.
        HeadlessAdvanceTime(1500);
        picture.EnsureLoaded();
        ASSERT_TRUE(picture.IsLoaded());
        platform->PumpMessages();
        EXPECT_EQ(g_packFailures, 0);
        EXPECT_FALSE(IsFullRedrawPending());
        // The same gap without a load is taken for a switch-off.
        HeadlessAdvanceTime(1500);
        platform->PumpMessages();
        EXPECT_EQ(g_packFailures, 1);
    }
    // Both globals point at locals of this test and must be cleared before those go out of scope.
    SetImagePackStream(nullptr);
    g_pScratchBuffer = nullptr;
}

TEST_F(WindowProcTest, SwitchOffOnAStorageCardSendsClose) {
    char16_t path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 1u);
    ASSERT_EQ(path[0], u'\\');
    std::u16string first;
    // Copies the first folder of the module's path: "\Card\game.exe" would give "Card". The
    // program counts as running from a card when this name is among the card names.
    for (const char16_t* p = path + 1; *p && *p != u'\\'; ++p) first.push_back(*p);
    // The matching card comes second, so the search has to go past the first name.
    const char16_t* cards[] = {u"Nowhere", first.c_str()};
    SHPortSetStorageCards(cards, 2);
    EXPECT_TRUE(IsRunningFromStorageCard());
    // The enumeration must be closed after a match as well as after a search that finds nothing,
    // which the end of the test checks.
    EXPECT_EQ(SHPortOpenCardEnumerations(), 0);

    // The captureless handler can reach the counter only because it is static. A static keeps its
    // value between runs, hence the reset.
    static int closes;
    closes = 0;
    SetCloseHandlers([] { return ++closes, false; }, nullptr, nullptr);
    platform->PumpMessages();
    HeadlessAdvanceTime(2000);
    // On a card the same gap leads to a close request in place of reopening the pack: the handler
    // is called once and g_packFailures stays 0. As the handler answers false, the window
    // survives.
    platform->PumpMessages();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(g_packFailures, 0);
    EXPECT_TRUE(IsFullRedrawPending());
    EXPECT_NE(g_hMainWindow, nullptr) << "the root refused";

    const char16_t* other[] = {u"Nowhere"};
    SHPortSetStorageCards(other, 1);
    EXPECT_FALSE(IsRunningFromStorageCard());
    SHPortSetStorageCards(nullptr, 0);
    EXPECT_FALSE(IsRunningFromStorageCard());
    EXPECT_EQ(SHPortOpenCardEnumerations(), 0);
}

TEST_F(WindowProcTest, CloseFromOutsideNeedsTheRootsConsent) {
    static int saves;
    saves = 0;
    // The first handler gives or refuses consent, the second saves. Saving must not happen when
    // consent is refused.
    SetCloseHandlers([] { return false; }, [] { ++saves; }, nullptr);
    PostMessageW(g_hMainWindow, WM_CLOSE, 0, 0);
    EXPECT_TRUE(platform->PumpMessages());
    EXPECT_NE(g_hMainWindow, nullptr);
    EXPECT_EQ(saves, 0);

    SetCloseHandlers([] { return true; }, [] { ++saves; }, nullptr);
    PostMessageW(g_hMainWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(platform->PumpMessages()) << "destroyed: the quit ends the loop";
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(g_hMainWindow, nullptr);
    EXPECT_EQ(GetExitCode(), 0);
}

TEST_F(WindowProcTest, CloseButtonAsksTheGamesQuestionAndClosesNothing) {
    static int asked;
    asked = 0;
    // The third handler belongs to the close button. It only asks; the window stays open whether
    // or not a handler is set.
    SetCloseHandlers(nullptr, nullptr, [] { ++asked; });
    HeadlessQueueCloseButton();
    EXPECT_TRUE(platform->PumpMessages());
    EXPECT_EQ(asked, 1);
    EXPECT_NE(g_hMainWindow, nullptr);
    SetCloseHandlers(nullptr, nullptr, nullptr);
    HeadlessQueueCloseButton();
    EXPECT_TRUE(platform->PumpMessages());
    EXPECT_NE(g_hMainWindow, nullptr);
}

TEST_F(WindowProcTest, DestroyClosesTheDisplayAndQuitsWithItsCode) {
    EXPECT_EQ(SHPortFullScreenState(), 0x2Au);
    // The display is closed and g_hMainWindow cleared before DestroyWindow returns, with no pump
    // in between. The quit itself is seen at the next pump, which returns false.
    DestroyWindow(g_hMainWindow);
    EXPECT_FALSE(GXPortIsDisplayOpen());
    EXPECT_EQ(SHPortFullScreenState(), 0x15u);
    EXPECT_EQ(g_hMainWindow, nullptr);
    EXPECT_FALSE(platform->PumpMessages());
    EXPECT_EQ(GetExitCode(), 0);
}

TEST_F(WindowProcTest, QuitCodeSevenIsTheExitCode) {
    PostQuitMessage(7);
    EXPECT_FALSE(platform->PumpMessages());
    EXPECT_EQ(GetExitCode(), 7);
    // The exit code outlives the loop that ended, so building a Platform has to reset it.
    Platform again;
    EXPECT_EQ(GetExitCode(), 0) << "a new platform starts at 0";
}

TEST_F(WindowProcTest, AreYouMeRaisesTheWindowOnlyWithItsParameters) {
    UINT message = RegisterAreYouMeMessage();
    // Hidden first, so that a raise also shows as a change of visibility.
    ShowWindow(g_hMainWindow, SW_HIDE);
    // One message has the right number but a wrong second parameter, the next the right parameters
    // but a wrong number. Neither may raise the window; number and both parameters must match.
    PostMessageW(g_hMainWindow, message, 0xABCD, 0x1234);
    PostMessageW(g_hMainWindow, message + 1, 0xABCD, 0xDCBA);
    platform->PumpMessages();
    EXPECT_EQ(HeadlessWindowRaiseCount(), 0);
    EXPECT_FALSE(HeadlessWindowVisible());
    PostMessageW(g_hMainWindow, message, 0xABCD, 0xDCBA);
    platform->PumpMessages();
    EXPECT_EQ(HeadlessWindowRaiseCount(), 1);
    EXPECT_TRUE(HeadlessWindowVisible());
}

}  // namespace
