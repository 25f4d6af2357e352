// A second copy's "are you me" broadcast brings the running copy's window
// to the front, through the message pump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "display_test_support.h"
#include "framework/platform/single_instance.h"

namespace {

constexpr char kChildVariable[] = "BW_ARE_YOU_ME_CHILD";

// Does nothing in a normal run. In the child it reports through the exit code, 42 if another copy
// was found, and _exit ends the process without running destructors or exit handlers.
int RunAsSecondCopyIfAsked() {
    if (!std::getenv(kChildVariable)) return 0;
    bool other = CheckSingleInstance();
    _exit(other ? 42 : 1);
}

// Initialised before main, so the child leaves before any test starts.
const int g_childHook = RunAsSecondCopyIfAsked();

int RunSecondCopy() {
    char exe[4096];
    // readlink adds no terminator, hence the byte kept back for it.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return -1;
    exe[n] = 0;
    std::string guid = std::string("BOARDWISE_GUID=") + ApplicationGuid();
    std::string child = std::string(kChildVariable) + "=1";
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    std::string runtime = std::string("XDG_RUNTIME_DIR=") + (run ? run : "");
    // Should the hook not end the child, it would list the tests instead of running them and
    // forking again.
    char* argv[] = {exe, const_cast<char*>("--gtest_list_tests"), nullptr};
    // This replaces the whole environment. Without a runtime directory, the null in its slot
    // simply ends the list early.
    char* envp[] = {const_cast<char*>(guid.c_str()), const_cast<char*>(child.c_str()),
                    const_cast<char*>("BOARDWISE_HEADLESS=1"), run ? const_cast<char*>(runtime.c_str()) : nullptr,
                    nullptr};
    pid_t pid = fork();
    if (pid == 0) {
        execve(exe, argv, envp);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class AreYouMeTest : public displaytest::DisplayFixture {};

TEST_F(AreYouMeTest, SecondCopysBroadcastRaisesTheRunningWindow) {
    (void)g_childHook;
    ASSERT_FALSE(CheckSingleInstance()) << "this process is the first copy";
    Platform platform;
    Display display;
    ASSERT_NE(g_hMainWindow, nullptr);
    // Hidden first, so that being visible later proves the broadcast showed it.
    ShowWindow(g_hMainWindow, SW_HIDE);
    HeadlessResetWindowRaiseCount();

    // Returns after the child has ended, so its broadcast is already waiting when the pump runs.
    int code = RunSecondCopy();
    // 255 when the memory manager's own check ended the copy first.
    ASSERT_TRUE(code == 42 || code == 255) << "the second copy did not see the first: " << code;
    EXPECT_TRUE(platform.PumpMessages());
    EXPECT_EQ(HeadlessWindowRaiseCount(), 1);
    EXPECT_TRUE(HeadlessWindowVisible());
    EXPECT_TRUE(platform.PumpMessages());
    EXPECT_EQ(HeadlessWindowRaiseCount(), 1) << "one broadcast, one answer";
}

}  // namespace
