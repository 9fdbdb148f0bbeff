// The window host's sound path end to end, into SDL's disk audio driver: what the speaker
// plays reaches the device at the frequency that the PIT really makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

#include "host/sdl/audio_output.h"
#include "host/sdl/sound_analysis.h"
#include "host/sdl/speaker_synth.h"
#include "host/sdl/window_run.h"
#include "pc/dos.h"
#include "support/files.h"
#include "support/window/x_session.h"

namespace {

using namespace std::chrono_literals;
using tangleroo::testing::amplitudeAt;
using tangleroo::testing::audibleSpan;
using tangleroo::testing::WindowRun;
using tangleroo::testing::WindowRunSetup;
using tangleroo::testing::XSession;
using tangleroo::testing::zeroCrossingHz;

// The window opens its sound device only after the first picture, to start fast; on a loaded
// machine that can take a few hundred milliseconds, so the tone waits two seconds for it.
int oneTone()
{
    pc::delay(2000);
    pc::sound(440);
    pc::delay(1000);
    pc::nosound();
    pc::delay(400);
    return 0;
}

std::vector<float> readFloats(const std::filesystem::path& path)
{
    const std::string bytes = tangleroo::testing::readFile(path);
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
    ASSERT_EQ(run.wait(60s), 0) << run.errors();

    // Only what holds however loaded the machine is asserted: a tone is there, at the PIT's
    // frequency, at the speaker's level, and at least half its second long. The disk driver's
    // pacing is only roughly real time: on a loaded machine the program may fall seconds behind
    // the device, which then holds the tone until the stop arrives, or its thread may stall and
    // the playback skip ahead; so the length has a floor and no ceiling. The exact lengths and
    // edges are the playback's and the synthesiser's own tests. The wave's peak is no fact to
    // test: a band-limited square overshoots its level by a varying few per cent.
    const std::vector<float> samples = readFloats(run.directory() / "sound.raw");
    constexpr int kRate = host::sdl::AudioOutput::kSampleRateHz;
    const auto tone = audibleSpan(samples, 0.05f);
    ASSERT_TRUE(tone.found) << samples.size() << " samples, all silent; " << run.errors();
    const double seconds = static_cast<double>(tone.last - tone.first) / kRate;
    EXPECT_GE(seconds, 0.5) << "from sample " << tone.first << " of " << samples.size() << "; " << run.errors();
    const size_t margin = kRate / 10;
    ASSERT_GT(tone.last - tone.first, 3 * margin);
    // sound(440) is divisor 2711: 1193182 / 2711 = 440.126 Hz, well apart from 440.
    const double sounding = 1193182.0 / 2711;
    EXPECT_NEAR(zeroCrossingHz(samples, tone.first + margin, tone.last - margin, kRate), sounding, 0.05);
    // A square wave of amplitude A has a fundamental of amplitude 4A / pi.
    const double fundamental = 4.0 * host::sdl::SpeakerSynth::kAmplitude / std::numbers::pi;
    EXPECT_NEAR(amplitudeAt(samples, tone.first + margin, tone.last - margin, sounding, kRate), fundamental,
                0.1 * fundamental);
}

}  // namespace
