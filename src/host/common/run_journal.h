// A run's journal: the recording being written as the run goes, or the recording played back
// in place of the player's input, with the high-score file it began with held in memory so
// that a replay never reads or writes the player's own files. Messages go to `say`; the
// files it reads are read by what the host's launch passes in, so it stays portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/common/journal_port.h"
#include "host/common/program_description.h"
#include "pc/file_places.h"
#include "pc/journal_player.h"
#include "pc/memory_files.h"
#include "pc/recorder.h"
#include "pc/recording_format.h"

namespace pc {
class Machine;
}

namespace host {

// A file's bytes, none when it cannot be read or holds more than `largest`.
using ReadFile = std::function<std::optional<std::vector<uint8_t>>(const std::string& path, size_t largest)>;

class RunJournal final : public JournalPort {
public:
    // Where a message goes: a line, with its newline.
    using Say = std::function<void(const std::string&)>;

    RunJournal(const ProgramDescription& program, Say say) : program_(program), say_(std::move(say)) {}
    RunJournal(const ProgramDescription& program, std::ostream& errors)
        : RunJournal(program, [&errors](const std::string& line) { errors << line; })
    {
    }
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    // Plays the recording that `source` holds, outlined by pc::recording::checkRecording and
    // read from `path` (as messages name it), back in place of the player's input; warns when
    // another version of the program made it.
    void replay(std::unique_ptr<pc::recording::ByteSource> source, pc::recording::Outline outline,
                const std::string& path);
    // Whether the finished replay must end as the recording did, in the same state.
    void verify() { verify_ = true; }
    // Whether the run's end must be kept for endOfRun(), as the headless account asks.
    void keepEnd() { keepEnd_ = true; }
    // Writes a recording of the run: kept in memory as the run goes when `keepInMemory` (the
    // window's record key needs the journal so far), and to `path` when it names a file. A
    // new recording begins with the high-score file that `readFile` finds.
    void record(const std::string& path, bool keepInMemory, ReadFile readFile);

    pc::JournalPlayer* player() override { return player_ ? &*player_ : nullptr; }
    bool start(pc::Machine& machine, int64_t epochSeconds, bool mouseInstalled) override;
    pc::Recorder* recorder() const override { return recorder_.get(); }
    int finish(const pc::Machine& machine, int status) override;

    // How the run ended, once it has: kept when asked (keepEnd) or when the run recorded or
    // replayed.
    struct End {
        uint64_t us = 0;
        uint64_t stateHash = 0;
        // The replay's first difference from the recording (or why it stopped); empty when it
        // verified or was not checked.
        std::string difference;
    };
    const std::optional<End>& endOfRun() const { return end_; }

private:
    // What the run begins with: the replayed recording's, or the program's high-score file.
    pc::recording::Header header(int64_t epochSeconds, bool mouseInstalled, const pc::FilePlaces& places) const;

    const ProgramDescription& program_;
    Say say_;
    std::unique_ptr<pc::recording::ByteSource> replaySource_;
    std::optional<pc::JournalPlayer> player_;
    std::string replayPath_;
    bool verify_ = false;
    bool keepEnd_ = false;
    std::optional<End> end_;
    pc::MemoryFiles files_;
    bool record_ = false;
    bool keepInMemory_ = false;
    std::string recordPath_;
    ReadFile readFile_;
    std::unique_ptr<pc::Recorder> recorder_;
};

}  // namespace host
