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

#include <array>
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
    static constexpr int kBufferSamples = 384;
    // A buffer and 1.2 ms, more than the game thread lags by on a machine not overloaded.
    static constexpr double kDelayUs = 9200.0;

    // For the benchmarks. What the callback saw: the changes it played, how long from their
    // PC time to the hand-over of their samples, the changes that came too late for their
    // own sample, and the callbacks that came after the device had run dry. And what the
    // game's thread did: how long after its PC time was due each change was queued (the lag
    // that the safety delay must cover), as quantiles of a histogram of kLagBinUs bins.
    static constexpr double kLagBinUs = 250.0;
    static constexpr int kLagBins = 160;
    struct Figures {
        uint64_t changes = 0;
        double meanLatencyUs = 0.0;
        double mostLatencyUs = 0.0;
        uint64_t lateChanges = 0;
        uint64_t underruns = 0;
        uint64_t queued = 0;
        double mostQueueLagUs = 0.0;
        // The lag that this share of the queued changes did not exceed (the upper edge of its bin).
        double queueLagUsAt(double share) const;
        std::array<uint64_t, kLagBins> queueLags{};  // bin 0: on time or early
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
    // The game thread's own.
    uint64_t queued_ = 0;
    double mostQueueLagUs_ = 0.0;
    std::array<uint64_t, kLagBins> queueLags_{};
    // The callback's own; figures() reads them once the device is closed.
    int64_t lastCallbackNs_ = 0;
    uint64_t callbacks_ = 0;
    uint64_t changes_ = 0;
    double sumLatencyUs_ = 0.0;
    double mostLatencyUs_ = 0.0;
    uint64_t underruns_ = 0;
};

}  // namespace host::sdl
