// The emulated PC: its devices and PC time, bound to a host.
//
// PC time counts microseconds from the start of the program. It passes only through the
// program's use of the PC: one quantum (1 us) per service call, a whole wait for delay(), a
// tick for the mouse driver's reset. It stops exactly at every deadline the host has given,
// so the host acts at exact PC times. When the program only polls for input (kbhit finding
// nothing, the mouse's state or press information asked again with nothing new, getch or
// line input waiting) the host is told that the PC is idle and may let PC time jump ahead.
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

#include "host/host.h"
#include "pc/clock.h"
#include "pc/console.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/speaker.h"
#include "pc/video.h"

namespace pc {

// Thrown to end the program (pc::exitProgram, or the host closing it); carries the status.
struct ProgramExit {
    int status = 0;
};

struct MachineConfig {
    bool mouseInstalled = true;
};

class Machine {
public:
    explicit Machine(host::Host& host, MachineConfig config = {});
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    static Machine& current();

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
    // One service call that only polls for input; repeated with no input in between, it lets
    // the host know the PC is idle.
    void poll();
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

    int64_t calendarSeconds() const;

    // ---- Input from the host ----
    // Returns false when the keyboard buffer was full and the key is lost.
    bool pressKey(KeyPress key);
    void moveMouse(int dxMickeys, int dyMickeys);
    void pointMouseAt(int x, int y);
    void setMouseButton(int button, bool down);

    // From the speaker: tells the host.
    void speakerChanged(const host::SpeakerState& state);

private:
    // Polls in a row with no other service and no input between them before the PC counts
    // as idle. What a poll sees can depend on what the program asks: a click-region wait
    // asks about one region after another, up to fourteen, and finds a press only when it
    // reaches the region that holds it; and a frame of play that needs no busy wait reads
    // the mouse seven times and the keyboard once and nothing else, where letting PC time
    // jump would leave out frames. The run must be longer than any such round of questions;
    // a real wait polls on for thousands of polls, a microsecond each, so it costs nothing.
    static constexpr int kIdlePolls = 1000;

    Machine();
    void reachDeadline();
    void noteInput() { ++inputSerial_; }

    host::Host* host_ = nullptr;
    int64_t epochSeconds_ = 0;
    uint64_t nowUs_ = 0;
    uint64_t deadlineUs_ = std::numeric_limits<uint64_t>::max();
    int idlePolls_ = 0;
    uint64_t inputSerial_ = 0;
    uint64_t lastPollSerial_ = 0;

    Video video_;
    Console console_;
    Keyboard keyboard_;
    MouseDriver mouse_;
    Speaker speaker_;
    BiosClock clock_;

    static Machine* current_;
};

}  // namespace pc
