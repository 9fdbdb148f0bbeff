// The PC speaker, driven by channel 2 of the 8253/8254 timer.
//
// Rules of the real machine kept here:
// - The timer runs at 1193182 Hz and can only divide it by a whole number: the runtime's
//   sound(hz) writes the 16-bit divisor 1193180 / hz, and the speaker sounds at
//   1193182 / divisor Hz (440 Hz sounds at 440.13). A divisor written as 0 counts 65536.
// - sound(hz) does nothing at all for hz <= 18 (a tone already sounding keeps sounding).
// - The BIOS bell (character 7 through the teletype) sounds 896 Hz, divisor 1331, for 31/64 s
//   and then switches the speaker back to what it was; the divisor stays 1331.
#pragma once

#include <cstdint>

#include "pc/pit.h"

namespace pc {

class Machine;

struct SpeakerState {
    bool on = false;
    unsigned requestedHz = 0;  // what the program asked for; 0 while silent
    uint32_t divisor = 0;      // the PIT channel 2 divisor, 1..65536
    // The frequency the speaker really sounds.
    double soundingHz() const { return on ? static_cast<double>(kPitHz) / divisor : 0.0; }
};

class Speaker {
public:
    static constexpr uint32_t kProgramClockHz = 1193180;
    static constexpr unsigned kLowestHz = 19;

    explicit Speaker(Machine& machine) : machine_(machine) {}

    void sound(unsigned hz);
    void nosound();
    // Blocks for the bell's length.
    void bell();

    const SpeakerState& state() const { return state_; }

private:
    void change(bool on, unsigned requestedHz, uint32_t divisor);

    Machine& machine_;
    SpeakerState state_{false, 0, 65536};
};

}  // namespace pc
