// The spider, the bee, the mosquito and the dragonfly in the game's frame and at a life
// start: where their updates fall among the shooter's, and the field shifts they ask for.
#include <gtest/gtest.h>

#include <string>

#include "creature_fixture.h"
#include "creatures/creature_tables.h"
#include "pc/dos.h"
#include "shell/frame.h"
#include "shell/game.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

class CreaturesInFrameTest : public CreatureTest {
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        settings.invincible = 0;  // a stray touch must not end the life with its warble
        world.segmentsLeft = 1;   // no millipede takes part, and the level is not complete
        world.lifeRunning = 1;
        restoreTables();
    }

    void TearDown() override
    {
        restoreTables();
        CreatureTest::TearDown();
    }

    static void restoreTables()
    {
        for (Spider& spider : spiders) spider = Spider{};
        for (Bee& bee : bees) bee = Bee{};
        for (Mosquito& mosquito : mosquitoes) mosquito = Mosquito{};
        for (Dragonfly& dragonfly : dragonflies) dragonfly = Dragonfly{};
    }

    // One frame, then one step of the pacing's busy wait: without it a run of frames that
    // only polls the mouse and the keyboard would count as a PC waiting for input.
    static void frame()
    {
        runFrame();
        pc::spin(1);
    }

    // A shot in flight, just as the shooter's next update finds it.
    static void shotInFlight(int16_t x, int16_t y)
    {
        world.shotActive = 1;
        world.shotX = x;
        world.shotY = y;
    }
};

TEST_F(CreaturesInFrameTest, TwoMosquitoesShotInOneFramePullTheFieldUpOnTheNextTwoFrames)
{
    settings.numMosquitoes = 2;
    gridCell(7, 10) = kWholeMushroom;
    for (Mosquito& mosquito : mosquitoes) {
        mosquito.active = 1;
        mosquito.x = 99;
        mosquito.y = 99;
        mosquito.movingRight = 1;
    }
    // The frame's first shooter update moves it to (104, 105), inside both.
    shotInFlight(104, 106);

    frame();
    EXPECT_EQ(mosquitoes[0].active, 0);
    EXPECT_EQ(mosquitoes[1].active, 0) << "the second test does not look at shotActive";
    EXPECT_EQ(world.pendingShiftsUp, 2);
    EXPECT_EQ(gridCell(7, 10), kWholeMushroom);

    frame();
    EXPECT_EQ(world.pendingShiftsUp, 1);
    EXPECT_EQ(gridCell(7, 9), kWholeMushroom);
    EXPECT_EQ(gridCell(7, 10), kEmpty);

    frame();
    EXPECT_EQ(world.pendingShiftsUp, 0);
    EXPECT_EQ(gridCell(7, 8), kWholeMushroom);

    frame();
    EXPECT_EQ(gridCell(7, 8), kWholeMushroom) << "no shift is left";
}

TEST_F(CreaturesInFrameTest, TwoDragonfliesLeavingTogetherPushTheFieldDownOnTheNextTwoFrames)
{
    settings.numDragonflies = 2;
    gridCell(7, 10) = kWholeMushroom;
    gridCell(30, 24) = kWholeMushroom;  // keeps the player area from calling them in again
    for (Dragonfly& dragonfly : dragonflies) {
        dragonfly.active = 1;
        dragonfly.x = 100;
        dragonfly.y = 200;
        dragonfly.direction = 1;
        dragonfly.legLength = 10;
        dragonfly.legTimer = 10;
        dragonfly.sprite = DragonflyImages[0];
    }

    frame();
    EXPECT_EQ(dragonflies[0].active, 0);
    EXPECT_EQ(dragonflies[1].active, 0);
    EXPECT_EQ(world.pendingShiftsDown, 2);

    frame();
    EXPECT_EQ(world.pendingShiftsDown, 1);
    EXPECT_EQ(gridCell(7, 11), kWholeMushroom);

    frame();
    EXPECT_EQ(world.pendingShiftsDown, 0);
    EXPECT_EQ(gridCell(7, 12), kWholeMushroom);
    EXPECT_EQ(gridCell(30, 24), kWholeMushroom) << "the bottom row stays";

    frame();
    EXPECT_EQ(gridCell(7, 12), kWholeMushroom) << "no shift is left";
}

