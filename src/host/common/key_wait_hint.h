// The hint at a wait for a key: when the program has waited for a key in the graphics mode
// with nothing typed for a few seconds (the end of a game waits so, with nothing on the
// screen to say it), the host's message line says to press one. The game's picture stays as
// the game drew it; on a touch screen, where there is no key, a tap then gives the PC one.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/machine.h"

namespace host {

inline constexpr uint64_t kKeyWaitHintAfterUs = 4000000;
inline constexpr std::string_view kWindowKeyWaitHint = "Press a key to go on";
inline constexpr std::string_view kPageKeyWaitHint = "Press a key (or tap the picture) to go on";

// The PC time at which the hint is due for the wait under way, if the PC waits for a key in
// the graphics mode.
std::optional<uint64_t> keyWaitHintDueUs(const pc::Machine& machine);
// Whether the hint shows at PC time `nowUs`.
bool keyWaitHintShown(const pc::Machine& machine, uint64_t nowUs);

}  // namespace host
