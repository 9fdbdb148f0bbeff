/*
 * Checks the tick and calendar arithmetic as plain functions of microseconds and seconds, then the
 * same figures as a running program sees them. The latter tests build a TestHost, put a Machine on
 * it and work inside run(), where free functions such as biosTicks() and delay() act on that
 * machine. PC time there is simulated and moves by fixed costs, so exact microseconds can be
 * expected.
 */
#include <gtest/gtest.h>

#include "pc/dos.h"
#include "pc/machine.h"
#include "support/test_host.h"

namespace {

using tangleroo::testing::TestHost;

TEST(BiosClock, TicksAtTheTimerRate)
{
    // 1193182 / 65536 ticks a second: tick n begins at ceil(n * 65536e6 / 1193182) us.
    EXPECT_EQ(pc::BiosClock::ticksSinceStart(0), 0u);
    // 65536e6 / 1193182 is 54925.4, so 54925 us still lies in tick 0 and 54926 is the first whole
    // microsecond of tick 1.
    EXPECT_EQ(pc::BiosClock::ticksSinceStart(54925), 0u);
    EXPECT_EQ(pc::BiosClock::ticksSinceStart(54926), 1u);
    EXPECT_EQ(pc::BiosClock::tickStartUs(1), 54926u);
    EXPECT_EQ(pc::BiosClock::ticksSinceStart(1000000), 18u);
    EXPECT_EQ(pc::BiosClock::ticksSinceStart(3600ull * 1000000), 65543u);
    // Rounding the start up and the count down must stay exact inverses. Tick 0 is left out
    // because start - 1 would wrap around in unsigned arithmetic.
    for (uint64_t n : {1ull, 2ull, 17ull, 18ull, 1000ull, 1573039ull, 1573040ull, 99999999ull}) {
        const uint64_t start = pc::BiosClock::tickStartUs(n);
        EXPECT_EQ(pc::BiosClock::ticksSinceStart(start), n);
        EXPECT_EQ(pc::BiosClock::ticksSinceStart(start - 1), n - 1);
    }
}

TEST(BiosClock, EachReadAndSpinCostsOneQuantum)
{
    TestHost host;
    pc::Machine machine(host);
    machine.run([&] {
        const uint64_t start = machine.nowUs();
        // A read costs 1 us of PC time; without that cost, the loops below that only poll the
        // clock would never end.
        for (int i = 0; i < 1000; ++i) pc::biosTicks();
        EXPECT_EQ(machine.nowUs() - start, 1000u);
        pc::spin(1000);
        EXPECT_EQ(machine.nowUs() - start, 2000u);
        pc::delay(300);
        EXPECT_EQ(machine.nowUs() - start, 302000u);
        return 0;
    });
}

TEST(BiosClock, ReadsCountTheTicksOfPcTime)
{
    TestHost host;
    pc::Machine machine(host);
    machine.run([&] {
        uint32_t polls = 0;
        const uint32_t first = pc::biosTicks();
        EXPECT_EQ(first, 0u);
        while (pc::biosTicks() == first) ++polls;
        // Reads from 2 us up to the first read in tick 1, at 54926 us.
        EXPECT_EQ(polls, 54924u);
        EXPECT_EQ(machine.nowUs(), 54926u);
        pc::delay(1000);
        // This read happens at 1054927 us, and 1.054927 * 18.2065 is 19.2, hence tick 19.
        EXPECT_EQ(pc::biosTicks(), 19u);
        return 0;
    });
}

TEST(BiosClock, WrapsAtMidnight)
{
    TestHost host;
    pc::Machine machine(host);
    machine.run([&] {
        // Dividing to milliseconds rounds down, and one more is taken off, so the delay ends 1 to
        // 2 ms before the wrap, still inside the day's last tick.
        pc::delay(static_cast<unsigned>(pc::BiosClock::tickStartUs(pc::BiosClock::kTicksPerDay) / 1000 - 1));
        const uint32_t before = pc::biosTicks();
        EXPECT_EQ(before, pc::BiosClock::kTicksPerDay - 1);
        uint32_t after = before;
        while (after == before) after = pc::biosTicks();
        EXPECT_EQ(after, 0u);
        return 0;
    });
}

TEST(Calendar, SecondsFollowTheEpochAndPcTime)
{
    TestHost host(946728000);
    pc::Machine machine(host);
    machine.run([&] {
        EXPECT_EQ(pc::calendarSeconds(), 946728000);
        // 2500 ms adds two whole seconds; the remaining half is dropped.
        pc::delay(2500);
        EXPECT_EQ(pc::calendarSeconds(), 946728002);
        const pc::Date date = pc::systemDate();
        EXPECT_EQ(date.year, 2000);
        EXPECT_EQ(date.month, 1);
        EXPECT_EQ(date.day, 1);
        return 0;
    });
}

TEST(Calendar, DatesAcrossLeapYearsAndCenturies)
{
    struct Case {
        int64_t seconds;
        int year, month, day;
    };
    // The second -1 must fall on the day before the epoch, so the division into days has to round
    // down, not towards zero. 2000 has a 29 February, while in 2100 the day after the 28th is 1
    // March.
    const Case cases[] = {
        {0, 1970, 1, 1},           {86399, 1970, 1, 1},        {86400, 1970, 1, 2},       {-1, 1969, 12, 31},
        {951782400, 2000, 2, 29},  {951868800, 2000, 3, 1},    {4107456000, 2100, 2, 28}, {4107542400, 2100, 3, 1},
        {1709164800, 2024, 2, 29}, {1735689599, 2024, 12, 31},
    };
    for (const Case& c : cases) {
        const pc::Date date = pc::BiosClock::dateOf(c.seconds);
        EXPECT_EQ(date.year, c.year) << c.seconds;
        EXPECT_EQ(date.month, c.month) << c.seconds;
        EXPECT_EQ(date.day, c.day) << c.seconds;
    }
}

TEST(Calendar, BeforeAnyMachineTheCalendarIsAtZero)
{
    // The program's static constructors reseed from the calendar before main runs.
    EXPECT_EQ(pc::calendarSeconds(), 0);
}

}  // namespace
