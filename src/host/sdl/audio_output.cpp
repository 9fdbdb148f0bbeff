#include "host/sdl/audio_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "host/sdl/steady_clock.h"

namespace host::sdl {

namespace {

// The sound libraries below SDL (ALSA's above all) print their own lines on the standard
// error when there is no device; the program says it once, in its own words, instead.
class QuietStandardError {
public:
    QuietStandardError()
    {
        std::fflush(stderr);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nowhere < 0) return;
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved_ >= 0) ::dup2(nowhere, STDERR_FILENO);
        ::close(nowhere);
    }
    ~QuietStandardError()
    {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

AudioOutput::AudioOutput(const RealTimeSchedule& schedule, AudioProbe* probe)
    : schedule_(schedule), probe_(probe), playback_(kSampleRateHz, queue_)
{
}

std::unique_ptr<AudioOutput> AudioOutput::open(const RealTimeSchedule& schedule, std::ostream& log, AudioProbe* probe)
{
    auto quiet = std::make_unique<QuietStandardError>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        log << "tangleroo: no sound (" << SDL_GetError() << "); playing silently\n";
        return nullptr;
    }
    std::unique_ptr<AudioOutput> output(new AudioOutput(schedule, probe));
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRateHz;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = &AudioOutput::callback;
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device really takes.
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    quiet.reset();
    if (output->device_ == 0) {
        log << "tangleroo: no sound (" << SDL_GetError() << "); playing silently\n";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

AudioOutput::~AudioOutput()
{
    close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::close()
{
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

void AudioOutput::speakerChanged(uint64_t timeUs, const pc::SpeakerState& state)
{
    queue_.push(SpeakerEvent{timeUs, state.divisor, state.on});
    if (probe_ != nullptr) {
        probe_->queued(static_cast<double>(SteadyClock::steadyNs() - schedule_.anchorNs()) / 1000.0 -
                       static_cast<double>(timeUs));
    }
}

void AudioOutput::callback(void* self, Uint8* stream, int length)
{
    auto& output = *static_cast<AudioOutput*>(self);
    const int64_t nowNs = SteadyClock::steadyNs();
    const double nowUs = static_cast<double>(nowNs - output.schedule_.anchorNs()) / 1000.0;
    auto* samples = reinterpret_cast<float*>(stream);
    const int count = length / static_cast<int>(sizeof(float));
    output.playback_.render(samples, count, nowUs - kDelayUs);
    if (output.probe_ != nullptr) {
        const double firstSampleUs = output.playback_.cursorUs() - count * 1e6 / kSampleRateHz;
        output.probe_->rendered(nowNs, nowUs - firstSampleUs, output.playback_);
    }
    const float gain = output.gain_.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i) samples[i] *= gain;
}

}  // namespace host::sdl
