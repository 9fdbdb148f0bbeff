// The state dump: one JSON object with the PC's state and, under "game", the game's own.
#pragma once

#include <cstdint>
#include <string>

namespace pc {
class Machine;
}

namespace host::headless {

// `gameJson` is the game's JSON object; `nowUs` the PC time to show (the PC's own, or a
// moment of a wait for input in a replay, during which nothing changes). Returns the dump's
// text, or throws std::invalid_argument when `gameJson` is not one JSON object.
std::string pcDump(const pc::Machine& machine, const std::string& gameJson, uint64_t nowUs);

}  // namespace host::headless
