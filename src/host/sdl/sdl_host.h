// The window host: the PC in a window with sound, in real time, for play.
//
// At each deadline the host sleeps until real time has caught up with PC time, takes the
// window's events to its input source (the desktop in play, the journal player while a
// recording is watched) and the window's own keys, and, once per refresh of the display,
// presents what changed of the picture (the driver's cursor laid over a copy of it).
// Deadlines fall at the presents, so a game's busy waits cost a sleep each frame of the
// display and no spinning. When the program only polls for input, the host blocks on the
// window's events until something happens or the wait is over, so idle screens cost nothing.
#pragma once

#include <memory>
#include <optional>
#include <ostream>

#include "host/common/away_pause.h"
#include "host/common/message_line.h"
#include "host/common/real_time_schedule.h"
#include "host/sdl/audio_output.h"
#include "host/sdl/command_line.h"
#include "host/sdl/input_source.h"
#include "host/sdl/score_submission.h"
#include "host/sdl/steady_clock.h"
#include "host/sdl/window.h"
#include "host/sdl/window_keys.h"
#include "pc/host_port.h"
#include "pc/journal_player.h"
#include "pc/recorder.h"
#include "pc/screen_picture.h"

namespace host::sdl {

class SdlHost final : public pc::Host {
public:
    // Opens the window; without a display says so on `log` and returns null. The sound
    // device is opened once the first picture is up and the sound is not muted; without one
    // the program plays silently. `remember` is told each setting the player changes in the
    // window (a key, a resize).
    static std::unique_ptr<SdlHost> open(const Options& options, std::ostream& log, RememberSetting remember = {});
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    using GameState = WindowKeys::GameState;
    // The run's journal, which the record key writes to a new file; `gameState` for its trailer.
    void keepJournal(pc::Recorder& recorder, GameState gameState);
    // Sends the games that count to the online table: told at each deadline.
    void submitScores(ScoreSubmission& submission) { submission_ = &submission; }
    // The online table's answer to a run sent to it, on the game's thread: in the log and on
    // the message line.
    void tellScoreAnswer(const std::string& text);
    // Plays `player`'s recording, with its calendar. Before the PC is made.
    void replay(pc::JournalPlayer& player);
    // After a replay that the player did not end: shows the picture it ended on, says that it
    // ended, and waits for Esc or a close.
    void holdAfterReplay(const pc::Machine& machine);
    // Where the record key and F12 put their files; empty: the current directory.
    void placeFiles(std::string screenshots, std::string recordings)
    {
        windowKeys_.placeFiles(std::move(screenshots), std::move(recordings));
    }

    int64_t calendarEpochSeconds() const override { return epochSeconds_; }
    uint64_t sync(pc::Machine& machine, uint64_t nowUs) override;
    uint64_t idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs) override;
    void speakerChanged(uint64_t timeUs, const pc::SpeakerState& state) override;
    void programComplained(std::string_view text) override;

    // For the benchmarks: `probe` hears the sound device from when it opens. Before the PC runs.
    void probeAudio(AudioProbe& probe) { audioProbe_ = &probe; }
    // The sound device once it is open, else null.
    AudioOutput* audio() const { return audio_.get(); }

private:
    SdlHost(const Options& options, std::unique_ptr<Window> window, std::ostream& log, RememberSetting remember,
            int64_t openedAtNs);

    // Takes one event to the window and the input source; ends the program when the window
    // closes. Returns true when the program must see the event's effect before the next one.
    bool handle(const SDL_Event& event, pc::Machine& machine, uint64_t nowUs);
    // Handles the events that are waiting, up to one that the program must see first.
    void handleWaiting(pc::Machine& machine, uint64_t nowUs);
    // Waits until PC time `untilUs` is due; true when an event came first.
    bool waitForEvents(uint64_t untilUs);
    void present(const pc::Machine& machine);
    void openSound();
    // Real time for the message line.
    int64_t nowMs() const { return clock_.nowNs() / 1000000; }
    void tell(MessageSubject subject, std::string text);
    // The player closed the window (or ended the replay): ends the program.
    [[noreturn]] void leave();
    // Tells of a game pad plugged in or out.
    void tellPad(const SDL_Event& event);
    // The player went away at PC time `nowUs`: with the pause on, the PC stops there until a
    // click brings the player back.
    void pauseWhileAway(pc::Machine& machine, uint64_t nowUs);
    // Waits for the window's next event up to the next change of the message line.
    bool waitForEvent(SDL_Event& event);

    std::ostream& log_;
    MessageLine messages_;
    AwayPause pause_;
    std::string_view standing_;  // a bottom line that stays, over the messages
    bool left_ = false;
    std::unique_ptr<Window> window_;
    pc::Picture presented_;  // kept, so that a present allocates nothing
    SteadyClock clock_;
    RealTimeSchedule schedule_;
    std::optional<int64_t> anchorNs_;  // PC time 0, until the first deadline starts the schedule
    WindowKeys windowKeys_;
    std::unique_ptr<InputSource> input_;
    int64_t epochSeconds_ = 0;
    double replaySpeed_ = 1.0;
    bool soundTried_ = false;
    AudioProbe* audioProbe_ = nullptr;
    std::unique_ptr<AudioOutput> audio_;
    ScoreSubmission* submission_ = nullptr;
};

}  // namespace host::sdl
