#include "host/web/page_keys.h"

#include "host/common/named_keys.h"
#include "host/common/text_input.h"

namespace host::web {

namespace {

bool isSingleLetter(std::string_view key)
{
    return key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z'));
}

}  // namespace

PageKey translateKey(std::string_view key, KeyModifiers modifiers)
{
    if (key == "F12") {
        return {std::nullopt, modifiers.ctrl ? PageCommand::ToggleRecording : PageCommand::Screenshot};
    }
    if (key == "Enter" && modifiers.alt) {
        return {std::nullopt, PageCommand::ToggleFullscreen};
    }
    if (const auto named = keyNamedByBrowser(key)) {
        return {named, PageCommand::None};
    }
    // AltGr reaches the page as Ctrl+Alt and types a character, which is kept as typed.
    if (modifiers.ctrl && !modifiers.alt && isSingleLetter(key)) {
        const auto letter = static_cast<uint8_t>(key[0] | 0x20);
        return {pc::KeyPress{static_cast<uint8_t>(letter - 'a' + 1), 0}, PageCommand::None};
    }
    if (modifiers.ctrl && !modifiers.alt) {
        return {};
    }
    // A key that types text is named by its one character; every other name is longer.
    const std::vector<uint8_t> codes = codePage437Codes(key);
    if (codes.size() != 1 || key.size() > 4) {
        return {};
    }
    return {pc::KeyPress{codes.front(), 0}, PageCommand::None};
}

}  // namespace host::web
