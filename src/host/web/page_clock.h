// Keeps real time following PC time in the page: PC time t is due at page time anchor + t,
// page time being the browser's monotonic milliseconds (performance.now()).
//
// The PC runs ahead to each deadline and the host sleeps until that deadline is due, so PC
// time passes at the speed of real time. When the program falls behind (a slow frame, a
// hidden tab whose timers the browser holds back), the next waits are skipped until it has
// caught up; after a stall longer than a few frames the anchor moves instead, so the game
// pauses for the stall rather than racing to make the time up.
#pragma once

#include <cstdint>

namespace host::web {

class PageClock {
public:
    // Lateness beyond this is forgiven rather than made up.
    static constexpr double kMaxLagMs = 50.0;

    // PC time 0 is due at page time `nowMs`.
    void start(double nowMs) { anchorMs_ = nowMs; }

    // How long to sleep, at page time `nowMs`, until PC time `pcUs` is due; 0 when it is due
    // already (and the anchor has moved if it was overdue by more than the forgiven lag).
    double sleepMsUntil(uint64_t pcUs, double nowMs);
    // The page time at which PC time `pcUs` is due.
    double dueMs(uint64_t pcUs) const { return anchorMs_ + static_cast<double>(pcUs) / 1000.0; }
    // The PC time that is due at page time `nowMs`.
    uint64_t pcUsAt(double nowMs) const;

private:
    double anchorMs_ = 0.0;
};

}  // namespace host::web
