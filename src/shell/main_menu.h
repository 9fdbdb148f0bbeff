// The main menu: the title picture, whose bottom rows show four buttons, and a wait for the
// player to click one of them or press Escape.
#pragma once

#include <cstdint>

namespace tangleroo {

enum MenuChoice : int16_t {
    Escape = 0,
    Options = 1,
    Play = 2,
    Quit = 3,
    HighScores = 4,
};

// Rebuilds the screen, the title palette and the click regions from scratch, so whatever
// the options screen, a game or the high-score list left behind is undone.
MenuChoice runMainMenu();

}  // namespace tangleroo
