// Only one copy of the game runs; fatal conditions are shown in a box.
// Nothing here allocates through the game's pool: the memory manager calls
// CheckSingleInstance on every allocation and must never be re-entered.
#pragma once

#include "port/wince/wince.h"

// The application GUID in its 38-character registry form, e.g.
// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}". It names the mutex, the
// "are you me" message and the window classes.
const char* ApplicationGuid();

// For tools that run game code: an instance id of the process's own,
// derived from its process id, in place of the game's GUID. Effective only
// before the first check (false afterwards).
bool UseOwnInstanceId();

// True when another instance runs (it has then been asked to come to the
// front, and standard error says that this copy steps aside).
bool CheckSingleInstance();

// The number of the "are you me" message ("UWM_ARE_YOU_ME-" + GUID).
UINT RegisterAreYouMeMessage();

// A message box without owner, caption "Unfortunate Error", OK only.
void ShowErrorBox(const char16_t* text);
