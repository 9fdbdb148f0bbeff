// The keyboard of the desktop as the PC's keyboard: presses and text become PC keys, a held
// key repeats as the PC's typematic does (the desktop's own repeats are dropped, so the
// rate does not depend on the desktop's settings), and the window's own keys are picked out.
#pragma once

#include <SDL.h>

#include <optional>

#include "pc/machine.h"
#include "pc/typematic.h"

namespace host::sdl {

enum class WindowKey {
    None,
    ToggleFullscreen,  // Alt+Enter
    ReleasePointer,    // Ctrl+F10
    Screenshot,        // F12
    VolumeDown,        // Ctrl+F7, or the keyboard's own volume key
    VolumeUp,          // Ctrl+F8, likewise
    Mute,              // Ctrl+F9, likewise: sound off and on
};

class KeyInput {
public:
    // Takes a key or text event; returns a key meant for the window rather than the PC.
    WindowKey handle(const SDL_Event& event, pc::Machine& machine, uint64_t nowUs);
    // Presses the repeats that are due by `nowUs`.
    void deliverRepeats(pc::Machine& machine, uint64_t nowUs);
    std::optional<uint64_t> nextRepeatUs() const { return typematic_.nextRepeatUs(); }
    // The window lost the keyboard: nothing is held any more.
    void releaseAll();

private:
    void press(pc::Machine& machine, pc::KeyPress key, SDL_Scancode scancode, uint64_t nowUs);

    pc::Typematic typematic_;
    SDL_Scancode heldScancode_ = SDL_SCANCODE_UNKNOWN;
    // The key whose text is still to come, and whether the last press was the desktop's repeat.
    SDL_Scancode textScancode_ = SDL_SCANCODE_UNKNOWN;
    bool lastPressRepeated_ = false;
};

}  // namespace host::sdl
