// The player's fingers as the PC's mouse, for a host with a touch screen (the page on a phone
// or a tablet), on top of the pointer model: whether the driver shows its arrow decides, as it
// decides the pointer's capture, how a finger is read.
//
// While the driver's cursor is hidden (a game runs) the screen is a touchpad: the first finger
// down steers by its motion times the sensitivity, in mickeys, wherever it is, and its landing
// moves nothing. A second finger fires (the left button) for as long as it is down; with
// "always", the steering finger fires too. When the steering finger lifts, the next one still
// down steers from where it is.
//
// While the driver shows its cursor (the menus, the options screen) a finger is the mouse
// aimed where it lands: the arrow goes there, the left button is down until it lifts, and the
// arrow follows it meanwhile. Only the first finger clicks; one that lands off the picture
// presses nothing, as a pointer's press there does not.
//
// A finger is read as it landed: one that landed in the other state (the tap on Play, still
// down as the game starts) lets go of what it held and does nothing more until it lifts.
// The page's pause button holds the right button, beside the fingers.
#pragma once

#include <array>

#include "host/common/mouse_buttons.h"
#include "host/common/pointer_model.h"
#include "pc/machine.h"

namespace host {

struct TouchSettings {
    // Mickeys per pixel of a finger's motion (the page's CSS pixels). In a game a mickey is a
    // pixel of the shooter's 312-pixel range, so at 1.2 a sweep of 260 pixels, two thirds of a
    // phone's width, crosses the field.
    double sensitivity = 1.2;
    // The steering finger fires as well ("always"), rather than only a second one ("hold").
    bool fireWhileSteering = false;
    bool operator==(const TouchSettings&) const = default;
};

class TouchModel {
public:
    // More fingers than a hand has are not followed.
    static constexpr int kFingers = 5;

    TouchModel(const TouchSettings& settings, const PointerModel& pointer, MouseButtons& buttons)
        : settings_(settings), pointer_(pointer), buttons_(buttons)
    {
    }

    // Finger `id` landed, moved or lifted at (`x`, `y`) in the host's pixels, at `at` over the
    // picture. `landed` and `lifted` return true when a button went down or up for the
    // driver: the program must get the chance to see that before the next event.
    bool landed(pc::Machine& machine, int id, double x, double y, const PicturePoint& at);
    void moved(pc::Machine& machine, int id, double x, double y, const PicturePoint& at);
    bool lifted(pc::Machine& machine, int id, const PicturePoint& at);
    // The page's pause button went down or up.
    bool pauseButton(pc::Machine& machine, bool down);
    // The driver's cursor was shown or hidden: the fingers down let go.
    void cursorChanged(pc::Machine& machine);
    // The page lost the fingers (hidden, or the browser took the touch): nothing stays held.
    void releaseAll(pc::Machine& machine);

private:
    struct Finger {
        int id = 0;
        bool down = false;
        bool steering = false;  // landed while a game ran
        bool live = true;       // landed in the state that holds now
        bool over = false;      // landed over the picture
        unsigned order = 0;     // which finger landed first
        double x = 0.0;
        double y = 0.0;
    };

    Finger* find(int id);
    // The first finger down of those that count now.
    const Finger* first() const;
    bool holdButtons(pc::Machine& machine);

    TouchSettings settings_;
    const PointerModel& pointer_;
    MouseButtons& buttons_;
    std::array<Finger, kFingers> fingers_{};
    unsigned landings_ = 0;
    bool pause_ = false;
    double restX_ = 0.0;  // the fractions of mickeys not sent yet
    double restY_ = 0.0;
};

}  // namespace host
