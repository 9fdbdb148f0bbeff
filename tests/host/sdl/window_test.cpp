// The window host end to end: a real window on the test's own Xvfb, driven with real X input
// (XTest), must show what the headless host shows for the same input.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "host/common/posix/png_file.h"
#include "host/headless_run.h"
#include "host/sdl/picture_layout.h"
#include "host/sdl/window_pictures.h"
#include "host/sdl/window_run.h"
#include "pc/dos.h"
#include "pc/mouse.h"
#include "support/mouse_call.h"
#include "support/scenario.h"
#include "support/wait.h"
#include "support/window/x_session.h"

namespace {

using tangleroo::testing::mouse;

using namespace std::chrono_literals;
using host::sdl::Rect;
using tangleroo::testing::Capture;
using tangleroo::testing::HeadlessDirectory;
using tangleroo::testing::kPatience;
using tangleroo::testing::Screenshot;
using tangleroo::testing::waitUntil;
using tangleroo::testing::windowPixel;
using tangleroo::testing::WindowRun;
using tangleroo::testing::WindowRunSetup;
using tangleroo::testing::withArrow;
using tangleroo::testing::XSession;
using tangleroo::testing::XWindow;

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

// A program in the style of the game: a picture with fine detail and a palette of its own; a
// click chosen with the driver's arrow; then, with the arrow hidden, motion read from the
// driver and a key, then keys polled for until a q; then text mode, a saved file, and a wait
// for a key that never comes.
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

    // Polled, as a game's frames poll, rather than waited for: the window's hint at a wait for
    // a key would otherwise come over the picture that the test compares.
    while (!pc::kbhit() || pc::getch() != 'q') {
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

// Alt+Return: full screen asked for, which Xvfb, with no window manager, never grants: the
// window says so and stays as it was. SDL leaves full screen there by mapping the window
// anew, and with no window manager to hand the focus back, the test gives it back once the
// window is mapped again, as a window manager would.
void askForFullScreen(XSession& x, XWindow window, const WindowRun& run)
{
    const size_t told = run.errors().size();
    x.tap("Return", {"Alt_L"});
    EXPECT_TRUE(waitUntil([&] { return run.errors().find("full screen", told) != std::string::npos; })) << run.errors();
    EXPECT_TRUE(x.focusWhenViewable(window, kPatience));
}

// F12, and the screenshot's file once it is whole: a large one takes seconds to save in the
// sanitizer build on a loaded machine.
RgbFile saveScreenshot(XSession& x, const WindowRun& run, const std::filesystem::path& path)
{
    x.tap("F12");
    RgbFile saved;
    EXPECT_TRUE(waitUntil([&] {
        saved = readRgbPng(path);
        return saved.width > 0;
    })) << run.errors();
    return saved;
}

// Waits until the window holds the pointer (`held`) or has let it go.
void expectPointerHeld(XSession& x, bool held, const char* when)
{
    EXPECT_TRUE(waitUntil([&] { return x.pointerGrabbed() == held; }))
        << (held ? "the window never took the pointer " : "the window kept the pointer ") << when;
}

// Resizes until the window shows `expected` at that size. Leaving full screen, asked for by a
// key just before, may land after the resize on a loaded machine and give the window its
// earlier size back, or leave it not drawing again at a size it already took for this one:
// nothing outside the program tells when a resize will be drawn, so each try goes by way of a
// size one line taller and gives up on a size that is not drawn after a while.
Capture resizeUntilShown(XSession& x, XWindow window, int width, int height, const Screenshot& expected)
{
    const auto showAt = [&](int h) {
        x.resize(window, width, h);
        return x.captureUntil(
            window,
            [&](const Capture& c) {
                const bool undone = c.width != 0 && (c.width != width || c.height != h);
                return undone || differences(c, expected).empty();
            },
            std::chrono::seconds(3));
    };
    Capture shot;
    for (int attempt = 0; attempt < 20; ++attempt) {
        showAt(height + 1);
        shot = showAt(height);
        if (shot.width == width && shot.height == height && differences(shot, expected).empty()) break;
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
    const auto started = x.waitForWindow("Tangleroo", kPatience, [](const Capture& c) { return c.width == 640; });
    ASSERT_TRUE(started) << started.trouble << "\n" << run.errors();
    const XWindow window = started.window;
    const auto matches = [](const Screenshot& expected) {
        return [&expected](const Capture& shot) { return differences(shot, expected).empty(); };
    };

    // The driver's arrow follows the desktop pointer over the picture, drawn over it.
    Capture shot = started.first;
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
    // The test waits where the window's answer decides what the next event means: for its
    // hold on the pointer. Between the pointer's motions it also leaves the desktop a moment:
    // on a loaded machine, motions sent at once reached the program as other motion than
    // they were (one run in two beside two busy loops on two cores), for a reason inside the
    // desktop's input stack that the program cannot see.
    const auto aMoment = [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
    x.pointTo(window, cx, cy);
    aMoment();
    x.click(1);
    expectPointerHeld(x, true, "when the program hid the arrow");
    aMoment();
    x.movePointerBy(40, 30);
    aMoment();
    x.tap("F10", {"Control_L"});
    expectPointerHeld(x, false, "after Ctrl+F10");
    aMoment();
    x.movePointerBy(100, 100);
    aMoment();
    x.click(1);
    expectPointerHeld(x, true, "at the click that takes it back");
    aMoment();
    // Losing the focus releases the pointer too, and getting it back does not take it. SDL
    // takes the focus a while after X gave it, and nothing outside the program shows when: a
    // click before then is the window's and takes nothing, so the test gives it that while,
    // then clicks until the window holds the pointer, waiting long after each click so that a
    // loaded program has taken the pointer before the next one, which would reach the game.
    x.focus(x.rootWindow());
    expectPointerHeld(x, false, "when it lost the focus");
    aMoment();
    x.movePointerBy(-30, -20);
    aMoment();
    x.focus(window);
    aMoment();
    aMoment();
    x.movePointerBy(20, 20);
    aMoment();
    bool held = false;
    for (int click = 0; click < 6 && !held; ++click) {
        x.click(1);
        held = waitUntil([&] { return x.pointerGrabbed(); }, std::chrono::seconds(10));
    }
    EXPECT_TRUE(held) << "the window never took the pointer after the focus came back";
    aMoment();
    x.movePointerBy(-10, 6);
    aMoment();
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
    expectShows(saveScreenshot(x, run, run.directory() / "tangleroo-0001.png"), 900, 900, after);
    askForFullScreen(x, window, run);
    // The window's lines about the refused full screen and the screenshot go by first.
    x.captureUntil(window, matches(after), kPatience);
    shot = resizeUntilShown(x, window, 880, 600, after);
    EXPECT_EQ(shot.width, 880);
    EXPECT_EQ(differences(shot, after), "");
    expectShows(saveScreenshot(x, run, run.directory() / "tangleroo-0002.png"), 880, 600, after);
    // F12 with a resize in the same moment still saves what is shown, at one size or the other.
    x.resize(window, 640, 480);
    const RgbFile during = saveScreenshot(x, run, run.directory() / "tangleroo-0003.png");
    const bool resized = during.width == 640;
    expectShows(during, resized ? 640 : 880, resized ? 480 : 600, after);

    // Closing the window ends the program at once; what it saved stays, and its text screen
    // is what it leaves behind.
    x.tap("q");
    shot = x.captureUntil(
        window,
        [](const Capture& c) { return c.width > 0 && c.at(0, 0)[0] == 0 && c.at(c.width / 2, c.height / 2)[0] == 0; },
        kPatience);
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(run.directory() / "probe.dat"); }));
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
