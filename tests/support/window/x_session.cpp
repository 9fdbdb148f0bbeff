/*
 * Starts a private Xvfb as a child process and acts as a client of it, reading window titles,
 * pictures and focus and sending input through XTest. The constructor forks the server, learns its
 * display number through a pipe and opens the one connection that the methods share; the
 * destructor undoes this in reverse. The windows belong to other processes and may vanish between
 * two requests, so X errors are swallowed and the waiting methods poll until a deadline. Input is
 * followed by a sync, so the server has taken it by the time the call returns.
 */
#include "support/window/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <stdexcept>
#include <thread>

namespace tangleroo::testing {

namespace {

// Reads Xvfb's display number from the descriptor it writes it to once it accepts clients.
std::string readDisplayNumber(int descriptor, std::chrono::milliseconds timeout)
{
    std::string number;
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        pollfd poller{descriptor, POLLIN, 0};
        // Waits at most 100 ms a round, so that the deadline is looked at even when nothing
        // arrives.
        if (poll(&poller, 1, 100) <= 0) {
            continue;
        }
        char c = 0;
        // No byte means end of file: the server died or was never started, and waiting longer is
        // pointless.
        if (read(descriptor, &c, 1) != 1) {
            break;
        }
        if (c == '\n') {
            return number;
        }
        number += c;
    }
    // Digits without their newline are dropped, so the caller gets a whole number or an empty
    // string, never half a number.
    return {};
}

// A window can change or go between two requests (it is another process's); such a request
// just fails and the caller tries again, instead of Xlib's default of ending the process.
int xErrors = 0;
// Xlib ignores the returned value. Returning at all is what matters: the failed call then reports
// through its own result, a zero status or a null image.
int countError(Display*, XErrorEvent*)
{
    ++xErrors;
    return 0;
}

}  // namespace

XSession::XSession()
{
    int pipe[2];
    if (::pipe(pipe) != 0) {
        throw std::runtime_error("cannot make a pipe for Xvfb");
    }
    server_ = fork();
    if (server_ == 0) {
        // The server goes with the test, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(pipe[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        // The child inherits the pipe's write end across exec under the same number, so that
        // number can be passed as text.
        const std::string fd = std::to_string(pipe[1]);
        const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
        // With -displayfd the server picks a free display number itself and writes it to the pipe,
        // so sessions running side by side do not collide. -noreset keeps it from resetting when
        // its last client leaves.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and buffered output copied
        // from the test, and closes the pipe, which the parent sees as end of file.
        _exit(127);
    }
    // The parent's copy of the write end must go before the reading starts, or a dead server would
    // never show as end of file and the full 20 seconds would pass.
    close(pipe[1]);
    const std::string number = readDisplayNumber(pipe[0], std::chrono::seconds(20));
    close(pipe[0]);
    if (number.empty()) {
        int status = 0;
        kill(server_, SIGKILL);
        waitpid(server_, &status, 0);
        server_ = -1;
        throw std::runtime_error(
            "cannot start Xvfb, which the window host's tests need (make test installs the xvfb package)");
    }
    displayName_ = ":" + number;
    XSetErrorHandler(countError);
    display_ = XOpenDisplay(displayName_.c_str());
    if (display_ == nullptr) {
        throw std::runtime_error("cannot connect to the test's Xvfb on " + displayName_);
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        throw std::runtime_error("the test's Xvfb has no XTest extension");
    }
}

XSession::~XSession()
{
    // The connection closes while the server still runs: XCloseDisplay talks to it, and Xlib ends
    // the process when a connection breaks.
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
    if (server_ > 0) {
        kill(server_, SIGTERM);
        int status = 0;
        // Reaps the child, so that no zombie stays and the display is gone on return.
        waitpid(server_, &status, 0);
    }
}

// Sends the buffered requests and waits until the server has processed them; False keeps the
// events already queued. It does not wait for the window's own program to react.
void XSession::sync() { XSync(display_, False); }

