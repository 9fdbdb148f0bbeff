// The server's command line:
//   tangleroo-scores --listen ADDRESS:PORT --database sqlite:PATH|postgresql://... [--program PATH]
//                    [--origin URL]... [more below]
//   tangleroo-scores remove ID --database ...
//   tangleroo-scores --help | --version
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/run_check.h"

namespace scores {

struct ServerOptions {
    enum class Command { Serve, Remove, Help, Version };
    Command command = Command::Serve;
    std::string host;
    int port = 0;
    std::string database;
    std::string program;  // empty: the tangleroo beside the server
    std::vector<std::string> origins;
    std::string replayPage;
    int64_t removeId = 0;
    size_t checks = 0;  // 0: one per processor
    size_t queueLength = 32;
    double submissionsPerMinute = 6;
    size_t largestRecording = 1 << 20;
    std::string picture;
    CheckLimits limits;
};

struct ParsedOptions {
    std::optional<ServerOptions> options;
    std::string error;
};

ParsedOptions parseServerOptions(const std::vector<std::string>& args);

extern const char* const kServerUsage;
extern const char* const kServerHelp;

}  // namespace scores
