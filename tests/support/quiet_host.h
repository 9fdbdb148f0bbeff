// A host that never acts and has nothing to wait for, so that what is measured or tested is
// the PC's own cost: a program that polls without input goes on at once. Were PC time to jump
// to the deadline there, it would stand at the end of time, and every later service would
// reach that deadline again.
#pragma once

#include <cstdint>
#include <limits>

#include "pc/host_port.h"

namespace tangleroo::testing {

class QuietHost final : public pc::Host {
public:
    explicit QuietHost(int64_t epochSeconds = 0) : epochSeconds_(epochSeconds) {}

    int64_t calendarEpochSeconds() const override { return epochSeconds_; }
    uint64_t sync(pc::Machine&, uint64_t) override { return std::numeric_limits<uint64_t>::max(); }
    uint64_t idle(pc::Machine&, uint64_t nowUs, uint64_t) override { return nowUs; }
    void speakerChanged(uint64_t, const pc::SpeakerState&) override {}

private:
    int64_t epochSeconds_;
};

}  // namespace tangleroo::testing
