#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/platform/single_instance.h"
#include "port/device/device.h"
#include "port/wince/wince.h"

namespace {

// When started as the "second copy" this test program does only what the
// game does at its first allocation, before any test code runs.
constexpr char kChildVariable[] = "BW_SINGLE_INSTANCE_CHILD";
// "exit": a first copy that ends through exit(); "signal": one stopped by
// SIGTERM.
constexpr char kEndVariable[] = "BW_SINGLE_INSTANCE_END";

int RunAsSecondCopyIfAsked() {
    if (!std::getenv(kChildVariable)) {
        // Also when started by hand: never meet a game that really runs.
        DeviceSelectHeadless();
        return 0;
    }
    bool other = CheckSingleInstance();
    if (const char* end = std::getenv(kEndVariable)) {
        if (other) _exit(43);
        if (!std::strcmp(end, "signal")) raise(SIGTERM);
        std::exit(0);
    }
    _exit(other ? 42 : 1);
}

const int g_childHook = RunAsSecondCopyIfAsked();

// Started as a tool: an instance id of its own, taken before anything else.
constexpr char kToolVariable[] = "BW_SINGLE_INSTANCE_TOOL";
__attribute__((constructor(101))) void RunAsToolIfAsked() {
    if (!std::getenv(kToolVariable)) return;
    const bool own = UseOwnInstanceId();
    const bool other = CheckSingleInstance();
    std::fprintf(stderr, "tool id %s\n", ApplicationGuid());
    _exit(!own ? 2 : other ? 1 : 43);
}

// Starts this test program afresh as a second copy with our GUID (or
// `guidOverride`) and returns its exit code; what it wrote on standard error
// goes to *errors; `end` makes it a first copy that ends that way.
int RunSecondCopy(std::string* errors = nullptr, const char* mode = kChildVariable,
                  const char* guidOverride = nullptr, const char* end = nullptr) {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return -1;
    exe[n] = 0;
    std::string guid = std::string("BOARDWISE_GUID=") + (guidOverride ? guidOverride : ApplicationGuid());
    std::string endVar = std::string(kEndVariable) + "=" + (end ? end : "");
    std::string child = std::string(mode) + "=1";
    char* argv[] = {exe, const_cast<char*>("--gtest_list_tests"), nullptr};
    // The copy must look in the same runtime folder as this process.
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    std::string runtime = std::string("XDG_RUNTIME_DIR=") + (run ? run : "");
    char* envp[] = {const_cast<char*>(guid.c_str()), const_cast<char*>(child.c_str()),
                    const_cast<char*>("BOARDWISE_HEADLESS=1"), const_cast<char*>(end ? endVar.c_str() : "BW_NO_END=1"),
                    run ? const_cast<char*>(runtime.c_str()) : nullptr, nullptr};
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execve(exe, argv, envp);
        _exit(127);
    }
    close(pipeFds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    close(pipeFds[0]);
    if (errors) *errors = text;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return 1000 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The names in a folder.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> out;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') out.push_back(e->d_name);
        closedir(d);
    }
    return out;
}

TEST(SingleInstance, GuidHasTheRegistryForm) {
    (void)g_childHook;
    const char* guid = ApplicationGuid();
    ASSERT_EQ(std::strlen(guid), 38u);
    EXPECT_EQ(guid[0], '{');
    EXPECT_EQ(guid[37], '}');
    for (int i : {9, 14, 19, 24}) EXPECT_EQ(guid[i], '-');
    EXPECT_STREQ(ApplicationGuid(), guid);  // fixed for the whole run
}

