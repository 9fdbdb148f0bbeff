#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "shell/frame.h"
#include "shell/game.h"
#include "shell/game_stage.h"
#include "shell/pacing.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

constexpr uint64_t kSecondUs = 1'000'000;
constexpr uint64_t kMillisecondUs = 1'000;
constexpr uint64_t kTickUs = 54'925;

// A tick of frames at the 2 ms a frame of play costs holds at most 28; thousands would mean
// that the PC charged nothing for a frame.
constexpr uint32_t kUnpacedTickFrames = 30;

struct Sample {
    uint64_t timeUs;
    uint32_t frames;
    int32_t delayLoops;
};

class Pacing : public GameStage {
protected:
    // A game of `lives` shooters that cannot be touched, each life ended by a touch made
    // killable for a moment at the given times; `frames` and the busy wait sampled at every
    // clock tick.
    void playLives(const std::vector<uint64_t>& deathsUs, uint64_t endUs)
    {
        settings.invincible = 0;
        settings.numPlayers = static_cast<int16_t>(deathsUs.size() + 1);
        settings.numMushrooms = 125;
        for (uint64_t death : deathsUs) {
            host.at(death, [](pc::Machine&) {
                settings.invincible = 1;
                world.shooterHit = 1;
            });
            host.at(death + 2 * kSecondUs / 10, [](pc::Machine&) { settings.invincible = 0; });
        }
        for (uint64_t tick = 1; pc::BiosClock::tickStartUs(tick) < endUs; ++tick) {
            host.at(pc::BiosClock::tickStartUs(tick), [this](pc::Machine& m) {
                samples.push_back({m.nowUs(), framesThisGame, framePacing().delayLoops()});
            });
        }
        host.at(endUs, [](pc::Machine& m) { m.pressKey({27, 0}); });
        runProgram([] { runGame(); });
    }

    // The busy wait at every millisecond from `fromUs` to `toUs`.
    void sampleBusyWait(uint64_t fromUs, uint64_t toUs)
    {
        for (uint64_t t = fromUs; t < toUs; t += kMillisecondUs) {
            host.at(t, [this](pc::Machine&) { busyWait.push_back(framePacing().delayLoops()); });
        }
    }

    // Frames run in each tick that begins at or after `fromUs` and ends before `toUs`.
    std::vector<uint32_t> framesPerTick(uint64_t fromUs, uint64_t toUs) const
    {
        std::vector<uint32_t> counts;
        for (size_t i = 0; i + 1 < samples.size(); ++i) {
            if (samples[i].timeUs < fromUs || samples[i + 1].timeUs > toUs) continue;
            counts.push_back(samples[i + 1].frames - samples[i].frames);
        }
        return counts;
    }

    // The busy wait at the first tick that begins at or after `timeUs`.
    int32_t busyWaitAt(uint64_t timeUs) const
    {
        for (const Sample& sample : samples) {
            if (sample.timeUs >= timeUs) return sample.delayLoops;
        }
        return -1;
    }

    // When each life began: the end of the death sound before it (the first: the first
    // frame).
    std::vector<uint64_t> lifeStarts() const
    {
        std::vector<uint64_t> starts;
        for (size_t i = 0; i + 1 < samples.size(); ++i) {
            if (samples[i].frames == 0 && samples[i + 1].frames > 0) starts.push_back(samples[i].timeUs);
        }
        const auto& speaker = host.speaker();
        for (size_t i = 0; i + 1 < speaker.size(); ++i) {
            const bool warbleEnds = speaker[i].state.requestedHz == 1500 && !speaker[i + 1].state.on;
            if (warbleEnds) starts.push_back(speaker[i + 1].timeUs);
        }
        return starts;
    }

    // Paced, a tick holds five frames, or for a few ticks after a step of the correction four
    // to seven: a tick of four or six frames moves each frame's wait by a twentieth or a
    // thirtieth of a tick, far more than a 2 ms frame is off, so the ticks after it swing
    // the other way before five comes back. The correction balances 1 / frames over the
    // ticks, not the frames, so a stretch of fours and sixes averages a little above five.
    static void expectPacedToFive(const std::vector<uint32_t>& counts, const std::string& what)
    {
        ASSERT_FALSE(counts.empty()) << what;
        uint32_t total = 0;
        size_t fives = 0;
        for (uint32_t frames : counts) {
            total += frames;
            if (frames == 5) ++fives;
            EXPECT_GE(frames, 4u) << what;
            EXPECT_LE(frames, 7u) << what;
        }
        EXPECT_NEAR(static_cast<double>(total) / static_cast<double>(counts.size()), 5.0, 0.2) << what;
        EXPECT_GT(2 * fives, counts.size()) << what << ": most ticks hold five";
    }

    std::vector<Sample> samples;
    std::vector<int32_t> busyWait;
};

