#include "host/common/run_journal.h"

#include <utility>

#include "pc/machine.h"

namespace host {

void RunJournal::replay(pc::recording::Recording recording, const std::string& path)
{
    replayPath_ = path;
    player_.emplace(std::move(recording));
    const pc::recording::Header& header = player_->header();
    if (header.programVersion != program_.version) {
        say_("tangleroo: the recording '" + path + "' was made by version " + header.programVersion + ", this is " +
             program_.version + "; it may not replay exactly\n");
    }
    files_.keep(program_.highScoreFile);
    files_.keep(program_.highScoreTemp);
    if (header.highScoreFile) files_.put(program_.highScoreFile, *header.highScoreFile);
}

void RunJournal::record(const std::string& path, bool keepInMemory, ReadFile readFile)
{
    record_ = true;
    keepInMemory_ = keepInMemory;
    recordPath_ = path;
    readFile_ = std::move(readFile);
}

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
    recorder_ = std::make_unique<pc::Recorder>(header(epochSeconds, mouseInstalled, machine.files()), keepInMemory_);
    std::string error;
    if (!recordPath_.empty() && !recorder_->startFile(pc::Recorder::File::CommandLine, recordPath_, false, error)) {
        say_("tangleroo: cannot write the recording '" + recordPath_ + "': " + error + "\n");
        return false;
    }
    machine.setJournal(recorder_.get());
    return true;
}

int RunJournal::finish(const pc::Machine& machine, int status)
{
    if (!recorder_ && !player_) return status;
    std::string error;
    const std::string state = program_.gameState();
    if (recorder_ && !recorder_->finishFiles(machine, status, state, error)) {
        say_("tangleroo: cannot write the recording: " + error + "\n");
        status = 2;
    }
    if (!player_) return status;
    const std::string why = verify_ ? player_->verify(machine, status, state) : player_->failure();
    if (!why.empty()) {
        say_("tangleroo: the replay of '" + replayPath_ + "' " + (verify_ ? "does not verify: " : "stopped: ") + why +
             "\n");
        return 1;
    }
    return verify_ ? 0 : status;
}

}  // namespace host
