// One input as it reaches the PC through pc::Machine's input entry points: the whole of what
// a host can do to the PC's state, so a stream of these (with the PC times at which the PC
// took them) is a complete journal of a run.
#pragma once

#include <cstdint>

namespace pc {

struct InputEvent {
    enum class Kind : uint8_t {
        Motion,  // a, b: mickeys
        Point,   // a, b: screen pixel
        Button,  // a: button, b: 1 down, 0 up
        Key,     // a: character code, b: scan code
    };
    Kind kind = Kind::Motion;
    int32_t a = 0;
    int32_t b = 0;

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace pc
