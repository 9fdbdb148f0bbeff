// The module's side of the window's launch: the window opened and the program run in it, with
// the online table's submissions when a server is set.
#include "host/sdl/window_module.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <type_traits>

#include "host/common/posix/media_places.h"
#include "host/common/posix/program_places.h"
#include "host/common/posix/recording_file.h"
#include "host/common/posix/settings_file.h"
#include "host/common/posix/terminal_text_screen.h"
#include "host/common/posix/user_directories.h"
#include "host/common/run_journal.h"
#include "host/common/run_on_host.h"
#include "host/sdl/command_line.h"
#include "host/sdl/score_submission.h"
#include "host/sdl/sdl_host.h"
#include "pc/machine.h"

#if !defined(TANGLEROO_VERSION)
#error "the build gives the program's version"
#endif

namespace host::sdl {

namespace {

class WindowRun final : public RunnableHost {
public:
    WindowRun(SdlHost& host, const ProgramDescription& program, ScoreSubmission* submission, bool installed)
        : host_(host), program_(program), submission_(submission), installed_(installed)
    {
    }

    pc::Host& pcHost() override { return host_; }
    void replay(pc::JournalPlayer& player) override
    {
        host_.replay(player);
        replaying_ = true;
    }
    void keepJournal(pc::Recorder& recorder) override
    {
        host_.keepJournal(recorder, program_.gameState);
        if (submission_ != nullptr) submission_->keepJournal(recorder, program_.gameState);
    }
    // A game that ended just before the window closed is still queued, for the next start.
    int finish(const pc::Machine& machine, int status) override
    {
        if (submission_ != nullptr && machine.endedByHost()) submission_->atDeadline(machine);
        if (replaying_) host_.holdAfterReplay(machine);
        return status;
    }
    void showTextScreen(const pc::Machine& machine, int status) override
    {
        showTextScreenInTerminal(machine);
        // The credits send the player to the README; an installed program says where it is.
        if (status == 0 && installed_) {
            if (const std::filesystem::path readme = installedReadme(); !readme.empty()) {
                std::cout << "The README: " << readme.string() << "\n";
            }
        }
        if (status != 0) {
            if (const std::string line = missingPictureLine(program_.titlePicture); !line.empty()) {
                std::cerr << line << "\n";
            }
        }
    }

private:
    SdlHost& host_;
    const ProgramDescription& program_;
    ScoreSubmission* submission_;
    const bool installed_;
    bool replaying_ = false;
};

int runInWindow(const CheckedRun& run)
{
    const Options& options = run.options;
    const ProgramDescription& program = run.program;
    SettingsFile& settings = run.settings;
    auto host = SdlHost::open(
        options, std::cerr, [&settings](std::string_view key, std::string_view value) { settings.change(key, value); });
    if (!host) return 1;
    // The journal is kept in memory from the start, for the record key.
    run.journal.record(options.recordPath, true, readSmallFile);
    // Without a server nothing of the online table runs: no thread, no network. A replay
    // submits nothing, and neither does a player with no data directory to queue runs in.
    std::unique_ptr<ScoreSubmission> submission;
    const std::filesystem::path dataDirectory = userDataDirectory();
    if (!options.scoresServer.empty() && options.replayPath.empty() && !dataDirectory.empty()) {
        submission = std::make_unique<ScoreSubmission>(
            options.scoresServer, options.scoresName, dataDirectory / "submissions",
            [&host](const std::string& text) { host->tellScoreAnswer(text); },
            [&host] { host->wakeForScoreAnswers(); });
        host->submitScores(*submission);
        if (program.watchGameEnds) {
            program.watchGameEnds([&submission](const GameEnd& game) { submission->gameEnded(game); });
        }
    }
    const pc::FilePlaces places = chooseProgramPlaces(program.titlePicture);
    WindowRun window(*host, program, submission.get(), !places.appended.empty());
    const MediaPlaces media = chooseMediaPlaces(places);
    host->placeFiles(media.screenshots.string(), media.recordings.string());
    const int status = runOnHost(window, program, {true, places}, &run.journal);
    if (submission && program.watchGameEnds) program.watchGameEnds({});
    return status;
}

}  // namespace

}  // namespace host::sdl

extern "C" {

__attribute__((visibility("default"))) extern const char tangleroo_window_version[] = TANGLEROO_VERSION;

__attribute__((visibility("default"))) int tangleroo_window_run(const host::sdl::CheckedRun& run)
{
    return host::sdl::runInWindow(run);
}

}  // extern "C"

static_assert(std::is_same_v<decltype(&tangleroo_window_run), host::sdl::WindowEntry>,
              "the entry is of the type the launch calls it as");
