// The built program started for play, as a user starts it, where it cannot open its window or
// is given options it does not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.h"
#include "support/scratch_directory.h"
#include "support/window/x_session.h"

namespace {

using tangleroo::testing::ProcessResult;
using tangleroo::testing::runProcess;

// Runs the program with `args`, its environment without the variables named in `unset`.
ProcessResult runProgram(const std::vector<std::string>& args, const std::vector<std::string>& unset,
                         const std::vector<std::pair<std::string, std::string>>& extra = {})
{
    // The program's own path goes first, so an empty `args` starts it for play with no options.
    std::vector<std::string> argv = {TANGLEROO_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::pair<std::string, std::string>> environment;
    for (const std::string& name : unset) environment.emplace_back(name, "");
    // `extra` follows the unset names, so a variable may stand in both. In the second run below
    // DISPLAY goes in as an empty value and then as :9997, and that run needs the later entry to
    // count.
    environment.insert(environment.end(), extra.begin(), extra.end());
    return runProcess({.args = argv, .directory = {}, .environment = environment});
}

TEST(WindowLauncher, WithoutADisplayItSaysWhatIsMissingAndThatHeadlessExists)
{
    const ProcessResult none = runProgram({}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.errors.find("no display"), std::string::npos) << none.errors;
    EXPECT_NE(none.errors.find("DISPLAY"), std::string::npos) << none.errors;
    EXPECT_NE(none.errors.find("--headless"), std::string::npos) << none.errors;

    // A display that is named but not there (no X server answers on display 9997).
    const ProcessResult absent =
        runProgram({}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {{"DISPLAY", ":9997"}});
    EXPECT_EQ(absent.status, 1);
    // The message has to quote the value that was tried, which tells this failure from the one
    // with no display named.
    EXPECT_NE(absent.errors.find("DISPLAY=:9997"), std::string::npos) << absent.errors;
    EXPECT_NE(absent.errors.find("--headless"), std::string::npos) << absent.errors;
}

// The display works here, so the run gets as far as looking for the picture. Two messages are
// expected on two streams: the game's on standard output, and the window's, with the places
// searched, on standard error.
TEST(WindowLauncher, WithoutThePictureTheGamesErrorStaysAndTheWindowNamesWhereItLooked)
{
    tangleroo::testing::XSession x;
    // The data and config homes below lie inside this empty directory, to keep the picture and
    // settings of whoever runs the tests out of the run.
    const tangleroo::testing::ScratchDirectory empty("tangleroo-no-picture");
    const ProcessResult result = runProcess({.args = {TANGLEROO_EXECUTABLE, "--mute"},
                                             .directory = empty.path(),
                                             .environment = {{"DISPLAY", x.displayName()},
                                                             {"WAYLAND_DISPLAY", ""},
                                                             {"SDL_VIDEODRIVER", ""},
                                                             {"XDG_DATA_HOME", (empty.path() / "data").string()},
                                                             {"XDG_CONFIG_HOME", (empty.path() / "config").string()}}});
    EXPECT_EQ(result.status, 1) << result.errors;
    EXPECT_NE(result.output.find("Error opening TANGL102.PIC"), std::string::npos) << result.output;
    const std::string looked = "tangl102.pic is in neither the current directory (" + empty.path().string() + ")";
    EXPECT_NE(result.errors.find(looked), std::string::npos) << result.errors;
    // Only the opening of this part is compared; the installed path itself is left open.
    EXPECT_NE(result.errors.find("nor the installed data directory ("), std::string::npos) << result.errors;
}

TEST(WindowLauncher, UnknownOptionsGiveTheUsageAndStatusTwo)
{
    // One case each for an unknown option, a value that is no number, a missing value and a stray
    // argument. No display is offered either, which gave status 1 in the first test, so a 2 shows
    // that the arguments are judged first.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--frobnicate"}, {"--scale", "big"}, {"--sensitivity"}, {"picture.pic"}}) {
        const ProcessResult result = runProgram(args, {"DISPLAY", "WAYLAND_DISPLAY"});
        EXPECT_EQ(result.status, 2) << args[0];
        EXPECT_NE(result.errors.find("usage: tangleroo [--fullscreen] [--scale N] [--sensitivity F] [--mute]"),
                  std::string::npos)
            << result.errors;
        EXPECT_NE(result.errors.find("--headless SCRIPT"), std::string::npos) << result.errors;
    }
}

}  // namespace
