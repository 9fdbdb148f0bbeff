// PLACEHOLDER until the main menu is built.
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

MenuChoice runMainMenu();

}  // namespace tangleroo
