/*
 * Plays a script through the headless program in a temporary directory and hands back what it
 * left. runScenario() lays out the directory, runs the program to its end through runProcess() and
 * fills a ScenarioRun, whose readers then open the files on demand. The ScenarioRun owns the
 * directory, so the files must be read while it lives. Moves pass that ownership on, so that one
 * object removes the directory.
 */
#include "support/scenario.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "host/common/posix/png_file.h"
#include "support/files.h"
#include "support/process.h"
#include "support/scratch_directory.h"

namespace tangleroo::testing {

namespace {

namespace fs = std::filesystem;

// No scenario is meant to take this long; a run that does is stuck and is stopped.
constexpr auto kLongestRun = std::chrono::seconds(300);

// A file the run must have left.
std::string readWhole(const fs::path& path)
{
    // readFile() gives an empty string for a missing file, which would pass for a file the run
    // left empty.
    if (!fs::exists(path)) throw std::runtime_error("the run left no file '" + path.string() + "'");
    return readFile(path);
}

}  // namespace

fs::path fixture(const std::string& relative)
{
    return fs::path(TANGLEROO_SOURCE_DIR) / "tests" / "scenarios" / relative;
}

ProgramRun runTangleroo(const std::vector<std::string>& args, const fs::path& directory)
{
    std::vector<std::string> argv = {TANGLEROO_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessResult result = runProcess({.args = argv, .directory = directory, .environment = {}}, kLongestRun);
    return {result.status, std::move(result.output), std::move(result.errors)};
}

ScenarioRun runScenario(const std::string& script, const ScenarioOptions& options)
{
    ScenarioRun run;
    // Stored in `run` at once, so that its destructor removes the directory if a later step
    // throws.
    run.root_ = makeTemporaryDirectory("tangleroo-scenario");
    run.directory_ = run.root_ / "run";
    fs::create_directory(run.directory_);
    // Only the last part of the source path is kept; two files with the same name make copy_file()
    // throw.
    for (const fs::path& file : options.files) fs::copy_file(file, run.directory_ / file.filename());
    for (const auto& [name, bytes] : options.contents) writeFile(run.directory_ / name, bytes);
    writeFile(run.root_ / "script.txt", script);

    std::vector<std::string> args = {TANGLEROO_EXECUTABLE, "--headless", (run.root_ / "script.txt").string(),
                                     "--sound-log", (run.root_ / "sound.log").string()};
    args.insert(args.end(), options.args.begin(), options.args.end());
    ProcessResult result = runProcess({.args = args, .directory = run.directory_, .environment = {}}, kLongestRun);
    run.exitStatus = result.status;
    run.stdoutText = std::move(result.output);
    run.stderrText = std::move(result.errors);
    if (std::getenv("TANGLEROO_KEEP_SCENARIOS") != nullptr) std::cout << "scenario kept in " << run.root_ << "\n";
    return run;
}

// The paths are exchanged for empty ones because a moved-from path need not be empty, and an empty
// root_ is what stops the destructor of `other` from removing the directory.
ScenarioRun::ScenarioRun(ScenarioRun&& other) noexcept
    : exitStatus(other.exitStatus),
      stdoutText(std::move(other.stdoutText)),
      stderrText(std::move(other.stderrText)),
      root_(std::exchange(other.root_, {})),
      directory_(std::exchange(other.directory_, {}))
{
}

// Swapping leaves this object's old directory to `other`, whose destructor removes it.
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
    // Any value of the variable keeps the directory, even an empty one.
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
    // A last line without a newline still counts, and an empty log gives no lines.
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
    // Screenshot holds one palette index in each byte, so other PNG formats cannot be taken over.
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
