/*
 * Checks the creature counts that setCountsForLevel derives from world.level and leaves in the
 * shared settings: exact values at chosen levels, then upper limits over the whole range of
 * levels.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "shell/game_stage.h"
#include "world/levels.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

struct LevelCounts {
    int16_t level;
    // In the order numSegments, numBees, numSpiders, numDragonflies, numMosquitoes,
    // numBeetles, numWorms, numEarwigs.
    std::array<int16_t, 8> counts;
};

// The order must match the rows of the table, as the arrays are compared place by place.
std::array<int16_t, 8> countsNow()
{
    return {settings.numSegments,   settings.numBees,    settings.numSpiders, settings.numDragonflies,
            settings.numMosquitoes, settings.numBeetles, settings.numWorms,   settings.numEarwigs};
}

class Levels : public GameStage {};

TEST_F(Levels, EachLevelGivesItsCreatureCounts)
{
    // The rows sit on both sides of the steps at 25, 51 and 100. From level 51 on, the segments
    // listed fit level / 5 + 1 in whole numbers: 51 gives 11, 99 gives 20, 100 gives 21 and 500
    // gives 101.
    const std::vector<LevelCounts> table = {
        {1, {10, 2, 1, 1, 1, 1, 3, 2}},   {24, {10, 2, 1, 1, 1, 1, 3, 2}},       {25, {10, 2, 1, 2, 2, 1, 3, 2}},
        {50, {10, 2, 2, 3, 3, 1, 3, 2}},  {51, {11, 3, 2, 3, 3, 1, 3, 2}},       {99, {20, 4, 2, 4, 4, 1, 3, 2}},
        {100, {21, 5, 3, 5, 5, 2, 3, 2}}, {500, {101, 21, 11, 21, 21, 6, 3, 2}},
    };
    for (const LevelCounts& row : table) {
        world.level = row.level;
        setCountsForLevel();
        EXPECT_EQ(countsNow(), row.counts) << "level " << row.level;
    }
}

TEST_F(Levels, NoLevelAsksMoreCreaturesThanATableHolds)
{
    // Stops at the first level over a limit. The counter is 16 bits wide, so kLastLevel must stay
    // below 32767 for the loop to end.
    for (int16_t level = 1; level <= kLastLevel; ++level) {
        world.level = level;
        setCountsForLevel();
        ASSERT_LE(settings.numSegments, 201);
        ASSERT_LE(settings.numSpiders, 20);
        ASSERT_LE(settings.numBees, 21);
        ASSERT_LE(settings.numMosquitoes, 21);
        ASSERT_LE(settings.numDragonflies, 21);
        ASSERT_LE(settings.numEarwigs, 10);
        ASSERT_LE(settings.numBeetles, 11);
        ASSERT_LE(settings.numWorms, 10);
    }
}

}  // namespace
}  // namespace tangleroo::testing
