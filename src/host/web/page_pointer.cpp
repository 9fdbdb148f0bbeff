/*
 * Turns the page's pointer events into mouse input in one of two ways. While the program shows its
 * cursor, the mouse is put where the pointer is over the picture; while it does not, relative
 * motion counts, and only under the pointer lock. The picture size and cursor state come from the
 * last update, which must precede any pointing. Bit masks remember which buttons the machine holds
 * and which clicks were kept from it.
 */
#include "host/web/page_pointer.h"

#include <algorithm>
#include <cmath>

namespace host::web {

namespace {

int pixelOf(double fraction, int size)
{
    // The far edge belongs to the last pixel: of 320, a fraction of 1.0 gives 320 and is clamped
    // to 319.
    return std::clamp(static_cast<int>(std::floor(fraction * size)), 0, size - 1);
}

}  // namespace

void PagePointer::update(const pc::Machine& machine, int width, int height)
{
    width_ = width;
    height_ = height;
    cursorShown_ = machine.mouse().cursorShown();
}

void PagePointer::pointAt(pc::Machine& machine, const PicturePoint& at) const
{
    machine.pointMouseAt(pixelOf(at.x, width_), pixelOf(at.y, height_));
}

void PagePointer::releaseButtons(pc::Machine& machine)
{
    for (int button = 0; button < 3; ++button) {
        if ((buttonsDown_ & (1u << button)) != 0) {
            machine.setMouseButton(button, false);
        }
    }
    buttonsDown_ = 0;
}

void PagePointer::motion(pc::Machine& machine, double dx, double dy, const PicturePoint& at)
{
    if (cursorShown_) {
        if (at.over) {
            pointAt(machine, at);
        }
        return;
    }
    if (!locked_) {
        return;
    }
    // Fractions of a step carry over: two motions of 0.6 at sensitivity 1 send 0, then 1, and
    // leave 0.2. Truncation treats both directions alike.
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

bool PagePointer::button(pc::Machine& machine, int button, bool down, const PicturePoint& at)
{
    if (button < 0 || button > 2) {
        return false;
    }
    const unsigned bit = 1u << button;
    // The release of a swallowed press is swallowed too, even if the lock has been taken in
    // between.
    if (!down && (swallowedButtons_ & bit) != 0) {
        swallowedButtons_ &= ~bit;
        return false;
    }
    if (down && !cursorShown_ && !locked_) {
        // The click that takes the lock back is the page's.
        swallowedButtons_ |= bit;
        return false;
    }
    if (down && cursorShown_ && !at.over) {
        return false;
    }
    // A release passes only if its press did, wherever the pointer is by then, so a drag that
    // leaves the picture still ends.
    if (!down && (buttonsDown_ & bit) == 0) {
        return false;
    }
    // The position goes first, so that the button changes at the place clicked.
    if (cursorShown_ && at.over) {
        pointAt(machine, at);
    }
    buttonsDown_ = down ? buttonsDown_ | bit : buttonsDown_ & ~bit;
    machine.setMouseButton(button, down);
    return true;
}

void PagePointer::lockChanged(pc::Machine& machine, bool locked)
{
    if (locked == locked_) {
        return;
    }
    locked_ = locked;
    restX_ = 0.0;
    restY_ = 0.0;
    // With the cursor shown the buttons work without the lock, so losing it releases nothing.
    if (!locked && !cursorShown_) {
        releaseButtons(machine);
    }
}

}  // namespace host::web
