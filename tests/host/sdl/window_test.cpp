// The window host end to end: a real window on the test's own Xvfb, driven with real X input
// (XTest), must show what the headless host shows for the same input.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/common/posix/png_file.h"
#include "host/headless_run.h"
#include "host/sdl/picture_layout.h"
#include "host/sdl/window_run.h"
#include "pc/dos.h"
#include "pc/mouse.h"
#include "support/scenario.h"
#include "support/window/x_session.h"

namespace {

using namespace std::chrono_literals;
using host::sdl::Rect;
using tangleroo::testing::Capture;
using tangleroo::testing::HeadlessDirectory;
using tangleroo::testing::Screenshot;
using tangleroo::testing::WindowRun;
using tangleroo::testing::WindowRunSetup;
using tangleroo::testing::XSession;
using tangleroo::testing::XWindow;

// How long the test waits for what the window does: each wait ends as soon as it is done,
// so this only bounds how long a failure takes to show, and a loaded machine never meets it.
constexpr auto kPatience = 30s;

constexpr uint8_t kPressMarker = 200;
constexpr uint8_t kKeyMarker = 201;

void fill(int x, int y, uint8_t colour)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = std::clamp(x + dx, 0, 319);
            const int py = std::clamp(y + dy, 0, 199);
            pc::vgaMemory()[py * 320 + px] = colour;
        }
    }
}

pc::MouseRegs mouse(uint16_t function, uint16_t bx = 0)
{
    pc::MouseRegs regs;
    regs.ax = function;
    regs.bx = bx;
    pc::int33(regs);
    return regs;
}

// A program in the style of the game: a picture with fine detail and a palette of its own; a
// click chosen with the driver's arrow; then, with the arrow hidden, motion read from the
// driver and a key; then text mode, a saved file, and a wait for a key that never comes.
int windowProbe()
{
    pc::setVideoMode(pc::kModeGraphics);
    static const uint8_t dac[] = {63, 0, 0, 0, 63, 21, 1, 2, 3, 62, 31, 16};
    pc::setDacBlock(kPressMarker, 4, dac);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            pc::vgaMemory()[y * 320 + x] = static_cast<uint8_t>((x + 3 * y) % kPressMarker);
        }
    }
    mouse(0x00);
    mouse(0x01);
    // As the game's menu does: a click counts once the button is seen down.
    pc::MouseRegs press;
    do {
        press = mouse(0x05, 0);
    } while ((press.ax & 1) == 0);
    while ((mouse(0x03).bx & 1) != 0) {
    }
    fill(press.cx / 2, press.dx, kPressMarker);
    mouse(0x02);

    mouse(0x05, 0);
    const int code = pc::getch();
    const pc::MouseRegs where = mouse(0x03);
    const int presses = mouse(0x05, 0).bx;
    fill(where.cx / 2, where.dx, kKeyMarker);
    pc::gotoxy(1, 25);
    pc::printf("%d %d %d %d", code, where.cx / 2, where.dx, presses);

    while (pc::getch() != 'q') {
    }
    pc::setVideoMode(pc::kModeText80);
    pc::printf("Window probe done\n");
    std::ofstream("probe.dat") << "saved";
    pc::getch();
    return 3;
}

constexpr const char* kProbeScript =
    "wait 300\n"
    "screenshot before.png\n"
    "click 100 50\n"
    "wait 300\n"
    "nudge 30 36\n"
    "wait 100\n"
    "key a\n"
    "wait 300\n"
    "screenshot after.png\n";

// The window pixel at the middle of picture pixel (x, y).
std::pair<int, int> windowPixel(const Rect& rect, int x, int y)
{
    return {rect.x + (2 * x + 1) * rect.width / 640, rect.y + (2 * y + 1) * rect.height / 400};
}

// How the window shows `expected` (in the picture rectangle of a window of the capture's
// size): the middle of every picture pixel has its colour exactly, the bars are black.
// Returns the first difference, or an empty string.
std::string differences(const Capture& shot, const Screenshot& expected)
{
    if (shot.width == 0) {
        return "no capture";
    }
    const Rect rect = host::sdl::pictureRect(shot.width, shot.height);
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const auto [wx, wy] = windowPixel(rect, x, y);
            if (shot.at(wx, wy) != expected.rgb(x, y)) {
                std::ostringstream what;
                const auto got = shot.at(wx, wy);
                const auto want = expected.rgb(x, y);
                what << "picture pixel " << x << "," << y << " (window " << wx << "," << wy << " of " << shot.width
                     << "x" << shot.height << ") is " << int(got[0]) << "," << int(got[1]) << "," << int(got[2])
                     << ", expected " << int(want[0]) << "," << int(want[1]) << "," << int(want[2]);
                return what.str();
            }
        }
    }
    for (const auto& [bx, by] : {std::pair{0, 0}, std::pair{shot.width - 1, shot.height - 1}}) {
        if (!host::sdl::contains(rect, bx, by) && shot.at(bx, by) != std::array<uint8_t, 3>{0, 0, 0}) {
            return "the bars are not black";
        }
    }
    return {};
}

