/*
 * Joins the option table's rows for the window's command line with the run's own rows, and reads
 * arguments through that one list into an Options. The usage line is built from the same list, so
 * a row added to either source shows up in both parsing and synopsis.
 */
#include "host/sdl/command_line.h"

#include <vector>

#include "host/common/option_arguments.h"

namespace host::sdl {

namespace {

// The command line reads into an Options, so a run's option reaches its field through the
// Settings the rows are written for.
Options& run(host::Settings& settings) { return static_cast<Options&>(settings); }

// These rows reach their fields by a downcast in run(), so they may only be read into a Settings
// that is part of an Options, as parseCommandLine does.
constexpr host::Option kRunOptions[] = {
    {.key = "record",
     .argument = "FILE",
     .help = "record the run's input to FILE (Ctrl+F12 records to a new file)",
     .readers = host::kWindowCommandLine,
     .kind = host::option_kind::File{[](host::Settings& s) -> std::string& { return run(s).recordPath; }}},
    {.key = "replay",
     .argument = "FILE",
     .help = "watch a recording",
     .readers = host::kWindowCommandLine,
     .kind = host::option_kind::File{[](host::Settings& s) -> std::string& { return run(s).replayPath; }}},
    {.key = "replay-speed",
     .argument = "X",
     .least = 0.25,
     .most = 8,
     .help = "a replay's speed in times real time, silent but at 1",
     .readers = host::kWindowCommandLine,
     .kind = host::option_kind::Decimal{[](host::Settings& s) -> double& { return run(s).replaySpeed; }},
     .needs = "replay"},
};

}  // namespace

std::span<const host::Option> commandLineOptions()
{
    // Built at the first call and kept until the program ends, so the span returned stays valid
    // and kSynopsis can use it during its own initialization.
    static const std::vector<host::Option> options = [] {
        std::vector<host::Option> all;
        for (const host::Option& option : host::kOptionTable) {
            if (option.readBy(host::kWindowCommandLine)) all.push_back(option);
        }
        all.insert(all.end(), std::begin(kRunOptions), std::end(kRunOptions));
        return all;
    }();
    return options;
}

const std::string kSynopsis =
    "tangleroo " + host::argumentSynopsis(commandLineOptions(), host::kWindowCommandLine) + "\n";

CommandLine parseCommandLine(const std::vector<std::string>& args, const host::Settings& base)
{
    Options options;
    // Copies only the settings part; the paths and the replay speed keep their defaults unless an
    // argument sets them.
    static_cast<host::Settings&>(options) = base;
    std::string error = host::readArguments(args, commandLineOptions(), host::kWindowCommandLine, options);
    if (!error.empty()) return {std::nullopt, std::move(error)};
    return {options, {}};
}

}  // namespace host::sdl
