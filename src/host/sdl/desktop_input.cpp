/*
 * Routes each SDL event to the keys, the pointer or the game pads, and tells the window's loop
 * when it must next wake. Pointer and pads share mouseButtons_, and a button change from either is
 * noted in buttonPace_. That pace then decides, through heldUntilUs, how long the next event that
 * may change a button has to wait, and deadline brings the wake-up forward to that moment.
 */
#include "host/sdl/desktop_input.h"

#include <algorithm>

namespace host::sdl {

// pointer_ is constructed with mouseButtons_, so that member must stay declared before it.
DesktopInput::DesktopInput(const Options& options, const Window& window)
    : window_(window), pointer_(options.sensitivity, mouseButtons_), pads_(options.pad)
{
}

void DesktopInput::focusChanged(pc::Machine& machine, bool focused, uint64_t nowUs)
{
    pointer_.focusChanged(machine, focused);
    pads_.focusChanged(machine, mouseButtons_, focused, nowUs);
    // Keys are let go only on losing the focus; the pointer and the pads are told of both changes.
    if (!focused) keys_.releaseAll();
}

TakenEvent DesktopInput::take(const SDL_Event& event, pc::Machine& machine, uint64_t nowUs)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focusChanged(machine, true, nowUs);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusChanged(machine, false, nowUs);
        return {};
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: {
        const WindowKey key = keys_.handle(event, machine, nowUs);
        // The key that frees the pointer is dealt with here, and the caller is told of no key.
        if (key != WindowKey::ReleasePointer) return {key};
        pointer_.release(machine);
        return {};
    }
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return buttonsChanged(pointer_.handle(event, machine, window_.geometry()), nowUs);
    default:
        if (GamepadInput::isControllerEvent(event)) {
            return buttonsChanged(pads_.handle(event, machine, mouseButtons_, nowUs), nowUs);
        }
        return {};
    }
}

TakenEvent DesktopInput::buttonsChanged(bool changed, uint64_t nowUs)
{
    if (changed) buttonPace_.changed(nowUs);
    return {WindowKey::None, changed};
}

// Errs on the side of yes: any motion of the right trigger counts, even one that presses nothing.
bool DesktopInput::mayChangeButtons(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: return true;
    case SDL_CONTROLLERAXISMOTION: return event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    default: return false;
    }
}

std::optional<uint64_t> DesktopInput::buttonsSteadyUntilUs(uint64_t nowUs) const
{
    return buttonPace_.steadyUntilUs(nowUs);
}

std::optional<uint64_t> DesktopInput::heldUntilUs(const SDL_Event& event, uint64_t nowUs) const
{
    // No value means that the event may be taken now.
    return mayChangeButtons(event) ? buttonsSteadyUntilUs(nowUs) : std::nullopt;
}

void DesktopInput::beforeEvents(pc::Machine& machine, uint64_t nowUs) { pads_.advanceTo(machine, nowUs); }

void DesktopInput::afterEvents(pc::Machine& machine, uint64_t nowUs)
{
    keys_.deliverRepeats(machine, nowUs);
    pointer_.update(machine, window_.handle(), window_.geometry());
}

uint64_t DesktopInput::deadline(uint64_t nowUs, uint64_t hostUs) const
{
    uint64_t atUs = hostUs;
    // A repeat already due is left out, so it cannot set a deadline in the past; afterEvents
    // delivers it.
    if (const auto repeat = keys_.nextRepeatUs(); repeat && *repeat > nowUs) atUs = std::min(atUs, *repeat);
    // A change of the buttons kept back is taken as soon as it may be.
    if (const auto steady = buttonsSteadyUntilUs(nowUs)) atUs = std::min(atUs, *steady);
    return atUs;
}

IdleWait DesktopInput::idleWait(uint64_t nowUs, uint64_t stepUs) const
{
    // Pads in motion need a wake-up each step; otherwise only a key repeat ends the wait by time.
    uint64_t untilUs = pads_.moving() ? nowUs + stepUs : IdleWait::kNever;
    if (const auto repeat = keys_.nextRepeatUs(); repeat) {
        // An overdue repeat ends the wait at once: due at 900 with now at 1000 gives 1000.
        untilUs = std::min(untilUs, std::max(*repeat, nowUs));
    }
    return {untilUs, true};
}

// Delivers the key repeats up to `atUs` and goes on from there.
uint64_t DesktopInput::resume(pc::Machine& machine, uint64_t, uint64_t atUs)
{
    keys_.deliverRepeats(machine, atUs);
    return atUs;
}

}  // namespace host::sdl
