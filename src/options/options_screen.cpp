// PLACEHOLDER until the options screen is built.
#include "options/options_screen.h"

namespace tangleroo {

void runOptionsScreen() {}

}  // namespace tangleroo
