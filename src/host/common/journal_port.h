// What the run of the program on a host asks of its journal (host/common/run_journal.h) at its
// steps. A run with no journal (the page's, which neither records nor replays) then links none
// of the recording's code.
#pragma once

#include <cstdint>

#include "pc/journal_player.h"
#include "pc/recorder.h"

namespace pc {
class Machine;
}

namespace host {

class JournalPort {
public:
    virtual ~JournalPort() = default;

    // The replay's player; null when the run is not a replay.
    virtual pc::JournalPlayer* player() = 0;
    // Once the PC is made: its files in memory for a replay, and the recording started; false
    // after a message when the recording's file cannot be written.
    virtual bool start(pc::Machine& machine, int64_t epochSeconds, bool mouseInstalled) = 0;
    // Null until the run has started a recording.
    virtual pc::Recorder* recorder() const = 0;
    // Once the program has ended: the run's status, as the recording and the replay leave it.
    virtual int finish(const pc::Machine& machine, int status) = 0;
};

}  // namespace host
