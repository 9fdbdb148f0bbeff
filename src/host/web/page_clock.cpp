/*
 * Turns the page's fractional milliseconds into whole nanoseconds, so 1.5 ms reads as 1500000, and
 * sleeps for the time still left until a given moment.
 */
#include "host/web/page_clock.h"

#include "host/web/page_bridge.h"

namespace host::web {

namespace {
constexpr double kNsPerMs = 1e6;
}  // namespace

int64_t PageClock::nowNs() const { return static_cast<int64_t>(web_now_ms() * kNsPerMs); }

void PageClock::sleep(int64_t untilNs, bool wakeOnInput)
{
    // A moment already reached returns without calling the page at all.
    if (const double waitMs = static_cast<double>(untilNs - nowNs()) / kNsPerMs; waitMs > 0.0) {
        web_sleep(waitMs, wakeOnInput ? 1 : 0);
    }
}

}  // namespace host::web
