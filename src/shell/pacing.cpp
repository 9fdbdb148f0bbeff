#include "shell/pacing.h"

#include "pc/dos.h"

namespace tangleroo {

namespace {

constexpr int32_t kFramesPerTick = 5;

int32_t readClock() { return static_cast<int32_t>(pc::biosTicks()); }

}  // namespace

// The life's first tick runs without a busy wait, and a frame that outlasts a tick (the
// pause, the extra shooter's tune) leaves a correction that sees one frame and drops the
// wait to 0. Both are the game's own pacing and are meant to stay: a frame costs the PC
// some 2 ms, so such a tick holds a few dozen frames and the next correction paces the rest.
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
    pc::spin(static_cast<uint32_t>(delayLoops_));
    if (readClock() != lastTick_) {
        delayLoops_ += calibrationPolls_ / kFramesPerTick - calibrationPolls_ / framesThisTick_;
        if (delayLoops_ < 0) delayLoops_ = 0;
        framesThisTick_ = 0;
        lastTick_ = readClock();
    }
}

}  // namespace tangleroo
