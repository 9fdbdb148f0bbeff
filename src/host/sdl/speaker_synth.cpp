#include "host/sdl/speaker_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host::sdl {

namespace {

constexpr int kHalfKernel = SpeakerSynth::kKernelTaps / 2;
// Above this the band-limited wave has nothing left to hear.
constexpr double kCutoffHz = 20000.0;
constexpr double kDcCutoffHz = 3.0;
// Integration steps per phase step of the table.
constexpr int kSubsteps = 16;

}  // namespace

SpeakerSynth::SpeakerSynth(int sampleRateHz)
    : sampleRateHz_(sampleRateHz),
      dcPole_(static_cast<float>(1.0 - 2.0 * std::numbers::pi * kDcCutoffHz / sampleRateHz))
{
    buildStepTable();
}

void SpeakerSynth::buildStepTable()
{
    const double cutoff = std::min(kCutoffHz / sampleRateHz_, 0.45);  // cycles per sample
    const int stepsPerSample = kPhases * kSubsteps;
    const int points = kKernelTaps * stepsPerSample;
    const double dx = 1.0 / stepsPerSample;
    auto impulse = [&](double x) {
        const double window = 0.42 + 0.5 * std::cos(std::numbers::pi * x / kHalfKernel) +
                              0.08 * std::cos(2.0 * std::numbers::pi * x / kHalfKernel);
        const double t = 2.0 * cutoff * x;
        const double sinc = t == 0.0 ? 1.0 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
        return 2.0 * cutoff * sinc * window;
    };
    // The running integral of the impulse from the kernel's start: the band-limited step.
    std::vector<double> step(points + 1, 0.0);
    for (int k = 1; k <= points; ++k) {
        const double x0 = -kHalfKernel + (k - 1) * dx;
        step[k] = step[k - 1] + 0.5 * (impulse(x0) + impulse(x0 + dx)) * dx;
    }
    const double total = step[points];

    stepTable_.assign(kPhases + 1, {});
    for (int p = 0; p <= kPhases; ++p) {
        for (int j = 1; j <= kKernelTaps; ++j) {
            // Tap j of an edge that lies p / kPhases of a sample after sample 0 sits at
            // x = j - p / kPhases - D on the step.
            const int k = (j * kPhases - p) * kSubsteps;
            const double plain = j >= kHalfKernel + 1 ? 1.0 : 0.0;
            stepTable_[p][j] = static_cast<float>(step[k] / total - plain);
        }
    }
}

void SpeakerSynth::addEdge(double atSample, float delta)
{
    const double whole = std::floor(atSample);
    const auto first = static_cast<int64_t>(whole);
    const double phase = (atSample - whole) * kPhases;
    const int p = std::min(static_cast<int>(phase), kPhases - 1);
    const auto weight = static_cast<float>(phase - p);
    const auto& a = stepTable_[p];
    const auto& b = stepTable_[p + 1];
    for (int j = 1; j <= kKernelTaps; ++j) {
        residual_[(first + j) & (kRingSize - 1)] += delta * (a[j] + (b[j] - a[j]) * weight);
    }
    levelSteps_[(first + kHalfKernel + 1) & (kRingSize - 1)] += delta;
}

void SpeakerSynth::addWaveEdgesBefore(double limit)
{
    while (on_ && nextEdge_ < limit) {
        addEdge(nextEdge_, -2.0f * level_);
        level_ = -level_;
        nextEdge_ += halfPeriod_;
    }
}

void SpeakerSynth::change(double atSample, bool on, uint32_t divisor)
{
    atSample = std::max(atSample, static_cast<double>(position_ - 1));
    addWaveEdgesBefore(atSample);
    const double half = sampleRateHz_ * static_cast<double>(divisor) / (2.0 * pc::kPitHz);
    // A tone above the Nyquist frequency is inaudible once band-limited: the cone rests.
    const bool sounding = on && half >= 1.0;
    if (sounding && !on_) {
        addEdge(atSample, kAmplitude);
        level_ = kAmplitude;
        nextEdge_ = atSample + half;
    } else if (!sounding && on_) {
        addEdge(atSample, -level_);
        level_ = 0.0f;
    }
    // As on the timer chip, a new count takes over when the current half-wave ends.
    halfPeriod_ = half;
    on_ = sounding;
}

void SpeakerSynth::render(float* out, int count)
{
    while (count > 0) {
        const int chunk = std::min(count, kMaxChunk);
        addWaveEdgesBefore(static_cast<double>(position_ + chunk));
        for (int i = 0; i < chunk; ++i) {
            const auto slot = static_cast<size_t>(position_ & (kRingSize - 1));
            naiveLevel_ += levelSteps_[slot];
            const float x = naiveLevel_ + residual_[slot];
            levelSteps_[slot] = 0.0f;
            residual_[slot] = 0.0f;
            dcOutput_ = x - dcInput_ + dcPole_ * dcOutput_;
            dcInput_ = x;
            *out++ = dcOutput_;
            ++position_;
        }
        count -= chunk;
    }
}

}  // namespace host::sdl
