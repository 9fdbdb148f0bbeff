// One frame of play: the pause, the field's changes, the shooter between the creature groups,
// the timed tone, the score, the extra shooter, the level and the Escape key.
#pragma once

#include <cstdint>

namespace tangleroo {

// Frames run in the game in progress (or the last one).
extern uint32_t framesThisGame;

void runFrame();

}  // namespace tangleroo
