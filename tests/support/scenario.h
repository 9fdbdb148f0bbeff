// End-to-end scenario runs: the built `tangleroo --headless` in a fresh temporary directory,
// driven by a script given as text, with its results read back.
//
//   #include "support/scenario.h"
//   using tangleroo::testing::runScenario;
//
//   TEST(MainMenu, EscapeLeavesWithTheCredits)
//   {
//       tangleroo::testing::ScenarioOptions options;
//       options.files = {tangleroo::testing::fixture("display/tangl102.pic")};
//       const auto run = runScenario("wait 1000\n"
//                                    "screenshot menu.png\n"
//                                    "dump menu.json\n"
//                                    "key esc\n"
//                                    "wait 1000\n",
//                                    options);
//       EXPECT_EQ(run.exitStatus, 0);
//       EXPECT_EQ(run.dump("menu.json")["videoMode"], 0x13);
//       EXPECT_EQ(run.screenshot("menu.png").at(160, 100), 101);
//       EXPECT_THAT(run.stdoutText, testing::HasSubstr("T a n g l e r o o"));
//       EXPECT_TRUE(run.soundLog().empty());   // lines "<ms with three decimals> <hz>"
//   }
//
// - The program runs in `run.directory()`, which holds only the files copied in (`files`,
//   by their own names; `contents`, name and bytes) and what the program and the script
//   write there; relative paths in the script land there. The script and the sound log are
//   kept beside it, so they never show among the program's files.
// - `args` are added to the command line after the script (e.g. "--no-mouse", "--epoch",
//   "86400", "--max-ms", "5000"); the sound log is always written.
// - Standard input is /dev/null; standard output and error are captured whole.
// - Reading a file that the run did not write throws std::runtime_error, which fails the test.
// - The temporary directory is removed with the result; set TANGLEROO_KEEP_SCENARIOS=1 in
//   the environment to keep it (its path is in the test's output then).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace tangleroo::testing {

// A file under tests/scenarios/ of the source tree.
std::filesystem::path fixture(const std::string& relative);

// The built program run with `args` (after its own name) in `directory`, standard input
// /dev/null: its exit status (-1 when it did not exit normally) and what it wrote.
struct ProgramRun {
    int exitStatus = -1;
    std::string stdoutText;
    std::string stderrText;
};
ProgramRun runTangleroo(const std::vector<std::string>& args, const std::filesystem::path& directory);

struct ScenarioOptions {
    std::vector<std::filesystem::path> files;
    std::vector<std::pair<std::string, std::string>> contents;
    std::vector<std::string> args;
};

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;                  // palette indexes, row by row
    std::vector<std::array<uint8_t, 3>> palette;  // 8-bit r, g, b

    uint8_t at(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
    std::array<uint8_t, 3> rgb(int x, int y) const { return palette.at(at(x, y)); }
};

class ScenarioRun {
public:
    ScenarioRun() = default;
    ScenarioRun(ScenarioRun&& other) noexcept;
    ScenarioRun& operator=(ScenarioRun&& other) noexcept;
    ~ScenarioRun();

    int exitStatus = -1;  // -1 when the program did not exit normally
    std::string stdoutText;
    std::string stderrText;

    const std::filesystem::path& directory() const { return directory_; }
    bool exists(const std::string& name) const;
    std::string file(const std::string& name) const;
    nlohmann::json dump(const std::string& name) const;
    Screenshot screenshot(const std::string& name) const;
    std::vector<std::string> soundLog() const;
    std::string soundLogText() const;

private:
    friend ScenarioRun runScenario(const std::string& script, const ScenarioOptions& options);

    std::filesystem::path root_;
    std::filesystem::path directory_;
};

ScenarioRun runScenario(const std::string& script, const ScenarioOptions& options = {});

// Reads a PNG written by the headless host.
Screenshot readScreenshot(const std::filesystem::path& path);

}  // namespace tangleroo::testing
