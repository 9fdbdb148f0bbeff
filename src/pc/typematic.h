// The keyboard's typematic repeat, for hosts whose keys can be held down.
//
// Rules of the real keyboard kept here:
// - A key held down is sent again after a delay and then at a steady rate, until it is
//   released. Only the key pressed last repeats: pressing another one takes over.
// - The AT keyboard starts with a delay of 500 ms and a rate of 10.9 keys a second, and DOS
//   leaves them so.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/keyboard.h"

namespace pc {

class Typematic {
public:
    static constexpr uint64_t kDelayUs = 500000;
    static constexpr uint64_t kIntervalUs = 1000000 * 10 / 109;

    // `key` went down at PC time `nowUs` (its first press is the host's to deliver).
    void press(KeyPress key, uint64_t nowUs)
    {
        key_ = key;
        nextUs_ = nowUs + kDelayUs;
    }
    void release() { key_.reset(); }

    // The PC time of the next repeat, if a key is held.
    std::optional<uint64_t> nextRepeatUs() const
    {
        if (!key_) return std::nullopt;
        return nextUs_;
    }

    // The held key, when a repeat of it is due by `nowUs`; one repeat per call.
    std::optional<KeyPress> takeRepeat(uint64_t nowUs)
    {
        if (!key_ || nowUs < nextUs_) return std::nullopt;
        nextUs_ += kIntervalUs;
        return key_;
    }

private:
    std::optional<KeyPress> key_;
    uint64_t nextUs_ = 0;
};

}  // namespace pc
