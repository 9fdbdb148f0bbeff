// The pointer in a real window on the test's own Xvfb: while the driver shows its arrow, a press
// on the black bars presses nothing; a click as quick as the desktop can give is seen down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/common/mouse_buttons.h"
#include "host/sdl/picture_layout.h"
#include "host/sdl/window_run.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "support/mouse_call.h"
#include "support/wait.h"
#include "support/window/x_session.h"

namespace {

using tangleroo::testing::mouse;

using namespace std::chrono_literals;
using tangleroo::testing::Capture;
using tangleroo::testing::kPatience;
using tangleroo::testing::WindowRun;
using tangleroo::testing::WindowRunSetup;
using tangleroo::testing::XSession;
using tangleroo::testing::XWindow;

constexpr uint8_t kGrey = 7;

// A grey picture with the driver's arrow; the first press of the left button ends it, saying
// how many presses the driver counted and where the last one was.
int firstPress()
{
    pc::setVideoMode(pc::kModeGraphics);
    for (int i = 0; i < 320 * 200; ++i) pc::vgaMemory()[i] = kGrey;
    mouse(0x00);
    mouse(0x01);
    pc::MouseRegs press;
    do {
        press = mouse(0x05, 0);
    } while (press.bx == 0);
    while ((mouse(0x03).bx & 1) != 0) {
    }
    pc::setVideoMode(pc::kModeText80);
    pc::printf("pressed %d at %d,%d\n", press.bx, press.cx / 2, press.dx);
    return 0;
}

TEST(WindowPointer, APressOnTheBarsPressesNothing)
{
    XSession x;
    WindowRunSetup setup;
    setup.display = x.displayName();
    setup.options.scale = 2;
    setup.options.mute = true;
    WindowRun run(setup, firstPress);
    const auto started = x.waitForWindow("Tangleroo", kPatience);
    ASSERT_TRUE(started) << started.trouble << "\n" << run.errors();
    const XWindow window = started.window;

    // Wider than 4:3: the picture is 640 x 480 between bars 160 pixels wide.
    constexpr int kWidth = 960;
    constexpr int kHeight = 480;
    const host::sdl::Rect rect = host::sdl::pictureRect(kWidth, kHeight);
    ASSERT_EQ(rect.x, 160);
    const auto shown = [&](const Capture& c) {
        return c.width == kWidth && c.height == kHeight && c.at(rect.x / 2, 240) == std::array<uint8_t, 3>{0, 0, 0} &&
               c.at(rect.x + 40, 40) == std::array<uint8_t, 3>{170, 170, 170};
    };
    Capture shot;
    for (int attempt = 0; attempt < 10 && !shown(shot); ++attempt) {
        x.resize(window, kWidth, kHeight);
        shot = x.captureUntil(window, shown, 3s);
    }
    ASSERT_TRUE(shown(shot));

    // On the left bar, beside the picture's left edge; then on picture pixel (160, 100).
    x.pointTo(window, rect.x / 2, 240);
    x.click(1);
    x.pointTo(window, rect.x + 321, 241);
    x.click(1);
    EXPECT_EQ(run.wait(kPatience), 0) << run.errors();
    EXPECT_NE(run.output().find("pressed 1 at 160,100"), std::string::npos) << run.output();
}

// Polls the left button as a menu polls it until it has come up again: the reads that saw it down.
int readsDownInAClick()
{
    int down = 0;
    for (;;) {
        if ((mouse(0x03).bx & 1) != 0) {
            ++down;
        } else if (down > 0) {
            return down;
        }
    }
}

// A grey picture with the driver's arrow that turns black at a first click; after two more it
// says for how many reads the shorter of those was seen down, and what the driver counted.
int twoClicks()
{
    pc::setVideoMode(pc::kModeGraphics);
    for (int i = 0; i < 320 * 200; ++i) pc::vgaMemory()[i] = kGrey;
    mouse(0x00);
    mouse(0x01);
    readsDownInAClick();
    for (int i = 0; i < 320 * 200; ++i) pc::vgaMemory()[i] = 0;
    mouse(0x05, 0);
    mouse(0x06, 0);
    const int first = readsDownInAClick();
    const int shortest = std::min(first, readsDownInAClick());
    const int presses = mouse(0x05, 0).bx;
    const int releases = mouse(0x06, 0).bx;
    pc::setVideoMode(pc::kModeText80);
    pc::printf("down for %d reads, %d presses, %d releases\n", shortest, presses, releases);
    return 0;
}

// The desktop hands a double click over at once; the host keeps each change of the buttons
// back for a mouse report, so the program sees each click down as long as a mouse held it, and
// the driver counts both.
TEST(WindowPointer, AClickWhosePressAndReleaseComeTogetherIsSeenDownForAReport)
{
    XSession x;
    WindowRunSetup setup;
    setup.display = x.displayName();
    setup.options.scale = 2;
    setup.options.mute = true;
    WindowRun run(setup, twoClicks);
    const auto shows = [](int grey) {
        return [grey](const Capture& c) { return c.width > 0 && c.at(c.width / 4, c.height / 4)[0] == grey; };
    };
    const auto started = x.waitForWindow("Tangleroo", kPatience, shows(170));
    ASSERT_TRUE(started) << started.trouble << "\n" << run.errors();
    const XWindow window = started.window;
    x.pointTo(window, 320, 200);
    // SDL drops a click that comes just as the window takes the focus: the first is clicked
    // until the program has seen it.
    bool seen = false;
    for (int attempt = 0; attempt < 10 && !seen; ++attempt) {
        x.click(1);
        seen = shows(0)(x.captureUntil(window, shows(0), 3s));
    }
    ASSERT_TRUE(seen) << run.errors();
    x.click(1);
    x.click(1);
    EXPECT_EQ(run.wait(kPatience), 0) << run.errors();
    int reads = 0;
    int presses = 0;
    int releases = 0;
    const std::string output = run.output();
    const size_t said = output.find("down for");
    ASSERT_NE(said, std::string::npos) << output << run.errors();
    ASSERT_EQ(
        std::sscanf(output.c_str() + said, "down for %d reads, %d presses, %d releases", &reads, &presses, &releases),
        3)
        << output << run.errors();
    // The read that first sees the press may come up to a read after it.
    EXPECT_GE(reads, static_cast<int>(host::MouseButtons::kReportUs / pc::Machine::kInputReadUs) - 1) << run.errors();
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(releases, 2);
}

}  // namespace
