/*
 * Drives single bees frame by frame through update and reset, and checks their fields, the shared
 * world record, the queue of field changes and the screen. Most tests place a bee already in
 * flight, so that entry's random choices stay out of the way; those about entry set
 * playerAreaClear and let update bring it in. The fixture's helpers compare the screen with the
 * untouched background, which exposes stray pixels.
 */
#include "creatures/bee.h"

#include <gtest/gtest.h>

#include "creature_fixture.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

class BeeTest : public CreatureTest {
protected:
    // Builds a bee in mid-fall with both its hits left; fields not set here keep what the
    // constructor gave them.
    static Bee falling(int16_t x, int16_t y)
    {
        Bee bee;
        bee.active = 1;
        bee.hits = 2;
        bee.x = x;
        bee.y = y;
        return bee;
    }
};

TEST_F(BeeTest, WaitsWhileThePlayerAreaHoldsAMushroom)
{
    Bee bee;
    world.playerAreaClear = 0;
    for (int frame = 0; frame < 500; ++frame) bee.update();
    EXPECT_EQ(bee.active, 0);
    EXPECT_TRUE(untouched());
}

TEST_F(BeeTest, EntersInACellColumnAboveTheScreenOnceThePlayerAreaIsClear)
{
    world.playerAreaClear = 1;
    bool sawTop = false;
    bool sawHigh = false;
    // Every construction reseeds the generator from the clock: one bee enters again and again.
    Bee bee;
    for (int trial = 0; trial < 200; ++trial) {
        // Clearing the flag by hand makes the next update enter the bee afresh, without the fall
        // in between.
        bee.active = 0;
        bee.update();
        ASSERT_EQ(bee.active, 1);
        EXPECT_EQ(bee.hits, 2);
        EXPECT_EQ(bee.x % 8, 0);
        EXPECT_GE(bee.x, 0);
        EXPECT_LE(bee.x, 312);
        // It falls one pixel in the frame of entry.
        EXPECT_EQ((bee.y - 1) % 8, 0);
        EXPECT_LE(bee.y - 1, 0);
        EXPECT_GE(bee.y - 1, -192);
        // The value is the same in all 200 trials, so entering has to restart the timer at 8 and
        // count one down, not go on from the last trial.
        EXPECT_EQ(bee.imageTimer, 7);
        // Both ends of the range must turn up: the start at row 0 and one from the far rows, -152
        // or higher above the screen.
        sawTop = sawTop || bee.y - 1 == 0;
        sawHigh = sawHigh || bee.y - 1 < -150;
    }
    EXPECT_TRUE(sawTop && sawHigh);
    EXPECT_TRUE(untouchedOutside({{0, 8, 320, 1}})) << "only screen row 8 can show a bee entering";
}

TEST_F(BeeTest, FromTheTopItShowsFirstOnlyItsBottomRowUnderTheStatusLine)
{
    Bee bee = falling(80, 0);
    bee.update();
    EXPECT_EQ(bee.y, 1);
    EXPECT_TRUE(showsImage(80, 1, bee.sprite, kBeeSize, kBeeSize));
    EXPECT_NE(screenPixel(83, 8), backgroundPixel(83, 8)) << "its bottom row shows at screen row 8";
    EXPECT_TRUE(untouchedOutside({{80, 8, 8, 1}}));
}

TEST_F(BeeTest, TheFirstHitTakesTheShotAndTheSecondKills)
{
    // The start value makes the 300 points cross 65535, so a score kept in 16 bits would fail with
    // 264 instead of 65800.
    world.score = 65500;
    world.shotActive = 1;
    world.shotX = 83;
    world.shotY = 104;
    Bee bee = falling(80, 100);
    bee.update();
    EXPECT_EQ(bee.hits, 1);
    EXPECT_EQ(bee.active, 1);
    EXPECT_EQ(bee.y, 101) << "it goes on falling";
    EXPECT_EQ(world.shotActive, 0);
    EXPECT_EQ(world.score, 65500u);

    // Only the flag is set again. The shot's position must have survived the first hit: (83, 104)
    // is now 3 pixels into the bee at y 101.
    world.shotActive = 1;
    bee.update();
    EXPECT_EQ(bee.hits, 0);
    EXPECT_EQ(bee.active, 0);
    // The killing frame does not move the bee, unlike the first hit's frame.
    EXPECT_EQ(bee.y, 101);
    EXPECT_EQ(world.shotActive, 0);
    EXPECT_EQ(world.score, 65800u);
    EXPECT_EQ(world.bonusPoints, 300);
    EXPECT_TRUE(untouched()) << "the dead bee's box is restored";
}

