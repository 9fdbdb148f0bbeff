// The status line, the top row of character cells: the score, the spare shooters, the best
// score and the level.
#pragma once

#include <array>
#include <cstdint>

namespace tangleroo {

using DigitImage = std::array<uint8_t, 64>;  // 8 x 8, row by row
// The digits 0..9, in index 15 within columns 0..4 and rows 0..6 of each cell.
extern const std::array<DigitImage, 10> DigitFont;

// Draws a text of decimal digits opaque at the top left, one 8-pixel cell per digit.
void drawScore(const char* text);
// Icons for up to eight spare shooters; from nine spares on one icon and the count.
void drawSpareShooters();
// "HI:" and the best score of the list.
void drawBestScore(uint32_t bestScore);
// "Lvl:" and the level in play.
void drawLevel();

}  // namespace tangleroo
