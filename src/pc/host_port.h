// What a host gives the emulated PC: the passing of time, waiting for input, the speaker's
// sound and the calendar. A host pushes input into the PC through pc::Machine's input entry
// points and reads the screen through pc/screen_picture.h, both from inside sync() or idle(),
// which the PC calls on its one thread.
//
// PC time is counted in microseconds from the start of the program. The PC advances it by the
// cost of each service and stops exactly at the deadline that the host gave last, so that a
// host acts at exact PC times: a window host keeps real time following PC time by sleeping
// there and presents frames; the headless host carries out its script.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/speaker.h"

namespace pc {

class Machine;

class Host {
public:
    virtual ~Host() = default;

    // The calendar time, in seconds, at PC time 0. DOS keeps local time and knows no zones,
    // so a host that follows the wall clock gives local time here.
    virtual int64_t calendarEpochSeconds() const = 0;

    // PC time has reached the deadline given last (PC time 0 for the first call). Returns
    // the next deadline, later than `nowUs`. May end the program by throwing
    // pc::ProgramExit.
    virtual uint64_t sync(Machine& machine, uint64_t nowUs) = 0;

    // The program waits for input and nothing has changed for a while. Returns the PC time
    // at which it goes on, from `nowUs` on; at the deadline, sync() follows. A host that
    // slept past its deadline (nothing but input could change what the program sees) may
    // return a later time: the PC then reaches each deadline on the way. A host may push
    // input before it returns, or end the program by throwing pc::ProgramExit.
    virtual uint64_t idle(Machine& machine, uint64_t nowUs, uint64_t deadlineUs) = 0;

    // The program is about to read the mouse or the keyboard at PC time `nowUs`, with the
    // deadline `deadlineUs` in force. A host that follows real time may take its input here,
    // as late as the program can still see it, and push it into the PC. Returns the deadline
    // from now on, later than `nowUs` (by default the one in force). May end the program by
    // throwing pc::ProgramExit.
    virtual uint64_t inputRead(Machine& machine, uint64_t nowUs, uint64_t deadlineUs)
    {
        static_cast<void>(machine);
        static_cast<void>(nowUs);
        return deadlineUs;
    }

    // The speaker changed at PC time `timeUs`.
    virtual void speakerChanged(uint64_t timeUs, const SpeakerState& state) = 0;

    // The program locks the files that it shares with other programs, to read them, change
    // them and write them back (pc::lockFile). A host that keeps the program's files in
    // storage of its own, where a lock on the disk would guard nothing, answers here:
    // it brings in what other programs stored and holds them off until the files are let go,
    // when it stores what was written. Each gives 0 or the errno value of a failure;
    // std::nullopt leaves the lock to the PC, on the disk.
    virtual std::optional<int> sharedFilesLocked() { return std::nullopt; }
    virtual int sharedFilesReleased() { return 0; }
    // The program wrote `text` to its standard error while it ran (a high-score list that could
    // not be saved), which has gone to the host's own standard error already; a host may show
    // it to the player as well.
    virtual void programComplained(std::string_view /*text*/) {}
};

}  // namespace pc
