// The PC speaker on the desktop's sound: 48 kHz mono, rendered from the queue of speaker
// changes by an audio thread (the only thread besides the game's). Two backends: a stream of
// the sound server's own (PulseAudio's protocol, which PipeWire answers too), stopped while
// the speaker is silent, and SDL's audio device, for every other desktop, which plays its
// silences too.
//
// Either way a change at PC time t is heard at a steady delay after real time anchor + t:
// a render hands over samples a little behind real time, for PC times whose changes the
// game's thread has already queued (it queues them when it wakes at each host deadline, late
// only by how late that wake-up, the present and the game's own work were: measured in play,
// under 0.5 ms for 99.9% of the changes on a quiet machine; a change that comes too late
// sounds at once, a few milliseconds after its time), and the device plays them after what
// it holds ahead of them.
#pragma once

#include <memory>
#include <ostream>

#include "host/common/real_time_schedule.h"
#include "host/sdl/speaker_feed.h"
#include "pc/speaker.h"

namespace host::sdl {

class AudioOutput {
public:
    static constexpr int kSampleRateHz = SpeakerFeed::kSampleRateHz;

    // The sound server's stream where one answers and SDL leaves the choice of driver open
    // (SDL_AUDIODRIVER unset, or naming PulseAudio); otherwise SDL's device. Without either,
    // says so on `log` and returns null, and the program plays silently.
    static std::unique_ptr<AudioOutput> open(const RealTimeSchedule& schedule, std::ostream& log,
                                             AudioProbe* probe = nullptr);
    virtual ~AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Which backend plays: "PulseAudio" or "SDL".
    virtual const char* backend() const = 0;
    // The samples the device usually takes at a time.
    virtual int bufferSamples() const = 0;

    // The game's thread.
    void speakerChanged(uint64_t timeUs, const pc::SpeakerState& state)
    {
        feed_.push(timeUs, state);
        fed();
    }
    // 0 (silent) to 1 (the speaker's full level); takes effect at the next buffer.
    void setGain(float gain)
    {
        feed_.setGain(gain);
        fed();
    }
    // Stops the audio thread; a probe hears no more from then on.
    virtual void close() = 0;

protected:
    AudioOutput(const RealTimeSchedule& schedule, AudioProbe* probe) : feed_(schedule, probe) {}
    // The game's thread gave the feed something to play.
    virtual void fed() {}

    SpeakerFeed feed_;
};

}  // namespace host::sdl
