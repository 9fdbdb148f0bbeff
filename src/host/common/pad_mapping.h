// A game pad as the PC's mouse and keyboard, for any host that can read a pad.
//
// The pad reaches the PC only as a mouse and a key could: motion in mickeys, the left and
// right mouse buttons, Esc. So the game, a recording and a script see nothing new.
// - The left stick and the d-pad move the mouse. The stick's tilt beyond a dead zone round
//   its centre sets the speed through a response curve that leaves most of the travel to
//   slow, precise moves; at full tilt the shooter goes from the middle to either side in a
//   third of a second. A d-pad direction creeps at first, so a tap moves a few pixels, and
//   goes at full speed once held a little longer.
// - The south face button and the right trigger are the left mouse button, the east face
//   button the right one; Back (Select) types Esc.
// The host tells the mapping what the pad does as it happens and asks for the motion of the
// time that passed, in PC time, so the speed is the same however often the host asks.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/keyboard.h"

namespace host {

struct PadSettings {
    double sensitivity = 1.0;  // scales the speed at every tilt
    double deadZone = 0.2;     // the share of the stick's travel from its centre that moves nothing
    bool invertY = false;      // stick and d-pad up move the mouse down
    bool operator==(const PadSettings&) const = default;
};

enum class PadButton : uint8_t { South, East, Back, DpadUp, DpadDown, DpadLeft, DpadRight };

struct Mickeys {
    int dx = 0;
    int dy = 0;
    bool operator==(const Mickeys&) const = default;
};

class PadMapping {
public:
    // Full tilt, at sensitivity 1. In a game the driver counts 4 mickeys per 8 pixels
    // horizontally, a mickey a pixel, and the shooter's range is 312 pixels wide: from the
    // middle to a side is 156 mickeys, in a third of a second. The shooter steps up to six
    // pixels a frame (546 a second) towards the mouse, so at this speed it keeps up and stops
    // where the stick is let go. The vertical ratio of 8 mickeys per 8 pixels is a mickey a
    // pixel too; on the menus, at the driver's default ratios, the arrow moves half as fast.
    static constexpr double kFullTiltMickeysPerSecond = 468.0;
    // Speed grows with the square of the tilt beyond the dead zone, which leaves the first
    // third of the travel to moves of a few pixels a second.
    static constexpr double kCurveExponent = 2.0;
    // A d-pad direction creeps at an eighth of full speed for its first 0.3 s.
    static constexpr double kDpadCreepShare = 0.125;
    static constexpr uint64_t kDpadCreepUs = 300000;
    // The right trigger goes down past this pull and up again below the lower one, so a
    // trigger held near the point does not chatter.
    static constexpr double kTriggerDown = 0.5;
    static constexpr double kTriggerUp = 0.3;

    explicit PadMapping(const PadSettings& settings) : settings_(settings) {}

    // The left stick's position, each axis -1..1 with right and down positive, as pads report.
    void stickX(double x) { stickX_ = x; }
    void stickY(double y) { stickY_ = y; }
    // The right trigger's pull, 0..1.
    void rightTrigger(double pull);
    // Returns the key that the press types, if any.
    std::optional<pc::KeyPress> button(PadButton button, bool down);
    // Lets go of everything: the pad is gone or the window lost the input.
    void releaseAll();

    // The motion of `elapsedUs` of PC time with the pad as it is now; fractions of a mickey
    // are carried to the next call.
    Mickeys advance(uint64_t elapsedUs);
    // Whether the pad moves the mouse as time passes (a tilted stick, a d-pad held), so that
    // a host waiting for input must let time pass rather than wait for the pad's next event.
    bool moving() const;
    // The mouse buttons the pad holds, as the driver's mask: bit 0 left, bit 1 right.
    unsigned mouseButtons() const;

private:
    // Mickeys a second along each axis for the stick as it is, before the d-pad.
    void stickRate(double& x, double& y) const;
    // The mickeys that a d-pad direction gives from `fromUs` to `toUs` of its hold.
    double dpadDistance(uint64_t fromUs, uint64_t toUs) const;

    PadSettings settings_;
    double stickX_ = 0.0;
    double stickY_ = 0.0;
    bool south_ = false;
    bool east_ = false;
    bool trigger_ = false;
    bool dpadUp_ = false;
    bool dpadDown_ = false;
    bool dpadLeft_ = false;
    bool dpadRight_ = false;
    uint64_t dpadHeldUs_ = 0;  // how long some d-pad direction has been held without a break
    double restX_ = 0.0;
    double restY_ = 0.0;
};

}  // namespace host
