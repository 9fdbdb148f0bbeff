// The headless host's command line:
//   tangleroo --headless SCRIPT [--epoch SECONDS] [--no-mouse] [--sound-log FILE] [--max-ms MS]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::headless {

struct Options {
    std::string scriptPath;
    int64_t epochSeconds = 946728000;  // 1 January 2000, 12:00
    bool mouseInstalled = true;
    std::string soundLogPath;  // empty: no sound log
    std::optional<uint64_t> maxMs;
};

struct CommandLine {
    std::optional<Options> options;
    std::string error;  // what is wrong when there are no options
};

// The arguments after --headless.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The command line, one line, for a usage message.
extern const char* const kSynopsis;

}  // namespace host::headless
