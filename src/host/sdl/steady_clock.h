// The window's real time: the steady clock, and a sleep of the game's thread.
#pragma once

#include <cstdint>

#include "host/common/real_time_schedule.h"

namespace host::sdl {

class SteadyClock final : public RealClock {
public:
    int64_t nowNs() const override { return steadyNs(); }
    void sleepUntilNs(int64_t ns) override;

    static int64_t steadyNs();
};

}  // namespace host::sdl
