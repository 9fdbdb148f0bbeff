// PLACEHOLDER until the score file is built.
#pragma once

namespace tangleroo {

void loadHighScores();
void createHighScoreFile();
void saveHighScores();

}  // namespace tangleroo
