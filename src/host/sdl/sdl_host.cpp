#include "host/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

#include "host/common/key_wait_hint.h"
#include "host/common/local_time.h"
#include "host/sdl/desktop_input.h"
#include "host/sdl/replay_input.h"
#include "pc/machine.h"

namespace host::sdl {

namespace {

// The longest single wait for the window's events; a longer wait takes several.
constexpr int64_t kLongestEventWaitNs = 1000000000;
// How long after the desktop's input was last looked at an input read looks again.
constexpr int64_t kInputLookedAgainNs = 1000000;
// How long the host may go without SDL's whole event pump while the display sends nothing.
constexpr int64_t kWholePumpEveryNs = 100000000;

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
      connection_(window_->handle()),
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

void SdlHost::wakeForScoreAnswers() const
{
    SDL_Event event{};
    event.type = scoreAnswersEvent_;
    // A full queue wakes the host by itself; the answers then go at the next deadline.
    SDL_PushEvent(&event);
}

void SdlHost::takeScoreAnswers(const SDL_Event& event)
{
    if (event.type == scoreAnswersEvent_ && submission_ != nullptr) submission_->handOnAnswers();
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
    takeScoreAnswers(event);
    eventsSincePresent_ = true;
    const TakenEvent taken = input_->take(event, machine, nowUs);
    if (taken.key == WindowKey::EndReplay) leave();
    windowKeys_.press(taken.key, machine);
    if (isAway(event)) {
        pauseWhileAway(machine, nowUs);
        return true;
    }
    return taken.mustSee;
}

std::optional<uint64_t> SdlHost::nextEventHeldUntilUs(uint64_t nowUs) const
{
    SDL_Event event;
    if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return std::nullopt;
    return input_->heldUntilUs(event, nowUs);
}

void SdlHost::pumpEvents()
{
    const int64_t nowNs = clock_.nowNs();
    if (connection_.serves() && connection_.quiet() && nowNs - wholePumpNs_ < kWholePumpEveryNs) return;
    SDL_PumpEvents();
    wholePumpNs_ = nowNs;
}

bool SdlHost::handleWaiting(pc::Machine& machine, uint64_t nowUs)
{
    SDL_Event event;
    bool handled = false;
    for (;;) {
        pumpEvents();
        if (nextEventHeldUntilUs(nowUs)) return handled;
        if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return handled;
        handled = true;
        if (handle(event, machine, nowUs)) return handled;
    }
}

bool SdlHost::takeInput(pc::Machine& machine, uint64_t nowUs)
{
    // The pointer maps the window onto the picture last shown: a new video mode is shown at
    // once, so that the pointer is not mapped onto the old one's size.
    if (presentedMode_ != machine.video().mode()) present(machine);
    inputLookedNs_ = clock_.nowNs();
    input_->beforeEvents(machine, nowUs);
    const bool handled = handleWaiting(machine, nowUs);
    input_->afterEvents(machine, nowUs);
    return handled;
}

bool SdlHost::waitForEvents(int64_t untilNs)
{
    for (;;) {
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
        const int64_t nowNs = clock_.nowNs();
        if (untilNs <= nowNs) return false;
        const int64_t waitNs = std::min(untilNs - nowNs, kLongestEventWaitNs);
        // SDL can only block on the events of a window that is shown; for a hidden one it
        // would poll every millisecond, so then the host sleeps instead.
        if ((SDL_GetWindowFlags(window_->handle()) & SDL_WINDOW_HIDDEN) != 0) {
            clock_.sleepUntilNs(nowNs + waitNs);
            continue;
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::chrono::nanoseconds(waitNs));
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(wait.count())) != 0) return true;
    }
}

int64_t SdlHost::dueNs(uint64_t pcUs) const
{
    return pcUs == IdleWait::kNever ? std::numeric_limits<int64_t>::max() : schedule_.dueNs(pcUs);
}

bool SdlHost::inputWaiting(uint64_t nowUs) const
{
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE && !nextEventHeldUntilUs(nowUs);
}

