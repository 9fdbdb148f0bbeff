// The launcher: picks the host from the command line, decides where the program's files
// live, runs the game on a PC bound to the host, and leaves the text screen in the terminal
// when the program ends, as DOS left it on the screen. It also keeps the run's journal: a
// recording written as the run goes, or a recording played back in place of the player's
// input, with the high-score file it began with held in memory.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/title_picture.h"
#include "host/common/option_help.h"
#include "host/common/posix/program_places.h"
#include "host/common/posix/recording_file.h"
#include "host/common/posix/settings_file.h"
#include "host/common/posix/user_directories.h"
#include "host/headless/command_line.h"
#include "host/headless/headless_host.h"
#include "host/sdl/command_line.h"
#include "host/sdl/sdl_host.h"
#include "pc/dos.h"
#include "pc/file_places.h"
#include "pc/journal_player.h"
#include "pc/machine.h"
#include "pc/memory_files.h"
#include "pc/recorder.h"
#include "pc/text_export.h"
#include "scores/high_score_file.h"
#include "shell/game.h"
#include "shell/program.h"

namespace {

constexpr char kHelpAbout[] =
    "Tangleroo, an arcade shooter of the DOS era: steer with the mouse, any button fires.\n"
    "\n";
// After the window's options, which the option table gives, as it gives the settings' keys.
constexpr char kHelpBetween[] =
    "  --headless           run a script, or --replay FILE [--verify], with no window, in virtual time\n"
    "  --help, --version\n"
    "\n"
    "Window settings are kept in $XDG_CONFIG_HOME/tangleroo/tangleroo.conf; the options\n"
    "above win over them for one run. See tangleroo(6). The settings:\n";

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

// What a run's journal needs besides the host: the replayed recording and its files, and the
// recorder.
struct RunJournal {
    std::optional<pc::JournalPlayer> player;
    std::string replayPath;
    pc::MemoryFiles files;
    std::unique_ptr<pc::Recorder> recorder;

    // Reads the recording to replay; false after a message.
    bool loadReplay(const std::string& path)
    {
        std::optional<pc::recording::Recording> recording = host::loadRecording(path, std::cerr);
        if (!recording) return false;
        replayPath = path;
        player.emplace(std::move(*recording));
        const pc::recording::Header& header = player->header();
        if (header.programVersion != TANGLEROO_VERSION) {
            std::cerr << "tangleroo: the recording '" << path << "' was made by version " << header.programVersion
                      << ", this is " << TANGLEROO_VERSION << "; it may not replay exactly\n";
        }
        files.keep(tangleroo::kHighScoreFileName);
        files.keep(tangleroo::kHighScoreTempName);
        if (header.highScoreFile) files.put(tangleroo::kHighScoreFileName, *header.highScoreFile);
        return true;
    }

    // What the run begins with: the replayed recording's, or the program's high-score file.
    pc::recording::Header header(int64_t epochSeconds, bool mouseInstalled, const pc::FilePlaces& places) const
    {
        if (player) {
            pc::recording::Header replayed = player->header();
            replayed.programVersion = TANGLEROO_VERSION;
            return replayed;
        }
        return {TANGLEROO_VERSION, epochSeconds, mouseInstalled,
                host::readSmallFile(
                    pc::resolveDosName(places, tangleroo::kHighScoreFileName, pc::FileAccess::Read).string(),
                    pc::recording::kLargestHighScoreFile)};
    }

    // Starts the recorder (keeping the journal in memory too, for the window's record key) and
    // its file when `path` names one; false after a message.
    bool startRecording(pc::Machine& machine, const pc::recording::Header& start, bool keepInMemory,
                        const std::string& path)
    {
        recorder = std::make_unique<pc::Recorder>(start, keepInMemory);
        std::string error;
        if (!path.empty() && !recorder->startFile(pc::Recorder::File::CommandLine, path, false, error)) {
            std::cerr << "tangleroo: cannot write the recording '" << path << "': " << error << "\n";
            return false;
        }
        machine.setJournal(recorder.get());
        return true;
    }

    // Once the program has ended: the run's status, as the recording and the replay leave it.
    int finish(const pc::Machine& machine, int status, bool verify)
    {
        std::string error;
        const std::string state = tangleroo::dumpGameState();
        if (recorder && !recorder->finishFiles(machine, status, state, error)) {
            std::cerr << "tangleroo: cannot write the recording: " << error << "\n";
            status = 2;
        }
        if (!player) return status;
        const std::string why = verify ? player->verify(machine, status, state) : player->failure();
        if (!why.empty()) {
            std::cerr << "tangleroo: the replay of '" << replayPath << "' "
                      << (verify ? "does not verify: " : "stopped: ") << why << "\n";
            return 1;
        }
        return verify ? 0 : status;
    }
};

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
    RunJournal journal;
    const std::string replayPath = options.replayPath.empty() ? host->scriptReplayPath() : options.replayPath;
    if (!replayPath.empty()) {
        if (options.setsPc) {
            std::cerr << "tangleroo: a replay takes --epoch and --no-mouse from its recording\n";
            return 2;
        }
        if (!journal.loadReplay(replayPath)) return 2;
        host->replay(*journal.player);
    }
    const bool mouseInstalled = journal.player ? journal.player->header().mouseInstalled : options.mouseInstalled;
    const pc::FilePlaces places = programPlaces();
    pc::Machine machine(*host, pc::MachineConfig{.mouseInstalled = mouseInstalled}, places);
    if (journal.player) machine.useMemoryFiles(&journal.files);
    if (!options.recordPath.empty() &&
        !journal.startRecording(machine, journal.header(host->calendarEpochSeconds(), mouseInstalled, places), false,
                                options.recordPath)) {
        return 2;
    }
    const int status = journal.finish(machine, host->finish(machine.run(tangleroo::gameMain)), options.verify);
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
    const host::sdl::Options& options = *commandLine.options;
    RunJournal journal;
    if (!options.replayPath.empty() && !journal.loadReplay(options.replayPath)) return 2;
    auto host = host::sdl::SdlHost::open(
        options, std::cerr, [&settings](std::string_view key, std::string_view value) { settings.change(key, value); });
    if (!host) return 1;
    if (journal.player) host->replay(*journal.player);
    const bool mouseInstalled = journal.player ? journal.player->header().mouseInstalled : true;
    const pc::FilePlaces places = programPlaces();
    pc::Machine machine(*host, pc::MachineConfig{.mouseInstalled = mouseInstalled}, places);
    if (journal.player) machine.useMemoryFiles(&journal.files);
    if (!journal.startRecording(machine, journal.header(host->calendarEpochSeconds(), mouseInstalled, places), true,
                                options.recordPath)) {
        return 2;
    }
    host->keepJournal(*journal.recorder, tangleroo::dumpGameState);
    const int status = journal.finish(machine, machine.run(tangleroo::gameMain), false);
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
        std::cout << "usage: " << host::sdl::kSynopsis << "   or: " << host::headless::kSynopsis << "\n"
                  << kHelpAbout << host::commandLineHelp(host::sdl::commandLineOptions()) << kHelpBetween
                  << host::settingsFileHelp("  ");
        return 0;
    }
    if (given("--version")) {
        std::cout << "tangleroo " << TANGLEROO_VERSION << "\n";
        return 0;
    }
    if (!args.empty() && args.front() == "--headless") return runHeadless({args.begin() + 1, args.end()});
    return runWindowed(args);
}
