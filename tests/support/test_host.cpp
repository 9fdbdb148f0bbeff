#include "support/test_host.h"

#include <limits>

#include "pc/machine.h"

namespace tangleroo::testing {

void TestHost::at(uint64_t timeUs, std::function<void(pc::Machine&)> action)
{
    actions_.emplace(timeUs, std::move(action));
}

uint64_t TestHost::sync(pc::Machine& machine, uint64_t now_us)
{
    syncTimes_.push_back(now_us);
    while (!actions_.empty() && actions_.begin()->first <= now_us) {
        auto action = std::move(actions_.begin()->second);
        actions_.erase(actions_.begin());
        action(machine);
    }
    return actions_.empty() ? std::numeric_limits<uint64_t>::max() : actions_.begin()->first;
}

uint64_t TestHost::idle(pc::Machine&, uint64_t, uint64_t deadline_us)
{
    ++idleCount_;
    if (actions_.empty()) throw pc::ProgramExit{kNothingLeft};
    return deadline_us;
}

void TestHost::speakerChanged(uint64_t time_us, const pc::SpeakerState& state) { speaker_.push_back({time_us, state}); }

}  // namespace tangleroo::testing
