/*
 * Plays the speaker through SDL's audio device, which pulls samples by calling back on its own
 * thread. open starts SDL's audio, opens the device and unpauses it; from then on each callback
 * renders one buffer from feed_. When no device can be had, open logs one line and returns null,
 * so the caller goes on without sound.
 */
#include "host/sdl/sdl_audio_output.h"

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
    // Points descriptor 2 of the whole process at /dev/null, so that lines written by C libraries
    // vanish too. If the old descriptor cannot be saved, nothing is redirected.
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
        // Flushed before the descriptor comes back, or text still buffered would appear after all.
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

std::unique_ptr<AudioOutput> SdlAudioOutput::open(const RealTimeSchedule& schedule, std::ostream& log,
                                                  AudioProbe* probe)
{
    auto quiet = std::make_unique<QuietStandardError>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // Ends the silence first, since the log may itself go to the standard error.
        quiet.reset();
        log << "tangleroo: no sound (" << SDL_GetError() << "); playing silently\n";
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(schedule, probe));
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRateHz;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = &SdlAudioOutput::callback;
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
    // SDL opens a device paused; the callback begins to ask for samples only now.
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

SdlAudioOutput::~SdlAudioOutput()
{
    // The device is closed before the members go, because its callback uses this object.
    close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::close()
{
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        // Makes a second close, such as the destructor's after an explicit one, do nothing.
        device_ = 0;
    }
}

void SdlAudioOutput::callback(void* self, Uint8* stream, int length)
{
    auto& output = *static_cast<SdlAudioOutput*>(self);
    const int64_t nowNs = SteadyClock::steadyNs();
    // The length is in bytes: 1024 of them are 256 samples of 4 bytes. The PC time handed over
    // lies kDelayUs behind the present.
    output.feed_.render(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)), nowNs,
                        output.feed_.pcUsAt(nowNs) - kDelayUs);
}

}  // namespace host::sdl
