/*
 * Moves the anchor that ties PC time to the host's clock, and works out the current PC time from
 * it.
 */
#include "host/common/real_time_schedule.h"

namespace host {

void RealTimeSchedule::start(int64_t anchorNs)
{
    anchorNs_.store(anchorNs, std::memory_order_release);
    caughtUp_ = false;
    nextPresentNs_ = 0;
    sleptToUs_ = 0;
}

uint64_t RealTimeSchedule::pcNow() const
{
    const int64_t elapsedNs = clock_.nowNs() - anchorNs();
    // Before the anchor is reached elapsedNs is negative, which the unsigned result could not
    // hold.
    return elapsedNs > 0 ? static_cast<uint64_t>(static_cast<double>(elapsedNs) * speed_ / 1000.0) : 0;
}

void RealTimeSchedule::resumeAt(uint64_t pcUs)
{
    caughtUp_ = true;
    anchorNs_.store(clock_.nowNs() - realNs(pcUs), std::memory_order_release);
}

}  // namespace host
