#include "host/common/mouse_buttons.h"

#include <gtest/gtest.h>

#include "support/test_host.h"

namespace {

using host::ButtonDevice;
using host::MouseButtons;

TEST(MouseButtons, AButtonIsDownWhileAnyDeviceHoldsIt)
{
    tangleroo::testing::TestHost testHost;
    pc::Machine machine(testHost);
    pc::MouseDriver& driver = machine.mouse();
    MouseButtons buttons;

    EXPECT_TRUE(buttons.hold(machine, ButtonDevice::Pointer, 1u));
    EXPECT_EQ(driver.buttons(), 1u);
    EXPECT_FALSE(buttons.hold(machine, ButtonDevice::Pads, 1u));
    EXPECT_TRUE(buttons.hold(machine, ButtonDevice::Pads, 3u));
    EXPECT_EQ(driver.buttons(), 3u);
    // The mouse lets go of the left button; the pad still holds it.
    EXPECT_FALSE(buttons.hold(machine, ButtonDevice::Pointer, 0u));
    EXPECT_EQ(driver.buttons(), 3u);
    EXPECT_TRUE(buttons.hold(machine, ButtonDevice::Pads, 0u));
    EXPECT_EQ(driver.buttons(), 0u);

    // The driver counts one press for the left button, however many devices held it.
    pc::MouseRegs regs;
    regs.ax = 0x05;
    regs.bx = 0;
    driver.call(regs);
    EXPECT_EQ(regs.bx, 1);
}

}  // namespace
