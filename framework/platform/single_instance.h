// Only one copy of the game runs; fatal conditions are shown in a box.
// Nothing here allocates through the game's pool: the memory manager calls
// CheckSingleInstance on every allocation and must never be re-entered.
#pragma once

#include "port/wince/wince.h"

// The application GUID in its 38-character registry form, e.g.
// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}". It names the mutex, the
// "are you me" message and the window classes.
const char* ApplicationGuid();

// True when another instance runs (it has then been asked to come to the front).
bool CheckSingleInstance();

// The number of the "are you me" message ("UWM_ARE_YOU_ME-" + GUID).
UINT RegisterAreYouMeMessage();

// A message box without owner, caption "Unfortunate Error", OK only.
void ShowErrorBox(const char16_t* text);
