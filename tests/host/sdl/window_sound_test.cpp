// The window host's sound path end to end, into SDL's disk audio driver: what the speaker
// plays reaches the device at the frequency that the PIT really makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/sdl/audio_output.h"
#include "host/sdl/sound_analysis.h"
#include "host/sdl/window_run.h"
#include "host/sdl/x_session.h"
#include "pc/dos.h"

namespace {

using namespace std::chrono_literals;
using tangleroo::testing::audibleSpan;
using tangleroo::testing::WindowRun;
using tangleroo::testing::WindowRunSetup;
using tangleroo::testing::XSession;
using tangleroo::testing::zeroCrossingHz;

// The window opens its sound device only after the first picture, to start fast; on a loaded
// machine that can take a few hundred milliseconds, so the tone waits a second for it.
int oneTone()
{
    pc::delay(1000);
    pc::sound(440);
    pc::delay(1000);
    pc::nosound();
    pc::delay(400);
    return 0;
}

std::vector<float> readFloats(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

TEST(WindowSound, AToneReachesTheAudioDeviceAtThePitsFrequency)
{
    XSession x;
    WindowRunSetup setup;
    setup.display = x.displayName();
    setup.options.scale = 2;
    // SDL's disk driver writes every sample that the callback renders to a file (in the
    // program's directory), paced in real time like a sound card.
    setup.environment = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", "sound.raw"}};
    WindowRun run(setup, oneTone);
    ASSERT_EQ(run.wait(10s), 0) << run.errors();

    const std::vector<float> samples = readFloats(run.directory() / "sound.raw");
    constexpr int kRate = host::sdl::AudioOutput::kSampleRateHz;
    const auto tone = audibleSpan(samples, 0.05f);
    ASSERT_TRUE(tone.found) << samples.size() << " samples, all silent; " << run.errors();
    // The disk driver's pacing is only roughly real time, and on a loaded machine its thread
    // may stall long enough for the playback to skip ahead, so the length is only roughly 1 s;
    // the exact lengths are the playback's own tests.
    const double seconds = static_cast<double>(tone.last - tone.first) / kRate;
    EXPECT_NEAR(seconds, 1.0, 0.3) << "from sample " << tone.first << " of " << samples.size() << "; " << run.errors();
    // sound(440) is divisor 2711: 1193182 / 2711 = 440.126 Hz.
    const size_t margin = kRate / 10;
    EXPECT_NEAR(zeroCrossingHz(samples, tone.first + margin, tone.last - margin, kRate), 1193182.0 / 2711, 0.01);
    float loudest = 0.0f;
    for (const float sample : samples) {
        loudest = std::max(loudest, std::abs(sample));
    }
    EXPECT_GT(loudest, 0.45f);
    EXPECT_LT(loudest, 0.6f);
}

}  // namespace
