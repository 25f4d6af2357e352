// The SDL window that shows the frame, for other parts of the SDL device.
#pragma once

#include <SDL.h>

// Null before the window exists and after it is destroyed.
SDL_Window* SdlMainWindow();
