#include "host/sdl/window_icon.h"

namespace host::sdl {

void setWindowIcon(SDL_Window* window)
{
    // SDL copies the pixels; the surface only lends them.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(kWindowIconRgba), kWindowIconSize,
                                           kWindowIconSize, 32, kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace host::sdl
