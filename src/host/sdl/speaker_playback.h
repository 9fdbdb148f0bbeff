// What the audio callback plays: the queued speaker changes, each at the sample that its
// PC time falls on, so that every tone lasts exactly as long as it did in PC time.
//
// The callback asks for samples that should be heard for a given PC time (real time less a
// small safety delay, so the changes for that moment are already queued). The playback keeps
// its own PC-time cursor, which advances by exactly one sample's worth per sample; it is
// moved only when the two have drifted apart for real, never to follow the jitter of the
// callback's timing: to the asked time after a jump (a stall, a rebase of real time), and by
// the smoothed distance when a small one lasts (a device's first callback early or late, a
// clock drift), since every millisecond of it is latency or eats into the safety delay.
#pragma once

#include <cstdint>

#include "host/sdl/speaker_queue.h"
#include "host/sdl/speaker_synth.h"

namespace host::sdl {

class SpeakerPlayback {
public:
    // Smoothed drift beyond this moves the cursor to the asked time.
    static constexpr double kMaxDriftUs = 15000.0;
    // Smoothed drift beyond this moves the cursor by the drift.
    static constexpr double kMaxSteadyDriftUs = 1000.0;

    SpeakerPlayback(int sampleRateHz, SpeakerQueue& queue);

    // Renders `count` samples, the first of which should be heard for PC time `targetUs`.
    void render(float* out, int count, double targetUs);
    // The next render starts at the time it asks for, as the first did: the device stood
    // still in between, so where the last render ended says nothing of where to go on.
    void resume() { started_ = false; }

    double cursorUs() const { return cursorUs_; }
    // The changes that came after the moment they should have been heard: each was heard at
    // once, later than its time (the game's thread fell further behind than the safety delay).
    uint64_t lateChanges() const { return lateChanges_; }
    // The changes of the last render and how late they sounded after their PC time, on the
    // PC time of the samples: 0 for each change heard at its own sample.
    struct Rendered {
        int changes = 0;
        double sumLateUs = 0.0;
        double mostLateUs = 0.0;
    };
    const Rendered& rendered() const { return rendered_; }

private:
    void apply(const SpeakerEvent& event, double atSample);

    SpeakerSynth synth_;
    SpeakerQueue& queue_;
    double usPerSample_ = 0.0;
    bool started_ = false;
    double cursorUs_ = 0.0;
    double driftUs_ = 0.0;  // smoothed distance from the cursor to the asked times
    uint64_t lateChanges_ = 0;
    Rendered rendered_;
};

}  // namespace host::sdl
