#include <algorithm>
#include <cstddef>
#include <cstring>

#include "scores/high_score_place.h"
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

void moveRowDown(HighScoreTable& table, int from)
{
    copyRightAligned(table.names[from + 1], table.names[from]);
    table.scores[from + 1] = table.scores[from];
    table.levels[from + 1] = table.levels[from];
    copyRightAligned(table.dates[from + 1], table.dates[from]);
}

}  // namespace

int16_t makeRoomForScore(HighScoreTable& table, uint32_t score)
{
    // Strictly less: a score equal to listed ones goes below them all, and 0 never enters.
    int16_t place = 0;
    while (place < kHighScoreRows && table.scores[place] >= score) {
        ++place;
    }
    if (place == kHighScoreRows) {
        return kHighScoreRows;
    }
    for (int row = kHighScoreRows - 2; row >= place; --row) {
        moveRowDown(table, row);
    }
    return place;
}

void copyHighScoreRow(const HighScoreTable& source, int16_t from, HighScoreTable& table, int16_t to)
{
    std::memcpy(table.names[to], source.names[from], sizeof table.names[to]);
    table.scores[to] = source.scores[from];
    table.levels[to] = source.levels[from];
    std::memcpy(table.dates[to], source.dates[from], sizeof table.dates[to]);
}

int16_t findHighScorePlace() { return makeRoomForScore(highScores, world.score); }

}  // namespace tangleroo
