// The 8253/8254 programmable interval timer: channel 0 drives the BIOS clock's tick, channel 2
// the speaker.
//
// Rules of the real machine kept here:
// - Every channel counts down from the same input clock of 1193182 Hz (the 14.31818 MHz
//   crystal divided by 12), so a channel can only divide that rate by a whole number.
#pragma once

#include <cstdint>

namespace pc {

constexpr uint32_t kPitHz = 1193182;

}  // namespace pc
