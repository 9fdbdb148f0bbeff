// A recording watched in the window: the PC takes its input from the journal player alone,
// so the desktop's pointer, pads and keys do not reach it; the window's own keys still act,
// and Esc ends the replay. Each recorded wait for input lasts to the moment it ended, and
// until the recording's mark (where the record key was pressed) the run goes as fast as it
// can, unseen and unheard.
#pragma once

#include "host/sdl/input_source.h"
#include "pc/journal_player.h"

namespace host::sdl {

class ReplayInput final : public InputSource {
public:
    explicit ReplayInput(pc::JournalPlayer& player) : player_(player) {}

    TakenEvent take(const SDL_Event& event, pc::Machine&, uint64_t) override { return {KeyInput::windowKeyOf(event)}; }
    void beforeEvents(pc::Machine&, uint64_t) override {}
    void afterEvents(pc::Machine& machine, uint64_t nowUs) override { player_.sync(machine, nowUs); }
    uint64_t deadline(uint64_t nowUs, uint64_t hostUs) const override { return player_.deadline(nowUs, hostUs); }
    IdleWait idleWait(uint64_t nowUs, uint64_t) const override { return {player_.idleEndUs(nowUs), false}; }
    uint64_t resume(pc::Machine& machine, uint64_t nowUs, uint64_t) override { return player_.idle(machine, nowUs); }
    bool catchingUp(uint64_t nowUs) const override { return player_.markUs() && nowUs < *player_.markUs(); }

private:
    pc::JournalPlayer& player_;
};

}  // namespace host::sdl
