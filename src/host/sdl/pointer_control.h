// The desktop's pointer as the PC's mouse.
//
// While the driver's cursor is hidden (a game runs) the window captures the pointer and its
// motion reaches the driver as mickeys, scaled by the sensitivity, so the game's own ratio
// and ranges act as on the PC. Ctrl+F10 or losing focus releases it; a click in the window
// takes it again (that click is the window's, not the game's). While the driver shows its
// cursor (the menu, the options screen) the pointer is not captured: the driver's arrow is
// put wherever the desktop pointer is over the picture, so the first click already lands
// where the player sees the pointer, and the desktop's own pointer is hidden over it.
#pragma once

#include <SDL.h>

#include "host/common/mouse_buttons.h"
#include "host/sdl/picture_layout.h"
#include "pc/machine.h"

namespace host::sdl {

// Where the picture is in the window and how many pixels it has.
struct PictureGeometry {
    Rect rect;
    int sourceWidth = 320;
    int sourceHeight = 200;
};

class PointerControl {
public:
    PointerControl(double sensitivity, MouseButtons& buttons) : sensitivity_(sensitivity), buttons_(buttons) {}

    // Returns true when a button went down or up for the driver: the program must get the
    // chance to see that before the next event, or a quick click would come and go unseen.
    bool handle(const SDL_Event& event, pc::Machine& machine, const PictureGeometry& picture);
    // Follows the driver's cursor being shown or hidden and the window's focus.
    void update(pc::Machine& machine, SDL_Window* window, const PictureGeometry& picture);
    // Ctrl+F10.
    void release(pc::Machine& machine);
    void focusChanged(pc::Machine& machine, bool focused);

private:
    bool wantsCapture() const { return !cursorShown_ && focused_ && !releasedByUser_; }
    void setCaptured(bool captured);
    void pointAt(pc::Machine& machine, const PictureGeometry& picture, int x, int y);
    void releaseButtons(pc::Machine& machine);
    static int pcButton(Uint8 sdlButton);

    double sensitivity_ = 1.0;
    MouseButtons& buttons_;
    bool cursorShown_ = false;
    bool focused_ = true;
    bool releasedByUser_ = false;
    bool captured_ = false;
    bool systemCursorShown_ = true;
    unsigned swallowedButtons_ = 0;  // buttons whose press took the pointer back
    unsigned buttonsDown_ = 0;       // as the mouse holds them
    double restX_ = 0.0;             // the fractions of mickeys not sent yet
    double restY_ = 0.0;
};

}  // namespace host::sdl
