/*
 * Turns SDL controller events into the PC's mouse motion, mouse buttons and key presses. Each open
 * pad has its own mapping, which keeps the state of its stick, trigger and buttons. An event or a
 * change of focus first moves the mouse up to the present time, then changes the mappings, then
 * passes the buttons of the pads together to the mouse. The pads share one clock, lastUs_, so a
 * stretch of time is counted once for them all.
 */
#include "host/sdl/gamepad_input.h"

#include <algorithm>
#include <optional>

namespace host::sdl {

namespace {

// The range of Sint16 is lopsided: -32768 / 32767.0 lies just below -1, so the clamp brings it
// back to -1.0.
double axisShare(Sint16 value) { return std::clamp(value / 32767.0, -1.0, 1.0); }

// Back is left out: a pad that appears with it held has typed nothing.
constexpr SDL_GameControllerButton kHeldButtons[] = {SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
                                                     SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                     SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};

// Each entry of kHeldButtons needs a case here, as readState() uses the result without testing it.
std::optional<PadButton> padButton(int sdlButton)
{
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
    }
}

}  // namespace

GamepadInput::GamepadInput(const PadSettings& settings) : settings_(settings)
{
    // The face buttons by where they sit, whatever their labels say: south is the one nearest
    // the player on every make of pad.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // Remembered so that the destructor quits the subsystem only if this start succeeded.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

GamepadInput::~GamepadInput()
{
    // The controllers are closed while the subsystem they belong to still runs.
    for (const Pad& pad : pads_) {
        SDL_GameControllerClose(pad.controller);
    }
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool GamepadInput::isControllerEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: return true;
    default: return false;
    }
}

// The pointer leads into pads_, so adding or erasing a pad makes it invalid; use it at once and
// don't keep it.
GamepadInput::Pad* GamepadInput::find(SDL_JoystickID id)
{
    const auto found = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.id == id; });
    return found == pads_.end() ? nullptr : &*found;
}

void GamepadInput::open(int deviceIndex)
{
    // `deviceIndex` is a place in SDL's present device list, which shifts as devices come and go.
    // The later events name the pad by its instance ID, so that is what gets stored.
    if (SDL_IsGameController(deviceIndex) == SDL_FALSE) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts the opens of a controller, so this close undoes only the open just above and
    // leaves the listed pad usable.
    if (find(id) != nullptr) {
        SDL_GameControllerClose(controller);
        return;
    }
    pads_.push_back(Pad{controller, id, PadMapping(settings_)});
    // Without the focus a new pad starts with nothing held; focusChanged() reads it when the focus
    // returns.
    if (focused_) {
        readState(pads_.back());
    }
}

// A key that button() returns is dropped here, so a button found already held types nothing.
void GamepadInput::readState(Pad& pad)
{
    SDL_GameController* controller = pad.controller;
    pad.mapping.stickX(axisShare(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX)));
    pad.mapping.stickY(axisShare(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY)));
    pad.mapping.rightTrigger(axisShare(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
    for (const SDL_GameControllerButton button : kHeldButtons) {
        pad.mapping.button(*padButton(button), SDL_GameControllerGetButton(controller, button) != 0);
    }
}

// A mouse button held on two pads stays down until both let go: masks 1 and 1 join to 1, and still
// give 1 when one pad drops to 0. With no pads the mask is 0.
bool GamepadInput::updateButtons(pc::Machine& machine, MouseButtons& buttons)
{
    unsigned held = 0;
    for (const Pad& pad : pads_) {
        held |= pad.mapping.mouseButtons();
    }
    return buttons.hold(machine, ButtonDevice::Pads, held);
}

void GamepadInput::advanceTo(pc::Machine& machine, uint64_t nowUs)
{
    // A time before lastUs_ counts as no time, where the unsigned subtraction would wrap to a huge
    // step. With lastUs_ at 5000, a call at 4000 moves nothing and leaves 5000 standing, and one
    // at 6000 then counts 1000.
    const uint64_t elapsed = nowUs > lastUs_ ? nowUs - lastUs_ : 0;
    lastUs_ = std::max(lastUs_, nowUs);
    Mickeys motion;
    for (Pad& pad : pads_) {
        const Mickeys step = pad.mapping.advance(elapsed);
        motion.dx += step.dx;
        motion.dy += step.dy;
    }
    // The steps are summed first, so pads pulling equally in opposite directions send no motion.
    if (motion != Mickeys{}) {
        machine.moveMouse(motion.dx, motion.dy);
    }
}

bool GamepadInput::moving() const
{
    return std::any_of(pads_.begin(), pads_.end(), [](const Pad& pad) { return pad.mapping.moving(); });
}

bool GamepadInput::handle(const SDL_Event& event, pc::Machine& machine, MouseButtons& buttons, uint64_t nowUs)
{
    // Time up to the event belongs to the old tilt, so it is spent before the event changes any
    // mapping.
    advanceTo(machine, nowUs);
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: open(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // Here `which` is the instance ID, while for an added device it is the device index. The
        // controller is closed before erase() overwrites its entry.
        if (Pad* pad = find(event.cdevice.which)) {
            SDL_GameControllerClose(pad->controller);
            pads_.erase(pads_.begin() + (pad - pads_.data()));
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = find(event.caxis.which)) {
            const double share = axisShare(event.caxis.value);
            switch (event.caxis.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX: pad->mapping.stickX(share); break;
            case SDL_CONTROLLER_AXIS_LEFTY: pad->mapping.stickY(share); break;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: pad->mapping.rightTrigger(share); break;
            default: break;
            }
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Pad* pad = find(event.cbutton.which);
        const auto button = padButton(event.cbutton.button);
        if (pad == nullptr || !button) {
            break;
        }
        // Releases go through button() too, as it also records whether the button is held.
        if (const auto key = pad->mapping.button(*button, event.type == SDL_CONTROLLERBUTTONDOWN)) {
            machine.pressKey(*key);
        }
        break;
    }
    default: break;
    }
    // Runs after every event, so an unplugged pad's buttons are let go here: its mapping is no
    // longer in the list to add to the mask.
    return updateButtons(machine, buttons);
}

void GamepadInput::focusChanged(pc::Machine& machine, MouseButtons& buttons, bool focused, uint64_t nowUs)
{
    // The motion due so far is sent with the old state, before releaseAll() or a fresh reading
    // replaces it.
    advanceTo(machine, nowUs);
    focused_ = focused;
    for (Pad& pad : pads_) {
        if (focused) {
            readState(pad);
        } else {
            pad.mapping.releaseAll();
        }
    }
    updateButtons(machine, buttons);
}

}  // namespace host::sdl
