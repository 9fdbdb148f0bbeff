// The headless host's command line:
//   tangleroo --headless SCRIPT [--epoch SECONDS] [--no-mouse] [--sound-log FILE] [--max-ms MS]
//                        [--record FILE] [--account FILE]
//   tangleroo --headless --replay FILE [--verify] [--sound-log FILE] [--max-ms MS] [--record FILE]
//                        [--account FILE]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::headless {

struct Options {
    std::string scriptPath;            // empty: none (a replay alone)
    int64_t epochSeconds = 946728000;  // 1 January 2000, 12:00
    bool mouseInstalled = true;
    std::string soundLogPath;  // empty: no sound log
    std::optional<uint64_t> maxMs;
    std::string recordPath;  // empty: no recording
    std::string replayPath;  // empty: no replay given on the command line
    bool verify = false;
    std::string accountPath;  // empty: no account of the run (run_account.h)
    // Whether --epoch or --no-mouse was given: a replay takes both from its recording.
    bool setsPc = false;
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
