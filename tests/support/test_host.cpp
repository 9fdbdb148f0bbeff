/*
 * Feeds scheduled actions to the PC from a map ordered by time: sync() runs those that are due,
 * and idle() ends the program once none are left.
 */
#include "support/test_host.h"

#include <limits>

#include "pc/machine.h"

namespace tangleroo::testing {

void TestHost::at(uint64_t timeUs, std::function<void(pc::Machine&)> action)
{
    actions_.emplace(timeUs, std::move(action));
}

uint64_t TestHost::sync(pc::Machine& machine, uint64_t nowUs)
{
    syncTimes_.push_back(nowUs);
    while (!actions_.empty() && actions_.begin()->first <= nowUs) {
        // Taken out of the map before it runs, so an action may schedule others with at().
        auto action = std::move(actions_.begin()->second);
        actions_.erase(actions_.begin());
        action(machine);
    }
    // With actions at 5000 and 9000, a sync at 6000 runs the first and returns 9000.
    return actions_.empty() ? std::numeric_limits<uint64_t>::max() : actions_.begin()->first;
}

uint64_t TestHost::idle(pc::Machine&, uint64_t, uint64_t deadlineUs)
{
    ++idleCount_;
    if (actions_.empty()) throw pc::ProgramExit{kNothingLeft};
    return deadlineUs;
}

void TestHost::speakerChanged(uint64_t timeUs, const pc::SpeakerState& state) { speaker_.push_back({timeUs, state}); }

}  // namespace tangleroo::testing
