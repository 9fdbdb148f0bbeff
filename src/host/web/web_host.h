// The web host: the PC in a browser page, in real time, for play.
//
// The program runs on the page's one thread; at each deadline the host gives the browser back
// its thread until real time has caught up with PC time (emscripten's Asyncify unwinds the
// program's stack and winds it up again), takes the page's input to the PC and, at the
// display's rate, shows the picture if it changed. When the program only polls for input the
// host sleeps until the next event of the page (or a held key's repeat), so idle screens
// cost nothing; PC time then catches up with the real time that passed.
//
// The run's journal is kept in memory from the start, so that a recording begun with the
// record key (Ctrl+F12, or the page's Record button) holds everything that decides the run;
// the page hands the file to the player when it ends. A recording opened on the page is
// watched in real time from its start: the page's input does not reach the PC, and Esc ends it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host/common/away_pause.h"
#include "host/common/message_line.h"
#include "host/common/mouse_buttons.h"
#include "host/common/pointer_model.h"
#include "host/common/real_time_schedule.h"
#include "host/common/touch_model.h"
#include "host/web/page_clock.h"
#include "host/web/page_gamepads.h"
#include "host/web/page_keyboard.h"
#include "host/web/page_options.h"
#include "host/web/page_scores.h"
#include "host/web/rgba_frame.h"
#include "pc/host_port.h"
#include "pc/journal_player.h"
#include "pc/recorder.h"
#include "pc/screen_picture.h"

namespace host::web {

struct PageEvent;

class WebHost final : public pc::Host {
public:
    explicit WebHost(const Options& options);

    int64_t calendarEpochSeconds() const override { return epochSeconds_; }
    uint64_t sync(pc::Machine& machine, uint64_t nowUs) override;
    uint64_t idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs) override;
    uint64_t inputRead(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs) override;
    void speakerChanged(uint64_t timeUs, const pc::SpeakerState& state) override;
    // The list lives in the browser's storage, shared with the page's other tabs there.
    std::optional<int> sharedFilesLocked() override;
    int sharedFilesReleased() override;
    void programComplained(std::string_view text) override;
    // The program has ended: shows the picture it left.
    void finish(const pc::Machine& machine);

    // The run's recorder; `gameState` gives the state that a recording's end holds a hash of.
    void keepJournal(pc::Recorder& recorder, std::function<std::string()> gameState);
    // The online table's address (empty: none), and a game's end, which it may take.
    const std::string& scoresServer() const { return scores_.server(); }
    void gameEnded(const GameEnd& game) { scores_.gameEnded(game); }
    // Plays `player`'s recording in place of the page's input.
    void replay(pc::JournalPlayer& player);
    // The run's journal is finished: a recording still being made has its end, and goes to
    // the page.
    void journalFinished();

private:
    // The page presents at the rate at which browsers run their animation frames.
    static constexpr int kPresentHz = 60;
    // The longest that an idle wait sleeps with nothing happening.
    static constexpr uint64_t kLongestIdleUs = 10000000;

    // Takes one event to the PC or the page; returns true when the program must see its
    // effect before the next one.
    bool handle(const PageEvent& event, pc::Machine& machine, uint64_t nowUs);
    // Handles the events that are waiting, up to one that the program must see first (with
    // `motionsOnly`, up to one that is no motion of the pointer or a finger), or a change of
    // the mouse's buttons that must wait until the one before has stood for a mouse report.
    void handleWaiting(pc::Machine& machine, uint64_t nowUs, bool motionsOnly = false);
    // An event while a recording is watched: only the page's own keys, and Esc.
    bool handleWatching(const PageEvent& event);
    void present(const pc::Machine& machine);
    void followCursor(pc::Machine& machine);
    // Tells the page whether the program waits for a key.
    void followKeyWait(const pc::Machine& machine);
    void runCommand(PageCommand command, pc::Machine& machine);
    void toggleRecording(pc::Machine& machine);
    uint64_t idleWatching(pc::Machine& machine, uint64_t nowUs);
    // Sends the lines over the picture to the page when they changed.
    void showLines(const pc::Machine& machine);
    // The player went away at PC time `nowUs`: the PC stops there until a click on the
    // picture (or, away from a game's pointer lock, Esc) brings the player back.
    void pauseWhileAway(pc::Machine& machine, uint64_t nowUs);
    int64_t nowMs() const { return clock_.nowNs() / 1000000; }

    PageClock clock_;
    RealTimeSchedule schedule_;
    PageKeyboard keys_;
    MouseButtons mouseButtons_;
    PointerModel pointer_;
    TouchModel touch_;
    PageGamepads pads_;
    pc::Picture presented_;  // kept, so that a present allocates nothing
    RgbaFrame frame_;
    int64_t epochSeconds_ = 0;
    bool started_ = false;
    bool lockWanted_ = false;
    bool keyWaitShown_ = false;
    // The next deadline is an input read's, which takes only the motions waiting, and then
    // the one that was in force before the read.
    bool motionsForRead_ = false;
    uint64_t deadlineAfterRead_ = 0;
    // The PC time at which the motions waiting at an input read were taken.
    std::optional<uint64_t> takenForReadUs_;
    ButtonPace buttonPace_;  // the mouse's changes of the buttons
    pc::Recorder* recorder_ = nullptr;
    std::function<std::string()> gameState_;
    std::string recordingName_;  // the record key's file while it is written
    pc::JournalPlayer* replay_ = nullptr;
    MessageLine messages_;
    PageScores scores_;
    AwayPause pause_{true};
    std::string shownMiddle_;  // the lines the page shows
    std::string shownBottom_;
};

}  // namespace host::web
