// The keyboard of the desktop as the PC's keyboard: presses and text become PC keys, a held
// key repeats as the PC's typematic does (the desktop's own repeats are dropped, so the
// rate does not depend on the desktop's settings), and the window's own keys are picked out.
#pragma once

#include <SDL.h>

#include <optional>

#include "host/common/held_key_repeat.h"
#include "pc/machine.h"

namespace host::sdl {

enum class WindowKey {
    None,
    ToggleFullscreen,  // Alt+Enter
    ReleasePointer,    // Ctrl+F10
    Screenshot,        // F12
    VolumeDown,        // Ctrl+F7, or the keyboard's own volume key
    VolumeUp,          // Ctrl+F8, likewise
    Mute,              // Ctrl+F9, likewise: sound off and on
    ToggleRecording,   // Ctrl+F12
    EndReplay,         // Esc, while a recording is watched
};

class KeyInput {
public:
    // Takes a key or text event; returns a key meant for the window rather than the PC.
    WindowKey handle(const SDL_Event& event, pc::Machine& machine, uint64_t nowUs);
    // While a recording is watched the PC takes no keys: the window's own keys, and Esc.
    static WindowKey windowKeyOf(const SDL_Event& event);
    // Presses the repeats that are due by `nowUs`.
    void deliverRepeats(pc::Machine& machine, uint64_t nowUs) { held_.deliverRepeats(machine, nowUs); }
    std::optional<uint64_t> nextRepeatUs() const { return held_.nextRepeatUs(); }
    // The window lost the keyboard: nothing is held any more.
    void releaseAll() { held_.releaseAll(); }

private:
    HeldKeyRepeat held_;  // by the keys' scancodes
    // The key whose text is still to come, and whether the last press was the desktop's repeat.
    SDL_Scancode textScancode_ = SDL_SCANCODE_UNKNOWN;
    bool lastPressRepeated_ = false;
};

}  // namespace host::sdl
