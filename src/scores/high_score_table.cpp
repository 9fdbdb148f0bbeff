/*
 * The one definition of both tables, zeroed before main begins.
 */
#include "scores/high_score_table.h"

namespace tangleroo {

HighScoreTable highScores{};
HighScoreTable unsavedHighScores{};

}  // namespace tangleroo
