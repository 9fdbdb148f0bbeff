// The window host's command line:
//   tangleroo [--fullscreen] [--scale N] [--sensitivity F] [--mute] [--record FILE]
//             [--replay FILE [--replay-speed X]]
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host::sdl {

struct Options {
    bool fullscreen = false;
    int scale = 0;             // the window's first size is 320 N x 240 N; 0 picks one for the desktop
    double sensitivity = 1.0;  // mickeys per pixel of pointer motion
    bool mute = false;
    std::string recordPath;    // empty: no recording from the start
    std::string replayPath;    // empty: play rather than watch a recording
    double replaySpeed = 1.0;  // PC time per real time in a replay, 0.25 to 8
};

struct CommandLine {
    std::optional<Options> options;
    std::string error;  // what is wrong when there are no options
};

CommandLine parseCommandLine(const std::vector<std::string>& args);

// The command line, one line, for a usage message.
extern const char* const kSynopsis;

}  // namespace host::sdl
