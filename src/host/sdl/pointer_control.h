// The desktop's pointer as the PC's mouse, by the rules of host::PointerModel: this part turns
// SDL's events into the model's calls and does what the model asks of the window (the
// relative mouse mode while the pointer is captured, the desktop's pointer hidden over the
// picture while the driver draws its own arrow). Ctrl+F10 or losing the focus lets the
// pointer go; a click in the window takes it back.
#pragma once

#include <SDL.h>

#include "host/common/mouse_buttons.h"
#include "host/common/pointer_model.h"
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
    PointerControl(double sensitivity, MouseButtons& buttons) : model_(sensitivity, buttons, PointerStart::LetGo) {}

    // Returns true when a button went down or up for the driver: the program must get the
    // chance to see that before the next event, or a quick click would come and go unseen.
    bool handle(const SDL_Event& event, pc::Machine& machine, const PictureGeometry& picture);
    // Follows the driver's cursor being shown or hidden and the window's focus.
    void update(pc::Machine& machine, SDL_Window* window, const PictureGeometry& picture);
    // Ctrl+F10.
    void release(pc::Machine& machine);
    void focusChanged(pc::Machine& machine, bool focused);
    // A game wants the pointer and the window does not hold it: a click takes it and no more.
    bool clickTakesPointer() const { return model_.wantsLock() && !model_.captured(); }

private:
    // Takes or drops the relative mode as the model wants it.
    void followCapture(pc::Machine& machine);
    // While the driver draws its arrow, the desktop's pointer shows only off the picture.
    void showSystemCursor(bool shown);
    static int pcButton(Uint8 sdlButton);

    PointerModel model_;
    bool systemCursorShown_ = true;
};

}  // namespace host::sdl
