/*
 * Drops the BadWindow error of an X_SendEvent request and hands every other error to the handler
 * installed before it.
 */
#include "host/sdl/x11_error_handler.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <mutex>

namespace host::sdl {

namespace {

XErrorHandler replaced = nullptr;

int handle(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return replaced(display, error);
}

}  // namespace

void handleX11Errors()
{
    // A second installation would record this handler as its own predecessor, and an error passed
    // on would recurse without end.
    static std::once_flag installed;
    std::call_once(installed, [] { replaced = XSetErrorHandler(handle); });
}

}  // namespace host::sdl
