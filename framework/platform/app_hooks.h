// The calls from the shell up into the game: the application root implements
// them and registers them before WinMain runs. Without them the shell still
// runs its frames, with nothing to tick and nobody to receive input.
#pragma once

class Display;
class Platform;
class SoundSystemRef;
class Widget;

// What WinMain builds on its stack and hands to the root.
struct ShellContext {
    Platform* pPlatform;
    Display* pDisplay;
    SoundSystemRef* pSoundSystem;
};

struct AppHooks {
    // Creates the root on its first call (after the pack and the button
    // skins); the root owns itself and is destroyed by an exit handler.
    Widget* (*pfnInstance)(ShellContext* context);
    // Whether a close from outside may go through; null: never.
    bool (*pfnCanClose)();
    // The immediate save that precedes such a close; null: nothing.
    void (*pfnSaveNow)();
    // The desktop window's close button: the game's own quit question.
    void (*pfnCloseButton)();
};

// Copies the hooks; null forgets them.
void RegisterAppHooks(const AppHooks* hooks);
// The registered hooks (all null when none are).
const AppHooks& GetAppHooks();
