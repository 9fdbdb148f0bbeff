// The page's options, the window's command-line options given as the page address's query:
//   index.html?fullscreen&scale=3&sensitivity=1.5&mute
// The page turns each parameter into its command-line form (--fullscreen, --scale 3, ...)
// for the launcher, so both spell and check them alike.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host::web {

struct Options {
    bool fullscreen = false;   // full screen at the first click, which a browser asks for
    int scale = 0;             // the picture shown 320 N x 240 N pixels; 0 fits it to the page
    double sensitivity = 1.0;  // mickeys per pixel of pointer motion
    bool mute = false;
};

struct CommandLine {
    std::optional<Options> options;
    std::string error;  // what is wrong when there are no options
};

CommandLine parseCommandLine(const std::vector<std::string>& args);

// The parameters, one line, for a usage message.
extern const char* const kSynopsis;

}  // namespace host::web
