/*
 * Drives a mosquito one update at a time and checks its fields, the shared world state and the
 * screen after each call. Most tests skip the random entry by building a mosquito already in
 * flight, one step short of the position under test, because an update moves before it looks for
 * the shot and the shooter. Screen checks compare against the untouched background, so a missed
 * erase shows up as a failure. Tables of cases call SetUp again for each row, since score, shot
 * and pixels would otherwise carry over.
 */
#include "creatures/mosquito.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "creature_fixture.h"
#include "display/screen.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

class MosquitoTest : public CreatureTest {
protected:
    // Sets every field the flight depends on. movingRight must be 0 or 1, as it also selects the
    // image.
    static Mosquito flying(int16_t x, int16_t y, uint8_t movingRight)
    {
        Mosquito mosquito;
        mosquito.active = 1;
        mosquito.x = x;
        mosquito.y = y;
        mosquito.movingRight = movingRight;
        return mosquito;
    }

    // This is the box at the current position, so it matches the drawn image only after an update
    // that moved.
    static Box boxOf(const Mosquito& mosquito) { return {mosquito.x, mosquito.y, kMosquitoSize, kMosquitoSize}; }
};

TEST_F(MosquitoTest, WaitsWhileThePlayerAreaIsEmpty)
{
    Mosquito mosquito;
    world.playerAreaHasMushrooms = 0;
    // Entry depends on the mushrooms and not on time: 500 frames of waiting change nothing.
    for (int frame = 0; frame < 500; ++frame) mosquito.update();
    EXPECT_EQ(mosquito.active, 0);
}

TEST_F(MosquitoTest, EntersAboveTheScreenWithoutMovingOrDrawing)
{
    world.playerAreaHasMushrooms = 1;
    // Every construction reseeds the generator from the clock: one mosquito enters again and again.
    Mosquito mosquito;
    bool sawBothWays[2] = {false, false};
    for (int trial = 0; trial < 200; ++trial) {
        // Clearing active sends the same mosquito back to waiting, and the next update lets it in
        // at once because there are mushrooms.
        mosquito.active = 0;
        mosquito.update();
        ASSERT_EQ(mosquito.active, 1);
        EXPECT_EQ(mosquito.x % 8, 0);
        EXPECT_GE(mosquito.x, 0);
        EXPECT_LE(mosquito.x, 312);
        // The remainder of a negative y is also zero only on multiples of 8, so this holds above
        // the screen too. The start is at most 24 cells up, 24 * 8 = 192.
        EXPECT_EQ(mosquito.y % 8, 0);
        EXPECT_LE(mosquito.y, 0);
        EXPECT_GE(mosquito.y, -192);
        sawBothWays[mosquito.movingRight] = true;
    }
    EXPECT_TRUE(sawBothWays[0] && sawBothWays[1]);
    EXPECT_TRUE(untouched());
}

TEST_F(MosquitoTest, FliesDiagonallyWithItsImageFacingTheWayItGoes)
{
    Mosquito mosquito = flying(100, 50, 1);
    mosquito.update();
    EXPECT_EQ(mosquito.x, 101);
    EXPECT_EQ(mosquito.y, 51);
    EXPECT_TRUE(showsImage(101, 51, MosquitoImages[1], kMosquitoSize, kMosquitoSize));
    // Turning it by hand changes the horizontal step alone: x goes back from 101 to 100 while y
    // continues to 52.
    mosquito.movingRight = 0;
    mosquito.update();
    EXPECT_EQ(mosquito.x, 100);
    EXPECT_EQ(mosquito.y, 52);
    EXPECT_TRUE(showsImage(100, 52, MosquitoImages[0], kMosquitoSize, kMosquitoSize));
}

TEST_F(MosquitoTest, TheRightFlyingImageIsTheLeftFlyingOneMirrored)
{
    for (int j = 0; j < kMosquitoSize; ++j) {
        for (int i = 0; i < kMosquitoSize; ++i) {
            // Column i pairs with column 7 - i of the same row, so column 0 must equal column 7.
            EXPECT_EQ(MosquitoImages[1][j * kMosquitoSize + i], MosquitoImages[0][j * kMosquitoSize + 7 - i]);
        }
    }
}

TEST_F(MosquitoTest, SpendsOneFrameTurningAtEitherEdge)
{
    struct Case {
        int16_t x;
        uint8_t movingRight;
        int16_t turnX;
    };
    // Going right it turns at 311, yet it can enter at 312, where it turns without having moved.
    // Going left it turns at 0.
    const Case cases[] = {{1, 0, 0}, {309, 1, 311}, {312, 1, 312}};
    for (const Case& c : cases) {
        SetUp();
        Mosquito mosquito = flying(c.x, 100, c.movingRight);
        // The loop body does not run for the start at 312, which is already the turning point.
        while (mosquito.x != c.turnX) {
            mosquito.update();
            ASSERT_EQ(mosquito.movingRight, c.movingRight);
        }
        const int16_t y = mosquito.y;
        // The screen is compared with a copy, not with the background, because the image drawn in
        // the previous frame stays visible during the turn.
        const std::vector<uint8_t> before(screen(), screen() + kScreenBytes);
        mosquito.update();
        EXPECT_EQ(mosquito.movingRight, c.movingRight ? 0 : 1) << "from x " << c.x;
        EXPECT_EQ(mosquito.x, c.turnX);
        EXPECT_EQ(mosquito.y, y);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), screen())) << "a turning mosquito draws nothing";
        mosquito.update();
        EXPECT_EQ(mosquito.x, c.movingRight ? c.turnX - 1 : 1);
        EXPECT_EQ(mosquito.y, y + 1);
    }
}

