// Where the window host's PC takes its input from: the desktop (its keys, pointer and game
// pads) in play, the journal player while a recording is watched. The window's events go to
// the source in play and in a replay alike; the source takes what is its own to the PC and
// names the window's keys it saw, which the host acts on either way.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "host/sdl/key_input.h"
#include "pc/machine.h"

namespace host::sdl {

struct TakenEvent {
    WindowKey key = WindowKey::None;
    // The program must see the event's effect before the next event (a click).
    bool mustSee = false;
};

// How the program's wait for input passes: up to PC time `untilUs` (kNever: until an event),
// ending at the first event of the window's, or, when the wait's end is known beforehand,
// through them.
struct IdleWait {
    static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
    uint64_t untilUs = kNever;
    bool endsAtEvent = true;
};

class InputSource {
public:
    virtual ~InputSource() = default;

    virtual TakenEvent take(const SDL_Event& event, pc::Machine& machine, uint64_t nowUs) = 0;
    // When `event`, next in the window's queue at PC time `nowUs`, must wait there: the PC time
    // from which it may be taken. The events behind it wait with it, so none overtakes it.
    virtual std::optional<uint64_t> heldUntilUs(const SDL_Event& event, uint64_t nowUs) const
    {
        static_cast<void>(event);
        static_cast<void>(nowUs);
        return std::nullopt;
    }
    // While the mouse's buttons must stand as they are at PC time `nowUs`: until when.
    virtual std::optional<uint64_t> buttonsSteadyUntilUs(uint64_t nowUs) const
    {
        static_cast<void>(nowUs);
        return std::nullopt;
    }
    // Each time the window's events are taken (at deadlines and input reads), before and
    // after them.
    virtual void beforeEvents(pc::Machine& machine, uint64_t nowUs) = 0;
    virtual void afterEvents(pc::Machine& machine, uint64_t nowUs) = 0;
    // The next deadline, given that the host's own is `hostUs`.
    virtual uint64_t deadline(uint64_t nowUs, uint64_t hostUs) const = 0;

    // A wait for input from `nowUs`; `stepUs`: how often input that moves with time (a pad's
    // tilted stick) must be let move.
    virtual IdleWait idleWait(uint64_t nowUs, uint64_t stepUs) const = 0;
    // The wait that began at `nowUs` ended at `atUs`: where PC time goes on.
    virtual uint64_t resume(pc::Machine& machine, uint64_t nowUs, uint64_t atUs) = 0;

    // Running as fast as it can, unseen and unheard (a replay before its mark).
    virtual bool catchingUp(uint64_t nowUs) const = 0;
    // Whether a click now would only take the pointer back for a game, pressing nothing.
    virtual bool clickTakesPointer() const { return false; }
};

}  // namespace host::sdl
