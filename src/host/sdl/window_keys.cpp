/*
 * Turns key presses and window resizes into changes of sound, full screen and files on disk.
 * press() picks the action; what the settings keep goes out through remember(), what the player
 * reads through tell(). Volume, mute and the host's silence are kept apart and joined into one
 * gain by applyVolume(). The sound output and the recorder arrive after construction, through
 * soundOpened() and keepJournal(): until then volume changes are only stored and the record key
 * does nothing. Sizes are gathered by resized() and reported once, by the destructor.
 */
#include "host/sdl/window_keys.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/common/numbered_name.h"

namespace host::sdl {

namespace {

// Makes `directory` (the current directory when empty) if need be; returns what went wrong.
std::string makeDirectory(const std::string& directory)
{
    if (directory.empty()) return {};
    // With an error code the call reports failure here instead of throwing. A directory that
    // already exists is no error, so the code is tested and not the call's result.
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    return error ? "cannot make " + directory + ": " + error.message() : std::string();
}

std::string inDirectory(const std::string& directory, const std::string& name)
{
    return directory.empty() ? name : (std::filesystem::path(directory) / name).string();
}

}  // namespace

WindowKeys::WindowKeys(const Options& options, Window& window, std::ostream& log, RememberSetting remember,
                       TellPlayer tell)
    : window_(window),
      log_(log),
      remember_(std::move(remember)),
      tell_(std::move(tell)),
      mute_(options.mute),
      volumePercent_(options.volumePercent),
      windowedSize_(window.firstSize())
{
}

WindowKeys::~WindowKeys()
{
    // A drag of the window's edge resizes it many times over; only where it ended is kept.
    if (windowSizeChanged_) {
        // The callback runs during destruction, so whatever it refers to must outlive this object.
        Settings where;
        where.size = windowedSize_;
        remember("window", windowSettingValue(where));
    }
}

void WindowKeys::remember(std::string_view key, std::string_view value) const
{
    if (remember_) remember_(key, value);
}

void WindowKeys::tell(MessageSubject subject, const std::string& text) const
{
    if (tell_) tell_(subject, text);
}

void WindowKeys::silence(bool silent)
{
    silent_ = silent;
    applyVolume();
}

void WindowKeys::keepJournal(pc::Recorder& recorder, GameState gameState)
{
    // Only the address is kept: the recorder must outlive every later press of the record key.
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
    // A full-screen size, or one the display does not really show, must not replace the windowed
    // size that is kept for the settings.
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
    // Half of kLoudestVolume gives level 0.5 and gain 0.25. Mute and silence leave volumePercent_
    // alone, so the old loudness returns when both are off.
    audio_->setGain(mute_ || silent_ ? 0.0f : level * level);
}

void WindowKeys::changeVolume(int steps)
{
    constexpr int kStepPercent = 10;
    // One step down from 5 gives -5, clamped to 0; a further step down changes nothing and so is
    // neither stored nor shown.
    const int volume = std::clamp(volumePercent_ + steps * kStepPercent, 0, kLoudestVolume);
    if (volume == volumePercent_) return;
    volumePercent_ = volume;
    applyVolume();
    remember("volume", std::to_string(volumePercent_));
    tell(MessageSubject::Volume, "Volume " + std::to_string(volumePercent_) + "%" + (mute_ ? " (sound off)" : ""));
}

void WindowKeys::toggleFullscreen()
{
    const bool asked = !window_.fullscreen();
    const bool now = window_.setFullscreen(asked);
    if (asked && !now) tell(MessageSubject::FullScreen, "The desktop did not give the window full screen");
    // What the window got is stored, not what was asked: a refused full screen is kept as off.
    remember("fullscreen", yesNo(now));
}

void WindowKeys::saveScreenshot(pc::Machine& machine)
{
    std::string error = makeDirectory(screenshotDirectory_);
    if (!error.empty()) {
        log_ << "tangleroo: no screenshot: " << error << "\n";
        tell(MessageSubject::Screenshot, "No screenshot: " + error);
        return;
    }
    const std::string name = window_.saveScreenshot(pc::presentedPicture(machine), screenshotDirectory_, log_, error);
    // Window::saveScreenshot has already logged the reason, so only the player is told here.
    if (name.empty()) {
        tell(MessageSubject::Screenshot, "No screenshot: " + error);
        return;
    }
    log_ << "tangleroo: screenshot saved as " << name << "\n";
    tell(MessageSubject::Screenshot, "Screenshot saved as " + name);
}

void WindowKeys::toggleRecording(pc::Machine& machine)
{
    if (recorder_ == nullptr) return;
    std::string error;
    using File = pc::Recorder::File;
    if (recorder_->writingFile(File::RecordKey)) {
        // Calling an empty std::function would throw, so without a game state the trailer gets an
        // empty JSON object.
        if (recorder_->stopFile(File::RecordKey, machine, gameState_ ? gameState_() : std::string("{}"), error)) {
            log_ << "tangleroo: recording saved\n";
            tell(MessageSubject::Recording, "Recording saved as " + recordingName_);
        } else {
            log_ << "tangleroo: the recording could not be saved: " << error << "\n";
            tell(MessageSubject::Recording, "The recording could not be saved: " + error);
        }
        return;
    }
    if (error = makeDirectory(recordingDirectory_); !error.empty()) {
        log_ << "tangleroo: cannot record: " << error << "\n";
        tell(MessageSubject::Recording, "Cannot record: " + error);
        return;
    }
    // Declared outside the lambda so that the last name tried is still known for the messages
    // below.
    std::string path;
    const NumberedName named = claimNumberedName(".demo", [&](const std::string& name) {
        path = inDirectory(recordingDirectory_, name);
        if (recorder_->startFile(File::RecordKey, path, true, error)) return NameClaim::Claimed;
        // A refusal with no error text means the name is in use; with text it is a real failure.
        // This relies on `error` being empty here, as the successful makeDirectory left it.
        return error.empty() ? NameClaim::Taken : NameClaim::Failed;
    });
    switch (named.claim) {
    case NameClaim::Claimed:
        recorder_->mark();
        // Kept for the message at the stop, which comes with a later key press.
        recordingName_ = path;
        log_ << "tangleroo: recording to " << path << "\n";
        tell(MessageSubject::Recording, "Recording to " + path + " (Ctrl+F12 stops)");
        break;
    case NameClaim::Failed:
        log_ << "tangleroo: cannot record to " << path << ": " << error << "\n";
        tell(MessageSubject::Recording, "Cannot record to " + path + ": " + error);
        break;
    case NameClaim::Taken:
        log_ << "tangleroo: " << everyNumberedNameTaken(".demo") << "\n";
        tell(MessageSubject::Recording, everyNumberedNameTaken(".demo"));
        break;
    }
}

void WindowKeys::press(WindowKey key, pc::Machine& machine)
{
    switch (key) {
    case WindowKey::ToggleFullscreen: toggleFullscreen(); break;
    case WindowKey::Screenshot: saveScreenshot(machine); break;
    case WindowKey::VolumeDown: changeVolume(-1); break;
    case WindowKey::VolumeUp: changeVolume(1); break;
    case WindowKey::Mute:
        mute_ = !mute_;
        applyVolume();
        remember("mute", yesNo(mute_));
        tell(MessageSubject::Volume, mute_ ? "Sound off" : "Sound on, volume " + std::to_string(volumePercent_) + "%");
        break;
    case WindowKey::ToggleRecording: toggleRecording(machine); break;
    case WindowKey::ReleasePointer:
    case WindowKey::EndReplay:
    case WindowKey::None: break;
    }
}

}  // namespace host::sdl
