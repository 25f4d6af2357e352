// Named mutexes, registered window messages, the cross-process broadcast and
// the message box. Everything here lives in static storage: the memory
// manager's single-instance check runs through it on every allocation and
// must never allocate.
#include "port/device/device.h"
#include "port/wince/internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// --- Registered messages -------------------------------------------------

constexpr UINT kFirstRegisteredMessage = 0xC000;
constexpr int kMaxRegisteredMessages = 64;
constexpr int kMaxMessageName = 256;

char16_t g_messageNames[kMaxRegisteredMessages][kMaxMessageName];
int g_messageCount = 0;

char16_t FoldUnit(char16_t c) {
    return c <= 0xFF ? static_cast<unsigned char>(port::FoldCase(static_cast<char>(c))) : c;
}

bool SameName(const char16_t* a, const char16_t* b) {
    for (; *a && *b; ++a, ++b)
        if (FoldUnit(*a) != FoldUnit(*b)) return false;
    return *a == *b;
}

// 0 when the name was never registered in this process.
UINT FindMessage(const char16_t* name) {
    for (int i = 0; i < g_messageCount; ++i)
        if (SameName(g_messageNames[i], name)) return kFirstRegisteredMessage + static_cast<UINT>(i);
    return 0;
}

// --- Named mutexes ---------------------------------------------------------

constexpr int kMaxMutexes = 8;
constexpr size_t kMaxMutexName = 128;

struct MutexSlot {
    uint32_t magic;
    int refs;
    bool named;
    bool owner;  // this process holds the lock
    pid_t ownerPid;  // the process that took it (a forked child inherits the slot, not the files)
    int lockFd;
    int sockFd;  // bound only by the owner: where broadcasts arrive
    char name[kMaxMutexName + 1];
    char lockPath[512];
    char sockPath[sizeof(sockaddr_un::sun_path)];
};

MutexSlot g_mutexes[kMaxMutexes];

// The files of the locks this very process holds go with it. The lock file
// is removed while its lock is still held, so an opener waiting on it sees
// a different file and retries.
void RemoveOwnedFiles(MutexSlot* m) {
    if (!m->owner || m->ownerPid != getpid()) return;
    if (m->sockFd >= 0) unlink(m->sockPath);
    if (m->lockFd >= 0) unlink(m->lockPath);
}

// A headless process stopped by a signal that it leaves to its default (a
// timeout, the terminal) still tidies up: only unlink here, which a signal
// handler may call. The window device leaves these signals to SDL, which
// turns them into the game's own quit.
constexpr int kTidySignals[] = {SIGTERM, SIGINT, SIGHUP};

void TidyOnSignal(int sig) {
    for (MutexSlot& m : g_mutexes)
        if (m.magic == port::kHandleMutex) RemoveOwnedFiles(&m);
    signal(sig, SIG_DFL);
    raise(sig);
}

void InstallTidyHandlers() {
    static bool installed = false;
    if (installed || !DeviceIsHeadless()) return;
    installed = true;
    for (int sig : kTidySignals) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction act;
        std::memset(&act, 0, sizeof act);
        act.sa_handler = TidyOnSignal;
        sigemptyset(&act.sa_mask);
        sigaction(sig, &act, nullptr);
    }
}

// The folder for lock files and sockets. /tmp is shared between users, so
// there the names carry the user id.
void RuntimeName(const char* name, const char* suffix, char* out, size_t capacity) {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (dir && dir[0] == '/' && stat(dir, &st) == 0 && S_ISDIR(st.st_mode))
        std::snprintf(out, capacity, "%s/boardwise-%s%s", dir, name, suffix);
    else
        std::snprintf(out, capacity, "/tmp/boardwise-%u-%s%s", static_cast<unsigned>(getuid()), name, suffix);
}

// Mutex names become file names: anything unusual becomes '_'.
bool SafeName(const char16_t* in, char* out) {
    size_t i = 0;
    for (; in[i]; ++i) {
        if (i >= kMaxMutexName) return false;
        char16_t c = in[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '{' ||
                  c == '}' || c == '-' || c == '_' || c == '.';
        out[i] = ok ? static_cast<char>(c) : '_';
    }
    out[i] = 0;
    return i > 0;
}

// Takes the lock file; false when another process holds it. The inode
// check closes the gap where the previous owner unlinked the file between
// our open and our lock.
bool TakeLock(MutexSlot* m, bool* failed) {
    *failed = false;
    for (int attempt = 0; attempt < 4; ++attempt) {
        int fd = open(m->lockPath, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            port::SetLastErrorFromErrno(errno, m->lockPath);
            *failed = true;
            return false;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            close(fd);
            if (err == EWOULDBLOCK) return false;
            if (err == EINTR) continue;
            port::SetLastErrorFromErrno(err, m->lockPath);
            *failed = true;
            return false;
        }
        struct stat a, b;
        if (fstat(fd, &a) == 0 && stat(m->lockPath, &b) == 0 && a.st_ino == b.st_ino && a.st_dev == b.st_dev) {
            m->lockFd = fd;
            return true;
        }
        close(fd);
    }
    SetLastError(ERROR_ACCESS_DENIED);
    *failed = true;
    return false;
}

void BindSocket(MutexSlot* m) {
    m->sockFd = -1;
    if (!m->sockPath[0]) return;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_un addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, m->sockPath, std::strlen(m->sockPath) + 1);
    unlink(m->sockPath);  // a crashed owner's socket; we hold the lock now
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return;
    }
    m->sockFd = fd;
}

// --- Broadcast datagrams ---------------------------------------------------

constexpr uint32_t kPacketMagic = 0x42574243u;  // "BWBC"