// One shot placed in all of them at once is taken by the group that the frame updates
// first; the shooter's update before the next group removes it.
TEST_F(CreaturesInFrameTest, TheFirstGroupInTheFrameTakesAShotThatIsInAllOfThem)
{
    struct Case {
        int16_t mosquitoes;
        int16_t bees;
        int16_t spiders;
        const char* taker;
    };
    const Case cases[] = {
        {1, 1, 1, "mosquito"},
        {0, 1, 1, "bee"},
        {0, 0, 1, "spider"},
        {0, 0, 0, "dragonfly"},
    };
    for (const Case& c : cases) {
        SetUp();
        gridCell(0, 24) = 1;  // the player area is not clear: no bee or dragonfly enters
        settings.numMosquitoes = c.mosquitoes;
        settings.numBees = c.bees;
        settings.numSpiders = c.spiders;
        settings.numDragonflies = 1;
        // The shot climbs one pixel per shooter update: it is at y 159 for the mosquito,
        // 157 for the bee, 156 for the spider and 155 for the dragonfly.
        shotInFlight(104, 160);
        Mosquito& mosquito = mosquitoes[0];
        mosquito.active = 1;
        mosquito.x = 99;
        mosquito.y = 153;
        mosquito.movingRight = 1;
        Bee& bee = bees[0];
        bee.active = 1;
        bee.hits = 2;
        bee.x = 100;
        bee.y = 152;
        Spider& spider = spiders[0];
        spider.active = 1;
        spider.x = 100;
        spider.y = 150;
        spider.heading = kSpiderUp;
        spider.running = 1;
        spider.verticalSteps = 16;  // its run ends: it stays at (100, 150)
        Dragonfly& dragonfly = dragonflies[0];
        dragonfly.active = 1;
        dragonfly.x = 100;
        dragonfly.y = 146;
        dragonfly.direction = 0;
        dragonfly.legLength = 10;
        dragonfly.legTimer = 10;
        dragonfly.sprite = DragonflyImages[0];

        frame();
        const std::string taker = c.taker;
        EXPECT_EQ(mosquito.active, taker == "mosquito" ? 0 : 1) << taker;
        EXPECT_EQ(bee.hits, taker == "bee" ? 1 : 2) << taker;
        EXPECT_EQ(spider.active, taker == "spider" ? 0 : 1) << taker;
        EXPECT_EQ(dragonfly.active, taker == "dragonfly" ? 0 : 1) << taker;
        EXPECT_EQ(world.shotX, 500) << "the last shooter update has removed the shot";
    }
}

TEST_F(CreaturesInFrameTest, ALifeStartResetsOnlyTheEntriesThatTakePart)
{
    settings.numSpiders = 2;
    settings.numBees = 3;
    settings.numMosquitoes = 1;
    settings.numDragonflies = 4;
    for (int i = 0; i < 6; ++i) {
        spiders[i].active = 1;
        spiders[i].appearTimer = 0;
        bees[i].active = 1;
        bees[i].sprite = BeeImages[1];
        mosquitoes[i].active = 1;
        dragonflies[i].active = 1;
    }
    resetCreatures();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(spiders[i].active, i < 2 ? 0 : 1) << "spider " << i;
        EXPECT_EQ(spiders[i].appearTimer, i < 2 ? 400u : 0u) << "spider " << i;
        EXPECT_EQ(bees[i].active, i < 3 ? 0 : 1) << "bee " << i;
        EXPECT_EQ(bees[i].sprite, BeeImages[i < 3 ? 0 : 1]) << "bee " << i;
        EXPECT_EQ(mosquitoes[i].active, i < 1 ? 0 : 1) << "mosquito " << i;
        EXPECT_EQ(dragonflies[i].active, i < 4 ? 0 : 1) << "dragonfly " << i;
    }
}

TEST_F(CreaturesInFrameTest, AllSpidersOfALifeEnterInTheSameFrame)
{
    settings.numSpiders = 11;
    resetCreatures();
    for (int i = 1; i < 400; ++i) frame();
    for (int i = 0; i < 11; ++i) EXPECT_EQ(spiders[i].active, 0);
    frame();
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(spiders[i].active, 1) << "spider " << i;
        EXPECT_EQ(spiders[i].y, 136);
    }
    EXPECT_EQ(spiders[11].active, 0) << "an entry that does not take part stays waiting";
}

TEST_F(CreaturesInFrameTest, ClearingThePlayerAreaCallsInEveryWaitingBeeAndDragonfly)
{
    settings.numBees = 5;
    settings.numDragonflies = 4;
    settings.numMosquitoes = 3;
    gridCell(12, 20) = 2;
    frame();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bees[i].active, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dragonflies[i].active, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(mosquitoes[i].active, 1) << "mosquitoes come while it holds one";

    gridCell(12, 20) = kEmpty;
    frame();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bees[i].active, 1) << "bee " << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dragonflies[i].active, 1) << "dragonfly " << i;
    EXPECT_EQ(bees[5].active, 0);
    EXPECT_EQ(dragonflies[4].active, 0);
}

}  // namespace
}  // namespace tangleroo::testing
