/*
 * Queues keys in a ring and gives them out code by code.
 */
#include "pc/keyboard.h"

namespace pc {

bool Keyboard::press(KeyPress key)
{
    if (count_ == kCapacity) return false;
    // With head_ 13 and count_ 4 the key goes into slot 17 % 15 = 2.
    buffer_[(head_ + count_) % kCapacity] = key;
    ++count_;
    return true;
}

uint8_t Keyboard::readCode()
{
    if (pendingScan_ != 0) {
        const uint8_t scanCode = pendingScan_;
        pendingScan_ = 0;
        return scanCode;
    }
    if (count_ == 0) return 0;
    const KeyPress key = buffer_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    if (key.code == key::kExtended) pendingScan_ = key.scan;
    return key.code;
}

}  // namespace pc
