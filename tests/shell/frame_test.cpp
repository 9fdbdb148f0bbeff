/*
 * Drives the game's frame step and checks the state it leaves behind. Most tests run inside
 * play(), put values straight into the global world and settings, call runFrame() a counted number
 * of times and then read the world, the field, the palette, the speaker or the screen. The last
 * test goes another way: it schedules events on the host's clock and lets runGame() run whole. As
 * the state is global, each test sets the values it depends on before its first frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "creatures/millipede.h"
#include "display/palette.h"
#include "field/mushroom_field.h"
#include "input/mouse.h"
#include "player/shooter.h"
#include "shell/frame.h"
#include "shell/game.h"
#include "shell/game_stage.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

class Frame : public GameStage {};

TEST_F(Frame, PendingShiftsAreMadeOnePerFrameInEachDirection)
{
    play([&] {
        placeMushroom(7, 10, kWholeMushroom);
        // The first frame makes one shift each way, which cancel out; the second makes the
        // remaining one up, from row 10 to row 9. The third has nothing pending and must leave the
        // mushroom alone.
        world.pendingShiftsUp = 2;
        world.pendingShiftsDown = 1;
        runFrame();
        EXPECT_EQ(world.pendingShiftsUp, 1);
        EXPECT_EQ(world.pendingShiftsDown, 0);
        EXPECT_EQ(gridCell(7, 10), kWholeMushroom) << "one up and one down";
        runFrame();
        EXPECT_EQ(world.pendingShiftsUp, 0);
        EXPECT_EQ(gridCell(7, 9), kWholeMushroom);
        runFrame();
        EXPECT_EQ(gridCell(7, 9), kWholeMushroom);
    });
}

TEST_F(Frame, ThePlayerAreaFlagsFollowItsMushrooms)
{
    play([&] {
        runFrame();
        EXPECT_EQ(world.playerAreaClear, 1);
        EXPECT_EQ(world.playerAreaHasMushrooms, 0);
        // Row 24 counts as the player's area, while the mushroom put in row 17 further down does
        // not, so the area is clear again although the field is not empty.
        mushroomField.appendFieldChange(39, 24, 1);
        runFrame();
        EXPECT_EQ(world.playerAreaClear, 0);
        EXPECT_EQ(world.playerAreaHasMushrooms, 1);
        placeMushroom(39, 24, kEmpty);
        placeMushroom(0, 17, kHardMushroom);
        runFrame();
        EXPECT_EQ(world.playerAreaClear, 1);
    });
}

TEST_F(Frame, ATimedToneIsSilencedWhenItsCountRunsOut)
{
    play([&] {
        pc::sound(30);
        // The count goes from 3 to 2 to 1 in two frames with the tone still on; the third reaches
        // 0 and silences it.
        world.soundTimer = 3;
        runFrame();
        runFrame();
        EXPECT_TRUE(machine.speaker().state().on);
        runFrame();
        EXPECT_FALSE(machine.speaker().state().on);
        EXPECT_EQ(world.soundTimer, 0);
    });
}

TEST_F(Frame, TheLastSegmentShotCompletesTheLevelAtTheFrameEnd)
{
    play([&] {
        world.level = 7;
        world.segmentsLeft = 0;
        // A copy taken before the frame, as the frame changes the palette entry itself. It shows
        // that the color really was red before.
        const PaletteEntry red = currentPalette[15];
        runFrame();
        EXPECT_EQ(world.level, 8);
        EXPECT_EQ(settings.numSegments, 10);
        // The count left starts one below the number of segments: 10 gives 9.
        EXPECT_EQ(world.segmentsLeft, 9) << "a new wave of the level's length";
        EXPECT_EQ(millipedeSegments[1].alive, 1);
        EXPECT_EQ(currentPalette[15].green, 63) << "the red pair shows green";
        EXPECT_EQ(currentPalette[15].red, 0);
        // The new color must reach the video hardware's table as well as the game's own palette.
        EXPECT_EQ(machine.video().dac()[15].g, 63);
        EXPECT_EQ(red.red, 63);
        EXPECT_TRUE(textShows(34, 1, "Lvl:8"));
    });
}

TEST_F(Frame, AfterTheLastLevelComesTheFirstWithItsCounts)
{
    play([&] {
        world.level = 500;
        world.segmentsLeft = 0;
        runFrame();
        EXPECT_EQ(world.level, 1);
        // Gathered into one array so that the counts are compared together and a failure prints
        // them all.
        const std::array<int16_t, 8> counts = {settings.numSegments,    settings.numBees,       settings.numSpiders,
                                               settings.numDragonflies, settings.numMosquitoes, settings.numBeetles,
                                               settings.numWorms,       settings.numEarwigs};
        EXPECT_EQ(counts, (std::array<int16_t, 8>{10, 2, 1, 1, 1, 1, 3, 2}));
        EXPECT_TRUE(textShows(34, 1, "Lvl:1"));
    });
}

TEST_F(Frame, EscapeEndsTheGameAndOtherKeysAreDroppedOneAFrame)
{
    play([&] {
        resetShooter();
        initClickRegions();
        // Puts something in the list, so that the sentinel pointing at itself in the end proves
        // the list was emptied.
        addClickRegion(1, 0, 0, 10, 10, 0);
        world.lifeRunning = 1;
        world.playersLeft = 5;
        // Frame one drops the 0, frame two the 72, and frame three reaches Escape.
        machine.pressKey({0, 72});  // an arrow key: two codes
        machine.pressKey({27, 0});
        runFrame();
        runFrame();
        EXPECT_EQ(world.lifeRunning, 1) << "the arrow key's two codes take two frames";
        runFrame();
        EXPECT_EQ(world.lifeRunning, 0);
        EXPECT_EQ(world.playersLeft, 0);
        EXPECT_EQ(clickRegions.sentinel.next, &clickRegions.sentinel) << "the mouse is reset";
    });
}

TEST_F(Frame, TwoDeathsInTheLastLifesFrameEndTheGame)
{
    settings.numPlayers = 1;
    settings.invincible = 0;
    const uint64_t deathUs = 2'000'000;
    host.at(deathUs, [](pc::Machine&) {
        settings.invincible = 1;
        world.shooterHit = 1;
    });
    // Touched again as soon as the first death is done, by a creature that updates later
    // in the same frame: the next shooter update of that frame dies too.
    std::function<void(pc::Machine&)> touchAgain = [&](pc::Machine& m) {
        if (world.playersLeft == 0 && world.lifeRunning == 0) {
            world.shooterHit = 1;
        } else {
            host.at(m.nowUs() + 1, touchAgain);
        }
    };
    host.at(deathUs + 900'000, touchAgain);
    // A value the game would not leave, so a callback that never ran fails the check.
    int16_t playersAfter = 99;
    uint32_t framesAfter = 0;
    host.at(deathUs + 4'000'000, [&](pc::Machine&) {
        playersAfter = world.playersLeft;
        framesAfter = framesThisGame;
    });
    // Frames are counted at four and at six seconds after the first hit; equal counts mean that
    // none ran in between.
    uint32_t framesLater = 0;
    host.at(deathUs + 6'000'000, [&](pc::Machine& m) {
        framesLater = framesThisGame;
        m.pressKey({'x', 0});
    });
    // Were the game still going, Escape ends it.
    host.at(deathUs + 7'000'000, [](pc::Machine& m) { m.pressKey({27, 0}); });
    host.at(deathUs + 8'000'000, [](pc::Machine& m) { m.pressKey({'x', 0}); });
    // What stands above is only scheduled and takes place during this call, so the settings and
    // events must come first.
    runProgram([] { runGame(); });
    // The first death leaves 0 and the second goes on to -1, so the game has to end below zero as
    // well.
    EXPECT_EQ(playersAfter, -1);
    EXPECT_EQ(framesLater, framesAfter) << "no further life was started";
}

}  // namespace
}  // namespace tangleroo::testing
