// From the page's key events to what the PC's keyboard delivers, and the page's own keys.
//
// A browser names each key press (KeyboardEvent.key): a printable key by the character it
// types in the player's layout, any other key by a name such as "Escape" or "ArrowUp". The
// characters become their code page 437 codes; the keys that type no text become DOS's
// control codes (Esc 27, Enter 13, Backspace 8, Tab 9, Ctrl+letter 1..26) or extended keys.
// With Num Lock off the keypad's keys are named as the keys they stand for, so they need no
// rule of their own.
#pragma once

#include <optional>
#include <string_view>

#include "pc/keyboard.h"

namespace host::web {

enum class PageCommand {
    None,
    Screenshot,        // F12
    ToggleRecording,   // Ctrl+F12
    ToggleFullscreen,  // Alt+Enter
};

struct PageKey {
    std::optional<pc::KeyPress> pcKey;
    PageCommand command = PageCommand::None;
};

struct KeyModifiers {
    bool ctrl = false;
    bool alt = false;
};

PageKey translateKey(std::string_view key, KeyModifiers modifiers);

}  // namespace host::web
