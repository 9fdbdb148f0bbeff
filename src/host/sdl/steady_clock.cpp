/*
 * Converts between the steady clock and nanoseconds since its epoch, so a deadline is a steadyNs()
 * reading plus a wait, and a past one returns at once.
 */
#include "host/sdl/steady_clock.h"

#include <chrono>
#include <thread>

namespace host::sdl {

int64_t SteadyClock::steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SteadyClock::sleepUntilNs(int64_t ns)
{
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::nanoseconds(ns))));
}

}  // namespace host::sdl
