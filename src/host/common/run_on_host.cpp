/*
 * Runs the program once on a host, with or without a journal. A replay's player reaches the host
 * before pcHost() is first asked for, and the recorder is handed over only after the journal has
 * started. The exit status passes through the host's finish, then the journal's, and the text
 * screen gets the final one.
 */
#include "host/common/run_on_host.h"

#include "pc/machine.h"

namespace host {

int runOnHost(RunnableHost& host, const ProgramDescription& program, const MachineSetup& setup, JournalPort* journal)
{
    pc::JournalPlayer* player = journal != nullptr ? journal->player() : nullptr;
    if (player != nullptr) host.replay(*player);
    // The recording's mouse setting wins over the launcher's.
    const bool mouseInstalled = player != nullptr ? player->header().mouseInstalled : setup.mouseInstalled;
    pc::Machine machine(host.pcHost(), pc::MachineConfig{.mouseInstalled = mouseInstalled}, setup.places);
    if (journal != nullptr && !journal->start(machine, host.pcHost().calendarEpochSeconds(), mouseInstalled)) return 2;
    if (pc::Recorder* recorder = journal != nullptr ? journal->recorder() : nullptr) host.keepJournal(*recorder);
    int status = host.finish(machine, machine.run(program.main));
    if (journal != nullptr) status = journal->finish(machine, status);
    host.showTextScreen(machine, status);
    return status;
}

}  // namespace host
