// A real message box, over the game's window when there is one; false when
// SDL cannot show one (no display).
#include <SDL.h>

#include "port/device/sdl/sdl_window.h"

bool SdlShowMessageBox(const char* caption, const char* text, bool error) {
    Uint32 flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    return SDL_ShowSimpleMessageBox(flags, caption ? caption : "", text ? text : "",
                                    SdlMainWindow()) == 0;
}
