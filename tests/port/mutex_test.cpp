/*
 * Checks named mutexes and the broadcasts that travel between processes, using real forked
 * processes. A named mutex leaves a lock file and a socket in the runtime folder, and a second
 * opener gets a valid handle together with ERROR_ALREADY_EXISTS. A broadcast from the second
 * process goes to the owner, which fetches it with PortPollBroadcast. Order matters: a Child is
 * built first, then the parent creates the mutex, then Run lets the child go.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "port/wince/wince.h"
#include "port_test_util.h"

namespace {

// A process that does not share our statics: forked before we create the
// mutex, it waits on a pipe, then runs `body` and exits with its result.
class Child {
public:
    // The body runs only in the child, on the child's copy of memory as it was at the fork, so
    // changes the parent makes later do not reach it.
    template <typename Body>
    explicit Child(Body body) {
        if (pipe(fds_) != 0) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            // With its own write end open, the child would never see the pipe end. Closed, the
            // read returns 0 if the parent goes away without calling Run, and the child exits with
            // 100.
            close(fds_[1]);
            char c;
            if (read(fds_[0], &c, 1) != 1) _exit(100);
            // _exit skips the exit handlers and stream buffers copied from the test program, and
            // the child never returns into the test runner.
            _exit(body());
        }
        close(fds_[0]);
    }
    // Lets the child run and returns its exit code.
    int Run() {
        char c = 'g';
        if (write(fds_[1], &c, 1) != 1) return -1;
        close(fds_[1]);
        int status = 0;
        waitpid(pid_, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    int fds_[2];
    pid_t pid_;
};

// The process id keeps test programs running at the same time apart. Tests build the name before
// they fork, so parent and child use the same one.
std::u16string UniqueName(const char* tag) {
    return porttest::Wide("{PortTest-" + std::string(tag) + "-" + std::to_string(getpid()) + "}");
}

TEST(PortMutex, SecondProcessFindsTheNamedMutex) {
    std::u16string name = UniqueName("mutex");
    Child second([&] {
        HANDLE h = CreateMutexW(nullptr, FALSE, name.c_str());
        return h && GetLastError() == ERROR_ALREADY_EXISTS ? 0 : 1;
    });
    Child third([&] {
        HANDLE h = CreateMutexW(nullptr, FALSE, name.c_str());
        // Read before CloseHandle, which may change the last error.
        const bool first = h && GetLastError() == ERROR_SUCCESS;
        if (h) CloseHandle(h);  // its files go with it
        return first ? 0 : 1;
    });
    HANDLE h = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(second.Run(), 0);

    // Once closed, the next process is the first again.
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(third.Run(), 0);
}

TEST(PortMutex, SameProcessOpensTheSameObject) {
    std::u16string name = UniqueName("again");
    HANDLE a = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // The second handle is valid too and needs its own close. Once both are closed, closing the
    // first again is refused.
    HANDLE b = CreateMutexW(nullptr, FALSE, name.c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(CloseHandle(b));
    EXPECT_TRUE(CloseHandle(a));
    EXPECT_FALSE(CloseHandle(a));

    HANDLE unnamed = CreateMutexW(nullptr, FALSE, nullptr);
    EXPECT_NE(unnamed, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(CloseHandle(unnamed));
}

// A forked child inherits the slot but not the lock's files: closing its
// copy leaves the parent's lock file and socket where they are.
TEST(PortMutex, AForkedChildLeavesItsParentsFilesInPlace) {
    porttest::ScratchFolder dir;
    porttest::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().c_str());
    std::u16string name = UniqueName("forked");
    Child other([&] {
        HANDLE again = CreateMutexW(nullptr, FALSE, name.c_str());
        return again && GetLastError() == ERROR_ALREADY_EXISTS ? 0 : 1;
    });
    HANDLE h = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_NE(h, nullptr);
    const std::string base = dir.path() + "/boardwise-" + porttest::Narrow(name.c_str());
    // Forked while the mutex is held, unlike the child above, so this one inherits the handle. Its
    // close reports success but must not remove the files.
    pid_t pid = fork();
    if (pid == 0) _exit(CloseHandle(h) ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(access((base + ".lock").c_str(), F_OK), 0);
    EXPECT_EQ(access((base + ".sock").c_str(), F_OK), 0);
    EXPECT_EQ(other.Run(), 0) << "the parent still holds the lock";
    CloseHandle(h);
    EXPECT_NE(access((base + ".lock").c_str(), F_OK), 0);
    EXPECT_NE(access((base + ".sock").c_str(), F_OK), 0);
}

TEST(PortMutex, OddNamesStillMakeSafeLockFiles) {
    porttest::ScratchFolder dir;
    porttest::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().c_str());
    HANDLE h = CreateMutexW(nullptr, FALSE, u"../../a/b c\u20ac");
    ASSERT_NE(h, nullptr);
    // The slashes, the space and the euro sign each become "_", while dots stay. Without slashes
    // the name cannot lead out of the runtime folder.
    EXPECT_EQ(access((dir.path() + "/boardwise-.._.._a_b_c_.lock").c_str(), F_OK), 0);
    CloseHandle(h);
    // A name this long is refused with null and not shortened, as two shortened names could become
    // the same mutex.
    std::u16string tooLong(200, u'x');
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, tooLong.c_str()), nullptr);
}

TEST(PortMutex, LockFilesFallBackToTmpWithTheUserId) {
    porttest::ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    std::u16string name = UniqueName("tmp");
    HANDLE h = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_NE(h, nullptr);
    // /tmp is shared by all users, so the user id in the file name keeps their locks apart.
    std::string file = "/tmp/boardwise-" + std::to_string(getuid()) + "-" + porttest::Narrow(name.c_str()) + ".lock";
    EXPECT_EQ(access(file.c_str(), F_OK), 0) << file;
    CloseHandle(h);
    EXPECT_NE(access(file.c_str(), F_OK), 0) << "the owner removes its lock file";
}

TEST(PortBroadcast, ReachesTheOwnerUnderItsOwnNumber) {
    std::u16string name = UniqueName("broadcast");
    Child sender([&] {
        // Registered in another order, so the numbers differ between the two.
        RegisterWindowMessageW(u"PortTest-SenderOnly");
        UINT message = RegisterWindowMessageW(u"PortTest-Hello");
        UINT unknown = RegisterWindowMessageW(u"PortTest-NotKnownThere");
        HANDLE h = CreateMutexW(nullptr, FALSE, name.c_str());
        if (!h || GetLastError() != ERROR_ALREADY_EXISTS) return 1;
        // The post itself succeeds, but the owner never registered this name and so must not see
        // the message.
        if (!PostMessageW(HWND_BROADCAST, unknown, 5, 6)) return 2;
        // The two processes hold different numbers for this name, so the message has to be matched
        // by name on arrival.
        if (!PostMessageW(HWND_BROADCAST, message, 0xABCD, 0xDCBA)) return 3;
        if (!PostMessageW(HWND_BROADCAST, 0x0010, 7, -8)) return 4;  // a system message keeps its number
        return 0;
    });
    UINT mine = RegisterWindowMessageW(u"PortTest-Hello");
    HANDLE h = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_NE(h, nullptr);
    UINT m;
    WPARAM wp;
    LPARAM lp;
    EXPECT_FALSE(PortPollBroadcast(&m, &wp, &lp));
    // Run returns after the sender has exited, so what it sent is already waiting and the polls
    // below need no delay. A nonzero code names the step that failed.
    ASSERT_EQ(sender.Run(), 0);

    ASSERT_TRUE(PortPollBroadcast(&m, &wp, &lp));
    EXPECT_EQ(m, mine);
    EXPECT_EQ(wp, 0xABCDu);
    EXPECT_EQ(lp, 0xDCBA);
    ASSERT_TRUE(PortPollBroadcast(&m, &wp, &lp));
    EXPECT_EQ(m, 0x0010u);
    EXPECT_EQ(wp, 7u);
    // The negative value shows that the sign survives the trip.
    EXPECT_EQ(lp, -8);
    EXPECT_FALSE(PortPollBroadcast(&m, &wp, &lp));
    CloseHandle(h);
}

TEST(PortBroadcast, ForeignDatagramsAreIgnored) {
    porttest::ScratchFolder dir;
    porttest::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().c_str());
    std::u16string name = UniqueName("noise");
    HANDLE h = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_NE(h, nullptr);
    std::string sock = dir.path() + "/boardwise-" + porttest::Narrow(name.c_str()) + ".sock";
    int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    // Strictly less, because the copy below takes the terminating zero as well.
    ASSERT_LT(sock.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, sock.c_str(), sock.size() + 1);
    std::string big(2000, 'B');
    // Short text, eight zero bytes and an oversized block of 2000. Checking that each was sent
    // matters, since otherwise an empty poll would prove nothing.
    for (const std::string& junk : {std::string("hello"), std::string(8, '\0'), big})
        EXPECT_GT(sendto(fd, junk.data(), junk.size(), 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(fd);
    UINT m;
    WPARAM wp;
    LPARAM lp;
    EXPECT_FALSE(PortPollBroadcast(&m, &wp, &lp));
    CloseHandle(h);
}

}  // namespace
