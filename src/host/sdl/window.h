// The window: "Tangleroo", resizable, the picture at 4:3 in the middle with black bars.
//
// Frames go straight to the window's surface (on X11 its own shared-memory image), and only
// the rectangles that changed are sent to the display: SDL's renderer would scale the
// whole window in software on every frame where there is no GPU, Xvfb among them.
#pragma once

#include <SDL.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/sdl/command_line.h"
#include "host/sdl/frame_presenter.h"
#include "host/sdl/message_overlay.h"
#include "host/sdl/pointer_control.h"
#include "pc/screen_picture.h"

namespace host::sdl {

class Window {
public:
    // Opens the video system and the window; without a display says what is missing on `log`
    // and returns null.
    static std::unique_ptr<Window> open(const Options& options, std::ostream& log);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    // The display's refresh rate, at which frames are presented.
    int refreshHz() const;
    const PictureGeometry& geometry() const { return geometry_; }

    // Shows `picture` with `text` over it, sending only what changed to the display; returns
    // whether anything went to it.
    bool present(const pc::Picture& picture, const OverlayText& text = {});
    // The window's size changed or it was uncovered.
    void sizeChanged() { surfaceStale_ = true; }
    void exposed();
    bool fullscreen() const;
    // Asks for full screen or a window; returns whether the window is now full screen. A
    // request the desktop does not grant leaves the window as it was.
    bool setFullscreen(bool on);
    // The window's size while it is not full screen, and the size it was opened with.
    WindowSize windowedSize() const;
    WindowSize firstSize() const { return firstSize_; }
    // Whether what SDL takes the window's size for is what the display server shows: not so
    // after a full screen that the desktop did not grant, which SDL still took for given.
    bool sizeIsReal() const;

    // Shows `picture` with no lines over it and saves the picture area as a PNG under a new
    // name in `directory`. Returns the file's path, or an empty string after saying what went
    // wrong on `log` and in `error`.
    // The picture is drawn first because a resize or a refused full screen leaves nothing
    // drawn until the next present, which a program waiting for a key may never ask for.
    std::string saveScreenshot(const pc::Picture& picture, const std::string& directory, std::ostream& log,
                               std::string& error);

private:
    Window(SDL_Window* window, std::ostream& log);
    bool attachSurface();

    SDL_Window* window_ = nullptr;
    std::ostream& log_;
    SDL_Surface* surface_ = nullptr;       // the window's, owned by SDL
    SDL_Surface* intermediate_ = nullptr;  // ours, when the window's pixels are not 32-bit
    bool surfaceStale_ = true;
    bool surfaceFailureTold_ = false;
    PictureGeometry geometry_;
    WindowSize firstSize_;
    FramePresenter presenter_;
    MessageOverlay overlay_;
    SDL_Surface* target_ = nullptr;  // what the presenter draws into: the surface or ours
    PixelLayout layout_;
    std::vector<Rect> changed_;
    std::vector<SDL_Rect> sdlRects_;
};

}  // namespace host::sdl
