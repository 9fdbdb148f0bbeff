// The window host's command line:
//   tangleroo [--fullscreen] [--scale N] [--sensitivity F] [--mute]
// Each option sets, for this run only, what the settings file would otherwise give.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/common/settings.h"

namespace host::sdl {

using Options = host::Settings;

struct CommandLine {
    std::optional<Options> options;
    std::string error;  // what is wrong when there are no options
};

// The options over `base`, the settings the window starts with otherwise.
CommandLine parseCommandLine(const std::vector<std::string>& args, const Options& base = {});

// The command line, one line, for a usage message.
extern const char* const kSynopsis;

}  // namespace host::sdl
