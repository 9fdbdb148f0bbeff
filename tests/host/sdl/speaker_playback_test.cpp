#include "host/sdl/speaker_playback.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "host/sdl/sound_analysis.h"

namespace {

using host::sdl::SpeakerEvent;
using host::sdl::SpeakerPlayback;
using host::sdl::SpeakerQueue;
using tangleroo::testing::audibleSpan;
using tangleroo::testing::zeroCrossingHz;

constexpr int kRate = 48000;
constexpr int kBuffer = 512;
constexpr double kUsPerSample = 1e6 / kRate;

// Renders `buffers` callbacks whose asked times follow the samples, shifted by `jitter`.
std::vector<float> play(SpeakerPlayback& playback, int buffers, const std::vector<double>& jitterUs = {})
{
    std::vector<float> out(static_cast<size_t>(buffers) * kBuffer);
    for (int b = 0; b < buffers; ++b) {
        const double shift = jitterUs.empty() ? 0.0 : jitterUs[b % jitterUs.size()];
        playback.render(out.data() + static_cast<size_t>(b) * kBuffer, kBuffer, b * kBuffer * kUsPerSample + shift);
    }
    return out;
}

TEST(SpeakerPlayback, AOneFrameToneLastsOneFrame)
{
    // The shot's tone: on for one frame of the game (5 frames a tick, 10.985 ms).
    for (const bool jittery : {false, true}) {
        SpeakerQueue queue;
        SpeakerPlayback playback(kRate, queue);
        queue.push(SpeakerEvent{100000, 1193180 / 300, true});
        queue.push(SpeakerEvent{110985, 1193180 / 300, false});
        // Callbacks that come up to 5 ms early or late, as a sound server's may.
        std::vector<double> jitter;
        std::mt19937 random(7);
        std::uniform_real_distribution<double> spread(-5000.0, 5000.0);
        for (int i = 0; jittery && i < 64; ++i) {
            jitter.push_back(spread(random));
        }
        const std::vector<float> out = play(playback, 40, jitter);
        const auto span = audibleSpan(out, 0.05f);
        ASSERT_TRUE(span.found);
        EXPECT_NEAR((span.last - span.first + 1) * kUsPerSample, 10985.0, 2 * kUsPerSample) << jittery;
        // Jitter may move the whole sound by as much as the first callback was off, no more.
        EXPECT_NEAR(span.first * kUsPerSample, 100000.0 + host::sdl::SpeakerSynth::kKernelTaps / 2 * kUsPerSample,
                    jittery ? 5000.0 + kUsPerSample : 2 * kUsPerSample);
    }
}

TEST(SpeakerPlayback, EveryToneOfAQuickSequenceIsPlayedInOrderAndLength)
{
    SpeakerQueue queue;
    SpeakerPlayback playback(kRate, queue);
    // Eight notes of 20 ms with 10 ms rests, as the extra shooter's tune plays them.
    for (int note = 0; note < 8; ++note) {
        const uint64_t start = 50000 + note * 30000;
        queue.push(SpeakerEvent{start, 1193180u / (400u + 100u * note), true});
        queue.push(SpeakerEvent{start + 20000, 0, false});
    }
    const std::vector<float> out = play(playback, 30);
    for (int note = 0; note < 8; ++note) {
        const size_t first = static_cast<size_t>((50000 + note * 30000) / kUsPerSample) + 24;
        const size_t last = first + static_cast<size_t>(20000 / kUsPerSample);
        const std::vector<float> piece(out.begin() + first - 100, out.begin() + last + 100);
        const auto span = audibleSpan(piece, 0.05f);
        EXPECT_NEAR((span.last - span.first) * kUsPerSample, 20000.0, 3 * 1e6 / (400.0 + 100 * note)) << note;
        EXPECT_NEAR(zeroCrossingHz(out, first + 20, last - 20, kRate), 1193182.0 / (1193180u / (400u + 100u * note)),
                    15.0)
            << note;
    }
}

TEST(SpeakerPlayback, AChangeThatArrivesLateSoundsAtOnce)
{
    SpeakerQueue queue;
    SpeakerPlayback playback(kRate, queue);
    std::vector<float> out(kBuffer * 10);
    playback.render(out.data(), kBuffer * 5, 0.0);
    // PC time 10 ms was rendered already; the tone starts where the playback is now.
    queue.push(SpeakerEvent{10000, 1193180 / 1000, true});
    playback.render(out.data() + kBuffer * 5, kBuffer * 5, kBuffer * 5 * kUsPerSample);
    const auto span = audibleSpan(out, 0.05f);
    ASSERT_TRUE(span.found);
    EXPECT_NEAR(static_cast<double>(span.first), kBuffer * 5 + 24, 2.0);
}

TEST(SpeakerPlayback, SettlesOnTheAskedTimeWhateverTheDistance)
{
    // After ten steady buffers the asked times move ahead: by 200 ms (a rebase of real time
    // after a stall), or by 3 ms (the device's first callback came early). Within some tens
    // of buffers the cursor is on the asked time again, none of the distance kept as latency.
    for (const double jumpUs : {200000.0, 3000.0, -3000.0}) {
        SpeakerQueue queue;
        SpeakerPlayback playback(kRate, queue);
        std::vector<float> out(kBuffer);
        for (int b = 0; b < 10; ++b) {
            playback.render(out.data(), kBuffer, b * kBuffer * kUsPerSample);
        }
        double asked = 10 * kBuffer * kUsPerSample + jumpUs;
        for (int b = 0; b < 60; ++b) {
            playback.render(out.data(), kBuffer, asked);
            asked += kBuffer * kUsPerSample;
        }
        EXPECT_NEAR(playback.cursorUs(), asked, SpeakerPlayback::kMaxSteadyDriftUs) << jumpUs;
    }
}

TEST(SpeakerPlayback, TheJitterOfCallbacksDoesNotMoveTheCursor)
{
    // Callbacks up to 1.5 ms early or late around their steady times: the cursor keeps to
    // exactly one sample's worth of PC time a sample.
    SpeakerQueue queue;
    SpeakerPlayback playback(kRate, queue);
    std::vector<float> out(kBuffer);
    constexpr double kJitterUs[] = {0.0, 1500.0, -1500.0, 700.0, -300.0, 1200.0, -1000.0};
    for (int b = 0; b < 700; ++b) {
        playback.render(out.data(), kBuffer, b * kBuffer * kUsPerSample + kJitterUs[b % 7]);
    }
    EXPECT_NEAR(playback.cursorUs(), 700 * kBuffer * kUsPerSample, 1e-6);
}

TEST(SpeakerPlayback, AFullQueueStillEndsInTheLastState)
{
    SpeakerQueue queue;
    SpeakerPlayback playback(kRate, queue);
    for (size_t i = 0; i < SpeakerQueue::kCapacity + 100; ++i) {
        queue.push(SpeakerEvent{1000 + i, 1193180 / 440, i % 2 == 0});
    }
    queue.push(SpeakerEvent{500000, 0, false});
    const std::vector<float> out = play(playback, 200);
    // Silent at the end: the last state, off, was taken up although it found no room.
    for (size_t i = out.size() - 4800; i < out.size(); ++i) {
        ASSERT_LT(std::abs(out[i]), 1e-3f) << i;
    }
}

}  // namespace
