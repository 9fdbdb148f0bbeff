// The game's part of the headless dump: the settings and the world state under their own
// names, the frames of this game, the mushroom grid and the creature tables that take part.
#pragma once

#include <cstdint>
#include <string>

namespace tangleroo {

// The frames of this game and the pacing of the life in progress: kept by the shell, which
// hands them over.
struct FramePacingState {
    uint32_t frames;
    int32_t calibrationPolls;
    int32_t delayLoops;
};

// One JSON object.
std::string gameStateJson(const FramePacingState& pacing);

}  // namespace tangleroo