TEST_F(BeeTest, TheShotHitsOnlyStrictlyInsideItsBox)
{
    struct Case {
        int dx;
        int dy;
        bool hit;
    };
    // Offsets 1 to 6 hit, while 0 and 7, the box's own edges, miss. The cases (1, 1) and (3, 7)
    // also fix the order: the shot is tested before the bee falls, or the first would miss and the
    // second hit.
    const Case cases[] = {
        {1, 1, true},  {6, 6, true},  {0, 3, false},  {7, 3, false},
        {3, 0, false}, {3, 7, false}, {-1, 3, false}, {3, 8, false},
    };
    for (const Case& c : cases) {
        SetUp();
        world.shotX = static_cast<int16_t>(80 + c.dx);
        world.shotY = static_cast<int16_t>(100 + c.dy);
        Bee bee = falling(80, 100);
        bee.update();
        EXPECT_EQ(bee.hits, c.hit ? 1 : 2) << "shot at (x + " << c.dx << ", y + " << c.dy << ")";
    }
}

TEST_F(BeeTest, DropsWholeMushroomsOnlyWhileItsTopEdgeIsOnTheField)
{
    constexpr int kBees = 21;
    Bee bees[kBees];
    // The bees start in columns 10 to 30, x 80 to 240, and fall side by side.
    for (int i = 0; i < kBees; ++i) bees[i] = falling(static_cast<int16_t>(8 * (i + 10)), -192);
    int drops = 0;
    for (int frame = 0; frame < 400; ++frame) {
        for (Bee& bee : bees) {
            const uint16_t before = fieldChangeCount;
            const uint8_t wasActive = bee.active;
            bee.update();
            if (fieldChangeCount == before) continue;
            ASSERT_EQ(fieldChangeCount, before + 1);
            ASSERT_EQ(wasActive, 1);
            // The newest entry lies at the index equal to the count, so the first drop is found at
            // index 1, not 0.
            const FieldChange& drop = fieldChangeQueue[fieldChangeCount];
            EXPECT_EQ(drop.kind, kWholeMushroom);
            EXPECT_EQ(drop.column, bee.x >> 3);
            EXPECT_EQ(drop.row, bee.y >> 3);
            // The position after the fall decides: y 8 is cell row 1 and y 191 is cell row 23,
            // which gives the 184 rows where a drop may happen.
            EXPECT_GE(bee.y, 8);
            EXPECT_LE(bee.y, 191);
            ++drops;
        }
        // Nothing applies the queue in this test, so it is emptied by hand. With at most one drop
        // per bee and frame, the count cannot pass 1021.
        if (fieldChangeCount > 1000) fieldChangeCount = 0;
    }
    for (const Bee& bee : bees) EXPECT_EQ(bee.active, 0) << "every bee has fallen off";
    // 184 chances of 2 in 100 for each of 21 bees: about 77.
    EXPECT_GT(drops, 30);
    EXPECT_LT(drops, 150);
}

TEST_F(BeeTest, FallsOffTheBottomWithoutLeavingATrace)
{
    Bee bee = falling(160, 190);
    for (int frame = 0; frame < 10; ++frame) {
        bee.update();
        EXPECT_TRUE(untouchedOutside({{bee.x, bee.y, kBeeSize, kBeeSize}}));
    }
    EXPECT_EQ(bee.y, 200);
    EXPECT_TRUE(untouched()) << "at y 200 nothing of it shows";
    // Leaving takes two more updates: one moves the bee to 201 while it is still active, the next
    // only clears the flag.
    bee.update();
    EXPECT_EQ(bee.y, 201);
    EXPECT_EQ(bee.active, 1);
    bee.update();
    EXPECT_EQ(bee.y, 201);
    EXPECT_EQ(bee.active, 0);
    EXPECT_TRUE(untouched());
}

TEST_F(BeeTest, AFullFallLeavesNothingBehind)
{
    // Columns 0, 13, 26 and 39 are tried, which takes in both edges of the screen.
    for (int16_t column = 0; column < 40; column += 13) {
        SetUp();
        Bee bee = falling(static_cast<int16_t>(8 * column), -192);
        int frames = 0;
        while (bee.active == 1) {
            bee.update();
            fieldChangeCount = 0;
            ASSERT_TRUE(untouchedOutside({{bee.x, bee.y, kBeeSize, kBeeSize}})) << "y " << bee.y;
            ++frames;
        }
        EXPECT_EQ(frames, 394) << "393 frames to reach y 201, one more to stop";
        EXPECT_TRUE(untouched());
    }
}

