/*
 * Maps PC time to steady-clock time through one anchor and the speed, both ways. waitFor is where
 * the anchor moves after start; pcNow and dueAt only read it, and it is atomic so that another
 * thread may read it too.
 */
#include "host/sdl/real_time.h"

#include <thread>

namespace host::sdl {

int64_t RealTime::steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void RealTime::start(int64_t steadyNs)
{
    anchorNs_.store(steadyNs, std::memory_order_release);
    caughtUp_ = false;
}

namespace {
RealTime::Clock::time_point timePointOf(int64_t steadyNs)
{
    return RealTime::Clock::time_point(
        std::chrono::duration_cast<RealTime::Clock::duration>(std::chrono::nanoseconds(steadyNs)));
}
}  // namespace

RealTime::Clock::time_point RealTime::dueAt(uint64_t pcUs) const { return timePointOf(anchorNs() + realNs(pcUs)); }

uint64_t RealTime::pcNow() const
{
    const int64_t elapsedNs = steadyNs() - anchorNs();
    return elapsedNs > 0 ? static_cast<uint64_t>(static_cast<double>(elapsedNs) * speed_ / 1000.0) : 0;
}

void RealTime::waitFor(uint64_t pcUs)
{
    const int64_t dueNs = anchorNs() + realNs(pcUs);
    const int64_t nowNs = steadyNs();
    if (dueNs > nowNs) {
        caughtUp_ = true;
        // At speed 1, PC time 100000 asked for 160 ms after the anchor is 60 ms late. Once caught
        // up that exceeds 50 ms, so the anchor moves 60 ms later.
        std::this_thread::sleep_until(timePointOf(dueNs));
    } else if (nowNs - dueNs > (caughtUp_ ? kMaxLagUs : kMaxStartLagUs) * 1000) {
        caughtUp_ = true;
        anchorNs_.store(nowNs - realNs(pcUs), std::memory_order_release);
    }
}

}  // namespace host::sdl
