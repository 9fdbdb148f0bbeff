// The mouse driver's buttons as the host's devices hold them together: the desktop's mouse, the
// touch screen and the game pads each hold some buttons, and a button is down for the driver while any device
// holds it, so letting go on one device does not lift a button held on another.
//
// A mouse of the time tells the PC its buttons in reports on a serial port, three bytes of nine
// bits at 1200 baud, so some 44 a second: a press and the release after it are at least a
// report apart. A program that polls its click regions one after another then finds the button
// down at the region it was pressed on, and a game that looks at the buttons once a frame sees
// every click. A desktop can hand over a click whose press and release come together; a host
// keeps such a change back until the one before it has stood for a report.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "pc/machine.h"

namespace host {

enum class ButtonDevice { Pointer, Touch, Pads };

class MouseButtons {
public:
    // The least PC time between two changes of the driver's buttons that a host lets through:
    // a mouse report.
    static constexpr uint64_t kReportUs = 22500;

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

// Keeps a host's changes of the driver's buttons a mouse report apart: the host tells it of each
// change, and holds a further one back while the last still stands.
class ButtonPace {
public:
    // The buttons went down or up for the driver at PC time `nowUs`.
    void changed(uint64_t nowUs) { steadyUntilUs_ = nowUs + MouseButtons::kReportUs; }
    // The PC time until which the last change stands, if it is after `nowUs`.
    std::optional<uint64_t> steadyUntilUs(uint64_t nowUs) const
    {
        return steadyUntilUs_ > nowUs ? std::optional<uint64_t>(steadyUntilUs_) : std::nullopt;
    }

private:
    uint64_t steadyUntilUs_ = 0;
};

}  // namespace host
