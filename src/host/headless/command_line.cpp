/*
 * Turns the arguments after --headless into either a filled Options or one error message, stopping
 * at the first mistake. One pass reads the arguments in whatever order they come, an option with a
 * value also consuming the argument after it. Rules about combinations wait until the pass is
 * over, when it is known whether a script or a recording was given. No file is opened here, so a
 * name that is accepted can still fail later in launch.
 */
#include "host/headless/command_line.h"

#include "host/common/parse_number.h"
#include "pc/clock.h"

namespace host::headless {

const char* const kSynopsis =
    "tangleroo --headless SCRIPT [--epoch SECONDS] [--no-mouse] [--sound-log FILE] "
    "[--max-ms MS] [--record FILE] [--account FILE]\n"
    "   or: tangleroo --headless --replay FILE [--verify] [--sound-log FILE] [--max-ms MS] [--record FILE] "
    "[--account FILE]\n";

namespace {

// About 31 years of PC time; keeps every microsecond count far from overflowing.
constexpr uint64_t kLongestRunMs = 1000000000000;

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args)
{
    Options options;
    bool haveScript = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--no-mouse") {
            options.mouseInstalled = false;
            options.setsPc = true;
        } else if (arg == "--epoch") {
            // hasValue is tested first, so args[++i] cannot run past the end. The number goes
            // straight into options, but a refusal returns no options, so a bad value is not seen
            // outside.
            if (!hasValue || !parseNumber(args[++i], options.epochSeconds) ||
                !pc::isEpochInRange(options.epochSeconds)) {
                return {std::nullopt, "--epoch needs a whole number of seconds from " +
                                          std::to_string(pc::kEarliestEpochSeconds) + " to " +
                                          std::to_string(pc::kLatestEpochSeconds) + " (the years 1 to 9999)"};
            }
            options.setsPc = true;
        } else if (arg == "--record" || arg == "--replay") {
            // An empty name is refused because an empty path in Options means that the option was
            // not given.
            if (!hasValue || args[i + 1].empty()) return {std::nullopt, arg + " needs a file name"};
            (arg == "--record" ? options.recordPath : options.replayPath) = args[++i];
        } else if (arg == "--verify") {
            options.verify = true;
        } else if (arg == "--sound-log" || arg == "--account") {
            if (!hasValue || args[i + 1].empty()) return {std::nullopt, arg + " needs a file name"};
            (arg == "--sound-log" ? options.soundLogPath : options.accountPath) = args[++i];
        } else if (arg == "--max-ms") {
            uint64_t ms = 0;
            // HeadlessHost multiplies the value by 1000; the largest one accepted gives 10^15
            // microseconds, which fits in 64 bits.
            if (!hasValue || !parseNumber(args[++i], ms) || ms > kLongestRunMs) {
                return {std::nullopt, "--max-ms needs a whole number of milliseconds"};
            }
            options.maxMs = ms;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            // A lone "-" does not come here: it is taken as the script's name.
            return {std::nullopt, "unknown option '" + arg + "'"};
        } else if (haveScript) {
            return {std::nullopt, "more than one script given ('" + options.scriptPath + "', '" + arg + "')"};
        } else {
            options.scriptPath = arg;
            haveScript = true;
        }
    }
    if (haveScript && !options.replayPath.empty()) {
        return {std::nullopt, "--replay runs without a script (a script replays with its replay command)"};
    }
    if (!haveScript && options.replayPath.empty()) return {std::nullopt, "no script given"};
    if (options.verify && options.replayPath.empty()) return {std::nullopt, "--verify needs --replay"};
    // This catches a --replay on the command line. A script can also name a recording, which is
    // known only once it has been read, so launch tests setsPc again.
    if (options.setsPc && !options.replayPath.empty()) {
        return {std::nullopt, "a replay takes --epoch and --no-mouse from its recording"};
    }
    return {options, {}};
}

}  // namespace host::headless
