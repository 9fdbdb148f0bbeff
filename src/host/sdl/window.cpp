/*
 * Opens the SDL window and draws the picture and its overlay into it, updating just the changed
 * rectangles where it can. The window's surface is fetched lazily: a change of full screen marks
 * it stale, and the next present() attaches it anew, sets up the presenter and overlay for it and
 * shows it whole. Drawing goes into the target, which is the surface itself or, when its pixel
 * format does not suit, an intermediate one that is copied over. Screenshots are read back from
 * that same target after a present().
 */
#include "host/sdl/window.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "host/sdl/drawable_size.h"
#include "host/sdl/screenshot_file.h"
#include "host/sdl/window_icon.h"
#include "host/sdl/x11_error_handler.h"

namespace host::sdl {

namespace {

constexpr int kFallbackRefreshHz = 60;

// The menu entry's id (packaging/), which docks and task bars match with the window's class
// (X11) or app id (Wayland) to show the entry's name and icon for it.
constexpr const char* kAppId = "io.github.tangleroo.Tangleroo";

// SDL takes the class and the app id from its environment when video starts (and from the
// hint in later versions); a player's own setting of them stays.
void nameTheApplication()
{
    setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
    // A hint of default priority gives way to an environment variable of the same name.
    SDL_SetHintWithPriority("SDL_APP_ID", kAppId, SDL_HINT_DEFAULT);
}

bool isByteChannel(uint32_t mask)
{
    return mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u || mask == 0xFF000000u;
}

// A 16-bit surface, or a 32-bit one with 10-bit channels, fails here and makes attachSurface()
// draw through an intermediate surface. Alpha is not looked at.
bool hasByteChannels(const SDL_PixelFormat& format)
{
    return format.BytesPerPixel == 4 && isByteChannel(format.Rmask) && isByteChannel(format.Gmask) &&
           isByteChannel(format.Bmask);
}

// A variable set to an empty string counts as not set.
bool isSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Starts SDL's video on the desktop's display. Left to itself SDL would fall back to
// drivers that draw nowhere, so unless SDL_VIDEODRIVER names one, only the desktop's own
// (X11 by DISPLAY, Wayland by WAYLAND_DISPLAY) are tried. Returns what went wrong, if anything.
std::optional<std::string> startVideo()
{
    if (isSet("SDL_VIDEODRIVER")) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            return std::nullopt;
        }
        // A driver that was asked for by name and fails ends the attempt; the desktop's displays
        // are not tried in its place.
        return std::string("cannot open a window with SDL_VIDEODRIVER=") + std::getenv("SDL_VIDEODRIVER") + " (" +
               SDL_GetError() + ")";
    }
    struct Desktop {
        const char* variable;
        const char* driver;
    };
    // With both variables set, X11 is tried first and Wayland only if that fails.
    constexpr std::array<Desktop, 2> kDesktops = {{{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}}};
    std::string failures;
    for (const Desktop& desktop : kDesktops) {
        if (!isSet(desktop.variable)) {
            continue;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, desktop.driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            return std::nullopt;
        }
        // SDL's error is read at once, before the next attempt can replace it. Two failures read
        // as "DISPLAY=:0: reason; WAYLAND_DISPLAY=wayland-0: reason", and an empty text after the
        // loop means that neither variable was set.
        failures += std::string(failures.empty() ? "" : "; ") + desktop.variable + "=" + std::getenv(desktop.variable) +
                    ": " + SDL_GetError();
    }
    if (failures.empty()) {
        return "there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
    return "cannot open a window on the display (" + failures + ")";
}

}  // namespace

// The log is kept by reference, so the stream must outlive the window.
Window::Window(SDL_Window* window, std::ostream& log) : window_(window), log_(log) {}

