#include "shell/pacing.h"

#include "pc/dos.h"

namespace tangleroo {

namespace {

constexpr int32_t kFramesPerTick = 5;

int32_t readClock() { return static_cast<int32_t>(pc::biosTicks()); }

}  // namespace

void FramePacer::calibrate()
{
    calibrationPolls_ = 0;
    const int32_t first = readClock();
    while (readClock() == first) ++calibrationPolls_;
    // The life's first tick runs before any correction. Starting it without a busy wait
    // cost a PC of the time a few fast frames; on a machine whose frames cost almost
    // nothing it runs a minute of play in one tick. A busy iteration costs what a clock poll
    // does, so a fifth of the polls is the wait that five frames of no cost would need.
    delayLoops_ = calibrationPolls_ / kFramesPerTick;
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
