#include "host/sdl/sdl_host.h"

#include <algorithm>
#include <cstdio>

#include "host/common/local_time.h"
#include "pc/machine.h"
#include "pc/screen_picture.h"

namespace host::sdl {

namespace {

constexpr int kMostRecordings = 9999;
// The longest single wait for the window's events; a longer recorded wait takes several.
constexpr int64_t kLongestEventWaitMs = 1000;

}  // namespace

SdlHost::SdlHost(const Options& options, std::unique_ptr<Window> window, std::ostream& log, RememberSetting remember,
                 int64_t openedAtNs)
    : options_(options),
      log_(log),
      window_(std::move(window)),
      pointer_(options.sensitivity, mouseButtons_),
      pads_(options.pad),
      epochSeconds_(host::localEpochSeconds()),
      refreshHz_(window_->refreshHz()),
      remember_(std::move(remember)),
      mute_(options.mute),
      volumePercent_(options.volumePercent),
      windowedSize_(window_->firstSize()),
      openedAtNs_(openedAtNs)
{
}

SdlHost::~SdlHost()
{
    // A drag of the window's edge resizes it many times over; only where it ended is kept.
    if (windowSizeChanged_) {
        Settings where;
        where.size = windowedSize_;
        remember("window", windowSettingValue(where));
    }
}

std::unique_ptr<SdlHost> SdlHost::open(const Options& options, std::ostream& log, RememberSetting remember)
{
    const int64_t openedAtNs = RealTime::steadyNs();
    std::unique_ptr<Window> window = Window::open(options, log);
    if (!window) {
        return nullptr;
    }
    return std::unique_ptr<SdlHost>(new SdlHost(options, std::move(window), log, std::move(remember), openedAtNs));
}

void SdlHost::remember(std::string_view key, std::string_view value) const
{
    if (remember_) remember_(key, value);
}

void SdlHost::resized()
{
    if (window_->fullscreen()) return;
    const WindowSize size = window_->windowedSize();
    if (size == windowedSize_) return;
    windowedSize_ = size;
    windowSizeChanged_ = true;
}

void SdlHost::applyVolume()
{
    if (!audio_) return;
    // Loudness follows the square of the level far better than the level itself.
    const float level = static_cast<float>(volumePercent_) / static_cast<float>(kLoudestVolume);
    audio_->setGain(mute_ ? 0.0f : level * level);
}

void SdlHost::changeVolume(int steps)
{
    constexpr int kStepPercent = 10;
    const int volume = std::clamp(volumePercent_ + steps * kStepPercent, 0, kLoudestVolume);
    if (volume == volumePercent_) return;
    volumePercent_ = volume;
    applyVolume();
    remember("volume", std::to_string(volumePercent_));
}

void SdlHost::keepJournal(pc::Recorder& recorder, GameState gameState)
{
    recorder_ = &recorder;
    gameState_ = std::move(gameState);
}

void SdlHost::replay(pc::JournalPlayer& player)
{
    player_ = &player;
    epochSeconds_ = player.header().epochSeconds;
    realTime_.setSpeed(options_.replaySpeed);
}

bool SdlHost::catchingUp(uint64_t nowUs) const
{
    return player_ != nullptr && player_->markUs() && nowUs < *player_->markUs();
}

void SdlHost::toggleRecording(pc::Machine& machine)
{
    if (recorder_ == nullptr) return;
    std::string error;
    using File = pc::Recorder::File;
    if (recorder_->writingFile(File::RecordKey)) {
        if (recorder_->stopFile(File::RecordKey, machine, gameState_ ? gameState_() : std::string("{}"), error)) {
            log_ << "tangleroo: recording saved\n";
        } else {
            log_ << "tangleroo: the recording could not be saved: " << error << "\n";
        }
        return;
    }
    for (int number = 1; number <= kMostRecordings; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "tangleroo-%04d.demo", number);
        if (recorder_->startFile(File::RecordKey, name, true, error)) {
            recorder_->mark();
            log_ << "tangleroo: recording to " << name << "\n";
            return;
        }
        if (!error.empty()) {
            log_ << "tangleroo: cannot record to " << name << ": " << error << "\n";
            return;
        }
    }
    log_ << "tangleroo: every name from tangleroo-0001.demo to tangleroo-9999.demo is taken\n";
}

void SdlHost::windowKey(WindowKey key, pc::Machine& machine)
{
    switch (key) {
    case WindowKey::ToggleFullscreen:
        remember("fullscreen", yesNo(window_->setFullscreen(!window_->fullscreen())));
        break;
    case WindowKey::ReleasePointer: pointer_.release(machine); break;
    case WindowKey::Screenshot: {
        const std::string name = window_->saveScreenshot(log_);
        if (!name.empty()) {
            log_ << "tangleroo: screenshot saved as " << name << "\n";
        }
        break;
    }
    case WindowKey::VolumeDown: changeVolume(-1); break;
    case WindowKey::VolumeUp: changeVolume(1); break;
    case WindowKey::Mute:
        mute_ = !mute_;
        applyVolume();
        remember("mute", yesNo(mute_));
        break;
    case WindowKey::ToggleRecording: toggleRecording(machine); break;
    case WindowKey::EndReplay: throw pc::ProgramExit{0};
    case WindowKey::None: break;
    }
}

