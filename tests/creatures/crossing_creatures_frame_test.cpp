// Where the earwigs, the beetles and the worms fall in the frame: after the other
// creatures, in that order, each table from its first entry. All of them draw on the
// shared generator when they enter, so the order shows in where each one enters.
#include <gtest/gtest.h>

#include "creature_sandbox.h"
#include "creatures/beetle.h"
#include "creatures/earwig.h"
#include "creatures/worm.h"
#include "shell/frame.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo {
namespace {

using testing::sandbox::Sandbox;

struct Entry {
    int x;
    int y;
    uint16_t fromLeft;
};

// Where a bonus target stands after its entry frame, drawing as it does: row, side,
// distance.
Entry bonusTargetEntry(int topRow, int16_t rows)
{
    const int y = topRow + 8 * random(rows);
    const uint16_t fromLeft = static_cast<uint16_t>(random(2));
    const int distance = 16 * random(20);
    return {fromLeft == 1 ? -16 - distance + 1 : 320 + distance - 1, y, fromLeft};
}

// The same for a beetle: side, distance; its row is always 120.
Entry beetleEntry()
{
    const uint16_t fromLeft = static_cast<uint16_t>(random(2));
    const int distance = 8 * random(40);
    return {fromLeft == 1 ? -8 - distance + 1 : 320 + distance - 1, 120, fromLeft};
}

template <typename Creature>
void expectEntered(const Creature& creature, const Entry& expected, const char* name, int index)
{
    SCOPED_TRACE(std::string(name) + " " + std::to_string(index));
    EXPECT_EQ(creature.active, 1);
    EXPECT_EQ(creature.fromLeft, expected.fromLeft);
    EXPECT_EQ(creature.x, expected.x);
    EXPECT_EQ(creature.y, expected.y);
}

TEST(CrossingCreaturesInFrame, EarwigsThenBeetlesThenWormsEnterInTheFirstFrame)
{
    Sandbox sandbox;
    sandbox.run([] {
        world.segmentsLeft = 1;  // no millipede takes part, and the level is not complete
        world.lifeRunning = 1;
        settings.numEarwigs = 2;
        settings.numBeetles = 2;
        settings.numWorms = 3;
        reseedRandom();
        runFrame();

        reseedRandom();
        for (int i = 0; i < 2; ++i) expectEntered(earwigs[i], bonusTargetEntry(16, 9), "earwig", i);
        for (int i = 0; i < 2; ++i) expectEntered(beetles[i], beetleEntry(), "beetle", i);
        for (int i = 0; i < 3; ++i) expectEntered(worms[i], bonusTargetEntry(112, 3), "worm", i);
        EXPECT_EQ(earwigs[2].active, 0) << "entries beyond the count stay out of play";
        EXPECT_EQ(beetles[2].active, 0);
        EXPECT_EQ(worms[3].active, 0);
    });
}

}  // namespace
}  // namespace tangleroo
