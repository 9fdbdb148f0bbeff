/*
 * Runs the pointer model against an emulated machine and reads the outcome from its mouse driver.
 * A table gives each case a fresh machine and a list of steps, which go to the model one by one;
 * at the end the driver's position or arrow, its buttons and the model's wish for the capture are
 * compared. The model holds its buttons through a MouseButtons object that the pads can share. The
 * tests that drive the model call update first, and again after the driver's cursor changes.
 */
#include "host/common/pointer_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/dos.h"
#include "pc/machine.h"
#include "support/test_host.h"

namespace {

using host::ButtonDevice;
using host::MouseButtons;
using host::PicturePoint;
using host::PointerModel;
using host::PointerStart;

constexpr PicturePoint kNowhere{};
constexpr PicturePoint kOnTheBars{1.2, 0.5, false};

struct Step {
    enum class Kind { Motion, Press, Release, CaptureTaken, CaptureLost, FocusLost, CursorShown };
    Kind kind;
    PicturePoint at{};
    double dx = 0.0;
    // Counted from 0, while the driver's mask has a bit for each: button 0 is mask 1 and button 1
    // is mask 2.
    int button = 0;
    bool seen = false;  // a press or release: whether the driver's buttons changed
};

Step move(double dx, PicturePoint at = kNowhere) { return {Step::Kind::Motion, at, dx}; }
Step press(int button, PicturePoint at, bool seen) { return {Step::Kind::Press, at, 0.0, button, seen}; }
Step release(int button, PicturePoint at, bool seen) { return {Step::Kind::Release, at, 0.0, button, seen}; }
Step step(Step::Kind kind) { return {kind}; }
const Step kTaken = step(Step::Kind::CaptureTaken);
const Step kLost = step(Step::Kind::CaptureLost);

struct Case {
    const char* name;
    bool cursorShown;  // the driver's, as the steps begin
    double sensitivity;
    std::vector<Step> steps;
    // Checked only in cases that begin with the driver's cursor hidden; arrowX and arrowY only in
    // those that begin with it shown.
    int mickeysX;  // how far the motion moved the driver's position
    int arrowX;    // where the driver's arrow is at the end
    int arrowY;
    unsigned buttons;  // what the driver holds at the end
    bool wantsCapture;
};

// Calls the driver as a program does, with the function number in ax: 1 shows the cursor and 2
// hides it.
void callDriver(pc::Machine& machine, uint16_t function)
{
    pc::MouseRegs regs{};
    regs.ax = function;
    machine.mouse().call(regs);
}

TEST(PointerModel, FollowsThePointersRules)
{
    // With the cursor hidden the program counts as a game, with it shown as a menu. In a game
    // motion and presses reach the driver only after kTaken, so those cases begin with it unless
    // they test what happens without it.
    const Case cases[] = {
        {"in a game motion is mickeys times the sensitivity, the fractions kept",
         false,
         0.75,
         {kTaken, move(1), move(1), move(1), move(1), move(-1), move(-1)},
         2,
         160,
         100,
         0,
         true},
        {"without the capture the motion is not the game's", false, 1.0, {move(40)}, 0, 160, 100, 0, true},
        {"the click that takes the pointer back and its release are the host's",
         false,
         1.0,
         {press(0, kNowhere, false), kTaken, release(0, kNowhere, false), press(1, kNowhere, true)},
         0,
         160,
         100,
         2,
         true},
        {"losing the capture in a game lets the buttons go and waits for a click",
         false,
         1.0,
         {kTaken, press(0, kNowhere, true), press(2, kNowhere, true), kLost, release(0, kNowhere, false)},
         0,
         160,
         100,
         0,
         false},
        {"a press on the bars takes a lost capture back",
         false,
         1.0,
         {kTaken, kLost, press(0, kOnTheBars, false), release(0, kOnTheBars, false)},
         0,
         160,
         100,
         0,
         true},
        {"the capture dropped as the driver shows its cursor keeps the buttons",
         false,
         1.0,
         {kTaken, press(0, kNowhere, true), step(Step::Kind::CursorShown), kLost},
         0,
         160,
         100,
         1,
         false},
        {"losing the focus lets the buttons go, on the menu too",
         true,
         1.0,
         {press(0, {0.5, 0.5, true}, true), step(Step::Kind::FocusLost)},
         0,
         160,
         100,
         0,
         false},
        {"on the menu the arrow follows the pointer over the picture, not off it",
         true,
         1.0,
         {move(5, {0.25, 0.75, true}), move(5, kOnTheBars)},
         0,
         80,
         150,
         0,
         false},
        {"a press off the picture presses nothing, nor does its release",
         true,
         1.0,
         {press(0, kOnTheBars, false), release(0, {0.5, 0.5, true}, false)},
         0,
         160,
         100,
         0,
         false},
        {"a button pressed on the picture is let go off it, where the arrow stays",
         true,
         1.0,
         {press(0, {0.999, 0.999, true}, true), release(0, kOnTheBars, true)},
         0,
         319,
         199,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tangleroo::testing::TestHost testHost;
        pc::Machine machine(testHost);
        machine.video().setMode(pc::kModeGraphics);
        if (c.cursorShown) callDriver(machine, 0x01);
        MouseButtons buttons;
        PointerModel pointer(c.sensitivity, buttons, PointerStart::CursorShown);
        pointer.update(machine, 320, 200);
        // Taken after the first update, so that only the steps' motion is counted.
        const int startX = machine.mouse().reportedX();
        for (const Step& s : c.steps) {
            switch (s.kind) {
            case Step::Kind::Motion: pointer.motion(machine, s.dx, 0.0, s.at); break;
            case Step::Kind::Press:
            case Step::Kind::Release:
                EXPECT_EQ(pointer.button(machine, s.button, s.kind == Step::Kind::Press, s.at), s.seen);
                break;
            case Step::Kind::CaptureTaken: pointer.captureChanged(machine, true); break;
            case Step::Kind::CaptureLost: pointer.captureChanged(machine, false); break;
            case Step::Kind::FocusLost: pointer.focusChanged(machine, false); break;
            // The update must follow at once: when the capture is lost next, the model has already
            // seen the cursor and keeps the button down. In a game the same loss would let it go.
            case Step::Kind::CursorShown:
                callDriver(machine, 0x01);
                EXPECT_TRUE(pointer.update(machine, 320, 200));
                break;
            }
        }
        if (!c.cursorShown) {
            // In the first case four moves at 0.75 make 3 mickeys and two back make -1.5. One
            // whole mickey goes back and the half waits, so the driver has moved 3 - 1 = 2.
            EXPECT_EQ(machine.mouse().reportedX() - startX, c.mickeysX);
        } else {
            // The point's fraction is scaled by the picture's size and cut down: 0.25 * 320 = 80
            // and 0.75 * 200 = 150, while 0.999 * 320 = 319.68 gives 319, the last pixel.
            EXPECT_EQ(machine.mouse().screenX(), c.arrowX);
            EXPECT_EQ(machine.mouse().screenY(), c.arrowY);
        }
        EXPECT_EQ(machine.mouse().buttons(), c.buttons);
        EXPECT_EQ(pointer.wantsCapture(), c.wantsCapture);
    }
}

TEST(PointerModel, TheButtonsItLetsGoStayDownWhileAPadHoldsThem)
{
    tangleroo::testing::TestHost testHost;
    pc::Machine machine(testHost);
    MouseButtons buttons;
    PointerModel pointer(1.0, buttons, PointerStart::CursorShown);
    pointer.update(machine, 320, 200);
    // Without the capture the press below would be the click that takes it, and would not reach
    // the driver whether or not a pad held the button.
    pointer.captureChanged(machine, true);
    buttons.hold(machine, ButtonDevice::Pads, 1u);
    // The pad already holds the left button: the pointer's press changes nothing the program sees.
    EXPECT_FALSE(pointer.button(machine, 0, true, kNowhere));
    pointer.captureChanged(machine, false);
    EXPECT_EQ(machine.mouse().buttons(), 1u);
}

TEST(PointerModel, TheWindowStartsLetGoAndTakesThePointerAtAClickOrAGame)
{
    tangleroo::testing::TestHost testHost;
    pc::Machine machine(testHost);
    MouseButtons buttons;
    PointerModel pointer(1.0, buttons, PointerStart::LetGo);
    EXPECT_FALSE(pointer.update(machine, 320, 200));
    EXPECT_FALSE(pointer.wantsCapture());
    EXPECT_TRUE(pointer.wantsLock());
    callDriver(machine, 0x01);
    EXPECT_TRUE(pointer.update(machine, 320, 200));
    // Going from shown to hidden is what a starting game looks like; it makes the model want the
    // capture without a click.
    callDriver(machine, 0x02);
    EXPECT_TRUE(pointer.update(machine, 320, 200));
    EXPECT_TRUE(pointer.wantsCapture());
    // Away from the window it waits for the focus, and then for a click.
    pointer.focusChanged(machine, false);
    EXPECT_FALSE(pointer.wantsCapture());
    pointer.focusChanged(machine, true);
    EXPECT_FALSE(pointer.wantsCapture());
    EXPECT_FALSE(pointer.button(machine, 0, true, kNowhere));
    EXPECT_TRUE(pointer.wantsCapture());
}

// A window pixel's fraction lands on the picture pixel that whole-number scaling gives, also
// where the pixel's edge falls exactly on a picture pixel's.
TEST(PointerModel, AWindowPixelsFractionLandsOnItsPicturePixel)
{
    for (const int width : {640, 960, 1280, 1440, 1707, 2560}) {
        for (const int size : {320, 640}) {
            for (int x = 0; x < width; ++x) {
                // Pixel 3 of 960 onto 320 belongs on 3 * 320 / 960 = 1 exactly; a product that
                // came out a hair low and was cut down would land on 0.
                ASSERT_EQ(host::picturePixel(static_cast<double>(x) / width, size), x * size / width)
                    << x << " of " << width << " onto " << size;
            }
        }
    }
    // Fractions outside the picture are held to its edge pixels: 1.0 would be pixel 320, one past
    // the last.
    EXPECT_EQ(host::picturePixel(-0.1, 320), 0);
    EXPECT_EQ(host::picturePixel(1.0, 320), 319);
}

}  // namespace
