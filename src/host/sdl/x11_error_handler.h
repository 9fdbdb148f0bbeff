// The program's handler of the X server's errors, for every display connection in it.
//
// SDL wakes its own wait for events by sending an event to the window over a second
// connection of its own, also when the event that ends the wait is the close (SDL pushes the
// close while it waits). The server keeps no order between two connections: under load it
// can take the window's destruction from the first before the wake-up from the second, and
// its BadWindow answer, read as SDL closes that connection at its end, would end a program
// that had closed cleanly through Xlib's default handler, with status 1. An event sent to a
// window that is gone reaches no one and changes nothing, so that error passes; every other
// goes on to the handler this one replaced (Xlib's, which reports it and ends the program).
#pragma once

namespace host::sdl {

// Installs the handler, once a process. Before SDL's video starts: SDL hands the errors it
// does not handle itself on to the handler it found, and puts that one back as it quits,
// before it closes its connections.
void handleX11Errors();

}  // namespace host::sdl
