// The speaker through SDL's audio device: buffers of 384 samples (8 ms), each rendered
// kDelayUs behind real time. A callback renders a whole buffer, so the changes for up to
// kDelayUs less a buffer before it must be queued by then. Through a PulseAudio server about
// 3 ms are queued ahead of a new buffer, so a change is heard about 12 ms after its time;
// 256 samples would make it 8 ms, but ran the server dry about once a second on a loaded
// machine. SDL keeps the device fed with silence while the speaker is off.
#pragma once

#include <SDL.h>

#include "host/sdl/audio_output.h"

namespace host::sdl {

class SdlAudioOutput final : public AudioOutput {
public:
    static constexpr int kBufferSamples = 384;
    // A buffer and 1.2 ms, more than the game thread lags by on a machine not overloaded.
    static constexpr double kDelayUs = 9200.0;

    // Opens SDL's default device; null with the reason on `log` when there is none.
    static std::unique_ptr<AudioOutput> open(const RealTimeSchedule& schedule, std::ostream& log, AudioProbe* probe);
    ~SdlAudioOutput() override;

    const char* backend() const override { return "SDL"; }
    int bufferSamples() const override { return kBufferSamples; }
    void close() override;

private:
    SdlAudioOutput(const RealTimeSchedule& schedule, AudioProbe* probe) : AudioOutput(schedule, probe) {}
    static void callback(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID device_ = 0;
};

}  // namespace host::sdl
