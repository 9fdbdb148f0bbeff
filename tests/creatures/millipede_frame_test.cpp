// The millipede inside whole frames of a game, on a PC run with a test host: the level that
// ends with the last segment.
#include <gtest/gtest.h>

#include <functional>

#include "creatures/creature_tables.h"
#include "display/palette.h"
#include "display/screen.h"
#include "field/mushroom_field.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "player/shooter.h"
#include "shell/frame.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "support/test_host.h"
#include "world/levels.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

constexpr int64_t kEpoch = 946728000;

// A game's set-up and the start of its first life, as runGame does them, at `level`, on the
// globals as loaded.
void startGameAt(int16_t level)
{
    setVideoMode(pc::kModeGraphics);
    clearPalette();
    buildGamePalette();
    loadPalette();
    mushroomField.newField();
    world.playersLeft = 3;
    world.level = level;
    setCountsForLevel();
    world.score = 0;
    world.bonusPoints = 0;
    world.soundTimer = 1;
    world.lifeRunning = 1;
    showPlayfield();
    resetCreatures();
    resetMillipede();
    resetShooter();
}

// Runs `game` as the program of a PC bound to `host`.
void playOn(TestHost& host, const std::function<void()>& game)
{
    resetGameGlobals();
    pc::Machine machine(host);
    machine.run([&] {
        game();
        return 0;
    });
    // Leave no game behind for the tests that follow.
    resetGameGlobals();
}

TEST(MillipedeFrame, LastSegmentShotEndsTheLevelAtTheEndOfThatFrame)
{
    TestHost host(kEpoch);
    playOn(host, [] {
        startGameAt(7);
        // Only the millipede, and of it only the head, is left in play.
        settings.numSpiders = settings.numBees = settings.numMosquitoes = 0;
        settings.numDragonflies = settings.numEarwigs = settings.numBeetles = 0;
        settings.numWorms = 0;
        for (int i = 2; i < settings.numSegments; ++i) millipedeSegments[i].alive = 0;
        world.segmentsLeft = 1;
        MillipedeSegment& head = millipedeSegments[1];
        head.x = 100;
        head.y = 100;
        head.state = kMoveRight;
        head.stepsLeft = 4;
        // In flight below the head: two shooter updates lift it into the head's box.
        world.shotActive = 1;
        world.shotX = 104;
        world.shotY = 106;
        gridCell(13, 13) = kEmpty;
        const Palette before = currentPalette;

        runFrame();

        EXPECT_EQ(world.level, 8);
        EXPECT_EQ(settings.numSegments, 10);
        EXPECT_EQ(world.segmentsLeft, 9);
        EXPECT_EQ(world.score, 200u);
        // The new wave was set up after every update of the frame: nothing of it moved yet.
        for (int i = 1; i < settings.numSegments; ++i) {
            EXPECT_EQ(millipedeSegments[i].alive, 1);
            EXPECT_EQ(millipedeSegments[i].stepsLeft, 8);
            EXPECT_EQ(millipedeSegments[i].y, -8 * (i - 1));
        }
        // The shooter's updates after the millipede's went on: the spent shot is gone.
        EXPECT_EQ(world.shotX, 500);
        // The palette has turned: the red ramp now shows what the green ramp showed.
        EXPECT_EQ(currentPalette[15].red, before[47].red);
        EXPECT_EQ(currentPalette[15].green, before[47].green);
        EXPECT_EQ(currentPalette[15].blue, before[47].blue);
        // The dead head's mushroom is queued for the next frame.
        ASSERT_EQ(fieldChangeCount, 1);
        EXPECT_EQ(fieldChangeQueue[1].column, 13);
        EXPECT_EQ(fieldChangeQueue[1].row, 12);
        EXPECT_EQ(fieldChangeQueue[1].kind, kWholeMushroom);
    });
}

}  // namespace
}  // namespace tangleroo::testing
