// The window's own lines over the picture on the test's own Xvfb: the message line that F12
// brings, which a screenshot never holds, and the one the game's failed save brings; the pause while the window is
// away, in which no PC time passes; the hint at a wait for a key in the graphics mode.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "host/common/message_line.h"
#include "host/common/posix/png_file.h"
#include "host/sdl/picture_layout.h"
#include "host/sdl/window_pictures.h"
#include "host/sdl/window_run.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "scores/high_score_file.h"
#include "scores/high_score_layout.h"
#include "support/test_host.h"
#include "support/wait.h"
#include "support/window/x_session.h"

namespace {

using namespace std::chrono_literals;
using tangleroo::testing::Band;
using tangleroo::testing::boxIn;
using tangleroo::testing::Capture;
using tangleroo::testing::kPatience;
using tangleroo::testing::waitUntil;
using tangleroo::testing::WindowRun;
using tangleroo::testing::WindowRunSetup;
using tangleroo::testing::XSession;
using tangleroo::testing::XWindow;
using Rgb = std::array<uint8_t, 3>;

constexpr uint8_t kFill = 9;

void fillScreen()
{
    pc::setVideoMode(pc::kModeGraphics);
    for (int i = 0; i < 320 * 200; ++i) pc::vgaMemory()[i] = kFill;
}

// One colour, and keys polled for until a q, a moment apart.
int pollingPicture()
{
    fillScreen();
    // A pause between the polls, as the game's frames have: PC time then passes at deadlines
    // the host sees, where a still screen's bare poll would sleep until an event.
    while (!pc::kbhit() || pc::getch() != 'q') {
        pc::delay(10);
    }
    return 0;
}

// One colour, and a wait for a key, as the end of a game waits.
int waitForAKey()
{
    fillScreen();
    pc::getch();
    return 5;
}

// One colour; at an s, the game's start-up load of the list the test left in the directory and
// its save of a new row into it; keys polled for until a q.
int saveAtAnS()
{
    fillScreen();
    for (;;) {
        const int key = pc::kbhit() ? pc::getch() : 0;
        if (key == 'q') return 0;
        if (key == 's') {
            tangleroo::loadHighScores();
            tangleroo::highScores.scores[0] = 5000;
            tangleroo::saveHighScores(0);
        }
        pc::delay(10);
    }
}

// Every second pixel of the picture has `colour`: no box is shown.
bool plain(const Capture& shot, const Rgb& colour)
{
    if (shot.width == 0) return false;
    const host::sdl::Rect rect = host::sdl::pictureRect(shot.width, shot.height);
    for (int y = rect.y; y < rect.y + rect.height; y += 2) {
        for (int x = rect.x; x < rect.x + rect.width; x += 2) {
            if (shot.at(x, y) != colour) return false;
        }
    }
    return true;
}

Rgb pictureColour(const Capture& shot)
{
    const host::sdl::Rect rect = host::sdl::pictureRect(shot.width, shot.height);
    return shot.at(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// The program's picture is up, whole and with nothing over it.
bool filled(const Capture& shot)
{
    return shot.width > 0 && pictureColour(shot) != Rgb{0, 0, 0} && plain(shot, pictureColour(shot));
}

WindowRunSetup windowOn(const XSession& x)
{
    WindowRunSetup setup;
    setup.display = x.displayName();
    setup.options.scale = 2;
    setup.options.mute = true;
    return setup;
}

// Stands between the window and the PC and keeps the PC time of the latest deadline in a file
// beside the program, for the test to read from outside.
class PcTimeKeeper final : public tangleroo::testing::ForwardingHost {
public:
    using ForwardingHost::ForwardingHost;

    uint64_t sync(pc::Machine& machine, uint64_t nowUs) override
    {
        keep(nowUs);
        return ForwardingHost::sync(machine, nowUs);
    }
    uint64_t idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs) override
    {
        keep(nowUs);
        return ForwardingHost::idle(machine, nowUs, deadlineUs);
    }

private:
    static void keep(uint64_t nowUs)
    {
        std::ofstream("pc-time.new") << nowUs << "\n";
        std::filesystem::rename("pc-time.new", "pc-time");
    }
};

std::optional<uint64_t> keptPcTime(const WindowRun& run)
{
    std::ifstream in(run.directory() / "pc-time");
    uint64_t value = 0;
    if (in >> value) return value;
    return std::nullopt;
}

TEST(WindowMessages, AScreenshotsLineShowsOverThePictureAndNeverInTheScreenshot)
{
    XSession x;
    WindowRun run(windowOn(x), pollingPicture);
    const auto started = x.waitForWindow("Tangleroo", kPatience, filled);
    ASSERT_TRUE(started) << started.trouble << "\n" << run.errors();
    const XWindow window = started.window;
    // The class that the menu entry's StartupWMClass names, so that a dock ties the two.
    EXPECT_EQ(x.windowClass(window), "io.github.tangleroo.Tangleroo");
    Capture shot = started.first;
    const Rgb colour = pictureColour(shot);

    x.tap("F12");
    shot = x.captureUntil(
        window, [](const Capture& c) { return boxIn(c, Band::Bottom); }, kPatience);
    EXPECT_TRUE(boxIn(shot, Band::Bottom)) << "no line in the window after F12: " << run.errors();

    host::PngImage saved;
    EXPECT_TRUE(waitUntil([&] {
        try {
            saved = host::readPng((run.directory() / "tangleroo-0001.png").string());
            return true;
        } catch (const host::PngError&) {
            return false;
        }
    })) << run.errors();
    ASSERT_FALSE(saved.colours.empty());
    size_t other = 0;
    for (const host::PngColour& c : saved.colours) {
        if (Rgb{c.red, c.green, c.blue} != colour) ++other;
    }
    EXPECT_EQ(other, 0u) << "the screenshot holds more than the picture";

    // The line goes by itself, and the picture is whole again.
    shot = x.captureUntil(
        window, [&](const Capture& c) { return plain(c, colour); }, kPatience);
    EXPECT_TRUE(plain(shot, colour)) << "the line stayed";
    x.tap("q");
    EXPECT_EQ(run.wait(), 0) << run.errors();
}

// The game tells of the save on standard error, as ever; the window shows it on its line too,
// where a player who started it from a menu sees it.
TEST(WindowMessages, AListThatCannotBeSavedIsToldOnTheLineWithTheReason)
{
    XSession x;
    WindowRun run(windowOn(x), saveAtAnS);
    const auto started = x.waitForWindow("Tangleroo", kPatience, filled);
    ASSERT_TRUE(started) << started.trouble << "\n" << run.errors();
    const XWindow window = started.window;
    Capture shot = started.first;
    const Rgb colour = pictureColour(shot);

    // The player's list, made read-only.
    tangleroo::HighScoreTable table{};
    tangleroo::setDefaultHighScores(table);
    const tangleroo::HighScoreBytes bytes = tangleroo::encodeHighScores(table);
    const std::string list(bytes.begin(), bytes.end());
    const std::filesystem::path listFile = run.directory() / "tangl.dat";
    std::ofstream(listFile, std::ios::binary) << list;
    std::filesystem::permissions(listFile, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);

    x.tap("s");
    shot = x.captureUntil(
        window, [](const Capture& c) { return boxIn(c, Band::Bottom); }, kPatience);
    EXPECT_TRUE(boxIn(shot, Band::Bottom)) << "no line in the window at the failed save: " << run.errors();
    EXPECT_TRUE(waitUntil([&] {
        return run.errors().find("Unable to save data file \"tangl.dat\": it is read-only") != std::string::npos;
    })) << run.errors();
    std::ifstream kept(listFile, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), list) << "the read-only list was written";

    shot = x.captureUntil(
        window, [&](const Capture& c) { return plain(c, colour); }, kPatience);
    EXPECT_TRUE(plain(shot, colour)) << "the line stayed";
    x.tap("q");
    EXPECT_EQ(run.wait(), 0) << run.errors();
}

TEST(WindowMessages, AWindowThatLosesTheFocusHoldsPcTimeUntilAClickInIt)
{
    XSession x;
    WindowRunSetup setup = windowOn(x);
    setup.wrapHost = [](pc::Host& window) { return std::make_unique<PcTimeKeeper>(window); };
    WindowRun run(setup, pollingPicture);
    const auto started = x.waitForWindow("Tangleroo", kPatience, filled);
    ASSERT_TRUE(started) << started.trouble << "\n" << run.errors();
    const XWindow window = started.window;
    Capture shot = started.first;
    const Rgb colour = pictureColour(shot);

    // A screenshot's line, whose time runs out in real time while the PC stands still.
    x.tap("F12");
    x.captureUntil(
        window, [](const Capture& c) { return boxIn(c, Band::Bottom); }, kPatience);
    x.focus(x.rootWindow());
    shot = x.captureUntil(
        window, [](const Capture& c) { return boxIn(c, Band::Middle); }, kPatience);
    ASSERT_TRUE(boxIn(shot, Band::Middle)) << "the window did not say that it paused";
    const std::optional<uint64_t> pausedAt = keptPcTime(run);
    ASSERT_TRUE(pausedAt);
    shot = x.captureUntil(
        window, [](const Capture& c) { return boxIn(c, Band::Middle) && !boxIn(c, Band::Bottom); }, kPatience);
    EXPECT_FALSE(boxIn(shot, Band::Bottom)) << "the screenshot's line never went";
    EXPECT_EQ(keptPcTime(run), pausedAt) << "PC time passed during the pause";

    // Back, and a click in the window: the PC goes on from where it stopped.
    // SDL drops a click that comes with the focus, so the test clicks until one arrives.
    x.focus(window);
    x.pointTo(window, 320, 240);
    for (int click = 0; click < 6 && !plain(shot, colour); ++click) {
        x.click(1);
        shot = x.captureUntil(
            window, [&](const Capture& c) { return plain(c, colour); }, 10s);
    }
    EXPECT_TRUE(plain(shot, colour)) << "the pause did not end at a click";
    std::optional<uint64_t> goneOn;
    EXPECT_TRUE(waitUntil([&] {
        goneOn = keptPcTime(run);
        return goneOn && *goneOn > *pausedAt;
    }));
    // The pause outlasted the screenshot's line; PC time went on by far less.
    ASSERT_TRUE(goneOn);
    EXPECT_LT(*goneOn - *pausedAt, static_cast<uint64_t>(host::MessageLine::kShownMs) * 1000);
    x.tap("q");
    EXPECT_EQ(run.wait(), 0) << run.errors();
}

TEST(WindowMessages, WithoutThePauseAWindowAwayPlaysOn)
{
    XSession x;
    WindowRunSetup setup = windowOn(x);
    setup.options.pauseWhenInactive = false;
    setup.wrapHost = [](pc::Host& window) { return std::make_unique<PcTimeKeeper>(window); };
    WindowRun run(setup, pollingPicture);
    const auto started = x.waitForWindow("Tangleroo", kPatience);
    ASSERT_TRUE(started) << started.trouble << "\n" << run.errors();
    const XWindow window = started.window;
    x.focus(x.rootWindow());
    std::optional<uint64_t> first;
    ASSERT_TRUE(waitUntil([&] { return (first = keptPcTime(run)).has_value(); }));
    EXPECT_TRUE(waitUntil([&] {
        const std::optional<uint64_t> now = keptPcTime(run);
        return now && *now > *first + 500000;
    })) << "PC time stood still";
    EXPECT_FALSE(boxIn(x.capture(window), Band::Middle));
    x.focus(window);
    x.tap("q");
    EXPECT_EQ(run.wait(), 0) << run.errors();
}

TEST(WindowMessages, AWaitForAKeyInTheGraphicsModeGetsAHintAndAKeyEndsIt)
{
    XSession x;
    WindowRun run(windowOn(x), waitForAKey);
    const auto started =
        x.waitForWindow("Tangleroo", kPatience, [](const Capture& c) { return boxIn(c, Band::Bottom); });
    ASSERT_TRUE(started) << started.trouble << ": no hint at the wait for a key\n" << run.errors();
    EXPECT_FALSE(boxIn(started.first, Band::Middle));
    x.tap("space");
    EXPECT_EQ(run.wait(), 5) << run.errors();
}

}  // namespace
