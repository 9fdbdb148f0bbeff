#include "host/web/page_keyboard.h"

namespace host::web {

PageCommand PageKeyboard::press(pc::Machine& machine, std::string_view key, KeyModifiers modifiers, bool browserRepeat,
                                int physicalKey, uint64_t nowUs)
{
    if (browserRepeat) {
        return PageCommand::None;
    }
    const PageKey translated = translateKey(key, modifiers);
    if (translated.pcKey) {
        machine.pressKey(*translated.pcKey);
        typematic_.press(*translated.pcKey, nowUs);
        heldKey_ = physicalKey;
    }
    return translated.command;
}

void PageKeyboard::release(int physicalKey)
{
    if (physicalKey == heldKey_) {
        releaseAll();
    }
}

void PageKeyboard::releaseAll()
{
    typematic_.release();
    heldKey_ = -1;
}

void PageKeyboard::deliverRepeats(pc::Machine& machine, uint64_t nowUs)
{
    while (const auto key = typematic_.takeRepeat(nowUs)) {
        machine.pressKey(*key);
    }
}

}  // namespace host::web
