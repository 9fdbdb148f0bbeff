#include "host/common/pad_mapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using host::Mickeys;
using host::PadButton;
using host::PadMapping;
using host::PadSettings;

constexpr uint64_t kSecondUs = 1000000;
constexpr double kFull = PadMapping::kFullTiltMickeysPerSecond;

Mickeys heldFor(PadMapping& pad, uint64_t us, uint64_t stepUs)
{
    Mickeys total;
    for (uint64_t done = 0; done < us; done += stepUs) {
        const Mickeys step = pad.advance(std::min(stepUs, us - done));
        total.dx += step.dx;
        total.dy += step.dy;
    }
    return total;
}

Mickeys stickFor(double x, double y, uint64_t us, const PadSettings& settings = {})
{
    PadMapping pad(settings);
    pad.stickX(x);
    pad.stickY(y);
    return heldFor(pad, us, 10000);
}

TEST(PadMapping, TheDeadZoneHoldsTheMouseStill)
{
    PadSettings wide;
    wide.deadZone = 0.5;
    const struct {
        double x, y;
        PadSettings settings;
    } cases[] = {{0.0, 0.0, {}}, {0.19, 0.0, {}}, {-0.12, 0.12, {}}, {0.0, -0.2, {}}, {0.35, -0.35, wide}};
    for (const auto& c : cases) {
        EXPECT_EQ(stickFor(c.x, c.y, 10 * kSecondUs, c.settings), Mickeys{}) << c.x << "," << c.y;
    }
    // Just past its edge the mouse creeps.
    const Mickeys creep = stickFor(0.25, 0.0, kSecondUs);
    EXPECT_GT(creep.dx, 0);
    EXPECT_LT(creep.dx, 5);
}

TEST(PadMapping, FullTiltTakesTheShooterFromTheMiddleToASideInAThirdOfASecond)
{
    // In a game a mickey is a pixel; the shooter's range is 312 pixels wide.
    EXPECT_NEAR(stickFor(1.0, 0.0, kSecondUs / 3).dx, 156, 1);
    EXPECT_NEAR(stickFor(-1.0, 0.0, kSecondUs / 3).dx, -156, 1);
    EXPECT_NEAR(stickFor(0.0, 1.0, kSecondUs).dy, 468, 1);
    // A pad whose stick reads past its rim goes no faster.
    EXPECT_NEAR(stickFor(1.3, 0.0, kSecondUs).dx, 468, 1);
    // Full tilt on a diagonal is full speed along it.
    const Mickeys diagonal = stickFor(std::sqrt(0.5), -std::sqrt(0.5), kSecondUs);
    EXPECT_NEAR(std::hypot(diagonal.dx, diagonal.dy), kFull, 2.0);
    EXPECT_NEAR(diagonal.dx, -diagonal.dy, 1);
}

TEST(PadMapping, TheCurveLeavesMostOfTheTravelToSlowMoves)
{
    // Tilt measured beyond the dead zone (0.2): a share s of the rest gives s squared of full speed.
    const struct {
        double share;
        int mickeysPerSecond;
    } cases[] = {{0.1, 4}, {0.25, 29}, {0.5, 117}, {0.75, 263}, {1.0, 468}};
    int previous = 0;
    for (const auto& c : cases) {
        const double tilt = 0.2 + 0.8 * c.share;
        const int got = stickFor(tilt, 0.0, kSecondUs).dx;
        EXPECT_NEAR(got, c.mickeysPerSecond, 1) << c.share;
        EXPECT_GT(got, previous);
        previous = got;
    }
    PadSettings doubled;
    doubled.sensitivity = 2.0;
    EXPECT_NEAR(stickFor(0.6, 0.0, kSecondUs, doubled).dx, 2 * 117, 1);
}

TEST(PadMapping, TheRateDoesNotDependOnHowOftenTheHostAsks)
{
    // Fractions of a mickey are carried, so a slow move in many small steps is not lost.
    for (const uint64_t step : {uint64_t{250}, uint64_t{1000}, uint64_t{16667}, kSecondUs}) {
        PadMapping pad({});
        pad.stickX(0.3);
        pad.stickY(-0.6);
        const Mickeys moved = heldFor(pad, 10 * kSecondUs, step);
        const Mickeys once = stickFor(0.3, -0.6, 10 * kSecondUs);
        EXPECT_NEAR(moved.dx, once.dx, 1) << step;
        EXPECT_NEAR(moved.dy, once.dy, 1) << step;
        EXPECT_GT(moved.dx, 0);
        EXPECT_LT(moved.dy, 0);
    }
}

