/*
 * Checks how SDL's key and text events become the codes that the PC's keyboard hands out. Keys
 * that type no text are translated by keyPressFor, while typed characters come from text events;
 * KeyInput takes both and holds the repeat. The tests build events by hand, feed them with
 * explicit times in microseconds to a machine on a test host, and read its keyboard empty to
 * compare. The window's own keys come back as a WindowKey instead.
 */
#include "host/sdl/key_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/common/named_keys.h"
#include "host/sdl/key_translation.h"
#include "pc/machine.h"
#include "support/test_host.h"

namespace {

using host::sdl::KeyInput;
using host::sdl::keyPressFor;
using host::sdl::WindowKey;

// The keys of a US keyboard that the tests press (SDL's key map is not there before SDL starts).
SDL_Scancode scancodeOf(SDL_Keycode sym)
{
    // SDL numbers both the letters' keycodes and their scancodes from A to Z without gaps, so the
    // distance from A carries over: SDLK_c is 2 past SDLK_a and gives SDL_SCANCODE_C.
    if (sym >= SDLK_a && sym <= SDLK_z) {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (sym - SDLK_a));
    }
    switch (sym) {
    case SDLK_ESCAPE: return SDL_SCANCODE_ESCAPE;
    case SDLK_RETURN: return SDL_SCANCODE_RETURN;
    case SDLK_RIGHT: return SDL_SCANCODE_RIGHT;
    case SDLK_DOWN: return SDL_SCANCODE_DOWN;
    case SDLK_F10: return SDL_SCANCODE_F10;
    case SDLK_F12: return SDL_SCANCODE_F12;
    // Keys not listed share this scancode, so a test that must tell two keys apart by scancode
    // needs both in the list.
    default: return SDL_SCANCODE_UNKNOWN;
    }
}

SDL_Keysym keysym(SDL_Keycode sym, Uint16 mod = KMOD_NONE)
{
    SDL_Keysym key{};
    key.sym = sym;
    key.scancode = scancodeOf(sym);
    key.mod = mod;
    return key;
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false, Uint16 mod = KMOD_NONE)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym = keysym(sym, mod);
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

SDL_Event textEvent(const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event starts out zeroed and the last byte is never written, so the text stays terminated
    // even when it is cut short.
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return event;
}

// Every code the PC's keyboard holds, as getch reads them.
std::vector<int> drain(pc::Machine& machine)
{
    // A key without a character takes two reads, a 0 and then its scan code: Right comes out as 0,
    // 77.
    std::vector<int> codes;
    while (machine.keyboard().keyWaiting()) {
        codes.push_back(machine.keyboard().readCode());
    }
    return codes;
}

TEST(KeyTranslation, KeysThatTypeNoTextBecomeTheirDosCodes)
{
    // The named keys, by the table's numbers for SDL's keycodes.
    for (const host::NamedKey& named : host::namedKeys()) {
        // Zero is SDLK_UNKNOWN, so such an entry has no key to press here.
        if (named.sdlKey == 0) continue;
        const auto key = keyPressFor(keysym(named.sdlKey));
        ASSERT_TRUE(key.has_value()) << SDL_GetKeyName(named.sdlKey);
        EXPECT_EQ(key->code, named.press.code) << SDL_GetKeyName(named.sdlKey);
        EXPECT_EQ(key->scan, named.press.scan) << SDL_GetKeyName(named.sdlKey);
    }
    // Ctrl+letter, and the keypad's keys with Num Lock off (its Enter always).
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        uint8_t code;
        uint8_t scan;
    };
    // Ctrl and a letter give the letter's place in the alphabet, 1 for A and 26 for Z. Code 0
    // means that the scan code tells the key.
    const Case cases[] = {
        {SDLK_a, KMOD_LCTRL, 1, 0},       {SDLK_z, KMOD_RCTRL, 26, 0},        {SDLK_KP_ENTER, KMOD_NONE, 13, 0},
        {SDLK_KP_ENTER, KMOD_NUM, 13, 0}, {SDLK_KP_8, KMOD_NONE, 0, 72},      {SDLK_KP_2, KMOD_NONE, 0, 80},
        {SDLK_KP_4, KMOD_NONE, 0, 75},    {SDLK_KP_6, KMOD_NONE, 0, 77},      {SDLK_KP_7, KMOD_NONE, 0, 71},
        {SDLK_KP_1, KMOD_NONE, 0, 79},    {SDLK_KP_9, KMOD_NONE, 0, 73},      {SDLK_KP_3, KMOD_NONE, 0, 81},
        {SDLK_KP_0, KMOD_NONE, 0, 82},    {SDLK_KP_PERIOD, KMOD_NONE, 0, 83},
    };
    for (const Case& c : cases) {
        const auto key = keyPressFor(keysym(c.sym, c.mod));
        ASSERT_TRUE(key.has_value()) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(key->code, c.code) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(key->scan, c.scan) << SDL_GetKeyName(c.sym);
    }
    // Keys that type text come from text input; with Num Lock the keypad types digits.
    for (const SDL_Keycode sym : {SDLK_a, SDLK_1, SDLK_SPACE, SDLK_HASH, SDLK_LSHIFT, SDLK_KP_8, SDLK_KP_PERIOD}) {
        // Without Num Lock these two would be the Up and Delete keys and would give a press, as in
        // the cases above.
        const bool keypad = sym == SDLK_KP_8 || sym == SDLK_KP_PERIOD;
        EXPECT_FALSE(keyPressFor(keysym(sym, keypad ? KMOD_NUM : KMOD_NONE)).has_value()) << SDL_GetKeyName(sym);
    }
}

