// The sound's backends: the sound server's own stream where one answers, stopped (corked)
// through a silence and started again in time for the next tone, and SDL's device where no
// server answers or SDL_AUDIODRIVER first names another driver. Each test starts its own
// PulseAudio (a null sink, on a socket in a directory of its own), and skips where the
// pulseaudio program is missing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "host/common/real_time_schedule.h"
#include "host/sdl/audio_output.h"
#include "host/sdl/steady_clock.h"
#include "support/wait.h"
#include "support/window/pulse_server.h"

namespace {

using host::sdl::AudioOutput;
using tangleroo::testing::PulseServer;
using tangleroo::testing::waitUntil;

// What the audio thread rendered, read on the test's.
class Heard final : public host::sdl::AudioProbe {
public:
    void queued(double) override {}
    void rendered(int64_t, double, int, const host::sdl::SpeakerPlayback& playback) override
    {
        changes += playback.rendered().changes;
        mostLateUs = std::max(mostLateUs.load(), playback.rendered().mostLateUs);
    }
    void resumed() override { ++resumes; }

    std::atomic<int> changes{0};
    std::atomic<double> mostLateUs{0.0};
    std::atomic<int> resumes{0};
};

class SoundBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        try {
            server_ = std::make_unique<PulseServer>();
        } catch (const std::runtime_error& error) {
            GTEST_SKIP() << error.what();
        }
        schedule_.start(clock_.nowNs());
    }

    std::unique_ptr<AudioOutput> open(Heard* heard = nullptr) { return AudioOutput::open(schedule_, log_, heard); }

    // A tone of about 1 kHz, or the speaker off, a little ahead of real time as the game's
    // changes are.
    void speaker(AudioOutput& output, bool on)
    {
        constexpr uint64_t kAheadUs = 2000;
        output.speakerChanged(schedule_.pcNow() + kAheadUs, pc::SpeakerState{on, on ? 1000u : 0u, on ? 1193u : 65536u});
    }

    std::unique_ptr<PulseServer> server_;
    host::sdl::SteadyClock clock_;
    host::RealTimeSchedule schedule_{clock_, host::RealTimeSchedule::kMaxStartLagUs};
    std::ostringstream log_;
};

TEST_F(SoundBackend, TheServersStreamWhereOneAnswersElseSdlsDevice)
{
    const std::string nowhere = "unix:" + (std::filesystem::temp_directory_path() / "tangleroo-no-server").string();
    const std::string server = std::getenv("PULSE_SERVER");
    struct Case {
        const char* drivers;  // SDL_AUDIODRIVER; null: unset
        bool serverAnswers;
        const char* backend;
    };
    for (const Case& test : {Case{nullptr, true, "PulseAudio"}, Case{"pulseaudio", true, "PulseAudio"},
                             Case{"PulseAudio,dummy", true, "PulseAudio"}, Case{"dummy", true, "SDL"},
                             Case{"dummy,pulseaudio", true, "SDL"}, Case{"pulseaudio,dummy", false, "SDL"}}) {
        SCOPED_TRACE(std::string(test.drivers != nullptr ? test.drivers : "(unset)") +
                     (test.serverAnswers ? ", a server" : ", no server"));
        if (test.drivers != nullptr) {
            setenv("SDL_AUDIODRIVER", test.drivers, 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
        setenv("PULSE_SERVER", (test.serverAnswers ? server : nowhere).c_str(), 1);
        const auto output = open();
        ASSERT_NE(output, nullptr) << log_.str();
        EXPECT_STREQ(output->backend(), test.backend);
    }
}

TEST_F(SoundBackend, TheStreamStopsThroughASilenceAndItsNextToneIsOnTime)
{
    Heard heard;
    const auto output = open(&heard);
    ASSERT_NE(output, nullptr) << log_.str();
    ASSERT_STREQ(output->backend(), "PulseAudio");
    // Silent from the start: the stream stops.
    ASSERT_TRUE(waitUntil([&] { return server_->corked() == std::optional<bool>(true); }));

    for (int tone = 1; tone <= 2; ++tone) {
        SCOPED_TRACE("tone " + std::to_string(tone));
        const int changesBefore = heard.changes;
        speaker(*output, true);
        ASSERT_TRUE(waitUntil([&] { return server_->corked() == std::optional<bool>(false); }));
        ASSERT_TRUE(waitUntil([&] { return heard.changes > changesBefore; }));
        EXPECT_EQ(heard.resumes, tone);
        speaker(*output, false);
        ASSERT_TRUE(waitUntil([&] { return server_->corked() == std::optional<bool>(true); }));
    }
    output->close();
    // No tone waited for the stream's start (reopening SDL's device made the first tone after a
    // silence a mean 62 ms late): a change may come a little after the render that covered
    // its time, on a loaded machine or while the server's first requests after the start
    // come in a burst, but by much less than that.
    EXPECT_LT(heard.mostLateUs, 10000.0);
    EXPECT_EQ(heard.changes, 4);
}

TEST_F(SoundBackend, AVolumeRaisedWhileSilentPlaysTheToneItHeld)
{
    Heard heard;
    const auto output = open(&heard);
    ASSERT_NE(output, nullptr) << log_.str();
    ASSERT_STREQ(output->backend(), "PulseAudio");
    ASSERT_TRUE(waitUntil([&] { return server_->corked() == std::optional<bool>(true); }));
    output->setGain(0.0f);
    speaker(*output, true);
    ASSERT_TRUE(waitUntil([&] { return heard.resumes >= 1; }));
    // A tone at no volume is a silence too.
    ASSERT_TRUE(waitUntil([&] { return server_->corked() == std::optional<bool>(true); }));
    const int resumes = heard.resumes;
    output->setGain(1.0f);
    EXPECT_TRUE(waitUntil([&] { return heard.resumes > resumes; }));
    EXPECT_TRUE(waitUntil([&] { return server_->corked() == std::optional<bool>(false); }));
}

}  // namespace
