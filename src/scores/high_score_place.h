// Where a new score goes in a list: the game's one rule, used for the list it shows and for
// the list on the disk that a save places its rows into.
#pragma once

#include <cstdint>

#include "scores/high_score_table.h"

namespace tangleroo {

// The row 0..19 that `score` takes in `table`, with the rows from there on moved down by
// one (row 19 lost), or 20, and `table` unchanged, when it does not enter. The row itself
// still holds its old contents.
int16_t makeRoomForScore(HighScoreTable& table, uint32_t score);
// Row `from` of `source` as row `to` of `table`.
void copyHighScoreRow(const HighScoreTable& source, int16_t from, HighScoreTable& table, int16_t to);

}  // namespace tangleroo
