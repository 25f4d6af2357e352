// Shared pieces of the Windows CE stand-in; not for use outside port/.
#pragma once

#include "port/wince/wince.h"

#include <dirent.h>
#include <cstddef>

namespace port {

// Every HANDLE that the stand-in gives out points at one of these; the
// magic word lets CloseHandle tell the kinds apart.
enum HandleKind : uint32_t {
    kHandleFile = 0x46494C45u,   // "FILE"
    kHandleFind = 0x46494E44u,   // "FIND"
    kHandleMutex = 0x4D555458u,  // "MUTX"
    kHandleKey = 0x524B4559u,    // "RKEY"
};

struct FileHandle {
    uint32_t magic;
    int fd;
    char path[4096];  // for the disk hook
};

// The tests' disk hook (PortSetDiskHook): how much of a change may happen.
size_t DiskAllows(PortDiskChange change, const char* path, const char* to, size_t amount);

struct FindHandle {
    uint32_t magic;
    DIR* dir;
    char folder[4096];
    char pattern[1024];
};

// Latin-1: a code unit above 0xFF becomes '?'. Returns false (with an empty
// result) when the text does not fit, terminator included.
bool WideToNarrow(const char16_t* in, char* out, size_t capacity);
// Widens byte by byte; returns false when truncated (the result is still
// terminated).
bool NarrowToWide(const char* in, char16_t* out, size_t capacity);
// Latin-1 text as UTF-8, for terminals and message boxes; always terminated.
void WideToUtf8(const char16_t* in, char* out, size_t capacity);

// The Linux path of a Windows CE path ('\' to '/', "\Program Files" to the
// user's data folder). False when it is too long or null.
bool MapPath(const char16_t* cePath, char* out, size_t capacity);
// The user's data folder ($XDG_DATA_HOME, else ~/.local/share) and config
// folder ($XDG_CONFIG_HOME, else ~/.config).
bool DataFolder(char* out, size_t capacity);
bool ConfigFolder(char* out, size_t capacity);

// Records errno as the matching Windows error code; `path` (may be null)
// tells a missing file from a missing folder.
void SetLastErrorFromErrno(int err, const char* path);

// Case-insensitive '*'/'?' match (ASCII and Latin-1 letters).
bool MatchPattern(const char* pattern, const char* name);
char FoldCase(char c);

}  // namespace port
