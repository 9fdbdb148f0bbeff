// The window's libraries are a module of the program's own, loaded only for a run that opens a
// window: the program links none of them, runs and refuses everything else without its module,
// and says what is missing and why when a window run cannot load it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"
#include "support/process.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using tangleroo::testing::ProcessResult;
using tangleroo::testing::runProcess;
using tangleroo::testing::ScratchDirectory;

// No display, and the settings and the data of the test's own.
std::vector<std::pair<std::string, std::string>> environmentIn(const ScratchDirectory& directory)
{
    return {{"DISPLAY", ""},
            {"WAYLAND_DISPLAY", ""},
            {"SDL_VIDEODRIVER", ""},
            {"XDG_CONFIG_HOME", (directory / "config").string()},
            {"XDG_DATA_HOME", (directory / "data").string()}};
}

// A copy of the program alone in a bin/ directory, with neither its module nor its data.
class ProgramAlone : public ::testing::Test {
protected:
    ProgramAlone()
    {
        fs::create_directory(directory_ / "bin");
        fs::copy_file(TANGLEROO_EXECUTABLE, program_);
        fs::copy_file(TANGLEROO_TITLE_PICTURE, directory_ / "tangl102.pic");
        tangleroo::testing::writeFile(directory_ / "not.demo", "TANGLEROO, but no recording");
        tangleroo::testing::writeFile(directory_ / "script", "wait 100\n");
    }

    ProcessResult run(const std::vector<std::string>& args) const
    {
        std::vector<std::string> argv = {program_.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return runProcess({.args = argv, .directory = directory_.path(), .environment = environmentIn(directory_)});
    }

    ScratchDirectory directory_{"tangleroo-alone"};
    const fs::path program_ = directory_ / "bin" / "tangleroo";
};

TEST_F(ProgramAlone, RunsAndRefusesWhatOpensNoWindowWithoutTheModule)
{
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--version"}, 0},
        {{"--help"}, 0},
        {{"--headless", "script"}, 0},
        {{"--headless", "--replay", "not.demo"}, 2},
        {{"--replay", "not.demo"}, 2},
        {{"--replay", "missing.demo"}, 2},
        {{"--scale", "big"}, 2},
        {{"--headless", "script", "--epoch", "soon"}, 2},
    };
    for (const auto& c : cases) {
        const ProcessResult result = run(c.args);
        EXPECT_EQ(result.status, c.status) << c.args.back() << ": " << result.errors;
        EXPECT_EQ(result.errors.find("cannot open a window"), std::string::npos)
            << c.args.back() << ": " << result.errors;
    }
}

TEST_F(ProgramAlone, AWindowWithoutTheModuleNamesWhereItLooked)
{
    const ProcessResult result = run({"--mute"});
    EXPECT_EQ(result.status, 1);
    const std::string bin = (directory_ / "bin").string();
    EXPECT_EQ(
        result.errors.rfind(
            "tangleroo: cannot open a window: tangleroo-window.so is in neither " + (directory_ / "lib").string(), 0),
        0u)
        << result.errors;
    EXPECT_NE(result.errors.find(" nor " + bin + "\n"), std::string::npos) << result.errors;
    EXPECT_EQ(result.output, "");
}

TEST_F(ProgramAlone, AModuleThatCannotBeLoadedIsNamedWithTheLoadersReason)
{
    const fs::path module = directory_ / "bin" / "tangleroo-window.so";
    tangleroo::testing::writeFile(module, std::string(4096, '#'));
    const ProcessResult result = run({"--mute"});
    EXPECT_EQ(result.status, 1);
    const std::string named = "tangleroo: cannot open a window: " + module.string() + ": ";
    EXPECT_EQ(result.errors.rfind(named, 0), 0u) << result.errors;
    // The loader's reason follows, on the one line.
    EXPECT_GT(result.errors.size(), named.size() + 1) << result.errors;
    EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << result.errors;
}

TEST(WindowModule, TheProgramLinksNoneOfTheWindowsLibraries)
{
    // The dynamic loader lists what the program needs, and runs nothing of it.
    const ProcessResult listed = runProcess(
        {.args = {TANGLEROO_EXECUTABLE}, .directory = {}, .environment = {{"LD_TRACE_LOADED_OBJECTS", "1"}}});
    ASSERT_EQ(listed.status, 0) << listed.errors;
    ASSERT_NE(listed.output.find("libc.so"), std::string::npos) << listed.output;
    for (const char* library : {"libSDL2", "libX11", "libpulse", "libcurl"}) {
        EXPECT_EQ(listed.output.find(library), std::string::npos) << library << " in\n" << listed.output;
    }
}

TEST(WindowModule, TheBuiltProgramLoadsItsModuleForAWindow)
{
    // Only the window host itself, in the module, knows that there is no display.
    const ScratchDirectory directory("tangleroo-module");
    const ProcessResult result = runProcess({.args = {TANGLEROO_EXECUTABLE, "--mute"},
                                             .directory = directory.path(),
                                             .environment = environmentIn(directory)});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("no display"), std::string::npos) << result.errors;
}

}  // namespace
