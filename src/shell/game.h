// One game: set-up, then one life after another until no shooter is left, then the
// high-score list for a game played with the default rules.
#pragma once

#include <string>

namespace tangleroo {

class FramePacer;

void runGame();
// The game's set-up: a new field, the shooters, the level and its counts, the score.
void setUpGame();
// A life's start: the playfield shown, the creatures and the millipede's wave reset, the
// status line, the shooter and the mouse, and the pacing calibrated.
void startLife();
// At every life start, each entry that takes part of seven tables (the millipede has its
// own wave reset).
void resetCreatures();

// The pacing of the life in progress.
const FramePacer& framePacing();
// The game's part of the headless dump, as it stands now.
std::string dumpGameState();

}  // namespace tangleroo
