// A child process of the test: a program run with arguments, environment and working
// directory, or a function of the test run in a forked child; standard input /dev/null,
// standard output and error kept in files that can be read while it runs. It goes with the
// test however the test ends, and is killed when the object goes while it still runs.
//
//   Process program({.args = {TANGLEROO_EXECUTABLE, "--version"}});
//   EXPECT_EQ(program.wait(), 0);
//   EXPECT_THAT(program.output(), HasSubstr("tangleroo"));
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch_directory.h"
#include "support/wait.h"

namespace tangleroo::testing {

struct ProcessSetup {
    // The program (a path, or a name looked for on PATH) and its arguments; unused when a
    // function runs instead.
    std::vector<std::string> args;
    // Where it runs; the test's own current directory when empty.
    std::filesystem::path directory;
    // Set in its environment, or, with an empty value, taken out of it.
    std::vector<std::pair<std::string, std::string>> environment;
};

class Process {
public:
    static constexpr int kKilled = -1;

    explicit Process(const ProcessSetup& setup);
    // Runs `body` in a forked child set up as `setup` says; its result is the exit status.
    Process(const ProcessSetup& setup, const std::function<int()>& body);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Waits for the end: the exit status, or kKilled when a signal ended it or when it was
    // still running after `timeout` and was killed.
    int wait(std::chrono::milliseconds timeout = kPatience);
    // Whether it has ended (without waiting).
    bool ended();
    pid_t pid() const { return child_; }

    // What it has written so far.
    std::string output() const;
    std::string errors() const;

private:
    void start(const ProcessSetup& setup, const std::function<int()>& body);

    ScratchDirectory streams_{"tangleroo-process"};
    pid_t child_ = -1;
    bool reaped_ = false;
    int status_ = kKilled;
};

// The program run to its end: exit status (Process::kKilled as above) and what it wrote.
struct ProcessResult {
    int status = Process::kKilled;
    std::string output;
    std::string errors;
};
ProcessResult runProcess(const ProcessSetup& setup, std::chrono::milliseconds timeout = kPatience);

}  // namespace tangleroo::testing
