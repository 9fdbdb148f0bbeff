// The size of what the window really shows, from the display server itself. SDL reports the
// size it asked for: on an X server without a window manager a full-screen request is never
// granted, yet SDL takes the window for the desktop's size and would lay the picture out for
// a drawable the window does not have.
#pragma once

#include <SDL.h>

#include "host/common/settings.h"

namespace host::sdl {

WindowSize drawableSize(SDL_Window* window);

}  // namespace host::sdl
