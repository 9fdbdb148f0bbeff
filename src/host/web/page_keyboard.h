// The page's keyboard as the PC's keyboard: each press becomes its PC key once, a held key
// repeats as the PC's typematic does (the browser's own repeats are dropped, so the rate does
// not depend on the player's settings), and the page's own keys are picked out.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/common/held_key_repeat.h"
#include "host/web/page_keys.h"
#include "pc/machine.h"

namespace host::web {

class PageKeyboard {
public:
    // A key went down; `physicalKey` tells one key of the keyboard from another (the browser's
    // KeyboardEvent.code, as a number). Returns a command meant for the page rather than the PC.
    PageCommand press(pc::Machine& machine, std::string_view key, KeyModifiers modifiers, bool browserRepeat,
                      int physicalKey, uint64_t nowUs);
    void release(int physicalKey) { held_.release(physicalKey); }
    // The page lost the keyboard: nothing is held any more.
    void releaseAll() { held_.releaseAll(); }

    // Presses the repeats that are due by `nowUs`.
    void deliverRepeats(pc::Machine& machine, uint64_t nowUs) { held_.deliverRepeats(machine, nowUs); }
    std::optional<uint64_t> nextRepeatUs() const { return held_.nextRepeatUs(); }

private:
    HeldKeyRepeat held_;
};

}  // namespace host::web