TEST_F(MosquitoTest, LeavesAtTheBottomInTheFrameAfterReachingIt)
{
    // The two steps lead to y 199 and 200. The last visible row is 199, so the second step has
    // just the erasing left to do.
    Mosquito mosquito = flying(150, 198, 1);
    mosquito.update();
    mosquito.update();
    EXPECT_EQ(mosquito.y, 200);
    EXPECT_EQ(mosquito.active, 1);
    EXPECT_TRUE(untouched()) << "nothing of it shows at y 200";
    mosquito.update();
    EXPECT_EQ(mosquito.active, 0);
    EXPECT_EQ(mosquito.x, 152) << "it stops without moving";
    EXPECT_EQ(mosquito.y, 200);
}

TEST_F(MosquitoTest, TheShotHitsAnywhereInItsBoxIncludingTheEdges)
{
    struct Case {
        int dx;
        int dy;
        bool hit;
    };
    // Both ends count: offsets 0 to 7 hit, -1 and 8 miss.
    const Case cases[] = {
        {0, 0, true},   {7, 7, true},  {7, 0, true},   {0, 7, true},  {3, 4, true},
        {-1, 3, false}, {8, 3, false}, {3, -1, false}, {3, 8, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // Adding 1000 gives 71000, which is beyond 65535, so a score kept in 16 bits would fail
        // here.
        world.score = 70000;
        world.shotActive = 1;
        // It steps to (100, 150) before the test.
        world.shotX = static_cast<int16_t>(100 + c.dx);
        world.shotY = static_cast<int16_t>(150 + c.dy);
        Mosquito mosquito = flying(99, 149, 1);
        mosquito.update();
        EXPECT_EQ(mosquito.active, c.hit ? 0 : 1) << "shot at (x + " << c.dx << ", y + " << c.dy << ")";
        EXPECT_EQ(world.shotActive, c.hit ? 0 : 1);
        EXPECT_EQ(world.score, c.hit ? 71000u : 70000u);
        EXPECT_EQ(world.bonusPoints, c.hit ? 1000 : 0);
        EXPECT_EQ(world.pendingShiftsUp, c.hit ? 1 : 0);
        if (c.hit) {
            EXPECT_TRUE(untouched()) << "its box and the row above it are restored";
        }
    }
}

TEST_F(MosquitoTest, EveryShotMosquitoAddsAShiftUp)
{
    world.pendingShiftsUp = 3;
    world.shotX = 104;
    world.shotY = 104;
    // Both step to (100, 100) from opposite sides, so the one shot at (104, 104) lies in both
    // boxes and the count goes from 3 to 5.
    Mosquito first = flying(99, 99, 1);
    Mosquito second = flying(101, 99, 0);
    first.update();
    second.update();
    EXPECT_EQ(first.active, 0);
    EXPECT_EQ(second.active, 0) << "the test does not look at shotActive";
    EXPECT_EQ(world.pendingShiftsUp, 5);
}

TEST_F(MosquitoTest, AShotMosquitoPartlyAboveTheFieldLeavesTheStatusLineAlone)
{
    world.shotX = 52;
    world.shotY = 8;
    // It steps to (50, 3) and covers y 3 to 10. The shot at y 8 hits it, and the erase must leave
    // out the rows above the field.
    Mosquito mosquito = flying(49, 2, 1);
    mosquito.update();
    EXPECT_EQ(mosquito.active, 0);
    EXPECT_TRUE(untouched());
}

TEST_F(MosquitoTest, TouchesTheShooterOnlyStrictlyWithinReach)
{
    struct Case {
        int16_t shooterX;
        int16_t shooterY;
        bool touches;
    };
    // The mosquito steps to (100, 150) before the test.
    const Case cases[] = {
        {106, 156, true}, {107, 156, false}, {94, 144, true}, {93, 150, false}, {100, 157, false}, {100, 143, false},
    };
    for (const Case& c : cases) {
        SetUp();
        world.shooterX = c.shooterX;
        world.shooterY = c.shooterY;
        Mosquito mosquito = flying(99, 149, 1);
        mosquito.update();
        EXPECT_EQ(world.shooterHit, c.touches ? 1 : 0) << "shooter at (" << c.shooterX << ", " << c.shooterY << ")";
    }
}

TEST_F(MosquitoTest, AFlightDownTheWholeFieldLeavesNothingBehind)
{
    // The path is 15 steps right to x 311, 311 steps left to 0 and 66 steps right, which takes y
    // from -192 to 200 in 392 moves with two turns.
    Mosquito mosquito = flying(296, -192, 1);
    int frames = 0;
    int turns = 0;
    while (mosquito.active == 1) {
        const uint8_t wasRight = mosquito.movingRight;
        mosquito.update();
        turns += mosquito.movingRight != wasRight;
        // Checked after each frame, so a trail is caught where it starts and not just at the end.
        ASSERT_TRUE(untouchedOutside({boxOf(mosquito)})) << "at (" << mosquito.x << ", " << mosquito.y << ")";
        ++frames;
    }
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(frames, 392 + turns + 1) << "392 moving frames, one per turn, one to stop";
    EXPECT_TRUE(untouched());
}

TEST_F(MosquitoTest, ALifeStartSendsItBackToWaitingWithoutErasingIt)
{
    Mosquito mosquito = flying(100, 100, 0);
    mosquito.update();
    // The copy holds the drawn mosquito. An equal screen afterwards means reset left those pixels
    // for someone else to clear.
    const std::vector<uint8_t> before(screen(), screen() + kScreenBytes);
    mosquito.reset();
    EXPECT_EQ(mosquito.active, 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), screen()));
}

}  // namespace
}  // namespace tangleroo::testing
