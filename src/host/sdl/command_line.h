// The window host's command line:
//   tangleroo [--fullscreen] [--scale N] [--sensitivity F] [--mute]
//             [--pad-sensitivity F] [--pad-dead-zone F] [--pad-invert-y]
//             [--record FILE] [--replay FILE [--replay-speed X]]
// All but the last three set, for this run only, what the settings file would otherwise give.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/common/settings.h"

namespace host::sdl {

struct Options : host::Settings {
    std::string recordPath;    // empty: no recording from the start
    std::string replayPath;    // empty: play rather than watch a recording
    double replaySpeed = 1.0;  // PC time per real time in a replay, 0.25 to 8
};

struct CommandLine {
    std::optional<Options> options;
    std::string error;  // what is wrong when there are no options
};

// The options over `base`, the settings the window starts with otherwise.
CommandLine parseCommandLine(const std::vector<std::string>& args, const host::Settings& base = {});

// The command line, one line, for a usage message.
extern const char* const kSynopsis;

}  // namespace host::sdl
