/*
 * Writes the high-score table as one object of four parallel arrays, so a row is put together
 * again by taking the same index from each. Names and dates are fixed-size character fields, cut
 * at their terminator first.
 */
#include "dump/high_score_dump.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "scores/high_score_table.h"

namespace tangleroo {

namespace {

// The text up to its terminator, never past its field.
template <std::size_t N>
std::string_view textOf(const char (&field)[N])
{
    // With no terminator, std::find returns the field's end and the view covers all N characters.
    return {field, static_cast<std::size_t>(std::find(field, field + N, '\0') - field)};
}

}  // namespace

void writeHighScoresJson(JsonWriter& json)
{
    json.beginObject("highScores");
    json.beginArray("names");
    for (const auto& name : highScores.names) json.string({}, textOf(name));
    json.endArray();
    json.beginArray("scores");
    for (uint32_t score : highScores.scores) json.number(score);
    json.endArray();
    json.beginArray("levels");
    for (int16_t level : highScores.levels) json.number(level);
    json.endArray();
    json.beginArray("dates");
    for (const auto& date : highScores.dates) json.string({}, textOf(date));
    json.endArray();
    json.endObject();
}

}  // namespace tangleroo
