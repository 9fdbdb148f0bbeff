#include "support/scenario.h"

#include "support/temporary_directory.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "host/common/posix/png_file.h"

namespace tangleroo::testing {

namespace {

namespace fs = std::filesystem;

// No scenario is meant to take this long; a run that does is stuck and is stopped.
constexpr auto kLongestRun = std::chrono::seconds(300);

std::string readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("the run left no file '" + path.string() + "'");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeWhole(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write '" + path.string() + "'");
}

int runProgram(const std::vector<std::string>& args, const fs::path& directory, const fs::path& out,
               const fs::path& err)
{
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start the program");
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 ||
            chdir(directory.c_str()) != 0) {
            _exit(127);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0) throw std::runtime_error("lost the program");
        if (std::chrono::steady_clock::now() - start > kLongestRun) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            throw std::runtime_error("the program ran too long and was stopped");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

fs::path fixture(const std::string& relative)
{
    return fs::path(TANGLEROO_SOURCE_DIR) / "tests" / "scenarios" / relative;
}

ProgramRun runTangleroo(const std::vector<std::string>& args, const fs::path& directory)
{
    const fs::path root = makeTemporaryDirectory("tangleroo-program");
    std::vector<std::string> argv = {TANGLEROO_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    ProgramRun run;
    run.exitStatus = runProgram(argv, directory, root / "stdout", root / "stderr");
    run.stdoutText = readWhole(root / "stdout");
    run.stderrText = readWhole(root / "stderr");
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return run;
}

ScenarioRun runScenario(const std::string& script, const ScenarioOptions& options)
{
    ScenarioRun run;
    run.root_ = makeTemporaryDirectory("tangleroo-scenario");
    run.directory_ = run.root_ / "run";
    fs::create_directory(run.directory_);
    for (const fs::path& file : options.files) fs::copy_file(file, run.directory_ / file.filename());
    for (const auto& [name, bytes] : options.contents) writeWhole(run.directory_ / name, bytes);
    writeWhole(run.root_ / "script.txt", script);

    std::vector<std::string> args = {TANGLEROO_EXECUTABLE, "--headless", (run.root_ / "script.txt").string(),
                                     "--sound-log", (run.root_ / "sound.log").string()};
    args.insert(args.end(), options.args.begin(), options.args.end());
    run.exitStatus = runProgram(args, run.directory_, run.root_ / "stdout", run.root_ / "stderr");
    run.stdoutText = readWhole(run.root_ / "stdout");
    run.stderrText = readWhole(run.root_ / "stderr");
    if (std::getenv("TANGLEROO_KEEP_SCENARIOS") != nullptr) std::cout << "scenario kept in " << run.root_ << "\n";
    return run;
}

ScenarioRun::ScenarioRun(ScenarioRun&& other) noexcept
    : exitStatus(other.exitStatus),
      stdoutText(std::move(other.stdoutText)),
      stderrText(std::move(other.stderrText)),
      root_(std::exchange(other.root_, {})),
      directory_(std::exchange(other.directory_, {}))
{
}

ScenarioRun& ScenarioRun::operator=(ScenarioRun&& other) noexcept
{
    std::swap(exitStatus, other.exitStatus);
    std::swap(stdoutText, other.stdoutText);
    std::swap(stderrText, other.stderrText);
    std::swap(root_, other.root_);
    std::swap(directory_, other.directory_);
    return *this;
}

ScenarioRun::~ScenarioRun()
{
    if (root_.empty() || std::getenv("TANGLEROO_KEEP_SCENARIOS") != nullptr) return;
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

bool ScenarioRun::exists(const std::string& name) const { return fs::exists(directory_ / name); }

std::string ScenarioRun::file(const std::string& name) const { return readWhole(directory_ / name); }

nlohmann::json ScenarioRun::dump(const std::string& name) const { return nlohmann::json::parse(file(name)); }

Screenshot ScenarioRun::screenshot(const std::string& name) const { return readScreenshot(directory_ / name); }

std::string ScenarioRun::soundLogText() const { return readWhole(root_ / "sound.log"); }

std::vector<std::string> ScenarioRun::soundLog() const
{
    std::vector<std::string> lines;
    std::istringstream text(soundLogText());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

Screenshot readScreenshot(const fs::path& path)
{
    if (!fs::exists(path)) throw std::runtime_error("the run left no screenshot '" + path.string() + "'");
    host::PngImage image;
    try {
        image = host::readPng(path.string());
    } catch (const host::PngError& error) {
        throw std::runtime_error("'" + path.string() + "' is not a good PNG: " + error.what());
    }
    if (!image.indexed || image.bitDepth != 8) {
        throw std::runtime_error("'" + path.string() + "' is not an 8-bit indexed PNG");
    }
    Screenshot shot;
    shot.width = image.width;
    shot.height = image.height;
    shot.pixels = std::move(image.indexes);
    for (const host::PngColour& c : image.palette) shot.palette.push_back({c.red, c.green, c.blue});
    return shot;
}

}  // namespace tangleroo::testing
