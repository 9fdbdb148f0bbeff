// The score's text, and the extra shooter every 30000 points.
#pragma once

#include <cstdint>

namespace tangleroo {

constexpr uint16_t kExtraShooterPoints = 30000;
// The most digits of a score: 4294967295.
constexpr int kMaxScoreDigits = 10;

// `score` in decimal without leading zeros, ended by a zero character.
void writeScoreText(uint32_t score, char (&text)[11]);
// One more shooter and its tune; the points gathered toward it start again from 0.
void awardExtraShooter();

}  // namespace tangleroo