std::unique_ptr<Window> Window::open(const Options& options, std::ostream& log)
{
    // Keeps a full-screen window up when the focus goes to another one.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    nameTheApplication();
    handleX11Errors();
    if (const auto failure = startVideo()) {
        log << "tangleroo: " << *failure << ".\n"
            << "To run without a window, use: tangleroo --headless SCRIPT\n";
        SDL_Quit();
        return nullptr;
    }
    // On X11 the window's own surface is a shared-memory image, the cheapest way to the
    // screen when only parts of it change; SDL would otherwise put a renderer in between.
    // Other drivers have no surface of their own and need SDL's.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
        // The driver's name is known only once video has started, and the hint must stand before
        // attachSurface() first asks for the window's surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    int scale = options.scale;
    // Scale 0 asks for one that suits the first display's usable area; if that area is unknown,
    // the smallest window's scale is taken. A size given in the options wins over either.
    if (scale == 0) {
        SDL_Rect usable{};
        scale = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? firstWindowScale(usable.w, usable.h)
                                                            : kMinimumWindowWidth / kBaseWidth;
    }
    const WindowSize size = options.size.value_or(WindowSize{kBaseWidth * scale, kBaseHeight * scale});
    // Full screen is asked for once the window is up, as Alt+Enter asks for it, so that a
    // desktop that does not grant it leaves a whole window either way.
    SDL_Window* window = SDL_CreateWindow("Tangleroo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                          size.height, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        log << "tangleroo: cannot open a window (" << SDL_GetError() << ").\n"
            << "To run without a window, use: tangleroo --headless SCRIPT\n";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, kMinimumWindowWidth, kMinimumWindowHeight);
    setWindowIcon(window);
    // From here the Window owns the SDL window, and its destructor closes it and ends video.
    std::unique_ptr<Window> result(new Window(window, log));
    result->firstSize_ = size;
    if (options.fullscreen) {
        result->setFullscreen(true);
    }
    return result;
}

// The intermediate surface is the Window's own and is freed here; surface_ belongs to the SDL
// window and goes with it.
Window::~Window()
{
    if (intermediate_ != nullptr) {
        SDL_FreeSurface(intermediate_);
    }
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

// SDL reports a rate of 0 when it does not know it, which gives the fallback as a failed query
// does. Known rates are held to a range: 500 becomes 360.
int Window::refreshHz() const
{
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
        return kFallbackRefreshHz;
    }
    return std::clamp(mode.refresh_rate, 24, 360);
}

// On failure surfaceStale_ stays set, so the next present() tries again; the flag is cleared only
// once the presenter and overlay have the new target.
bool Window::attachSurface()
{
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_ == nullptr) {
        if (!surfaceFailureTold_) {
            // Told once, since a failing present() may be repeated for each frame.
            surfaceFailureTold_ = true;
            log_ << "tangleroo: cannot draw into the window (" << SDL_GetError() << ")\n";
        }
        return false;
    }
    // The old intermediate has the former surface's size and may not be needed for the new one.
    if (intermediate_ != nullptr) {
        SDL_FreeSurface(intermediate_);
        intermediate_ = nullptr;
    }
    SDL_Surface* target = surface_;
    if (!hasByteChannels(*surface_->format)) {
        intermediate_ = SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, SDL_PIXELFORMAT_XRGB8888);
        if (intermediate_ == nullptr) {
            surface_ = nullptr;
            return false;
        }
        target = intermediate_;
    }
    // The surface itself is cleared, not the intermediate, so what present() does not draw or copy
    // over stays black.
    SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
    const SDL_PixelFormat& format = *target->format;
    layout_ = PixelLayout{format.Rshift, format.Gshift, format.Bshift, format.Amask};
    const WindowSize shown = drawableSize(window_);
    // The picture is fitted into the smaller of the two sizes on each axis: a target of 1920x1080
    // with 1900x1000 drawable gives it 1900x1000.
    geometry_.rect = pictureRect(std::min(target->w, shown.width), std::min(target->h, shown.height));
    // SDL's pitch is in bytes and the presenter's in pixels; a target has four bytes per pixel, so
    // 7680 becomes 1920.
    presenter_.setTarget(static_cast<uint32_t*>(target->pixels), target->pitch / 4, geometry_.rect, layout_);
    overlay_.targetChanged();
    target_ = target;
    surfaceStale_ = false;
    return true;
}

