// Keeps real time following PC time for a host that plays in real time: PC time t is due at
// the host's clock's anchor + t (divided by the speed of a replay watched faster or slower),
// and the picture is presented at most once per refresh of the display.
//
// The PC runs ahead of real time and the host sleeps until PC time is due, so PC time passes
// at the speed of real time while the program's busy waits cost no processor. A host lets the
// PC run up to kLeadUs ahead before it sleeps: a frame of play (its input reads and its
// drawing, a couple of milliseconds of PC time) then runs in one go right after a wake-up,
// taking the input of that moment, and is shown as soon as it is drawn, when the PC next has
// to wait; a present comes at most once a refresh, and one that is too soon waits for the
// refresh, breaking the host's sleep. When the program falls behind (a slow present, a stall
// of the desktop, a hidden tab whose timers the browser holds back), the next waits are
// skipped until it has caught up; after a stall longer than a few frames the anchor moves
// instead, so the game pauses for the stall rather than racing to make the time up. Until PC
// time has first caught up, a host may forgive a longer lateness: the window's PC time 0 is
// due when it began to open, and its set-up is not a stall. A host whose sleep ends when the
// desktop's input comes (the window's) lets the PC go on from there to read it at once, up
// to kInputLeadUs ahead of real time, rather than when the read is due: the frame that reads
// it is drawn at once and shown at the next present. A wait for input may sleep
// through the host's deadlines (nothing but input can change what the program sees); the
// deadlines on the way are then already past and wait for nothing.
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
    // How far PC time may run ahead of real time before the host sleeps: more than a frame
    // of play's input reads (eight at 250 us), so that a frame runs in one go.
    static constexpr int64_t kLeadUs = 4000;
    // How far PC time may run ahead of real time for the program to read the desktop's input
    // as soon as it comes rather than when its next read is due: a frame of play (some 11 ms
    // at five frames a clock tick) past the lead, so that a motion that comes just after a
    // frame began is read by the next frame at once.
    static constexpr int64_t kInputLeadUs = 16000;

    RealTimeSchedule(RealClock& clock, int64_t maxStartLagUs) : clock_(clock), maxStartLagUs_(maxStartLagUs) {}

    // PC time 0 is due at `anchorNs` on the clock.
    void start(int64_t anchorNs);
    // PC time passes `speed` times as fast as real time.
    void setSpeed(double speed) { speed_ = speed; }
    double speed() const { return speed_; }

    // PC time `pcUs` is due now: after the host held the PC still (a pause), it goes on from there.
    void resumeAt(uint64_t pcUs);
    // Sleeps until PC time `pcUs` is due (at once when it is already past).
    void waitFor(uint64_t pcUs)
    {
        waitFor(pcUs, [this](int64_t ns) {
            clock_.sleepUntilNs(ns);
            return false;
        });
    }
    // The same through the host's own sleep, `sleep(ns)`, which may end before the clock's
    // time `ns` when input comes and then returns true; so does this.
    template <typename Sleep>
    bool waitFor(uint64_t pcUs, Sleep sleep)
    {
        const int64_t due = dueNs(pcUs);
        const int64_t now = clock_.nowNs();
        if (due > now) {
            caughtUp_ = true;
            return sleep(due);
        }
        if (now - due > (caughtUp_ ? kMaxLagUs : maxStartLagUs_) * 1000) {
            caughtUp_ = true;
            anchorNs_.store(now - realNs(pcUs), std::memory_order_release);
        }
        return false;
    }
    // The PC time that is due now (before the start: 0).
    uint64_t pcNow() const;
    // The clock's time at which PC time `pcUs` is due.
    int64_t dueNs(uint64_t pcUs) const { return anchorNs() + realNs(pcUs); }
    // Safe to read on another thread (the audio callback's).
    int64_t anchorNs() const { return anchorNs_.load(std::memory_order_acquire); }
    // Whether PC time `pcUs` is more than kLeadUs ahead of real time: time to sleep.
    bool farAhead(uint64_t pcUs) const { return dueNs(pcUs) - clock_.nowNs() > kLeadUs * 1000; }
    // Whether PC time `pcUs` is within kInputLeadUs of real time: near enough to run to at
    // once for input.
    bool nearForInput(uint64_t pcUs) const { return dueNs(pcUs) - clock_.nowNs() <= kInputLeadUs * 1000; }
    // The clock's time from which PC time `pcUs` is near enough for input.
    int64_t nearForInputNs(uint64_t pcUs) const { return dueNs(pcUs) - kInputLeadUs * 1000; }
    // Whether PC time `pcUs` is already due.
    bool due(uint64_t pcUs) const { return dueNs(pcUs) <= clock_.nowNs(); }

    // The display's refresh, the shortest time between two presents.
    void setRefreshHz(int hz) { periodNs_ = 1000000000 / hz; }
    // The PC time that passes in a refresh.
    uint64_t refreshUs() const { return static_cast<uint64_t>(static_cast<double>(periodNs_) * speed_ / 1000.0); }
    // Whether a refresh has passed since the last present.
    bool presentAllowed() const { return clock_.nowNs() >= nextPresentNs_; }
    // The clock's time from which the next present is allowed.
    int64_t nextPresentNs() const { return nextPresentNs_; }
    // A picture that differed from the one before went to the display just now. The next
    // may come a little before a whole refresh has passed, so that presents at wake-ups a
    // refresh apart, each a little early or late, skip none.
    void presented() { nextPresentNs_ = clock_.nowNs() + periodNs_ - kPresentEarlyNs; }

    // A wait for input slept until PC time `pcUs` was due, through any deadlines before it.
    void sleptTo(uint64_t pcUs) { sleptToUs_ = pcUs; }
    // Whether a deadline at `pcUs` is one that a wait for input slept through.
    bool sleptThrough(uint64_t pcUs) const { return pcUs < sleptToUs_; }
    uint64_t sleptToUs() const { return sleptToUs_; }

private:
    static constexpr int64_t kPresentEarlyNs = 1000000;

    int64_t realNs(uint64_t pcUs) const { return static_cast<int64_t>(static_cast<double>(pcUs) * 1000.0 / speed_); }

    RealClock& clock_;
    const int64_t maxStartLagUs_;
    std::atomic<int64_t> anchorNs_{0};
    bool caughtUp_ = false;
    double speed_ = 1.0;
    int64_t periodNs_ = 1000000000 / 60;
    int64_t nextPresentNs_ = 0;
    uint64_t sleptToUs_ = 0;
};

}  // namespace host
