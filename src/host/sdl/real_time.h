// Keeps real time following PC time: PC time t is due at real time anchor + t.
//
// The PC runs ahead to each deadline and the host sleeps until that deadline is due, so PC
// time passes at the speed of real time while the program's busy waits cost no processor.
// When the program falls behind (a slow present, a stall of the desktop), the next waits are
// skipped until it has caught up; after a stall longer than a few frames the anchor moves
// instead, so the game pauses for the stall rather than racing to make the time up.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace host::sdl {

class RealTime {
public:
    using Clock = std::chrono::steady_clock;
    // Lateness beyond this is forgiven rather than made up.
    static constexpr int64_t kMaxLagUs = 50000;

    // PC time 0 is due now.
    void start();

    // Sleeps until PC time `pcUs` is due (at once when it is already past).
    void waitFor(uint64_t pcUs);
    // The PC time that is due now (before the start: 0).
    uint64_t pcNow() const;
    Clock::time_point dueAt(uint64_t pcUs) const;
    // Read by the audio callback: the steady-clock nanoseconds at which PC time 0 is due.
    int64_t anchorNs() const { return anchorNs_.load(std::memory_order_acquire); }

    static int64_t steadyNs();

private:
    std::atomic<int64_t> anchorNs_{0};
};

}  // namespace host::sdl
