/*
 * Follows the speaker from pc::sound and pc::nosound to the changes that the TestHost records with
 * their PC times, and checks that pc::delay stops for the host on its way. Each test runs its
 * calls inside Machine::run and reads the host's records afterwards.
 */
#include <gtest/gtest.h>

#include "pc/dos.h"
#include "pc/machine.h"
#include "support/test_host.h"

namespace {

using tangleroo::testing::TestHost;

TEST(Speaker, SoundsWhatTheTimerCanMake)
{
    struct Case {
        unsigned hz;
        uint32_t divisor;
        double soundingHz;
    };
    // The divisor is cut, not rounded, and the tone is then worked out from 1193182 Hz: 1193182 /
    // 2711 = 440.126. At 2000000 Hz the division gives 0, which the timer counts as 65536, so the
    // result is a low 18.207 Hz.
    const Case cases[] = {
        {440, 2711, 440.126},                                                       // 1193180 / 440 = 2711.77
        {300, 3977, 300.021},   {30, 39772, 30.000},     {19, 62798, 19.000},       // the lowest the runtime plays
        {1000, 1193, 1000.152}, {1193180, 1, 1193182.0}, {2000000, 65536, 18.207},  // divisor 0 counts 65536
    };
    for (const Case& c : cases) {
        TestHost host;
        pc::Machine machine(host);
        machine.run([&] {
            pc::sound(c.hz);
            return 0;
        });
        ASSERT_EQ(host.speaker().size(), 1u) << c.hz;
        const pc::SpeakerState& state = host.speaker()[0].state;
        EXPECT_TRUE(state.on);
        EXPECT_EQ(state.requestedHz, c.hz);
        EXPECT_EQ(state.divisor, c.divisor) << c.hz;
        EXPECT_NEAR(state.soundingHz(), c.soundingHz, 0.001) << c.hz;
    }
}

TEST(Speaker, LowFrequenciesAreIgnoredAndOnlyChangesAreTold)
{
    TestHost host;
    pc::Machine machine(host);
    machine.run([&] {
        pc::sound(300);
        pc::sound(18);  // nothing at all: the 300 Hz tone goes on
        pc::sound(0);
        pc::sound(300);
        pc::delay(100);
        pc::sound(30);
        pc::nosound();
        pc::nosound();
        return 0;
    });
    // Ignored and repeated calls leave no record but still take their microsecond. The first four
    // calls end at 4, the delay at 100004, so the 30 Hz tone is told at 100005 and the silence at
    // 100006.
    ASSERT_EQ(host.speaker().size(), 3u);
    EXPECT_EQ(host.speaker()[0].timeUs, 1u);
    EXPECT_EQ(host.speaker()[0].state.requestedHz, 300u);
    EXPECT_EQ(host.speaker()[1].timeUs, 100005u);
    EXPECT_EQ(host.speaker()[1].state.requestedHz, 30u);
    EXPECT_EQ(host.speaker()[2].timeUs, 100006u);
    EXPECT_FALSE(host.speaker()[2].state.on);
    EXPECT_EQ(machine.speaker().state().requestedHz, 0u);
}

TEST(Delay, StopsAtEveryHostDeadlineOnTheWay)
{
    TestHost host;
    for (uint64_t t : {1000ull, 150000ull, 150001ull, 299999ull}) host.at(t, [](pc::Machine&) {});
    pc::Machine machine(host);
    machine.run([&] {
        pc::delay(300);
        EXPECT_EQ(machine.nowUs(), 300000u);
        return 0;
    });
    // One sync comes at the start, then one at each deadline. The end of the delay, 300000, is no
    // deadline and adds none.
    const std::vector<uint64_t> expected = {0, 1000, 150000, 150001, 299999};
    EXPECT_EQ(host.syncTimes(), expected);
}

}  // namespace
