#include <cstdio>

#include "scores/high_score_screen.h"
#include "scores/high_score_table.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

// Row `to` takes row `from`. The texts go through the right-aligning formats, so a short
// one (from a short file) arrives padded with leading spaces to its full length.
void copyRow(int to, int from)
{
    std::snprintf(highScores.names[to], sizeof highScores.names[to], "%3s",
                  highScores.names[from]);
    highScores.scores[to] = highScores.scores[from];
    highScores.levels[to] = highScores.levels[from];
    std::snprintf(highScores.dates[to], sizeof highScores.dates[to], "%8s",
                  highScores.dates[from]);
}

}  // namespace

int16_t findHighScorePlace()
{
    // Strictly less: a score equal to listed ones goes below them all, and 0 never enters.
    int16_t place = 0;
    while (place < kHighScoreRows && highScores.scores[place] >= world.score) {
        ++place;
    }
    if (place == kHighScoreRows) {
        return kHighScoreRows;
    }
    for (int row = kHighScoreRows - 1; row > place; --row) {
        copyRow(row, row - 1);
    }
    return place;
}

}  // namespace tangleroo