TEST(KeyInput, PressesAndTextReachTheKeyboardOnceAndTheDesktopsRepeatsAreDropped)
{
    tangleroo::testing::TestHost host;
    pc::Machine machine(host);
    KeyInput keys;
    keys.handle(keyEvent(SDL_KEYDOWN, SDLK_a), machine, 0);
    keys.handle(textEvent("a"), machine, 0);
    // The desktop's repeat sends a key event marked as a repeat and then a text event, which in
    // SDL has no such mark. KeyInput therefore has to drop the second "a" by what it remembers of
    // the key.
    keys.handle(keyEvent(SDL_KEYDOWN, SDLK_a, true), machine, 30000);
    keys.handle(textEvent("a"), machine, 30000);
    keys.handle(keyEvent(SDL_KEYUP, SDLK_a), machine, 40000);
    keys.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), machine, 50000);
    keys.handle(keyEvent(SDL_KEYUP, SDLK_ESCAPE), machine, 60000);
    keys.handle(keyEvent(SDL_KEYDOWN, SDLK_RIGHT), machine, 70000);
    keys.handle(keyEvent(SDL_KEYUP, SDLK_RIGHT), machine, 80000);
    // The A press adds nothing itself; its one code comes from the text. deliverRepeats is not
    // called, so no repeat of the PC's own is mixed in.
    EXPECT_EQ(drain(machine), (std::vector<int>{'a', 27, 0, 77}));
}

// The repeat itself is host::HeldKeyRepeat's; here, which key holds it.
TEST(KeyInput, TextRepeatsUntilTheKeyThatTypedItComesUp)
{
    tangleroo::testing::TestHost host;
    pc::Machine machine(host);
    KeyInput keys;
    keys.handle(keyEvent(SDL_KEYDOWN, SDLK_b), machine, 1000000);
    keys.handle(textEvent("b"), machine, 1000000);
    EXPECT_EQ(keys.nextRepeatUs(), 1000000 + pc::Typematic::kDelayUs);
    // The repeat is delivered at the very microsecond it falls due, and exactly one more 'b' must
    // come.
    keys.deliverRepeats(machine, 1000000 + pc::Typematic::kDelayUs);
    EXPECT_EQ(drain(machine), (std::vector<int>{'b', 'b'}));
    // A was not the key that typed the text, so its coming up must leave B's repeat running.
    keys.handle(keyEvent(SDL_KEYUP, SDLK_a), machine, 1600000);
    EXPECT_TRUE(keys.nextRepeatUs().has_value());
    keys.handle(keyEvent(SDL_KEYUP, SDLK_b), machine, 1600000);
    EXPECT_FALSE(keys.nextRepeatUs().has_value());
    // Losing the keyboard ends a repeat too.
    keys.handle(keyEvent(SDL_KEYDOWN, SDLK_DOWN), machine, 2000000);
    // No key-up follows for Down, so the repeat has to end here without one.
    keys.releaseAll();
    EXPECT_FALSE(keys.nextRepeatUs().has_value());
}

TEST(KeyInput, TheWindowsOwnKeysDoNotReachThePc)
{
    tangleroo::testing::TestHost host;
    pc::Machine machine(host);
    KeyInput keys;
    EXPECT_EQ(keys.handle(keyEvent(SDL_KEYDOWN, SDLK_F12), machine, 0), WindowKey::Screenshot);
    // Holding F12 down must not take one screenshot after another.
    EXPECT_EQ(keys.handle(keyEvent(SDL_KEYDOWN, SDLK_F12, true), machine, 0), WindowKey::None);
    EXPECT_EQ(keys.handle(keyEvent(SDL_KEYDOWN, SDLK_RETURN, false, KMOD_LALT), machine, 0),
              WindowKey::ToggleFullscreen);
    EXPECT_EQ(keys.handle(keyEvent(SDL_KEYDOWN, SDLK_F10, false, KMOD_LCTRL), machine, 0), WindowKey::ReleasePointer);
    // Alt+Return and Ctrl+F10 must leave neither a code nor a repeat behind, although Return by
    // itself is a key for the PC.
    EXPECT_TRUE(drain(machine).empty());
    EXPECT_FALSE(keys.nextRepeatUs().has_value());
}

}  // namespace
