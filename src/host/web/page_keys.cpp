#include "host/web/page_keys.h"

#include <array>

#include "host/common/text_input.h"

namespace host::web {

namespace {

struct NamedKey {
    std::string_view name;
    pc::KeyPress press;
};

constexpr std::array<NamedKey, 25> kNamedKeys = {{
    {"Escape", {pc::key::kEscape, 0}},
    {"Enter", {pc::key::kEnter, 0}},
    {"Backspace", {pc::key::kBackspace, 0}},
    {"Tab", {pc::key::kTab, 0}},
    {"ArrowUp", {pc::key::kExtended, pc::scan::kUp}},
    {"ArrowDown", {pc::key::kExtended, pc::scan::kDown}},
    {"ArrowLeft", {pc::key::kExtended, pc::scan::kLeft}},
    {"ArrowRight", {pc::key::kExtended, pc::scan::kRight}},
    {"Home", {pc::key::kExtended, pc::scan::kHome}},
    {"End", {pc::key::kExtended, pc::scan::kEnd}},
    {"PageUp", {pc::key::kExtended, pc::scan::kPageUp}},
    {"PageDown", {pc::key::kExtended, pc::scan::kPageDown}},
    {"Insert", {pc::key::kExtended, pc::scan::kInsert}},
    {"Delete", {pc::key::kExtended, pc::scan::kDelete}},
    {"F1", {pc::key::kExtended, pc::scan::kF1}},
    {"F2", {pc::key::kExtended, pc::scan::kF1 + 1}},
    {"F3", {pc::key::kExtended, pc::scan::kF1 + 2}},
    {"F4", {pc::key::kExtended, pc::scan::kF1 + 3}},
    {"F5", {pc::key::kExtended, pc::scan::kF1 + 4}},
    {"F6", {pc::key::kExtended, pc::scan::kF1 + 5}},
    {"F7", {pc::key::kExtended, pc::scan::kF1 + 6}},
    {"F8", {pc::key::kExtended, pc::scan::kF1 + 7}},
    {"F9", {pc::key::kExtended, pc::scan::kF1 + 8}},
    {"F10", {pc::key::kExtended, pc::scan::kF1 + 9}},
    {"F11", {pc::key::kExtended, pc::scan::kF11}},
}};

bool isSingleLetter(std::string_view key)
{
    return key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z'));
}

}  // namespace

PageKey translateKey(std::string_view key, KeyModifiers modifiers)
{
    if (key == "F12") {
        return {std::nullopt, PageCommand::Screenshot};
    }
    if (key == "Enter" && modifiers.alt) {
        return {std::nullopt, PageCommand::ToggleFullscreen};
    }
    for (const NamedKey& named : kNamedKeys) {
        if (key == named.name) {
            return {named.press, PageCommand::None};
        }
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
