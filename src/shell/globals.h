// Puts every piece of state the game keeps between calls back as the program loaded it, so
// that the game's main can run again in the same process and every test starts from a load.
#pragma once

namespace tangleroo {

// Costs the PC nothing: no service is called, so a run that starts with it keeps its timing.
void resetGameGlobals();

}  // namespace tangleroo
