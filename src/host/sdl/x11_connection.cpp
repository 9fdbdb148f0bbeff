#include "host/sdl/x11_connection.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <cerrno>
#include <ctime>
#include <string_view>

namespace host::sdl {

X11Connection::X11Connection(SDL_Window* window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string_view(driver) != "x11") return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    display_ = info.info.x11.display;
    fd_ = XConnectionNumber(display_);
}

bool X11Connection::serves() const { return display_ != nullptr && SDL_NumJoysticks() == 0; }

bool X11Connection::quiet() const
{
    // What Xlib has read already (while it waited for a reply) is not on the connection.
    if (XEventsQueued(display_, QueuedAlready) > 0) return false;
    pollfd connection{fd_, POLLIN, 0};
    return poll(&connection, 1, 0) == 0;
}

bool X11Connection::sleepUntilNs(int64_t untilNs, const RealClock& clock) const
{
    // What the program asked for reaches the server first; what Xlib has read already (while
    // it waited for a reply, or just now) leaves nothing on the connection to wake the sleep.
    if (XEventsQueued(display_, QueuedAfterFlush) > 0) return true;
    pollfd connection{fd_, POLLIN, 0};
    for (;;) {
        const int64_t leftNs = untilNs - clock.nowNs();
        if (leftNs <= 0) return false;
        const timespec timeout{static_cast<time_t>(leftNs / 1000000000), static_cast<long>(leftNs % 1000000000)};
        const int ready = ppoll(&connection, 1, &timeout, nullptr);
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

}  // namespace host::sdl
