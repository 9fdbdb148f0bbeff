// The BIOS clock: the tick count at 0040:006C, and the calendar.
//
// Rules of the real machine kept here:
// - The timer interrupt comes 1193182 / 65536 times a second (about 18.2065, 54.925 ms a
//   tick); the count starts at 0 here when the program starts and wraps to 0 at 1573040,
//   as at midnight.
// - The calendar counts whole seconds; the date is the proleptic Gregorian date of those
//   seconds, as DOS kept local time with no zones.
#pragma once

#include <cstdint>

#include "pc/dos.h"
#include "pc/pit.h"

namespace pc {

// The calendar times a PC may start at, the seconds of years 1 to 9999: wherever a host reads
// one (a command line, a recording), it refuses any other, so that no calendar time of a run,
// 31 years of PC time later at most, comes near overflowing.
constexpr int64_t kEarliestEpochSeconds = -62135596800;  // 1 January of year 1, 00:00:00
constexpr int64_t kLatestEpochSeconds = 253402300799;    // 31 December 9999, 23:59:59
constexpr bool isEpochInRange(int64_t seconds)
{
    return seconds >= kEarliestEpochSeconds && seconds <= kLatestEpochSeconds;
}

class BiosClock {
public:
    static constexpr uint64_t kTimerCountsPerTick = 65536;
    static constexpr uint32_t kTicksPerDay = 1573040;

    // The tick count at PC time `nowUs`. Fast while the time stays within the tick last
    // seen, which is nearly always: the program reads the clock many times a tick.
    uint32_t ticks(uint64_t nowUs)
    {
        if (nowUs >= nextTickUs_) [[unlikely]]
            catchUp(nowUs);
        return tickOfDay_;
    }

    // Ticks since the start, at PC time `us`, and the PC time at which tick `n` begins.
    static uint64_t ticksSinceStart(uint64_t us);
    static uint64_t tickStartUs(uint64_t n);

    static Date dateOf(int64_t calendarSeconds);

private:
    void catchUp(uint64_t nowUs);

    uint32_t tickOfDay_ = 0;
    uint64_t nextTickUs_ = 0;
};

}  // namespace pc
