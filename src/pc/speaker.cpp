/*
 * Each request becomes a whole new SpeakerState in change(), which tells the machine only when the
 * on flag or the requested frequency differs.
 */
#include "pc/speaker.h"

#include "pc/machine.h"

namespace pc {

namespace {

constexpr uint32_t kBellDivisor = 1331;
constexpr uint64_t kBellUs = 31 * 1000000ULL / 64;

uint32_t timerDivisor(uint32_t written)
{
    const uint32_t divisor = written & 0xFFFF;
    return divisor == 0 ? 65536 : divisor;
}

}  // namespace

void Speaker::sound(unsigned hz)
{
    // 19 Hz gives divisor 62798, which fits 16 bits; 18 Hz would give 66287, which the mask would
    // cut to 751.
    if (hz < kLowestHz) return;
    change(true, hz, timerDivisor(kProgramClockHz / hz));
}

void Speaker::nosound() { change(false, 0, state_.divisor); }

void Speaker::bell()
{
    const bool wasOn = state_.on;
    change(true, kProgramClockHz / kBellDivisor, kBellDivisor);
    machine_.advance(kBellUs);
    if (!wasOn) nosound();
}

void Speaker::change(bool on, unsigned requestedHz, uint32_t divisor)
{
    const bool changed = on != state_.on || requestedHz != state_.requestedHz;
    state_ = SpeakerState{on, requestedHz, divisor};
    if (changed) machine_.speakerChanged(state_);
}

}  // namespace pc
