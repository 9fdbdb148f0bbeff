// The game's part of the headless dump: the settings and the world state under their own
// names, the frames of this game, the mushroom grid and the creature tables that take part.
#pragma once

#include <string>

namespace tangleroo {

// One JSON object.
std::string gameStateJson();

}  // namespace tangleroo
