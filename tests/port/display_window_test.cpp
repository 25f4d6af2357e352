// Window classes, windows and the message queue, with scripted headless
// input arriving as window messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/device/device.h"
#include "port/gapi/gx.h"
#include "port/wince/wince.h"

namespace {

// One call of the window procedure. g_seen holds what a window was really given, while Pump
// returns what came off the queue, and the tests compare the two.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Global because a window procedure is a plain function with no place for a test object. Tests
// also clear it after Create, so that index 0 is the first message they cause themselves.
std::vector<Seen> g_seen;

// Records before it calls the default handler, so a message sent from inside that handler is
// listed after the one that caused it: WM_CLOSE, then WM_DESTROY.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back(Seen{window, message, wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DeviceSelectHeadless());
        // RegisterClassW refuses a name already taken and every test registers "TestClass" again,
        // so the reset has to come before the registration below.
        HeadlessResetWindows();
        HeadlessResetWindowRaiseCount();
        g_seen.clear();
        WNDCLASSW wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = u"TestClass";
        ASSERT_NE(RegisterClassW(&wc), 0);
    }
    void TearDown() override {
        HeadlessResetWindows();
        g_seen.clear();
    }
    // The window is 240 wide and 320 high, while scripted pen points run to 319 across and 239
    // down. The tap and drag tests depend on that quarter turn.
    HWND Create(DWORD style = WS_VISIBLE) {
        return CreateWindowExW(0, u"TestClass", u"t", style, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    }
    // One pass of a pump: every queued message, dispatched; the WM_QUIT
    // code when one came.
    std::vector<UINT> Pump(int* quit = nullptr) {
        // WM_QUIT is listed but not dispatched, and it ends the pass with later messages still
        // queued. Without a quit, *quit keeps the caller's value.
        std::vector<UINT> got;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            got.push_back(msg.message);
            if (msg.message == WM_QUIT) {
                if (quit) *quit = static_cast<int>(msg.wParam);
                break;
            }
            DispatchMessageW(&msg);
        }
        return got;
    }
};

TEST_F(WindowTest, ClassesAreUniqueByNameAndNeededForWindows) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = u"testclass";
    EXPECT_EQ(RegisterClassW(&wc), 0) << "names compare without case";
    wc.lpszClassName = nullptr;
    EXPECT_EQ(RegisterClassW(&wc), 0);
    // A new name with a null procedure, so the refusal can only come from the procedure.
    wc.lpszClassName = u"Other";
    wc.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(CreateWindowExW(0, u"Missing", u"t", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_FALSE(HeadlessWindowExists());
}

TEST_F(WindowTest, CreatedVisibleWindowIsTheDeviceWindow) {
    HWND w = Create();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(IsWindow(w));
    // No pump has run yet: WM_CREATE is sent straight to the procedure while the window is being
    // created.
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen[0].message, WM_CREATE);
    EXPECT_TRUE(HeadlessWindowExists());
    EXPECT_TRUE(HeadlessWindowVisible());
    ShowWindow(w, SW_HIDE);
    EXPECT_FALSE(HeadlessWindowVisible());
    EXPECT_TRUE(SetForegroundWindow(w));
    // SetUp zeroed the count, so 1 also shows that creating the window visible did not count as a
    // raise.
    EXPECT_EQ(HeadlessWindowRaiseCount(), 1);
    EXPECT_FALSE(SetForegroundWindow(nullptr));
}

TEST_F(WindowTest, PostedMessagesArriveInOrderAndQuitCarriesItsCode) {
    HWND w = Create();
    g_seen.clear();
    EXPECT_TRUE(PostMessageW(w, WM_APP + 1, 1, 2));
    EXPECT_TRUE(PostMessageW(w, WM_APP + 2, 3, 4));
    PostQuitMessage(7);
    // The quit keeps its place in the queue, so this later message must not overtake it.
    EXPECT_TRUE(PostMessageW(w, WM_APP + 3, 0, 0));
    int quit = -1;
    std::vector<UINT> got = Pump(&quit);
    EXPECT_EQ(got, (std::vector<UINT>{WM_APP + 1, WM_APP + 2, WM_QUIT}));
    EXPECT_EQ(quit, 7);
    // Three messages came off the queue but only two were dispatched.
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].window, w);
    EXPECT_EQ(g_seen[1].wParam, 3u);
    EXPECT_EQ(g_seen[1].lParam, 4);
    EXPECT_EQ(Pump(), (std::vector<UINT>{WM_APP + 3})) << "messages behind the quit stay queued";
    EXPECT_FALSE(PostMessageW(nullptr, WM_APP, 0, 0));
}

TEST_F(WindowTest, PeekWithoutRemovalLeavesTheMessage) {
    HWND w = Create();
    PostMessageW(w, WM_APP + 5, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_APP + 5);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, DestroySendsDestroyAndDropsWhatWasQueued) {
    HWND w = Create();
    PostMessageW(w, WM_APP + 1, 0, 0);
    g_seen.clear();
    EXPECT_TRUE(DestroyWindow(w));
    // A size of one proves that the queued WM_APP + 1 was not delivered on the way out.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].message, WM_DESTROY);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(HeadlessWindowExists());
    EXPECT_TRUE(Pump().empty());
    // A stale handle is refused by destroy and post alike.
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_FALSE(PostMessageW(w, WM_APP, 0, 0));
}

