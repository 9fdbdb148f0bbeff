// One way to run the program on any host, so that a launcher only chooses the host and a
// host's own launch only reads its options and opens it. The steps, in order: the replay
// handed to the host, the mouse installed or not, the PC made with the program's places, a
// replay's files in memory, the recorder started, the program run, the host's finish, the
// journal's finish (the recording's trailer, the replay's check), and the text screen the
// program left shown where the player sees it.
#pragma once

#include "host/common/journal_port.h"
#include "host/common/program_description.h"
#include "pc/file_places.h"
#include "pc/host_port.h"
#include "pc/journal_player.h"
#include "pc/recorder.h"

namespace pc {
class Machine;
}

namespace host {

// What the run asks of a host besides the PC's port; each host answers in its own way.
class RunnableHost {
public:
    virtual ~RunnableHost() = default;

    virtual pc::Host& pcHost() = 0;
    // Plays `player`'s recording in place of the player's input. Before the PC is made; only
    // asked when the run's journal replays, which a host without replays never has.
    virtual void replay(pc::JournalPlayer&) {}
    // The run's recorder, for a host that writes recordings of its own mid-run.
    virtual void keepJournal(pc::Recorder&) {}
    // The program has ended with `status`: the host's own end, and the status it leaves.
    virtual int finish(const pc::Machine&, int status) { return status; }
    // The run is over with `status`: shows the text screen the program left, as DOS left it
    // on the screen.
    virtual void showTextScreen(const pc::Machine& machine, int status) = 0;
};

struct MachineSetup {
    // Whether the PC has a mouse, unless a replay says.
    bool mouseInstalled = true;
    // Where the program's DOS file names lead.
    pc::FilePlaces places;
};

// Runs `program` on `host`, with `journal` unless it is null; returns the run's exit status
// (2 when the recording's file cannot be started, after the journal's message).
int runOnHost(RunnableHost& host, const ProgramDescription& program, const MachineSetup& setup,
              JournalPort* journal = nullptr);

}  // namespace host
