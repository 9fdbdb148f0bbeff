#include "pc/clock.h"

namespace pc {

namespace {

// Microseconds times timer counts per tick: one tick lasts kTickScale / kPitHz us.
constexpr uint64_t kTickScale = BiosClock::kTimerCountsPerTick * 1000000;

}  // namespace

// Split so that no product overflows, however long the program runs.
uint64_t BiosClock::ticksSinceStart(uint64_t us)
{
    return us / kTickScale * kPitHz + us % kTickScale * kPitHz / kTickScale;
}

uint64_t BiosClock::tickStartUs(uint64_t n)
{
    const uint64_t whole = n / kPitHz;
    const uint64_t part = n % kPitHz;
    return whole * kTickScale + (part * kTickScale + kPitHz - 1) / kPitHz;
}

void BiosClock::catchUp(uint64_t nowUs)
{
    const uint64_t tick = ticksSinceStart(nowUs);
    tickOfDay_ = static_cast<uint32_t>(tick % kTicksPerDay);
    nextTickUs_ = tickStartUs(tick + 1);
}

Date BiosClock::dateOf(int64_t calendarSeconds)
{
    // Days from 1 January 1970, then the civil date (Howard Hinnant's days_from_civil
    // inverse), valid for any day count.
    int64_t days = calendarSeconds / 86400;
    if (calendarSeconds % 86400 < 0) --days;
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return Date{year, month, day};
}

}  // namespace pc