TEST(SingleInstance, SecondCopyFindsTheFirstAndAsksItToComeForward) {
    ASSERT_TRUE(DeviceSelectHeadless());
    EXPECT_FALSE(CheckSingleInstance());
    UINT message = RegisterAreYouMeMessage();
    EXPECT_GE(message, 0xC000u);

    // 42 from the hook above, or 255 when the memory manager's own check in
    // a static initialiser got there first and ended the copy with -1.
    std::string errors;
    int code = RunSecondCopy(&errors);
    ASSERT_TRUE(code == 42 || code == 255) << "the second copy did not see the first: " << code;
    // It says why it ends, once.
    const size_t at = errors.find("another copy is already running");
    EXPECT_NE(at, std::string::npos) << errors;
    EXPECT_EQ(errors.find("another copy is already running", at + 1), std::string::npos) << errors;

    UINT got = 0;
    WPARAM wp = 0;
    LPARAM lp = 0;
    ASSERT_TRUE(PortPollBroadcast(&got, &wp, &lp));
    EXPECT_EQ(got, message);
    EXPECT_EQ(wp, 0xABCDu);
    EXPECT_EQ(lp, 0xDCBA);
    EXPECT_FALSE(PortPollBroadcast(&got, &wp, &lp));

    // The running copy stays the first one, with the same message number.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(CheckSingleInstance());
        EXPECT_EQ(RegisterAreYouMeMessage(), message);
    }
    EXPECT_FALSE(PortPollBroadcast(&got, &wp, &lp)) << "the first copy broadcast to itself";
}

// A copy that owned the lock leaves neither its lock file nor its socket in
// the runtime folder, whether it ends through exit() or is stopped by a
// signal it leaves to its default.
TEST(SingleInstance, AFirstCopyTakesItsLockFileAndSocketWithIt) {
    char pattern[] = "/tmp/bw_runtime_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    const struct {
        const char* end;
        int code;
    } cases[] = {{"exit", 0}, {"signal", 1000 + SIGTERM}};
    for (const auto& c : cases) {
        const std::string guid = std::string("{6F3B9A2E-41C7-4D8B-9E25-") + (c.code ? "00000000AAAA}" : "00000000BBBB}");
        EXPECT_EQ(RunSecondCopy(nullptr, kChildVariable, guid.c_str(), c.end), c.code) << c.end;
        EXPECT_EQ(Names(folder), std::vector<std::string>{}) << c.end;
    }
    if (old)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    rmdir(folder.c_str());
}

TEST(SingleInstance, AToolTakesAnIdOfItsOwnAndMeetsNoSecondCopy) {
    ASSERT_TRUE(DeviceSelectHeadless());
    EXPECT_FALSE(CheckSingleInstance());
    // Started with this process's GUID in its environment, as a build inside
    // a test run would be.
    std::string errors;
    EXPECT_EQ(RunSecondCopy(&errors, kToolVariable), 43) << errors;
    const size_t at = errors.find("tool id ");
    ASSERT_NE(at, std::string::npos) << errors;
    const std::string id = errors.substr(at + 8, 38);
    EXPECT_NE(id, ApplicationGuid());
    EXPECT_EQ(errors.find("already running"), std::string::npos) << errors;
    UINT got = 0;
    WPARAM wp = 0;
    LPARAM lp = 0;
    EXPECT_FALSE(PortPollBroadcast(&got, &wp, &lp));
    // Too late once the check has run.
    EXPECT_FALSE(UseOwnInstanceId());
}

TEST(SingleInstance, MessageNameCarriesTheGuid) {
    std::u16string name = u"UWM_ARE_YOU_ME-";
    for (const char* p = ApplicationGuid(); *p; ++p) name.push_back(static_cast<unsigned char>(*p));
    EXPECT_EQ(RegisterWindowMessageW(name.c_str()), RegisterAreYouMeMessage());
}

TEST(SingleInstance, ErrorBoxShowsTheTextUnderItsCaption) {
    ASSERT_TRUE(DeviceSelectHeadless());
    testing::internal::CaptureStderr();
    ShowErrorBox(u"MemoryMgr : Not Enough Memory to initialized the application.");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Unfortunate Error"), std::string::npos) << err;
    EXPECT_NE(err.find("MemoryMgr : Not Enough Memory to initialized the application."), std::string::npos) << err;
}

}  // namespace
