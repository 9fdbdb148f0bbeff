#include "host/common/held_key_repeat.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/machine.h"
#include "support/test_host.h"

namespace {

using host::HeldKeyRepeat;

std::vector<int> drain(pc::Machine& machine)
{
    std::vector<int> codes;
    while (machine.keyboard().keyWaiting()) codes.push_back(machine.keyboard().readCode());
    return codes;
}

TEST(HeldKeyRepeat, AHeldKeyRepeatsAsThePcKeyboardDoesUntilItComesUp)
{
    tangleroo::testing::TestHost host;
    pc::Machine machine(host);
    HeldKeyRepeat held;
    EXPECT_FALSE(held.nextRepeatUs().has_value());
    held.press(machine, {'b', 0}, 5, 1000000);
    EXPECT_EQ(drain(machine), (std::vector<int>{'b'}));
    EXPECT_EQ(held.nextRepeatUs(), 1000000 + pc::Typematic::kDelayUs);
    held.deliverRepeats(machine, 1000000 + pc::Typematic::kDelayUs - 1);
    EXPECT_TRUE(drain(machine).empty());
    // Held for 1 s: the first repeat after 500 ms, then 10.9 a second.
    held.deliverRepeats(machine, 2000000);
    EXPECT_EQ(drain(machine), (std::vector<int>(6, 'b')));

    // Another key takes over; the first one coming up changes nothing, this one stops it.
    held.press(machine, {0, pc::scan::kDown}, 6, 2000000);
    held.release(5);
    held.deliverRepeats(machine, 2600000);
    EXPECT_EQ(drain(machine), (std::vector<int>{0, pc::scan::kDown, 0, pc::scan::kDown, 0, pc::scan::kDown}));
    held.release(6);
    EXPECT_FALSE(held.nextRepeatUs().has_value());
    held.deliverRepeats(machine, 5000000);
    EXPECT_TRUE(drain(machine).empty());
}

TEST(HeldKeyRepeat, LosingTheKeyboardStopsTheRepeat)
{
    tangleroo::testing::TestHost host;
    pc::Machine machine(host);
    HeldKeyRepeat held;
    held.press(machine, {'x', 0}, 5, 0);
    held.releaseAll();
    EXPECT_FALSE(held.nextRepeatUs().has_value());
    // Its key coming up later is no key held.
    held.press(machine, {'y', 0}, 6, 0);
    held.release(5);
    EXPECT_TRUE(held.nextRepeatUs().has_value());
}

}  // namespace
