// The window host: the PC in a window with sound, in real time, for play.
//
// At each deadline the host sleeps until real time has caught up with PC time, takes the
// desktop's input to the PC, and, once per refresh of the display, presents what changed
// of the picture (the driver's cursor laid over a copy of it). Deadlines fall at the
// presents, so a game's busy waits cost a sleep each frame of the display and no spinning.
// When the program only polls for input, the host blocks on the window's events until
// something happens or the next deadline is due, so idle screens cost nothing. Game pads
// move the mouse by the PC time that passed at each deadline and at each of their events.
//
// Watching a recording, the PC takes its input from the journal player alone: the desktop's
// pointer, pads and keys do not reach it (Esc ends the replay), the host sleeps through each
// recorded wait for input to the moment it ended, and until the recording's mark (where the
// record key was pressed) the run goes as fast as it can, unseen and unheard.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "host/common/mouse_buttons.h"
#include "host/sdl/audio_output.h"
#include "host/sdl/command_line.h"
#include "host/sdl/gamepad_input.h"
#include "host/sdl/key_input.h"
#include "host/sdl/pointer_control.h"
#include "host/sdl/real_time.h"
#include "host/sdl/window.h"
#include "pc/host_port.h"
#include "pc/journal_player.h"
#include "pc/recorder.h"
#include "pc/screen_picture.h"

namespace host::sdl {

// Told each setting the player changes in the window (a key, a resize), by its key and
// value as the settings file writes them.
using RememberSetting = std::function<void(std::string_view key, std::string_view value)>;

class SdlHost final : public pc::Host {
public:
    // Opens the window; without a display says so on `log` and returns null. The sound
    // device is opened once the first picture is up and the sound is not muted; without one
    // the program plays silently.
    static std::unique_ptr<SdlHost> open(const Options& options, std::ostream& log, RememberSetting remember = {});
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    using GameState = std::function<std::string()>;
    // The run's journal, which the record key writes to a new file; `gameState` for its trailer.
    void keepJournal(pc::Recorder& recorder, GameState gameState);
    // Plays `player`'s recording, with its calendar. Before the PC is made.
    void replay(pc::JournalPlayer& player);

    int64_t calendarEpochSeconds() const override { return epochSeconds_; }
    uint64_t sync(pc::Machine& machine, uint64_t nowUs) override;
    uint64_t idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs) override;
    void speakerChanged(uint64_t timeUs, const pc::SpeakerState& state) override;

    // The sound device once it is open (for the benchmarks' figures), else null.
    AudioOutput* audio() const { return audio_.get(); }

private:
    SdlHost(const Options& options, std::unique_ptr<Window> window, std::ostream& log, RememberSetting remember,
            int64_t openedAtNs);

    // Takes one event to the PC or the window; ends the program when the window closes.
    // Returns true when the program must see the event's effect before the next one.
    bool handle(const SDL_Event& event, pc::Machine& machine, uint64_t nowUs);
    // Handles the events that are waiting, up to one that the program must see first.
    void handleWaiting(pc::Machine& machine, uint64_t nowUs);
    void present(const pc::Machine& machine);
    bool handleReplay(const SDL_Event& event, pc::Machine& machine);
    void windowKey(WindowKey key, pc::Machine& machine);
    void toggleRecording(pc::Machine& machine);
    uint64_t idleInReplay(pc::Machine& machine, uint64_t nowUs);
    // Before the mark of a recording begun mid-run: no waiting, presenting or sound.
    bool catchingUp(uint64_t nowUs) const;
    uint64_t presentPeriodUs() const;
    void resized();
    void changeVolume(int steps);
    void applyVolume();
    void remember(std::string_view key, std::string_view value) const;

    Options options_;
    std::ostream& log_;
    std::unique_ptr<Window> window_;
    pc::Picture presented_;  // kept, so that a present allocates nothing
    RealTime realTime_;
    std::unique_ptr<AudioOutput> audio_;
    KeyInput keys_;
    MouseButtons mouseButtons_;
    PointerControl pointer_;
    GamepadInput pads_;
    int64_t epochSeconds_ = 0;
    bool started_ = false;
    bool audioTried_ = false;
    int refreshHz_ = 60;
    uint64_t nextPresentUs_ = 0;
    pc::Recorder* recorder_ = nullptr;
    GameState gameState_;
    pc::JournalPlayer* player_ = nullptr;
    RememberSetting remember_;
    bool mute_ = false;
    int volumePercent_ = kLoudestVolume;
    WindowSize windowedSize_;
    bool windowSizeChanged_ = false;
    int64_t openedAtNs_ = 0;  // when opening the window began: PC time 0
};

}  // namespace host::sdl
