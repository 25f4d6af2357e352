// Text conversion, path mapping and error codes shared by the stand-in.
#include "port/wince/internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

// Converts text between UTF-16 and bytes, maps Windows CE paths onto Linux ones, matches file name
// patterns and keeps the last error, one per thread. MapPath narrows a path first, then puts
// DataFolder in place of a leading program folder. FoldCase supplies the case rule for both
// MapPath and MatchPattern, and works on single Latin-1 bytes, the form WideToNarrow produces.
thread_local DWORD t_lastError = ERROR_SUCCESS;

// Joins a and b. snprintf returns the length the full text needs, so n >= capacity means it was
// cut: "ab" plus "cd" needs capacity 5. A cut result is emptied, so no caller works on half a
// path.
bool CopyText(char* out, size_t capacity, const char* a, const char* b) {
    int n = std::snprintf(out, capacity, "%s%s", a, b);
    if (n < 0 || static_cast<size_t>(n) >= capacity) {
        if (capacity) out[0] = 0;
        return false;
    }
    return true;
}

bool HomeFolder(char* out, size_t capacity, const char* envName, const char* homeSuffix) {
    const char* env = std::getenv(envName);
    // Only an absolute value counts; an unset, empty or relative one falls through to HOME, and
    // without HOME to /tmp.
    if (env && env[0] == '/') return CopyText(out, capacity, env, "");
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) home = "/tmp";
    return CopyText(out, capacity, home, homeSuffix);
}

}  // namespace

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

bool PortMapPath(LPCWSTR cePath, char* out, size_t capacity) {
    return port::MapPath(cePath, out, capacity);
}

namespace port {

bool WideToNarrow(const char16_t* in, char* out, size_t capacity) {
    if (!capacity) return false;
    size_t i = 0;
    for (; in && in[i]; ++i) {
        // Keeps one byte for the terminator. Text that does not fit leaves an empty string, unlike
        // NarrowToWide, which keeps the part that fitted.
        if (i + 1 >= capacity) {
            out[0] = 0;
            return false;
        }
        out[i] = in[i] > 0xFF ? '?' : static_cast<char>(in[i]);
    }
    out[i] = 0;
    return true;
}

bool NarrowToWide(const char* in, char16_t* out, size_t capacity) {
    if (!capacity) return false;
    size_t i = 0;
    for (; in && in[i]; ++i) {
        if (i + 1 >= capacity) {
            out[i] = 0;
            return false;
        }
        // Without the unsigned step a byte such as 0xE9 could be sign-extended to 0xFFE9.
        out[i] = static_cast<unsigned char>(in[i]);
    }
    out[i] = 0;
    return true;
}

void WideToUtf8(const char16_t* in, char* out, size_t capacity) {
    if (!capacity) return;
    size_t o = 0;
    for (size_t i = 0; in && in[i]; ++i) {
        unsigned c = in[i] > 0xFF ? '?' : in[i];
        size_t need = c < 0x80 ? 1 : 2;
        // Stops before a character that would not fit whole beside the terminator, so the cut
        // never splits a two-byte sequence. U+00E9 needs two: 0xC3, 0xA9.
        if (o + need >= capacity) break;
        if (c < 0x80) {
            out[o++] = static_cast<char>(c);
        } else {
            out[o++] = static_cast<char>(0xC0 | (c >> 6));
            out[o++] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out[o] = 0;
}

bool DataFolder(char* out, size_t capacity) {
    return HomeFolder(out, capacity, "XDG_DATA_HOME", "/.local/share");
}

bool ConfigFolder(char* out, size_t capacity) {
    return HomeFolder(out, capacity, "XDG_CONFIG_HOME", "/.config");
}

bool MapPath(const char16_t* cePath, char* out, size_t capacity) {
    if (!cePath || !capacity) return false;
    char narrow[4096];
    if (!WideToNarrow(cePath, narrow, sizeof narrow)) return false;
    for (char* p = narrow; *p; ++p)
        if (*p == '\\') *p = '/';

    static const char kProgramFiles[] = "/program files";
    const size_t n = sizeof kProgramFiles - 1;
    // The prefix must end at a separator or at the end of the text, so "/program filesx" is left
    // alone. The length test comes first because narrow[n] may be unset in a shorter text.
    bool programFiles = std::strlen(narrow) >= n && (narrow[n] == 0 || narrow[n] == '/');
    for (size_t i = 0; programFiles && i < n; ++i)
        programFiles = FoldCase(narrow[i]) == kProgramFiles[i];
    if (!programFiles) return CopyText(out, capacity, narrow, "");

    char data[4096];
    if (!DataFolder(data, sizeof data)) return false;
    // The rest is empty or starts with '/', so no separator is added: "\Program Files\a\b.dat"
    // gives the data folder plus "/a/b.dat".
    return CopyText(out, capacity, data, narrow + n);
}

void SetLastErrorFromErrno(int err, const char* path) {
    DWORD code;
    switch (err) {
    case 0: code = ERROR_SUCCESS; break;
    case ENOENT: {
        code = ERROR_FILE_NOT_FOUND;
        // A missing folder on the way is a path error, as the callers expect.
        if (path) {
            char parent[4096];
            if (CopyText(parent, sizeof parent, path, "")) {
                char* slash = std::strrchr(parent, '/');
                if (slash && slash != parent) {
                    *slash = 0;
                    // For "/a/b/c.txt" this checks "/a/b". A path without a slash, or directly
                    // under the root, keeps ERROR_FILE_NOT_FOUND.
                    struct stat st;
                    if (stat(parent, &st) != 0 || !S_ISDIR(st.st_mode)) code = ERROR_PATH_NOT_FOUND;
                }
            }
        }
        break;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: code = ERROR_PATH_NOT_FOUND; break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: code = ERROR_ACCESS_DENIED; break;
    case EEXIST: code = ERROR_ALREADY_EXISTS; break;
    case EBADF: code = ERROR_INVALID_HANDLE; break;
    case ENOMEM: code = ERROR_NOT_ENOUGH_MEMORY; break;
    case EINVAL: code = ERROR_INVALID_PARAMETER; break;
    default: code = ERROR_ACCESS_DENIED; break;
    }
    SetLastError(code);
}

char FoldCase(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    // Latin-1 capitals, except the multiplication sign.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
    return c;
}

bool MatchPattern(const char* pattern, const char* name) {
    // Iterative glob with one backtrack point: linear enough for file names
    // and never recursive on hostile patterns.
    const char* p = pattern;
    const char* s = name;
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*s) {
        if (*p == '*') {
            // The star first matches nothing; its place and the current name position are kept for
            // a retry.
            star = p++;
            resume = s;
        } else if (*p && (*p == '?' || FoldCase(*p) == FoldCase(*s))) {
            ++p;
            ++s;
        } else if (star) {
            // On a mismatch the latest star takes one more character and matching restarts behind
            // it. "*.txt" against "a.b.txt" fails at the first dot's "b", then succeeds from the
            // second dot.
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == 0;
}

}  // namespace port
