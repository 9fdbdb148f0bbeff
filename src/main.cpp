// The launcher: picks the host from the command line and runs the game on it; each host's
// launch reads its own options, and every host runs the program in one way
// (host/common/run_on_host.h).
#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "display/title_picture.h"
#include "host/common/option_help.h"
#include "host/headless/command_line.h"
#include "host/headless/launch.h"
#include "host/sdl/command_line.h"
#include "host/sdl/launch.h"
#include "scores/high_score_file.h"
#include "shell/game.h"
#include "shell/program.h"

namespace {

// Printed ahead of the window's option list, while kHelpBetween follows it, so the two texts stay
// separate constants.
constexpr char kHelpAbout[] =
    "Tangleroo, an arcade shooter of the DOS era: steer with the mouse, any button fires.\n"
    "\n";
// After the window's options, which the option table gives, as it gives the settings' keys.
constexpr char kHelpBetween[] =
    "  --headless           run a script, or --replay FILE [--verify], with no window, in virtual time;\n"
    "                       --account FILE writes what the run ended with as JSON (tangleroo(6))\n"
    "  --help, --version\n"
    "\n"
    "Keys in the window (the game's own are in tangleroo(6)):\n"
    "  F12                  screenshot (installed: in the pictures folder's Tangleroo folder)\n"
    "  Ctrl+F12             start or stop recording the run (installed: in the data folder's recordings)\n"
    "  Alt+Enter            full screen on and off\n"
    "  Ctrl+F7, Ctrl+F8     volume down, up (or the keyboard's volume keys)\n"
    "  Ctrl+F9              sound off and on (or the mute key)\n"
    "  Ctrl+F10             let the mouse pointer go; a click in the window takes it back\n"
    "  Esc                  end a replay\n"
    "\n"
    "Window settings are kept in $XDG_CONFIG_HOME/tangleroo/tangleroo.conf; the options\n"
    "above win over them for one run. See tangleroo(6). The settings:\n";

}  // namespace

int main(int argc, char** argv)
{
    // The program's name is left out, so args.front() is the first real argument.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Matches a whole argument at any position, so "--headless --help" prints the help as well,
    // while "--help=x" does not match.
    const auto given = [&args](const char* option) {
        return std::find(args.begin(), args.end(), option) != args.end();
    };
    // Help and version are answered before a host is chosen, so neither opens a window nor runs a
    // script. When both are given, help wins.
    if (given("--help") || given("-h")) {
        std::cout << "usage: " << host::sdl::kSynopsis << "   or: " << host::headless::kSynopsis << "\n"
                  << kHelpAbout << host::commandLineHelp(host::sdl::commandLineOptions()) << kHelpBetween
                  << host::settingsFileHelp("  ");
        return 0;
    }
    if (given("--version")) {
        std::cout << "tangleroo " << TANGLEROO_VERSION << "\n";
        return 0;
    }
    // Gives either host the same entry points and file names, so the game is described once.
    // Designated initializers must keep the order in which the struct declares its fields.
    const host::ProgramDescription program{
        .version = TANGLEROO_VERSION,
        .main = tangleroo::gameMain,
        .gameState = tangleroo::dumpGameState,
        .titlePicture = tangleroo::kTitlePictureFile,
        .highScoreFile = tangleroo::kHighScoreFileName,
        .highScoreTemp = tangleroo::kHighScoreTempName,
        .watchGameEnds =
            [](std::function<void(const host::GameEnd&)> watcher) {
                // An empty watcher is passed on as empty. Wrapped in the lambda below it would
                // look set, and calling it would throw std::bad_function_call.
                if (!watcher) return tangleroo::watchGameEnds({});
                tangleroo::watchGameEnds([watcher = std::move(watcher)](const tangleroo::GameEnd& end) {
                    // Converts the game's own GameEnd to the host's; the braces fill fields by
                    // position, so the order here must match host::GameEnd.
                    watcher({end.score, end.level, end.defaultRules});
                });
            },
    };
    // Counts only as the first argument, and is removed before the rest is passed on: "--headless
    // --replay FILE" hands over two arguments. The empty test must come first, since front() on an
    // empty vector is undefined.
    if (!args.empty() && args.front() == "--headless")
        return host::headless::launch({args.begin() + 1, args.end()}, program, std::cerr);
    // Everything else goes to the window host with its arguments untouched, and the launch's
    // result becomes the exit status.
    return host::sdl::launch(args, program, std::string(host::sdl::kSynopsis) + "   or: " + host::headless::kSynopsis);
}
