// The key the player holds down, repeated as the PC's typematic repeats it. The host's own
// repeats are dropped, so the rate does not hang on the desktop's or the browser's settings.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/machine.h"
#include "pc/typematic.h"

namespace host {

class HeldKeyRepeat {
public:
    // `key` went down on the host's key `hostKey` (a number that tells one key of the keyboard
    // from another: the window's scancode, the page's physical key); the PC gets it now.
    void press(pc::Machine& machine, pc::KeyPress key, int hostKey, uint64_t nowUs);
    // The host's key `hostKey` came up; only the key pressed last repeats, so only it counts.
    void release(int hostKey);
    // The host lost the keyboard: nothing is held any more.
    void releaseAll();

    // Presses the repeats that are due by `nowUs`.
    void deliverRepeats(pc::Machine& machine, uint64_t nowUs);
    std::optional<uint64_t> nextRepeatUs() const { return typematic_.nextRepeatUs(); }

private:
    static constexpr int kNoKey = -1;

    pc::Typematic typematic_;
    int heldKey_ = kNoKey;
};

}  // namespace host
