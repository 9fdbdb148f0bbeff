// The browser's game pads (the Gamepad API) as the PC's mouse and Esc key, through the shared
// pad mapping, so a pad feels on the page as it does in the window. The page reads each pad as
// the browser shows it at its animation frames and passes on its state whenever it changed;
// pads come and go at any time, and what a pad held goes with it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "host/common/mouse_buttons.h"
#include "host/common/pad_mapping.h"
#include "pc/machine.h"

namespace host::web {

// A pad as the page reads it, in the browser's standard layout.
struct PadState {
    // Bits of the buttons held.
    static constexpr unsigned kSouth = 1u << 0;
    static constexpr unsigned kEast = 1u << 1;
    static constexpr unsigned kBack = 1u << 2;
    static constexpr unsigned kUp = 1u << 3;
    static constexpr unsigned kDown = 1u << 4;
    static constexpr unsigned kLeft = 1u << 5;
    static constexpr unsigned kRight = 1u << 6;

    unsigned buttons = 0;
    double stickX = 0.0;  // -1..1, right and down positive
    double stickY = 0.0;
    double trigger = 0.0;  // the right trigger's pull, 0..1
};

class PageGamepads {
public:
    // The browser counts pads from 0; a page sees at most four.
    static constexpr int kPads = 4;

    explicit PageGamepads(const PadSettings& settings) : settings_(settings) {}

    // Pad `index` is as `state` says at PC time `nowUs`. Returns true when a mouse button went
    // down or up for the driver.
    bool changed(pc::Machine& machine, MouseButtons& buttons, int index, const PadState& state, uint64_t nowUs);
    // Pad `index` went away.
    bool gone(pc::Machine& machine, MouseButtons& buttons, int index, uint64_t nowUs);
    // Sends the motion of the pads up to PC time `nowUs`.
    void advanceTo(pc::Machine& machine, uint64_t nowUs);
    // Whether some pad moves the mouse as time passes.
    bool moving() const;

private:
    struct Pad {
        PadMapping mapping;
        unsigned buttons = 0;
    };

    bool holdButtons(pc::Machine& machine, MouseButtons& buttons) const;

    PadSettings settings_;
    std::array<std::optional<Pad>, kPads> pads_;
    uint64_t lastUs_ = 0;
};

}  // namespace host::web
