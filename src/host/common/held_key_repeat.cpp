/*
 * Sends a pressed key to the PC at once and leaves its repeats to the typematic timer. A new press
 * takes over the repeat, so releasing an earlier key changes nothing.
 */
#include "host/common/held_key_repeat.h"

namespace host {

void HeldKeyRepeat::press(pc::Machine& machine, pc::KeyPress key, int hostKey, uint64_t nowUs)
{
    machine.pressKey(key);
    typematic_.press(key, nowUs);
    heldKey_ = hostKey;
}

void HeldKeyRepeat::release(int hostKey)
{
    if (hostKey == heldKey_) {
        releaseAll();
    }
}

void HeldKeyRepeat::releaseAll()
{
    typematic_.release();
    heldKey_ = kNoKey;
}

void HeldKeyRepeat::deliverRepeats(pc::Machine& machine, uint64_t nowUs)
{
    // A late call delivers each repeat already due.
    while (const auto key = typematic_.takeRepeat(nowUs)) {
        machine.pressKey(*key);
    }
}

}  // namespace host
