#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pc/clock.h"
#include "shell/frame.h"
#include "shell/game.h"
#include "shell/game_on_pc.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

constexpr uint64_t kSecondUs = 1'000'000;

struct Sample {
    uint64_t timeUs;
    uint32_t frames;
};

class Pacing : public GameOnPc {
protected:
    // A game of `lives` shooters that cannot be touched, each life ended by a touch made
    // killable for a moment at the given times; `frames` sampled at every clock tick.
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
                samples.push_back({m.nowUs(), framesThisGame});
            });
        }
        host.at(endUs, [](pc::Machine& m) { m.pressKey({27, 0}); });
        runProgram([] { runGame(); });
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

    std::vector<Sample> samples;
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
        // A frame that costs more than usual (a sound, a field shift) may push one frame
        // into the next tick; the correction brings the rate straight back.
        uint32_t total = 0;
        for (uint32_t frames : counts) {
            total += frames;
            EXPECT_GE(frames, 4u) << "life " << life;
            EXPECT_LE(frames, 6u) << "life " << life;
        }
        EXPECT_NEAR(static_cast<double>(total) / static_cast<double>(counts.size()), 5.0, 0.05)
            << "life " << life;
    }
}

TEST_F(Pacing, NoLifeBeginsWithATickOfUnpacedFrames)
{
    const std::vector<uint64_t> deaths = {3 * kSecondUs, 6 * kSecondUs};
    playLives(deaths, 9 * kSecondUs);
    const std::vector<uint64_t> starts = lifeStarts();
    ASSERT_EQ(starts.size(), deaths.size() + 1);
    for (size_t life = 0; life < starts.size(); ++life) {
        // The ticks of the life start (the mouse reset, the calibration) run no frame;
        // from then on not one tick runs more than five.
        const std::vector<uint32_t> counts = framesPerTick(starts[life], starts[life] + kSecondUs);
        ASSERT_GT(counts.size(), 10u);
        EXPECT_LE(*std::max_element(counts.begin(), counts.end()), 5u) << "life " << life;
        EXPECT_EQ(counts.back(), 5u) << "life " << life;
    }
}

TEST_F(Pacing, APauseDoesNotLeaveTheNextTickUnpaced)
{
    // Pressed just after a tick begins, the pause falls in the first frame of a tick.
    const uint64_t pressUs = pc::BiosClock::tickStartUs(60) + 30;
    host.at(pressUs, [](pc::Machine& m) { m.setMouseButton(1, true); });
    host.at(pressUs + 200'000, [](pc::Machine& m) { m.setMouseButton(1, false); });
    host.at(pressUs + 400'000, [](pc::Machine& m) { m.setMouseButton(1, true); });
    host.at(pressUs + 450'000, [](pc::Machine& m) { m.setMouseButton(1, false); });
    playLives({}, pressUs + 3 * kSecondUs);
    const uint64_t resumedUs = pressUs + 400'000 + 300'000;
    const std::vector<uint32_t> counts = framesPerTick(resumedUs, pressUs + 3 * kSecondUs);
    ASSERT_GT(counts.size(), 30u);
    for (uint32_t frames : counts) {
        EXPECT_GE(frames, 4u);
        EXPECT_LE(frames, 6u);
    }
    EXPECT_EQ(framesPerTick(pressUs + 50'000, pressUs + 650'000), std::vector<uint32_t>(10, 0u));
}

}  // namespace
}  // namespace tangleroo::testing
