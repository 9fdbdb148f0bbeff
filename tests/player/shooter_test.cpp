/*
 * Drives the shooter with a simulated mouse and button and checks its movement, its shot, the
 * mushrooms it hits and its death. Tests that need single steps call updateShooter directly; those
 * that need hits to reach the grid use runFrame, which makes six such updates and first applies
 * the changes queued by the frame before. Position, shot, score and life flags are shared through
 * world, so each body calls placeShooter before it sets up the rest. Sounds are checked in the
 * speaker's state or, after play has returned, in its log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "field/mushroom_field.h"
#include "player/shooter.h"
#include "shell/frame.h"
#include "shell/game.h"
#include "shell/game_stage.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

// What the screen shows in the shooter's rows where nothing is drawn over them.
constexpr uint8_t kPlayerAreaIndex = 255;

class Shooter : public GameStage {
protected:
    // The life start's placing of the shooter, then the shooter at (x, y) with the mouse
    // resting on it.
    void placeShooter(int x, int y)
    {
        // Goes first, since it sets a position of its own. The shooter follows the mouse, so a
        // mouse left elsewhere would draw it away from (x, y) during the updates.
        resetShooter();
        world.shooterX = static_cast<int16_t>(x);
        world.shooterY = static_cast<int16_t>(y);
        pointMouseAt(x, y);
    }
    static void updates(int count)
    {
        for (int i = 0; i < count; ++i) updateShooter();
    }
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i) runFrame();
    }
};

TEST_F(Shooter, AShotLeavesJustAboveTheShooterAndClimbsAPixelPerUpdate)
{
    play([&] {
        placeShooter(100, 192);
        holdButton(0, true);
        updateShooter();
        EXPECT_EQ(world.shotActive, 1);
        // The bolt is two pixels wide, at the shooter's x + 3 and x + 4, and starts one row above
        // its y.
        EXPECT_EQ(world.shotX, 103);
        EXPECT_EQ(world.shotY, 191);
        EXPECT_EQ(shooterImage, &kFiringShooterImage);
        EXPECT_EQ(world.soundTimer, 1);
        EXPECT_EQ(machine.speaker().state().requestedHz, 300u);

        updateShooter();
        EXPECT_EQ(world.shotY, 190);
        EXPECT_EQ(screenPixel(103, 190), 0x07) << "the bolt's tip";
        EXPECT_EQ(screenPixel(103, 191), 0x09);
        // Inside the shooter's box the firing image's empty middle shows the background.
        EXPECT_EQ(screenPixel(103, 192), kPlayerAreaIndex);
        EXPECT_EQ(screenPixel(104, 193), kPlayerAreaIndex);

        updates(100);
        // The bolt now covers rows 90 to 97, so row 98 is the one it left with its last step.
        EXPECT_EQ(world.shotY, 90);
        EXPECT_EQ(screenPixel(103, 90), 0x07);
        EXPECT_EQ(screenPixel(103, 98), 0) << "the row the shot left is restored";
        EXPECT_EQ(screenPixel(104, 98), 0);
    });
}

TEST_F(Shooter, AShotEndsAtTheTopAndTheButtonUpLeavesItResting)
{
    play([&] {
        placeShooter(200, 192);
        holdButton(0, true);
        // One update fires at row 191 and 183 more climb to row 8, just below the status line.
        updates(1 + 191 - 8);
        EXPECT_EQ(world.shotY, 8);
        EXPECT_EQ(world.shotActive, 1);
        // Released before the update that ends the shot, so that no new one can follow it.
        holdButton(0, false);
        updateShooter();
        EXPECT_EQ(world.shotActive, 0);
        // A resting shot is parked at (500, 1), past the screen's right edge.
        EXPECT_EQ(world.shotX, 500);
        EXPECT_EQ(world.shotY, 1);
        EXPECT_EQ(shooterImage, &kNormalShooterImage);
        EXPECT_EQ(screenBox(203, 8, 2, 8), std::vector<uint8_t>(16, 0)) << "its image is gone";
    });
}

TEST_F(Shooter, WhileAnotherToneCountsDownTheShotIsSilent)
{
    play([&] {
        placeShooter(100, 192);
        // A timer above 0 means that another tone is sounding; the shot must leave both the timer
        // and the speaker alone.
        world.soundTimer = 3;
        holdButton(0, true);
        updateShooter();
        EXPECT_EQ(world.shotActive, 1);
        EXPECT_EQ(world.soundTimer, 3);
        EXPECT_FALSE(machine.speaker().state().on);
    });
}

TEST_F(Shooter, FourHitsInFourFramesClearAWholeMushroomForFourPoints)
{
    play([&] {
        placeShooter(100, 192);
        placeMushroom(12, 10, kWholeMushroom);  // straight above the bolt at x 103
        holdButton(0, true);
        std::vector<uint8_t> kinds;
        // A shot takes 108 updates from row 191 to row 84, or 18 frames, so four take about 72.
        // The limit of 400 only ends the loop if the mushroom never goes. A kind is recorded just
        // when it differs from the last one.
        for (int frame = 0; frame < 400 && gridCell(12, 10) != kEmpty; ++frame) {
            runFrame();
            if (kinds.empty() || kinds.back() != gridCell(12, 10)) kinds.push_back(gridCell(12, 10));
        }
        EXPECT_EQ(kinds, (std::vector<uint8_t>{4, 3, 2, 1, 0}));
        EXPECT_EQ(world.score, 4u);
        EXPECT_EQ(world.bonusPoints, 4);
        EXPECT_EQ(screenBox(96, 80), std::vector<uint8_t>(64, 0));
    });
}

TEST_F(Shooter, TwoHitsInOneFrameTakeOffOneStateButScoreTwice)
{
    play([&] {
        placeShooter(100, 192);
        placeMushroom(12, 23, kWholeMushroom);  // the cell just above the shooter
        holdButton(0, true);
        // Of the six updates, the first fires at row 191, the fourth hits at 188, the fifth fires
        // again and the sixth climbs to 190. The next frame goes on from there.
        runFrame();  // fires, hits in the fourth update, fires again
        EXPECT_EQ(world.score, 1u);
        runFrame();  // hits in the second and the sixth update
        EXPECT_EQ(world.score, 3u);
        // The second frame applied the first hit's change before its own updates, so the grid held
        // 3 and both new hits queued 3 - 1 = 2. Applying the two leaves 2, although three points
        // were scored. The queue's entries count from 1.
        ASSERT_EQ(fieldChangeCount, 2);
        // Both read the kind the grid held at the frame's start.
        EXPECT_EQ(fieldChangeQueue[1].kind, 2);
        EXPECT_EQ(fieldChangeQueue[2].kind, 2);
        mushroomField.applyFieldChanges();
        EXPECT_EQ(gridCell(12, 23), 2);
    });
}

TEST_F(Shooter, AHardMushroomStopsEveryShotAndScoresNothing)
{
    play([&] {
        placeShooter(100, 192);
        placeMushroom(12, 10, kHardMushroom);
        holdButton(0, true);
        int shotsEnded = 0;
        // At 108 updates a shot, 2,000 updates have room for 18 shots. Firing again takes a
        // further update, so each end shows as shotActive being 0 after the call.
        for (int update = 0; update < 2000; ++update) {
            const uint8_t wasActive = world.shotActive;
            updateShooter();
            if (wasActive != 0 && world.shotActive == 0) ++shotsEnded;
        }
        EXPECT_GT(shotsEnded, 10);
        EXPECT_EQ(gridCell(12, 10), kHardMushroom);
        EXPECT_EQ(world.score, 0u);
        // No frame runs here to apply the queue, so 0 means that no hit was ever queued.
        EXPECT_EQ(fieldChangeCount, 0);
    });
}

TEST_F(Shooter, AShotStopsWhenItsFourthRowReachesTheCell)
{
    play([&] {
        placeShooter(100, 192);
        placeMushroom(12, 10, kHardMushroom);
        holdButton(0, true);
        updateShooter();
        while (world.shotActive != 0) updateShooter();
        // The cell covers rows 80 to 87, so at 84 the bolt's upper four rows, 84 to 87, lie inside
        // it.
        EXPECT_EQ(world.shotY, 8 * 10 + 4);
        EXPECT_EQ(world.shotX, 500);
        for (int y = 84; y < 92; ++y) {
            EXPECT_EQ(screenPixel(103, y), backgroundPixel(103, y)) << "its box is restored, row " << y;
            EXPECT_EQ(screenPixel(104, y), backgroundPixel(104, y)) << "its box is restored, row " << y;
        }
    });
}

// One approach to an obstacle. The mushroom is given in grid cells, everything else in pixels; a
// column below 0 means no mushroom.
struct ProbeCase {
    const char* name;
    int mushroomColumn;
    int mushroomRow;
    int startX;
    int startY;
    int mouseX;
    int mouseY;
    int stopX;
    int stopY;
};

class ShooterProbe : public Shooter, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ShooterProbe, StopsAtTheMushroom)
{
    const ProbeCase& c = GetParam();
    play([&] {
        placeShooter(c.startX, c.startY);
        if (c.mushroomColumn >= 0) placeMushroom(c.mushroomColumn, c.mushroomRow, kWholeMushroom);
        pointMouseAt(c.mouseX, c.mouseY);
        // Enough updates for the shooter to come to rest; only the final position is checked, not
        // the path.
        updates(400);
        EXPECT_EQ(world.shooterX, c.stopX);
        EXPECT_EQ(world.shooterY, c.stopY);
    });
}

// The shooter is 8 pixels wide. Column 14 starts at x 112, so coming from the left it stops at 112
// - 8 = 104; column 10 ends at x 87, so from the right it stops at 88. Row 19 ends at y 159, so
// moving up it stops at 160. Row 23 starts at y 184, and moving down it stops at 180, with its
// rows 184 to 187 in the cell.
INSTANTIATE_TEST_SUITE_P(EachSide, ShooterProbe,
                         ::testing::Values(
                             // Beside: flush with the mushroom's cell.
                             ProbeCase{"right", 14, 24, 60, 192, 312, 192, 104, 192},
                             ProbeCase{"left", 10, 24, 200, 192, 0, 192, 88, 192},
                             // Above: flush below the cell; below: four rows into it.
                             ProbeCase{"above", 20, 19, 160, 192, 160, 144, 160, 160},
                             ProbeCase{"below", 20, 23, 160, 144, 160, 192, 160, 8 * 23 - 4},
                             // With nothing in the way the mouse's range is the shooter's.
                             ProbeCase{"rightEdge", -1, 0, 300, 170, 319, 170, 312, 170},
                             ProbeCase{"topEdge", -1, 0, 300, 192, 300, 100, 300, 144}),
                         [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

TEST_F(Shooter, ADeathWarblesForASecondAndEndsTheLife)
{
    play([&] {
        placeShooter(100, 192);
        world.playersLeft = 3;
        world.lifeRunning = 1;
        // The touch is only a flag here; the next update finds it, plays the whole warble before
        // returning, and clears it.
        world.shooterHit = 1;
        const uint64_t start = machine.nowUs();
        updateShooter();
        EXPECT_GE(machine.nowUs() - start, 1000000u);
        EXPECT_EQ(world.playersLeft, 2);
        EXPECT_EQ(world.lifeRunning, 0);
        EXPECT_EQ(world.shooterHit, 0);
    });
    std::vector<unsigned> expected;
    // 50 pairs of notes at 10 ms each make the full second; the 0 after them is the speaker going
    // off.
    for (int i = 0; i < 50; ++i) {
        expected.push_back(1000);
        expected.push_back(1500);
    }
    expected.push_back(0);
    const std::vector<unsigned> requests = speakerRequests();
    ASSERT_GE(requests.size(), expected.size());
    EXPECT_EQ(std::vector<unsigned>(requests.end() - expected.size(), requests.end()), expected);
    const auto& changes = host.speaker();
    // The change before the last starts the final 1,500 Hz note, and the last one ends it.
    const uint64_t lastNote = changes[changes.size() - 2].timeUs;
    EXPECT_NEAR(static_cast<double>(changes.back().timeUs - lastNote), 10000.0, 5.0);
}

TEST_F(Shooter, WithoutSoundEffectsADeathIsOneLowTone)
{
    settings.soundEffects = 0;
    play([&] {
        placeShooter(100, 192);
        // The last player: the count goes to 0, and the life ends as it does with players left.
        world.playersLeft = 1;
        world.lifeRunning = 1;
        world.shooterHit = 1;
        updateShooter();
        EXPECT_EQ(world.playersLeft, 0);
        EXPECT_EQ(world.lifeRunning, 0);
    });
    const auto& changes = host.speaker();
    ASSERT_GE(changes.size(), 2u);
    // The tone and the switch-off after it are the last two changes, 300 ms apart.
    const auto& tone = changes[changes.size() - 2];
    EXPECT_EQ(tone.state.requestedHz, 50u);
    EXPECT_FALSE(changes.back().state.on);
    EXPECT_NEAR(static_cast<double>(changes.back().timeUs - tone.timeUs), 300000.0, 5.0);
}

TEST_F(Shooter, AnInvincibleShooterIgnoresTheTouch)
{
    settings.invincible = 0;
    play([&] {
        placeShooter(100, 192);
        world.playersLeft = 1;
        world.lifeRunning = 1;
        world.shooterHit = 1;
        // The flag stays set, so each of the three updates meets it again and must leave the life
        // running.
        updates(3);
        EXPECT_EQ(world.playersLeft, 1);
        EXPECT_EQ(world.lifeRunning, 1);
        EXPECT_EQ(world.shooterHit, 1) << "left set until the next life's reset";
    });
    EXPECT_TRUE(host.speaker().empty());
}

}  // namespace
}  // namespace tangleroo::testing
