#include "host/sdl/pointer_control.h"

#include <cmath>

namespace host::sdl {

int PointerControl::pcButton(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

void PointerControl::setCaptured(bool captured)
{
    if (captured == captured_) {
        return;
    }
    captured_ = captured;
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    restX_ = 0.0;
    restY_ = 0.0;
}

void PointerControl::pointAt(pc::Machine& machine, const PictureGeometry& picture, int x, int y)
{
    const bool over = contains(picture.rect, x, y);
    if (over == systemCursorShown_) {
        systemCursorShown_ = !over;
        SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
    }
    const SourcePixel pixel = sourcePixelAt(picture.rect, picture.sourceWidth, picture.sourceHeight, x, y);
    machine.pointMouseAt(pixel.x, pixel.y);
}

void PointerControl::releaseButtons(pc::Machine& machine)
{
    buttonsDown_ = 0;
    buttons_.hold(machine, ButtonDevice::Pointer, buttonsDown_);
}

bool PointerControl::handle(const SDL_Event& event, pc::Machine& machine, const PictureGeometry& picture)
{
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (captured_) {
            restX_ += event.motion.xrel * sensitivity_;
            restY_ += event.motion.yrel * sensitivity_;
            const double dx = std::trunc(restX_);
            const double dy = std::trunc(restY_);
            restX_ -= dx;
            restY_ -= dy;
            if (dx != 0.0 || dy != 0.0) {
                machine.moveMouse(static_cast<int>(dx), static_cast<int>(dy));
            }
        } else if (cursorShown_) {
            pointAt(machine, picture, event.motion.x, event.motion.y);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = pcButton(event.button.button);
        if (button < 0) {
            return false;
        }
        const unsigned bit = 1u << button;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (!down && (swallowedButtons_ & bit) != 0) {
            swallowedButtons_ &= ~bit;
            return false;
        }
        if (down && !cursorShown_ && !captured_) {
            // The click that takes the pointer back is the window's.
            releasedByUser_ = false;
            swallowedButtons_ |= bit;
            setCaptured(wantsCapture());
            return false;
        }
        if (cursorShown_) {
            pointAt(machine, picture, event.button.x, event.button.y);
        }
        if (down) {
            buttonsDown_ |= bit;
        } else {
            buttonsDown_ &= ~bit;
        }
        buttons_.hold(machine, ButtonDevice::Pointer, buttonsDown_);
        return true;
    }
    default: break;
    }
    return false;
}

void PointerControl::update(pc::Machine& machine, SDL_Window* window, const PictureGeometry& picture)
{
    const bool shown = machine.mouse().cursorShown();
    if (shown != cursorShown_) {
        cursorShown_ = shown;
        if (!shown) {
            // Every game takes the pointer anew, whatever happened in the one before.
            releasedByUser_ = false;
        }
        setCaptured(wantsCapture());
        if (shown && focused_) {
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            if (SDL_GetMouseFocus() == window) {
                pointAt(machine, picture, x, y);
            }
        }
        if (!shown && !systemCursorShown_) {
            systemCursorShown_ = true;
            SDL_ShowCursor(SDL_ENABLE);
        }
    }
}

void PointerControl::release(pc::Machine& machine)
{
    if (!captured_) {
        return;
    }
    releasedByUser_ = true;
    setCaptured(false);
    releaseButtons(machine);
}

void PointerControl::focusChanged(pc::Machine& machine, bool focused)
{
    focused_ = focused;
    if (!focused) {
        releasedByUser_ = true;
        setCaptured(false);
        releaseButtons(machine);
        swallowedButtons_ = 0;
    }
}

}  // namespace host::sdl
