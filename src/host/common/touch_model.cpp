/*
 * Turns fingers on the screen into the PC's mouse: relative motion while the program hides its
 * cursor, pointing while it shows one. Each finger keeps the mode it landed in, and the earliest
 * live finger leads. Every landing, lift, pause press and cursor change works the buttons out
 * afresh from the fingers' state through holdButtons().
 */
#include "host/common/touch_model.h"

#include <cmath>

namespace host {

TouchModel::Finger* TouchModel::find(int id)
{
    for (Finger& finger : fingers_) {
        if (finger.down && finger.id == id) return &finger;
    }
    return nullptr;
}

// When the leader lifts, the next live finger by landing order takes over.
const TouchModel::Finger* TouchModel::first() const
{
    const Finger* found = nullptr;
    for (const Finger& finger : fingers_) {
        if (finger.down && finger.live && (found == nullptr || finger.order < found->order)) found = &finger;
    }
    return found;
}

bool TouchModel::holdButtons(pc::Machine& machine)
{
    // Bit 0 is the button that fingers press, bit 1 the one that pause holds; the two combine
    // freely.
    unsigned mask = pause_ ? 2u : 0u;
    const Finger* lead = first();
    if (lead != nullptr && lead->steering) {
        int live = 0;
        for (const Finger& finger : fingers_) live += finger.down && finger.live ? 1 : 0;
        if (live >= 2 || settings_.fireWhileSteering) mask |= 1u;
    } else if (lead != nullptr && lead->over) {
        mask |= 1u;
    }
    return buttons_.hold(machine, ButtonDevice::Touch, mask);
}

bool TouchModel::landed(pc::Machine& machine, int id, double x, double y, const PicturePoint& at)
{
    // An id that is already down, or a finger beyond the free slots, is ignored.
    if (find(id) != nullptr) return false;
    Finger* free = nullptr;
    for (Finger& finger : fingers_) {
        if (!finger.down) {
            free = &finger;
            break;
        }
    }
    if (free == nullptr) return false;
    const bool steering = !pointer_.cursorShown();
    // A new steering stroke starts without the fraction of a step left from the last one.
    if (steering && first() == nullptr) {
        restX_ = 0.0;
        restY_ = 0.0;
    }
    // On a menu only the first finger aims: one that lands beside it is not followed.
    const bool aims = !steering && first() == nullptr;
    *free = Finger{id, true, steering, steering || aims, at.over, landings_++, x, y};
    if (aims) pointer_.pointAt(machine, at);
    return holdButtons(machine);
}

void TouchModel::moved(pc::Machine& machine, int id, double x, double y, const PicturePoint& at)
{
    Finger* finger = find(id);
    if (finger == nullptr) return;
    const double dx = x - finger->x;
    const double dy = y - finger->y;
    // Positions are kept up to date for fingers that do not lead too, so one that takes over moves
    // on from where it is and does not jump.
    finger->x = x;
    finger->y = y;
    if (!finger->live || finger != first()) return;
    if (!finger->steering) {
        pointer_.pointAt(machine, at);
        return;
    }
    restX_ += dx * settings_.sensitivity;
    restY_ += dy * settings_.sensitivity;
    // The mouse moves in whole steps and the remainder waits: at sensitivity 0.5, two moves of 3
    // give 1.5 and then 2.0, sent as 1 and 2. Truncation treats both directions alike.
    const double wholeX = std::trunc(restX_);
    const double wholeY = std::trunc(restY_);
    restX_ -= wholeX;
    restY_ -= wholeY;
    if (wholeX != 0.0 || wholeY != 0.0) machine.moveMouse(static_cast<int>(wholeX), static_cast<int>(wholeY));
}

bool TouchModel::lifted(pc::Machine& machine, int id, const PicturePoint& at)
{
    Finger* finger = find(id);
    if (finger == nullptr) return false;
    // Must come before `down` is cleared, as first() passes over lifted fingers.
    if (finger->live && !finger->steering && finger == first()) pointer_.pointAt(machine, at);
    finger->down = false;
    return holdButtons(machine);
}

bool TouchModel::pauseButton(pc::Machine& machine, bool down)
{
    pause_ = down;
    return holdButtons(machine);
}

void TouchModel::cursorChanged(pc::Machine& machine)
{
    // Fingers already down belong to the old mode, so they neither steer, aim nor press until they
    // lift and land again; their slots stay taken.
    for (Finger& finger : fingers_) finger.live = false;
    holdButtons(machine);
}

void TouchModel::releaseAll(pc::Machine& machine)
{
    fingers_ = {};
    pause_ = false;
    holdButtons(machine);
}

}  // namespace host
