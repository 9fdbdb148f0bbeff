#include "host/sdl/window_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "host/sdl/sdl_host.h"
#include "pc/machine.h"
#include "pc/text_export.h"
#include "support/temporary_directory.h"

namespace fs = std::filesystem;

namespace tangleroo::testing {

namespace {

std::string readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

[[noreturn]] void runChild(const WindowRunSetup& setup, const std::function<int()>& program, const fs::path& root,
                           const fs::path& directory)
{
    const int out = open((root / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open((root / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    dup2(in, STDIN_FILENO);
    if (chdir(directory.c_str()) != 0) {
        _exit(126);
    }
    setenv("DISPLAY", setup.display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    for (const auto& [name, value] : setup.environment) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    int status = 1;
    {
        auto host = host::sdl::SdlHost::open(setup.options, std::cerr);
        if (host) {
            const std::unique_ptr<pc::Host> wrapper = setup.wrapHost ? setup.wrapHost(*host) : nullptr;
            pc::Machine machine(wrapper ? *wrapper : *host);
            status = machine.run(program);
            const std::string text =
                pc::textScreenAboveCursor(machine.video(), machine.console(), pc::TextStyle::Plain);
            std::fwrite(text.data(), 1, text.size(), stdout);
        }
    }
    std::fflush(stdout);
    std::cerr.flush();
    _exit(status);
}

}  // namespace

WindowRun::WindowRun(const WindowRunSetup& setup, const std::function<int()>& program)
{
    root_ = makeTemporaryDirectory("tangleroo-window");
    directory_ = root_ / "run";
    fs::create_directory(directory_);
    std::fflush(nullptr);
    child_ = fork();
    if (child_ < 0) {
        throw std::runtime_error("cannot start the window's process");
    }
    if (child_ == 0) {
        // The window goes with the test, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        runChild(setup, program, root_, directory_);
    }
}

WindowRun::~WindowRun()
{
    if (child_ > 0) {
        kill(child_, SIGKILL);
        int status = 0;
        waitpid(child_, &status, 0);
    }
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

int WindowRun::wait(std::chrono::milliseconds timeout)
{
    if (child_ <= 0) {
        return status_;
    }
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (waitpid(child_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= end) {
            kill(child_, SIGKILL);
            waitpid(child_, &status, 0);
            child_ = -1;
            status_ = -1;
            return status_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    child_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
}

std::string WindowRun::output() const { return readWhole(root_ / "stdout.txt"); }
std::string WindowRun::errors() const { return readWhole(root_ / "stderr.txt"); }

}  // namespace tangleroo::testing
