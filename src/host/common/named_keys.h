// The PC keys that hosts name rather than type: Esc, Enter, Backspace, Tab and the extended
// keys (arrows, Home, End, PgUp, PgDn, Ins, Del, F1..F12), each with the name every host
// knows it by, so that a key means the same in a script, on the page and in the window.
//
// The window's column holds SDL's keycodes as plain numbers, since this half of the kit is
// built without SDL (the page links it whole): SDL names the keys that type no character by
// their USB HID usage with bit 30 set, a published numbering that does not change, and the
// window's translation checks every number against SDL's own names when it is compiled.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "pc/keyboard.h"

namespace host {

// SDL's keycode for the key with USB HID usage `usage`, as SDL_SCANCODE_TO_KEYCODE makes it.
constexpr int32_t sdlKeyOfUsage(int32_t usage) { return usage | (1 << 30); }

struct NamedKey {
    pc::KeyPress press;
    std::string_view script;   // in a headless script: "esc", "pgup", "f1"
    std::string_view browser;  // the page's KeyboardEvent.key; empty when the page reads it as text
    int32_t sdlKey = 0;        // the window's SDL_Keycode; 0 when the window reads it as text
};

std::span<const NamedKey> namedKeys();

std::optional<pc::KeyPress> keyNamedInScript(std::string_view name);
std::optional<pc::KeyPress> keyNamedByBrowser(std::string_view name);
std::optional<pc::KeyPress> keyOfSdlKey(int32_t sdlKey);

}  // namespace host
