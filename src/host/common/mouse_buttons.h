// The mouse driver's buttons as the host's devices hold them together: the desktop's mouse, the
// touch screen and the game pads each hold some buttons, and a button is down for the driver while any device
// holds it, so letting go on one device does not lift a button held on another.
#pragma once

#include <array>

#include "pc/machine.h"

namespace host {

enum class ButtonDevice { Pointer, Touch, Pads };

class MouseButtons {
public:
    // What `device` holds now, as the driver's mask (bit 0 left, 1 right, 2 middle). Returns
    // true when a button went down or up for the driver.
    bool hold(pc::Machine& machine, ButtonDevice device, unsigned mask)
    {
        const unsigned before = driverMask();
        held_[static_cast<size_t>(device)] = mask;
        const unsigned after = driverMask();
        for (int button = 0; button < pc::MouseDriver::kButtons; ++button) {
            const unsigned bit = 1u << button;
            if (((before ^ after) & bit) != 0) {
                machine.setMouseButton(button, (after & bit) != 0);
            }
        }
        return before != after;
    }

private:
    unsigned driverMask() const { return held_[0] | held_[1] | held_[2]; }

    std::array<unsigned, 3> held_{};
};

}  // namespace host
