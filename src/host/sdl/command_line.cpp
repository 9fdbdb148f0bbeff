#include "host/sdl/command_line.h"

#include <cmath>

#include "host/common/parse_number.h"

namespace host::sdl {

const char* const kSynopsis =
    "tangleroo [--fullscreen] [--scale N] [--sensitivity F] [--mute] [--pad-sensitivity F] [--pad-dead-zone F] "
    "[--pad-invert-y]\n";

namespace {

constexpr int kLargestScale = 16;
constexpr double kLeastSensitivity = 0.05;
constexpr double kMostSensitivity = 20.0;
constexpr double kLeastPadSensitivity = 0.1;
constexpr double kMostPadSensitivity = 10.0;
// A dead zone of the whole travel would leave the stick nothing to do.
constexpr double kLargestDeadZone = 0.9;

bool parseShare(const std::string& text, double& value, double least, double most)
{
    return parseNumber(text, value) && std::isfinite(value) && value >= least && value <= most;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args)
{
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--scale") {
            if (!hasValue || !parseNumber(args[++i], options.scale) || options.scale < 2 ||
                options.scale > kLargestScale) {
                return {std::nullopt, "--scale needs a whole number from 2 to 16"};
            }
        } else if (arg == "--sensitivity") {
            if (!hasValue || !parseNumber(args[++i], options.sensitivity) || !std::isfinite(options.sensitivity) ||
                options.sensitivity < kLeastSensitivity || options.sensitivity > kMostSensitivity) {
                return {std::nullopt, "--sensitivity needs a number from 0.05 to 20"};
            }
        } else if (arg == "--pad-sensitivity") {
            if (!hasValue ||
                !parseShare(args[++i], options.pad.sensitivity, kLeastPadSensitivity, kMostPadSensitivity)) {
                return {std::nullopt, "--pad-sensitivity needs a number from 0.1 to 10"};
            }
        } else if (arg == "--pad-dead-zone") {
            if (!hasValue || !parseShare(args[++i], options.pad.deadZone, 0.0, kLargestDeadZone)) {
                return {std::nullopt, "--pad-dead-zone needs a number from 0 to 0.9"};
            }
        } else if (arg == "--pad-invert-y") {
            options.pad.invertY = true;
        } else if (arg.starts_with("-")) {
            return {std::nullopt, "unknown option '" + arg + "'"};
        } else {
            return {std::nullopt, "unexpected argument '" + arg + "'"};
        }
    }
    return {options, {}};
}

}  // namespace host::sdl
