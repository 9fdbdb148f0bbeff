// The window's handler of the X server's errors, in a child process with the window open on
// the test's own Xvfb. SDL wakes its wait for events with an event sent to the window over a
// connection of its own, which the server may take after the window's close from the main
// one: an event sent so to a window that is gone leaves the program's end as it was, while
// the window is open and after it closed (when SDL has put back the handler it found). An
// error of any other request still ends the program with Xlib's report.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include "host/sdl/window.h"
#include "support/process.h"
#include "support/window/x_session.h"

// Last: its macros (None, Bool) would rename what the headers above declare.
#include <X11/Xlib.h>

namespace {

using tangleroo::testing::Process;
using tangleroo::testing::XSession;

struct Provocation {
    const char* name;
    bool sendEvent;  // else the window gone is mapped
    bool afterTheWindowCloses;
    int status;
};

int provoke(const Provocation& provocation)
{
    // As in the program, which starts with Xlib's own: not the test's, which counts them.
    XSetErrorHandler(nullptr);
    auto window = host::sdl::Window::open(host::sdl::Options{}, std::cerr);
    if (!window) return 2;
    Display* other = XOpenDisplay(nullptr);
    if (other == nullptr) return 3;
    const ::Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(other, gone);
    if (provocation.afterTheWindowCloses) window.reset();
    if (provocation.sendEvent) {
        XEvent wake{};
        wake.xclient.type = ClientMessage;
        wake.xclient.window = gone;
        wake.xclient.format = 32;
        XSendEvent(other, gone, False, NoEventMask, &wake);
    } else {
        XMapWindow(other, gone);
    }
    // The server's answer is read here.
    XSync(other, False);
    XCloseDisplay(other);
    return 0;
}

TEST(WindowX11Errors, AnEventSentToAWindowGoneLeavesTheEndAsItWasAndOtherErrorsStillEndTheProgram)
{
    XSession x;
    const Provocation provocations[] = {
        {"an event to a window gone, the window open", true, false, 0},
        {"an event to a window gone, the window closed", true, true, 0},
        {"a window gone mapped", false, false, 1},
    };
    for (const Provocation& provocation : provocations) {
        SCOPED_TRACE(provocation.name);
        Process child({.args = {},
                       .directory = {},
                       .environment = {{"DISPLAY", x.displayName()}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}},
                      [&provocation] { return provoke(provocation); });
        EXPECT_EQ(child.wait(), provocation.status) << child.errors();
        if (provocation.status == 0) {
            EXPECT_EQ(child.errors(), "");
        } else {
            EXPECT_NE(child.errors().find("BadWindow"), std::string::npos) << child.errors();
            EXPECT_NE(child.errors().find("X_MapWindow"), std::string::npos) << child.errors();
        }
    }
}

}  // namespace
