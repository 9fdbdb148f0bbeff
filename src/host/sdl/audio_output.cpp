#include "host/sdl/audio_output.h"

namespace host::sdl {

AudioOutput::AudioOutput(const RealTime& realTime) : realTime_(realTime), playback_(kSampleRateHz, queue_) {}

std::unique_ptr<AudioOutput> AudioOutput::open(const RealTime& realTime, std::ostream& log)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log << "tangleroo: no sound (" << SDL_GetError() << "); playing silently\n";
        return nullptr;
    }
    std::unique_ptr<AudioOutput> output(new AudioOutput(realTime));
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
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::speakerChanged(uint64_t timeUs, const pc::SpeakerState& state)
{
    queue_.push(SpeakerEvent{timeUs, state.divisor, state.on});
}

void AudioOutput::callback(void* self, Uint8* stream, int length)
{
    auto& output = *static_cast<AudioOutput*>(self);
    const double targetUs = static_cast<double>(RealTime::steadyNs() - output.realTime_.anchorNs()) / 1000.0 - kDelayUs;
    output.playback_.render(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)), targetUs);
}

}  // namespace host::sdl
