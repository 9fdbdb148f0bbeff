// The high-score list as a coloured screen in the 40 x 25 text mode: viewed from the menu,
// or with a new row that the player names after a game.
#pragma once

#include <cstdint>

namespace tangleroo {

// The list until Escape.
void showHighScores();
// The row 0..19 the game's score takes (room is made there), or 20.
int16_t findHighScorePlace();
// The list with the new row at `place` (from findHighScorePlace) for the player to name and
// date, then saved; until Escape. Does nothing for 20.
void enterHighScore(int16_t place);

// The title row in white on magenta, the column heads in blue on light grey.
void drawHighScoreHeader();
// Table row 0..19 at screen row row + 4, in the current colours.
void drawHighScoreRow(int16_t row);

}  // namespace tangleroo
