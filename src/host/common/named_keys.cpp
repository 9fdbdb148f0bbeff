/*
 * Holds one table with a row for each key and a column for each host, and answers a lookup by
 * searching one column from the top for the first row that matches. The three lookups differ only
 * in the column they search and in the value they turn away beforehand, the one that marks a row
 * without a name for that host. The table is constant, so calls share no changing state and may
 * come in any order.
 */
#include "host/common/named_keys.h"

#include <array>

namespace host {

namespace {

// An extended key has the kExtended mark first and its scan code second; the typed keys in the
// table have their character first and 0 second.
constexpr pc::KeyPress extended(uint8_t scan) { return {pc::key::kExtended, scan}; }

// SDL's numbers for the extended keys are mostly made from usages: Up is 82 with bit 30 set,
// 1073741906.
constexpr std::array<NamedKey, 28> kNamedKeys = {{
    {{pc::key::kEscape, 0}, "esc", "Escape", 27},
    {{pc::key::kEnter, 0}, "enter", "Enter", 13},
    {{pc::key::kBackspace, 0}, "backspace", "Backspace", 8},
    {{pc::key::kTab, 0}, "tab", "Tab", 9},
    // Both type text in the window and on the page; a script names them because "#" at the
    // start of a word begins a comment and a blank ends the word.
    {{'#', 0}, "hash", "", 0},
    {{' ', 0}, "space", "", 0},
    {extended(pc::scan::kUp), "up", "ArrowUp", sdlKeyOfUsage(82)},
    {extended(pc::scan::kDown), "down", "ArrowDown", sdlKeyOfUsage(81)},
    {extended(pc::scan::kLeft), "left", "ArrowLeft", sdlKeyOfUsage(80)},
    {extended(pc::scan::kRight), "right", "ArrowRight", sdlKeyOfUsage(79)},
    {extended(pc::scan::kHome), "home", "Home", sdlKeyOfUsage(74)},
    {extended(pc::scan::kEnd), "end", "End", sdlKeyOfUsage(77)},
    {extended(pc::scan::kPageUp), "pgup", "PageUp", sdlKeyOfUsage(75)},
    {extended(pc::scan::kPageDown), "pgdn", "PageDown", sdlKeyOfUsage(78)},
    {extended(pc::scan::kInsert), "ins", "Insert", sdlKeyOfUsage(73)},
    // SDL gives Delete the ASCII code of DEL rather than its usage.
    {extended(pc::scan::kDelete), "del", "Delete", 127},
    {extended(pc::scan::kF1), "f1", "F1", sdlKeyOfUsage(58)},
    {extended(pc::scan::kF1 + 1), "f2", "F2", sdlKeyOfUsage(59)},
    {extended(pc::scan::kF1 + 2), "f3", "F3", sdlKeyOfUsage(60)},
    {extended(pc::scan::kF1 + 3), "f4", "F4", sdlKeyOfUsage(61)},
    {extended(pc::scan::kF1 + 4), "f5", "F5", sdlKeyOfUsage(62)},
    {extended(pc::scan::kF1 + 5), "f6", "F6", sdlKeyOfUsage(63)},
    {extended(pc::scan::kF1 + 6), "f7", "F7", sdlKeyOfUsage(64)},
    {extended(pc::scan::kF1 + 7), "f8", "F8", sdlKeyOfUsage(65)},
    {extended(pc::scan::kF1 + 8), "f9", "F9", sdlKeyOfUsage(66)},
    {extended(pc::scan::kF1 + 9), "f10", "F10", sdlKeyOfUsage(67)},
    {extended(pc::scan::kF11), "f11", "F11", sdlKeyOfUsage(68)},
    {extended(pc::scan::kF12), "f12", "F12", sdlKeyOfUsage(69)},
}};

// `column` is a pointer to a member, so the same loop compares names for two of the hosts and
// numbers for the third.
template <typename Column, typename Value>
std::optional<pc::KeyPress> find(Column NamedKey::*column, const Value& value)
{
    for (const NamedKey& key : kNamedKeys) {
        if (key.*column == value) return key.press;
    }
    return std::nullopt;
}

}  // namespace

std::span<const NamedKey> namedKeys() { return kNamedKeys; }

std::optional<pc::KeyPress> keyNamedInScript(std::string_view name)
{
    return name.empty() ? std::nullopt : find(&NamedKey::script, name);
}

std::optional<pc::KeyPress> keyNamedByBrowser(std::string_view name)
{
    // The "hash" and "space" rows have an empty browser name, so without this test an empty name
    // would come back as "#".
    return name.empty() ? std::nullopt : find(&NamedKey::browser, name);
}

std::optional<pc::KeyPress> keyOfSdlKey(int32_t sdlKey)
{
    // As with the browser's names, 0 would otherwise match the "hash" row.
    return sdlKey == 0 ? std::nullopt : find(&NamedKey::sdlKey, sdlKey);
}

}  // namespace host
