// Keeps real time following PC time: PC time t is due at real time anchor + t.
//
// The PC runs ahead to each deadline and the host sleeps until that deadline is due, so PC
// time passes at the speed of real time while the program's busy waits cost no processor.
// When the program falls behind (a slow present, a stall of the desktop), the next waits are
// skipped until it has caught up; after a stall longer than a few frames the anchor moves
// instead, so the game pauses for the stall rather than racing to make the time up.
//
// PC time 0 is due when the host began to open the window: the program's own start-up (its
// mouse driver's reset takes a clock tick) then runs while the desktop sets the window up,
// instead of after it, and the first picture is up that much sooner. Until the PC has first
// caught up, a longer lateness is made up, since the window's set-up is not a stall.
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
    // The same before PC time has first caught up with real time.
    static constexpr int64_t kMaxStartLagUs = 250000;

    // PC time 0 is due at `steadyNs` (RealTime::steadyNs's clock).
    void start(int64_t steadyNs);
    // PC time passes `speed` times as fast as real time (a replay watched faster or slower).
    void setSpeed(double speed) { speed_ = speed; }

    // Sleeps until PC time `pcUs` is due (at once when it is already past).
    void waitFor(uint64_t pcUs);
    // The PC time that is due now (before the start: 0).
    uint64_t pcNow() const;
    Clock::time_point dueAt(uint64_t pcUs) const;
    // Read by the audio callback: the steady-clock nanoseconds at which PC time 0 is due.
    int64_t anchorNs() const { return anchorNs_.load(std::memory_order_acquire); }

    static int64_t steadyNs();

private:
    int64_t realNs(uint64_t pcUs) const { return static_cast<int64_t>(static_cast<double>(pcUs) * 1000.0 / speed_); }

    std::atomic<int64_t> anchorNs_{0};
    bool caughtUp_ = false;
    double speed_ = 1.0;
};

}  // namespace host::sdl