TEST_F(WindowTest, DefaultHandlingOfCloseDestroysTheWindow) {
    HWND w = Create();
    g_seen.clear();
    // SendMessageW runs the procedure before it returns, so both messages are recorded without a
    // pump.
    SendMessageW(w, WM_CLOSE, 0, 0);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].message, WM_CLOSE);
    EXPECT_EQ(g_seen[1].message, WM_DESTROY);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowTest, ScriptedTapArrivesInTwoPassesAtDeviceScreenPoints) {
    HWND w = Create();
    g_seen.clear();
    // The scripted point is turned into portrait coordinates: x is the scripted y, 10, and y is
    // 319 - 299 = 20.
    HeadlessQueueTap(299, 10);
    EXPECT_EQ(Pump(), (std::vector<UINT>{WM_LBUTTONDOWN}));
    // Pump runs until the queue looks empty, yet the release only shows up in the next pass. Code
    // that polls once per pass can therefore see the pen held down.
    EXPECT_EQ(Pump(), (std::vector<UINT>{WM_LBUTTONUP}));
    EXPECT_TRUE(Pump().empty());
    ASSERT_EQ(g_seen.size(), 2u);
    for (const Seen& s : g_seen) {
        EXPECT_EQ(s.window, w);
        EXPECT_EQ(LOWORD(s.lParam), 10);
        EXPECT_EQ(HIWORD(s.lParam), 20);
    }
    EXPECT_EQ(g_seen[0].wParam, MK_LBUTTON);
}

TEST_F(WindowTest, ScriptedDragKeysActivationAndClose) {
    Create();
    g_seen.clear();
    HeadlessQueuePenDown(0, 0);
    HeadlessQueuePenMove(319, 239);
    HeadlessQueuePenUp(319, 239);
    HeadlessQueueKey(DeviceKey::kUp, true);
    HeadlessQueueKey(DeviceKey::kUp, false);
    HeadlessQueueActivate(false);
    HeadlessQueueActivate(true);
    HeadlessQueueCloseButton();
    // Nothing becomes a message until the queue is peeked, so all eight events are still pending.
    // Unlike a tap, a separate pen down and up then arrive in one pass.
    EXPECT_EQ(HeadlessPendingInput(), 8);
    EXPECT_EQ(Pump(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_KEYDOWN, WM_KEYUP,
                                          WM_ACTIVATE, WM_ACTIVATE, WM_PORT_CLOSEBUTTON}));
    EXPECT_EQ(HeadlessPendingInput(), 0);
    // Eight calls for eight messages: the close button message did not destroy the window, or
    // WM_DESTROY would be a ninth.
    ASSERT_EQ(g_seen.size(), 8u);
    // Same turn as for the tap: (0, 0) becomes (0, 319), and (319, 239) becomes (239, 0).
    EXPECT_EQ(g_seen[0].lParam, MAKELPARAM(0, 319));
    EXPECT_EQ(g_seen[1].lParam, MAKELPARAM(239, 0));
    EXPECT_EQ(g_seen[3].wParam, static_cast<WPARAM>(GXGetDefaultKeys(GX_NORMALKEYS).vkUp));
    EXPECT_EQ(g_seen[5].wParam, static_cast<WPARAM>(WA_INACTIVE));
    EXPECT_EQ(g_seen[6].wParam, static_cast<WPARAM>(WA_ACTIVE));
}

TEST_F(WindowTest, ScriptedInputWithoutAWindowIsDropped) {
    HeadlessQueueTap(5, 5);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // A tap is spread over two passes, so a second peek is needed to show that the release is
    // dropped too.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(HeadlessPendingInput(), 0);
}

TEST_F(WindowTest, OemTextFitsTheCallersBufferOrFails) {
    char16_t buffer[128];
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETOEMINFO, sizeof buffer, buffer, 0));
    EXPECT_EQ(std::u16string(buffer), u"Linux Desktop");
    HeadlessSetOemInfo(u"HP, Jornada 565");
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETOEMINFO, sizeof buffer, buffer, 0));
    EXPECT_EQ(std::u16string(buffer), u"HP, Jornada 565");
    // The size is in bytes, so 8 means four char16_t units. The text needs 15 units and a
    // terminator, 32 bytes, and the call fails instead of cutting it short.
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETOEMINFO, 8, buffer, 0)) << "four units cannot hold it";
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETOEMINFO + 1, sizeof buffer, buffer, 0));
    // The test starts by expecting the default text, so its own override must not outlive it.
    HeadlessSetOemInfo(nullptr);
}

TEST_F(WindowTest, RegisteredResourcesAreFoundByNumber) {
    // Static, because the registry hands back this very address and so the bytes must outlive the
    // test.
    static const unsigned char data[] = {1, 2, 3};
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(31000), RT_RCDATA), nullptr);
    ASSERT_TRUE(PortRegisterResource(31000, data, sizeof data));
    HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(31000), RT_RCDATA);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, r), 3u);
    // This compares addresses, not contents: locking gives the registered pointer itself.
    EXPECT_EQ(LockResource(LoadResource(nullptr, r)), data);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(31000), MAKEINTRESOURCEW(3)), nullptr) << "other type";
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

}  // namespace
