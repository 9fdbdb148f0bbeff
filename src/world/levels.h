// The level progression: the creature counts that a level gives, and the level advance.
#pragma once

#include <cstdint>

namespace tangleroo {

constexpr int16_t kLastLevel = 500;

// Writes the eight creature counts of GameSettings from `level`.
void setCountsForLevel();
// The next level (after the last comes the first), its counts, and its number on the
// status line.
void advanceLevel();

}  // namespace tangleroo
