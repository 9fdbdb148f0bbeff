#include "world/random.h"

#include "pc/dos.h"

namespace tangleroo {

namespace {

// A 32-bit linear congruential generator whose upper bits give the 15-bit values; the low
// bits of such a generator repeat too quickly to be used.
constexpr uint32_t kMultiplier = 1664525;
constexpr uint32_t kIncrement = 1013904223;
constexpr int kValueShift = 16;
constexpr uint32_t kValueMask = 0x7FFF;
constexpr int32_t kValueRange = 32768;

uint32_t generatorState = 1;

int32_t nextValue()
{
    generatorState = generatorState * kMultiplier + kIncrement;
    return static_cast<int32_t>((generatorState >> kValueShift) & kValueMask);
}

}  // namespace

int16_t random(int16_t n) { return static_cast<int16_t>(nextValue() * static_cast<int32_t>(n) / kValueRange); }

void reseedRandom() { generatorState = static_cast<uint16_t>(pc::calendarSeconds()); }

uint32_t randomState() { return generatorState; }

void restoreRandomState(uint32_t state) { generatorState = state; }

}  // namespace tangleroo
