// The real-time hosts' schedule on a clock that the test moves.
#include "host/common/real_time_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::RealTimeSchedule;

class FakeClock final : public host::RealClock {
public:
    int64_t nowNs() const override { return nowNs_; }
    void sleepUntilNs(int64_t ns) override
    {
        sleeps.push_back(ns - nowNs_);
        nowNs_ = ns;
    }
    void setMs(double ms) { nowNs_ = static_cast<int64_t>(ms * 1e6); }

    std::vector<int64_t> sleeps;

private:
    int64_t nowNs_ = 0;
};

constexpr int64_t kMs = 1000000;

TEST(RealTimeSchedule, PcTimeIsDueAtRealTimeAndAStallIsForgivenNotMadeUp)
{
    FakeClock clock;
    RealTimeSchedule schedule(clock, RealTimeSchedule::kMaxLagUs);
    schedule.start(1000 * kMs);
    clock.setMs(1004.0);
    schedule.waitFor(16000);
    EXPECT_EQ(clock.sleeps, (std::vector<int64_t>{12 * kMs}));
    clock.setMs(1020.5);
    EXPECT_EQ(schedule.pcNow(), 20500u);
    // A little late: no sleep, and the time is made up by the next waits.
    clock.setMs(1040.0);
    schedule.waitFor(32000);
    EXPECT_EQ(schedule.dueNs(48000), 1048 * kMs);
    // A hidden tab holds the timers back for seconds: PC time goes on from where it was.
    clock.setMs(4000.0);
    schedule.waitFor(48000);
    EXPECT_EQ(schedule.dueNs(64000), 4016 * kMs);
    EXPECT_EQ(clock.sleeps.size(), 1u);
    clock.setMs(0.0);
    EXPECT_EQ(schedule.pcNow(), 0u);
}

TEST(RealTimeSchedule, MakesUpALongerLatenessUntilPcTimeFirstCaughtUp)
{
    FakeClock clock;
    RealTimeSchedule schedule(clock, RealTimeSchedule::kMaxStartLagUs);
    schedule.start(0);
    // The window took 200 ms to open: PC time keeps its anchor and runs to catch up.
    clock.setMs(200.0);
    schedule.waitFor(1000);
    EXPECT_EQ(schedule.anchorNs(), 0);
    schedule.waitFor(250000);
    EXPECT_EQ(clock.sleeps, (std::vector<int64_t>{50 * kMs}));
    // Caught up once, the same lateness is a stall.
    clock.setMs(500.0);
    schedule.waitFor(260000);
    EXPECT_EQ(schedule.anchorNs(), 240 * kMs);
}

TEST(RealTimeSchedule, AReplayWatchedFasterPassesPcTimeFaster)
{
    FakeClock clock;
    RealTimeSchedule schedule(clock, RealTimeSchedule::kMaxLagUs);
    schedule.setSpeed(4.0);
    schedule.start(0);
    schedule.waitFor(40000);
    EXPECT_EQ(clock.sleeps, (std::vector<int64_t>{10 * kMs}));
    EXPECT_EQ(schedule.pcNow(), 40000u);
}

TEST(RealTimeSchedule, PresentsAtMostOncePerRefreshOfRealTime)
{
    FakeClock clock;
    RealTimeSchedule schedule(clock, RealTimeSchedule::kMaxLagUs);
    schedule.setRefreshHz(50);
    schedule.start(0);
    EXPECT_TRUE(schedule.presentAllowed());
    clock.setMs(5.0);
    schedule.presented();
    // A present a little before the whole refresh is let through, so a wake-up a little
    // early skips none; one further off waits for the refresh.
    clock.setMs(23.9);
    EXPECT_FALSE(schedule.presentAllowed());
    EXPECT_EQ(schedule.nextPresentNs(), 24 * kMs);
    clock.setMs(24.0);
    EXPECT_TRUE(schedule.presentAllowed());
    // A replay watched at twice the speed passes twice the PC time in a refresh.
    EXPECT_EQ(schedule.refreshUs(), 20000u);
    schedule.setSpeed(2.0);
    EXPECT_EQ(schedule.refreshUs(), 40000u);
}

TEST(RealTimeSchedule, SleepsOnlyWhenPcTimeIsMoreThanTheLeadAhead)
{
    FakeClock clock;
    RealTimeSchedule schedule(clock, RealTimeSchedule::kMaxLagUs);
    schedule.start(0);
    clock.setMs(10.0);
    EXPECT_FALSE(schedule.farAhead(10000 + RealTimeSchedule::kLeadUs));
    EXPECT_TRUE(schedule.farAhead(10001 + RealTimeSchedule::kLeadUs));
    EXPECT_TRUE(schedule.due(10000));
    EXPECT_FALSE(schedule.due(10001));
}

TEST(RealTimeSchedule, ASleepThatInputEndsEarlyLetsThePcGoOnUpToTheInputLead)
{
    FakeClock clock;
    RealTimeSchedule schedule(clock, RealTimeSchedule::kMaxStartLagUs);
    schedule.start(0);
    // Input came 3 ms into a sleep towards PC time 11 ms.
    std::vector<int64_t> asked;
    const auto inputAt3Ms = [&](int64_t ns) {
        asked.push_back(ns);
        clock.setMs(3.0);
        return true;
    };
    EXPECT_TRUE(schedule.waitFor(11000, inputAt3Ms));
    EXPECT_EQ(asked, (std::vector<int64_t>{11 * kMs}));
    EXPECT_TRUE(schedule.nearForInput(3000 + RealTimeSchedule::kInputLeadUs));
    EXPECT_FALSE(schedule.nearForInput(3001 + RealTimeSchedule::kInputLeadUs));
    EXPECT_EQ(schedule.nearForInputNs(20000 + RealTimeSchedule::kInputLeadUs), 20 * kMs);
    // The sleep counts as having caught up: a lateness past kMaxLagUs is now a stall.
    clock.setMs(200.0);
    EXPECT_FALSE(schedule.waitFor(100000, inputAt3Ms));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(schedule.anchorNs(), 100 * kMs);
}

TEST(RealTimeSchedule, TheDeadlinesThatAWaitForInputSleptThroughWaitForNothing)
{
    FakeClock clock;
    RealTimeSchedule schedule(clock, RealTimeSchedule::kMaxLagUs);
    schedule.start(0);
    EXPECT_FALSE(schedule.sleptThrough(0));
    schedule.sleptTo(900000);
    EXPECT_TRUE(schedule.sleptThrough(16000));
    EXPECT_FALSE(schedule.sleptThrough(900000));
    EXPECT_EQ(schedule.sleptToUs(), 900000u);
    schedule.start(0);
    EXPECT_FALSE(schedule.sleptThrough(16000));
}

}  // namespace
