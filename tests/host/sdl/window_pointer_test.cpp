// The pointer over the window's black bars, in a real window on the test's own Xvfb: while the
// driver shows its arrow, a press there presses nothing.
#include <gtest/gtest.h>

#include "host/sdl/picture_layout.h"
#include "host/sdl/window_run.h"
#include "pc/dos.h"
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
    const auto window = x.findWindow("Tangleroo", kPatience);
    ASSERT_NE(window, 0u) << run.errors();
    x.focus(window);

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

}  // namespace
