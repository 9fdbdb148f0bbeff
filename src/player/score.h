// The status line's score and spare shooters, and the extra shooter every 30000 points.
#pragma once

#include <array>
#include <cstdint>

namespace tangleroo {

using DigitImage = std::array<uint8_t, 64>;  // 8 x 8, row by row
// The digits 0..9, in index 15 within columns 0..4 and rows 0..6 of each cell.
extern const std::array<DigitImage, 10> DigitFont;

constexpr uint16_t kExtraShooterPoints = 30000;

// `score` in decimal without leading zeros, ended by a zero character.
void writeScoreText(uint32_t score, char (&text)[11]);
// Draws a text of decimal digits opaque at the top left, one 8-pixel cell per digit.
void drawScore(const char* text);
// Icons for up to eight spare shooters; from nine spares on one icon and the count.
void drawSpareShooters();
// One more shooter and its tune; the points gathered toward it start again from 0.
void awardExtraShooter();

}  // namespace tangleroo
