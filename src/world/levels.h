// The level progression: the creature counts that a level gives.
#pragma once

#include <cstdint>

namespace tangleroo {

constexpr int16_t kLastLevel = 500;

// Writes the eight creature counts of GameSettings from `level`.
void setCountsForLevel();

}  // namespace tangleroo