TEST(PadMapping, TheDpadCreepsThenSweeps)
{
    PadMapping pad({});
    // A tap of 50 ms: a few pixels.
    pad.button(PadButton::DpadRight, true);
    const Mickeys tap = heldFor(pad, 50000, 10000);
    pad.button(PadButton::DpadRight, false);
    EXPECT_EQ(tap, (Mickeys{2, 0}));
    EXPECT_EQ(heldFor(pad, kSecondUs, 10000), Mickeys{});

    // Held for a second: 0.3 s at an eighth of full speed, then full speed.
    pad.button(PadButton::DpadLeft, true);
    const Mickeys held = heldFor(pad, kSecondUs, 16667);
    EXPECT_NEAR(held.dx, -(0.3 * kFull / 8 + 0.7 * kFull), 2);
    EXPECT_EQ(held.dy, 0);
    // Turning to a diagonal keeps the speed and moves along it.
    pad.button(PadButton::DpadUp, true);
    const Mickeys diagonal = heldFor(pad, kSecondUs, 16667);
    EXPECT_NEAR(diagonal.dx, -kFull / std::sqrt(2.0), 2);
    EXPECT_NEAR(diagonal.dy, -kFull / std::sqrt(2.0), 2);
    // Let go, a new press creeps again.
    pad.button(PadButton::DpadLeft, false);
    pad.button(PadButton::DpadUp, false);
    pad.button(PadButton::DpadDown, true);
    EXPECT_NEAR(heldFor(pad, 100000, 10000).dy, 0.1 * kFull / 8, 2);

    // The d-pad with the stick goes no faster than full speed.
    pad.stickY(1.0);
    EXPECT_NEAR(heldFor(pad, kSecondUs, 10000).dy, kFull, 2);
}

TEST(PadMapping, TheInvertedVerticalAxisTurnsStickAndDpadUpsideDown)
{
    PadSettings inverted;
    inverted.invertY = true;
    const Mickeys down = stickFor(0.0, 1.0, kSecondUs, inverted);
    EXPECT_EQ(down.dx, 0);
    EXPECT_NEAR(down.dy, -468, 1);
    const Mickeys right = stickFor(1.0, 0.0, kSecondUs, inverted);
    EXPECT_NEAR(right.dx, 468, 1);
    EXPECT_EQ(right.dy, 0);
    EXPECT_NEAR(stickFor(0.0, -1.0, kSecondUs).dy, -468, 1);
    PadMapping pad(inverted);
    pad.button(PadButton::DpadUp, true);
    const Mickeys up = heldFor(pad, kSecondUs, 10000);
    EXPECT_GT(up.dy, 0);
    EXPECT_EQ(up.dx, 0);
}

TEST(PadMapping, ButtonsAreTheMouseButtonsAndBackTypesEsc)
{
    PadMapping pad({});
    EXPECT_EQ(pad.mouseButtons(), 0u);
    EXPECT_FALSE(pad.button(PadButton::South, true));
    EXPECT_EQ(pad.mouseButtons(), 1u);
    // The trigger holds the left button too; letting go of one leaves the other holding it.
    pad.rightTrigger(0.8);
    pad.button(PadButton::South, false);
    EXPECT_EQ(pad.mouseButtons(), 1u);
    pad.rightTrigger(0.4);  // between the two points: still down
    EXPECT_EQ(pad.mouseButtons(), 1u);
    pad.rightTrigger(0.2);
    EXPECT_EQ(pad.mouseButtons(), 0u);
    pad.rightTrigger(0.4);  // from below: still up
    EXPECT_EQ(pad.mouseButtons(), 0u);

    pad.button(PadButton::East, true);
    EXPECT_EQ(pad.mouseButtons(), 2u);
    pad.button(PadButton::East, false);
    EXPECT_EQ(pad.mouseButtons(), 0u);

    const auto esc = pad.button(PadButton::Back, true);
    ASSERT_TRUE(esc);
    EXPECT_EQ(esc->code, 27);
    EXPECT_EQ(esc->scan, 0);
    EXPECT_FALSE(pad.button(PadButton::Back, false));
    EXPECT_EQ(pad.mouseButtons(), 0u);
}

TEST(PadMapping, ReleasingAllLetsGoOfButtonsAndStick)
{
    PadSettings slow;
    slow.sensitivity = 0.5;
    PadMapping pad(slow);
    pad.button(PadButton::South, true);
    pad.button(PadButton::East, true);
    pad.button(PadButton::DpadRight, true);
    pad.stickX(1.0);
    pad.releaseAll();
    EXPECT_EQ(pad.mouseButtons(), 0u);
    EXPECT_EQ(heldFor(pad, kSecondUs, 10000), Mickeys{});
    // The settings stay.
    pad.stickX(1.0);
    EXPECT_NEAR(heldFor(pad, kSecondUs, 10000).dx, 234, 1);
}

}  // namespace
