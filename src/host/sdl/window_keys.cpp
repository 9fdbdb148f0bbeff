#include "host/sdl/window_keys.h"

#include <algorithm>

#include "host/common/numbered_name.h"

namespace host::sdl {

WindowKeys::WindowKeys(const Options& options, Window& window, std::ostream& log, RememberSetting remember)
    : window_(window),
      log_(log),
      remember_(std::move(remember)),
      mute_(options.mute),
      volumePercent_(options.volumePercent),
      windowedSize_(window.firstSize())
{
}

WindowKeys::~WindowKeys()
{
    // A drag of the window's edge resizes it many times over; only where it ended is kept.
    if (windowSizeChanged_) {
        Settings where;
        where.size = windowedSize_;
        remember("window", windowSettingValue(where));
    }
}

void WindowKeys::remember(std::string_view key, std::string_view value) const
{
    if (remember_) remember_(key, value);
}

void WindowKeys::keepJournal(pc::Recorder& recorder, GameState gameState)
{
    recorder_ = &recorder;
    gameState_ = std::move(gameState);
}

void WindowKeys::soundOpened(AudioOutput& audio)
{
    audio_ = &audio;
    applyVolume();
}

void WindowKeys::resized()
{
    if (window_.fullscreen() || !window_.sizeIsReal()) return;
    const WindowSize size = window_.windowedSize();
    if (size == windowedSize_) return;
    windowedSize_ = size;
    windowSizeChanged_ = true;
}

void WindowKeys::applyVolume()
{
    if (audio_ == nullptr) return;
    // Loudness follows the square of the level far better than the level itself.
    const float level = static_cast<float>(volumePercent_) / static_cast<float>(kLoudestVolume);
    audio_->setGain(mute_ ? 0.0f : level * level);
}

void WindowKeys::changeVolume(int steps)
{
    constexpr int kStepPercent = 10;
    const int volume = std::clamp(volumePercent_ + steps * kStepPercent, 0, kLoudestVolume);
    if (volume == volumePercent_) return;
    volumePercent_ = volume;
    applyVolume();
    remember("volume", std::to_string(volumePercent_));
}

void WindowKeys::toggleFullscreen() { remember("fullscreen", yesNo(window_.setFullscreen(!window_.fullscreen()))); }

void WindowKeys::toggleRecording(pc::Machine& machine)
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
    const NumberedName named = claimNumberedName(".demo", [&](const std::string& name) {
        if (recorder_->startFile(File::RecordKey, name, true, error)) return NameClaim::Claimed;
        return error.empty() ? NameClaim::Taken : NameClaim::Failed;
    });
    switch (named.claim) {
    case NameClaim::Claimed:
        recorder_->mark();
        log_ << "tangleroo: recording to " << named.name << "\n";
        break;
    case NameClaim::Failed: log_ << "tangleroo: cannot record to " << named.name << ": " << error << "\n"; break;
    case NameClaim::Taken: log_ << "tangleroo: " << everyNumberedNameTaken(".demo") << "\n"; break;
    }
}

void WindowKeys::press(WindowKey key, pc::Machine& machine)
{
    switch (key) {
    case WindowKey::ToggleFullscreen: toggleFullscreen(); break;
    case WindowKey::Screenshot: {
        const std::string name = window_.saveScreenshot(pc::presentedPicture(machine), log_);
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
    case WindowKey::ReleasePointer:
    case WindowKey::EndReplay:
    case WindowKey::None: break;
    }
}

}  // namespace host::sdl
