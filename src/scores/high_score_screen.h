// PLACEHOLDER until the high-score screens are built.
#pragma once

#include <cstdint>

namespace tangleroo {

void showHighScores();
// The row 0..19 the game's score takes (room is made there), or 20.
int16_t findHighScorePlace();
void enterHighScore(int16_t place);

}  // namespace tangleroo
