// The launcher: picks the host from the command line, decides where the program's files
// live, runs the game on a PC bound to the host, and leaves the text screen in the terminal
// when the program ends, as DOS left it on the screen.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "display/title_picture.h"
#include "host/common/program_places.h"
#include "host/common/settings_file.h"
#include "host/common/user_directories.h"
#include "host/headless/command_line.h"
#include "host/headless/headless_host.h"
#include "host/sdl/command_line.h"
#include "host/sdl/sdl_host.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/text_export.h"
#include "shell/game.h"
#include "shell/program.h"

namespace {

constexpr char kHelp[] =
    "Tangleroo, an arcade shooter of the DOS era: steer with the mouse, any button fires.\n"
    "\n"
    "  --fullscreen     start in full screen (Alt+Enter switches)\n"
    "  --scale N        a window N times 320 x 240 (2 to 16)\n"
    "  --sensitivity F  mickeys per pixel of pointer motion (0.05 to 20)\n"
    "  --mute           no sound (Ctrl+F9 switches; Ctrl+F7 and Ctrl+F8 set the volume)\n"
    "  --headless       run a script with no window, in virtual time\n"
    "  --help, --version\n"
    "\n"
    "Window settings are kept in $XDG_CONFIG_HOME/tangleroo/tangleroo.conf; the options\n"
    "above win over them for one run. See tangleroo(6).\n";

void showTextScreen(const pc::Machine& machine)
{
    // The next prompt starts on a line of its own, whatever the program's last message.
    if (pc::standardErrorLineOpen()) std::fputs("\n", stderr);
    const pc::TextStyle style = isatty(STDOUT_FILENO) != 0 ? pc::TextStyle::Ansi : pc::TextStyle::Plain;
    const std::string text = pc::textScreenAboveCursor(machine.video(), machine.console(), style);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

pc::FilePlaces programPlaces() { return host::chooseProgramPlaces(tangleroo::kTitlePictureFile); }

int runHeadless(const std::vector<std::string>& args)
{
    const host::headless::CommandLine commandLine = host::headless::parseCommandLine(args);
    if (!commandLine.options) {
        std::cerr << "tangleroo: " << commandLine.error << "\nusage: " << host::headless::kSynopsis;
        return 2;
    }
    const host::headless::Options& options = *commandLine.options;
    auto host = host::headless::HeadlessHost::open(options, tangleroo::dumpGameState, std::cerr);
    if (!host) return 2;
    pc::Machine machine(*host, pc::MachineConfig{.mouseInstalled = options.mouseInstalled}, programPlaces());
    const int status = host->finish(machine.run(tangleroo::gameMain));
    showTextScreen(machine);
    return status;
}

int runWindowed(const std::vector<std::string>& args)
{
    // With no home directory to keep them in, the settings are the defaults and stay unsaved.
    const std::filesystem::path configDirectory = host::userConfigDirectory();
    host::SettingsFile settings(configDirectory.empty() ? configDirectory : configDirectory / "tangleroo.conf",
                                std::cerr);
    const host::sdl::CommandLine commandLine = host::sdl::parseCommandLine(args, settings.settings());
    if (!commandLine.options) {
        std::cerr << "tangleroo: " << commandLine.error << "\n"
                  << "usage: " << host::sdl::kSynopsis << "   or: " << host::headless::kSynopsis;
        return 2;
    }
    auto host = host::sdl::SdlHost::open(
        *commandLine.options, std::cerr,
        [&settings](std::string_view key, std::string_view value) { settings.change(key, value); });
    if (!host) return 1;
    pc::Machine machine(*host, {}, programPlaces());
    const int status = machine.run(tangleroo::gameMain);
    showTextScreen(machine);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto given = [&args](const char* option) {
        return std::find(args.begin(), args.end(), option) != args.end();
    };
    if (given("--help") || given("-h")) {
        std::cout << "usage: " << host::sdl::kSynopsis << "   or: " << host::headless::kSynopsis << "\n" << kHelp;
        return 0;
    }
    if (given("--version")) {
        std::cout << "tangleroo " << TANGLEROO_VERSION << "\n";
        return 0;
    }
    if (!args.empty() && args.front() == "--headless") return runHeadless({args.begin() + 1, args.end()});
    return runWindowed(args);
}
