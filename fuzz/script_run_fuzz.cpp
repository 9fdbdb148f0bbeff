// The headless program running any text as its script, for a bounded PC time: a script is
// refused with its line (status 2) or runs to an end. The run's files stay in its own
// directory: a script that names a file elsewhere is not run.
#include <cstdint>
#include <string_view>

#include "headless_run.h"
#include "host/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const host::headless::ParsedScript parsed =
        host::headless::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed.script) {
        for (const host::headless::Command& command : parsed.script->commands) {
            const bool namesFile = command.kind == host::headless::Command::Kind::Screenshot ||
                                   command.kind == host::headless::Command::Kind::Dump ||
                                   command.kind == host::headless::Command::Kind::Replay;
            if (namesFile && command.path.find('/') != std::string::npos) return 0;
        }
    }
    fuzz::runHeadless(data, size, "input.script", {"input.script"});
    return 0;
}
