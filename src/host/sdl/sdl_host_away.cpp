// The window host's own lines and waits outside the PC's run: the pause while the player is
// away, the end of a replay, and what it tells the player of game pads and of the program's
// complaints (see sdl_host.h).
#include <algorithm>
#include <string>

#include "host/sdl/sdl_host.h"

namespace host::sdl {

namespace {

// The longest single wait for an event while the PC stands still; the message line's changes
// come sooner.
constexpr int64_t kLongestQuietWaitMs = 1000;

constexpr std::string_view kReplayEndedText = "The replay has ended: Esc or closing the window leaves";

}  // namespace

bool SdlHost::waitForEvent(SDL_Event& event)
{
    const int64_t waitMs =
        std::min(messages_.msUntilChange(nowMs()).value_or(kLongestQuietWaitMs), kLongestQuietWaitMs);
    return SDL_WaitEventTimeout(&event, static_cast<int>(std::max<int64_t>(waitMs, 1))) != 0;
}

void SdlHost::pauseWhileAway(pc::Machine& machine, uint64_t nowUs)
{
    if (!pause_.away()) return;
    windowKeys_.silence(true);
    // The click that brings the window back its focus is the one that ends the pause; SDL
    // would drop it otherwise, and the player would have to click twice.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    present(machine);
    while (pause_.paused()) {
        SDL_Event event;
        if (waitForEvent(event)) {
            switch (event.type) {
            case SDL_QUIT: leave();
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window_->sizeChanged();
                if (event.window.event == SDL_WINDOWEVENT_RESIZED) windowKeys_.resized();
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED) window_->exposed();
                input_->take(event, machine, nowUs);
                break;
            case SDL_MOUSEBUTTONDOWN:
                pause_.back();
                // The click that takes the pointer back for a game is the pointer's own, and
                // presses nothing; over a menu it would press a button, so it goes no further.
                if (input_->clickTakesPointer()) input_->take(event, machine, nowUs);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                tellPad(event);
                input_->take(event, machine, nowUs);
                break;
            default: takeScoreAnswers(event); break;
            }
        }
        present(machine);
    }
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "0");
    schedule_.resumeAt(nowUs);
    windowKeys_.silence(false);
}

void SdlHost::tellPad(const SDL_Event& event)
{
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        const char* name = SDL_GameControllerNameForIndex(event.cdevice.which);
        tell(MessageSubject::GamePad, std::string("Game pad connected: ") + (name != nullptr ? name : "unnamed"));
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which);
        const char* name = pad != nullptr ? SDL_GameControllerName(pad) : nullptr;
        tell(MessageSubject::GamePad, std::string("Game pad gone: ") + (name != nullptr ? name : "unnamed"));
    }
}

void SdlHost::leave()
{
    left_ = true;
    throw pc::ProgramExit{0};
}

void SdlHost::holdAfterReplay(const pc::Machine& machine)
{
    if (left_) return;
    standing_ = kReplayEndedText;
    log_ << "tangleroo: the replay has ended\n";
    present(machine);
    for (;;) {
        SDL_Event event;
        if (waitForEvent(event)) {
            if (event.type == SDL_QUIT) return;
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) return;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                window_->sizeChanged();
            }
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) window_->exposed();
        }
        present(machine);
    }
}

void SdlHost::programComplained(std::string_view text)
{
    tell(MessageSubject::Scores, std::string(text.substr(0, text.find_last_not_of("\n") + 1)));
}

}  // namespace host::sdl
