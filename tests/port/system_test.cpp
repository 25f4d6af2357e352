/*
 * Checks the system calls the port supplies in place of the device's own: page figures, memory
 * allocation and status, registered messages, message boxes and message posting. Most tests call a
 * function and check its result, its error or the record it fills. Two kinds of state outlast a
 * test: registered message names stay in their table, and the post hook stays installed until it
 * is cleared. Tests that touch either have to leave the process usable for those that follow.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "port/device/device.h"
#include "port/wince/wince.h"

namespace {

TEST(PortSystem, SystemInfoGivesTheDevicePageFigures) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(info.dwPageSize, 4096u);
    EXPECT_EQ(info.dwAllocationGranularity, 65536u);
    EXPECT_GE(info.dwNumberOfProcessors, 1u);
}

TEST(PortSystem, VirtualAllocCommitsZeroedWritableMemory) {
    const size_t size = 7340032;  // the game's pool
    unsigned char* p = static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4096, 0u);
    EXPECT_EQ(p[0], 0);
    // The size is 1792 whole pages, so this is the last byte of the last page.
    EXPECT_EQ(p[size - 1], 0);
    std::memset(p, 0xAB, size);
    EXPECT_EQ(p[size / 2], 0xAB);

    EXPECT_EQ(VirtualAlloc(nullptr, 0, MEM_COMMIT, PAGE_READWRITE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // Reserve first, commit later.
    void* r = VirtualAlloc(nullptr, 65536, MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(r, nullptr);
    // Committing inside a reserved range must return that same address, and the write after it
    // shows the memory is usable.
    EXPECT_EQ(VirtualAlloc(r, 65536, MEM_COMMIT, PAGE_READWRITE), r);
    static_cast<char*>(r)[100] = 1;
}

TEST(PortSystem, GlobalMemoryStatusFillsTheRecord) {
    MEMORYSTATUS status;
    // Filled with 0xFF so that an untouched field gives itself away: a stale memory load would
    // read 4294967295, far above 100.
    std::memset(&status, 0xFF, sizeof status);
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, sizeof status);
    EXPECT_LE(status.dwMemoryLoad, 100u);
    EXPECT_GT(status.dwTotalPhys, 0u);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
}

TEST(PortMessages, RegisteredNamesKeepTheirNumbers) {
    UINT a = RegisterWindowMessageW(u"PortTest-Alpha");
    UINT b = RegisterWindowMessageW(u"PortTest-Beta");
    // Windows keeps 0xC000 to 0xFFFF for registered messages, clear of the numbers programs choose
    // themselves. Zero means failure, as for the empty, null and 300-character names below.
    EXPECT_GE(a, 0xC000u);
    EXPECT_GE(b, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_NE(a, b);
    EXPECT_EQ(RegisterWindowMessageW(u"PortTest-Alpha"), a);
    EXPECT_EQ(RegisterWindowMessageW(u"porttest-ALPHA"), a);  // names ignore case
    EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
    EXPECT_EQ(RegisterWindowMessageW(nullptr), 0u);
    std::u16string huge(300, u'x');
    EXPECT_EQ(RegisterWindowMessageW(huge.c_str()), 0u);
}

// Registers new names until one is refused or 200 are made. Exit code 0 needs a refusal, more than
// 16 successes before it, and the first name still found in the full table.
void FillTheTable() {
    UINT last = 1;
    int made = 0;
    for (int i = 0; i < 200 && last; ++i) {
        std::u16string name = u"PortTest-Fill-";
        for (char c : std::to_string(i)) name.push_back(static_cast<char16_t>(c));
        last = RegisterWindowMessageW(name.c_str());
        if (last) ++made;
    }
    // Names registered before still answer.
    bool oldOk = RegisterWindowMessageW(u"PortTest-Fill-0") != 0;
    std::exit(last == 0 && made > 16 && oldOk ? 0 : 1);
}

TEST(PortMessages, RegistrationStopsWhenTheTableIsFull) {
    // In a child process: a full table would spoil later tests.
    EXPECT_EXIT(FillTheTable(), ::testing::ExitedWithCode(0), "");
}

TEST(PortMessages, HeadlessMessageBoxWritesToStandardError) {
    ASSERT_TRUE(DeviceSelectHeadless());
    testing::internal::CaptureStderr();
    int result = MessageBoxW(nullptr, u"Caf\u00e9 \u20ac closed", u"Caption", MB_OK | MB_ICONERROR);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, IDOK);
    EXPECT_NE(err.find("Caption"), std::string::npos) << err;
    // The accented letter must come out as its two UTF-8 bytes, while the euro sign is replaced by
    // a question mark.
    EXPECT_NE(err.find("Caf\xc3\xa9 ? closed"), std::string::npos) << err;
}

TEST(PortMessages, PostingToAWindowNeedsTheWindowLayer) {
    // Static because the hook is a plain function pointer: a lambda that captured locals could not
    // be converted to one.
    static HWND seen = nullptr;
    static UINT seenMessage = 0;
    EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x1234), 0x400, 1, 2));
    PortSetPostMessageHook([](HWND w, UINT m, WPARAM, LPARAM) -> BOOL {
        seen = w;
        seenMessage = m;
        return TRUE;
    });
    EXPECT_TRUE(PostMessageW(reinterpret_cast<HWND>(0x1234), 0x400, 1, 2));
    EXPECT_EQ(seen, reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(seenMessage, 0x400u);
    // Without this, posts made by later tests would still reach the lambda.
    PortSetPostMessageHook(nullptr);
}

}  // namespace
