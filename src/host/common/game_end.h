// A game's end as the program tells it to the host: what the score server's check of a run
// reads and what the window submits. The launcher passes the game's own report through.
#pragma once

#include <cstdint>

namespace host {

struct GameEnd {
    uint32_t score = 0;
    int16_t level = 0;
    // Played with the rules that let a game enter the local high-score list.
    bool defaultOptions = false;
};

}  // namespace host
