#include "host/common/key_wait_hint.h"

namespace host {

std::optional<uint64_t> keyWaitHintDueUs(const pc::Machine& machine)
{
    // The text screens that wait for keys (the high-score list, the options) say what they want.
    const std::optional<uint64_t> since = machine.keyWaitSinceUs();
    if (!since || machine.video().isTextMode()) return std::nullopt;
    return *since + kKeyWaitHintAfterUs;
}

bool keyWaitHintShown(const pc::Machine& machine, uint64_t nowUs)
{
    const std::optional<uint64_t> due = keyWaitHintDueUs(machine);
    return due && nowUs >= *due;
}

}  // namespace host
