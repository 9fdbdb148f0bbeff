// The sound's path from the game's thread to the samples an audio backend hands over,
// whichever backend it is: the queue of speaker changes, their playback at the samples of
// their PC time, and the volume. The game's thread pushes changes; the backend's audio thread
// renders, and tells from what it rendered whether the speaker is quiet.
#pragma once

#include <atomic>
#include <cstdint>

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
    // The audio thread at steady-clock time `nowNs` rendered `count` samples whose first is
    // handed over `handOverUs` after its PC time, were it played from now.
    virtual void rendered(int64_t nowNs, double handOverUs, int count, const SpeakerPlayback& playback) = 0;
    // The stream was stopped through a silence and starts again with the next render, so the
    // time since the render before is no sign of a stream run dry.
    virtual void resumed() {}

protected:
    ~AudioProbe() = default;
};

class SpeakerFeed {
public:
    static constexpr int kSampleRateHz = 48000;

    SpeakerFeed(const RealTimeSchedule& schedule, AudioProbe* probe);

    // The game's thread.
    void push(uint64_t timeUs, const pc::SpeakerState& state);
    // 0 (silent) to 1 (the speaker's full level); takes effect at the next render.
    void setGain(float gain) { gain_.store(gain, std::memory_order_relaxed); }
    float gain() const { return gain_.load(std::memory_order_relaxed); }

    // The audio thread. Renders `count` samples at steady-clock time `nowNs`, the first of
    // which should be heard for PC time `targetUs`; says whether they are all quiet (below
    // the least step of 16-bit sound, or the volume at nothing).
    bool render(float* samples, int count, int64_t nowNs, double targetUs);
    // Whether changes wait to be rendered, or the volume is not the one the last render took.
    bool pending() const { return queue_.pending() || gain_.load(std::memory_order_relaxed) != renderedGain_; }
    // The next render starts where it is asked, rather than where the one before ended: the
    // stream stood still in between.
    void resume();
    // PC time at steady-clock time `nowNs`.
    double pcUsAt(int64_t nowNs) const;

private:
    const RealTimeSchedule& schedule_;
    AudioProbe* const probe_;
    SpeakerQueue queue_;
    SpeakerPlayback playback_;
    std::atomic<float> gain_{1.0f};
    float renderedGain_ = 1.0f;  // the audio thread's
};

}  // namespace host::sdl
