// Plays a recording's journal back into a PC: each input at the PC time and the point of the
// run at which it was taken, each wait for input ended where the recorded one ended. A host
// that replays calls sync() at its deadlines and idle() when the program waits, and keeps its
// own deadlines out of the recorded waits (deadline()); the PC then runs exactly as it did.
//
// When the run leaves the recording (the program waits for input where it did not, or not
// where it did) the replay cannot go on: the player ends the program with status 1 and says
// where, in failure(). Where the recording ends, it ends the program as the recording did.
//
// The player reads the entries from the recording's source as it reaches them, one window of
// a few KiB at a time, so that a replay of any length holds no more than that and the header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc/recording_format.h"

namespace pc {

class Machine;

class JournalPlayer {
public:
    // Plays the recording in `source` (which the caller keeps) that checkRecording outlined.
    JournalPlayer(recording::ByteSource& source, recording::Outline outline);

    const recording::Header& header() const { return outline_.header; }
    const std::optional<recording::Trailer>& trailer() const { return outline_.trailer; }
    // Where the player asked for the recording (the record key), if it was begun mid-run.
    std::optional<uint64_t> markUs() const { return outline_.markUs; }

    // At a deadline: delivers the inputs taken at `nowUs`. May end the program (see above).
    void sync(Machine& machine, uint64_t nowUs);
    // The deadline a host may give at `nowUs` when it wants `wantedUs` for itself: never
    // inside a recorded wait for input, never past the next recorded input.
    uint64_t deadline(uint64_t nowUs, uint64_t wantedUs) const;
    // The program waits for input: delivers what the recorded wait brought and returns the
    // PC time at which it went on. May end the program.
    uint64_t idle(Machine& machine, uint64_t nowUs);
    // Where the wait for input that begins at `nowUs` ends in the recording (`nowUs` when the
    // recording has none there).
    uint64_t idleEndUs(uint64_t nowUs) const;

    // Why the replay could not go on; empty while it could.
    const std::string& failure() const { return failure_; }
    // Once the program has ended with `status`: empty when the replay ended as the recording
    // did, in the same state; otherwise the first difference.
    std::string verify(const Machine& machine, int status, std::string_view gameState) const;

private:
    [[noreturn]] void leave(uint64_t atUs, const std::string& why);
    [[noreturn]] void end();
    // The replay cannot go on once the file reads otherwise than when it was checked.
    void leaveIfChanged(uint64_t atUs);
    // Takes the next entry but a mark; none past the last.
    void advance();
    uint64_t nextCheckUs(uint64_t nowUs) const;
    uint64_t endCheckUs(uint64_t nowUs) const;
    bool idleDueAt(uint64_t nowUs) const;

    recording::Outline outline_;
    recording::EntryStream stream_;
    std::optional<recording::Entry> next_;
    // How the file no longer reads as it did when it was checked (another program wrote it).
    std::string changed_;
    bool ended_ = false;
    std::string failure_;
};

// "12.345 ms": PC times in messages, as the sound log writes them.
std::string formatPcTime(uint64_t us);

}  // namespace pc
