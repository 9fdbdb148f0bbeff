// The window host's command line:
//   tangleroo [--fullscreen] [--scale N] [--sensitivity F] [--mute]
//             [--pad-sensitivity F] [--pad-dead-zone F] [--pad-invert-y]
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/common/pad_mapping.h"

namespace host::sdl {

struct Options {
    bool fullscreen = false;
    int scale = 0;             // the window's first size is 320 N x 240 N; 0 picks one for the desktop
    double sensitivity = 1.0;  // mickeys per pixel of pointer motion
    bool mute = false;
    PadSettings pad;
};

struct CommandLine {
    std::optional<Options> options;
    std::string error;  // what is wrong when there are no options
};

CommandLine parseCommandLine(const std::vector<std::string>& args);

// The command line, one line, for a usage message.
extern const char* const kSynopsis;

}  // namespace host::sdl
