// Keeps real time following PC time for a host that plays in real time: PC time t is due at
// the host's clock's anchor + t (divided by the speed of a replay watched faster or slower),
// and the picture is presented once per refresh of the display.
//
// The PC runs ahead to each deadline and the host sleeps until that deadline is due, so PC
// time passes at the speed of real time while the program's busy waits cost no processor.
// When the program falls behind (a slow present, a stall of the desktop, a hidden tab whose
// timers the browser holds back), the next waits are skipped until it has caught up; after a
// stall longer than a few frames the anchor moves instead, so the game pauses for the stall
// rather than racing to make the time up. Until PC time has first caught up, a host may
// forgive a longer lateness: the window's PC time 0 is due when it began to open, and its
// set-up is not a stall.
#pragma once

#include <atomic>
#include <cstdint>

namespace host {

// A host's monotonic clock in nanoseconds, and its way to sleep.
class RealClock {
public:
    virtual int64_t nowNs() const = 0;
    // Returns at once when `ns` has passed.
    virtual void sleepUntilNs(int64_t ns) = 0;

protected:
    ~RealClock() = default;
};

class RealTimeSchedule {
public:
    // Lateness beyond this is forgiven rather than made up.
    static constexpr int64_t kMaxLagUs = 50000;
    // What the window forgives before PC time has first caught up with real time.
    static constexpr int64_t kMaxStartLagUs = 250000;

    RealTimeSchedule(RealClock& clock, int64_t maxStartLagUs) : clock_(clock), maxStartLagUs_(maxStartLagUs) {}

    // PC time 0 is due at `anchorNs` on the clock, and the first present at PC time `nowUs`.
    void start(int64_t anchorNs, uint64_t nowUs);
    // PC time passes `speed` times as fast as real time.
    void setSpeed(double speed) { speed_ = speed; }
    double speed() const { return speed_; }

    // PC time `pcUs` is due now: after the host held the PC still (a pause), it goes on from there.
    void resumeAt(uint64_t pcUs);
    // Sleeps until PC time `pcUs` is due (at once when it is already past).
    void waitFor(uint64_t pcUs);
    // The PC time that is due now (before the start: 0).
    uint64_t pcNow() const;
    // The clock's time at which PC time `pcUs` is due.
    int64_t dueNs(uint64_t pcUs) const { return anchorNs() + realNs(pcUs); }
    // Safe to read on another thread (the audio callback's).
    int64_t anchorNs() const { return anchorNs_.load(std::memory_order_acquire); }

    // The present cadence, at the display's refresh rate.
    void setRefreshHz(int hz) { periodUs_ = 1000000 / static_cast<uint64_t>(hz); }
    uint64_t presentPeriodUs() const { return periodUs_; }
    bool presentDue(uint64_t nowUs) const { return nowUs >= nextPresentUs_; }
    uint64_t nextPresentUs() const { return nextPresentUs_; }
    // The picture was presented at PC time `nowUs`: the next is due a period after the last
    // one was, or a period from now when presents were skipped.
    void presented(uint64_t nowUs);

private:
    int64_t realNs(uint64_t pcUs) const { return static_cast<int64_t>(static_cast<double>(pcUs) * 1000.0 / speed_); }

    RealClock& clock_;
    const int64_t maxStartLagUs_;
    std::atomic<int64_t> anchorNs_{0};
    bool caughtUp_ = false;
    double speed_ = 1.0;
    uint64_t periodUs_ = 1000000 / 60;
    uint64_t nextPresentUs_ = 0;
};

}  // namespace host
