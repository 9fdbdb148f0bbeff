/*
 * Replays a submitted recording in a limited child process and turns what the child leaves behind
 * into a verdict. checkRun writes the recording into a fresh directory, spawns the program there
 * through prlimit, waits for it, then reads its messages and its account from the same directory.
 * The directory has to outlive the child and both reads, so it is checkRun's first local and is
 * destroyed after the others.
 */
#include "server/run_check.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

namespace scores {

namespace {

namespace fs = std::filesystem;

// The child may write files larger than this (1 MiB by default), so reads are capped too. An
// account cut in the middle no longer parses and ends as Failed.
constexpr size_t kLargestAccount = 64 * 1024;
constexpr size_t kLargestMessages = 64 * 1024;

// Owns one directory and removes it with its contents on destruction. Copying is deleted because
// two owners would remove the same path.
class TemporaryDirectory {
public:
    TemporaryDirectory()
    {
        // mkdtemp writes the real name over the X's in place, so the pattern has to be a writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "tangleroo-scores-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp");
        path_ = pattern;
    }
    ~TemporaryDirectory()
    {
        // The overload with an error code does not throw on a failed removal, which in a
        // destructor could end the server.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Sizes the buffer first, then cuts it to the bytes read. A file that cannot be opened gives an
// empty string.
std::string readAtMost(const fs::path& path, size_t largest)
{
    std::ifstream in(path, std::ios::binary);
    std::string text;
    text.resize(largest);
    in.read(text.data(), static_cast<std::streamsize>(largest));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// The child's last line on standard error, without the program's name before it: the
// program's own reason for refusing the run.
std::string lastLine(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Trailing line ends are gone by now, so "a\nb\n" gives "b"; text without a newline is taken
    // whole.
    const size_t newline = text.rfind('\n');
    std::string line = newline == std::string::npos ? text : text.substr(newline + 1);
    constexpr std::string_view kPrefix = "tangleroo: ";
    if (line.starts_with(kPrefix)) line.erase(0, kPrefix.size());
    return line;
}

// The defaults, not exited and -1, also stand for a child whose status could not be collected.
struct Ended {
    bool exited = false;
    int status = -1;  // the exit status, or the signal
};

// Waits for the child until `limit` has passed, then kills it: the processor-time limit does
// not see a child that sleeps.
Ended waitFor(pid_t child, std::chrono::seconds limit)
{
    // A pidfd becomes readable when its process ends, which lets poll wait with a time limit;
    // waitpid has none.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (pidfd >= 0) {
        pollfd ready{pidfd, POLLIN, 0};
        int polled = 0;
        do {
            polled = poll(&ready, 1, static_cast<int>(std::chrono::milliseconds(limit).count()));
        } while (polled < 0 && errno == EINTR);
        // Zero means the time ran out with the child still running. It is reaped only below, so
        // its pid still names it.
        if (polled == 0) kill(child, SIGKILL);
        close(pidfd);
    }
    int status = 0;
    // Runs after a kill as well, so that no zombie is left.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return {};
    }
    if (WIFEXITED(status)) return {true, WEXITSTATUS(status)};
    return {false, WIFSIGNALED(status) ? WTERMSIG(status) : -1};
}

// Serves each outcome other than Verified, and leaves the games and the final hash empty.
CheckResult refused(CheckResult::Outcome outcome, std::string reason)
{
    CheckResult result;
    result.outcome = outcome;
    result.reason = std::move(reason);
    return result;
}

// Rounds down: 119999 ms is "1 minute", 10800000 ms is "180 minutes".
std::string minutes(uint64_t ms) { return std::to_string(ms / 60000) + (ms / 60000 == 1 ? " minute" : " minutes"); }

}  // namespace

std::optional<std::string> findProgram(const std::string& name)
{
    if (name.find('/') != std::string::npos) {
        // Made absolute because checkRun's child starts in another directory.
        if (access(name.c_str(), X_OK) == 0) return fs::absolute(name).string();
        return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    // With "/usr/bin:/bin" the parts start at 0 and 9; the last one ends at the string's size, 13,
    // and start becomes 14, which ends the loop. Empty parts are skipped.
    for (size_t start = 0; start <= dirs.size();) {
        const size_t colon = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, colon - start)) / name;
        if (colon > start && access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = colon + 1;
    }
    return std::nullopt;
}

CheckResult checkRun(const CheckSetup& setup, const std::string& recording)
{
    TemporaryDirectory directory;
    const fs::path demo = directory.path() / "run.demo";
    {
        std::ofstream out(demo, std::ios::binary);
        out.write(recording.data(), static_cast<std::streamsize>(recording.size()));
        // Flushing brings a failed write to light here, before the replay could blame the run for
        // a short file. The block's end closes the file before the child starts.
        if (!out.flush()) return refused(CheckResult::Outcome::Failed, "the server could not keep the recording");
    }
    if (!setup.picture.empty()) {
        std::error_code failed;
        fs::copy_file(setup.picture, directory.path() / fs::path(setup.picture).filename(), failed);
        if (failed) return refused(CheckResult::Outcome::Failed, "the server could not find its title picture");
    }

    const CheckLimits& limits = setup.limits;
    // prlimit takes the options before "--" and runs what follows as the command. With the default
    // limits they are --cpu=30 --fsize=1048576 --core=0 --as=1073741824. The file names are
    // relative and resolve in the child's working directory.
    std::vector<std::string> args = {setup.prlimit, "--cpu=" + std::to_string(limits.cpuSeconds),
                                     "--fsize=" + std::to_string(limits.writeBytes), "--core=0"};
    if (limits.memoryBytes != 0) args.push_back("--as=" + std::to_string(limits.memoryBytes));
    for (const char* arg :
         {"--", setup.program.c_str(), "--headless", "--replay", "run.demo", "--verify", "--max-ms"}) {
        args.emplace_back(arg);
    }
    args.push_back(std::to_string(limits.longestRunMs));
    args.emplace_back("--account");
    args.emplace_back("account.json");
    // These pointers lead into the strings of args, which must not change from here until the
    // spawn. The null ends the list.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const std::string home = directory.path().string();
    // The home and XDG directories are the temporary one, so what the program keeps there is
    // removed with it.
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "LC_ALL=C", "HOME=" + home, "XDG_DATA_HOME=" + home,
                                            "XDG_CONFIG_HOME=" + home};
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the order they are added: the directory changes first, so messages.txt is
    // created inside it.
    posix_spawn_file_actions_addchdir_np(&actions, home.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "messages.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with every signal's default action and none blocked, whatever the
    // server's threads have set.
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    // An ignored signal stays ignored across exec. With SIGXFSZ ignored, a write past the limit
    // would merely fail instead of ending the child.
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t child = -1;
    // No search on PATH happens here, so setup.prlimit has to be a path. A setup.program that
    // cannot be run is not noticed yet: prlimit starts, fails to run it and leaves no account,
    // which ends as Failed below.
    const int spawned = posix_spawn(&child, setup.prlimit.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return refused(CheckResult::Outcome::Failed, "the server could not start its check");

    const Ended ended = waitFor(child, limits.wallTime);
    const std::string messages = lastLine(readAtMost(directory.path() / "messages.txt", kLargestMessages));
    if (!ended.exited) {
        // waitFor's kill reads "KILL" here. A status of -1 has no abbreviation and reads "signal".
        return refused(CheckResult::Outcome::Refused,
                       "its replay went past the limits of a check (" +
                           std::string(sigabbrev_np(ended.status) != nullptr ? sigabbrev_np(ended.status) : "signal") +
                           ")");
    }
    const fs::path accountPath = directory.path() / "account.json";
    if (!fs::exists(accountPath)) {
        // The program stops before it runs on a file that is not a recording (status 2).
        if (ended.status == 2) return refused(CheckResult::Outcome::NotRecording, messages);
        return refused(CheckResult::Outcome::Failed, "the check gave no account: " + messages);
    }
    // With exceptions turned off, malformed JSON gives a discarded value, which is not an object
    // and so fails the next test.
    const nlohmann::json account = nlohmann::json::parse(readAtMost(accountPath, kLargestAccount), nullptr, false);
    if (!account.is_object() || !account.contains("replay") || !account["replay"].is_object()) {
        return refused(CheckResult::Outcome::Failed, "the check's account could not be read");
    }
    const nlohmann::json& replay = account["replay"];
    const auto recordedEndUs = replay.value("recordedEndUs", uint64_t{0});
    // Tested before the verification, so that a run that is too long gets this reason. The
    // division drops the rest: with a limit of 10800000 ms, 10800000999 us passes and 10800001000
    // us is refused.
    if (recordedEndUs / 1000 > limits.longestRunMs) {
        return refused(CheckResult::Outcome::Refused, "it claims " + minutes(recordedEndUs / 1000) +
                                                          " of PC time, more than the " + minutes(limits.longestRunMs) +
                                                          " a run may take");
    }
    if (!replay.value("verified", false)) {
        return refused(CheckResult::Outcome::Refused,
                       "it does not verify: " + replay.value("difference", std::string("no reason given")));
    }
    CheckResult result;
    result.outcome = CheckResult::Outcome::Verified;
    result.finalStateHash = account.value("finalStateHash", std::string());
    // An account without games still verifies, with an empty list.
    const auto games = account.value("games", nlohmann::json::array());
    for (const auto& game : games) {
        if (!game.is_object()) continue;
        result.games.push_back({game.value("score", uint32_t{0}), game.value("level", 0),
                                game.value("defaultOptions", false), game.value("stateHash", std::string())});
    }
    return result;
}

}  // namespace scores
