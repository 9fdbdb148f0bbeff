#include "host/web/page_clock.h"

#include <cmath>

namespace host::web {

double PageClock::sleepMsUntil(uint64_t pcUs, double nowMs)
{
    const double due = dueMs(pcUs);
    if (due > nowMs) {
        return due - nowMs;
    }
    if (nowMs - due > kMaxLagMs) {
        anchorMs_ = nowMs - static_cast<double>(pcUs) / 1000.0;
    }
    return 0.0;
}

uint64_t PageClock::pcUsAt(double nowMs) const
{
    const double elapsedMs = nowMs - anchorMs_;
    return elapsedMs > 0.0 ? static_cast<uint64_t>(std::floor(elapsedMs * 1000.0)) : 0;
}

}  // namespace host::web
