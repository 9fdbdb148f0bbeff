#include "host/sdl/key_translation.h"

#include <array>

namespace host::sdl {

namespace {

struct ExtendedKey {
    SDL_Keycode key;
    SDL_Keycode keypadKey;  // the same key on the keypad with Num Lock off; 0 if none
    uint8_t scan;
};

constexpr std::array<ExtendedKey, 22> kExtendedKeys = {{
    {SDLK_UP, SDLK_KP_8, pc::scan::kUp},
    {SDLK_DOWN, SDLK_KP_2, pc::scan::kDown},
    {SDLK_LEFT, SDLK_KP_4, pc::scan::kLeft},
    {SDLK_RIGHT, SDLK_KP_6, pc::scan::kRight},
    {SDLK_HOME, SDLK_KP_7, pc::scan::kHome},
    {SDLK_END, SDLK_KP_1, pc::scan::kEnd},
    {SDLK_PAGEUP, SDLK_KP_9, pc::scan::kPageUp},
    {SDLK_PAGEDOWN, SDLK_KP_3, pc::scan::kPageDown},
    {SDLK_INSERT, SDLK_KP_0, pc::scan::kInsert},
    {SDLK_DELETE, SDLK_KP_PERIOD, pc::scan::kDelete},
    {SDLK_F1, 0, pc::scan::kF1},
    {SDLK_F2, 0, pc::scan::kF1 + 1},
    {SDLK_F3, 0, pc::scan::kF1 + 2},
    {SDLK_F4, 0, pc::scan::kF1 + 3},
    {SDLK_F5, 0, pc::scan::kF1 + 4},
    {SDLK_F6, 0, pc::scan::kF1 + 5},
    {SDLK_F7, 0, pc::scan::kF1 + 6},
    {SDLK_F8, 0, pc::scan::kF1 + 7},
    {SDLK_F9, 0, pc::scan::kF1 + 8},
    {SDLK_F10, 0, pc::scan::kF1 + 9},
    {SDLK_F11, 0, pc::scan::kF11},
    {SDLK_F12, 0, pc::scan::kF12},
}};

}  // namespace

std::optional<pc::KeyPress> keyPressFor(const SDL_Keysym& key)
{
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool numLock = (key.mod & KMOD_NUM) != 0;
    switch (key.sym) {
    case SDLK_ESCAPE: return pc::KeyPress{pc::key::kEscape, 0};
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return pc::KeyPress{pc::key::kEnter, 0};
    case SDLK_BACKSPACE: return pc::KeyPress{pc::key::kBackspace, 0};
    case SDLK_TAB: return pc::KeyPress{pc::key::kTab, 0};
    default: break;
    }
    if (ctrl && key.sym >= SDLK_a && key.sym <= SDLK_z) {
        return pc::KeyPress{static_cast<uint8_t>(key.sym - SDLK_a + 1), 0};
    }
    for (const ExtendedKey& extended : kExtendedKeys) {
        if (key.sym == extended.key || (!numLock && extended.keypadKey != 0 && key.sym == extended.keypadKey)) {
            return pc::KeyPress{pc::key::kExtended, extended.scan};
        }
    }
    return std::nullopt;
}

}  // namespace host::sdl
