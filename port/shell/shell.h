// Our stand-in for the handheld shell: full-screen control and the
// storage-card enumeration. A desktop has no storage cards.
#pragma once

#include "port/wince/wince.h"

// SHFullScreen state bits.
#define SHFS_SHOWTASKBAR 0x0001u
#define SHFS_HIDETASKBAR 0x0002u
#define SHFS_SHOWSIPBUTTON 0x0004u
#define SHFS_HIDESIPBUTTON 0x0008u
#define SHFS_SHOWSTARTICON 0x0010u
#define SHFS_HIDESTARTICON 0x0020u

BOOL SHFullScreen(HWND window, DWORD state);

// The first storage card's folder name (in cFileName), or
// INVALID_HANDLE_VALUE when there is none. Close the handle with
// FindCloseFlashCard.
HANDLE FindFirstFlashCard(WIN32_FIND_DATAW* data);
BOOL FindNextFlashCard(HANDLE find, WIN32_FIND_DATAW* data);
BOOL FindCloseFlashCard(HANDLE find);

// Stand-in extras.

// The last state given to SHFullScreen (0 before the first call).
DWORD SHPortFullScreenState();
// Headless only: the storage cards' folder names (count 0: none). The names
// are copied.
void SHPortSetStorageCards(const char16_t* const* names, int count);
// Enumeration handles still open.
int SHPortOpenCardEnumerations();
