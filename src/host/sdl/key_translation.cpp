#include "host/sdl/key_translation.h"

#include <array>

#include "host/common/named_keys.h"

namespace host::sdl {

namespace {

// The named keys' table keeps SDL's keycodes as numbers; these are the ones it holds.
static_assert(SDLK_ESCAPE == 27 && SDLK_RETURN == 13 && SDLK_BACKSPACE == 8 && SDLK_TAB == 9);
static_assert(SDLK_UP == sdlKeyOfUsage(82) && SDLK_DOWN == sdlKeyOfUsage(81) && SDLK_LEFT == sdlKeyOfUsage(80) &&
              SDLK_RIGHT == sdlKeyOfUsage(79));
static_assert(SDLK_HOME == sdlKeyOfUsage(74) && SDLK_END == sdlKeyOfUsage(77) && SDLK_PAGEUP == sdlKeyOfUsage(75) &&
              SDLK_PAGEDOWN == sdlKeyOfUsage(78) && SDLK_INSERT == sdlKeyOfUsage(73) && SDLK_DELETE == 127);
static_assert(SDLK_F1 == sdlKeyOfUsage(58) && SDLK_F10 == sdlKeyOfUsage(67) && SDLK_F11 == sdlKeyOfUsage(68) &&
              SDLK_F12 == sdlKeyOfUsage(69));
static_assert(SDLK_F2 == SDLK_F1 + 1 && SDLK_F3 == SDLK_F1 + 2 && SDLK_F4 == SDLK_F1 + 3 && SDLK_F5 == SDLK_F1 + 4 &&
              SDLK_F6 == SDLK_F1 + 5 && SDLK_F7 == SDLK_F1 + 6 && SDLK_F8 == SDLK_F1 + 7 && SDLK_F9 == SDLK_F1 + 8);

struct KeypadKey {
    SDL_Keycode keypad;
    SDL_Keycode key;  // the key it stands for with Num Lock off
};

constexpr std::array<KeypadKey, 10> kKeypadKeys = {{
    {SDLK_KP_8, SDLK_UP},
    {SDLK_KP_2, SDLK_DOWN},
    {SDLK_KP_4, SDLK_LEFT},
    {SDLK_KP_6, SDLK_RIGHT},
    {SDLK_KP_7, SDLK_HOME},
    {SDLK_KP_1, SDLK_END},
    {SDLK_KP_9, SDLK_PAGEUP},
    {SDLK_KP_3, SDLK_PAGEDOWN},
    {SDLK_KP_0, SDLK_INSERT},
    {SDLK_KP_PERIOD, SDLK_DELETE},
}};

// The key a keypad key stands for: Enter always, the others with Num Lock off.
SDL_Keycode withoutKeypad(const SDL_Keysym& key)
{
    if (key.sym == SDLK_KP_ENTER) return SDLK_RETURN;
    if ((key.mod & KMOD_NUM) == 0) {
        for (const KeypadKey& keypad : kKeypadKeys) {
            if (key.sym == keypad.keypad) return keypad.key;
        }
    }
    return key.sym;
}

}  // namespace

std::optional<pc::KeyPress> keyPressFor(const SDL_Keysym& key)
{
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    if (ctrl && key.sym >= SDLK_a && key.sym <= SDLK_z) {
        return pc::KeyPress{static_cast<uint8_t>(key.sym - SDLK_a + 1), 0};
    }
    return keyOfSdlKey(withoutKeypad(key));
}

}  // namespace host::sdl