// Returns whether the window was updated: false means either that it cannot be drawn into or that
// nothing changed.
bool Window::present(const pc::Picture& picture, const OverlayText& text)
{
    // Noted before attachSurface() clears the flag.
    const bool whole = surfaceStale_;
    if (surfaceStale_ && !attachSurface()) {
        return false;
    }
    geometry_.sourceWidth = picture.width;
    geometry_.sourceHeight = picture.height;
    // The overlay is asked before the picture is drawn, as its answer can call for a whole redraw,
    // and gets the target afterwards along with the rectangles the picture changed.
    if (overlay_.begin(text, geometry_.rect)) presenter_.redrawWhole();
    changed_.clear();
    presenter_.present(picture, changed_);
    overlay_.finish(static_cast<uint32_t*>(target_->pixels), target_->pitch / 4, layout_, changed_);
    sdlRects_.clear();
    for (const Rect& rect : changed_) {
        sdlRects_.push_back(SDL_Rect{rect.x, rect.y, rect.width, rect.height});
    }
    if (intermediate_ != nullptr) {
        for (SDL_Rect& rect : sdlRects_) {
            // SDL writes the clipped rectangle back into the destination it is given, so it gets a
            // copy and sdlRects_ stays as it is for the update below.
            SDL_Rect to = rect;
            SDL_BlitSurface(intermediate_, &rect, surface_, &to);
        }
    }
    // A newly attached surface was also cleared around the picture, which the changed rectangles
    // need not cover.
    if (whole) {
        SDL_UpdateWindowSurface(window_);
        return true;
    }
    if (sdlRects_.empty()) return false;
    SDL_UpdateWindowSurfaceRects(window_, sdlRects_.data(), static_cast<int>(sdlRects_.size()));
    return true;
}

// Shows the pixels already drawn once more, without a picture at hand. A stale surface is left
// alone, because the next present() replaces and shows it whole.
void Window::exposed()
{
    if (!surfaceStale_ && surface_ != nullptr) {
        SDL_UpdateWindowSurface(window_);
    }
}

bool Window::fullscreen() const
{
    // The flag is made of several bits, one shared with the other full-screen mode, so they are
    // compared as a whole.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Compares the size SDL believes in with the one drawableSize() finds; setFullscreen() takes a
// difference as full screen not granted.
bool Window::sizeIsReal() const
{
    WindowSize assumed;
    SDL_GetWindowSizeInPixels(window_, &assumed.width, &assumed.height);
    return drawableSize(window_) == assumed;
}

bool Window::setFullscreen(bool on)
{
    // Marked even if the switch fails, which costs no more than one whole redraw.
    surfaceStale_ = true;
    const bool changed = SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    if (on && (!changed || !sizeIsReal())) {
        SDL_SetWindowFullscreen(window_, 0);
        log_ << "tangleroo: the desktop did not give the window full screen; it stays a window\n";
    }
    // The answer comes from the window's flags, so it can differ from what was asked for.
    return fullscreen();
}

WindowSize Window::windowedSize() const
{
    WindowSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

std::string Window::saveScreenshot(const pc::Picture& picture, const std::string& directory, std::ostream& log,
                                   std::string& error)
{
    // The result is not used, since false can also mean that the window already shows this
    // picture; the surface's state below tells a real failure.
    present(picture);
    const SDL_Surface* source = intermediate_ != nullptr ? intermediate_ : surface_;
    if (source == nullptr || surfaceStale_) {
        error = "the window cannot be drawn into";
        log << "tangleroo: no screenshot: " << error << "\n";
        return {};
    }
    // The picture's rectangle alone is saved, at its size in the window and without the borders
    // around it.
    const Rect& rect = geometry_.rect;
    RgbImage image{rect.width, rect.height, {}};
    image.rgb.reserve(static_cast<size_t>(rect.width) * rect.height * 3);
    for (int y = 0; y < rect.height; ++y) {
        // Rows are found by the pitch in bytes, as SDL may pad them beyond their width.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source->pixels) +
                                                            static_cast<size_t>(rect.y + y) * source->pitch);
        for (int x = 0; x < rect.width; ++x) {
            Uint8 r = 0;
            Uint8 g = 0;
            Uint8 b = 0;
            SDL_GetRGB(row[rect.x + x], source->format, &r, &g, &b);
            image.rgb.insert(image.rgb.end(), {r, g, b});
        }
    }
    // The namespace is spelled out because the plain name would find this method instead of the
    // free function.
    const SavedScreenshot saved = host::sdl::saveScreenshot(image, directory);
    if (saved.name.empty()) {
        error = saved.error;
        log << "tangleroo: no screenshot: " << saved.error << "\n";
    }
    return saved.name;
}

}  // namespace host::sdl
