// The window host: the PC in a window with sound, in real time, for play.
//
// The present and sleep loop. The PC runs ahead of real time; the host keeps pace at its
// deadlines (one a refresh of the display, and those of the input) and each time the program
// reads the mouse or the keyboard. Where PC time is more than the schedule's lead (4 ms)
// ahead, the host first presents what changed of the picture (the driver's cursor laid over
// a copy of it), then sleeps until PC time is due; a present comes at most once a refresh,
// and one that would come too soon is made at the refresh, breaking the sleep there. After
// the sleep it takes the window's events to its input source (the desktop in play, the
// journal player while a recording is watched) and acts on the window's own keys. A frame
// of play (its reads and its drawing, some 2 ms of PC time) so runs right after a wake-up
// with the input of that moment and is shown when the PC next has to wait, within a
// millisecond of real time, rather than a refresh later; the reads inside a frame cost no
// sleep. Input that comes while the host sleeps (or waits for the refresh to present) ends
// the sleep: the PC goes on to its next read at once, up to the schedule's input lead ahead
// of real time, so that the frame that reads a motion is drawn when the motion comes rather
// than when the frame is due, and shown at the next present; the PC time it is read at is
// kept in the recording as any other. At a read that finds the desktop with input (looked at
// once a millisecond, or at once after such a wake-up), the host asks for a deadline a
// microsecond on and takes the input there, inside the read's own time, where a replay
// delivers it too: the recording holds the same and replays the same.
// A change of the mouse's buttons that follows the one before sooner than a mouse report waits
// in the window's queue, with everything behind it, until the PC time it may be taken at.
// While PC time is behind real time the host shows the picture at the display's rate.
// When the program only polls for input, the host shows the picture and blocks on the
// window's events until one comes (the online table's answers come as one), or until a held
// key repeats, a pad's tilted stick must move the mouse or the text modes' blink changes the
// picture: a still screen costs nothing.
// Such a wait may sleep through the deadlines it was given; they are then reached at once.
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
#include "host/sdl/x11_connection.h"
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
    // From any thread: the online table's answers wait. A wait for the window's events ends,
    // and the host hands them on at once.
    void wakeForScoreAnswers() const;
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
    uint64_t inputRead(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs) override;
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
    // SDL's event pump, but on X11 only when the display sent something or the last whole
    // pump is a while ago (see X11Connection).
    void pumpEvents();
    // Handles the events that are waiting, up to one that the program must see first or one
    // that must wait in the queue; returns whether there were any.
    bool handleWaiting(pc::Machine& machine, uint64_t nowUs);
    // When the event next in the queue must wait there at PC time `nowUs`: until when.
    std::optional<uint64_t> nextEventHeldUntilUs(uint64_t nowUs) const;
    // The window's events to the input source, with what it does before and after them;
    // returns whether there were any.
    bool takeInput(pc::Machine& machine, uint64_t nowUs);
    // Waits until the clock reaches `untilNs`; true when an event came first.
    bool waitForEvents(int64_t untilNs);
    // When PC time `pcUs` is due on the clock (IdleWait::kNever: never).
    int64_t dueNs(uint64_t pcUs) const;
    // Whether the window has events that may be taken at PC time `nowUs`.
    bool inputWaiting(uint64_t nowUs) const;
    // Sleeps until the clock reaches `untilNs` or, unless events wait already in the queue,
    // until the window has one; true when one came first.
    bool sleepUntilEvent(int64_t untilNs);
    // Sleeps while PC time `nowUs` is too far ahead, presenting first; presents at the
    // display's rate while the PC is behind. At a read (`atRead`), input that comes during
    // the sleep ends it, and input that waits (or that a deadline took since the last read)
    // spares it: then returns true, at once or once PC time is near enough to real time, and
    // the PC goes on to read it.
    bool keepPace(pc::Machine& machine, uint64_t nowUs, bool atRead);
    // Presents before a sleep until the clock's `untilNs`, if the PC ran since the last
    // present: now, or at the refresh when that comes before the sleep's end. With
    // `untilInput`, an event that comes before the refresh ends the wait with nothing
    // presented, and returns false.
    bool presentBeforeSleep(const pc::Machine& machine, int64_t untilNs, bool untilInput);
    // Whether the PC ran or the window had events since the last present.
    bool mayHaveChanged(const pc::Machine& machine) const;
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
    // Hands the online table's answers that came on, when `event` says they wait.
    void takeScoreAnswers(const SDL_Event& event);

    std::ostream& log_;
    MessageLine messages_;
    AwayPause pause_;
    std::string_view standing_;  // a bottom line that stays, over the messages
    bool left_ = false;
    std::unique_ptr<Window> window_;
    X11Connection connection_;
    pc::Picture presented_;  // kept, so that a present allocates nothing
    SteadyClock clock_;
    RealTimeSchedule schedule_;
    std::optional<int64_t> anchorNs_;  // PC time 0, until the first deadline starts the schedule
    WindowKeys windowKeys_;
    std::unique_ptr<InputSource> input_;
    int64_t epochSeconds_ = 0;
    double replaySpeed_ = 1.0;
    std::optional<uint64_t> presentedAtUs_;  // the PC time of the last present
    uint8_t presentedMode_ = 0;              // the video mode of the last present
    bool eventsSincePresent_ = false;        // the window had events since then
    // The lines over the picture change by themselves: the real time at which the message
    // shown at the last present is due to change, and whether the hint at a key wait was shown.
    std::optional<int64_t> messageChangeAtMs_;
    bool hintShown_ = false;
    int64_t inputLookedNs_ = 0;               // when the desktop's input was last looked at
    int64_t wholePumpNs_ = 0;                 // when SDL's event pump last ran
    bool inputUnread_ = false;                // a deadline took input since the program's last read
    uint64_t goOnUntilUs_ = 0;                // after input came, the PC goes on without sleeping until then
    std::optional<uint64_t> takenForReadUs_;  // the deadline of the last input read that found input
    bool soundTried_ = false;
    AudioProbe* audioProbe_ = nullptr;
    std::unique_ptr<AudioOutput> audio_;
    ScoreSubmission* submission_ = nullptr;
    // The event that wakes the host when the online table's answers wait (ours: SDL has none).
    const Uint32 scoreAnswersEvent_ = SDL_RegisterEvents(1);
};

}  // namespace host::sdl
