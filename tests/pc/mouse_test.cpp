#include <gtest/gtest.h>

#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/video.h"
#include "support/test_host.h"

namespace {

using tangleroo::testing::TestHost;

pc::MouseRegs call(pc::MouseDriver& mouse, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    pc::MouseRegs regs{ax, bx, cx, dx};
    mouse.call(regs);
    return regs;
}

class MouseDriverTest : public ::testing::Test {
protected:
    MouseDriverTest() { video.setMode(pc::kModeGraphics); }

    pc::MouseRegs state() { return call(mouse, 0x03); }

    pc::Video video;
    pc::MouseDriver mouse{video, true};
};

TEST_F(MouseDriverTest, ResetRestoresTheDriversDefaults)
{
    call(mouse, 0x07, 0, 100, 200);
    call(mouse, 0x08, 0, 10, 20);
    call(mouse, 0x0F, 0, 1, 1);
    call(mouse, 0x01);
    mouse.button(0, true);
    const pc::MouseRegs reset = call(mouse, 0x00);
    EXPECT_EQ(reset.ax, 0xFFFF);
    EXPECT_EQ(reset.bx, 2);
    EXPECT_EQ(state().cx, 320);
    EXPECT_EQ(state().dx, 100);
    EXPECT_FALSE(mouse.cursorShown());
    // Full ranges again.
    call(mouse, 0x04, 0, 5000, 5000);
    EXPECT_EQ(state().cx, 638);
    EXPECT_EQ(state().dx, 199);
    call(mouse, 0x04, 0, static_cast<uint16_t>(-5), static_cast<uint16_t>(-5));
    EXPECT_EQ(state().cx, 0);
    EXPECT_EQ(state().dx, 0);
    // The default ratio: 1 mickey a unit across, 2 mickeys a unit down.
    mouse.motion(3, 4);
    EXPECT_EQ(mouse.reportedX(), 2);  // 3 units, reported even in mode 13h
    EXPECT_EQ(state().dx, 2);
    // Press counts and positions are cleared; the button itself stays down.
    const pc::MouseRegs press = call(mouse, 0x05, 0);
    EXPECT_EQ(press.ax, 1);
    EXPECT_EQ(press.bx, 0);
    EXPECT_EQ(press.cx, 0);
    EXPECT_EQ(press.dx, 0);
}

TEST_F(MouseDriverTest, ShowAndHideNest)
{
    EXPECT_FALSE(mouse.cursorShown());
    call(mouse, 0x01);
    EXPECT_TRUE(mouse.cursorShown());
    call(mouse, 0x01);  // extra shows are ignored
    call(mouse, 0x02);
    EXPECT_FALSE(mouse.cursorShown());
    call(mouse, 0x02);
    call(mouse, 0x01);
    EXPECT_FALSE(mouse.cursorShown());  // two hides need two shows
    call(mouse, 0x01);
    EXPECT_TRUE(mouse.cursorShown());
}

TEST_F(MouseDriverTest, MickeysBecomePositionsByTheRatioKeepingTheRemainder)
{
    call(mouse, 0x0F, 0, 4, 8);  // the game's ratio: a mickey is 2 units across, 1 down
    call(mouse, 0x04, 0, 300, 100);
    mouse.motion(5, -3);
    EXPECT_EQ(state().cx, 310);
    EXPECT_EQ(state().dx, 97);

    call(mouse, 0x0F, 0, 24, 24);  // 3 mickeys a unit: slow motion must add up
    for (int i = 0; i < 6; ++i) mouse.motion(1, -1);
    EXPECT_EQ(mouse.reportedX(), 312);
    EXPECT_EQ(state().dx, 95);
    // Turning back uses up the remainder first: +1 leaves 8/24, -4 then makes -24/24.
    mouse.motion(1, 0);
    mouse.motion(-4, 0);
    EXPECT_EQ(mouse.reportedX(), 310);  // 311

    call(mouse, 0x0F, 0, 0, 0);  // a ratio of 0 is ignored: still 3 mickeys a unit
    mouse.motion(9, 0);
    EXPECT_EQ(mouse.reportedX(), 314);
}

TEST_F(MouseDriverTest, RangesAreSwappedAndHoldThePosition)
{
    call(mouse, 0x07, 0, 624, 0);  // min > max: swapped
    call(mouse, 0x08, 0, 192, 144);
    call(mouse, 0x04, 0, 700, 0);
    EXPECT_EQ(state().cx, 624);
    EXPECT_EQ(state().dx, 144);
    mouse.motion(-1000, 1000);
    EXPECT_EQ(state().cx, 0);
    EXPECT_EQ(state().dx, 192);
    call(mouse, 0x07, 0, 100, 200);  // the position is moved inside a new range
    EXPECT_EQ(state().cx, 100);
    call(mouse, 0x08, 0, static_cast<uint16_t>(-10), static_cast<uint16_t>(-5));
    EXPECT_EQ(static_cast<int16_t>(state().dx), -5);
}

TEST_F(MouseDriverTest, ModeThirteenReportsEvenUnitsAndPixelsAreHalved)
{
    call(mouse, 0x04, 0, 639, 199);
    EXPECT_EQ(state().cx, 638);
    EXPECT_EQ(mouse.screenX(), 319);
    call(mouse, 0x04, 0, 201, 0);
    EXPECT_EQ(state().cx, 200);
    EXPECT_EQ(mouse.screenX(), 100);
    mouse.pointAt(319, 199);
    EXPECT_EQ(state().cx, 638);
    EXPECT_EQ(state().dx, 199);
    mouse.pointAt(400, -3);  // held to the ranges
    EXPECT_EQ(state().cx, 639 & ~1);
    EXPECT_EQ(state().dx, 0);
}

TEST_F(MouseDriverTest, TextModesReportWholeCells)
{
    video.setMode(pc::kModeText80);
    call(mouse, 0x04, 0, 333, 107);
    EXPECT_EQ(state().cx, 328);
    EXPECT_EQ(state().dx, 104);
    EXPECT_EQ(mouse.screenX(), 333);
    video.setMode(pc::kModeText40);
    EXPECT_EQ(state().cx, 320);
    mouse.pointAt(100, 50);  // mode 1 draws 320 pixels across
    EXPECT_EQ(state().cx, 192);
    EXPECT_EQ(state().dx, 48);
}

TEST_F(MouseDriverTest, PressInformationPerButton)
{
    mouse.pointAt(10, 20);
    mouse.button(0, true);
    mouse.pointAt(30, 40);
    mouse.button(0, false);
    mouse.button(0, true);
    mouse.button(0, true);  // already down: no new press
    mouse.pointAt(50, 60);
    mouse.button(1, true);
    pc::MouseRegs left = call(mouse, 0x05, 0);
    EXPECT_EQ(left.ax, 3);
    EXPECT_EQ(left.bx, 2);
    EXPECT_EQ(left.cx, 60);
    EXPECT_EQ(left.dx, 40);
    left = call(mouse, 0x05, 0);  // the count was reset by asking
    EXPECT_EQ(left.bx, 0);
    EXPECT_EQ(left.cx, 60);
    const pc::MouseRegs right = call(mouse, 0x05, 1);
    EXPECT_EQ(right.bx, 1);
    EXPECT_EQ(right.cx, 100);
    EXPECT_EQ(right.dx, 60);
    const pc::MouseRegs release = call(mouse, 0x06, 0);
    EXPECT_EQ(release.bx, 1);
    EXPECT_EQ(release.cx, 60);
    const pc::MouseRegs other = call(mouse, 0x05, 7, 9, 9);
    EXPECT_EQ(other.ax, 3);
    EXPECT_EQ(other.bx, 0);
    EXPECT_EQ(other.cx, 0);
    EXPECT_EQ(other.dx, 0);
}

TEST_F(MouseDriverTest, ThresholdEnableAndUnknownFunctionsChangeNothingElse)
{
    call(mouse, 0x04, 0, 100, 50);
    call(mouse, 0x13, 0, 0, 10000);
    call(mouse, 0x20);
    const pc::MouseRegs unknown = call(mouse, 0x1234, 1, 2, 3);
    EXPECT_EQ(unknown.ax, 0x1234);
    EXPECT_EQ(unknown.bx, 1);
    EXPECT_EQ(state().cx, 100);
    mouse.motion(10, 0);  // no doubling, however fast
    EXPECT_EQ(state().cx, 110);
}

TEST(MouseDriverAbsent, EveryCallLeavesTheRegistersAlone)
{
    pc::Video video;
    pc::MouseDriver mouse(video, false);
    EXPECT_EQ(call(mouse, 0x00, 5, 6, 7).ax, 0);
    EXPECT_EQ(call(mouse, 0x00, 5, 6, 7).bx, 5);
    const pc::MouseRegs regs = call(mouse, 0x03, 5, 6, 7);
    EXPECT_EQ(regs.ax, 3);
    EXPECT_EQ(regs.bx, 5);
    EXPECT_EQ(regs.cx, 6);
    EXPECT_EQ(regs.dx, 7);
    mouse.button(0, true);
    EXPECT_FALSE(mouse.cursorShown());
    EXPECT_EQ(mouse.buttons(), 0);
}

TEST(MouseDriverReset, EndsJustAfterTheNextClockTick)
{
    // The game calibrates its pacing by counting clock reads after a reset: they must cover
    // a whole tick, wherever in a tick the reset came.
    for (const uint64_t startUs : {0ull, 1000ull, 54924ull, 54925ull, 54926ull, 600000ull}) {
        TestHost host;
        pc::Machine machine(host);
        machine.run([&] {
            pc::Machine::current().advance(startUs);
            pc::MouseRegs regs{0x00};
            pc::int33(regs);
            const uint64_t tick = pc::BiosClock::ticksSinceStart(startUs + 1);
            EXPECT_EQ(machine.nowUs(), pc::BiosClock::tickStartUs(tick + 1) + 1) << startUs;
            int32_t polls = 0;
            const uint32_t first = pc::biosTicks();
            while (pc::biosTicks() == first) ++polls;
            EXPECT_GE(polls, 54922) << startUs;
            return 0;
        });
    }
}

TEST(MouseDriverReset, AbsentDriverAnswersAtOnce)
{
    TestHost host;
    pc::Machine machine(host, pc::MachineConfig{false});
    machine.run([&] {
        pc::MouseRegs regs{0x00};
        pc::int33(regs);
        EXPECT_EQ(regs.ax, 0);
        EXPECT_EQ(machine.nowUs(), 1u);
        return 0;
    });
}

}  // namespace