// `picture` with the driver's arrow at (x, y), by the driver's mask rule on palette indexes.
Screenshot withArrow(Screenshot picture, int x, int y)
{
    for (int row = 0; row < 16 && y + row < picture.height; ++row) {
        for (int bit = 0; bit < 16 && x + bit < picture.width; ++bit) {
            const uint16_t mask = static_cast<uint16_t>(0x8000 >> bit);
            uint8_t& pixel = picture.pixels[static_cast<size_t>(y + row) * picture.width + x + bit];
            const uint8_t kept = (pc::kArrowCursor.screen[row] & mask) != 0 ? pixel : 0;
            pixel = static_cast<uint8_t>(kept ^ ((pc::kArrowCursor.cursor[row] & mask) != 0 ? 0x0F : 0));
        }
    }
    return picture;
}

struct RgbFile {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Empty when the file is missing or not a whole PNG.
RgbFile readRgbPng(const std::filesystem::path& path)
{
    host::PngImage image;
    try {
        image = host::readPng(path.string());
    } catch (const host::PngError&) {
        return {};
    }
    if (image.indexed) return {};
    RgbFile file{image.width, image.height, {}};
    for (const host::PngColour& c : image.colours) file.rgb.insert(file.rgb.end(), {c.red, c.green, c.blue});
    return file;
}

bool waitForFile(const std::filesystem::path& path, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Alt+Return, and a wait until the window has presented full screen: it takes no screenshot
// before, and on a loaded machine that can outlast any pause the test makes.
// Full screen asked for by Alt+Enter, which Xvfb, with no window manager, never grants: the
// window says so and stays as it was. SDL leaves full screen there by mapping the window
// anew, and with no window manager to hand the focus back, the keyboard's focus may have gone
// to the root by then: the test gives it back, as a window manager would.
void askForFullScreen(XSession& x, XWindow window, const WindowRun& run)
{
    const size_t told = run.errors().size();
    x.tap("Return", {"Alt_L"});
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (run.errors().find("full screen", told) == std::string::npos && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(20ms);
    }
    std::this_thread::sleep_for(300ms);
    x.focus(window);
}

// A large screenshot takes seconds to save in the sanitizer build on a loaded machine.
void saveScreenshot(XSession& x, const std::filesystem::path& path)
{
    x.tap("F12");
    waitForFile(path, kPatience);
}

// Resizes until the window shows `expected` at that size: leaving full screen, asked for by a
// key just before, may land after the resize on a loaded machine and give the window its
// earlier size back.
Capture resizeUntilShown(XSession& x, XWindow window, int width, int height, const Screenshot& expected)
{
    const auto shown = [&](const Capture& c) { return c.width == width && differences(c, expected).empty(); };
    Capture shot;
    for (int attempt = 0; attempt < 10 && !shown(shot); ++attempt) {
        x.resize(window, width, height);
        shot = x.captureUntil(window, shown, 3s);
    }
    return shot;
}

// A screenshot saved by F12 in a window of this size: the picture area, showing `expected`.
void expectShows(const RgbFile& saved, int windowWidth, int windowHeight, const Screenshot& expected)
{
    const Rect rect = host::sdl::pictureRect(windowWidth, windowHeight);
    ASSERT_EQ(saved.width, rect.width);
    ASSERT_EQ(saved.height, rect.height);
    const Capture asShown{saved.width, saved.height, saved.rgb};
    EXPECT_EQ(differences(asShown, expected), "");
}

TEST(WindowHost, ShowsWhatTheHeadlessHostShowsForTheSameRealInput)
{
    HeadlessDirectory headless;
    const auto reference = headless.run(kProbeScript, windowProbe);
    ASSERT_TRUE(reference.programStarted) << reference.errors;
    const Screenshot before = tangleroo::testing::readScreenshot(headless.path() / "before.png");
    const Screenshot after = tangleroo::testing::readScreenshot(headless.path() / "after.png");

    XSession x;
    WindowRunSetup setup;
    setup.display = x.displayName();
    setup.options.scale = 2;
    setup.options.mute = true;
    WindowRun run(setup, windowProbe);
    const auto window = x.findWindow("Tangleroo", kPatience);
    ASSERT_NE(window, 0u) << run.errors();
    x.focus(window);
    const auto matches = [](const Screenshot& expected) {
        return [&expected](const Capture& shot) { return differences(shot, expected).empty(); };
    };

    // The driver's arrow follows the desktop pointer over the picture, drawn over it.
    Capture shot = x.captureUntil(
        window, [](const Capture& c) { return c.width == 640; }, kPatience);
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    const Rect rect = host::sdl::pictureRect(640, 480);
    const auto [ax, ay] = windowPixel(rect, 150, 80);
    x.pointTo(window, ax, ay);
    const Screenshot arrow = withArrow(before, 150, 80);
    shot = x.captureUntil(window, matches(arrow), kPatience);
    EXPECT_EQ(differences(shot, arrow), "");

    // A click chosen with the arrow, then motion while the window holds the pointer, released
    // by Ctrl+F10 and taken back by a click that the program never sees, and a key: the
    // program sees the motion of the captured pointer only, 30 and 36 mickeys.
    const auto [cx, cy] = windowPixel(rect, 100, 50);
    x.pointTo(window, cx, cy);
    std::this_thread::sleep_for(100ms);
    x.click(1);
    std::this_thread::sleep_for(400ms);
    x.movePointerBy(40, 30);
    std::this_thread::sleep_for(200ms);
    x.tap("F10", {"Control_L"});
    std::this_thread::sleep_for(200ms);
    x.movePointerBy(100, 100);
    std::this_thread::sleep_for(200ms);
    x.click(1);
    std::this_thread::sleep_for(300ms);
    // Losing the focus releases the pointer too, and getting it back does not take it.
    x.focus(x.rootWindow());
    std::this_thread::sleep_for(500ms);
    x.movePointerBy(-30, -20);
    x.focus(window);
    std::this_thread::sleep_for(500ms);
    x.movePointerBy(20, 20);
    std::this_thread::sleep_for(200ms);
    x.click(1);
    std::this_thread::sleep_for(300ms);
    x.movePointerBy(-10, 6);
    std::this_thread::sleep_for(200ms);
    x.tap("a");
    shot = x.captureUntil(window, matches(after), kPatience);
    EXPECT_EQ(differences(shot, after), "");

    // Resizing changes the picture's size and nothing else, and full screen that is not
    // granted leaves the window whole. F12 saves what is shown, each time under a new name.
    x.resize(window, 900, 900);
    shot = x.captureUntil(
        window, [&](const Capture& c) { return c.width == 900 && matches(after)(c); }, kPatience);
    EXPECT_EQ(shot.width, 900);
    EXPECT_EQ(differences(shot, after), "");
    askForFullScreen(x, window, run);
    const auto fullScreenShot = run.directory() / "tangleroo-0001.png";
    saveScreenshot(x, fullScreenShot);
    expectShows(readRgbPng(fullScreenShot), 900, 900, after);
    askForFullScreen(x, window, run);
    shot = resizeUntilShown(x, window, 880, 600, after);
    EXPECT_EQ(shot.width, 880);
    EXPECT_EQ(differences(shot, after), "");
    const auto windowShot = run.directory() / "tangleroo-0002.png";
    saveScreenshot(x, windowShot);
    expectShows(readRgbPng(windowShot), 880, 600, after);

    // Closing the window ends the program at once; what it saved stays, and its text screen
    // is what it leaves behind.
    x.tap("q");
    shot = x.captureUntil(
        window,
        [](const Capture& c) { return c.width > 0 && c.at(0, 0)[0] == 0 && c.at(c.width / 2, c.height / 2)[0] == 0; },
        kPatience);
    waitForFile(run.directory() / "probe.dat", kPatience);
    // The probe then waits for a key that never comes, so only the close can end it; how
    // soon is the machine's load as much as the program's.
    x.requestClose(window);
    EXPECT_EQ(run.wait(kPatience), 0) << run.errors();
    EXPECT_NE(run.output().find("Window probe done"), std::string::npos) << run.output();
    std::ifstream saved_file(run.directory() / "probe.dat");
    std::string content;
    saved_file >> content;
    EXPECT_EQ(content, "saved");
}

}  // namespace
