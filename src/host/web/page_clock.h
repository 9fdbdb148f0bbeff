// The page's real time: the browser's monotonic milliseconds (performance.now()), and a sleep
// that gives the browser its thread back (Asyncify) until then.
#pragma once

#include <cstdint>

#include "host/common/real_time_schedule.h"

namespace host::web {

class PageClock final : public RealClock {
public:
    int64_t nowNs() const override;
    void sleepUntilNs(int64_t ns) override { sleep(ns, false); }
    // Sleeps until `ns`, or, with `wakeOnInput`, until the page's next event if that is sooner.
    void sleep(int64_t untilNs, bool wakeOnInput);
};

}  // namespace host::web
