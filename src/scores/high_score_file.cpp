// PLACEHOLDER until the score file is built: the list stays all zero.
#include "scores/high_score_file.h"

namespace tangleroo {

void loadHighScores() {}
void createHighScoreFile() {}
void saveHighScores() {}

}  // namespace tangleroo
