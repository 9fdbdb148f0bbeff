// A display of the test's own for the window host's tests: an Xvfb started on a free display
// number, and a client connection to it that finds windows by title, captures what they show
// and drives them with real X input through XTest (pointer motion, buttons, keys), as a
// player's devices would.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Xlib's own header defines macros (None, True, Bool) that clash with ordinary code, so only
// its opaque types are named here.
struct _XDisplay;

namespace tangleroo::testing {

using XWindow = unsigned long;

struct Capture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel

    std::array<uint8_t, 3> at(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// A program's window as a test starts on it: mapped, with the keyboard's focus, and showing
// its first picture.
struct ShownWindow {
    XWindow window = 0;
    Capture first;        // the first picture that was accepted
    std::string trouble;  // what did not come; empty when all did

    explicit operator bool() const { return trouble.empty(); }
};

class XSession {
public:
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

    // Starts Xvfb; throws std::runtime_error saying what is missing when it cannot.
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& displayName() const { return displayName_; }

    // The mapped top-level window with this title, waiting up to `timeout` for it; 0 if none.
    XWindow findWindow(const std::string& title, std::chrono::milliseconds timeout,
                       std::chrono::milliseconds every = std::chrono::milliseconds(20));
    Capture capture(XWindow window);
    // Only the window's pixels [x0, x0 + width) x [y0, y0 + height), which must lie inside it:
    // quicker to take than the whole window, for a benchmark that polls.
    Capture capture(XWindow window, int x0, int y0, int width, int height);
    // Captures `every` so often until `done` holds for a capture or `timeout` passes; returns
    // the last capture.
    Capture captureUntil(XWindow window, const std::function<bool(const Capture&)>& done,
                         std::chrono::milliseconds timeout,
                         std::chrono::milliseconds every = std::chrono::milliseconds(5));

    void pointTo(XWindow window, int x, int y);
    void movePointerBy(int dx, int dy);
    void button(unsigned button, bool down);
    // Press and release at once, so that both reach the window in one batch of events.
    void click(unsigned button);
    void key(const char* keysym, bool down);
    // Presses and releases `keysym`, with the modifiers (keysym names) held around it.
    void tap(const char* keysym, const std::vector<const char*>& modifiers = {});
    void focus(XWindow window);
    // Gives `window` the keyboard's focus once it is mapped, and waits until it has it;
    // false when it had not within `timeout`.
    bool focusWhenViewable(XWindow window, std::chrono::milliseconds timeout);
    // The start of a test on a program's window: waits up to `timeout` for each step in turn,
    // the window with this title, the keyboard's focus, and a picture that `shown` accepts
    // (any picture by default).
    ShownWindow waitForWindow(const std::string& title, std::chrono::milliseconds timeout,
                              const std::function<bool(const Capture&)>& shown = {});
    // Whether another client holds the pointer, as the window does while it has captured it.
    bool pointerGrabbed();
    XWindow rootWindow() const;
    // The window's class, as WM_CLASS gives it (its second string); empty when it has none.
    std::string windowClass(XWindow window);
    void resize(XWindow window, int width, int height);
    // Asks the window to close, as a window manager's close button does.
    void requestClose(XWindow window);

private:
    void sync();

    pid_t server_ = -1;
    std::string displayName_;
    _XDisplay* display_ = nullptr;
};

}  // namespace tangleroo::testing