struct Packet {
    uint32_t magic;
    uint32_t message;  // used when the name is empty (a system message)
    uint64_t wParam;
    int64_t lParam;
    char16_t name[kMaxMessageName];
};

PortPostMessageHook g_postHook = nullptr;

}  // namespace

namespace port {

bool CloseMutexHandle(HANDLE handle) {
    MutexSlot* m = static_cast<MutexSlot*>(handle);
    if (m < g_mutexes || m >= g_mutexes + kMaxMutexes || m->magic != kHandleMutex) return false;
    if (--m->refs > 0) return true;
    RemoveOwnedFiles(m);
    if (m->sockFd >= 0) close(m->sockFd);
    if (m->lockFd >= 0) close(m->lockFd);
    std::memset(m, 0, sizeof *m);
    return true;
}

}  // namespace port

HANDLE CreateMutexW(void* security, BOOL initialOwner, LPCWSTR name) {
    (void)security;
    (void)initialOwner;  // ownership between threads is never used
    char safe[kMaxMutexName + 1] = "";
    if (name && name[0] && !SafeName(name, safe)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (safe[0]) {
        for (MutexSlot& m : g_mutexes) {
            if (m.magic == port::kHandleMutex && m.named && !std::strcmp(m.name, safe)) {
                ++m.refs;
                SetLastError(ERROR_ALREADY_EXISTS);
                return &m;
            }
        }
    }
    MutexSlot* m = nullptr;
    for (MutexSlot& s : g_mutexes)
        if (s.magic != port::kHandleMutex) {
            m = &s;
            break;
        }
    if (!m) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::memset(m, 0, sizeof *m);
    m->lockFd = -1;
    m->sockFd = -1;
    DWORD result = ERROR_SUCCESS;
    if (safe[0]) {
        m->named = true;
        std::memcpy(m->name, safe, sizeof safe);
        RuntimeName(safe, ".lock", m->lockPath, sizeof m->lockPath);
        char sock[600];
        RuntimeName(safe, ".sock", sock, sizeof sock);
        if (std::strlen(sock) < sizeof m->sockPath) std::memcpy(m->sockPath, sock, std::strlen(sock) + 1);
        bool failed;
        m->owner = TakeLock(m, &failed);
        if (failed) return nullptr;  // last error already set
        if (m->owner) {
            m->ownerPid = getpid();
            BindSocket(m);
            InstallTidyHandlers();
        } else {
            result = ERROR_ALREADY_EXISTS;
        }
    }
    m->magic = port::kHandleMutex;
    m->refs = 1;
    SetLastError(result);
    return m;
}

UINT RegisterWindowMessageW(LPCWSTR name) {
    if (!name || !name[0]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t len = 0;
    while (name[len]) ++len;
    if (len >= static_cast<size_t>(kMaxMessageName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (UINT found = FindMessage(name)) return found;
    if (g_messageCount >= kMaxRegisteredMessages) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    std::memcpy(g_messageNames[g_messageCount], name, (len + 1) * sizeof(char16_t));
    return kFirstRegisteredMessage + static_cast<UINT>(g_messageCount++);
}

void PortSetPostMessageHook(PortPostMessageHook hook) { g_postHook = hook; }

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != HWND_BROADCAST) {
        if (g_postHook) return g_postHook(window, message, wParam, lParam);
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Packet packet;
    std::memset(&packet, 0, sizeof packet);
    packet.magic = kPacketMagic;
    packet.wParam = wParam;
    packet.lParam = lParam;
    if (message >= kFirstRegisteredMessage) {
        // Registered numbers differ between processes; the name does not.
        UINT index = message - kFirstRegisteredMessage;
        if (index >= static_cast<UINT>(g_messageCount)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::memcpy(packet.name, g_messageNames[index], sizeof packet.name);
    } else {
        packet.message = message;
    }
    // Every program that listens is one that holds a mutex we also opened.
    int fd = -1;
    for (MutexSlot& m : g_mutexes) {
        if (m.magic != port::kHandleMutex || !m.named || !m.sockPath[0]) continue;
        if (fd < 0) fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) break;
        sockaddr_un addr;
        std::memset(&addr, 0, sizeof addr);
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, m.sockPath, std::strlen(m.sockPath) + 1);
        // Nobody listening is normal: the owner may have just quit.
        (void)sendto(fd, &packet, sizeof packet, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    if (fd >= 0) close(fd);
    return TRUE;
}

bool PortPollBroadcast(UINT* message, WPARAM* wParam, LPARAM* lParam) {
    for (MutexSlot& m : g_mutexes) {
        if (m.magic != port::kHandleMutex || m.sockFd < 0) continue;
        Packet packet;
        ssize_t n;
        while ((n = recv(m.sockFd, &packet, sizeof packet, MSG_DONTWAIT)) >= 0 || errno == EINTR) {
            if (n != static_cast<ssize_t>(sizeof packet) || packet.magic != kPacketMagic) continue;
            packet.name[kMaxMessageName - 1] = 0;
            UINT number = packet.message;
            if (packet.name[0]) {
                number = FindMessage(packet.name);
                if (!number) continue;  // a message this program does not know
            } else if (number >= kFirstRegisteredMessage) {
                continue;
            }
            if (message) *message = number;
            if (wParam) *wParam = static_cast<WPARAM>(packet.wParam);
            if (lParam) *lParam = static_cast<LPARAM>(packet.lParam);
            return true;
        }
    }
    return false;
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    (void)owner;
    char utfText[4096];
    char utfCaption[512];
    port::WideToUtf8(text, utfText, sizeof utfText);
    port::WideToUtf8(caption, utfCaption, sizeof utfCaption);
    DeviceShowMessageBox(utfCaption, utfText, (type & MB_ICONERROR) != 0);
    return IDOK;
}