// Looks through the root's direct children, where top-level windows are as long as no window
// manager reparents them. It looks at least once, even with a timeout of zero.
XWindow XSession::findWindow(const std::string& title, std::chrono::milliseconds timeout,
                             std::chrono::milliseconds every)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        XWindow found = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) != 0) {
            for (unsigned i = 0; i < count && found == 0; ++i) {
                char* name = nullptr;
                XWindowAttributes attributes{};
                if (XFetchName(display_, children[i], &name) != 0 && name != nullptr) {
                    // The title alone is not enough: a window can carry it before it is mapped,
                    // and its pixels cannot be read until it is viewable.
                    if (title == name && XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
                        attributes.map_state == IsViewable) {
                        found = children[i];
                    }
                    XFree(name);
                }
            }
            if (children != nullptr) {
                XFree(children);
            }
        }
        if (found != 0 || std::chrono::steady_clock::now() >= end) {
            return found;
        }
        std::this_thread::sleep_for(every);
    }
}

// Asks for the size anew each time, so it follows a resize. A window that is gone or not viewable
// gives an empty capture, of width 0.
Capture XSession::capture(XWindow window)
{
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0 || attributes.map_state != IsViewable) {
        return {};
    }
    return capture(window, 0, 0, attributes.width, attributes.height);
}

Capture XSession::capture(XWindow window, int x0, int y0, int width, int height)
{
    Capture shot;
    XImage* image = XGetImage(display_, window, x0, y0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) {
        return shot;
    }
    shot.width = width;
    shot.height = height;
    shot.rgb.resize(static_cast<size_t>(shot.width) * shot.height * 3);
    size_t i = 0;
    // The quick path needs pixels laid out as 0x00RRGGBB in 32 bits: 0x00FFAA00 becomes the bytes
    // 255, 170, 0. Rows are found through bytes_per_line, not the width, as a row may be padded.
    const bool byteChannels = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000u &&
                              image->green_mask == 0xFF00u && image->blue_mask == 0xFFu;
    for (int y = 0; y < shot.height; ++y) {
        if (byteChannels) {
            // XGetPixel a pixel at a time would make each capture of a big window take a while.
            const auto* row =
                reinterpret_cast<const uint32_t*>(image->data + static_cast<size_t>(y) * image->bytes_per_line);
            for (int x = 0; x < shot.width; ++x) {
                shot.rgb[i++] = static_cast<uint8_t>(row[x] >> 16);
                shot.rgb[i++] = static_cast<uint8_t>(row[x] >> 8);
                shot.rgb[i++] = static_cast<uint8_t>(row[x]);
            }
            continue;
        }
        // XGetPixel copes with other pixel sizes and byte orders; the channels are still taken
        // from bits 16, 8 and 0 upwards.
        for (int x = 0; x < shot.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            shot.rgb[i++] = static_cast<uint8_t>((pixel & image->red_mask) >> 16);
            shot.rgb[i++] = static_cast<uint8_t>((pixel & image->green_mask) >> 8);
            shot.rgb[i++] = static_cast<uint8_t>(pixel & image->blue_mask);
        }
    }
    XDestroyImage(image);
    return shot;
}

// Takes at least one capture. `done` also sees the empty ones, so it must check the width before
// it reads a pixel, and after a timeout the returned capture is one it refused.
Capture XSession::captureUntil(XWindow window, const std::function<bool(const Capture&)>& done,
                               std::chrono::milliseconds timeout, std::chrono::milliseconds every)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        Capture shot = capture(window);
        if (done(shot) || std::chrono::steady_clock::now() >= end) {
            return shot;
        }
        std::this_thread::sleep_for(every);
    }
}

void XSession::pointTo(XWindow window, int x, int y)
{
    int rootX = 0;
    int rootY = 0;
    ::Window child = 0;
    // XTest moves the pointer in screen coordinates, so the window's own are translated to the
    // root's first.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
    sync();
}

void XSession::movePointerBy(int dx, int dy)
{
    XTestFakeRelativeMotionEvent(display_, dx, dy, CurrentTime);
    sync();
}

void XSession::button(unsigned button, bool down)
{
    XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
    sync();
}

void XSession::click(unsigned button)
{
    // As quick as a click can be: both events reach the window together.
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    sync();
}

