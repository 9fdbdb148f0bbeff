// The page's pointer as the PC's mouse.
//
// While the driver's cursor is hidden (a game runs) the page holds the pointer lock and the
// pointer's motion reaches the driver as mickeys, scaled by the sensitivity, so the game's own
// ratio and ranges act as on the PC. The lock is taken as a game starts (the Play click lets
// the page take it); when the browser releases it (Esc, another window), a click on the
// picture takes it again, and that click is the page's, not the game's. While the driver shows
// its cursor (the menu, the options screen) the pointer is free: the driver's arrow is put
// wherever the pointer is over the picture, so a click lands where the player sees the arrow.
#pragma once

#include "pc/machine.h"

namespace host::web {

// Where the pointer is over the picture, as fractions of its width and height.
struct PicturePoint {
    double x = 0.0;
    double y = 0.0;
    bool over = false;  // within the picture
};

class PagePointer {
public:
    explicit PagePointer(double sensitivity) : sensitivity_(sensitivity) {}

    // Follows the driver's cursor being shown or hidden; `width` x `height` is the picture's size.
    void update(const pc::Machine& machine, int width, int height);
    // Whether the page should hold the pointer lock now.
    bool wantsLock() const { return !cursorShown_; }
    bool cursorShown() const { return cursorShown_; }

    void motion(pc::Machine& machine, double dx, double dy, const PicturePoint& at);
    // Returns true when a button went down or up for the driver: the program must get the
    // chance to see that before the next event, or a quick click would come and go unseen.
    bool button(pc::Machine& machine, int button, bool down, const PicturePoint& at);
    void lockChanged(pc::Machine& machine, bool locked);

private:
    void pointAt(pc::Machine& machine, const PicturePoint& at) const;
    void releaseButtons(pc::Machine& machine);

    double sensitivity_ = 1.0;
    bool cursorShown_ = true;
    bool locked_ = false;
    int width_ = 320;
    int height_ = 200;
    unsigned swallowedButtons_ = 0;  // buttons whose press took the lock back
    unsigned buttonsDown_ = 0;       // as the driver was told
    double restX_ = 0.0;             // the fractions of mickeys not sent yet
    double restY_ = 0.0;
};

}  // namespace host::web
