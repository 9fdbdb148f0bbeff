// The millipede inside whole frames of a game, on a PC run with a test host: the level that
// ends with the last segment, and a long run at the last level with the shooter firing at
// random.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>

#include "creatures/creature_tables.h"
#include "display/palette.h"
#include "display/screen.h"
#include "field/mushroom_field.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "player/shooter.h"
#include "shell/frame.h"
#include "shell/game.h"
#include "support/test_host.h"
#include "world/levels.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

constexpr int64_t kEpoch = 946728000;
constexpr int kMouseLeft = 0;

// A game's set-up and the start of its first life, as runGame does them, at `level`.
void startGameAt(int16_t level)
{
    world = WorldState{};
    fieldChangeCount = 0;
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
    pc::Machine machine(host);
    machine.run([&] {
        game();
        return 0;
    });
    // Leave no game behind for the tests that follow.
    settings = GameSettings{};
    world = WorldState{};
    std::memset(mushroomGrid, kEmpty, sizeof mushroomGrid);
    fieldChangeCount = 0;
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

// A long run at level 500 (101 table entries), the shooter roaming the player area
// and firing at random, every creature in play, the shooter invincible so that one life
// lasts. After every frame every segment is on the screen and every field change of the
// frame lies inside the grid.
TEST(MillipedeFrame, LongRunAtLevelFiveHundredKeepsEverySegmentOnTheScreen)
{
    constexpr int kFrames = 30000;
    constexpr uint64_t kFrameCostUs = 1000;  // each frame is followed by a 1 ms wait
    constexpr uint64_t kInputEveryUs = 40000;

    TestHost host(kEpoch);
    std::mt19937 dice(5);
    std::uniform_int_distribution<int> mickeys(-60, 60);
    std::bernoulli_distribution fire(0.8);
    for (uint64_t t = 2000000; t < 2000000 + kFrames * kFrameCostUs * 2; t += kInputEveryUs) {
        const int dx = mickeys(dice);
        const int dy = mickeys(dice);
        const bool down = fire(dice);
        host.at(t, [=](pc::Machine& machine) {
            machine.moveMouse(dx, dy);
            machine.setMouseButton(kMouseLeft, down);
        });
    }

    int framesAtLevel500 = 0;
    int segmentsShot = 0;
    int16_t largestSegmentCount = 0;
    playOn(host, [&] {
        pc::delay(2000);
        settings.invincible = 0;
        startGameAt(500);
        int16_t lastSegmentsLeft = world.segmentsLeft;
        for (int frame = 0; frame < kFrames; ++frame) {
            runFrame();
            pc::delay(1);
            if (world.level == 500) ++framesAtLevel500;
            largestSegmentCount = std::max(largestSegmentCount, settings.numSegments);
            if (world.segmentsLeft < lastSegmentsLeft) {
                segmentsShot += lastSegmentsLeft - world.segmentsLeft;
            }
            lastSegmentsLeft = world.segmentsLeft;
            for (int i = 0; i < settings.numSegments; ++i) {
                const MillipedeSegment& segment = millipedeSegments[i];
                ASSERT_GE(segment.x, 0) << "record " << i << " frame " << frame;
                ASSERT_LE(segment.x, 312) << "record " << i << " frame " << frame;
                ASSERT_LE(segment.y, 192) << "record " << i << " frame " << frame;
            }
            for (int place = 1; place <= fieldChangeCount; ++place) {
                const FieldChange& change = fieldChangeQueue[place];
                ASSERT_GE(change.column, 0) << "frame " << frame;
                ASSERT_LT(change.column, kGridColumns) << "frame " << frame;
                ASSERT_GE(change.row, 1) << "frame " << frame;
                ASSERT_LT(change.row, kGridRows) << "frame " << frame;
                ASSERT_LE(change.kind, kHardMushroom) << "frame " << frame;
            }
        }
    });

    // The wave at level 500 is long but not endless: once it is shot through, the game goes
    // on from level 1, which the rest of the run plays.
    EXPECT_EQ(largestSegmentCount, 101);
    EXPECT_GE(framesAtLevel500, 5000);
    EXPECT_GE(segmentsShot, 100) << "the random shots must reach the millipede";
}

}  // namespace
}  // namespace tangleroo::testing
