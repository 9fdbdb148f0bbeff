// The desktop's game controllers as the PC's mouse and Esc key, through the shared pad
// mapping. Controllers come and go while the program runs: each is opened when it appears and
// let go of when it goes, and what it held (a button, a tilted stick) is let go with it, so a
// pad unplugged mid-game stops firing and moving and changes nothing else. Every pad counts
// at once, as two mice on one driver do.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "host/common/mouse_buttons.h"
#include "host/common/pad_mapping.h"
#include "pc/machine.h"

namespace host::sdl {

class GamepadInput {
public:
    // Starts SDL's game controller support; without it the program runs on without pads.
    explicit GamepadInput(const PadSettings& settings);
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    static bool isControllerEvent(const SDL_Event& event);
    // Takes a controller event at PC time `nowUs`. Returns true when a mouse button went down
    // or up for the driver: the program must get the chance to see that before the next event.
    bool handle(const SDL_Event& event, pc::Machine& machine, MouseButtons& buttons, uint64_t nowUs);
    // Sends the motion of the pads since the last call, up to PC time `nowUs`.
    void advanceTo(pc::Machine& machine, uint64_t nowUs);
    // Whether some pad moves the mouse as time passes.
    bool moving() const;
    // Without the window's focus SDL passes no pad events on, so nothing may stay held; with
    // it back, the pads count as they are held then.
    void focusChanged(pc::Machine& machine, MouseButtons& buttons, bool focused, uint64_t nowUs);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        PadMapping mapping;
    };

    Pad* find(SDL_JoystickID id);
    void open(int deviceIndex);
    // Reads everything the pad holds now into its mapping.
    static void readState(Pad& pad);
    bool updateButtons(pc::Machine& machine, MouseButtons& buttons);

    PadSettings settings_;
    bool started_ = false;
    bool focused_ = true;
    uint64_t lastUs_ = 0;
    std::vector<Pad> pads_;
};

}  // namespace host::sdl
