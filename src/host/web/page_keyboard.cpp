/*
 * Translates a fresh press once, giving a PC key to the held-key repeater under its physical key
 * and a page command back to the caller.
 */
#include "host/web/page_keyboard.h"

namespace host::web {

PageCommand PageKeyboard::press(pc::Machine& machine, std::string_view key, KeyModifiers modifiers, bool browserRepeat,
                                int physicalKey, uint64_t nowUs)
{
    // Dropped before translation, so holding F12 gives its command only once.
    if (browserRepeat) {
        return PageCommand::None;
    }
    const PageKey translated = translateKey(key, modifiers);
    if (translated.pcKey) {
        held_.press(machine, *translated.pcKey, physicalKey, nowUs);
    }
    return translated.command;
}

}  // namespace host::web
