// The hash a recording's trailer keeps of the run's final state: the video mode, VGA memory,
// the DAC, the text cells and the game's state as the dump shows it. FNV-1a, 64 bits: a check
// that a replay ended where the recording did, not a guard against forgery.
#pragma once

#include <cstdint>
#include <string_view>

namespace pc {

class Machine;

uint64_t stateHash(const Machine& machine, std::string_view gameState);

}  // namespace pc
