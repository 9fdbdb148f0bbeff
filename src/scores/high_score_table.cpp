#include "scores/high_score_table.h"

namespace tangleroo {

HighScoreTable highScores{};

}  // namespace tangleroo
