/*
 * Sets a run up to be replayed, recorded or both, and settles its exit status at the end. replay()
 * and record() only prepare, so they must come before start(), which hands the machine the
 * in-memory files and the recorder. finish() then reads the machine's end state once for the
 * recording's trailer, the replay's check and endOfRun().
 */
#include "host/common/run_journal.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "pc/machine.h"
#include "pc/state_hash.h"

namespace host {

void RunJournal::replay(std::unique_ptr<pc::recording::ByteSource> source, pc::recording::Outline outline,
                        const std::string& path)
{
    replayPath_ = path;
    // The player is built on a reference to the source, so the journal takes ownership of it
    // first.
    replaySource_ = std::move(source);
    player_.emplace(*replaySource_, std::move(outline));
    const pc::recording::Header& header = player_->header();
    if (header.programVersion != program_.version) {
        say_("tangleroo: the recording '" + path + "' was made by version " + header.programVersion + ", this is " +
             program_.version + "; it may not replay exactly\n");
    }
    files_.keep(program_.highScoreFile);
    files_.keep(program_.highScoreTemp);
    // Both names are kept even when the recording holds no high-score file, so the replay does not
    // fall back on the player's own.
    if (header.highScoreFile) files_.put(program_.highScoreFile, *header.highScoreFile);
}

void RunJournal::record(const std::string& path, bool keepInMemory, ReadFile readFile)
{
    record_ = true;
    keepInMemory_ = keepInMemory;
    recordPath_ = path;
    readFile_ = std::move(readFile);
}

// A recording made during a replay takes over the replayed header, so it begins from the same
// state; only the version changes, to the program that is writing it.
pc::recording::Header RunJournal::header(int64_t epochSeconds, bool mouseInstalled, const pc::FilePlaces& places) const
{
    if (player_) {
        pc::recording::Header replayed = player_->header();
        replayed.programVersion = program_.version;
        return replayed;
    }
    return {program_.version, epochSeconds, mouseInstalled,
            readFile_(pc::resolveDosName(places, program_.highScoreFile, pc::FileAccess::Read).string(),
                      pc::recording::kLargestHighScoreFile)};
}

bool RunJournal::start(pc::Machine& machine, int64_t epochSeconds, bool mouseInstalled)
{
    if (player_) machine.useMemoryFiles(&files_);
    if (!record_) return true;
    // The replay reads its file as it goes, so the new recording cannot take its place.
    std::error_code ignored;
    // A target that does not exist yet makes equivalent() report an error and return false, so an
    // ordinary new path passes.
    if (player_ && !recordPath_.empty() && std::filesystem::equivalent(recordPath_, replayPath_, ignored)) {
        say_("tangleroo: cannot write the recording '" + recordPath_ + "': it is the recording being replayed\n");
        return false;
    }
    recorder_ = std::make_unique<pc::Recorder>(header(epochSeconds, mouseInstalled, machine.files()), keepInMemory_);
    std::string error;
    // With an empty path the recorder still runs, but no file is started for it here.
    if (!recordPath_.empty() && !recorder_->startFile(pc::Recorder::File::CommandLine, recordPath_, false, error)) {
        say_("tangleroo: cannot write the recording '" + recordPath_ + "': " + error + "\n");
        return false;
    }
    machine.setJournal(recorder_.get());
    return true;
}

int RunJournal::finish(const pc::Machine& machine, int status)
{
    if (!recorder_ && !player_ && !keepEnd_) return status;
    std::string error;
    const std::string state = program_.gameState();
    // Set before the files are finished, so endOfRun() has the end even when writing the trailer
    // fails.
    end_ = End{machine.nowUs(), pc::stateHash(machine, state), {}};
    if (recorder_ && !recorder_->finishFiles(machine, status, state, error)) {
        say_("tangleroo: cannot write the recording: " + error + "\n");
        status = 2;
    }
    if (!player_) return status;
    // Without verify_ only a failure met during playback counts; the end state is not compared.
    const std::string why = verify_ ? player_->verify(machine, status, state) : player_->failure();
    if (!why.empty()) {
        end_->difference = why;
        say_("tangleroo: the replay of '" + replayPath_ + "' " + (verify_ ? "does not verify: " : "stopped: ") + why +
             "\n");
        return 1;
    }
    if (verify_) {
        say_("tangleroo: the replay of '" + replayPath_ + "' verified: it ended at PC time " +
             pc::formatPcTime(end_->us) + " in the recorded state\n");
    }
    return verify_ ? 0 : status;
}

}  // namespace host
