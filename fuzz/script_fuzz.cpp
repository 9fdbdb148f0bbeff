// The headless script parser on any text: a script is either taken whole or refused with
// the number of a line that is in it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const host::headless::ParsedScript parsed = host::headless::parseScript(text);
    std::size_t lines = 0;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    if (!text.empty() && text.back() != '\n') ++lines;
    if (parsed.script) {
        for (const host::headless::Command& command : parsed.script->commands) {
            if (command.line < 1 || static_cast<std::size_t>(command.line) > lines) std::abort();
        }
    } else if (parsed.error.line < 1 || static_cast<std::size_t>(parsed.error.line) > lines ||
               parsed.error.message.empty()) {
        std::abort();
    }
    return 0;
}
