#include "host/sdl/speaker_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/sdl/sound_analysis.h"

namespace {

using host::sdl::SpeakerSynth;
using tangleroo::testing::amplitudeAt;
using tangleroo::testing::audibleSpan;
using tangleroo::testing::zeroCrossingHz;

constexpr int kRate = 48000;

std::vector<float> render(SpeakerSynth& synth, int count)
{
    std::vector<float> out(static_cast<size_t>(count));
    synth.render(out.data(), count);
    return out;
}

// A tone asked for by sound(hz): the PIT divisor of the runtime and what it really sounds.
uint32_t divisorFor(unsigned hz) { return 1193180 / hz; }
double soundingHz(unsigned hz) { return 1193182.0 / divisorFor(hz); }

TEST(SpeakerSynth, SoundsTheFrequencyThatThePitMakes)
{
    for (const unsigned hz : {30u, 300u, 440u, 1000u, 15000u}) {
        SpeakerSynth synth(kRate);
        synth.change(0.0, true, divisorFor(hz));
        const std::vector<float> out = render(synth, 2 * kRate);
        // The measurement leaves out the first half second, where the DC filter settles.
        EXPECT_NEAR(zeroCrossingHz(out, kRate / 2, out.size(), kRate), soundingHz(hz), soundingHz(hz) * 2e-5)
            << "sound(" << hz << ")";
    }
}

TEST(SpeakerSynth, HighTonesDoNotAliasIntoTheAudibleBand)
{
    // A plain square wave of 15103.6 Hz folds its third harmonic (45310.9 Hz) down to
    // 2689.1 Hz and its fifth to 20481.8 Hz, a third and a fifth as loud as the tone.
    SpeakerSynth synth(kRate);
    synth.change(0.0, true, divisorFor(15000));
    const std::vector<float> out = render(synth, kRate);
    const double tone = amplitudeAt(out, kRate / 4, out.size(), soundingHz(15000), kRate);
    EXPECT_GT(tone, 0.4);
    for (const double alias :
         {48000.0 - 3 * soundingHz(15000), 5 * soundingHz(15000) - 48000.0, 2 * 48000.0 - 7 * soundingHz(15000)}) {
        EXPECT_LT(amplitudeAt(out, kRate / 4, out.size(), std::abs(alias), kRate), tone * 1e-3)
            << "alias at " << std::abs(alias) << " Hz";
    }
}

TEST(SpeakerSynth, PlaysAtAboutHalfScaleWithoutDc)
{
    SpeakerSynth synth(kRate);
    synth.change(100.0, true, divisorFor(440));
    const std::vector<float> out = render(synth, kRate);
    const auto [low, high] = std::minmax_element(out.begin() + kRate / 2, out.end());
    EXPECT_NEAR(*high, SpeakerSynth::kAmplitude, 0.1);
    EXPECT_NEAR(*low, -SpeakerSynth::kAmplitude, 0.1);
    double sum = 0.0;
    for (size_t i = kRate / 2; i < out.size(); ++i) {
        sum += out[i];
    }
    EXPECT_NEAR(sum / (out.size() - kRate / 2), 0.0, 0.01);
}

TEST(SpeakerSynth, StartingAndStoppingATonesClickNoMoreThanItsOwnEdges)
{
    // Start and stop at awkward moments: between samples, in the middle of a half-wave.
    SpeakerSynth synth(kRate);
    std::vector<float> silenceBefore = render(synth, 1000);
    synth.change(1000.37, true, divisorFor(440));
    std::vector<float> tone = render(synth, 12000);
    synth.change(13000.81, false, 0);
    std::vector<float> after = render(synth, kRate);

    EXPECT_TRUE(std::all_of(silenceBefore.begin(), silenceBefore.end(), [](float x) { return x == 0.0f; }));
    std::vector<float> all = silenceBefore;
    all.insert(all.end(), tone.begin(), tone.end());
    all.insert(all.end(), after.begin(), after.end());
    float steepestOwnEdge = 0.0f;
    for (size_t i = 3000; i < 12000; ++i) {
        steepestOwnEdge = std::max(steepestOwnEdge, std::abs(all[i] - all[i - 1]));
    }
    float steepestAnywhere = 0.0f;
    float loudest = 0.0f;
    for (size_t i = 1; i < all.size(); ++i) {
        steepestAnywhere = std::max(steepestAnywhere, std::abs(all[i] - all[i - 1]));
        loudest = std::max(loudest, std::abs(all[i]));
    }
    // Starting or stopping is a step of one amplitude, an edge of the wave two.
    EXPECT_LE(steepestAnywhere, steepestOwnEdge * 1.001f);
    EXPECT_LT(loudest, SpeakerSynth::kAmplitude * 1.2f);
    // After the tone the output settles to silence.
    EXPECT_LT(std::abs(after.back()), 1e-4f);
    const auto span = audibleSpan(all, 0.01f);
    EXPECT_NEAR(static_cast<double>(span.last - span.first), 12000.44, 30.0);
}

TEST(SpeakerSynth, AToneAboveTheNyquistFrequencyIsSilent)
{
    SpeakerSynth synth(kRate);
    synth.change(0.0, true, 1);
    const std::vector<float> out = render(synth, 4800);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; }));
}

TEST(SpeakerSynth, ANewDivisorTakesOverWhenTheHalfWaveEnds)
{
    // From 1000 Hz to 500 Hz in the middle of a half-wave of 24 samples: that half-wave still
    // ends on time, the next ones last 48 samples.
    SpeakerSynth synth(kRate);
    const uint32_t d1000 = 1193;
    const uint32_t d500 = 2386;
    synth.change(0.0, true, d1000);
    render(synth, 1010);
    synth.change(1010.0, true, d500);
    const std::vector<float> out = render(synth, 2000);
    std::vector<double> crossings;
    for (size_t i = 1; i < out.size(); ++i) {
        if ((out[i - 1] < 0.0f) != (out[i] < 0.0f)) {
            crossings.push_back(1010.0 + i);
        }
    }
    ASSERT_GE(crossings.size(), 4u);
    const double half1000 = kRate * d1000 / (2.0 * 1193182);
    const double half500 = kRate * d500 / (2.0 * 1193182);
    // The output lags by half the kernel.
    const double lag = SpeakerSynth::kKernelTaps / 2.0;
    EXPECT_NEAR(crossings[0] - lag, 42 * half1000, 1.5);
    EXPECT_NEAR(crossings[1] - crossings[0], half1000, 1.5);
    EXPECT_NEAR(crossings[2] - crossings[1], half500, 1.5);
    EXPECT_NEAR(crossings[3] - crossings[2], half500, 1.5);
}

}  // namespace
