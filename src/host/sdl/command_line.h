// The window host's command line: the option table's rows that the window's command line
// takes (what the settings file would otherwise give, for this run only), and the run's own
// options beside them, which are no settings: --record FILE, --replay FILE [--replay-speed X].
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/common/option_table.h"
#include "host/common/settings.h"

namespace host::sdl {

struct Options : host::Settings {
    std::string recordPath;    // empty: no recording from the start
    std::string replayPath;    // empty: play rather than watch a recording
    double replaySpeed = 1.0;  // PC time per real time in a replay
};

struct CommandLine {
    std::optional<Options> options;
    std::string error;  // what is wrong when there are no options
};

// The options over `base`, the settings the window starts with otherwise.
CommandLine parseCommandLine(const std::vector<std::string>& args, const host::Settings& base = {});

// Every option the command line takes, the table's and the run's, in the help's order.
std::span<const host::Option> commandLineOptions();

// The command line, one line, for a usage message.
extern const std::string kSynopsis;

}  // namespace host::sdl
