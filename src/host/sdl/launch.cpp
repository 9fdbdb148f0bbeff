/*
 * Gathers the settings, options and any replay, stopping with an exit status at the first failure,
 * and then hands them to the window module's entry.
 */
#include "host/sdl/launch.h"

#include <filesystem>
#include <iostream>

#include "host/common/posix/recording_file.h"
#include "host/common/posix/settings_file.h"
#include "host/common/posix/user_directories.h"
#include "host/common/run_journal.h"
#include "host/sdl/command_line.h"
#include "host/sdl/window_module.h"
#include "host/sdl/window_module_loader.h"

namespace host::sdl {

int launch(const std::vector<std::string>& args, const ProgramDescription& program, std::string_view usage)
{
    // With no home directory to keep them in, the settings are the defaults and stay unsaved.
    const std::filesystem::path configDirectory = userConfigDirectory();
    SettingsFile settings(configDirectory.empty() ? configDirectory : configDirectory / "tangleroo.conf", std::cerr);
    // The settings are read first because the command line is parsed on top of them.
    const CommandLine commandLine = parseCommandLine(args, settings.settings());
    if (!commandLine.options) {
        std::cerr << "tangleroo: " << commandLine.error << "\nusage: " << usage;
        return 2;
    }
    const Options& options = *commandLine.options;
    RunJournal journal(program, std::cerr);
    // Loaded before the window module, so a refused recording gives status 2 even where the module
    // could not load.
    if (!options.replayPath.empty() && !loadReplay(journal, options.replayPath, std::cerr)) return 2;
    const LoadedWindowModule window = loadWindowModule(program.version);
    if (window.entry == nullptr) {
        std::cerr << window.error << "\n";
        return 1;
    }
    // `options` refers into commandLine; that, the settings, the journal and the loaded module all
    // stay in scope until the entry returns.
    return window.entry({options, settings, journal, program});
}

}  // namespace host::sdl
