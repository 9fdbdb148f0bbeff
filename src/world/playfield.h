// The playfield in screen pixels: the field under the status line, the player area at its
// foot, and the place of the shot while none is flying.
#pragma once

#include <cstdint>

namespace tangleroo {

// The first pixel row of the field: the status line, one row of 8-pixel cells, holds the
// rows above it.
constexpr int16_t kFieldTop = 8;
// The player area's top edge, and the top edge of a figure of one cell in its bottom row:
// the shooter stays between the two, and so do the creatures that come down to it.
constexpr int16_t kPlayerAreaTop = 144;
constexpr int16_t kPlayerAreaBottom = 192;
// Right of the screen, where no creature's test of the shot matches.
constexpr int16_t kShotRestingX = 500;

}  // namespace tangleroo
