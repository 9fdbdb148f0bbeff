/*
 * Asks the X server for the window's size where SDL runs on X11, and SDL itself on other systems
 * or when that query fails.
 */
#include "host/sdl/drawable_size.h"

#include <SDL_syswm.h>

namespace host::sdl {

WindowSize drawableSize(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL reads this version to learn which layout of the struct the caller was built with.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        ::Window root = 0;
        int x = 0;
        int y = 0;
        unsigned width = 0;
        unsigned height = 0;
        unsigned border = 0;
        unsigned depth = 0;
        if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border,
                         &depth) != 0) {
            return {static_cast<int>(width), static_cast<int>(height)};
        }
    }
    WindowSize size;
    SDL_GetWindowSizeInPixels(window, &size.width, &size.height);
    return size;
}

}  // namespace host::sdl