bool SdlHost::sleepUntilEvent(int64_t untilNs)
{
    // Events that wait already (one held back in the queue) would end the wait at once, and
    // SDL can only block on the events of a window that is shown. On X11 the wait is on the
    // display's connection; SDL's waits in whole milliseconds, and the rest is slept on the
    // clock, so that the wake-up comes on time.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) != SDL_TRUE &&
        (SDL_GetWindowFlags(window_->handle()) & SDL_WINDOW_HIDDEN) == 0) {
        const int64_t waitNs = std::min(untilNs - clock_.nowNs(), kLongestEventWaitNs);
        const bool onConnection = connection_.serves();
        if (onConnection ? waitNs > 0 : waitNs >= 1000000) {
            const bool came = onConnection ? connection_.sleepUntilNs(clock_.nowNs() + waitNs, clock_)
                                           : SDL_WaitEventTimeout(nullptr, static_cast<int>(waitNs / 1000000)) != 0;
            if (came) return true;
            // The desktop's input was looked at all along: a read just after need not again.
            inputLookedNs_ = clock_.nowNs();
        }
    }
    clock_.sleepUntilNs(untilNs);
    return false;
}

void SdlHost::present(const pc::Machine& machine)
{
    presentedAtUs_ = machine.nowUs();
    presentedMode_ = machine.video().mode();
    eventsSincePresent_ = false;
    pc::presentedPicture(machine, presented_);
    OverlayText text{pause_.paused() ? kWindowPausedText : std::string_view(), standing_};
    if (text.bottom.empty()) text.bottom = messages_.shown(nowMs());
    if (text.bottom.empty() && keyWaitHintShown(machine, machine.nowUs())) text.bottom = kWindowKeyWaitHint;
    const int64_t atMs = nowMs();
    const std::optional<int64_t> change = messages_.msUntilChange(atMs);
    messageChangeAtMs_ = change ? std::optional<int64_t>(atMs + *change) : std::nullopt;
    hintShown_ = keyWaitHintShown(machine, machine.nowUs());
    if (window_->present(presented_, text)) schedule_.presented();
    if (!soundTried_ && !windowKeys_.muted()) openSound();
}

bool SdlHost::mayHaveChanged(const pc::Machine& machine) const
{
    return presentedAtUs_ != machine.nowUs() || eventsSincePresent_ ||
           (messageChangeAtMs_ && nowMs() >= *messageChangeAtMs_) ||
           keyWaitHintShown(machine, machine.nowUs()) != hintShown_;
}

bool SdlHost::presentBeforeSleep(const pc::Machine& machine, int64_t untilNs, bool untilInput)
{
    if (!mayHaveChanged(machine)) return true;
    if (schedule_.presentAllowed()) {
        present(machine);
    } else if (schedule_.nextPresentNs() < untilNs) {
        if (untilInput && sleepUntilEvent(schedule_.nextPresentNs())) return false;
        clock_.sleepUntilNs(schedule_.nextPresentNs());
        present(machine);
    }
    return true;
}

bool SdlHost::keepPace(pc::Machine& machine, uint64_t nowUs, bool atRead)
{
    if (nowUs < goOnUntilUs_) return false;
    if (schedule_.farAhead(nowUs)) {
        // Only the sleep of a read ends at input: the program could not see it before then.
        if (!atRead) {
            presentBeforeSleep(machine, schedule_.dueNs(nowUs), false);
            schedule_.waitFor(nowUs);
            return false;
        }
        // What came while the PC ran is looked at first: the frame that reads it should have
        // the next present, not the picture before it.
        pumpEvents();
        inputLookedNs_ = clock_.nowNs();
        const bool inputCame = inputUnread_ || inputWaiting(nowUs) ||
                               !presentBeforeSleep(machine, schedule_.dueNs(nowUs), true) ||
                               schedule_.waitFor(nowUs, [this](int64_t ns) { return sleepUntilEvent(ns); });
        if (!inputCame) return false;
        // The PC goes on at once to read it, for the lead's worth of PC time (the reads and the
        // drawing of a frame of play, as after a sleep to its end), once it is near enough to
        // real time.
        if (!schedule_.nearForInput(nowUs)) {
            presentBeforeSleep(machine, schedule_.nearForInputNs(nowUs), false);
            clock_.sleepUntilNs(schedule_.nearForInputNs(nowUs));
        }
        goOnUntilUs_ = nowUs + RealTimeSchedule::kLeadUs;
        return true;
    }
    if (schedule_.due(nowUs)) {
        // Behind real time (or just on it) the PC never sleeps: what it drew is shown at
        // the display's rate, wherever in a frame it is.
        schedule_.waitFor(nowUs);
        if (schedule_.presentAllowed()) present(machine);
    }
    return false;
}

