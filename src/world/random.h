// The random numbers every part of the game shares.
#pragma once

#include <cstdint>

namespace tangleroo {

// An integer 0..n - 1: (r * n) / 32768 for the generator's next r in 0..32767.
int16_t random(int16_t n);
// Seeds the generator with the low 16 bits of the calendar time in seconds.
void reseedRandom();
// The generator's whole state, to put it back where it was.
uint32_t randomState();
void restoreRandomState(uint32_t state);

}  // namespace tangleroo
