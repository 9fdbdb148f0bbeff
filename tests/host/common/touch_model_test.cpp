/*
 * Drives the touch model with scripted finger events on an emulated PC and checks what its mouse
 * driver then reports. A list of steps goes through a helper that holds the machine and the
 * models, which share one button state. The driver's cursor decides what a finger means: hidden,
 * its motion in pixels steers and a second finger fires; shown, its place in the picture aims and
 * clicks. A cursor change goes to the driver, then the pointer model, then the touch model. The
 * last test makes equal moves through the pointer model and compares both machines.
 */
#include "host/common/touch_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/dos.h"
#include "pc/machine.h"
#include "support/test_host.h"

namespace {

using host::MouseButtons;
using host::PicturePoint;
using host::PointerModel;
using host::PointerStart;
using host::TouchModel;
using host::TouchSettings;

constexpr PicturePoint kBelow{0.5, 1.4, false};  // the touch area under the picture

// One scripted event. x and y are pixels of the touch surface and matter for steering; at is the
// place relative to the picture and matters on a menu. The pause and cursor kinds use neither.
struct Step {
    enum class Kind { Land, Move, Lift, Pause, Unpause, CursorShown, CursorHidden };
    Kind kind;
    int finger = 0;
    double x = 0.0;
    double y = 0.0;
    PicturePoint at = kBelow;
};

Step land(int finger, double x, double y, PicturePoint at = kBelow) { return {Step::Kind::Land, finger, x, y, at}; }
Step move(int finger, double x, double y, PicturePoint at = kBelow) { return {Step::Kind::Move, finger, x, y, at}; }
Step lift(int finger, PicturePoint at = kBelow) { return {Step::Kind::Lift, finger, 0.0, 0.0, at}; }
Step step(Step::Kind kind) { return {kind}; }

void callDriver(pc::Machine& machine, uint16_t function)
{
    // The other registers stay zero. Of the INT 33h functions used here, 0x01 shows the cursor and
    // 0x02 hides it.
    pc::MouseRegs regs{};
    regs.ax = function;
    machine.mouse().call(regs);
}

// The machine in a game (the driver's cursor hidden) or on a menu (shown), with the models.
struct Touched {
    // The members are built in the order of their declaration, not of this list: the machine needs
    // the host, the pointer needs the buttons, and the touch model needs both models before it.
    explicit Touched(bool cursorShown, TouchSettings settings = {})
        : pointer(1.0, buttons, PointerStart::CursorShown), touch(settings, pointer, buttons)
    {
        machine.video().setMode(pc::kModeGraphics);
        if (cursorShown) callDriver(machine, 0x01);
        // The pointer model starts out believing that the cursor is shown. For a game this first
        // update lets it see the hidden cursor before a finger lands.
        pointer.update(machine, 320, 200);
    }

    void run(const std::vector<Step>& steps)
    {
        for (const Step& s : steps) {
            switch (s.kind) {
            case Step::Kind::Land: touch.landed(machine, s.finger, s.x, s.y, s.at); break;
            case Step::Kind::Move: touch.moved(machine, s.finger, s.x, s.y, s.at); break;
            case Step::Kind::Lift: touch.lifted(machine, s.finger, s.at); break;
            case Step::Kind::Pause: touch.pauseButton(machine, true); break;
            case Step::Kind::Unpause: touch.pauseButton(machine, false); break;
            case Step::Kind::CursorShown:
            case Step::Kind::CursorHidden:
                // The order matters: the driver changes first, the pointer model then reads the
                // new state, and the touch model is told last, as it works on that pointer model.
                callDriver(machine, s.kind == Step::Kind::CursorShown ? 0x01 : 0x02);
                pointer.update(machine, 320, 200);
                touch.cursorChanged(machine);
                break;
            }
        }
    }

