/*
 * Starts a private pulseaudio with a null sink in a temporary directory and points this process's
 * environment at it. The constructor returns once the server's socket exists, and PULSE_SERVER and
 * SDL_AUDIODRIVER then lead sound opened later to it. underruns() counts messages in the server's
 * log, while queuedMs() and corked() each run pactl and parse its listing. The destructor clears
 * the variables, stops the server and removes the directory.
 */
#include "pulse_server.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace tangleroo::testing {

PulseServer::PulseServer(bool suspendWhenIdle)
{
    std::string pattern = (fs::temp_directory_path() / "tangleroo-pulse-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a directory for the sound server");
    }
    directory_ = pattern;
    const fs::path socket = directory_ / "native";
    // Made before the fork: the child only sets up its files and starts the server.
    const std::string sink = "module-null-sink sink_name=bench rate=48000 channels=1";
    const std::string protocol = "module-native-protocol-unix auth-anonymous=1 socket=" + socket.string();
    // The pointers borrow from `sink` and `protocol`, which must stay alive until the exec.
    std::vector<const char*> arguments = {"pulseaudio",
                                          "-n",
                                          "--daemonize=no",
                                          "--exit-idle-time=-1",
                                          "--use-pid-file=no",
                                          "--log-level=debug",
                                          "--log-target=stderr",
                                          "--log-time=1",
                                          "-L",
                                          sink.c_str(),
                                          "-L",
                                          protocol.c_str()};
    if (suspendWhenIdle) arguments.insert(arguments.end(), {"-L", "module-suspend-on-idle"});
    // execvp() finds the end of the list by this null pointer, so it goes in after the optional
    // module.
    arguments.push_back(nullptr);
    server_ = fork();
    if (server_ == 0) {
        // The server goes with the test or benchmark, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        const int log = open((directory_ / "log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(log, STDERR_FILENO);
        // Its cookie, its runtime files, its settings and its log (where it reports each
        // time a stream ran dry) stay in the directory.
        setenv("HOME", directory_.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", directory_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", directory_.c_str(), 1);
        execvp("pulseaudio", const_cast<char* const*>(arguments.data()));
        // Reached only when the exec fails; the parent's loop then sees the child end and stops
        // waiting.
        _exit(127);
    }
    // Starting gets 20 seconds; the loop also gives up early when the server exits before its
    // socket appears.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(socket)) {
        int status = 0;
        if (waitpid(server_, &status, WNOHANG) == server_ || std::chrono::steady_clock::now() > end) {
            kill(server_, SIGKILL);
            waitpid(server_, &status, 0);
            server_ = -1;
            // Removed here because the destructor does not run when the constructor throws.
            fs::remove_all(directory_);
            throw std::runtime_error("cannot start pulseaudio, which this needs (apt-get install pulseaudio)");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    address_ = "unix:" + socket.string();
    // Set for the whole process: earlier values are replaced, and the destructor unsets both
    // variables.
    setenv("PULSE_SERVER", address_.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
}

int PulseServer::underruns() const
{
    // A log that cannot be opened yields no lines and so a count of 0.
    std::ifstream log(directory_ / "log");
    int count = 0;
    for (std::string line; std::getline(log, line);) {
        count += line.find("Implicit underrun of") != std::string::npos ? 1 : 0;
    }
    return count;
}

double PulseServer::queuedMs() const
{
    const std::string command = "PULSE_SERVER=" + address_ + " pactl list sink-inputs 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr) return -1.0;
    double buffer = -1.0;
    double sink = -1.0;
    char line[512];
    while (std::fgets(line, sizeof line, output) != nullptr) {
        double usec = 0.0;
        // The leading space skips the listing's indentation, and the check on `buffer` keeps the
        // first value when several streams are listed.
        if (buffer < 0.0 && std::sscanf(line, " Buffer Latency: %lf usec", &usec) == 1) buffer = usec;
        if (sink < 0.0 && std::sscanf(line, " Sink Latency: %lf usec", &usec) == 1) sink = usec;
    }
    pclose(output);
    // Both figures are needed, otherwise the result is -1; 20000 and 5000 microseconds give 25.0
    // ms.
    return buffer < 0.0 || sink < 0.0 ? -1.0 : (buffer + sink) / 1000.0;
}

std::optional<bool> PulseServer::corked() const
{
    const std::string command = "PULSE_SERVER=" + address_ + " pactl list sink-inputs 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr) return std::nullopt;
    // Stays empty when no stream is listed, which callers can tell from a stream that is not
    // corked.
    std::optional<bool> corked;
    char line[512];
    while (std::fgets(line, sizeof line, output) != nullptr) {
        char answer[8] = {};
        if (!corked && std::sscanf(line, " Corked: %7s", answer) == 1) corked = std::string(answer) == "yes";
    }
    pclose(output);
    return corked;
}

PulseServer::~PulseServer()
{
    unsetenv("PULSE_SERVER");
    unsetenv("SDL_AUDIODRIVER");
    if (server_ > 0) {
        int status = 0;
        // SIGTERM lets the server shut down by itself; the wait comes before the removal so that
        // it no longer writes there.
        kill(server_, SIGTERM);
        waitpid(server_, &status, 0);
    }
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

}  // namespace tangleroo::testing
