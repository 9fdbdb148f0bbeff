// What pc::Machine tells a journal of its run: each input at the moment the PC takes it, and
// each wait for input with the PC time at which the host let the program go on. Between those
// the PC is deterministic, so the journal decides the run.
#pragma once

#include <cstdint>

#include "pc/input_event.h"

namespace pc {

class Journal {
public:
    virtual ~Journal() = default;
    // An input at PC time `timeUs` (during a wait for input: the time the wait began).
    virtual void input(uint64_t timeUs, const InputEvent& event) = 0;
    virtual void idleBegins(uint64_t timeUs) = 0;
    // The wait that began last goes on at `resumeUs`.
    virtual void idleEnds(uint64_t resumeUs) = 0;
};

}  // namespace pc
