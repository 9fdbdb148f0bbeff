#include "host/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>

#include "host/common/key_wait_hint.h"
#include "host/common/local_time.h"
#include "host/sdl/desktop_input.h"
#include "host/sdl/replay_input.h"
#include "pc/machine.h"

namespace host::sdl {

namespace {

// The longest single wait for the window's events; a longer wait takes several.
constexpr int64_t kLongestEventWaitMs = 1000;

bool isAway(const SDL_Event& event)
{
    return event.type == SDL_WINDOWEVENT &&
           (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED);
}

}  // namespace

SdlHost::SdlHost(const Options& options, std::unique_ptr<Window> window, std::ostream& log, RememberSetting remember,
                 int64_t openedAtNs)
    : log_(log),
      pause_(options.pauseWhenInactive),
      window_(std::move(window)),
      schedule_(clock_, RealTimeSchedule::kMaxStartLagUs),
      anchorNs_(openedAtNs),
      windowKeys_(options, *window_, log, std::move(remember),
                  [this](MessageSubject subject, std::string text) { tell(subject, std::move(text)); }),
      input_(std::make_unique<DesktopInput>(options, *window_)),
      epochSeconds_(host::localEpochSeconds()),
      replaySpeed_(options.replaySpeed)
{
    schedule_.setRefreshHz(window_->refreshHz());
    if (options.fullscreen && !window_->fullscreen()) {
        tell(MessageSubject::FullScreen, "The desktop did not give the window full screen");
    }
}

SdlHost::~SdlHost() = default;

std::unique_ptr<SdlHost> SdlHost::open(const Options& options, std::ostream& log, RememberSetting remember)
{
    const int64_t openedAtNs = SteadyClock::steadyNs();
    std::unique_ptr<Window> window = Window::open(options, log);
    if (!window) {
        return nullptr;
    }
    return std::unique_ptr<SdlHost>(new SdlHost(options, std::move(window), log, std::move(remember), openedAtNs));
}

void SdlHost::keepJournal(pc::Recorder& recorder, GameState gameState)
{
    windowKeys_.keepJournal(recorder, std::move(gameState));
}

void SdlHost::replay(pc::JournalPlayer& player)
{
    input_ = std::make_unique<ReplayInput>(player);
    epochSeconds_ = player.header().epochSeconds;
    schedule_.setSpeed(replaySpeed_);
}

void SdlHost::tell(MessageSubject subject, std::string text) { messages_.post(subject, std::move(text), nowMs()); }

void SdlHost::tellScoreAnswer(const std::string& text)
{
    log_ << "tangleroo: " << text << "\n";
    tell(MessageSubject::Scores, text);
}

void SdlHost::present(const pc::Machine& machine)
{
    pc::presentedPicture(machine, presented_);
    OverlayText text{pause_.paused() ? kWindowPausedText : std::string_view(), standing_};
    if (text.bottom.empty()) text.bottom = messages_.shown(nowMs());
    if (text.bottom.empty() && keyWaitHintShown(machine, machine.nowUs())) text.bottom = kWindowKeyWaitHint;
    window_->present(presented_, text);
}

void SdlHost::openSound()
{
    soundTried_ = true;
    // The sound follows PC time only at its own speed.
    if (schedule_.speed() != 1.0) return;
    audio_ = AudioOutput::open(schedule_, log_, audioProbe_);
    if (audio_) windowKeys_.soundOpened(*audio_);
}

bool SdlHost::handle(const SDL_Event& event, pc::Machine& machine, uint64_t nowUs)
{
    if (event.type == SDL_QUIT) leave();
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: window_->sizeChanged(); break;
        case SDL_WINDOWEVENT_RESIZED: windowKeys_.resized(); break;
        case SDL_WINDOWEVENT_EXPOSED: window_->exposed(); break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: schedule_.setRefreshHz(window_->refreshHz()); break;
        default: break;
        }
    }
    tellPad(event);
    const TakenEvent taken = input_->take(event, machine, nowUs);
    if (taken.key == WindowKey::EndReplay) leave();
    windowKeys_.press(taken.key, machine);
    if (isAway(event)) {
        pauseWhileAway(machine, nowUs);
        return true;
    }
    return taken.mustSee;
}

void SdlHost::handleWaiting(pc::Machine& machine, uint64_t nowUs)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (handle(event, machine, nowUs)) {
            return;
        }
    }
}

bool SdlHost::waitForEvents(uint64_t untilUs)
{
    for (;;) {
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
        // SDL can only block on the events of a window that is shown; for a hidden one it
        // would poll every millisecond, so then the host sleeps to the end instead.
        if ((SDL_GetWindowFlags(window_->handle()) & SDL_WINDOW_HIDDEN) != 0) {
            schedule_.waitFor(untilUs);
            return false;
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
            std::chrono::nanoseconds(schedule_.dueNs(untilUs) - clock_.nowNs()));
        if (wait.count() <= 0) return false;
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<int64_t>(wait.count(), kLongestEventWaitMs))) !=
            0) {
            return true;
        }
    }
}

uint64_t SdlHost::sync(pc::Machine& machine, uint64_t nowUs)
{
    if (anchorNs_) {
        schedule_.start(*anchorNs_, nowUs);
        anchorNs_.reset();
    }
    const bool hurrying = input_->catchingUp(nowUs);
    if (!hurrying) schedule_.waitFor(nowUs);
    input_->beforeEvents(machine, nowUs);
    handleWaiting(machine, nowUs);
    input_->afterEvents(machine, nowUs);
    if (submission_ != nullptr) submission_->atDeadline(machine);

    if (schedule_.presentDue(nowUs) && !hurrying) {
        present(machine);
        schedule_.presented(nowUs);
        if (!soundTried_ && !windowKeys_.muted()) openSound();
    }
    return input_->deadline(nowUs, hurrying ? nowUs + schedule_.presentPeriodUs() : schedule_.nextPresentUs());
}

uint64_t SdlHost::idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs)
{
    const IdleWait wait = input_->idleWait(nowUs, deadlineUs);
    uint64_t atUs = wait.untilUs;
    if (!input_->catchingUp(nowUs)) {
        // A wait whose end is known beforehand sees no change: the picture shown now stays right.
        if (!wait.endsAtEvent) present(machine);
        while (waitForEvents(wait.untilUs)) {
            if (wait.endsAtEvent) {
                atUs = std::clamp(schedule_.pcNow(), nowUs, wait.untilUs);
                handleWaiting(machine, atUs);
                break;
            }
            handleWaiting(machine, nowUs);
        }
    }
    return input_->resume(machine, nowUs, atUs);
}

void SdlHost::speakerChanged(uint64_t timeUs, const pc::SpeakerState& state)
{
    if (audio_) {
        audio_->speakerChanged(timeUs, state);
    }
}

}  // namespace host::sdl
