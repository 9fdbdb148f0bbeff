/*
 * Keeps one mapping per connected pad and feeds the machine from them as PC time passes. Each
 * report or departure first sends the motion earned so far, then changes the pad's state, and last
 * recomputes the mouse buttons held over all pads. Motion from several pads is added into one
 * mouse move, and all of them share one time mark.
 */
#include "host/web/page_gamepads.h"

#include <algorithm>

namespace host::web {

namespace {

struct ButtonBit {
    unsigned bit;
    PadButton button;
};

constexpr ButtonBit kButtons[] = {
    {PadState::kSouth, PadButton::South},     {PadState::kEast, PadButton::East},
    {PadState::kBack, PadButton::Back},       {PadState::kUp, PadButton::DpadUp},
    {PadState::kDown, PadButton::DpadDown},   {PadState::kLeft, PadButton::DpadLeft},
    {PadState::kRight, PadButton::DpadRight},
};

}  // namespace

void PageGamepads::advanceTo(pc::Machine& machine, uint64_t nowUs)
{
    // A time at or before the last one counts as no time passed; the unsigned subtraction would
    // otherwise wrap to a huge step. The mark itself never moves back.
    const uint64_t elapsed = nowUs > lastUs_ ? nowUs - lastUs_ : 0;
    lastUs_ = std::max(lastUs_, nowUs);
    Mickeys motion;
    for (std::optional<Pad>& pad : pads_) {
        if (!pad) continue;
        const Mickeys step = pad->mapping.advance(elapsed);
        motion.dx += step.dx;
        motion.dy += step.dy;
    }
    if (motion != Mickeys{}) machine.moveMouse(motion.dx, motion.dy);
}

bool PageGamepads::moving() const
{
    return std::any_of(pads_.begin(), pads_.end(),
                       [](const std::optional<Pad>& pad) { return pad && pad->mapping.moving(); });
}

bool PageGamepads::holdButtons(pc::Machine& machine, MouseButtons& buttons) const
{
    // The pads' buttons are joined, so one held on two pads stays down until both have let go.
    unsigned held = 0;
    for (const std::optional<Pad>& pad : pads_) {
        if (pad) held |= pad->mapping.mouseButtons();
    }
    return buttons.hold(machine, ButtonDevice::Pads, held);
}

bool PageGamepads::changed(pc::Machine& machine, MouseButtons& buttons, int index, const PadState& state,
                           uint64_t nowUs)
{
    if (index < 0 || index >= kPads) return false;
    // The time up to now belongs to the old stick position, so it is spent before the new one is
    // set.
    advanceTo(machine, nowUs);
    std::optional<Pad>& pad = pads_[static_cast<size_t>(index)];
    if (!pad) {
        // A pad that appears with Back held has typed nothing.
        pad = Pad{PadMapping(settings_), state.buttons & PadState::kBack};
    }
    pad->mapping.stickX(state.stickX);
    pad->mapping.stickY(state.stickY);
    pad->mapping.rightTrigger(state.trigger);
    for (const ButtonBit& entry : kButtons) {
        const bool down = (state.buttons & entry.bit) != 0;
        // Back reaches the mapping only when it changes: held over two reports, it is passed on at
        // the first alone.
        if (down == ((pad->buttons & entry.bit) != 0) && entry.button == PadButton::Back) continue;
        if (const auto key = pad->mapping.button(entry.button, down)) machine.pressKey(*key);
    }
    pad->buttons = state.buttons;
    return holdButtons(machine, buttons);
}

bool PageGamepads::gone(pc::Machine& machine, MouseButtons& buttons, int index, uint64_t nowUs)
{
    if (index < 0 || index >= kPads) return false;
    advanceTo(machine, nowUs);
    // With the pad gone from the union, holdButtons no longer counts what it held.
    pads_[static_cast<size_t>(index)].reset();
    return holdButtons(machine, buttons);
}

}  // namespace host::web