void XSession::key(const char* keysym, bool down)
{
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
    // No X key has code 0; it stands for an unknown name or a key the layout lacks, and no event
    // has been sent yet.
    if (code == 0) {
        throw std::runtime_error(std::string("the test's keyboard has no key ") + keysym);
    }
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    sync();
}

// Modifiers go up in the reverse of the order they went down: with Control_L and Shift_L around a,
// the events are Control down, Shift down, a down, a up, Shift up, Control up.
void XSession::tap(const char* keysym, const std::vector<const char*>& modifiers)
{
    for (const char* modifier : modifiers) {
        key(modifier, true);
    }
    key(keysym, true);
    key(keysym, false);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
        key(*it, false);
    }
}

void XSession::focus(XWindow window)
{
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    sync();
}

// Each step gets the whole timeout, so the call can last about three times as long. The first step
// that fails sets the trouble and the later ones are skipped.
ShownWindow XSession::waitForWindow(const std::string& title, std::chrono::milliseconds timeout,
                                    const std::function<bool(const Capture&)>& shown)
{
    ShownWindow started;
    started.window = findWindow(title, timeout);
    if (started.window == 0) {
        started.trouble = "no window called " + title;
    } else if (!focusWhenViewable(started.window, timeout)) {
        started.trouble = "the window did not take the keyboard's focus";
    } else {
        // Empty captures are refused before `shown` is called, so `shown` may read pixels freely.
        // The result is tested again below because captureUntil also returns when time runs out.
        const auto accepted = [&](const Capture& c) { return c.width > 0 && (!shown || shown(c)); };
        started.first = captureUntil(started.window, accepted, timeout);
        if (!accepted(started.first)) started.trouble = "the window did not show the picture awaited";
    }
    return started;
}

bool XSession::focusWhenViewable(XWindow window, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.map_state == IsViewable) {
            focus(window);
            ::Window focused = 0;
            int revert = 0;
            // The focus is read back because the request can fail without a sign here, for
            // instance when the window is unmapped in between; the next round then asks again.
            XGetInputFocus(display_, &focused, &revert);
            if (focused == window) {
                return true;
            }
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
}

bool XSession::pointerGrabbed()
{
    // A grab asked for at a time still to come: the server refuses it at once, as already
    // grabbed when another client holds the pointer and as an invalid time when none does, so
    // the question takes nothing and sends the window no crossing events. The server's clock is
    // the monotonic one in milliseconds; an hour ahead is surely later.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // X times are 32-bit milliseconds, hence the mask below. At 100 seconds of uptime this asks
    // for time 3,700,000.
    const auto later = static_cast<Time>(static_cast<uint64_t>(now.tv_sec) * 1000 + 3600 * 1000);
    const int result = XGrabPointer(display_, DefaultRootWindow(display_), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, 0, 0, static_cast<Time>(later & 0xFFFFFFFFu));
    // Should the grab succeed after all, it is given back at once and the answer is false.
    if (result == GrabSuccess) {
        XUngrabPointer(display_, CurrentTime);
    }
    sync();
    return result == AlreadyGrabbed;
}

std::string XSession::windowClass(XWindow window)
{
    XClassHint hint{};
    if (XGetClassHint(display_, window, &hint) == 0) return {};
    // Copied before the two strings, which Xlib allocated, are freed.
    std::string name = hint.res_class != nullptr ? hint.res_class : "";
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    return name;
}

XWindow XSession::rootWindow() const { return DefaultRootWindow(display_); }

// On return the server has the new size, but the program may not have redrawn yet; a test that
// needs the new picture has to wait for it.
void XSession::resize(XWindow window, int width, int height)
{
    // At the top left, so that the whole window stays on the screen, where it can be captured.
    XMoveResizeWindow(display_, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    sync();
}

void XSession::requestClose(XWindow window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    // Format 32 makes the data an array of longs: the protocol asked for, then a time.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window, which
    // decides itself whether to close.
    XSendEvent(display_, window, False, NoEventMask, &event);
    sync();
}

}  // namespace tangleroo::testing
