// What the player changes of the window itself, in play and in a replay alike: its keys
// (volume, mute, full screen, screenshot, record) and its size. Each change the settings
// keep is told to them, by its key and value as the settings file writes them.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "host/common/message_line.h"
#include "host/common/settings.h"
#include "host/sdl/audio_output.h"
#include "host/sdl/command_line.h"
#include "host/sdl/key_input.h"
#include "host/sdl/window.h"
#include "pc/machine.h"
#include "pc/recorder.h"

namespace host::sdl {

using RememberSetting = std::function<void(std::string_view key, std::string_view value)>;
// Shows the player a line about what a key did.
using TellPlayer = std::function<void(MessageSubject subject, std::string text)>;

class WindowKeys {
public:
    WindowKeys(const Options& options, Window& window, std::ostream& log, RememberSetting remember, TellPlayer tell);
    // Tells the settings where the window's size ended.
    ~WindowKeys();
    WindowKeys(const WindowKeys&) = delete;
    WindowKeys& operator=(const WindowKeys&) = delete;

    using GameState = std::function<std::string()>;
    // The run's journal, which the record key writes to a new file; `gameState` for its trailer.
    void keepJournal(pc::Recorder& recorder, GameState gameState);
    // The sound device opened: it takes the volume.
    void soundOpened(AudioOutput& audio);
    bool muted() const { return mute_; }
    // The sound stops while the host holds the PC still, and comes back as it was.
    void silence(bool silent);
    // Where screenshots and recordings go; empty: the current directory.
    void placeFiles(std::string screenshots, std::string recordings)
    {
        screenshotDirectory_ = std::move(screenshots);
        recordingDirectory_ = std::move(recordings);
    }

    void press(WindowKey key, pc::Machine& machine);
    // The desktop resized the window.
    void resized();

private:
    void toggleRecording(pc::Machine& machine);
    void toggleFullscreen();
    void changeVolume(int steps);
    void applyVolume();
    void remember(std::string_view key, std::string_view value) const;
    // Says `text` on the log and in the message line.
    void tell(MessageSubject subject, const std::string& text) const;
    void saveScreenshot(pc::Machine& machine);

    Window& window_;
    std::ostream& log_;
    RememberSetting remember_;
    TellPlayer tell_;
    std::string screenshotDirectory_;
    std::string recordingDirectory_;
    bool silent_ = false;
    std::string recordingName_;
    AudioOutput* audio_ = nullptr;
    bool mute_ = false;
    int volumePercent_ = kLoudestVolume;
    pc::Recorder* recorder_ = nullptr;
    GameState gameState_;
    WindowSize windowedSize_;
    bool windowSizeChanged_ = false;
};

}  // namespace host::sdl
