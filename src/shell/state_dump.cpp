// PLACEHOLDER until the game's spine is built.
#include "shell/state_dump.h"

namespace tangleroo {

std::string gameStateJson() { return "{}"; }

}  // namespace tangleroo