uint64_t SdlHost::sync(pc::Machine& machine, uint64_t nowUs)
{
    if (anchorNs_) {
        schedule_.start(*anchorNs_);
        anchorNs_.reset();
    }
    if (schedule_.sleptThrough(nowUs)) return schedule_.sleptToUs();
    if (!input_->catchingUp(nowUs)) keepPace(machine, nowUs, false);
    // Input taken here at a read's own deadline is read there; at another, the program's next
    // read goes on to it at once.
    if (takeInput(machine, nowUs) && nowUs != takenForReadUs_) inputUnread_ = true;
    if (submission_ != nullptr) submission_->atDeadline(machine);
    return input_->deadline(nowUs, nowUs + schedule_.refreshUs());
}

uint64_t SdlHost::inputRead(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs)
{
    if (schedule_.sleptThrough(nowUs) || input_->catchingUp(nowUs)) return deadlineUs;
    const bool inputCame = keepPace(machine, nowUs, true);
    inputUnread_ = false;
    // The reads of a frame follow each other within microseconds of real time: the desktop
    // is asked again once it may have something new, or when input ended the sleep.
    const int64_t nowNs = clock_.nowNs();
    if (!inputCame && nowNs - inputLookedNs_ < kInputLookedAgainNs) return deadlineUs;
    inputLookedNs_ = nowNs;
    pumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) != SDL_TRUE) return deadlineUs;
    if (const auto held = nextEventHeldUntilUs(nowUs)) return std::min(deadlineUs, *held);
    // The events are taken at a deadline a microsecond on, inside the read's own time, where
    // a replay delivers them too: a read's result (and the PC's count of idle polls) then
    // comes out the same in the replay as it did here.
    takenForReadUs_ = nowUs + 1;
    return nowUs + 1;
}

uint64_t SdlHost::idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs)
{
    const IdleWait wait = input_->idleWait(nowUs, schedule_.refreshUs());
    if (input_->catchingUp(nowUs)) return input_->resume(machine, nowUs, wait.untilUs);
    // The program has not yet looked at what the desktop gave during its last read: the
    // wait ends at once, once.
    const std::optional<uint64_t> takenForRead = std::exchange(takenForReadUs_, std::nullopt);
    if (takenForRead && nowUs - *takenForRead < pc::Machine::kInputReadUs) return input_->resume(machine, nowUs, nowUs);
    // While a change of the buttons is kept back, the program polls on through the PC time it
    // waits for, a read's time at each wait: a menu then asks each of its click regions about
    // the buttons as they stand.
    if (const auto steady = input_->buttonsSteadyUntilUs(nowUs)) {
        return input_->resume(machine, nowUs, std::min(*steady, nowUs + pc::Machine::kInputReadUs));
    }
    // What the program did just before it waited may need the host's answer first (the
    // window takes the pointer when the arrow goes).
    input_->afterEvents(machine, nowUs);
    uint64_t untilUs = wait.untilUs;
    // Nothing but input changes what the program sees before the wait's end; in the text
    // modes the blink changes what it shows, so the wait ends there (a recorded wait cannot
    // end early, and shows the blink it began with).
    if (const auto blink = pc::nextBlinkUs(machine); blink && wait.endsAtEvent) untilUs = std::min(untilUs, *blink);
    // So do the lines over the picture: a message's time runs out, the hint at a key wait comes.
    if (wait.endsAtEvent) {
        if (messageChangeAtMs_) {
            const int64_t inMs = std::max<int64_t>(*messageChangeAtMs_ - nowMs(), 0);
            untilUs = std::min(untilUs, nowUs + static_cast<uint64_t>(inMs) * 1000 + 1000);
        }
        if (const auto hint = keyWaitHintDueUs(machine); hint && *hint > nowUs) untilUs = std::min(untilUs, *hint);
    }
    // The picture the program waits with is shown now, or once the display's refresh allows.
    bool eventCame = false;
    if (mayHaveChanged(machine)) {
        if (!schedule_.presentAllowed()) {
            eventCame = waitForEvents(std::min(schedule_.nextPresentNs(), dueNs(untilUs)));
        }
        if (!eventCame) present(machine);
    }
    uint64_t atUs = untilUs;
    while (eventCame || waitForEvents(dueNs(untilUs))) {
        eventCame = false;
        if (wait.endsAtEvent) {
            atUs = std::clamp(schedule_.pcNow(), nowUs, untilUs);
            takeInput(machine, atUs);
            break;
        }
        handleWaiting(machine, nowUs);
    }
    if (atUs > deadlineUs) schedule_.sleptTo(atUs);
    return input_->resume(machine, nowUs, atUs);
}

void SdlHost::speakerChanged(uint64_t timeUs, const pc::SpeakerState& state)
{
    if (audio_) {
        audio_->speakerChanged(timeUs, state);
    }
}

}  // namespace host::sdl
