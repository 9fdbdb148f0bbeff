#include "host/sdl/key_translation.h"

#include <array>

#include "pc/code_page_437.h"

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

// Decodes one code point; returns 0xFFFD for a malformed sequence, stepping past one byte.
char32_t nextCodePoint(std::string_view text, size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3;
        value = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < length; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return value;
}

std::optional<uint8_t> codeFor(char32_t c)
{
    // Printable ASCII is itself; below it are control characters, never typed as text.
    if (c >= 0x20 && c < 0x7F) {
        return static_cast<uint8_t>(c);
    }
    for (int code = 0x7F; code < 256; ++code) {
        if (pc::kCodePage437[code] == c) {
            return static_cast<uint8_t>(code);
        }
    }
    return std::nullopt;
}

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

std::vector<uint8_t> codePage437Codes(std::string_view utf8)
{
    std::vector<uint8_t> codes;
    size_t at = 0;
    while (at < utf8.size()) {
        if (const auto code = codeFor(nextCodePoint(utf8, at))) {
            codes.push_back(*code);
        }
    }
    return codes;
}

}  // namespace host::sdl
