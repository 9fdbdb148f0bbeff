#include "world/levels.h"

#include "world/world_state.h"

namespace tangleroo {

namespace {

// Up to this level the millipede and the bees keep their first numbers.
constexpr int16_t kLastEarlyLevel = 50;

}  // namespace

void setCountsForLevel()
{
    const int16_t level = world.level;
    const bool early = level <= kLastEarlyLevel;
    settings.numSegments = early ? int16_t{10} : static_cast<int16_t>(level / 5 + 1);
    settings.numBees = early ? int16_t{2} : static_cast<int16_t>(level / 25 + 1);
    settings.numSpiders = static_cast<int16_t>(level / 50 + 1);
    settings.numDragonflies = static_cast<int16_t>(level / 25 + 1);
    settings.numMosquitoes = static_cast<int16_t>(level / 25 + 1);
    settings.numBeetles = static_cast<int16_t>(level / 100 + 1);
    settings.numWorms = 3;
    settings.numEarwigs = 2;
}

}  // namespace tangleroo
