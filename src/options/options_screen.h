// PLACEHOLDER until the options screen is built.
#pragma once

namespace tangleroo {

void runOptionsScreen();

}  // namespace tangleroo
