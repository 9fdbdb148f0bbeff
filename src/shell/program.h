// The game's entry point, as the DOS program's main was.
#pragma once

namespace tangleroo {

// Runs the whole program on the PC that is current; returns when the player leaves.
// The fatal start-up errors end it through pc::exitProgram instead.
int gameMain();

void showCredits();

}  // namespace tangleroo
