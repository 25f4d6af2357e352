// Files and folders over POSIX calls. A file HANDLE wraps a descriptor.
#include "port/wince/internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using port::FileHandle;
using port::FindHandle;

// Provides the Windows CE calls for files, folders and searches on top of Linux system calls.
// Names pass through port::MapPath first, and handles are checked by their magic word in AsFile or
// AsFind before use. Calls that change the disk first ask port::DiskAllows, which consults the
// hook held here. A search starts in FindFirstFileW and goes on in FindNextFileW; both step
// through the folder with NextMatch until FindClose or CloseHandle ends it. Failures are reported
// by the return value, with the reason left in SetLastError.
PortDiskHook g_diskHook = nullptr;

// Null and INVALID_HANDLE_VALUE are turned away before the handle is read. The magic word comes
// first in both FileHandle and FindHandle, so a handle of the other kind can be told apart here.
FileHandle* AsFile(HANDLE h) {
    if (!h || h == INVALID_HANDLE_VALUE) return nullptr;
    FileHandle* f = static_cast<FileHandle*>(h);
    return f->magic == port::kHandleFile ? f : nullptr;
}

FindHandle* AsFind(HANDLE h) {
    if (!h || h == INVALID_HANDLE_VALUE) return nullptr;
    FindHandle* f = static_cast<FindHandle*>(h);
    return f->magic == port::kHandleFind ? f : nullptr;
}

// 100-ns intervals since 1601-01-01, as Windows counts.
FILETIME ToFileTime(const struct timespec& ts) {
    const uint64_t kEpochDelta = 11644473600ull;  // seconds 1601 -> 1970
    uint64_t t = 0;
    // Times before 1970 come out as 0. The epoch itself gives 11644473600 * 10000000 =
    // 116444736000000000.
    if (ts.tv_sec >= 0)
        t = (static_cast<uint64_t>(ts.tv_sec) + kEpochDelta) * 10000000ull +
            static_cast<uint64_t>(ts.tv_nsec) / 100u;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(t);
    ft.dwHighDateTime = static_cast<DWORD>(t >> 32);
    return ft;
}

// Goes on from where the directory stream stands, which is how successive calls walk the folder.
// `data` is written only when a match is found.
bool NextMatch(FindHandle* f, WIN32_FIND_DATAW* data) {
    while (struct dirent* e = readdir(f->dir)) {
        const char* name = e->d_name;
        if (!std::strcmp(name, ".") || !std::strcmp(name, "..")) continue;
        if (std::strlen(name) >= MAX_PATH) continue;  // cannot be named back
        if (!port::MatchPattern(f->pattern, name)) continue;

        // Room for a folder of up to 4095 bytes, the slash, a Linux name of up to 255 bytes and
        // the terminator.
        char full[4096 + 512];
        std::snprintf(full, sizeof full, "%s/%s", f->folder, name);
        struct stat st;
        if (stat(full, &st) != 0) continue;  // vanished or dangling link

        std::memset(data, 0, sizeof *data);
        data->dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
        // Asks whether this process may write the entry, which depends on the user as well as on
        // the mode bits.
        if (access(full, W_OK) != 0) data->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
        // FILE_ATTRIBUTE_NORMAL stands alone: it is set only when no other attribute applies.
        if (!data->dwFileAttributes) data->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
        // stat has no birth time, so the creation time carries st_ctim, the last change to the
        // inode.
        data->ftCreationTime = ToFileTime(st.st_ctim);
        data->ftLastAccessTime = ToFileTime(st.st_atim);
        data->ftLastWriteTime = ToFileTime(st.st_mtim);
        uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
        data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data->nFileSizeLow = static_cast<DWORD>(size);
        port::NarrowToWide(name, data->cFileName, MAX_PATH);
        return true;
    }
    return false;
}

}  // namespace

void PortSetDiskHook(PortDiskHook hook) { g_diskHook = hook; }

// Without a hook the full amount is granted. Most callers pass 1 and read the result as yes or no;
// WriteFile passes a byte count and may be granted only part of it.
size_t port::DiskAllows(PortDiskChange change, const char* path, const char* to, size_t amount) {
    return g_diskHook ? g_diskHook(change, path, to, amount) : amount;
}

