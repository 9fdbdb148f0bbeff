// The high-score table in the headless dump.
#pragma once

#include "dump/json_writer.h"

namespace tangleroo {

// "highScores": the table's four arrays under their own names, each of the 20 rows.
void writeHighScoresJson(JsonWriter& json);

}  // namespace tangleroo
