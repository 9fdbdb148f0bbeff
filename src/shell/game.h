// One game: set-up, then one life after another until no shooter is left, then the
// high-score list for a game played with the default rules.
#pragma once

#include <cstdint>
#include <functional>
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

// How a game ended, for whoever watches from outside the game (the score server's check of a
// run): the final score, the level it reached, and whether it was played with the rules that
// let it enter the high-score list.
struct GameEnd {
    uint32_t score = 0;
    int16_t level = 0;
    bool defaultRules = false;
};
// `watcher` hears of every game as it ends, once its last life is over; an empty one stops it.
void watchGameEnds(std::function<void(const GameEnd&)> watcher);

// The pacing of the life in progress.
const FramePacer& framePacing();
// The game's part of the headless dump, as it stands now.
std::string dumpGameState();

}  // namespace tangleroo
