/*
 * Answers a DOS program's mouse calls from state that the host's events change. call() picks the
 * function by AX, while motion(), button() and pointAt() bring in what the host saw. Both sides
 * share one position in virtual units, kept unrounded; rounding to the mode's grid happens when a
 * position is reported or stored with a button event. Every move is clamped to the current range,
 * and a new range pulls the position inside at once.
 */
#include "pc/mouse.h"

#include <algorithm>
#include <utility>

#include "pc/video.h"

namespace pc {

namespace {

constexpr int kVirtualWidth = 640;
constexpr int kVirtualHeight = 200;
constexpr int kDefaultThreshold = 64;

int16_t asSigned(uint16_t value) { return static_cast<int16_t>(value); }

}  // namespace

MouseDriver::MouseDriver(const Video& video, bool installed) : video_(video), installed_(installed) { reset(); }

// Leaves buttons_ alone, as it mirrors what the host holds down. Were it cleared, button() would
// take the later release for a repeat and drop it.
void MouseDriver::reset()
{
    x_ = kVirtualWidth / 2;
    y_ = kVirtualHeight / 2;
    minX_ = 0;
    maxX_ = kVirtualWidth - 1;
    minY_ = 0;
    maxY_ = kVirtualHeight - 1;
    mickeysPer8X_ = 8;
    mickeysPer8Y_ = 16;
    remainderX_ = 0;
    remainderY_ = 0;
    doubleSpeedThreshold_ = kDefaultThreshold;
    showCounter_ = -1;
    presses_.fill(ButtonEvents{});
    releases_.fill(ButtonEvents{});
}

void MouseDriver::call(MouseRegs& regs)
{
    if (!installed_) {
        if (regs.ax == 0x00) regs.ax = 0;
        return;
    }
    switch (regs.ax) {
    case 0x00:
        reset();
        regs.ax = 0xFFFF;
        regs.bx = 2;
        break;
    case 0x01:
        if (showCounter_ < 0) ++showCounter_;
        break;
    case 0x02: --showCounter_; break;
    case 0x03:
        regs.bx = buttons_;
        regs.cx = static_cast<uint16_t>(reportedX());
        regs.dx = static_cast<uint16_t>(reportedY());
        break;
    case 0x04: setPosition(asSigned(regs.cx), asSigned(regs.dx)); break;
    case 0x05: eventInfo(presses_, regs); break;
    case 0x06: eventInfo(releases_, regs); break;
    case 0x07: setRange(minX_, maxX_, asSigned(regs.cx), asSigned(regs.dx)); break;
    case 0x08: setRange(minY_, maxY_, asSigned(regs.cx), asSigned(regs.dx)); break;
    case 0x0F:
        // motion() divides by both ratios, so a zero must never be stored.
        if (regs.cx != 0) mickeysPer8X_ = asSigned(regs.cx);
        if (regs.dx != 0) mickeysPer8Y_ = asSigned(regs.dx);
        break;
    case 0x13: doubleSpeedThreshold_ = regs.dx == 0 ? kDefaultThreshold : regs.dx; break;
    case 0x20:
        // This driver cannot be disabled (it has no 1Fh), so enabling it changes nothing.
        break;
    default: break;
    }
}

void MouseDriver::eventInfo(std::array<ButtonEvents, kButtons>& events, MouseRegs& regs)
{
    const uint16_t which = regs.bx;
    regs.ax = buttons_;
    if (which >= kButtons) {
        regs.bx = regs.cx = regs.dx = 0;
        return;
    }
    ButtonEvents& event = events[which];
    regs.bx = event.count;
    regs.cx = event.x;
    regs.dx = event.y;
    // Only the count is cleared. Asking again without a new event gives count 0 and the same
    // position as before.
    event.count = 0;
}

void MouseDriver::setPosition(int x, int y)
{
    x_ = std::clamp(x, minX_, maxX_);
    y_ = std::clamp(y, minY_, maxY_);
}

void MouseDriver::setRange(int& low, int& high, int a, int b)
{
    // std::clamp needs low <= high, so the limits are put in order before they are stored.
    if (a > b) std::swap(a, b);
    low = a;
    high = b;
    setPosition(x_, y_);
}

// Positions move in whole units and the rest is carried over. At 16 mickeys per 8 units, a motion
// of 3 gives 24 / 16 = 1 unit with 8 left; the next 3 gives (24 + 8) / 16 = 2 with none left.
// Division truncates towards zero, so the remainder takes the sum's sign and both directions
// behave alike.
void MouseDriver::motion(int dxMickeys, int dyMickeys)
{
    if (!installed_) return;
    // 64-bit sums: the host may hand over any amount of motion at once.
    const int64_t sumX = static_cast<int64_t>(dxMickeys) * 8 + remainderX_;
    const int64_t sumY = static_cast<int64_t>(dyMickeys) * 8 + remainderY_;
    remainderX_ = static_cast<int>(sumX % mickeysPer8X_);
    remainderY_ = static_cast<int>(sumY % mickeysPer8Y_);
    // Clamping comes before the cast, so a huge sum ends at the range's edge instead of being cut
    // to a wrong int.
    const int64_t x = std::clamp<int64_t>(x_ + sumX / mickeysPer8X_, minX_, maxX_);
    const int64_t y = std::clamp<int64_t>(y_ + sumY / mickeysPer8Y_, minY_, maxY_);
    x_ = static_cast<int>(x);
    y_ = static_cast<int>(y);
}

void MouseDriver::button(int button, bool down)
{
    if (!installed_ || button < 0 || button >= kButtons) return;
    const uint16_t bit = static_cast<uint16_t>(1u << button);
    // An event that repeats the current state is dropped, so a press is counted once however often
    // the host sends it.
    if (((buttons_ & bit) != 0) == down) return;
    buttons_ = static_cast<uint16_t>(down ? buttons_ | bit : buttons_ & ~bit);
    ButtonEvents& event = down ? presses_[button] : releases_[button];
    ++event.count;
    event.x = static_cast<uint16_t>(reportedX());
    event.y = static_cast<uint16_t>(reportedY());
}

// Pixels are turned into virtual units horizontally only: x = 100 in a 320-wide picture becomes
// 200, while y is already in units. The motion remainders stay as they are.
void MouseDriver::pointAt(int x, int y)
{
    if (!installed_) return;
    const int64_t unitsX = static_cast<int64_t>(x) * pixelWidthInUnits();
    x_ = static_cast<int>(std::clamp<int64_t>(unitsX, minX_, maxX_));
    y_ = static_cast<int>(std::clamp<int64_t>(y, minY_, maxY_));
}

int MouseDriver::granularityX() const
{
    switch (video_.mode()) {
    case kModeGraphics: return 2;
    case kModeText80: return 8;
    default: return 16;
    }
}

int MouseDriver::granularityY() const { return video_.isTextMode() ? 8 : 1; }

// Screen pixels of the current mode's picture: 320 wide in mode 13h and mode 1, 640 in
// mode 3 (cells of 8 x 8 pixels).
int MouseDriver::pixelWidthInUnits() const { return video_.mode() == kModeText80 ? 1 : 2; }

// The granularities are powers of two; masking rounds towards minus infinity, as the
// driver's own masking of a two's complement position did.
int MouseDriver::reportedX() const { return x_ & -granularityX(); }
// Negating a power of two gives a mask that clears the low bits: with 8, y = 103 becomes 96.
int MouseDriver::reportedY() const { return y_ & -granularityY(); }
int MouseDriver::screenX() const { return x_ / pixelWidthInUnits(); }
int MouseDriver::screenY() const { return y_; }

}  // namespace pc
