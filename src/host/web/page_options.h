// The page's options, the option table's rows that the page takes, given as the page address's
// query: index.html?fullscreen&scale=3&sensitivity=1.5&mute
// The page turns each parameter into its command-line form (--fullscreen, --scale 3, ...)
// for the launcher, so both spell and check them alike. Full screen comes at the first click,
// which a browser asks for, and the scale's 0 fits the picture to the page.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/common/settings.h"

namespace host::web {

using Options = host::Settings;

struct CommandLine {
    std::optional<Options> options;
    std::string error;  // what is wrong when there are no options
};

CommandLine parseCommandLine(const std::vector<std::string>& args);

// The parameters, one line, for a usage message.
extern const std::string kSynopsis;

}  // namespace host::web
