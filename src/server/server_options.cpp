/*
 * Turns the words after the program's name into a ServerOptions or one line of error text; it
 * prints nothing and does not exit, which is left to the caller. One pass from left to right lets
 * each option overwrite the default its field starts with, so a repeated option's last value
 * holds, except that origins add up. Number values go through one range-checked parser. What
 * depends on several options together is checked after the pass, and help and version return
 * before it.
 */
#include "server/server_options.h"

#include <charconv>

namespace scores {

const char* const kServerUsage =
    "usage: tangleroo-scores --listen ADDRESS:PORT --database sqlite:PATH|postgresql://... [--program PATH]\n"
    "                        [--origin URL]... [--page URL] [--picture FILE] [--checks N] [--queue N]\n"
    "                        [--per-minute N] [--largest-recording BYTES] [--longest-run-minutes N]\n"
    "                        [--check-seconds N] [--check-memory-mb N]\n"
    "   or: tangleroo-scores remove ID --database sqlite:PATH|postgresql://...\n"
    "   or: tangleroo-scores --help | --version\n";

// The defaults in brackets are typed by hand: 32, 6 and 1048576 repeat the initial values in
// ServerOptions (1 << 20 for the last), so a change there needs one here.
const char* const kServerHelp =
    "Tangleroo's online high-score table: a run is entered only when its recording replays,\n"
    "with the headless program, to the state it claims; the score entered is the replay's.\n"
    "\n"
    "  --listen ADDRESS:PORT      where to take HTTP requests (port 0: any free one, printed)\n"
    "  --database DATABASE        sqlite:PATH (one file, made when missing) or a PostgreSQL\n"
    "                             connection URI, which several servers may share\n"
    "  --program PATH             the tangleroo that checks the runs (the one beside this server)\n"
    "  --origin URL               a web page's origin that may call the API (CORS); repeatable\n"
    "  --page URL                 the web page that replays a recording (?replay=), for the table's links\n"
    "  --picture FILE             the title picture, for a program that is not installed\n"
    "  --checks N                 runs checked at once (one per processor)\n"
    "  --queue N                  runs waiting for a check before the server says it is busy (32)\n"
    "  --per-minute N             runs one address may submit a minute (6)\n"
    "  --largest-recording BYTES  the largest recording taken (1048576)\n"
    "  --longest-run-minutes N    the most PC time a run may take (180)\n"
    "  --check-seconds N          processor seconds a check may use (30)\n"
    "  --check-memory-mb N        memory a check may use (1024; 0: no limit)\n"
    "  remove ID                  removes an entry from the table (the only way to remove one)\n"
    "\n"
    "See tangleroo-scores(1) for the HTTP API.\n";

namespace {

// Takes the whole text as one decimal number from `least` to `most`, both included, and leaves
// `value` untouched on failure. All three arguments must have the same type for Number to be
// deduced, hence bounds such as size_t{1} at the calls.
template <typename Number>
bool parse(const std::string& text, Number& value, Number least, Number most)
{
    Number parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character that does not fit, so the end is compared too: "12x"
    // parses as 12 but is refused. Empty text, a leading space or plus sign, and a number too
    // large for the type are refused as well.
    if (error != std::errc() || end != text.data() + text.size() || parsed < least || parsed > most) return false;
    value = parsed;
    return true;
}

// Splits at the last colon, since an IPv6 address has colons of its own: "[::1]:8080" gives host
// "::1" and port 8080. An empty host is refused; port 0 is allowed and leaves the choice to the
// system.
bool parseListen(const std::string& text, ServerOptions& options)
{
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    options.host = host;
    return parse(text.substr(colon + 1), options.port, 0, 65535);
}

}  // namespace

// Returns either options with an empty error or no options with the error's text. `args` must not
// contain the program's name, because "remove" is recognised only at index 0.
ParsedOptions parseServerOptions(const std::vector<std::string>& args)
{
    ServerOptions options;
    bool listen = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help is seen only when the pass reaches it: an error in an earlier word is returned
        // first, and in "--database --help" the second word is taken as the database.
        if (arg == "--help" || arg == "-h") {
            options.command = ServerOptions::Command::Help;
            return {options, {}};
        }
        if (arg == "--version") {
            options.command = ServerOptions::Command::Version;
            return {options, {}};
        }
        if (i == 0 && arg == "remove") {
            if (args.size() < 2 || !parse(args[1], options.removeId, int64_t{1}, INT64_MAX)) {
                return {std::nullopt, "remove needs an entry's id"};
            }
            options.command = ServerOptions::Command::Remove;
            // Steps over the id, and the loop's own step then reaches the options: with "remove 12
            // --database DB" the next word looked at is index 2.
            ++i;
            continue;
        }
        // Every option from here on takes a value, so one that is the last word is an error,
        // whichever it is.
        if (i + 1 >= args.size() || arg.size() < 3 || !arg.starts_with("--")) {
            return {std::nullopt, arg.starts_with("--") ? arg + " needs a value" : "unexpected '" + arg + "'"};
        }
        // `arg` is a reference to its element of `args`, so it still names the option after the
        // index has moved on to the value.
        const std::string& value = args[++i];
        bool good = true;
        if (arg == "--listen") {
            good = parseListen(value, options);
            listen = true;
        } else if (arg == "--database") {
            options.database = value;
        } else if (arg == "--program") {
            options.program = value;
        } else if (arg == "--origin") {
            options.origins.push_back(value);
        } else if (arg == "--page") {
            options.replayPage = value;
        } else if (arg == "--picture") {
            options.picture = value;
        } else if (arg == "--checks") {
            good = parse(value, options.checks, size_t{1}, size_t{256});
        } else if (arg == "--queue") {
            good = parse(value, options.queueLength, size_t{1}, size_t{10000});
        } else if (arg == "--per-minute") {
            // The field is a double, but the value is read as an int, so that only whole numbers
            // are taken.
            int perMinute = 0;
            good = parse(value, perMinute, 1, 100000);
            options.submissionsPerMinute = perMinute;
        } else if (arg == "--largest-recording") {
            good = parse(value, options.largestRecording, size_t{64}, size_t{64} << 20);
        } else if (arg == "--longest-run-minutes") {
            // Read in minutes and stored in milliseconds: 180 becomes 10800000. A refused value
            // leaves 0 here, which does no harm as the options are dropped below.
            uint64_t minutes = 0;
            good = parse(value, minutes, uint64_t{1}, uint64_t{24 * 60});
            options.limits.longestRunMs = minutes * 60000;
        } else if (arg == "--check-seconds") {
            good = parse(value, options.limits.cpuSeconds, 1, 3600);
            // The time on the clock follows the processor time, with room for waiting: 30 seconds
            // give 70. Without this option both keep the defaults of CheckLimits.
            options.limits.wallTime = std::chrono::seconds(2 * options.limits.cpuSeconds + 10);
        } else if (arg == "--check-memory-mb") {
            uint64_t mb = 0;
            good = parse(value, mb, uint64_t{0}, uint64_t{1} << 20);
            // Megabytes to bytes: 1024 becomes 1073741824, and the largest value, 1 << 20, becomes
            // 1 << 40, well within 64 bits. 0 stays 0, which the help gives as no limit.
            options.limits.memoryBytes = mb << 20;
        } else {
            return {std::nullopt, "unknown option '" + arg + "'"};
        }
        if (!good) return {std::nullopt, "bad value '" + value + "' for " + arg};
    }
    // Serving and removing both need a database; only serving needs an address. The form of the
    // database's name is not checked here but when the store is opened.
    if (options.database.empty()) return {std::nullopt, "no --database given"};
    if (options.command == ServerOptions::Command::Serve && !listen) return {std::nullopt, "no --listen given"};
    return {options, {}};
}

}  // namespace scores
