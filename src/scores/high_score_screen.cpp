// PLACEHOLDER until the high-score screens are built.
#include "scores/high_score_screen.h"

namespace tangleroo {

void showHighScores() {}
int16_t findHighScorePlace() { return 20; }
void enterHighScore(int16_t) {}

}  // namespace tangleroo
