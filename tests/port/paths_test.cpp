/*
 * Checks how PortMapPath turns Windows CE paths into Linux ones, and how GetModuleFileNameW
 * reports the running program as such a path. The mapping tests go through Map and pin the
 * environment with ScopedEnv, because the target of \Program Files depends on XDG_DATA_HOME and
 * HOME. One module-name test feeds its result back through Map, so the two conversions have to
 * agree.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

#include "port/wince/wince.h"
#include "port_test_util.h"

using porttest::ScopedEnv;

namespace {

// A refused path comes back as "<fail>", so the comparison shows the refusal and the unset buffer
// is not read.
std::string Map(const std::u16string& ce) {
    char out[4096];
    if (!PortMapPath(ce.c_str(), out, sizeof out)) return "<fail>";
    return out;
}

TEST(PortPath, MapsWindowsPathsOntoLinux) {
    ScopedEnv data("XDG_DATA_HOME", "/data/home");
    // The data folder replaces \Program Files in either case, but just as a whole first component:
    // \Program Filesx and \dir\Program Files stay put. U+00E9 becomes the single byte E9, while
    // U+20AC does not fit a byte and becomes '?'.
    struct Case {
        std::u16string ce;
        const char* host;
    } cases[] = {
        {u"\\work\\main\\boardwise.RB", "/work/main/boardwise.RB"},
        {u"statelog.txt", "statelog.txt"},
        {u"replays\\game.pgn", "replays/game.pgn"},
        {u"\\Program Files", "/data/home"},
        {u"\\Program Files\\PELMOR\\boardwise.dat", "/data/home/PELMOR/boardwise.dat"},
        {u"\\PROGRAM FILES\\x", "/data/home/x"},
        {u"\\Program Filesx\\y", "/Program Filesx/y"},
        {u"\\dir\\Program Files\\z", "/dir/Program Files/z"},
        {u"\\caf\u00e9\\\u20ac.txt", "/caf\xe9/?.txt"},
        {u"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Map(c.ce), c.host) << porttest::Narrow(c.ce.c_str());
}

TEST(PortPath, DataFolderFallsBackToHome) {
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(Map(u"\\Program Files\\PELMOR"), "/home/someone/.local/share/PELMOR");
    // A relative value counts as unset, so the result is still the one under HOME.
    ScopedEnv relative("XDG_DATA_HOME", "not/absolute");
    EXPECT_EQ(Map(u"\\Program Files\\PELMOR"), "/home/someone/.local/share/PELMOR");
}

TEST(PortPath, RefusesResultsThatDoNotFit) {
    char small[8];
    EXPECT_FALSE(PortMapPath(u"\\a\\long\\path", small, sizeof small));
    // "/a/b" needs five bytes with its terminator and fits in eight; "/a/long/path" needs
    // thirteen.
    EXPECT_TRUE(PortMapPath(u"\\a\\b", small, sizeof small));
    EXPECT_STREQ(small, "/a/b");
    EXPECT_FALSE(PortMapPath(nullptr, small, sizeof small));
}

TEST(PortPath, ModuleFileNameIsTheExecutableWithExe) {
    char exe[PATH_MAX];
    // readlink adds no terminator, hence the byte held back here and the zero stored at n.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    std::string expected = std::string(exe) + ".exe";
    for (char& c : expected)
        if (c == '/') c = '\\';

    WCHAR buffer[MAX_PATH];
    DWORD len = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    ASSERT_EQ(len, expected.size());
    EXPECT_EQ(porttest::Narrow(buffer), expected);

    // The callers replace the last three characters to name their files;
    // mapped back, that lands beside the executable.
    std::u16string pack(buffer, len - 3);
    pack += u"RB";
    EXPECT_EQ(Map(pack), std::string(exe) + ".RB");
}

TEST(PortPath, ModuleFileNameTruncatesToTheBuffer) {
    WCHAR buffer[5];
    // The filler is non-zero, so a zero in buffer[4] must have been written by the call. The
    // returned length is the full 5, although just four characters precede that zero.
    std::memset(buffer, 0x55, sizeof buffer);
    DWORD len = GetModuleFileNameW(nullptr, buffer, 5);
    EXPECT_EQ(len, 5u);
    EXPECT_EQ(buffer[4], 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

}  // namespace
