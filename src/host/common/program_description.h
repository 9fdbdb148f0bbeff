// What a host's run needs to know of the program it runs, given by the launcher, so that no
// host reaches into the game: its entry, its state dump, its version and the names of the
// files that decide where it lives and what a replay keeps from the disk.
#pragma once

#include <functional>
#include <string>

#include "host/common/game_end.h"

namespace host {

struct ProgramDescription {
    // A recording names the version that made it, and a replay warns of another.
    std::string version;
    std::function<int()> main;
    // The program's state as the dump writes it: a recording's trailer, a replay's check.
    std::function<std::string()> gameState;
    // The file whose place beside the program decides where the program's files live.
    std::string titlePicture;
    // The high-score file, which a recording begins with, and the name it is written under
    // before it replaces the old one: a replay keeps both in memory.
    std::string highScoreFile;
    std::string highScoreTemp;
    // Sets the one watcher that hears of every game of the run as it ends; empty when the
    // program does not tell.
    std::function<void(std::function<void(const GameEnd&)>)> watchGameEnds;
};

}  // namespace host
