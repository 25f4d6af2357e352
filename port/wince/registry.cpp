// The registry as a small text file in the user's config folder:
//   [HKEY_LOCAL_MACHINE\Software\Brantix\boardwise]
//   "InstallDir"=sz:\home\me\games
// Other types are stored as hex(<type>):<bytes>. Everything outside
// printable ASCII is written as %XX (or %uXXXX above 0xFF), so any text
// survives the round trip. The file is read for every call and replaced
// atomically on every change; unreadable lines are skipped.
#include "port/wince/internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Implements the registry calls over one text file. A handle holds only a key's full path, so the
// calls that read or change keys build that path with FullPath, read the whole file into a Store
// with Load and look the key up there. Changes are made in that Store and reach the disk only
// through Save, which writes a second file and renames it over the first. Key and value names
// compare without regard to case. Results come back as return codes, not through SetLastError.
constexpr long kMaxFileBytes = 1 << 20;  // a larger file is not ours

// What a non-root HKEY points to. It owns a copy of the path rather than a pointer to a Key,
// because a Store lives only as long as one call.
struct KeyHandle {
    uint32_t magic;
    std::u16string path;  // e.g. HKEY_LOCAL_MACHINE\Software\Brantix
};

// The data holds the raw bytes the caller set; for text that means UTF-16, low byte first,
// including any terminator. A null name from a caller is stored as the empty name.
struct Value {
    std::u16string name;
    DWORD type = 0;
    std::string data;
};

struct Key {
    std::u16string path;
    std::vector<Value> values;
};

struct Store {
    std::vector<Key> keys;
};

// Folds only characters up to 0xFF, the range FoldCase knows. The unsigned cast keeps a folded
// 0xE9 from turning into 0xFFE9.
char16_t Fold(char16_t c) { return c <= 0xFF ? static_cast<unsigned char>(port::FoldCase(static_cast<char>(c))) : c; }

