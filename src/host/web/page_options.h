// The page's options, the option table's rows that the page takes and the page's own replay,
// given as the page address's query: index.html?fullscreen&scale=3&sensitivity=1.5&mute
// The page turns each parameter into its command-line form (--fullscreen, --scale 3, ...)
// for the launcher, so both spell and check them alike. Full screen comes at the first click,
// which a browser asks for, and the scale's 0 fits the picture to the page. A replay names the
// recording that the page put in the program's files (page_record.js) when it was opened.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/common/settings.h"

namespace host::web {

struct Options : host::Settings {
    std::string replayPath;  // empty: play rather than watch a recording
};

struct CommandLine {
    std::optional<Options> options;
    std::string error;  // what is wrong when there are no options
};

CommandLine parseCommandLine(const std::vector<std::string>& args);

// The parameters, one line, for a usage message.
extern const std::string kSynopsis;

}  // namespace host::web
