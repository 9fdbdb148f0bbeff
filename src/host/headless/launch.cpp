/*
 * Takes a headless run from its arguments to its exit status: parse, open the host, load a
 * recording if there is one, then hand everything to runOnHost. The host must be opened before the
 * recording is looked for, because the script it reads may name one. The journal carries
 * replaying, verifying and recording, and must be set up before the run. With --account the run is
 * the same, but the ends of games and of the run are also gathered and written as JSON afterwards.
 * A refusal on the way returns 2 without running the program.
 */
#include "host/headless/launch.h"

#include <fstream>
#include <ostream>
#include <string>

#include "host/common/posix/program_places.h"
#include "host/common/posix/recording_file.h"
#include "host/common/posix/terminal_text_screen.h"
#include "host/common/run_journal.h"
#include "host/common/run_on_host.h"
#include "host/headless/command_line.h"
#include "host/headless/headless_host.h"
#include "host/headless/run_account.h"

namespace host::headless {

namespace {

// Fits HeadlessHost to what runOnHost expects. It holds references only, so the host, the
// program's description and the error stream must outlive it; in launch they do.
class HeadlessRun final : public RunnableHost {
public:
    HeadlessRun(HeadlessHost& host, const ProgramDescription& program, std::ostream& errors)
        : host_(host), program_(program), errors_(errors)
    {
    }

    pc::Host& pcHost() override { return host_; }
    void replay(pc::JournalPlayer& player) override { host_.replay(player); }
    int finish(const pc::Machine&, int status) override { return host_.finish(status); }
    void showTextScreen(const pc::Machine& machine, int status) override
    {
        showTextScreenInTerminal(machine);
        if (status != 0) {
            // Only a failed run asks about the title picture, and an empty line means there is
            // nothing to say about it.
            if (const std::string line = missingPictureLine(program_.titlePicture); !line.empty()) {
                errors_ << line << "\n";
            }
        }
    }

private:
    HeadlessHost& host_;
    const ProgramDescription& program_;
    std::ostream& errors_;
};

}  // namespace

int launch(const std::vector<std::string>& args, const ProgramDescription& program, std::ostream& errors)
{
    const CommandLine commandLine = parseCommandLine(args);
    if (!commandLine.options) {
        errors << "tangleroo: " << commandLine.error << "\nusage: " << kSynopsis;
        return 2;
    }
    const Options& options = *commandLine.options;
    auto host = HeadlessHost::open(options, program.gameState, errors);
    if (!host) return 2;
    RunJournal journal(program, errors);
    // The two sources cannot compete: parseCommandLine refuses a script together with --replay.
    const std::string replayPath = options.replayPath.empty() ? host->scriptReplayPath() : options.replayPath;
    if (!replayPath.empty()) {
        // Reached with setsPc only when the script names the recording, since parseCommandLine has
        // already refused the other case.
        if (options.setsPc) {
            errors << "tangleroo: a replay takes --epoch and --no-mouse from its recording\n";
            return 2;
        }
        if (!loadReplay(journal, replayPath, errors)) return 2;
    }
    if (options.verify) journal.verify();
    if (!options.recordPath.empty()) journal.record(options.recordPath, false, readSmallFile);
    HeadlessRun run(*host, program, errors);
    if (options.accountPath.empty()) {
        return runOnHost(run, program, {options.mouseInstalled, chooseProgramPlaces(program.titlePicture)}, &journal);
    }

    // Opened before the run, so that a name that cannot be written stops it before it starts.
    std::ofstream accountFile(options.accountPath, std::ios::binary | std::ios::trunc);
    if (!accountFile) {
        errors << "tangleroo: cannot write the account '" << options.accountPath << "'\n";
        return 2;
    }
    RunAccount account;
    if (program.watchGameEnds) {
        // The state is hashed inside the callback, at the moment a game ends; after the run only
        // the last state would be left.
        program.watchGameEnds([&account, &program](const GameEnd& game) {
            account.games.push_back({game, textHash(program.gameState())});
        });
    }
    // Has to come before the run, as endOfRun is read after it.
    journal.keepEnd();
    int status = runOnHost(run, program, {options.mouseInstalled, chooseProgramPlaces(program.titlePicture)}, &journal);
    // The callback refers to the local account, so it is taken away before that goes out of scope.
    if (program.watchGameEnds) program.watchGameEnds({});
    account.status = status;
    if (const auto& end = journal.endOfRun()) {
        account.endUs = end->us;
        account.finalStateHash = end->stateHash;
        if (const pc::JournalPlayer* player = journal.player()) {
            ReplayAccount replay;
            if (player->trailer()) replay.recordedEndUs = player->trailer()->finalUs;
            // Set only with --verify, so that the account can tell "not checked" from "checked and
            // different". The difference itself is passed on either way.
            if (options.verify) replay.verified = end->difference.empty();
            replay.difference = end->difference;
            account.replay = replay;
        }
    }
    accountFile << accountJson(account);
    // Flushing brings out a write error while the status can still change. The status inside the
    // account remains the program's own, even when 2 is returned here.
    if (!accountFile.flush()) {
        errors << "tangleroo: cannot write the account '" << options.accountPath << "'\n";
        status = 2;
    }
    return status;
}

}  // namespace host::headless
