// The score server in the tests: tangleroo-scores started on 127.0.0.1 (a port the system
// picks) over a database the test names, with the built program checking the runs, and honest
// recordings made by the headless host to send it.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/process.h"

namespace tangleroo::testing {

class ScoresServer {
public:
    // Starts the server and waits until it listens; a server that cannot start fails the test
    // (check started()).
    explicit ScoresServer(const std::string& database, const std::vector<std::string>& args = {});

    bool started() const { return port_ > 0; }
    std::string errors() const { return process_->errors(); }
    httplib::Client client() const;
    int port() const { return port_; }
    // Ends the server at once, as a crash or a power cut would leave its database.
    void killHard();

private:
    std::unique_ptr<Process> process_;
    int port_ = 0;
};

// A run recorded headless: the recording's bytes, and the score of each game as the program
// told it (its account of the run).
struct HonestRun {
    std::string recording;
    std::vector<uint32_t> scores;
};
// `contents` are files put beside the program first (name, bytes), such as a high-score list.
HonestRun recordRun(const std::string& script, int64_t epochSeconds = 946728000,
                    const std::vector<std::pair<std::string, std::string>>& contents = {});

// A short game from the menu with the default options, ended by Escape; `epochSeconds` makes
// each recording another.
std::string shortGameScript();

struct Answer {
    int status = 0;  // 0 when no answer came
    nlohmann::json body;
};
Answer postRun(httplib::Client& client, const std::string& recording, const std::string& name);
Answer getJson(httplib::Client& client, const std::string& path);

}  // namespace tangleroo::testing
