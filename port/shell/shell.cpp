// Full-screen calls only remember what was asked (the desktop window has no
// task bar to hide); storage cards exist only when a headless test names
// some.
#include "port/shell/shell.h"

#include "port/device/device.h"

#include <cstring>

namespace {

// Limits both the cards and the enumerations open at one time.
constexpr int kMaxCards = 4;
constexpr uint32_t kCardEnumMagic = 0x43415244u;  // "CARD"

DWORD g_fullScreenState = 0;
char16_t g_cards[kMaxCards][MAX_PATH];
int g_cardCount = 0;

struct CardEnum {
    // Equals kCardEnumMagic while the slot is in use; any other value marks it free. The handle
    // given out is the slot's address.
    uint32_t magic;
    int next;
};
CardEnum g_enums[kMaxCards];
int g_openEnums = 0;

bool Fill(int index, WIN32_FIND_DATAW* data) {
    // `index` may equal g_cardCount, which is how an enumeration finds its end. Outside headless
    // mode there are no cards, even if names were set.
    if (index >= g_cardCount || !DeviceIsHeadless()) return false;
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    std::memcpy(data->cFileName, g_cards[index], sizeof data->cFileName);
    return true;
}

CardEnum* AsEnum(HANDLE h) {
    // Compares addresses without reading through `h`, so a null or foreign handle just finds no
    // slot.
    for (CardEnum& e : g_enums)
        if (&e == h && e.magic == kCardEnumMagic) return &e;
    return nullptr;
}

}  // namespace

BOOL SHFullScreen(HWND window, DWORD state) {
    if (!window) return FALSE;
    g_fullScreenState = state;
    return TRUE;
}

HANDLE FindFirstFlashCard(WIN32_FIND_DATAW* data) {
    if (!data || !Fill(0, data)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return INVALID_HANDLE_VALUE;
    }
    for (CardEnum& e : g_enums) {
        if (e.magic == kCardEnumMagic) continue;
        e.magic = kCardEnumMagic;
        // Card 0 is already in `data`, so the next call continues with card 1.
        e.next = 1;
        ++g_openEnums;
        return &e;
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
}

BOOL FindNextFlashCard(HANDLE find, WIN32_FIND_DATAW* data) {
    CardEnum* e = AsEnum(find);
    if (!e || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!Fill(e->next, data)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    // Moves on only after a success, so calls past the end keep failing. With two cards, the first
    // FindNextFlashCard returns card 1 and the second reports ERROR_NO_MORE_FILES.
    ++e->next;
    return TRUE;
}

BOOL FindCloseFlashCard(HANDLE find) {
    CardEnum* e = AsEnum(find);
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Frees the slot for reuse and makes a second close fail, which keeps g_openEnums from being
    // lowered twice.
    e->magic = 0;
    --g_openEnums;
    return TRUE;
}

DWORD SHPortFullScreenState() { return g_fullScreenState; }

void SHPortSetStorageCards(const char16_t* const* names, int count) {
    g_cardCount = 0;
    for (int i = 0; i < count && i < kMaxCards; ++i) {
        size_t n = 0;
        // Leaves room for the final zero, so longer names are cut to MAX_PATH - 1 characters.
        // Names beyond the fourth are ignored.
        for (; names[i][n] && n + 1 < MAX_PATH; ++n) g_cards[i][n] = names[i][n];
        g_cards[i][n] = 0;
        ++g_cardCount;
    }
}

int SHPortOpenCardEnumerations() { return g_openEnums; }
