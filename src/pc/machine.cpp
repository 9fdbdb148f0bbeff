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

Machine& Machine::current()
{
    if (current_ != nullptr) [[likely]]
        return *current_;
    static Machine detached;
    return detached;
}

int Machine::run(const std::function<int()>& program)
{
    struct Current {
        explicit Current(Machine* machine) : previous(current_) { current_ = machine; }
        ~Current() { current_ = previous; }
        Machine* previous;
    } scope(this);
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
    deadlineUs_ = std::max(host_->sync(*this, nowUs_), nowUs_ + 1);
}

void Machine::advance(uint64_t us)
{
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
        idlePolls_ = 1;
        lastPollSerial_ = inputSerial_;
    }
}

void Machine::waitForInput()
{
    if (host_ == nullptr) throw ProgramExit{0};
    const uint64_t resume = std::max(host_->idle(*this, nowUs_, deadlineUs_), nowUs_);
    advance(resume - nowUs_);
}

uint8_t Machine::readKeyCode()
{
    while (!keyboard_.keyWaiting()) waitForInput();
    return keyboard_.readCode();
}

int64_t Machine::calendarSeconds() const { return epochSeconds_ + static_cast<int64_t>(nowUs_ / 1000000); }

bool Machine::pressKey(KeyPress key)
{
    noteInput();
    return keyboard_.press(key);
}

void Machine::moveMouse(int dxMickeys, int dyMickeys)
{
    noteInput();
    mouse_.motion(dxMickeys, dyMickeys);
}

void Machine::pointMouseAt(int x, int y)
{
    noteInput();
    mouse_.pointAt(x, y);
}

void Machine::setMouseButton(int button, bool down)
{
    noteInput();
    mouse_.button(button, down);
}

void Machine::speakerChanged(const SpeakerState& state)
{
    if (host_ != nullptr) host_->speakerChanged(nowUs_, state);
}

}  // namespace pc