    tangleroo::testing::TestHost host;
    pc::Machine machine{host};
    MouseButtons buttons;
    PointerModel pointer;
    TouchModel touch;
};

TEST(TouchModel, InAGameTheFingersAreATouchpadThatSteersAndFires)
{
    struct Case {
        const char* name;
        bool fireWhileSteering;
        std::vector<Step> steps;
        // How far the driver's position moved: at its default ratios a mickey across, two down.
        int movedX;
        int movedY;
        unsigned buttons;  // what the driver holds at the end
    };
    // In the first case the finger goes 12 pixels across and 5 down. Times 1.2 that is 14.4 and 6
    // mickeys, so the driver moves 14 across and, at two mickeys a unit, 3 down. When the steering
    // finger is lifted, just the other's last 10 pixels count: 12, where a jump from its landing
    // place would give 24. Buttons are bits, left 1 and right 2, so fire with pause is 3.
    const Case cases[] = {
        {"a landing moves nothing; motion is pixels times the sensitivity, the fractions kept",
         false,
         {land(1, 300, 700), move(1, 301, 700), move(1, 302, 700), move(1, 312, 705)},
         14,
         3,
         0},
        {"a second finger fires while it is down, and does not steer",
         false,
         {land(1, 100, 100), land(2, 50, 50), move(2, 0, 0)},
         0,
         0,
         1},
        {"the second finger lifted, the fire stops", false, {land(1, 100, 100), land(2, 50, 50), lift(2)}, 0, 0, 0},
        {"with always, the steering finger fires alone", true, {land(1, 100, 100), move(1, 110, 100)}, 12, 0, 1},
        {"the steering finger lifted, the other steers from where it is without a jump",
         false,
         {land(1, 100, 100), land(2, 300, 300), move(2, 310, 300), lift(1), move(2, 320, 300)},
         12,
         0,
         0},
        {"every finger lifted, nothing is held", true, {land(1, 100, 100), land(2, 9, 9), lift(1), lift(2)}, 0, 0, 0},
        {"the pause button holds the right button beside a firing finger",
         true,
         {land(1, 100, 100), step(Step::Kind::Pause)},
         0,
         0,
         3},
        {"the pause button let go", false, {step(Step::Kind::Pause), step(Step::Kind::Unpause)}, 0, 0, 0},
        {"a finger from the menu still down as the game starts fires and steers nothing",
         false,
         {step(Step::Kind::CursorShown), land(1, 100, 100, {0.5, 0.5, true}), step(Step::Kind::CursorHidden),
          move(1, 200, 100), land(2, 50, 50)},
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Touched touched(false, TouchSettings{.sensitivity = 1.2, .fireWhileSteering = c.fireWhileSteering});
        // The driver's position does not start at zero, so the cases state how far it moved and
        // not where it ended.
        const int startX = touched.machine.mouse().reportedX();
        const int startY = touched.machine.mouse().reportedY();
        touched.run(c.steps);
        EXPECT_EQ(touched.machine.mouse().reportedX() - startX, c.movedX);
        EXPECT_EQ(touched.machine.mouse().reportedY() - startY, c.movedY);
        EXPECT_EQ(touched.machine.mouse().buttons(), c.buttons);
    }
}

TEST(TouchModel, OnAMenuATapClicksWhereItLands)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int arrowX;
        int arrowY;
        unsigned buttons;
    };
    // A place is a fraction of the 320 by 200 picture: {0.25, 0.75} puts the arrow at 80, 150 and
    // {0.75, 0.25} at 240, 50. Where 160, 100 is expected, the arrow has not left the middle, so
    // the finger neither aimed nor clicked.
    const Case cases[] = {
        {"the arrow goes where the finger lands, and the button is down",
         {land(1, 5, 5, {0.25, 0.75, true})},
         80,
         150,
         1},
        {"the arrow follows the finger, and stays where it lifts",
         {land(1, 5, 5, {0.25, 0.75, true}), move(1, 9, 9, {0.5, 0.5, true}), lift(1, {0.75, 0.25, true})},
         240,
         50,
         0},
        {"a finger that lands off the picture presses nothing", {land(1, 5, 5, kBelow)}, 160, 100, 0},
        {"a second finger neither aims nor clicks",
         {land(1, 5, 5, {0.25, 0.75, true}), land(2, 9, 9, {0.75, 0.25, true}), move(2, 9, 9, {0.9, 0.9, true}),
          lift(1, {0.25, 0.75, true})},
         80,
         150,
         0},
        {"a finger from a game still down as the menu comes back clicks nothing",
         {step(Step::Kind::CursorHidden), land(1, 5, 5), step(Step::Kind::CursorShown),
          move(1, 9, 9, {0.9, 0.9, true})},
         160,
         100,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Touched touched(true);
        touched.run(c.steps);
        // These are picture pixels, unlike the reported position that the game test reads.
        EXPECT_EQ(touched.machine.mouse().screenX(), c.arrowX);
        EXPECT_EQ(touched.machine.mouse().screenY(), c.arrowY);
        EXPECT_EQ(touched.machine.mouse().buttons(), c.buttons);
    }
}

TEST(TouchModel, AFingersMotionIsThePointersOfEqualMickeys)
{
    // The same moves as touch at 1.5 mickeys a pixel and as captured pointer motion of the
    // same mickeys: the driver counts the same, step by step.
    Touched touched(false, TouchSettings{.sensitivity = 1.5});
    Touched pointed(false);
    // Captured, the pointer passes on its motion as mickeys, which is what a steering finger does;
    // without capture it would point at a place in the picture.
    pointed.pointer.captureChanged(pointed.machine, true);
    touched.touch.landed(touched.machine, 7, 200, 600, kBelow);
    double x = 200;
    double y = 600;
    // The steps include fractions and changes of direction: half a pixel is 0.75 mickeys, so what
    // is left over has to be carried the same way on both sides.
    for (const auto& [dx, dy] : std::vector<std::pair<double, double>>{{3, 1}, {-7, 0.5}, {0.5, -2}, {40, 9}}) {
        x += dx;
        y += dy;
        // The finger reports where it is, the pointer how far it went, so the sums x and y serve
        // the touch side alone.
        touched.touch.moved(touched.machine, 7, x, y, kBelow);
        pointed.pointer.motion(pointed.machine, dx * 1.5, dy * 1.5, kBelow);
        // Compared after every move, so that two errors which cancel out by the end are still
        // seen.
        EXPECT_EQ(touched.machine.mouse().reportedX(), pointed.machine.mouse().reportedX());
        EXPECT_EQ(touched.machine.mouse().reportedY(), pointed.machine.mouse().reportedY());
    }
    // A second finger is the pointer's left button.
    EXPECT_TRUE(touched.touch.landed(touched.machine, 8, 0, 0, kBelow));
    EXPECT_TRUE(pointed.pointer.button(pointed.machine, 0, true, kBelow));
    EXPECT_EQ(touched.machine.mouse().buttons(), pointed.machine.mouse().buttons());
}

}  // namespace
