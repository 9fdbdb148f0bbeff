#include "host/common/run_on_host.h"

#include "pc/machine.h"

namespace host {

int runOnHost(RunnableHost& host, const ProgramDescription& program, RunJournal& journal, const MachineSetup& setup)
{
    if (pc::JournalPlayer* player = journal.player()) host.replay(*player);
    const bool mouseInstalled = journal.mouseInstalled(setup.mouseInstalled);
    pc::Machine machine(host.pcHost(), pc::MachineConfig{.mouseInstalled = mouseInstalled}, setup.places);
    if (!journal.start(machine, host.pcHost().calendarEpochSeconds(), mouseInstalled)) return 2;
    if (pc::Recorder* recorder = journal.recorder()) host.keepJournal(*recorder);
    const int status = journal.finish(machine, host.finish(machine, machine.run(program.main)));
    host.showTextScreen(machine, status);
    return status;
}

}  // namespace host
