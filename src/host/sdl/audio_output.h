// The PC speaker on the desktop's audio device: 48 kHz mono, buffers of 384 samples
// (8 ms), fed by the audio callback (the only thread besides the game's) from the queue of
// speaker changes.
//
// A change at PC time t is handed to the device for real time anchor + t + kDelayUs, and
// heard after what the device holds ahead of it. A callback renders a whole buffer, so the
// changes for up to kDelayUs less a buffer before it must be queued by then: the game's
// thread queues them when it wakes at each host deadline, late only by how late that
// wake-up, the present and the game's own work were. Measured in play, that is under 0.5 ms
// for 99.9% of the changes on a quiet machine; on a heavily loaded one a change in a hundred
// still comes too late and sounds at once, a few milliseconds after its time. Through a
// PulseAudio server about 3 ms are queued ahead of a new buffer, so a change is heard about
// 12 ms after its time; 256 samples would make it 8 ms, but ran the server dry about once a
// second on a loaded machine.
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>
#include <ostream>

#include "host/common/real_time_schedule.h"
#include "host/sdl/speaker_playback.h"
#include "host/sdl/speaker_queue.h"
#include "pc/speaker.h"

namespace host::sdl {

// What a benchmark watches of the sound; in play there is none, and the sound path does
// nothing for it.
class AudioProbe {
public:
    // The game's thread queued a speaker change `lagUs` after its PC time was due.
    virtual void queued(double lagUs) = 0;
    // The callback at steady-clock time `nowNs` rendered a buffer whose first sample is
    // handed over `handOverUs` after its PC time, were the buffer played from now.
    virtual void rendered(int64_t nowNs, double handOverUs, const SpeakerPlayback& playback) = 0;

protected:
    ~AudioProbe() = default;
};

class AudioOutput {
public:
    static constexpr int kSampleRateHz = 48000;
    static constexpr int kBufferSamples = 384;
    // A buffer and 1.2 ms, more than the game thread lags by on a machine not overloaded.
    static constexpr double kDelayUs = 9200.0;

    // Opens the default device; without one, says so on `log` and returns null, and the
    // program plays silently.
    static std::unique_ptr<AudioOutput> open(const RealTimeSchedule& schedule, std::ostream& log,
                                             AudioProbe* probe = nullptr);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // The game's thread.
    void speakerChanged(uint64_t timeUs, const pc::SpeakerState& state);
    // 0 (silent) to 1 (the speaker's full level); takes effect at the next buffer.
    void setGain(float gain) { gain_.store(gain, std::memory_order_relaxed); }
    // Stops the callbacks; a probe hears no more from then on.
    void close();

private:
    AudioOutput(const RealTimeSchedule& schedule, AudioProbe* probe);
    static void callback(void* self, Uint8* stream, int length);

    const RealTimeSchedule& schedule_;
    AudioProbe* const probe_;
    SpeakerQueue queue_;
    SpeakerPlayback playback_;
    SDL_AudioDeviceID device_ = 0;
    std::atomic<float> gain_{1.0f};
};

}  // namespace host::sdl
