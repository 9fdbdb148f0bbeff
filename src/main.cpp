// The launcher: picks the host from the command line, runs the game on a PC bound to it, and
// leaves the text screen in the terminal when the program ends, as DOS left it on the screen.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "host/headless/command_line.h"
#include "host/headless/headless_host.h"
#include "host/sdl/command_line.h"
#include "host/sdl/sdl_host.h"
#include "pc/machine.h"
#include "pc/text_export.h"
#include "shell/game.h"
#include "shell/program.h"

namespace {

void showTextScreen(const pc::Machine& machine)
{
    const pc::TextStyle style = isatty(STDOUT_FILENO) != 0 ? pc::TextStyle::Ansi : pc::TextStyle::Plain;
    const std::string text = pc::textScreenAboveCursor(machine.video(), machine.console(), style);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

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
    pc::Machine machine(*host, pc::MachineConfig{.mouseInstalled = options.mouseInstalled});
    const int status = host->finish(machine.run(tangleroo::gameMain));
    showTextScreen(machine);
    return status;
}

int runWindowed(const std::vector<std::string>& args)
{
    const host::sdl::CommandLine commandLine = host::sdl::parseCommandLine(args);
    if (!commandLine.options) {
        std::cerr << "tangleroo: " << commandLine.error << "\n"
                  << "usage: " << host::sdl::kSynopsis << "   or: " << host::headless::kSynopsis;
        return 2;
    }
    auto host = host::sdl::SdlHost::open(*commandLine.options, std::cerr);
    if (!host) return 1;
    pc::Machine machine(*host);
    const int status = machine.run(tangleroo::gameMain);
    showTextScreen(machine);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "--headless") return runHeadless({args.begin() + 1, args.end()});
    return runWindowed(args);
}
