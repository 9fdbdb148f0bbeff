// The headless program replaying any bytes as a recording, with --verify, for a bounded PC
// time: a file is refused with a reason (status 2) or replayed to an end, within the memory a
// replay may take (the target's malloc limit) and never past the sanitizers.
#include <cstdint>

#include "headless_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::runHeadless(data, size, "input.demo", {"--replay", "input.demo", "--verify"});
    return 0;
}
