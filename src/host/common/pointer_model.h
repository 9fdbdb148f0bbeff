// The player's pointer as the PC's mouse, whichever host it comes from: the window turns its
// SDL events into these calls, the page its browser events.
//
// While the driver's cursor is hidden (a game runs) the host captures the pointer (the window's
// relative mode, the page's pointer lock) and its motion reaches the driver as mickeys, scaled
// by the sensitivity, so the game's own ratio and ranges act as on the PC. When the capture is
// lost while the game wants it (Ctrl+F10, Esc on the page, another window) the buttons let go,
// and a click takes the pointer back: that click is the host's, not the game's.
//
// While the driver shows its cursor (the menu, the options screen) the pointer is free and the
// driver's arrow is put wherever the pointer is over the picture, so a click lands where the
// player sees the arrow. Off the picture (the black bars, or outside the page's picture) the
// pointer is not the game's: it leaves the arrow where it was and a press there presses
// nothing, since a click the player did not aim at a button must not press one. A release is
// always delivered for a button that is down, wherever it happens, so no button sticks.
#pragma once

#include "host/common/mouse_buttons.h"
#include "pc/machine.h"

namespace host {

// Where the pointer is over the picture, as fractions of its width and height.
struct PicturePoint {
    double x = 0.0;
    double y = 0.0;
    bool over = false;  // within the picture
};

// How a host starts. The page starts as if the driver's cursor were shown, so that a game that
// runs from the start asks for the lock at once; the window as if the player had let the
// pointer go, so that it takes the pointer at the first click or the first game.
enum class PointerStart { CursorShown, LetGo };

// The pixel under `fraction` of a picture `size` pixels across, clamped to the picture.
int picturePixel(double fraction, int size);

class PointerModel {
public:
    PointerModel(double sensitivity, MouseButtons& buttons, PointerStart start)
        : sensitivity_(sensitivity),
          buttons_(buttons),
          cursorShown_(start == PointerStart::CursorShown),
          letGo_(start == PointerStart::LetGo)
    {
    }

    // Follows the driver's cursor being shown or hidden, and the picture's size (as
    // setPictureSize). Returns true when the cursor was shown or hidden.
    bool update(const pc::Machine& machine, int width, int height);
    // The picture is `width` x `height` of its own pixels.
    void setPictureSize(int width, int height)
    {
        width_ = width;
        height_ = height;
    }
    bool cursorShown() const { return cursorShown_; }
    // Whether the game holds the pointer: the page asks for the lock then and takes it again
    // at a click on the picture.
    bool wantsLock() const { return !cursorShown_; }
    // Whether the host should hold the capture now: the window takes it without waiting for a
    // click, so it also waits for the focus and for the click after the player let go.
    bool wantsCapture() const { return !cursorShown_ && focused_ && !letGo_; }
    bool captured() const { return captured_; }
    bool focused() const { return focused_; }

    // The host took or lost the capture.
    void captureChanged(pc::Machine& machine, bool captured);
    void focusChanged(pc::Machine& machine, bool focused);

    // The pointer moved by (`dx`, `dy`) in the host's pixels, to `at`.
    void motion(pc::Machine& machine, double dx, double dy, const PicturePoint& at);
    // Puts the arrow under an absolute pointer, as when the cursor has just been shown.
    void pointAt(pc::Machine& machine, const PicturePoint& at) const;
    // `button` (0 left, 1 right, 2 middle) went down or up at `at`. Returns true when a button
    // went down or up for the driver: the program must get the chance to see that before the
    // next event, or a quick click would come and go unseen.
    bool button(pc::Machine& machine, int button, bool down, const PicturePoint& at);

private:
    void releaseButtons(pc::Machine& machine);

    double sensitivity_ = 1.0;
    MouseButtons& buttons_;
    bool cursorShown_;
    bool captured_ = false;
    bool focused_ = true;
    bool letGo_;  // the capture was lost while the game held the pointer: a click takes it back
    int width_ = 320;
    int height_ = 200;
    unsigned swallowedButtons_ = 0;  // buttons whose press took the pointer back
    unsigned buttonsDown_ = 0;       // as the pointer holds them
    double restX_ = 0.0;             // the fractions of mickeys not sent yet
    double restY_ = 0.0;
};

}  // namespace host
