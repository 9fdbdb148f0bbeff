// The emulated PC: its devices and PC time, bound to a host.
//
// PC time counts microseconds from the start of the program. It passes only through the
// program's use of the PC: one quantum (1 us) per service call, a clock read and a busy-wait
// iteration included; an input read's cost (kInputReadUs) for each read of the mouse or the
// keyboard; a whole wait for delay(); up to a tick for the mouse driver's reset. The
// program's own work between two services costs nothing. It stops exactly at every deadline
// the host has given, so the host acts at exact PC times. When the program only polls for
// input (kbhit finding nothing, the mouse's state or press information asked again with
// nothing new, getch or line input waiting) the host is told that the PC is idle and may let
// PC time jump ahead.
//
// The free functions of pc/dos.h reach the machine that is current. Before any machine has
// been made current (the program's static constructors run before main) they reach a
// detached PC that has no host: its calendar starts at 0 seconds, polling there never counts
// as idle, and a blocking wait for input (getch, line input) ends the program, since no input
// can ever come.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "pc/clock.h"
#include "pc/console.h"
#include "pc/file_places.h"
#include "pc/host_port.h"
#include "pc/input_event.h"
#include "pc/journal.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/speaker.h"
#include "pc/video.h"

namespace pc {

class MemoryFiles;

// Thrown to end the program (pc::exitProgram, or the host closing it); carries the status.
struct ProgramExit {
    int status = 0;
};

struct MachineConfig {
    bool mouseInstalled = true;
};

class Machine {
public:
    // `files`: where the DOS file names lead; by default the current directory, as on DOS.
    explicit Machine(Host& host, MachineConfig config = {}, FilePlaces files = {});
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Inline, as the game reaches it for every service; the detached PC lies behind a call.
    static Machine& current()
    {
        if (current_ != nullptr) [[likely]]
            return *current_;
        return detached();
    }

    // Makes this machine current, lets the host start (its first sync, at the present PC
    // time) and runs the program until it returns or ends; returns its exit status.
    int run(const std::function<int()>& program);

    // ---- PC time ----
    uint64_t nowUs() const { return nowUs_; }
    // The cost of one service call; it may let the host act.
    void service()
    {
        idlePolls_ = 0;
        if (++nowUs_ == deadlineUs_) [[unlikely]]
            reachDeadline();
    }
    // A busy wait of `iterations` rounds, each a service: charged at once, it still stops
    // exactly at each deadline on the way, so the host acts at the same PC times as if every
    // round had been a call of its own.
    void busyWait(uint64_t iterations)
    {
        if (iterations == 0) return;
        idlePolls_ = 0;
        advance(iterations);
    }
    // A read of the mouse (its state, press or release information) or of the keyboard
    // (kbhit, getch). The program's own work between two services costs no PC time here,
    // although on the PC it was written for it took most of a frame: drawing into video
    // memory over the bus. A frame of play reads the mouse seven times and the keyboard
    // once, so charged at those reads the drawing gives a frame its 2 ms, and a tick that
    // runs before the frame pacing has corrected itself (the first of each life, the one
    // after a pause or a tune) holds a few dozen frames, as it did on that PC; at a quantum
    // a frame would cost a few microseconds and such a tick thousands of frames. The
    // driver's other services (reset, ranges, position, cursor) come in a row at a life
    // start or in a menu with nothing drawn between them, so they cost a quantum.
    static constexpr uint64_t kInputReadUs = 250;
    // Before a read of the mouse or the keyboard, ahead of anything the read costs or looks
    // at: the host may push its input in, and the read then sees it as one delivered at a
    // deadline at this PC time would be, so a recording replays the same.
    void beforeInputRead()
    {
        if (host_ != nullptr) [[likely]]
            askHostBeforeRead();
    }
    // An input read that finds something: never idle.
    void inputRead()
    {
        idlePolls_ = 0;
        advance(kInputReadUs);
    }
    // An input read that only polls; repeated with no input in between, it lets the host
    // know the PC is idle.
    void inputPoll();
    // Lets `us` microseconds of PC time pass, stopping at each deadline on the way.
    void advance(uint64_t us);
    // A blocking wait the program asked for: a service, but costing `us` instead of a quantum.
    void wait(uint64_t us)
    {
        idlePolls_ = 0;
        advance(us);
    }
    // Blocks until something may have changed: the host is idle until input or its deadline.
    void waitForInput();
    // One code as getch reads it, waiting for a key if need be.
    uint8_t readKeyCode();
    // Whether the program waits for a key in readKeyCode (getch, line input), as a host sees
    // while it is idle: a host whose keyboard is shown only when asked for (a phone's) offers
    // it then.
    bool waitingForKey() const { return waitingForKey_; }
    // The same for getch itself, whose wait for a single key (unlike line input's, which shows
    // what is typed) a host may hint at.
    uint8_t readOneKey();
    // While the program waits in readOneKey for a key that has not come: the PC time at which
    // the wait began. A host may say what the program waits for; the program sees nothing of it.
    std::optional<uint64_t> keyWaitSinceUs() const { return keyWaitSinceUs_; }

