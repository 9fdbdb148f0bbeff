// The window's connection to an X11 display, watched directly where SDL would cost more.
// SDL's event pump makes some eight system calls even when nothing came (reads of the
// connection, and polls for game pads plugged in), and its wait for events runs the pump on
// the way in and again on the way out; in play the host looks at the desktop's input several
// times a frame. A look at the connection itself is one call, and a wait on it is one.
//
// It serves only while SDL itself would block on the connection: under another video driver,
// or while SDL polls a game pad every millisecond, the host takes SDL's pump and wait. What
// comes other than on the connection (an event pushed by another thread, a pad plugged in,
// a signal, the input method's messages) waits for SDL's next pump.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "host/common/real_time_schedule.h"

struct _XDisplay;

namespace host::sdl {

class X11Connection {
public:
    // For `window`'s connection when its driver is X11; otherwise serves never.
    explicit X11Connection(SDL_Window* window);

    // Whether the connection may be watched in place of SDL's pump and wait now.
    bool serves() const;
    // Whether the display has sent nothing that SDL's pump has not taken yet.
    bool quiet() const;
    // Sleeps until `clock` reaches `untilNs`, or until the display has something for the
    // window, which SDL's next pump then takes: true then.
    bool sleepUntilNs(int64_t untilNs, const RealClock& clock) const;

private:
    _XDisplay* display_ = nullptr;
    int fd_ = -1;
};

}  // namespace host::sdl
