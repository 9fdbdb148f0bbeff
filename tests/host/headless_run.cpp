/*
 * Runs a script in-process against the headless host. The script text is saved to a file, parsed
 * together with the extra arguments, and, if a host opens, a machine on it executes the given
 * program. Status, error text and end time come back in one result; files left behind can then be
 * read by name.
 */
#include "host/headless_run.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "host/headless/command_line.h"
#include "host/headless/headless_host.h"
#include "pc/machine.h"
#include "support/files.h"

namespace tangleroo::testing {

std::string HeadlessDirectory::read(const std::string& name) const
{
    if (!std::filesystem::exists(path() / name)) throw std::runtime_error("no file '" + name + "'");
    return readFile(path() / name);
}

HeadlessRun HeadlessDirectory::run(const std::string& script, const std::function<int()>& program,
                                   const std::vector<std::string>& args, const std::function<std::string()>& gameState)
{
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the host opens.
    std::ofstream(path() / "script.txt", std::ios::binary) << script;
    const auto previous = std::filesystem::current_path();
    // The working directory is shared by the whole process, so runs must not overlap in threads.
    std::filesystem::current_path(path());
    HeadlessRun result;
    result.directory = path();
    std::vector<std::string> all = {"script.txt"};
    all.insert(all.end(), args.begin(), args.end());
    std::ostringstream errors;
    const auto commandLine = host::headless::parseCommandLine(all);
    auto host =
        commandLine.options ? host::headless::HeadlessHost::open(*commandLine.options, gameState, errors) : nullptr;
    if (!commandLine.options) errors << commandLine.error;
    if (host) {
        pc::Machine machine(*host, {commandLine.options->mouseInstalled});
        result.status = host->finish(machine.run([&] {
            result.programStarted = true;
            return program();
        }));
        result.endUs = machine.nowUs();
    } else {
        // Reached when parsing or opening failed; programStarted stays false and endUs 0.
        result.status = 2;
    }
    result.errors = errors.str();
    std::filesystem::current_path(previous);
    return result;
}

}  // namespace tangleroo::testing
