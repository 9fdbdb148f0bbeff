#include "host/sdl/speaker_playback.h"

#include <algorithm>
#include <cmath>

namespace host::sdl {

namespace {
// How quickly the drift estimate follows: over some tens of callbacks, so the irregular
// timing of single callbacks averages out.
constexpr double kDriftSmoothing = 0.05;
}  // namespace

SpeakerPlayback::SpeakerPlayback(int sampleRateHz, SpeakerQueue& queue)
    : synth_(sampleRateHz), queue_(queue), usPerSample_(1e6 / sampleRateHz)
{
}

void SpeakerPlayback::apply(const SpeakerEvent& event, double atSample)
{
    synth_.change(atSample, event.on, event.divisor);
}

void SpeakerPlayback::render(float* out, int count, double targetUs)
{
    if (!started_) {
        started_ = true;
        cursorUs_ = targetUs;
        driftUs_ = 0.0;
    }
    const double distanceUs = targetUs - cursorUs_;
    driftUs_ += kDriftSmoothing * (distanceUs - driftUs_);
    if (std::abs(driftUs_) > kMaxDriftUs) {
        // To the asked time itself: the smoothed drift trails a jump this large.
        cursorUs_ = targetUs;
        driftUs_ = 0.0;
    } else if (std::abs(driftUs_) > kMaxSteadyDriftUs && std::abs(distanceUs - driftUs_) < kMaxSteadyDriftUs) {
        // A small distance that lasts (the smoothed drift has caught up with it): left over
        // from the callback that the cursor was last set at, or a clock's drift.
        cursorUs_ += driftUs_;
        driftUs_ = 0.0;
    }

    rendered_ = Rendered{};
    const int64_t firstSample = synth_.position();
    const double endUs = cursorUs_ + count * usPerSample_;
    int rendered = 0;
    while (auto event = queue_.front()) {
        const auto timeUs = static_cast<double>(event->timeUs);
        if (timeUs >= endUs) {
            break;
        }
        queue_.pop();
        // A change that arrives late sounds at once.
        const double offset = std::max(0.0, (timeUs - cursorUs_) / usPerSample_);
        const double lateUs = std::max(0.0, cursorUs_ - timeUs);
        if (lateUs > usPerSample_) ++lateChanges_;
        ++rendered_.changes;
        rendered_.sumLateUs += lateUs;
        rendered_.mostLateUs = std::max(rendered_.mostLateUs, lateUs);
        const int upTo = std::min(count, static_cast<int>(offset) + 1);
        if (upTo > rendered) {
            synth_.render(out + rendered, upTo - rendered);
            rendered = upTo;
        }
        apply(*event, static_cast<double>(firstSample) + offset);
    }
    if (auto latest = queue_.takeOverflow()) {
        apply(*latest, static_cast<double>(synth_.position()));
    }
    synth_.render(out + rendered, count - rendered);
    cursorUs_ = endUs;
}

}  // namespace host::sdl
