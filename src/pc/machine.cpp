/*
 * Moves PC time forward and hands control to the host at each deadline on the way. Polls and waits
 * spend their time through advance(), which stops in reachDeadline(); the host answers with the
 * next deadline and may push inputs, which are counted and journaled before a device sees them. A
 * ProgramExit thrown below run() becomes its result.
 */
#include "pc/machine.h"

#include <algorithm>
#include <utility>

namespace pc {

Machine* Machine::current_ = nullptr;

Machine::Machine() : console_(*this, video_), mouse_(video_, true), speaker_(*this) {}

Machine::Machine(Host& host, MachineConfig config, FilePlaces files)
    : host_(&host),
      epochSeconds_(host.calendarEpochSeconds()),
      console_(*this, video_),
      mouse_(video_, config.mouseInstalled),
      speaker_(*this),
      files_(std::move(files))
{
}

// A local static is built on first use, so it is ready even for constructors that run before main.
Machine& Machine::detached()
{
    static Machine machine;
    return machine;
}

int Machine::run(const std::function<int()>& program)
{
    // The destructor puts the previous machine back on a throw too, so runs can be nested.
    struct Current {
        explicit Current(Machine* machine) : previous(current_) { current_ = machine; }
        ~Current() { current_ = previous; }
        Machine* previous;
    } scope(this);
    endedByHost_ = false;
    try {
        reachDeadline();
        return program();
    } catch (const ProgramExit& exit) {
        return exit.status;
    }
}

void Machine::reachDeadline()
{
    if (host_ == nullptr) return;
    try {
        // The lower bound keeps the deadline ahead of now: advance() subtracts the two and would
        // loop without moving if they were equal.
        deadlineUs_ = std::max(host_->sync(*this, nowUs_), nowUs_ + 1);
    } catch (const ProgramExit&) {
        endedByHost_ = true;
        throw;
    }
}

void Machine::askHostBeforeRead()
{
    try {
        deadlineUs_ = std::max(host_->inputRead(*this, nowUs_, deadlineUs_), nowUs_ + 1);
    } catch (const ProgramExit&) {
        endedByHost_ = true;
        throw;
    }
}

void Machine::advance(uint64_t us)
{
    // From 100 with a deadline at 150 and us 120, it stops at 150 with 70 left; if the host then
    // gives 200, it stops there with 20 left and ends at 220.
    while (us >= deadlineUs_ - nowUs_) {
        us -= deadlineUs_ - nowUs_;
        nowUs_ = deadlineUs_;
        reachDeadline();
    }
    nowUs_ += us;
}

void Machine::inputPoll()
{
    const bool quiet = idlePolls_ > 0 && inputSerial_ == lastPollSerial_;
    idlePolls_ = quiet ? idlePolls_ + 1 : 1;
    advance(kInputReadUs);
    lastPollSerial_ = inputSerial_;
    // Telling the host is all that idle polling does; with no host the program polls on.
    if (idlePolls_ >= kIdlePolls && host_ != nullptr) {
        waitForInput();
        // This poll counts as the first of a new row, so a full row must pass before the host is
        // asked to idle again.
        idlePolls_ = 1;
        lastPollSerial_ = inputSerial_;
    }
}

void Machine::waitForInput()
{
    if (host_ == nullptr) throw ProgramExit{0};
    // Told before the host acts, so inputs it pushes meanwhile are journaled inside the wait; if
    // it ends the program, idleEnds() is not called.
    if (journal_ != nullptr) journal_->idleBegins(nowUs_);
    uint64_t resume = 0;
    try {
        // A host may go on past its deadline (the page sleeps through deadlines while nothing
        // moves); the deadlines on the way are still reached, in order.
        resume = std::max(host_->idle(*this, nowUs_, deadlineUs_), nowUs_);
    } catch (const ProgramExit&) {
        endedByHost_ = true;
        throw;
    }
    if (journal_ != nullptr) journal_->idleEnds(resume);
    advance(resume - nowUs_);
}

uint8_t Machine::readKeyCode()
{
    waitingForKey_ = true;
    while (!keyboard_.keyWaiting()) waitForInput();
    waitingForKey_ = false;
    return keyboard_.readCode();
}

uint8_t Machine::readOneKey()
{
    if (!keyboard_.keyWaiting()) keyWaitSinceUs_ = nowUs_;
    const uint8_t code = readKeyCode();
    keyWaitSinceUs_.reset();
    return code;
}

int64_t Machine::calendarSeconds() const { return epochSeconds_ + static_cast<int64_t>(nowUs_ / 1000000); }

bool Machine::pressKey(KeyPress key)
{
    // Noted even when the buffer is full, so a replay presses and loses the same key.
    noteInput({InputEvent::Kind::Key, key.code, key.scan});
    return keyboard_.press(key);
}

void Machine::moveMouse(int dxMickeys, int dyMickeys)
{
    noteInput({InputEvent::Kind::Motion, dxMickeys, dyMickeys});
    mouse_.motion(dxMickeys, dyMickeys);
}

void Machine::pointMouseAt(int x, int y)
{
    noteInput({InputEvent::Kind::Point, x, y});
    mouse_.pointAt(x, y);
}

void Machine::setMouseButton(int button, bool down)
{
    noteInput({InputEvent::Kind::Button, button, down ? 1 : 0});
    mouse_.button(button, down);
}

// Goes through the host's own entry points, so replayed inputs also break a row of idle polls.
void Machine::deliver(const InputEvent& event)
{
    switch (event.kind) {
    case InputEvent::Kind::Motion: moveMouse(event.a, event.b); break;
    case InputEvent::Kind::Point: pointMouseAt(event.a, event.b); break;
    case InputEvent::Kind::Button: setMouseButton(event.a, event.b != 0); break;
    case InputEvent::Kind::Key: pressKey(KeyPress{static_cast<uint8_t>(event.a), static_cast<uint8_t>(event.b)}); break;
    }
}

void Machine::speakerChanged(const SpeakerState& state)
{
    if (host_ != nullptr) host_->speakerChanged(nowUs_, state);
}

}  // namespace pc
