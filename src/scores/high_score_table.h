// The twenty best games: four parallel arrays, exactly the layout of the score file.
#pragma once

#include <cstdint>

namespace tangleroo {

constexpr int kHighScoreRows = 20;

struct HighScoreTable {
    char names[kHighScoreRows][4];  // three characters and a zero
    uint32_t scores[kHighScoreRows];
    int16_t levels[kHighScoreRows];
    char dates[kHighScoreRows][9];  // eight characters and a zero
};
static_assert(sizeof(HighScoreTable) == 380);

// All zero until the list is loaded.
extern HighScoreTable highScores;
// The rows this run entered that no save has kept yet, in the order the game's rule gives
// them (rows of score 0 are none): each save places them all into the list on the disk.
extern HighScoreTable unsavedHighScores;

}  // namespace tangleroo
