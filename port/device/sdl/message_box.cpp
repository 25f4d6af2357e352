// A real message box; false when SDL cannot show one (no display).
#include <SDL.h>

bool SdlShowMessageBox(const char* caption, const char* text, bool error) {
    Uint32 flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    return SDL_ShowSimpleMessageBox(flags, caption ? caption : "", text ? text : "", nullptr) == 0;
}