bool SameText(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

// The suffix ".new" names the temporary file in the same folder as the real one, which keeps the
// rename in Save within one file system.
bool FilePath(char* out, size_t capacity, const char* suffix) {
    char dir[4096];
    if (!port::ConfigFolder(dir, sizeof dir)) return false;
    int n = std::snprintf(out, capacity, "%s/boardwise/registry.txt%s", dir, suffix);
    return n > 0 && static_cast<size_t>(n) < capacity;
}

// --- Escaping --------------------------------------------------------------

void Escape(const std::u16string& in, std::string* out) {
    // The longest escape, such as "%u20AC", takes six characters and a terminator. The percent
    // sign, quotes and brackets are escaped too because they delimit the file's syntax: a name
    // containing a quote is written with %22, so the parser can take the next quote as the closing
    // one.
    char buf[8];
    for (char16_t c : in) {
        if (c > 0xFF) {
            std::snprintf(buf, sizeof buf, "%%u%04X", static_cast<unsigned>(c));
            *out += buf;
        } else if (c < 0x20 || c > 0x7E || c == '%' || c == '"' || c == '[' || c == ']') {
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned>(c));
            *out += buf;
        } else {
            *out += static_cast<char>(c);
        }
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads exactly `digits` characters without a length check, so the caller must have made sure they
// exist. On failure `out` is untouched.
bool HexNumber(const char* s, int digits, unsigned* out) {
    unsigned v = 0;
    for (int i = 0; i < digits; ++i) {
        int d = HexDigit(s[i]);
        if (d < 0) return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    *out = v;
    return true;
}

// Reverses Escape. A percent sign without a complete escape behind it fails the whole text, and
// `out` may then hold the part decoded so far.
bool Unescape(const char* s, size_t n, std::u16string* out) {
    out->clear();
    for (size_t i = 0; i < n;) {
        if (s[i] != '%') {
            out->push_back(static_cast<unsigned char>(s[i++]));
            continue;
        }
        unsigned v;
        // The long form cannot be mistaken for the short one, since 'u' is no hex digit. "%u20AC"
        // becomes one character, and "%E9" becomes 0xE9.
        if (i + 6 <= n && s[i + 1] == 'u' && HexNumber(s + i + 2, 4, &v)) {
            out->push_back(static_cast<char16_t>(v));
            i += 6;
        } else if (i + 2 < n && HexNumber(s + i + 1, 2, &v)) {
            out->push_back(static_cast<char16_t>(v));
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

// A REG_SZ that is a proper terminated text is stored readably.
bool IsPlainText(const Value& v, std::u16string* text) {
    // Data of odd length or shorter than one terminator cannot be written as sz: without changing
    // it, so it goes out as hex.
    if (v.type != REG_SZ || v.data.size() < 2 || v.data.size() % 2) return false;
    text->clear();
    for (size_t i = 0; i + 1 < v.data.size(); i += 2) {
        char16_t c = static_cast<char16_t>(static_cast<unsigned char>(v.data[i]) |
                                           static_cast<unsigned char>(v.data[i + 1]) << 8);
        bool last = i + 2 == v.data.size();
        // A zero must come at the end and nowhere else. The bytes 41 00 00 00 give "A"; 41 00
        // alone lacks the terminator, and an inner zero would be hard to tell from the end.
        if ((c == 0) != last) return false;
        if (!last) text->push_back(c);
    }
    return true;
}

// --- Reading and writing the file -----------------------------------------

Key* FindKey(Store* store, const std::u16string& path) {
    for (Key& k : store->keys)
        if (SameText(k.path, path)) return &k;
    return nullptr;
}

Value* FindValue(Key* key, const std::u16string& name) {
    for (Value& v : key->values)
        if (SameText(v.name, name)) return &v;
    return nullptr;
}

void ParseValue(Key* key, const char* line, size_t n) {
    // "name"=type:data
    if (n < 2 || line[0] != '"') return;
    // Escape never writes a bare quote inside a name, so the first one found closes it.
    const char* close = static_cast<const char*>(std::memchr(line + 1, '"', n - 1));
    if (!close || close + 1 >= line + n || close[1] != '=') return;
    Value v;
    if (!Unescape(line + 1, static_cast<size_t>(close - line - 1), &v.name)) return;
    const char* p = close + 2;
    size_t rest = static_cast<size_t>(line + n - p);
    if (rest >= 3 && !std::strncmp(p, "sz:", 3)) {
        std::u16string text;
        if (!Unescape(p + 3, rest - 3, &text)) return;
        v.type = REG_SZ;
        for (char16_t c : text) {
            v.data.push_back(static_cast<char>(c & 0xFF));
            v.data.push_back(static_cast<char>(c >> 8));
        }
        // Puts back the terminator that IsPlainText left out, so "sz:" with nothing behind it
        // becomes two zero bytes.
        v.data.append(2, '\0');
    } else if (rest >= 4 && !std::strncmp(p, "hex(", 4)) {
        char* end = nullptr;
        unsigned long type = std::strtoul(p + 4, &end, 10);
        // strtoul knows nothing of the line's end, so the position is checked before end[0] and
        // end[1] are read. "hex(3):" with no bytes passes as an empty value.
        if (!end || end + 1 >= line + n || end[0] != ')' || end[1] != ':') return;
        v.type = static_cast<DWORD>(type);
        for (const char* h = end + 2; h < line + n; h += 2) {
            unsigned byte;
            // An odd digit count or a bad digit drops the whole value, never storing just its
            // first bytes.
            if (h + 1 >= line + n || !HexNumber(h, 2, &byte)) return;
            v.data.push_back(static_cast<char>(byte));
        }
    } else {
        return;
    }
    // When a name occurs twice under a key, the later line wins but keeps the earlier one's place.
    if (Value* old = FindValue(key, v.name))
        *old = v;
    else
        key->values.push_back(v);
}

// A file that cannot be opened gives an empty store, the same as a fresh account, and no error is
// reported.
void Load(Store* store) {
    store->keys.clear();
    char path[4096];
    if (!FilePath(path, sizeof path, "")) return;
    FILE* f = std::fopen(path, "rb");
    if (!f) return;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() < static_cast<size_t>(kMaxFileBytes))
        text.append(buf, n);
    std::fclose(f);
    // A file that reaches the limit is not parsed at all, since its last line might be cut.
    if (text.size() >= static_cast<size_t>(kMaxFileBytes)) return;

    Key* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        size_t len = end - pos;
        const char* line = text.data() + pos;
        if (len && line[len - 1] == '\r') --len;
        pos = end + 1;
        if (len >= 2 && line[0] == '[' && line[len - 1] == ']') {
            std::u16string keyPath;
            // Cleared first so that, after an unreadable key line, the values below it are skipped
            // instead of landing in the previous key.
            current = nullptr;
            if (!Unescape(line + 1, len - 2, &keyPath) || keyPath.empty()) continue;
            // A repeated key line continues the existing key, so its values merge.
            current = FindKey(store, keyPath);
            if (!current) {
                store->keys.push_back(Key{keyPath, {}});
                current = &store->keys.back();
            }
        } else if (current) {
            ParseValue(current, line, len);
        }
    }
}

// Writes out the complete store, so it must come from Load plus the change; anything absent from
// it disappears from the file. The heading line is skipped on reading because no key is open yet.
bool Save(const Store& store) {
    std::string out = "# Settings of boardwise, one value per line.\n";
    for (const Key& k : store.keys) {
        out += '[';
        Escape(k.path, &out);
        out += "]\n";
        for (const Value& v : k.values) {
            out += '"';
            Escape(v.name, &out);
            out += "\"=";
            std::u16string text;
            // Only text that ParseValue can rebuild byte for byte takes the readable form. A
            // REG_DWORD of 1 becomes hex(4):01000000.
            if (IsPlainText(v, &text)) {
                out += "sz:";
                Escape(text, &out);
            } else {
                char buf[32];
                std::snprintf(buf, sizeof buf, "hex(%u):", static_cast<unsigned>(v.type));
                out += buf;
                for (char c : v.data) {
                    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(c));
                    out += buf;
                }
            }
            out += '\n';
        }
    }
    char dir[4096], path[4096], tmp[4096];
    if (!port::ConfigFolder(dir, sizeof dir) || !FilePath(path, sizeof path, "") ||
        !FilePath(tmp, sizeof tmp, ".new"))
        return false;
    // The config folder and ours may be missing on a fresh account.
    for (char* p = dir + 1; *p; ++p) {
        // Cuts the path at each slash in turn to create the folders from the top down. The mkdir
        // results are ignored because existing folders are the normal case; a folder that is
        // really absent shows up when fopen fails.
        if (*p != '/') continue;
        *p = 0;
        mkdir(dir, 0755);
        *p = '/';
    }
    mkdir(dir, 0755);
    std::string own = std::string(dir) + "/boardwise";
    mkdir(own.c_str(), 0755);

    FILE* f = std::fopen(tmp, "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose comes first in the expression so that the file is closed even after a short write.
    // Its result counts because buffered bytes may fail only then.
    ok = std::fclose(f) == 0 && ok;
    // rename swaps the file in one step, so a reader sees the old contents or the new, not a
    // mixture. On failure the old file stays as it was.
    if (!ok || std::rename(tmp, path) != 0) {
        std::remove(tmp);
        return false;
    }
    return true;
}

// --- Key paths -------------------------------------------------------------

bool RootName(HKEY key, std::u16string* out) {
    if (key == HKEY_LOCAL_MACHINE) {
        *out = u"HKEY_LOCAL_MACHINE";
    } else if (key == HKEY_CURRENT_USER) {
        *out = u"HKEY_CURRENT_USER";
    } else {
        KeyHandle* h = static_cast<KeyHandle*>(key);
        if (!h || h->magic != port::kHandleKey) return false;
        *out = h->path;
    }
    return true;
}

// parent + "\" + sub, without empty parts.
bool FullPath(HKEY parent, LPCWSTR sub, std::u16string* out) {
    if (!RootName(parent, out)) return false;
    std::u16string part;
    for (const char16_t* p = sub ? sub : u"";; ++p) {
        // The terminator is handled like a separator so that the last part is added too. Leading,
        // doubled and trailing backslashes vanish: "\A\\B\" under a root gives root\A\B. A null
        // sub leaves the parent's path.
        if (*p == 0 || *p == '\\') {
            if (!part.empty()) *out += u"\\" + part;
            part.clear();
            if (!*p) break;
        } else {
            part.push_back(*p);
        }
    }
    return true;
}

HKEY MakeHandle(const std::u16string& path) {
    KeyHandle* h = new (std::nothrow) KeyHandle{port::kHandleKey, path};
    return h;
}

std::u16string NameOf(LPCWSTR name) { return name ? std::u16string(name) : std::u16string(); }

}  // namespace

namespace port {

// Frees a handle made by MakeHandle. False means that the value is no key handle, and nothing was
// freed.
bool CloseKeyHandle(HANDLE handle) {
    KeyHandle* h = static_cast<KeyHandle*>(handle);
    if (!h || h == INVALID_HANDLE_VALUE || h->magic != kHandleKey) return false;
    h->magic = 0;
    delete h;
    return true;
}

}  // namespace port

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR cls, DWORD options, DWORD desired,
                     void* security, HKEY* result, DWORD* disposition) {
    (void)reserved;
    (void)cls;
    (void)options;
    (void)desired;
    (void)security;
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::u16string path;
    if (!FullPath(key, subKey, &path)) return ERROR_INVALID_HANDLE;
    Store store;
    Load(&store);
    bool created = false;
    // Every key on the way exists afterwards, as the registry does it.
    for (size_t i = path.find('\\'); ; i = path.find('\\', i + 1)) {
        std::u16string prefix = i == std::u16string::npos ? path : path.substr(0, i);
        if (!FindKey(&store, prefix)) {
            store.keys.push_back(Key{prefix, {}});
            created = true;
        }
        if (i == std::u16string::npos) break;
    }
    // Opening a key whose path is complete writes nothing. When the save fails no handle is made,
    // and the result stays null.
    if (created && !Save(store)) return ERROR_ACCESS_DENIED;
    HKEY h = MakeHandle(path);
    if (!h) return ERROR_NOT_ENOUGH_MEMORY;
    *result = h;
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, DWORD desired, HKEY* result) {
    (void)options;
    (void)desired;
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::u16string path;
    if (!FullPath(key, subKey, &path)) return ERROR_INVALID_HANDLE;
    Store store;
    Load(&store);
    // Unlike RegCreateKeyExW, this adds nothing, and the parents need no entries of their own.
    if (!FindKey(&store, path)) return ERROR_FILE_NOT_FOUND;
    HKEY h = MakeHandle(path);
    if (!h) return ERROR_NOT_ENOUGH_MEMORY;
    *result = h;
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
    (void)reserved;
    std::u16string path;
    if (!FullPath(key, nullptr, &path)) return ERROR_INVALID_HANDLE;
    if (!data && size) return ERROR_INVALID_PARAMETER;
    Store store;
    Load(&store);
    Key* k = FindKey(&store, path);
    // The handle may outlive its key's entry in the file, as it holds just the path; the key is
    // then added again.
    if (!k) {
        store.keys.push_back(Key{path, {}});
        k = &store.keys.back();
    }
    Value v;
    v.name = NameOf(name);
    v.type = type;
    v.data.assign(reinterpret_cast<const char*>(data), size);
    if (Value* old = FindValue(k, v.name))
        *old = v;
    else
        k->values.push_back(v);
    return Save(store) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Also answers size queries: with null data it reports the byte count and succeeds. The type is
// filled in even when the buffer turns out too small.
LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size) {
    (void)reserved;
    std::u16string path;
    if (!FullPath(key, nullptr, &path)) return ERROR_INVALID_HANDLE;
    if (data && !size) return ERROR_INVALID_PARAMETER;
    Store store;
    Load(&store);
    Key* k = FindKey(&store, path);
    Value* v = k ? FindValue(k, NameOf(name)) : nullptr;
    if (!v) return ERROR_FILE_NOT_FOUND;
    if (type) *type = v->type;
    DWORD need = static_cast<DWORD>(v->data.size());
    if (!data) {
        if (size) *size = need;
        return ERROR_SUCCESS;
    }
    // Nothing is copied in part. For 8 stored bytes and a buffer of 4, size becomes 8, and the
    // caller can retry with enough room.
    if (*size < need) {
        *size = need;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, v->data.data(), need);
    *size = need;
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    // Roots were never allocated, so closing them does nothing; CloseKeyHandle would read them as
    // pointers.
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    return port::CloseKeyHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
