/*
 * Carries speaker changes from one thread through the queue and playback to another thread's
 * sample buffer, scales the samples by the volume, and reports timings to a probe when there is
 * one.
 */
#include "host/sdl/speaker_feed.h"

#include <algorithm>
#include <cmath>

#include "host/sdl/steady_clock.h"

namespace host::sdl {

namespace {
// Half the least step of 16-bit sound: below it, a sample is nothing any device plays.
constexpr float kQuietLevel = 1.0f / 65536.0f;
}  // namespace

SpeakerFeed::SpeakerFeed(const RealTimeSchedule& schedule, AudioProbe* probe)
    : schedule_(schedule), probe_(probe), playback_(kSampleRateHz, queue_)
{
}

double SpeakerFeed::pcUsAt(int64_t nowNs) const { return static_cast<double>(nowNs - schedule_.anchorNs()) / 1000.0; }

void SpeakerFeed::push(uint64_t timeUs, const pc::SpeakerState& state)
{
    queue_.push(SpeakerEvent{timeUs, state.divisor, state.on});
    if (probe_ != nullptr) probe_->queued(pcUsAt(SteadyClock::steadyNs()) - static_cast<double>(timeUs));
}

void SpeakerFeed::resume()
{
    playback_.resume();
    if (probe_ != nullptr) probe_->resumed();
}

bool SpeakerFeed::render(float* samples, int count, int64_t nowNs, double targetUs)
{
    playback_.render(samples, count, targetUs);
    if (probe_ != nullptr) {
        // The cursor now stands after the last sample, so the first lies count samples back: 480
        // samples are 10000 us.
        const double firstSampleUs = playback_.cursorUs() - count * 1e6 / kSampleRateHz;
        probe_->rendered(nowNs, pcUsAt(nowNs) - firstSampleUs, count, playback_);
    }
    // One load serves the whole buffer, and pending() compares later volumes with it. Loudness is
    // measured before the gain, so a low volume alone does not count as quiet.
    const float gain = gain_.load(std::memory_order_relaxed);
    renderedGain_ = gain;
    float loudest = 0.0f;
    for (int i = 0; i < count; ++i) {
        loudest = std::max(loudest, std::abs(samples[i]));
        samples[i] *= gain;
    }
    return gain == 0.0f || loudest < kQuietLevel;
}

}  // namespace host::sdl
