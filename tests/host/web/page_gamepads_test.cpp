// The page's game pads, without a browser: what the Gamepad API's states give the PC.
#include "host/web/page_gamepads.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/machine.h"
#include "support/test_host.h"

namespace {

using host::MouseButtons;
using host::PadSettings;
using host::web::PadState;
using host::web::PageGamepads;

struct Pads {
    tangleroo::testing::TestHost host;
    pc::Machine machine{host};
    MouseButtons buttons;
    PageGamepads pads{PadSettings{}};

    std::vector<uint8_t> keys()
    {
        std::vector<uint8_t> codes;
        while (machine.keyboard().keyWaiting()) codes.push_back(machine.keyboard().readCode());
        return codes;
    }
};

TEST(PageGamepads, APadMovesAndPressesAsTheMappingSaysUntilItGoes)
{
    Pads p;
    const int startX = p.machine.mouse().reportedX();
    // Full tilt right for a third of a second goes as far as the shared mapping says.
    EXPECT_TRUE(p.pads.changed(p.machine, p.buttons, 0, {PadState::kSouth, 1.0, 0.0, 0.0}, 0));
    EXPECT_TRUE(p.pads.moving());
    p.pads.advanceTo(p.machine, 1000000 / 3);
    host::PadMapping mapping{PadSettings{}};
    mapping.stickX(1.0);
    Pads expected;
    expected.machine.moveMouse(mapping.advance(1000000 / 3).dx, 0);
    EXPECT_EQ(p.machine.mouse().reportedX(), expected.machine.mouse().reportedX());
    EXPECT_GT(p.machine.mouse().reportedX() - startX, 100);
    EXPECT_EQ(p.machine.mouse().buttons(), 1u);
    // A second pad's trigger holds the left button too; the first one's east button the right.
    p.pads.changed(p.machine, p.buttons, 3, {0, 0.0, 0.0, 0.9}, 1000000 / 3);
    p.pads.changed(p.machine, p.buttons, 0, {PadState::kEast, 0.0, 0.0, 0.0}, 1000000 / 3);
    EXPECT_EQ(p.machine.mouse().buttons(), 3u);
    EXPECT_FALSE(p.pads.moving());
    // Gone, a pad lets go of what it held.
    EXPECT_TRUE(p.pads.gone(p.machine, p.buttons, 0, 400000));
    EXPECT_EQ(p.machine.mouse().buttons(), 1u);
    p.pads.gone(p.machine, p.buttons, 3, 400000);
    EXPECT_EQ(p.machine.mouse().buttons(), 0u);
    // Pads the page does not count change nothing.
    EXPECT_FALSE(p.pads.changed(p.machine, p.buttons, 4, {PadState::kSouth, 1.0, 0.0, 0.0}, 400000));
}

TEST(PageGamepads, BackTypesEscOnceAPress)
{
    Pads p;
    // A pad that appears with Back held has typed nothing.
    p.pads.changed(p.machine, p.buttons, 1, {PadState::kBack, 0.0, 0.0, 0.0}, 0);
    EXPECT_TRUE(p.keys().empty());
    p.pads.changed(p.machine, p.buttons, 1, {0, 0.0, 0.0, 0.0}, 10);
    p.pads.changed(p.machine, p.buttons, 1, {PadState::kBack, 0.0, 0.0, 0.0}, 20);
    // Still held while the stick moves: no second Esc.
    p.pads.changed(p.machine, p.buttons, 1, {PadState::kBack, 0.5, 0.0, 0.0}, 30);
    EXPECT_EQ(p.keys(), (std::vector<uint8_t>{27}));
}

}  // namespace
