/*
 * Sorts the desktop's key and text events into keys for the window, which are returned to the
 * caller, and keys for the PC, which are pressed through held_ so that they can repeat. A press is
 * tested against the window's combinations first and only then translated for the PC. Characters
 * arrive in a text event after their press, so the press leaves its scancode and repeat flag
 * behind for that event to use.
 */
#include "host/sdl/key_input.h"

#include "host/common/text_input.h"
#include "host/sdl/key_translation.h"

namespace host::sdl {

namespace {

WindowKey volumeKey(const SDL_Keysym& key)
{
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    if (key.sym == SDLK_VOLUMEDOWN || (ctrl && key.sym == SDLK_F7)) return WindowKey::VolumeDown;
    if (key.sym == SDLK_VOLUMEUP || (ctrl && key.sym == SDLK_F8)) return WindowKey::VolumeUp;
    if (key.sym == SDLK_AUDIOMUTE || (ctrl && key.sym == SDLK_F9)) return WindowKey::Mute;
    return WindowKey::None;
}

}  // namespace

WindowKey KeyInput::handle(const SDL_Event& event, pc::Machine& machine, uint64_t nowUs)
{
    if (event.type == SDL_KEYUP) {
        held_.release(event.key.keysym.scancode);
        return WindowKey::None;
    }
    if (event.type == SDL_TEXTINPUT) {
        // Text has no repeat flag of its own, so the flag of the press before it decides.
        if (lastPressRepeated_) {
            return WindowKey::None;
        }
        const std::vector<uint8_t> codes = host::codePage437Codes(event.text.text);
        // One text event can carry several characters; all are pressed under the scancode of the
        // same key.
        for (const uint8_t code : codes) {
            held_.press(machine, pc::KeyPress{code, 0}, textScancode_, nowUs);
        }
        return WindowKey::None;
    }
    if (event.type != SDL_KEYDOWN) {
        return WindowKey::None;
    }

    const SDL_Keysym& key = event.key.keysym;
    // Both fields are set before any return below, so the text that follows never sees those of an
    // earlier key.
    lastPressRepeated_ = event.key.repeat != 0;
    textScancode_ = key.scancode;
    if (key.sym == SDLK_F12) {
        if (lastPressRepeated_) return WindowKey::None;
        return (key.mod & KMOD_CTRL) != 0 ? WindowKey::ToggleRecording : WindowKey::Screenshot;
    }
    // Tested before keyPressFor(), which ignores Alt and would take this for a plain Enter.
    if ((key.mod & KMOD_ALT) != 0 && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) {
        return lastPressRepeated_ ? WindowKey::None : WindowKey::ToggleFullscreen;
    }
    if ((key.mod & KMOD_CTRL) != 0 && key.sym == SDLK_F10) {
        return WindowKey::ReleasePointer;
    }
    if (const WindowKey volume = volumeKey(key); volume != WindowKey::None) {
        // Held, the volume keys step on as the desktop repeats them; mute toggles once.
        return volume == WindowKey::Mute && lastPressRepeated_ ? WindowKey::None : volume;
    }
    if (lastPressRepeated_) {
        return WindowKey::None;
    }
    if (const auto pcKey = keyPressFor(key)) {
        held_.press(machine, *pcKey, key.scancode, nowUs);
    }
    return WindowKey::None;
}

// Keeps no state and drops all repeats, so a held volume key moves one step here, where handle()
// goes on stepping.
WindowKey KeyInput::windowKeyOf(const SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return WindowKey::None;
    const SDL_Keysym& key = event.key.keysym;
    if (key.sym == SDLK_F12) return (key.mod & KMOD_CTRL) != 0 ? WindowKey::ToggleRecording : WindowKey::Screenshot;
    if ((key.mod & KMOD_ALT) != 0 && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) {
        return WindowKey::ToggleFullscreen;
    }
    if (key.sym == SDLK_ESCAPE) return WindowKey::EndReplay;
    return volumeKey(key);
}

}  // namespace host::sdl
