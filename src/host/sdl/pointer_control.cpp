/*
 * Passes SDL's mouse events to the pointer model and then brings the window into line with the
 * model's answers. Capture is followed through followCapture() and release(), which switch SDL's
 * relative mode and report the change back to the model. The desktop's pointer goes through
 * showSystemCursor(), whose flag remembers the last state asked for.
 */
#include "host/sdl/pointer_control.h"

namespace host::sdl {

// SDL numbers the middle button before the right one, the PC after it, so the numbers can't just
// be shifted. Other buttons give -1.
int PointerControl::pcButton(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

void PointerControl::followCapture(pc::Machine& machine)
{
    const bool wanted = model_.wantsCapture();
    // Acts only on a difference, so it can be called repeatedly without switching the mode again.
    if (wanted != model_.captured()) {
        SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
        model_.captureChanged(machine, wanted);
    }
}

void PointerControl::showSystemCursor(bool shown)
{
    if (shown != systemCursorShown_) {
        systemCursorShown_ = shown;
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    }
}

bool PointerControl::handle(const SDL_Event& event, pc::Machine& machine, const PictureGeometry& picture)
{
    // Set before the event is handled, so the model works with the present picture's size.
    model_.setPictureSize(picture.sourceWidth, picture.sourceHeight);
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        const PicturePoint at = picturePointAt(picture.rect, event.motion.x, event.motion.y);
        model_.motion(machine, event.motion.xrel, event.motion.yrel, at);
        if (model_.cursorShown()) {
            showSystemCursor(!at.over);
        }
        return false;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const PicturePoint at = picturePointAt(picture.rect, event.button.x, event.button.y);
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const bool changed = model_.button(machine, pcButton(event.button.button), down, at);
        if (model_.cursorShown()) {
            showSystemCursor(!at.over);
        }
        if (down) {
            // The press may have taken the pointer back.
            followCapture(machine);
        }
        return changed;
    }
    default: return false;
    }
}

void PointerControl::update(pc::Machine& machine, SDL_Window* window, const PictureGeometry& picture)
{
    if (!model_.update(machine, picture.sourceWidth, picture.sourceHeight)) {
        return;
    }
    followCapture(machine);
    if (!model_.cursorShown()) {
        // With no driver arrow on show, the desktop's pointer must come back even over the
        // picture.
        showSystemCursor(true);
        return;
    }
    // The arrow can appear without the mouse moving, so the position is asked for here. SDL gives
    // it relative to the window with mouse focus, hence the test for this window.
    if (model_.focused() && SDL_GetMouseFocus() == window) {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        const PicturePoint at = picturePointAt(picture.rect, x, y);
        model_.pointAt(machine, at);
        showSystemCursor(!at.over);
    }
}

void PointerControl::release(pc::Machine& machine)
{
    // Drops the capture without asking wantsCapture(), and does nothing when the pointer is
    // already free.
    if (model_.captured()) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        model_.captureChanged(machine, false);
    }
}

void PointerControl::focusChanged(pc::Machine& machine, bool focused)
{
    model_.focusChanged(machine, focused);
    // Coming back, the window waits for a click before it takes the pointer again.
    if (!focused) {
        followCapture(machine);
    }
}

}  // namespace host::sdl
