// PLACEHOLDER until the game's spine is built.
#include "shell/program.h"

namespace tangleroo {

int gameMain() { return 0; }
void showCredits() {}

}  // namespace tangleroo
