#include <algorithm>
#include <cstddef>
#include <cstring>

#include "scores/high_score_screen.h"
#include "scores/high_score_table.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

// The text right-aligned in its field, as "%3s" or "%8s" writes it: a short one (from a
// short file) arrives padded with leading spaces to its full length. Reads stay within
// the field even if its terminator were missing.
template <std::size_t N>
void copyRightAligned(char (&to)[N], const char (&from)[N])
{
    const auto length = static_cast<std::size_t>(std::find(from, from + N - 1, '\0') - from);
    const std::size_t padding = N - 1 - length;
    std::memset(to, ' ', padding);
    std::memcpy(to + padding, from, length);
    to[N - 1] = '\0';
}

void copyRow(int to, int from)
{
    copyRightAligned(highScores.names[to], highScores.names[from]);
    highScores.scores[to] = highScores.scores[from];
    highScores.levels[to] = highScores.levels[from];
    copyRightAligned(highScores.dates[to], highScores.dates[from]);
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
