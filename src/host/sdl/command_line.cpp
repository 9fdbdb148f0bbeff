#include "host/sdl/command_line.h"

#include <cmath>

#include "host/common/parse_number.h"

namespace host::sdl {

namespace {

constexpr double kSlowestReplay = 0.25;
constexpr double kFastestReplay = 8.0;

bool parseShare(const std::string& text, double& value, double least, double most)
{
    return parseNumber(text, value) && std::isfinite(value) && value >= least && value <= most;
}

}  // namespace

const char* const kSynopsis =
    "tangleroo [--fullscreen] [--scale N] [--sensitivity F] [--mute] [--pad-sensitivity F] [--pad-dead-zone F] "
    "[--pad-invert-y] [--record FILE] [--replay FILE [--replay-speed X]]\n";

CommandLine parseCommandLine(const std::vector<std::string>& args, const host::Settings& base)
{
    Options options;
    static_cast<host::Settings&>(options) = base;
    bool speedGiven = false;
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
            if (!hasValue || !parseShare(args[++i], options.sensitivity, kLeastSensitivity, kMostSensitivity)) {
                return {std::nullopt, "--sensitivity needs a number from 0.05 to 20"};
            }
        } else if (arg == "--pad-sensitivity") {
            if (!hasValue ||
                !parseShare(args[++i], options.pad.sensitivity, kLeastPadSensitivity, kMostPadSensitivity)) {
                return {std::nullopt, "--pad-sensitivity needs a number from 0.1 to 10"};
            }
        } else if (arg == "--pad-dead-zone") {
            if (!hasValue || !parseShare(args[++i], options.pad.deadZone, 0.0, kLargestPadDeadZone)) {
                return {std::nullopt, "--pad-dead-zone needs a number from 0 to 0.9"};
            }
        } else if (arg == "--pad-invert-y") {
            options.pad.invertY = true;
        } else if (arg == "--record" || arg == "--replay") {
            if (!hasValue || args[i + 1].empty()) return {std::nullopt, arg + " needs a file name"};
            (arg == "--record" ? options.recordPath : options.replayPath) = args[++i];
        } else if (arg == "--replay-speed") {
            if (!hasValue || !parseShare(args[++i], options.replaySpeed, kSlowestReplay, kFastestReplay)) {
                return {std::nullopt, "--replay-speed needs a number from 0.25 to 8"};
            }
            speedGiven = true;
        } else if (arg.starts_with("-")) {
            return {std::nullopt, "unknown option '" + arg + "'"};
        } else {
            return {std::nullopt, "unexpected argument '" + arg + "'"};
        }
    }
    if (speedGiven && options.replayPath.empty()) return {std::nullopt, "--replay-speed needs --replay"};
    return {options, {}};
}

}  // namespace host::sdl
