#include "host/common/pointer_model.h"

#include <algorithm>
#include <cmath>

namespace host {

int picturePixel(double fraction, int size)
{
    // The window's fractions are whole window pixels over the picture's width; the margin keeps
    // one that falls exactly on a pixel's edge from landing a rounding error short of it.
    constexpr double kMargin = 1e-9;
    return std::clamp(static_cast<int>(std::floor(fraction * size + kMargin)), 0, size - 1);
}

bool PointerModel::update(const pc::Machine& machine, int width, int height)
{
    setPictureSize(width, height);
    const bool shown = machine.mouse().cursorShown();
    if (shown == cursorShown_) {
        return false;
    }
    cursorShown_ = shown;
    if (!shown) {
        // Every game takes the pointer anew, whatever happened in the one before.
        letGo_ = false;
    }
    return true;
}

void PointerModel::captureChanged(pc::Machine& machine, bool captured)
{
    if (captured == captured_) {
        return;
    }
    captured_ = captured;
    restX_ = 0.0;
    restY_ = 0.0;
    // Dropped because the game showed its cursor, the capture takes nothing with it.
    if (!captured && !cursorShown_) {
        letGo_ = true;
        releaseButtons(machine);
    }
}

void PointerModel::focusChanged(pc::Machine& machine, bool focused)
{
    focused_ = focused;
    if (!focused) {
        letGo_ = true;
        releaseButtons(machine);
        swallowedButtons_ = 0;
    }
}

void PointerModel::releaseButtons(pc::Machine& machine)
{
    buttonsDown_ = 0;
    buttons_.hold(machine, ButtonDevice::Pointer, buttonsDown_);
}

void PointerModel::pointAt(pc::Machine& machine, const PicturePoint& at) const
{
    if (at.over) {
        machine.pointMouseAt(picturePixel(at.x, width_), picturePixel(at.y, height_));
    }
}

void PointerModel::motion(pc::Machine& machine, double dx, double dy, const PicturePoint& at)
{
    if (cursorShown_) {
        pointAt(machine, at);
        return;
    }
    if (!captured_) {
        return;
    }
    restX_ += dx * sensitivity_;
    restY_ += dy * sensitivity_;
    const double wholeX = std::trunc(restX_);
    const double wholeY = std::trunc(restY_);
    restX_ -= wholeX;
    restY_ -= wholeY;
    if (wholeX != 0.0 || wholeY != 0.0) {
        machine.moveMouse(static_cast<int>(wholeX), static_cast<int>(wholeY));
    }
}

bool PointerModel::button(pc::Machine& machine, int button, bool down, const PicturePoint& at)
{
    if (button < 0 || button >= pc::MouseDriver::kButtons) {
        return false;
    }
    const unsigned bit = 1u << button;
    if (!down && (swallowedButtons_ & bit) != 0) {
        swallowedButtons_ &= ~bit;
        return false;
    }
    if (down && !cursorShown_ && !captured_) {
        // The click that takes the pointer back is the host's, wherever it lands.
        letGo_ = false;
        swallowedButtons_ |= bit;
        return false;
    }
    if (down && cursorShown_ && !at.over) {
        return false;
    }
    if (!down && (buttonsDown_ & bit) == 0) {
        return false;
    }
    if (cursorShown_) {
        pointAt(machine, at);
    }
    buttonsDown_ = down ? buttonsDown_ | bit : buttonsDown_ & ~bit;
    return buttons_.hold(machine, ButtonDevice::Pointer, buttonsDown_);
}

}  // namespace host