    // ---- Devices ----
    Video& video() { return video_; }
    const Video& video() const { return video_; }
    Console& console() { return console_; }
    const Console& console() const { return console_; }
    Keyboard& keyboard() { return keyboard_; }
    const Keyboard& keyboard() const { return keyboard_; }
    MouseDriver& mouse() { return mouse_; }
    const MouseDriver& mouse() const { return mouse_; }
    Speaker& speaker() { return speaker_; }
    const Speaker& speaker() const { return speaker_; }
    BiosClock& clock() { return clock_; }
    const FilePlaces& files() const { return files_; }
    // The host, for the file services that it may keep; null for the detached PC.
    Host* host() const { return host_; }

    int64_t calendarSeconds() const;

    // ---- Input from the host ----
    // Returns false when the keyboard buffer was full and the key is lost.
    bool pressKey(KeyPress key);
    void moveMouse(int dxMickeys, int dyMickeys);
    void pointMouseAt(int x, int y);
    void setMouseButton(int button, bool down);
    // Any of the four above.
    void deliver(const InputEvent& event);

    // Tells `journal` (or, given null, no one any longer) of every input and wait for input.
    void setJournal(Journal* journal) { journal_ = journal; }
    // The PC's files in memory, which the DOS file services use instead of the disk while set.
    void useMemoryFiles(MemoryFiles* files) { memoryFiles_ = files; }
    MemoryFiles* memoryFiles() const { return memoryFiles_; }
    // Whether the program was ended by the host (closing it from sync or idle) rather than by
    // itself; valid once run() has returned.
    bool endedByHost() const { return endedByHost_; }

    // From the speaker: tells the host.
    void speakerChanged(const SpeakerState& state);
    // From the program's standard error: tells the host.
    void programComplained(std::string_view text)
    {
        if (host_ != nullptr) host_->programComplained(text);
    }

private:
    // Polls in a row with no other service and no input between them before the PC counts
    // as idle. What a poll sees can depend on what the program asks: a click-region wait
    // asks about one region after another, up to fourteen (two polls each, the mouse and the
    // keyboard), and finds a press only when it reaches the region that holds it; letting
    // PC time jump before the round is through would skip a press still held. The run must
    // be longer than any such round of questions. At an input read's cost it is a quarter of
    // a second of PC time, which passes anyway: a wait for input that long was idle, and the
    // jump only saves the real time of polling on.
    static constexpr int kIdlePolls = 1000;

    Machine();
    static Machine& detached();
    void reachDeadline();
    void askHostBeforeRead();
    void noteInput(const InputEvent& event)
    {
        ++inputSerial_;
        if (journal_ != nullptr) [[unlikely]]
            journal_->input(nowUs_, event);
    }

    Host* host_ = nullptr;
    Journal* journal_ = nullptr;
    MemoryFiles* memoryFiles_ = nullptr;
    bool endedByHost_ = false;
    bool waitingForKey_ = false;
    int64_t epochSeconds_ = 0;
    uint64_t nowUs_ = 0;
    uint64_t deadlineUs_ = std::numeric_limits<uint64_t>::max();
    int idlePolls_ = 0;
    uint64_t inputSerial_ = 0;
    uint64_t lastPollSerial_ = 0;
    std::optional<uint64_t> keyWaitSinceUs_;

    Video video_;
    Console console_;
    Keyboard keyboard_;
    MouseDriver mouse_;
    Speaker speaker_;
    BiosClock clock_;
    FilePlaces files_;

    static Machine* current_;
};

}  // namespace pc