bool SdlHost::handleReplay(const SDL_Event& event, pc::Machine& machine)
{
    switch (event.type) {
    case SDL_QUIT: throw pc::ProgramExit{0};
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: window_->sizeChanged(); break;
        case SDL_WINDOWEVENT_EXPOSED: window_->exposed(); break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: refreshHz_ = window_->refreshHz(); break;
        default: break;
        }
        return false;
    case SDL_KEYDOWN: windowKey(KeyInput::windowKeyOf(event), machine); return false;
    default: return false;
    }
}

uint64_t SdlHost::presentPeriodUs() const { return 1000000 / static_cast<uint64_t>(refreshHz_); }

void SdlHost::present(const pc::Machine& machine)
{
    pc::presentedPicture(machine, presented_);
    window_->present(presented_);
}

bool SdlHost::handle(const SDL_Event& event, pc::Machine& machine, uint64_t nowUs)
{
    if (player_ != nullptr) return handleReplay(event, machine);
    switch (event.type) {
    case SDL_QUIT: throw pc::ProgramExit{0};
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: window_->sizeChanged(); break;
        case SDL_WINDOWEVENT_RESIZED: resized(); break;
        case SDL_WINDOWEVENT_EXPOSED: window_->exposed(); break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: refreshHz_ = window_->refreshHz(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            pointer_.focusChanged(machine, true);
            pads_.focusChanged(machine, mouseButtons_, true, nowUs);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pointer_.focusChanged(machine, false);
            pads_.focusChanged(machine, mouseButtons_, false, nowUs);
            keys_.releaseAll();
            break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: windowKey(keys_.handle(event, machine, nowUs), machine); break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return pointer_.handle(event, machine, window_->geometry());
    default:
        if (GamepadInput::isControllerEvent(event)) {
            return pads_.handle(event, machine, mouseButtons_, nowUs);
        }
        break;
    }
    return false;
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

uint64_t SdlHost::sync(pc::Machine& machine, uint64_t nowUs)
{
    if (!started_) {
        started_ = true;
        realTime_.start(openedAtNs_);
        nextPresentUs_ = nowUs;
    }
    const bool hurrying = catchingUp(nowUs);
    if (!hurrying) realTime_.waitFor(nowUs);
    if (player_ == nullptr) pads_.advanceTo(machine, nowUs);
    handleWaiting(machine, nowUs);
    if (player_ != nullptr) {
        player_->sync(machine, nowUs);
    } else {
        keys_.deliverRepeats(machine, nowUs);
        pointer_.update(machine, window_->handle(), window_->geometry());
    }

    if (nowUs >= nextPresentUs_ && !hurrying) {
        present(machine);
        nextPresentUs_ += presentPeriodUs();
        if (nextPresentUs_ <= nowUs) {
            nextPresentUs_ = nowUs + presentPeriodUs();
        }
        if (!audioTried_ && !mute_) {
            audioTried_ = true;
            // The sound follows PC time only at its own speed.
            if (player_ == nullptr || options_.replaySpeed == 1.0) {
                audio_ = AudioOutput::open(realTime_, log_);
                applyVolume();
            }
        }
    }
    uint64_t deadline = nextPresentUs_;
    if (hurrying) deadline = nowUs + presentPeriodUs();
    if (player_ != nullptr) return player_->deadline(nowUs, deadline);
    if (const auto repeat = keys_.nextRepeatUs(); repeat && *repeat > nowUs) {
        deadline = std::min(deadline, *repeat);
    }
    return deadline;
}

uint64_t SdlHost::idleInReplay(pc::Machine& machine, uint64_t nowUs)
{
    const uint64_t resume = player_->idleEndUs(nowUs);
    if (!catchingUp(nowUs)) {
        // Nothing changes while the program waits: the picture shown now stays right.
        present(machine);
        for (;;) {
            handleWaiting(machine, nowUs);
            const auto wait =
                std::chrono::ceil<std::chrono::milliseconds>(realTime_.dueAt(resume) - RealTime::Clock::now());
            if (wait.count() <= 0) break;
            if ((SDL_GetWindowFlags(window_->handle()) & SDL_WINDOW_HIDDEN) != 0) {
                realTime_.waitFor(resume);
                break;
            }
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<int64_t>(wait.count(), kLongestEventWaitMs)));
        }
    }
    return player_->idle(machine, nowUs);
}

uint64_t SdlHost::idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs)
{
    if (player_ != nullptr) return idleInReplay(machine, nowUs);
    uint64_t until = deadlineUs;
    if (const auto repeat = keys_.nextRepeatUs(); repeat) {
        until = std::clamp(*repeat, nowUs, deadlineUs);
    }
    const auto resume = [&](uint64_t atUs) {
        keys_.deliverRepeats(machine, atUs);
        return atUs;
    };
    const auto eventTime = [&] { return std::clamp(realTime_.pcNow(), nowUs, until); };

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
    const uint64_t atUs = eventTime();
    handleWaiting(machine, atUs);
    return resume(atUs);
}

void SdlHost::speakerChanged(uint64_t timeUs, const pc::SpeakerState& state)
{
    if (audio_) {
        audio_->speakerChanged(timeUs, state);
    }
}

}  // namespace host::sdl
