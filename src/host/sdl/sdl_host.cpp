#include "host/sdl/sdl_host.h"

#include <algorithm>

#include "host/common/local_time.h"
#include "pc/machine.h"
#include "pc/screen_picture.h"

namespace host::sdl {

SdlHost::SdlHost(const Options& options, std::unique_ptr<Window> window, std::ostream& log)
    : options_(options),
      log_(log),
      window_(std::move(window)),
      pointer_(options.sensitivity),
      epochSeconds_(host::localEpochSeconds()),
      refreshHz_(window_->refreshHz())
{
}

std::unique_ptr<SdlHost> SdlHost::open(const Options& options, std::ostream& log)
{
    std::unique_ptr<Window> window = Window::open(options, log);
    if (!window) {
        return nullptr;
    }
    return std::unique_ptr<SdlHost>(new SdlHost(options, std::move(window), log));
}

uint64_t SdlHost::presentPeriod_us() const { return 1000000 / static_cast<uint64_t>(refreshHz_); }

void SdlHost::present(const pc::Machine& machine)
{
    pc::Picture picture = pc::visiblePicture(machine);
    pc::composeMouseCursor(machine, picture);
    window_->present(picture);
}

bool SdlHost::handle(const SDL_Event& event, pc::Machine& machine, uint64_t now_us)
{
    switch (event.type) {
    case SDL_QUIT: throw pc::ProgramExit{0};
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: window_->sizeChanged(); break;
        case SDL_WINDOWEVENT_EXPOSED: window_->exposed(); break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: refreshHz_ = window_->refreshHz(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: pointer_.focusChanged(machine, true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pointer_.focusChanged(machine, false);
            keys_.releaseAll();
            break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        switch (keys_.handle(event, machine, now_us)) {
        case WindowKey::ToggleFullscreen: window_->toggleFullscreen(); break;
        case WindowKey::ReleasePointer: pointer_.release(machine); break;
        case WindowKey::Screenshot: {
            const std::string name = window_->saveScreenshot(log_);
            if (!name.empty()) {
                log_ << "tangleroo: screenshot saved as " << name << "\n";
            }
            break;
        }
        case WindowKey::None: break;
        }
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return pointer_.handle(event, machine, window_->geometry());
    default: break;
    }
    return false;
}

void SdlHost::handleWaiting(pc::Machine& machine, uint64_t now_us)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (handle(event, machine, now_us)) {
            return;
        }
    }
}

uint64_t SdlHost::sync(pc::Machine& machine, uint64_t now_us)
{
    if (!started_) {
        started_ = true;
        realTime_.start();
        nextPresent_us_ = now_us;
    }
    realTime_.waitFor(now_us);
    handleWaiting(machine, now_us);
    keys_.deliverRepeats(machine, now_us);
    pointer_.update(machine, window_->handle(), window_->geometry());

    if (now_us >= nextPresent_us_) {
        present(machine);
        nextPresent_us_ += presentPeriod_us();
        if (nextPresent_us_ <= now_us) {
            nextPresent_us_ = now_us + presentPeriod_us();
        }
        if (!audioTried_) {
            audioTried_ = true;
            if (!options_.mute) {
                audio_ = AudioOutput::open(realTime_, log_);
            }
        }
    }
    uint64_t deadline = nextPresent_us_;
    if (const auto repeat = keys_.nextRepeatUs(); repeat && *repeat > now_us) {
        deadline = std::min(deadline, *repeat);
    }
    return deadline;
}

uint64_t SdlHost::idle(pc::Machine& machine, uint64_t now_us, uint64_t deadline_us)
{
    uint64_t until = deadline_us;
    if (const auto repeat = keys_.nextRepeatUs(); repeat) {
        until = std::clamp(*repeat, now_us, deadline_us);
    }
    const auto resume = [&](uint64_t at_us) {
        keys_.deliverRepeats(machine, at_us);
        return at_us;
    };
    const auto eventTime = [&] { return std::clamp(realTime_.pcNow(), now_us, until); };

    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE) {
        // SDL can only block on the events of a window that is shown; for a hidden one it
        // would poll every millisecond, so then the host sleeps to the deadline instead.
        if ((SDL_GetWindowFlags(window_->handle()) & SDL_WINDOW_HIDDEN) != 0) {
            realTime_.waitFor(until);
            return resume(until);
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(realTime_.dueAt(until) - RealTime::Clock::now());
        if (wait.count() <= 0 || SDL_WaitEventTimeout(nullptr, static_cast<int>(wait.count())) == 0) {
            return resume(until);
        }
    }
    const uint64_t at_us = eventTime();
    handleWaiting(machine, at_us);
    return resume(at_us);
}

void SdlHost::speakerChanged(uint64_t time_us, const SpeakerState& state)
{
    if (audio_) {
        audio_->speakerChanged(time_us, state);
    }
}

}  // namespace host::sdl
