// Frame pacing: five frames per tick of the 18.2 Hz system clock, by a busy wait after every
// frame that is measured once per life and corrected once per tick.
#pragma once

#include <cstdint>

namespace tangleroo {

class FramePacer {
public:
    // At the start of a life: counts the clock reads that still return the first value, over
    // the rest of the tick in which the count begins, and starts without any busy wait.
    void calibrate();
    // After every frame: the busy wait, then once per tick a step toward five frames a tick,
    // in proportion to the calibration.
    void afterFrame();

    int32_t calibrationPolls() const { return calibrationPolls_; }
    int32_t delayLoops() const { return delayLoops_; }

private:
    int32_t calibrationPolls_ = 0;
    int32_t delayLoops_ = 0;  // never negative
    int32_t framesThisTick_ = 0;
    int32_t lastTick_ = 0;
};

// The pacing of the life in progress.
extern FramePacer pacer;

}  // namespace tangleroo
