// The page's keyboard as the PC's keyboard: each press becomes its PC key once, a held key
// repeats as the PC's typematic does (the browser's own repeats are dropped, so the rate does
// not depend on the player's settings), and the page's own keys are picked out.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/web/page_keys.h"
#include "pc/machine.h"
#include "pc/typematic.h"

namespace host::web {

class PageKeyboard {
public:
    // A key went down; `physicalKey` tells one key of the keyboard from another (the browser's
    // KeyboardEvent.code, as a number). Returns a command meant for the page rather than the PC.
    PageCommand press(pc::Machine& machine, std::string_view key, KeyModifiers modifiers, bool browserRepeat,
                      int physicalKey, uint64_t nowUs);
    void release(int physicalKey);
    // The page lost the keyboard: nothing is held any more.
    void releaseAll();

    // Presses the repeats that are due by `nowUs`.
    void deliverRepeats(pc::Machine& machine, uint64_t nowUs);
    std::optional<uint64_t> nextRepeatUs() const { return typematic_.nextRepeatUs(); }

private:
    pc::Typematic typematic_;
    int heldKey_ = -1;
};

}  // namespace host::web
