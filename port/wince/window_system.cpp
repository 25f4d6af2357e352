// System parameters, icons and cursors, and the program resources that the
// build compiles into the executable.
#include "port/device/device.h"
#include "port/wince/wince.h"

#include <cstring>

namespace {

constexpr size_t kMaxOem = 128;
const char16_t kDefaultOem[] = u"Linux Desktop";
char16_t g_oem[kMaxOem];
bool g_customOem = false;

constexpr int kMaxResources = 8;
struct Resource {
    bool used;
    WORD id;
    // Only the pointer is kept, so the registered bytes must stay valid for as long as the entry
    // is in use.
    const void* data;
    DWORD size;
};
Resource g_resources[kMaxResources];

// Icons and cursors are never drawn; any non-null token will do.
char g_iconToken;
char g_cursorToken;

// A handle is the address of a slot in g_resources. Matching it against the table first means that
// nothing is read through an unknown pointer, and a slot no longer in use yields null.
Resource* AsResource(void* h) {
    for (Resource& r : g_resources)
        if (&r == h && r.used) return &r;
    return nullptr;
}

}  // namespace

BOOL SystemParametersInfoW(UINT action, UINT param, void* data, UINT winIni) {
    (void)winIni;
    if (action != SPI_GETOEMINFO || !data || param < sizeof(char16_t)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const char16_t* text = g_customOem ? g_oem : kDefaultOem;
    size_t n = 0;
    while (text[n]) ++n;
    // param counts bytes, the text counts 16-bit units. The default text has 13 characters plus a
    // terminator and needs 28 bytes; 27 bytes give a capacity of 13, and the call fails without
    // writing anything.
    size_t capacity = param / sizeof(char16_t);
    if (n + 1 > capacity) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, text, (n + 1) * sizeof(char16_t));
    return TRUE;
}

void HeadlessSetOemInfo(const char16_t* text) {
    // Null brings the default text back.
    g_customOem = text != nullptr;
    if (!text) return;
    size_t n = 0;
    // Stops at 127 characters, which leaves the last element for the terminator; longer text is
    // cut.
    for (; text[n] && n + 1 < kMaxOem; ++n) g_oem[n] = text[n];
    g_oem[n] = 0;
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    (void)instance;
    (void)name;
    return &g_iconToken;
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    (void)instance;
    (void)name;
    return &g_cursorToken;
}

bool PortRegisterResource(WORD id, const void* data, DWORD size) {
    for (Resource& r : g_resources)
        if (r.used && r.id == id) {
            // A known id is updated in its own slot, so handles already given out see the new
            // data; null data frees the slot instead.
            r.used = data != nullptr;
            r.data = data;
            r.size = size;
            return true;
        }
    // Removing an id that is not registered counts as success and must not take up a slot.
    if (!data) return true;
    for (Resource& r : g_resources) {
        if (r.used) continue;
        r = Resource{true, id, data, size};
        return true;
    }
    return false;
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    (void)module;
    // The number travels in the pointer value itself. Anything above 0xFFFF would be a real string
    // pointer and is refused below.
    uintptr_t id = reinterpret_cast<uintptr_t>(name);
    // Only numbered RCDATA resources exist.
    if (type != RT_RCDATA || id > 0xFFFF) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    for (Resource& r : g_resources)
        if (r.used && r.id == id) return &r;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    (void)module;
    // Hands back the slot address that FindResourceW gave, so LockResource can look it up again;
    // nothing is copied.
    return AsResource(resource);
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    (void)module;
    Resource* r = AsResource(resource);
    return r ? r->size : 0;
}

void* LockResource(HGLOBAL data) {
    Resource* r = AsResource(data);
    // The bytes were registered as const, so callers must not write through the result.
    return r ? const_cast<void*>(r->data) : nullptr;
}
