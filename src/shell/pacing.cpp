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
    // The life's first tick runs before any correction. On a PC of the time, starting it
    // without a busy wait gave a few fast frames; where a frame costs almost nothing, it
    // runs a minute of play in that one tick. A busy iteration costs what a clock poll
    // does, so a fifth of the polls is the wait that five frames of no cost would need.
    delayLoops_ = calibrationPolls_ / kFramesPerTick;
    framesThisTick_ = 0;
    countStartedMidTick_ = false;
    lastTick_ = readClock();
}

void FramePacer::afterFrame()
{
    ++framesThisTick_;
    for (int32_t i = 0; i < delayLoops_; ++i) pc::spin();
    const int32_t now = readClock();
    if (now != lastTick_) {
        // A frame that outlasted a tick (the pause, the extra shooter's tune) says nothing
        // of the rate, and neither does the rest of the tick in which it ended; taking
        // either count for a tick's would drop the wait to nothing and let the next tick
        // run unpaced.
        const bool wholeTick = now - lastTick_ == 1 && !countStartedMidTick_;
        countStartedMidTick_ = now - lastTick_ != 1;
        if (wholeTick) {
            delayLoops_ += calibrationPolls_ / kFramesPerTick - calibrationPolls_ / framesThisTick_;
            if (delayLoops_ < 0) delayLoops_ = 0;
        }
        framesThisTick_ = 0;
        lastTick_ = readClock();
    }
}

}  // namespace tangleroo
