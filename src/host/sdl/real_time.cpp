#include "host/sdl/real_time.h"

#include <thread>

namespace host::sdl {

int64_t RealTime::steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void RealTime::start() { anchor_ns_.store(steadyNanoseconds(), std::memory_order_release); }

namespace {
RealTime::Clock::time_point timePointOf(int64_t steady_ns)
{
    return RealTime::Clock::time_point(
        std::chrono::duration_cast<RealTime::Clock::duration>(std::chrono::nanoseconds(steady_ns)));
}
}  // namespace

RealTime::Clock::time_point RealTime::dueAt(uint64_t pc_us) const
{
    return timePointOf(anchorNanoseconds() + realNanoseconds(pc_us));
}

uint64_t RealTime::pcNow() const
{
    const int64_t elapsed_ns = steadyNanoseconds() - anchorNanoseconds();
    return elapsed_ns > 0 ? static_cast<uint64_t>(static_cast<double>(elapsed_ns) * speed_ / 1000.0) : 0;
}

void RealTime::waitFor(uint64_t pc_us)
{
    const int64_t due_ns = anchorNanoseconds() + realNanoseconds(pc_us);
    const int64_t now_ns = steadyNanoseconds();
    if (due_ns > now_ns) {
        std::this_thread::sleep_until(timePointOf(due_ns));
    } else if (now_ns - due_ns > kMaxLag_us * 1000) {
        anchor_ns_.store(now_ns - realNanoseconds(pc_us), std::memory_order_release);
    }
}

}  // namespace host::sdl
