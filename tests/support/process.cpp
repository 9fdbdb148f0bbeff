/*
 * Runs a child through fork() and keeps its standard output and error in two files of a scratch
 * directory. start() prepares everything in the parent; the child then redirects its streams,
 * moves to its directory and either executes a program or calls a function. ended() and wait()
 * share the child's pid, the reaped flag and the status, so that the child is collected once.
 */
#include "support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "support/files.h"

namespace tangleroo::testing {

Process::Process(const ProcessSetup& setup) { start(setup, {}); }

Process::Process(const ProcessSetup& setup, const std::function<int()>& body) { start(setup, body); }

void Process::start(const ProcessSetup& setup, const std::function<int()>& body)
{
    if (!body && setup.args.empty()) throw std::invalid_argument("a process needs a program to run");
    std::vector<std::string> args = setup.args;
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string out = (streams_ / "stdout").string();
    const std::string err = (streams_ / "stderr").string();
    // Text still buffered here would be copied by the fork and could be written by both processes.
    std::fflush(nullptr);
    std::cerr.flush();
    child_ = fork();
    if (child_ < 0) throw std::runtime_error("cannot start a process");
    if (child_ > 0) return;

    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int in = open("/dev/null", O_RDONLY);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Status 126 tells a failed set-up from 127, a program that could not be executed.
    if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(126);
    if (!setup.directory.empty() && chdir(setup.directory.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : setup.environment) {
        if (value.empty()) {
            unsetenv(name.c_str());
        } else {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    if (body) {
        const int status = body();
        std::fflush(nullptr);
        std::cerr.flush();
        // _exit() runs no destructors or exit handlers, which in the child would act on copies of
        // the parent's objects.
        _exit(status);
    }
    execvp(argv[0], argv.data());
    _exit(127);
}

Process::~Process()
{
    // A reaped pid may already belong to another process, so it gets no signal.
    if (child_ > 0 && !reaped_) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
}

bool Process::ended()
{
    if (reaped_) return true;
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) != child_) return false;
    reaped_ = true;
    // An exit with 3 gives 3; an end by a signal gives kKilled.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : kKilled;
    return true;
}

int Process::wait(std::chrono::milliseconds timeout)
{
    if (!waitUntil([this] { return ended(); }, timeout)) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
        reaped_ = true;
        status_ = kKilled;
    }
    return status_;
}

std::string Process::output() const { return readFile(streams_ / "stdout"); }
std::string Process::errors() const { return readFile(streams_ / "stderr"); }

ProcessResult runProcess(const ProcessSetup& setup, std::chrono::milliseconds timeout)
{
    Process process(setup);
    const int status = process.wait(timeout);
    // Read before `process` goes, since the files go with it.
    return {status, process.output(), process.errors()};
}

}  // namespace tangleroo::testing
