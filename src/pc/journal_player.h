// Plays a recording's journal back into a PC: each input at the PC time and the point of the
// run at which it was taken, each wait for input ended where the recorded one ended. A host
// that replays calls sync() at its deadlines and idle() when the program waits, and keeps its
// own deadlines out of the recorded waits (deadline()); the PC then runs exactly as it did.
//
// When the run leaves the recording (the program waits for input where it did not, or not
// where it did) the replay cannot go on: the player ends the program with status 1 and says
// where, in failure(). Where the recording ends, it ends the program as the recording did.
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
    explicit JournalPlayer(recording::Recording recording);

    const recording::Header& header() const { return recording_.header; }
    const std::optional<recording::Trailer>& trailer() const { return recording_.trailer; }
    // Where the player asked for the recording (the record key), if it was begun mid-run.
    std::optional<uint64_t> markUs() const { return markUs_; }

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
    uint64_t nextCheckUs(uint64_t nowUs) const;
    uint64_t endCheckUs(uint64_t nowUs) const;
    bool idleDueAt(uint64_t nowUs) const;

    recording::Recording recording_;
    std::optional<uint64_t> markUs_;
    size_t next_ = 0;
    uint64_t lastUs_ = 0;
    bool ended_ = false;
    std::string failure_;
};

// "12.345 ms": PC times in messages, as the sound log writes them.
std::string formatPcTime(uint64_t us);

}  // namespace pc
