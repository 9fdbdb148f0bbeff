// From the keys and text of the desktop to what the PC's keyboard delivers.
//
// Characters come from text input, so the desktop's keyboard layout, dead keys and input
// methods all work; each one becomes its code page 437 code (those the code page lacks are
// dropped, as a PC keyboard could not type them). The keys that type no text (Escape, Enter,
// Backspace, Tab, Ctrl+letter, the arrows and the other extended keys) come from key presses.
#pragma once

#include <SDL.h>

#include <optional>

#include "pc/keyboard.h"

namespace host::sdl {

// The PC key for a key press that types no text, if it is one.
std::optional<pc::KeyPress> keyPressFor(const SDL_Keysym& key);

}  // namespace host::sdl