// Translates the access and creation modes into open() flags and wraps the descriptor in a
// FileHandle. Failure is INVALID_HANDLE_VALUE, not null.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, void* security, DWORD creation,
                   DWORD attributes, HANDLE templ) {
    (void)share;  // Linux has no mandatory sharing; every caller shares or runs alone
    (void)security;
    (void)templ;
    char path[4096];
    if (!port::MapPath(name, path, sizeof path) || !path[0]) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    int flags = O_CLOEXEC;
    bool r = access & GENERIC_READ, w = access & GENERIC_WRITE;
    // A folder can be opened only with this flag and without write access, for instance to flush
    // it.
    const bool folder = (attributes & FILE_FLAG_BACKUP_SEMANTICS) && !w;
    flags |= r && w ? O_RDWR : w ? O_WRONLY : O_RDONLY;
    switch (creation) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING:
        // POSIX leaves O_TRUNC undefined on a read-only descriptor, so write access is required.
        if (!w) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        flags |= O_TRUNC;
        break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    // Windows reports an existing file for these two even when it succeeds.
    bool existed = false;
    // This has to be looked up before open(), which would create the file and hide the answer.
    if (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) {
        struct stat st;
        existed = stat(path, &st) == 0;
    }
    // OPEN_ALWAYS counts as a change only when the file is missing; opening an existing one does
    // not ask the hook.
    const bool changes = creation == CREATE_NEW || creation == CREATE_ALWAYS ||
                         creation == TRUNCATE_EXISTING || (creation == OPEN_ALWAYS && !existed);
    if (changes && !port::DiskAllows(kPortDiskCreate, path, nullptr, 1)) {
        SetLastError(ERROR_WRITE_FAULT);
        return INVALID_HANDLE_VALUE;
    }
    // The mode matters only for a file that open() creates, and the umask narrows it. Even with
    // 0444 the new descriptor itself can be written.
    mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0644;
    int fd;
    do {
        fd = open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == EEXIST && creation == CREATE_NEW)
            SetLastError(ERROR_FILE_EXISTS);
        else
            port::SetLastErrorFromErrno(errno, path);
        return INVALID_HANDLE_VALUE;
    }
    struct stat st;
    // Linux opens a folder for reading without complaint, so folders are turned away here, after
    // the open.
    if (fstat(fd, &st) != 0 || (S_ISDIR(st.st_mode) && !folder)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    FileHandle* f = static_cast<FileHandle*>(std::malloc(sizeof(FileHandle)));
    if (!f) {
        close(fd);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    f->magic = port::kHandleFile;
    f->fd = fd;
    std::snprintf(f->path, sizeof f->path, "%s", path);
    // ERROR_ALREADY_EXISTS comes with a valid handle, so callers must judge failure by the handle
    // and not by the last error.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return f;
}

// read() may return less than asked, so the loop goes on until the count is met or the file ends.
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped) {
    (void)overlapped;
    if (read) *read = 0;
    FileHandle* f = AsFile(file);
    if (!f || (!buffer && toRead)) {
        SetLastError(f ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD done = 0;
    while (done < toRead) {
        ssize_t n = ::read(f->fd, static_cast<char*>(buffer) + done, toRead - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            port::SetLastErrorFromErrno(errno, nullptr);
            // Bytes that arrived before the error are still counted, and the file position has
            // moved past them.
            if (read) *read = done;
            return FALSE;
        }
        if (n == 0) break;  // end of file: success with a short count
        done += static_cast<DWORD>(n);
    }
    if (read) *read = done;
    return TRUE;
}

// Succeeds only when every byte was written; on failure `written` tells how many were.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void* overlapped) {
    (void)overlapped;
    if (written) *written = 0;
    FileHandle* f = AsFile(file);
    if (!f || (!buffer && toWrite)) {
        SetLastError(f ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD done = 0;
    // The hook may cut a write short: with 60 of 100 bytes granted, 60 are written, then the loop
    // fails with ERROR_WRITE_FAULT and a count of 60.
    const DWORD allowed = static_cast<DWORD>(port::DiskAllows(kPortDiskWrite, f->path, nullptr, toWrite));
    while (done < toWrite) {
        if (done >= allowed) {
            SetLastError(ERROR_WRITE_FAULT);
            if (written) *written = done;
            return FALSE;
        }
        ssize_t n = ::write(f->fd, static_cast<const char*>(buffer) + done, allowed - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes is treated as a full disk; retrying it could loop forever.
        if (n <= 0) {
            port::SetLastErrorFromErrno(n < 0 ? errno : ENOSPC, nullptr);
            if (written) *written = done;
            return FALSE;
        }
        done += static_cast<DWORD>(n);
    }
    if (written) *written = done;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
    FileHandle* f = AsFile(file);
    if (!f) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    // With a high word the two halves form one signed 64-bit offset: high -1 and low -1 give -1.
    // The unsigned casts stop a negative low half from overwriting the high one. Without a high
    // word the distance is sign-extended.
    int64_t offset = distanceHigh ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                                         static_cast<uint32_t>(distance))
                                  : static_cast<int64_t>(distance);
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // The start point is fetched first, so that a target before the start of the file gets its own
    // error code.
    off_t base = whence == SEEK_SET ? 0 : lseek(f->fd, 0, whence);
    if (base < 0 || static_cast<int64_t>(base) + offset < 0) {
        SetLastError(base < 0 ? ERROR_INVALID_HANDLE : ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    off_t pos = lseek(f->fd, static_cast<off_t>(base + offset), SEEK_SET);
    if (pos < 0) {
        port::SetLastErrorFromErrno(errno, nullptr);
        return INVALID_SET_FILE_POINTER;
    }
    uint64_t p = static_cast<uint64_t>(pos);
    if (distanceHigh) {
        *distanceHigh = static_cast<LONG>(p >> 32);
    } else if (p > 0xFFFFFFFEull) {
        // Without the high word a position this far cannot be reported.
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // A low word of 0xFFFFFFFF looks like INVALID_SET_FILE_POINTER; callers that pass distanceHigh
    // tell the two apart by this cleared error.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(p);
}

// Without sizeHigh only the low 32 bits are reported: 4 GiB plus 5 bytes returns 5. The error is
// cleared on success because a low word can equal INVALID_FILE_SIZE.
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
    FileHandle* f = AsFile(file);
    struct stat st;
    if (!f || fstat(f->fd, &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    uint64_t size = static_cast<uint64_t>(st.st_size);
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

// Returns only after fsync() has finished, and retries it when a signal interrupts.
BOOL FlushFileBuffers(HANDLE file) {
    FileHandle* f = AsFile(file);
    if (!f) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!port::DiskAllows(kPortDiskFlush, f->path, nullptr, 1)) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    int r;
    do {
        r = fsync(f->fd);
    } while (r != 0 && errno == EINTR);
    // A folder on a file system that cannot flush one has nothing to lose.
    if (r != 0 && errno != EINVAL) {
        port::SetLastErrorFromErrno(errno, nullptr);
        return FALSE;
    }
    return TRUE;
}

namespace port {
bool CloseMutexHandle(HANDLE handle);  // messages.cpp
bool CloseKeyHandle(HANDLE handle);    // registry.cpp
}  // namespace port

// Mutexes go first because CloseMutexHandle compares the address with its static table before
// reading anything, so any handle value can be passed to it. The file and search tests read the
// magic word instead.
BOOL CloseHandle(HANDLE handle) {
    if (port::CloseMutexHandle(handle)) return TRUE;
    if (FileHandle* f = AsFile(handle)) {
        close(f->fd);
        f->magic = 0;
        std::free(f);
        return TRUE;
    }
    if (AsFind(handle)) return FindClose(handle);
    if (port::CloseKeyHandle(handle)) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

BOOL DeleteFileW(LPCWSTR name) {
    char path[4096];
    if (!port::MapPath(name, path, sizeof path)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    struct stat st;
    // lstat looks at a link itself, so a link to a folder is not refused and unlink() removes just
    // the link.
    if (lstat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!port::DiskAllows(kPortDiskDelete, path, nullptr, 1)) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    if (unlink(path) != 0) {
        port::SetLastErrorFromErrno(errno, path);
        return FALSE;
    }
    return TRUE;
}

// Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail. The hook is asked
// once, with both paths, before either route is taken.
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    char a[4096], b[4096];
    if (!port::MapPath(from, a, sizeof a) || !port::MapPath(to, b, sizeof b)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (!port::DiskAllows(kPortDiskRename, a, b, 1)) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    if (flags & MOVEFILE_REPLACE_EXISTING) {
        // rename() replaces the target atomically: a reader sees the old or
        // the new file, never a missing or partial one.
        struct stat st;
        // rename() would let a folder replace an empty folder, so a folder as target is refused
        // beforehand.
        if (stat(b, &st) == 0 && S_ISDIR(st.st_mode)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (rename(a, b) != 0) {
            port::SetLastErrorFromErrno(errno, a);
            return FALSE;
        }
        return TRUE;
    }
    if (renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_NOREPLACE) == 0) return TRUE;
    // These two codes are taken to mean that the flag is not supported; any other, such as EEXIST,
    // is the final answer.
    if (errno != EINVAL && errno != ENOSYS) {
        port::SetLastErrorFromErrno(errno, a);
        return FALSE;
    }
    // File systems without RENAME_NOREPLACE: a hard link fails on an
    // existing target just as atomically.
    if (link(a, b) != 0) {
        port::SetLastErrorFromErrno(errno, a);
        return FALSE;
    }
    // Until this line the file has both names, so an interruption leaves an extra name and not a
    // lost file.
    unlink(a);
    return TRUE;
}

// Creates the last folder of the path only; missing parents are an error except for the data
// folder.
BOOL CreateDirectoryW(LPCWSTR name, void* security) {
    (void)security;
    char path[4096];
    if (!port::MapPath(name, path, sizeof path) || !path[0]) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (!port::DiskAllows(kPortDiskFolder, path, nullptr, 1)) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    // "\Program Files" itself stands for the data folder, whose parents may
    // not exist yet on a fresh account.
    char data[4096];
    if (port::DataFolder(data, sizeof data) && !std::strcmp(data, path)) {
        // Cuts the path at each slash in turn: for /home/u/.local/share it tries /home, /home/u
        // and /home/u/.local. Starting at path + 1 skips the root.
        for (char* p = path + 1; *p; ++p) {
            if (*p != '/') continue;
            *p = 0;
            // The result is ignored because most parents already exist; a real failure shows up in
            // the final mkdir below.
            mkdir(path, 0755);
            *p = '/';
        }
    }
    if (mkdir(path, 0755) != 0) {
        port::SetLastErrorFromErrno(errno, path);
        return FALSE;
    }
    return TRUE;
}

// Splits the path at its last slash into a folder and a pattern, so wildcards work only in the
// last part. The first match is delivered along with the handle.
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data) {
    char path[4096];
    if (!data || !port::MapPath(pattern, path, sizeof path)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    FindHandle* f = static_cast<FindHandle*>(std::malloc(sizeof(FindHandle)));
    if (!f) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    char* slash = std::strrchr(path, '/');
    const char* folder = ".";
    const char* name = path;
    if (slash) {
        *slash = 0;
        // For "/x*" the cut leaves an empty string, so the root is named explicitly.
        folder = slash == path ? "/" : path;
        name = slash + 1;
    }
    if (std::strlen(name) >= sizeof f->pattern || !name[0]) {
        std::free(f);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::snprintf(f->folder, sizeof f->folder, "%s", folder);
    // "*.*" matches every name, also those without a dot.
    const char* glob = std::strcmp(name, "*.*") ? name : "*";
    std::memcpy(f->pattern, glob, std::strlen(glob) + 1);
    f->dir = opendir(f->folder);
    if (!f->dir) {
        // Saved first, since the calls that follow may change errno.
        int err = errno;
        std::free(f);
        SetLastError(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    f->magic = port::kHandleFind;
    // A search without a match gives no handle, so everything is released here.
    if (!NextMatch(f, data)) {
        closedir(f->dir);
        f->magic = 0;
        std::free(f);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_SUCCESS);
    return f;
}

// Running out of matches leaves the handle open; the caller still has to close it.
BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data) {
    FindHandle* f = AsFind(find);
    if (!f || !data) {
        SetLastError(f ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!NextMatch(f, data)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    FindHandle* f = AsFind(find);
    if (!f) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    closedir(f->dir);
    f->magic = 0;
    std::free(f);
    return TRUE;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
    (void)module;  // only the executable itself is ever asked for
    if (!buffer || !size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    char exe[4096];
    // The 5 bytes held back are for ".exe" and the terminator, which readlink does not write.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 5);
    if (n <= 0) {
        buffer[0] = 0;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    exe[n] = 0;
    std::strcat(exe, ".exe");  // so that the callers' "replace the last three characters" works
    DWORD i = 0;
    for (; exe[i]; ++i) {
        // A short buffer gets a terminated prefix and the return value `size`: with size 4, three
        // characters are stored. A complete result returns its length, which is less than size.
        if (i + 1 >= size) {
            buffer[i] = 0;
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return size;
        }
        char c = exe[i] == '/' ? '\\' : exe[i];
        buffer[i] = static_cast<unsigned char>(c);
    }
    buffer[i] = 0;
    SetLastError(ERROR_SUCCESS);
    return i;
}
