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

namespace pc {
class Machine;
}

namespace host {

struct SpeakerState {
    bool on = false;
    unsigned requestedHz = 0;  // what the program asked for; 0 while silent
    uint32_t divisor = 0;      // the PIT channel 2 divisor, 1..65536
    // The frequency the speaker really sounds, 1193182 / divisor.
    double soundingHz() const { return on ? 1193182.0 / divisor : 0.0; }
};

class Host {
public:
    virtual ~Host() = default;

    // The calendar time, in seconds, at PC time 0. DOS keeps local time and knows no zones,
    // so a host that follows the wall clock gives local time here.
    virtual int64_t calendarEpochSeconds() const = 0;

    // PC time has reached the deadline given last (PC time 0 for the first call). Returns
    // the next deadline, later than `now_us`. May end the program by throwing
    // pc::ProgramExit.
    virtual uint64_t sync(pc::Machine& machine, uint64_t now_us) = 0;

    // The program waits for input and nothing has changed for a while. Returns the PC time
    // at which it goes on, from `now_us` on; at the deadline, sync() follows. A host that
    // slept past its deadline (nothing but input could change what the program sees) may
    // return a later time: the PC then reaches each deadline on the way. A host may push
    // input before it returns, or end the program by throwing pc::ProgramExit.
    virtual uint64_t idle(pc::Machine& machine, uint64_t now_us, uint64_t deadline_us) = 0;

    // The speaker changed at PC time `time_us`.
    virtual void speakerChanged(uint64_t time_us, const SpeakerState& state) = 0;
};

}  // namespace host
