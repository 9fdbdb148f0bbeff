// The desktop's input to the PC in play: its keys as the PC's keyboard, its pointer and game
// pads as the PC's mouse. Game pads move the mouse by the PC time that passed at each
// deadline and at each of their events; losing the window's focus lets go of everything held.
// A button's change that follows the one before sooner than a mouse report waits in the
// window's queue until then (see host::MouseButtons), so that a click whose press and release
// the desktop hands over together is seen down by a program that polls its click regions in turn.
#pragma once

#include "host/common/mouse_buttons.h"
#include "host/sdl/command_line.h"
#include "host/sdl/gamepad_input.h"
#include "host/sdl/input_source.h"
#include "host/sdl/key_input.h"
#include "host/sdl/pointer_control.h"
#include "host/sdl/window.h"

namespace host::sdl {

class DesktopInput final : public InputSource {
public:
    DesktopInput(const Options& options, const Window& window);

    TakenEvent take(const SDL_Event& event, pc::Machine& machine, uint64_t nowUs) override;
    std::optional<uint64_t> heldUntilUs(const SDL_Event& event, uint64_t nowUs) const override;
    std::optional<uint64_t> buttonsSteadyUntilUs(uint64_t nowUs) const override;
    void beforeEvents(pc::Machine& machine, uint64_t nowUs) override;
    void afterEvents(pc::Machine& machine, uint64_t nowUs) override;
    uint64_t deadline(uint64_t nowUs, uint64_t hostUs) const override;
    IdleWait idleWait(uint64_t nowUs, uint64_t stepUs) const override;
    uint64_t resume(pc::Machine& machine, uint64_t nowUs, uint64_t atUs) override;
    bool catchingUp(uint64_t) const override { return false; }
    bool clickTakesPointer() const override { return pointer_.clickTakesPointer(); }

private:
    // Whether `event` may press or let go of a mouse button for the driver.
    static bool mayChangeButtons(const SDL_Event& event);
    // What the pointer or a pad did: `changed`, a button went down or up for the driver at PC
    // time `nowUs`, which the program must see before the next event.
    TakenEvent buttonsChanged(bool changed, uint64_t nowUs);
    void focusChanged(pc::Machine& machine, bool focused, uint64_t nowUs);

    const Window& window_;
    KeyInput keys_;
    MouseButtons mouseButtons_;
    PointerControl pointer_;
    GamepadInput pads_;
    ButtonPace buttonPace_;
};

}  // namespace host::sdl
