// The PC speaker on the desktop's audio device: 48 kHz mono, buffers of about 10 ms, fed by
// the audio callback (the only thread besides the game's) from the queue of speaker changes.
//
// A change at PC time t is heard at real time anchor + t + kDelayUs + the device's own
// buffering: the delay makes sure that the game, which runs ahead of real time between its
// sleeps, has queued every change of the moment being rendered. With one buffer in the
// device that is about 23 ms from a change to its sound.
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>
#include <ostream>

#include "host/sdl/real_time.h"
#include "host/sdl/speaker_playback.h"
#include "host/sdl/speaker_queue.h"
#include "pc/speaker.h"

namespace host::sdl {

class AudioOutput {
public:
    static constexpr int kSampleRateHz = 48000;
    static constexpr int kBufferSamples = 512;
    static constexpr double kDelayUs = 12000.0;

    // Opens the default device; without one, says so on `log` and returns null, and the
    // program plays silently.
    static std::unique_ptr<AudioOutput> open(const RealTime& realTime, std::ostream& log);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // The game's thread.
    void speakerChanged(uint64_t timeUs, const pc::SpeakerState& state);
    // 0 (silent) to 1 (the speaker's full level); takes effect at the next buffer.
    void setGain(float gain) { gain_.store(gain, std::memory_order_relaxed); }

private:
    explicit AudioOutput(const RealTime& realTime);
    static void callback(void* self, Uint8* stream, int length);

    const RealTime& realTime_;
    SpeakerQueue queue_;
    SpeakerPlayback playback_;
    SDL_AudioDeviceID device_ = 0;
    std::atomic<float> gain_{1.0f};
};

}  // namespace host::sdl