TEST_F(BeeTest, TouchesTheShooterOnlyStrictlyWithinReach)
{
    struct Case {
        int dx;
        int dy;
        bool touches;
    };
    // Two 8-pixel boxes 6 pixels apart still share 2 pixels and touch; at 7 apart they share a
    // single one and do not.
    const Case cases[] = {
        {-6, 0, true}, {-7, 0, false}, {6, 0, true}, {7, 0, false},
        {0, -6, true}, {0, -7, false}, {0, 6, true}, {0, 7, false},
    };
    for (const Case& c : cases) {
        SetUp();
        world.shooterX = 160;
        world.shooterY = 170;
        // The bee falls one pixel before the touch test.
        Bee bee = falling(static_cast<int16_t>(160 + c.dx), static_cast<int16_t>(170 + c.dy - 1));
        bee.update();
        EXPECT_EQ(world.shooterHit, c.touches ? 1 : 0) << "bee at shooter + (" << c.dx << ", " << c.dy << ")";
    }
}

TEST_F(BeeTest, AKilledBeeDoesNotTouchTheShooter)
{
    world.shooterX = 80;
    world.shooterY = 150;
    world.shotX = 83;
    world.shotY = 154;
    // The bee lies right on the shooter, so nothing but its death in this frame can prevent the
    // touch.
    Bee bee = falling(80, 150);
    bee.hits = 1;
    bee.update();
    EXPECT_EQ(bee.active, 0);
    EXPECT_EQ(world.shooterHit, 0);
}

TEST_F(BeeTest, AKilledBeePartlyAboveTheFieldLeavesTheStatusLineAlone)
{
    Bee bee = falling(40, 2);
    // This first update puts the bee on the screen, so the kill has something to erase. At y 3 it
    // spans rows 3 to 10, of which 3 to 7 belong to the status line.
    bee.update();
    ASSERT_EQ(bee.y, 3);
    bee.hits = 1;
    world.shotX = 43;
    world.shotY = 5;
    bee.update();
    EXPECT_EQ(bee.active, 0);
    EXPECT_TRUE(untouched());
}

TEST_F(BeeTest, BeatsItsWingsEveryNinthDrawnFrame)
{
    Bee bee = falling(80, 20);
    // From 8 the image changes in the ninth frame, then at 18, 27 and 36; the next change, at 45,
    // lies beyond the 40 frames.
    bee.imageTimer = 8;
    const uint8_t* previous = bee.sprite;
    int lastChange = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        bee.update();
        EXPECT_TRUE(showsImage(bee.x, bee.y, bee.sprite, kBeeSize, kBeeSize));
        if (bee.sprite != previous) {
            EXPECT_EQ(frame - lastChange, 9) << "frame " << frame;
            lastChange = frame;
            previous = bee.sprite;
        }
        fieldChangeCount = 0;
    }
    EXPECT_EQ(lastChange, 36);
}

TEST_F(BeeTest, ALifeStartSendsItBackToWaitingWithItsWingsRaised)
{
    Bee bee = falling(80, 60);
    // Each field starts with a value other than the expected one, so the test passes only if reset
    // writes them all.
    bee.sprite = BeeImages[1];
    bee.imageTimer = 3;
    bee.reset();
    EXPECT_EQ(bee.active, 0);
    EXPECT_EQ(bee.sprite, BeeImages[0]);
    EXPECT_EQ(bee.imageTimer, 8);
    EXPECT_TRUE(untouched()) << "a reset draws and erases nothing";
}

TEST_F(BeeTest, EnteringAgainWithinALifeKeepsTheImageItShowedLast)
{
    world.playerAreaClear = 1;
    // From y 200 two updates take the bee out of play and the third brings it back in. Entering
    // leaves the sprite alone, where reset would return it to the first image.
    Bee bee = falling(80, 200);
    bee.sprite = BeeImages[1];
    bee.update();
    bee.update();
    ASSERT_EQ(bee.active, 0);
    bee.update();
    ASSERT_EQ(bee.active, 1);
    EXPECT_EQ(bee.sprite, BeeImages[1]);
}

}  // namespace
}  // namespace tangleroo::testing
