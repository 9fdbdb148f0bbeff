#include "shell/pacing.h"

#include "pc/dos.h"

namespace tangleroo {

namespace {

constexpr int32_t kFramesPerTick = 5;

int32_t readClock() { return static_cast<int32_t>(pc::biosTicks()); }

}  // namespace

void FramePacer::calibrate()
{
    delayLoops_ = 0;
    calibrationPolls_ = 0;
    const int32_t first = readClock();
    while (readClock() == first) ++calibrationPolls_;
    framesThisTick_ = 0;
    lastTick_ = readClock();
}

void FramePacer::afterFrame()
{
    ++framesThisTick_;
    for (int32_t i = 0; i < delayLoops_; ++i) pc::spin();
    if (readClock() != lastTick_) {
        delayLoops_ += calibrationPolls_ / kFramesPerTick - calibrationPolls_ / framesThisTick_;
        if (delayLoops_ < 0) delayLoops_ = 0;
        framesThisTick_ = 0;
        lastTick_ = readClock();
    }
}

}  // namespace tangleroo