TEST_F(Pacing, EveryLifeSettlesToFiveFramesATickWithinASecond)
{
    const std::vector<uint64_t> deaths = {6 * kSecondUs, 12 * kSecondUs, 18 * kSecondUs};
    const uint64_t end = 24 * kSecondUs;
    playLives(deaths, end);
    const std::vector<uint64_t> starts = lifeStarts();
    ASSERT_EQ(starts.size(), deaths.size() + 1);
    for (size_t life = 0; life < starts.size(); ++life) {
        const uint64_t until = life < deaths.size() ? deaths[life] : end;
        const std::vector<uint32_t> counts = framesPerTick(starts[life] + kSecondUs, until);
        ASSERT_GT(counts.size(), 50u) << "life " << life;
        expectPacedToFive(counts, "life " + std::to_string(life));
    }
}

TEST_F(Pacing, TheFirstTickOfALifeHoldsAFewDozenFramesNotThousands)
{
    const std::vector<uint64_t> deaths = {3 * kSecondUs, 6 * kSecondUs};
    playLives(deaths, 9 * kSecondUs);
    // The mouse reset ends just after a tick, so the count covers a whole one.
    EXPECT_GE(framePacing().calibrationPolls(), 54900);
    const std::vector<uint64_t> starts = lifeStarts();
    ASSERT_EQ(starts.size(), deaths.size() + 1);
    for (size_t life = 0; life < starts.size(); ++life) {
        SCOPED_TRACE("life " + std::to_string(life));
        // The ticks of the life start (the mouse reset, the calibration) run no frame. The
        // first tick of frames runs without a busy wait; its correction paces the rest.
        std::vector<uint32_t> counts = framesPerTick(starts[life], starts[life] + kSecondUs);
        const auto first = std::find_if(counts.begin(), counts.end(), [](uint32_t n) { return n > 0; });
        ASSERT_LT(std::distance(counts.begin(), first), 10);
        EXPECT_GT(*first, 5u) << "unpaced";
        EXPECT_LE(*first, kUnpacedTickFrames);
        // The tick in which the correction comes still starts with a frame at the old rate.
        EXPECT_LE(*(first + 1), 7u);
        counts.erase(counts.begin(), first + 2);
        expectPacedToFive(counts, "from the third tick");
    }
}

// After a frame that outlasts a tick the next correction sees a single frame in its tick and
// drops the busy wait to 0; the rest of that tick and the next run unpaced, a few dozen
// frames, and the correction after them brings the rate back.
struct LongFrame {
    const char* name;
    void (*start)(TestHost&, uint64_t);  // makes a frame after this time long
    uint64_t lengthUs;
};

void PrintTo(const LongFrame& frame, std::ostream* out) { *out << frame.name; }

class PacingAfterALongFrame : public Pacing, public ::testing::WithParamInterface<LongFrame> {};

TEST_P(PacingAfterALongFrame, DropsTheBusyWaitAndTheRateRecoversInTheFollowingTicks)
{
    const uint64_t startUs = pc::BiosClock::tickStartUs(60) + 30;
    const uint64_t endUs = startUs + GetParam().lengthUs;
    GetParam().start(host, startUs);
    sampleBusyWait(endUs, endUs + 200 * kMillisecondUs);
    playLives({}, endUs + 4 * kSecondUs);

    const int32_t settled = busyWaitAt(startUs - kTickUs);
    EXPECT_GT(settled, 0);
    EXPECT_EQ(*std::min_element(busyWait.begin(), busyWait.end()), 0);

    std::vector<uint32_t> counts = framesPerTick(startUs + kTickUs, endUs + 4 * kSecondUs);
    const auto resumed = std::find_if(counts.begin(), counts.end(), [](uint32_t n) { return n > 0; });
    ASSERT_GT(std::distance(resumed, counts.end()), 50);
    EXPECT_GE(std::distance(counts.begin(), resumed), static_cast<long>(GetParam().lengthUs / kTickUs) - 3)
        << "no frame ran during the long one";
    for (auto tick = resumed; tick != resumed + 3; ++tick) EXPECT_LE(*tick, kUnpacedTickFrames);
    counts.erase(counts.begin(), resumed + 3);
    expectPacedToFive(counts, "from the third tick after");
    EXPECT_NEAR(busyWaitAt(endUs + 2 * kSecondUs), settled, framePacing().calibrationPolls() / 20);
}

// Held 200 ms, up 200 ms, pressed again, and 300 ms more before the game goes on.
void pauseAndGoOn(TestHost& host, uint64_t at)
{
    host.at(at, [](pc::Machine& m) { m.setMouseButton(1, true); });
    host.at(at + 200'000, [](pc::Machine& m) { m.setMouseButton(1, false); });
    host.at(at + 400'000, [](pc::Machine& m) { m.setMouseButton(1, true); });
    host.at(at + 450'000, [](pc::Machine& m) { m.setMouseButton(1, false); });
}

void winAShooter(TestHost& host, uint64_t at)
{
    host.at(at, [](pc::Machine&) { world.bonusPoints = 30000; });
}

const LongFrame kLongFrames[] = {
    {"pause", pauseAndGoOn, 700 * kMillisecondUs},
    {"extraShootersTune", winAShooter, 2400 * kMillisecondUs},
};

INSTANTIATE_TEST_SUITE_P(Pacing, PacingAfterALongFrame, ::testing::ValuesIn(kLongFrames),
                         [](const ::testing::TestParamInfo<LongFrame>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tangleroo::testing
