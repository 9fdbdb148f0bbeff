// Both hosts' command-line parsers on any arguments (the input split at its NUL bytes): each
// gives options or says what is wrong, never both.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/headless/command_line.h"
#include "host/sdl/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }
    const host::headless::CommandLine headless = host::headless::parseCommandLine(args);
    if (headless.options.has_value() == !headless.error.empty()) std::abort();
    const host::sdl::CommandLine window = host::sdl::parseCommandLine(args);
    if (window.options.has_value() == !window.error.empty()) std::abort();
    return 0;
}
