// The window's icon, the same art as the desktop's icons: drawn by the build's icon
// generator into a source of its own.
#pragma once

#include <SDL.h>

namespace host::sdl {

extern const int kWindowIconSize;
extern const unsigned char kWindowIconRgba[];  // kWindowIconSize squared RGBA pixels

void setWindowIcon(SDL_Window* window);

}  // namespace host::sdl
