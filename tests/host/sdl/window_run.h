// Runs a small test program of our own in the window host, in a child process on the test's
// own display and in a fresh temporary directory, as the launcher would run the game there.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/sdl/command_line.h"
#include "pc/host_port.h"
#include "support/process.h"
#include "support/scratch_directory.h"

namespace tangleroo::testing {

struct WindowRunSetup {
    std::string display;
    host::sdl::Options options;
    std::vector<std::pair<std::string, std::string>> environment;
    // Stands between the window host and the PC, for tests that act inside the program's
    // process at the host's deadlines (a virtual device, a look at the game).
    std::function<std::unique_ptr<pc::Host>(pc::Host& window)> wrapHost;
};

class WindowRun {
public:
    WindowRun(const WindowRunSetup& setup, const std::function<int()>& program);
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // Where the program runs.
    const std::filesystem::path& directory() const { return directory_.path(); }
    // Waits for the program to end: its exit status, or -1 when it had to be killed.
    int wait(std::chrono::milliseconds timeout = kPatience) { return process_->wait(timeout); }
    pid_t pid() const { return process_->pid(); }
    // What it wrote: the text screen at its end on standard output, messages on the error.
    std::string output() const { return process_->output(); }
    std::string errors() const { return process_->errors(); }

private:
    ScratchDirectory directory_{"tangleroo-window"};
    std::unique_ptr<Process> process_;
};

}  // namespace tangleroo::testing
