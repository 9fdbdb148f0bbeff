/*
 * Keeps the pad's last reported state and turns it into mouse motion as time passes. The setters
 * and button() store levels, and advance() applies the levels held at the call to the whole
 * interval, so a host has to advance up to an event's time before reporting it. The stick
 * contributes a rate from stickRate() and the d-pad a distance from dpadDistance(); their capped
 * sum goes out as whole mickeys.
 */
#include "host/common/pad_mapping.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

constexpr double kMicrosecondsPerSecond = 1e6;
constexpr pc::KeyPress kEscape{pc::key::kEscape, 0};

}  // namespace

void PadMapping::rightTrigger(double pull)
{
    if (pull >= kTriggerDown) {
        trigger_ = true;
    } else if (pull < kTriggerUp) {
        trigger_ = false;
    }
}

std::optional<pc::KeyPress> PadMapping::button(PadButton button, bool down)
{
    switch (button) {
    case PadButton::South: south_ = down; break;
    case PadButton::East: east_ = down; break;
    case PadButton::Back: return down ? std::optional(kEscape) : std::nullopt;
    case PadButton::DpadUp: dpadUp_ = down; break;
    case PadButton::DpadDown: dpadDown_ = down; break;
    case PadButton::DpadLeft: dpadLeft_ = down; break;
    case PadButton::DpadRight: dpadRight_ = down; break;
    }
    // The hold time restarts only once all four directions are up, so rolling from right to down
    // keeps full speed instead of creeping again.
    if (!dpadUp_ && !dpadDown_ && !dpadLeft_ && !dpadRight_) {
        dpadHeldUs_ = 0;
    }
    return std::nullopt;
}

void PadMapping::releaseAll()
{
    // Only the settings survive; the stick's position, the d-pad's hold time and the unsent
    // fractions go too.
    const PadSettings settings = settings_;
    *this = PadMapping(settings);
}

unsigned PadMapping::mouseButtons() const { return (south_ || trigger_ ? 1u : 0u) | (east_ ? 2u : 0u); }

void PadMapping::stickRate(double& x, double& y) const
{
    x = 0.0;
    y = 0.0;
    const double sx = std::clamp(stickX_, -1.0, 1.0);
    const double sy = std::clamp(settings_.invertY ? -stickY_ : stickY_, -1.0, 1.0);
    const double tilt = std::hypot(sx, sy);
    // This return also keeps a centred stick from dividing by a tilt of zero below, even with a
    // dead zone of 0.
    if (tilt <= settings_.deadZone) {
        return;
    }
    // With a dead zone of 0.2, a tilt of 0.6 gives 0.5 here and, squared, a quarter of full speed.
    // The cap matters in the corners, where the tilt can reach 1.41.
    const double beyond = std::min(1.0, (tilt - settings_.deadZone) / (1.0 - settings_.deadZone));
    const double speed = kFullTiltMickeysPerSecond * settings_.sensitivity * std::pow(beyond, kCurveExponent);
    x = speed * sx / tilt;
    y = speed * sy / tilt;
}

bool PadMapping::moving() const
{
    double x = 0.0;
    double y = 0.0;
    stickRate(x, y);
    return x != 0.0 || y != 0.0 || dpadUp_ || dpadDown_ || dpadLeft_ || dpadRight_;
}

double PadMapping::dpadDistance(uint64_t fromUs, uint64_t toUs) const
{
    // A step from 200000 to 400000 us splits at 300000 and counts as 12500 + 100000 us of full
    // speed. Past the creep, the max makes this fromUs, so the unsigned difference cannot wrap.
    const uint64_t creepEnd = std::max(fromUs, std::min(toUs, kDpadCreepUs));
    const double creeping = static_cast<double>(creepEnd - fromUs) * kDpadCreepShare;
    const double full = static_cast<double>(toUs - creepEnd);
    return (creeping + full) * kFullTiltMickeysPerSecond * settings_.sensitivity / kMicrosecondsPerSecond;
}

Mickeys PadMapping::advance(uint64_t elapsedUs)
{
    double rateX = 0.0;
    double rateY = 0.0;
    stickRate(rateX, rateY);
    const double seconds = static_cast<double>(elapsedUs) / kMicrosecondsPerSecond;
    double x = rateX * seconds;
    double y = rateY * seconds;

    const int dpadX = (dpadRight_ ? 1 : 0) - (dpadLeft_ ? 1 : 0);
    const int dpadY = ((dpadDown_ ? 1 : 0) - (dpadUp_ ? 1 : 0)) * (settings_.invertY ? -1 : 1);
    if (dpadX != 0 || dpadY != 0) {
        // A diagonal goes as fast as a straight line.
        const double along = dpadDistance(dpadHeldUs_, dpadHeldUs_ + elapsedUs) / std::hypot(dpadX, dpadY);
        x += along * dpadX;
        y += along * dpadY;
    }
    // Opposite directions cancel in the motion, yet their hold time still runs.
    if (dpadUp_ || dpadDown_ || dpadLeft_ || dpadRight_) {
        dpadHeldUs_ += elapsedUs;
    }

    // The stick and the d-pad together go no faster than either alone.
    const double most = kFullTiltMickeysPerSecond * settings_.sensitivity * seconds;
    restX_ += std::clamp(x, -most, most);
    restY_ += std::clamp(y, -most, most);
    // Truncation goes towards zero, so the remainder keeps its sign: -2.7 sends -2 and carries
    // -0.7.
    const double wholeX = std::trunc(restX_);
    const double wholeY = std::trunc(restY_);
    restX_ -= wholeX;
    restY_ -= wholeY;
    return {static_cast<int>(wholeX), static_cast<int>(wholeY)};
}

}  // namespace host
