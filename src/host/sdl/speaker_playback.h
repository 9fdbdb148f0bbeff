// What the audio callback plays: the queued speaker changes, each at the sample that its
// PC time falls on, so that every tone lasts exactly as long as it did in PC time.
//
// The callback asks for samples that should be heard for a given PC time (real time less a
// small safety delay, so the changes for that moment are already queued). The playback keeps
// its own PC-time cursor, which advances by exactly one sample's worth per sample; it is
// moved to the asked time only when the two have drifted apart for real (a stall, a clock
// drift, a rebase of real time), never to follow the jitter of the callback's timing.
#pragma once

#include <cstdint>

#include "host/sdl/speaker_queue.h"
#include "host/sdl/speaker_synth.h"

namespace host::sdl {

class SpeakerPlayback {
public:
    // Drift beyond this is corrected by a jump of the cursor.
    static constexpr double kMaxDriftUs = 15000.0;

    SpeakerPlayback(int sampleRateHz, SpeakerQueue& queue);

    // Renders `count` samples, the first of which should be heard for PC time `targetUs`.
    void render(float* out, int count, double targetUs);

    double cursorUs() const { return cursorUs_; }

private:
    void apply(const SpeakerEvent& event, double atSample);

    SpeakerSynth synth_;
    SpeakerQueue& queue_;
    double usPerSample_ = 0.0;
    bool started_ = false;
    double cursorUs_ = 0.0;
    double driftUs_ = 0.0;  // smoothed distance from the cursor to the asked times
};

}  // namespace host::sdl
