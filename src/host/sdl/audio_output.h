// The PC speaker on the desktop's audio device: 48 kHz mono, buffers of about 10 ms, fed by
// the audio callback (the only thread besides the game's) from the queue of speaker changes.
//
// A change at PC time t is handed to the device for real time anchor + t + kDelayUs, and
// heard after the device's own buffering. The game queues each frame's changes as soon as
// its sleep to the frame's start ends, so a change is late only by how late that wake-up,
// the present before it and the game's own work were; the delay covers that and the buffer
// being rendered. With one buffer in the device that is about 23 ms from a change to its
// sound.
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

    // What the callback saw, for the benchmarks: the changes it played, how long from their
    // PC time to the hand-over of their samples, the changes that came too late for their
    // own sample, and the callbacks that came after the device had run dry.
    struct Figures {
        uint64_t changes = 0;
        double meanLatencyUs = 0.0;
        double mostLatencyUs = 0.0;
        uint64_t lateChanges = 0;
        uint64_t underruns = 0;
    };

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
    // After close(): the callback's thread writes them.
    Figures figures() const;
    // Stops the callbacks; the figures hold still from then on.
    void close();

private:
    explicit AudioOutput(const RealTime& realTime);
    static void callback(void* self, Uint8* stream, int length);

    const RealTime& realTime_;
    SpeakerQueue queue_;
    SpeakerPlayback playback_;
    SDL_AudioDeviceID device_ = 0;
    std::atomic<float> gain_{1.0f};
    // The callback's own; figures() reads them once the device is closed.
    int64_t lastCallbackNs_ = 0;
    uint64_t changes_ = 0;
    double sumLatencyUs_ = 0.0;
    double mostLatencyUs_ = 0.0;
    uint64_t underruns_ = 0;
};

}  // namespace host::sdl
