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
//
// A silent speaker costs nothing: once it has been off for kCloseAfterUs of real time, and
// what it played has been heard, the device is closed (SDL's own pause would only feed the
// server silence), and it opens again at the next tone. A tone's start after such a silence
// waits for the stream to start, a few milliseconds; nothing is cut, as nothing sounded.
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>
#include <optional>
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

    // How long the speaker stays off before the device is closed.
    static constexpr uint64_t kCloseAfterUs = 1000000;

    // Opens the default device; without one, says so on `log` and returns null, and the
    // program plays silently.
    static std::unique_ptr<AudioOutput> open(const RealTimeSchedule& schedule, std::ostream& log,
                                             AudioProbe* probe = nullptr);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // The game's thread. A tone opens the device again if it was closed for the silence.
    void speakerChanged(uint64_t timeUs, const pc::SpeakerState& state);
    // The game's thread: closes the device once the speaker has been off long enough.
    void settle();
    // The PC time at which settle() would close the device, while it is open and silent.
    std::optional<uint64_t> closesAtUs() const;
    // 0 (silent) to 1 (the speaker's full level); takes effect at the next buffer.
    void setGain(float gain) { gain_.store(gain, std::memory_order_relaxed); }
    // Stops the callbacks for good; a probe hears no more from then on.
    void close();

private:
    AudioOutput(const RealTimeSchedule& schedule, std::ostream& log, AudioProbe* probe);
    static void callback(void* self, Uint8* stream, int length);
    // Opens the device and starts its callbacks; says why not on the log, once.
    bool openDevice();
    void closeDevice();

    const RealTimeSchedule& schedule_;
    std::ostream& log_;
    AudioProbe* const probe_;
    SpeakerQueue queue_;
    SpeakerPlayback playback_;
    SDL_AudioDeviceID device_ = 0;
    bool closed_ = false;        // for good
    bool sounding_ = false;      // the speaker's state as last changed
    uint64_t silentFromUs_ = 0;  // the PC time at which it last went off
    std::atomic<float> gain_{1.0f};
};

}  // namespace host::sdl
