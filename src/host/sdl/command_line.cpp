#include "host/sdl/command_line.h"

#include <cmath>

#include "host/common/parse_number.h"

namespace host::sdl {

const char* const kSynopsis = "tangleroo [--fullscreen] [--scale N] [--sensitivity F] [--mute]\n";

CommandLine parseCommandLine(const std::vector<std::string>& args, const Options& base)
{
    Options options = base;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--scale") {
            if (!hasValue || !parseNumber(args[++i], options.scale) || options.scale < kSmallestScale ||
                options.scale > kLargestScale) {
                return {std::nullopt, "--scale needs a whole number from 2 to 16"};
            }
            options.size.reset();
        } else if (arg == "--sensitivity") {
            if (!hasValue || !parseNumber(args[++i], options.sensitivity) || !std::isfinite(options.sensitivity) ||
                options.sensitivity < kLeastSensitivity || options.sensitivity > kMostSensitivity) {
                return {std::nullopt, "--sensitivity needs a number from 0.05 to 20"};
            }
        } else if (arg.starts_with("-")) {
            return {std::nullopt, "unknown option '" + arg + "'"};
        } else {
            return {std::nullopt, "unexpected argument '" + arg + "'"};
        }
    }
    return {options, {}};
}

}  // namespace host::sdl
