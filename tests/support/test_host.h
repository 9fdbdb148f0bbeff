// An in-process host for tests of the PC: actions at chosen PC times, a record of the
// speaker, and a count of the times the PC went idle.
//
//   tangleroo::testing::TestHost host;
//   host.at(5000, [](pc::Machine& m) { m.pressKey({'a', 0}); });
//   pc::Machine machine(host);
//   const int status = machine.run([] { return pc::getch(); });   // 'a', at PC time 5000 us
//
// When the program waits for input and no action is left, the run ends with status
// kNothingLeft, as the headless host ends a program whose script has run out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "pc/host_port.h"

namespace pc {
class Machine;
}

namespace tangleroo::testing {

class TestHost final : public pc::Host {
public:
    static constexpr int kNothingLeft = 100;

    struct SpeakerChange {
        uint64_t timeUs = 0;
        pc::SpeakerState state;
    };

    explicit TestHost(int64_t epochSeconds = 0) : epochSeconds_(epochSeconds) {}

    void at(uint64_t timeUs, std::function<void(pc::Machine&)> action);

    int64_t calendarEpochSeconds() const override { return epochSeconds_; }
    uint64_t sync(pc::Machine& machine, uint64_t nowUs) override;
    uint64_t idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs) override;
    void speakerChanged(uint64_t timeUs, const pc::SpeakerState& state) override;

    const std::vector<SpeakerChange>& speaker() const { return speaker_; }
    const std::vector<uint64_t>& syncTimes() const { return syncTimes_; }
    int idleCount() const { return idleCount_; }

private:
    int64_t epochSeconds_;
    std::multimap<uint64_t, std::function<void(pc::Machine&)>> actions_;
    std::vector<SpeakerChange> speaker_;
    std::vector<uint64_t> syncTimes_;
    int idleCount_ = 0;
};

// A host that hands everything on to another, for a test to stand between a real host and the
// PC and override only what it watches or adds.
class ForwardingHost : public pc::Host {
public:
    explicit ForwardingHost(pc::Host& inner) : inner_(inner) {}

    int64_t calendarEpochSeconds() const override { return inner_.calendarEpochSeconds(); }
    uint64_t sync(pc::Machine& machine, uint64_t nowUs) override { return inner_.sync(machine, nowUs); }
    uint64_t idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs) override
    {
        return inner_.idle(machine, nowUs, deadlineUs);
    }
    uint64_t inputRead(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs) override
    {
        return inner_.inputRead(machine, nowUs, deadlineUs);
    }
    void speakerChanged(uint64_t timeUs, const pc::SpeakerState& state) override
    {
        inner_.speakerChanged(timeUs, state);
    }
    void programComplained(std::string_view text) override { inner_.programComplained(text); }

private:
    pc::Host& inner_;
};

}  // namespace tangleroo::testing
