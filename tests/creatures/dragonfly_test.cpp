/*
 * Checks one dragonfly update by update: waiting, entering at or above the top edge, zigzagging
 * down, being shot, touching the shooter and leaving at the bottom. A test either places it in
 * flight through the fixture's helper or lets it enter by itself, then compares its fields, the
 * shared world state and the screen with what the step should give. An update moves the figure
 * before it tests for hits, so expected positions are those after the step. Tests with case tables
 * call SetUp again for each case, because world and screen are shared between cases.
 */
#include "creatures/dragonfly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "creature_fixture.h"
#include "display/screen.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

class DragonflyTest : public CreatureTest {
protected:
    static Dragonfly flying(int16_t x, int16_t y, int16_t direction, int16_t legLength)
    {
        Dragonfly dragonfly;
        dragonfly.active = 1;
        dragonfly.x = x;
        dragonfly.y = y;
        dragonfly.direction = direction;
        dragonfly.legLength = legLength;
        // The timer starts at the full length, so a dragonfly built with length 5 makes five steps
        // on its first course before it turns.
        dragonfly.legTimer = legLength;
        dragonfly.imageTimer = 0;
        dragonfly.sprite = DragonflyImages[0];
        return dragonfly;
    }

    static Box boxOf(const Dragonfly& dragonfly)
    {
        return {dragonfly.x, dragonfly.y, kDragonflyWidth, kDragonflyHeight};
    }
};

TEST_F(DragonflyTest, ConstructionFillsItsOwnTableOfEightDownwardCourses)
{
    const Dragonfly dragonfly;
    // Courses 4 to 7 are stored with a negative dy, yet they descend too: an update subtracts dy
    // for these courses and adds it for 0 to 3.
    const std::pair<int, int> expected[kDragonflyCourses] = {
        {2, 1}, {1, 2}, {-1, 2}, {-2, 1}, {-2, -1}, {-1, -2}, {1, -2}, {2, -1},
    };
    EXPECT_EQ(dragonfly.active, 0);
    for (int i = 0; i < kDragonflyCourses; ++i) {
        EXPECT_EQ(dragonfly.stepTable[i].dx, expected[i].first) << "course " << i;
        EXPECT_EQ(dragonfly.stepTable[i].dy, expected[i].second) << "course " << i;
    }
}

TEST_F(DragonflyTest, WaitsWhileThePlayerAreaHoldsAMushroom)
{
    Dragonfly dragonfly;
    world.playerAreaClear = 0;
    for (int frame = 0; frame < 500; ++frame) dragonfly.update();
    EXPECT_EQ(dragonfly.active, 0);
}

TEST_F(DragonflyTest, EntersAtARandomPlaceCourseAndCourseLengthAndStepsAtOnce)
{
    world.playerAreaClear = 1;
    Dragonfly dragonfly;
    std::set<int> directions;
    std::set<int> lengths;
    std::set<const uint8_t*> sprites;
    for (int trial = 0; trial < 400; ++trial) {
        // Only the active flag is put back, so each update is a fresh entry over the fields of the
        // last trial. That makes the imageTimer check below show that entering restarts the timer.
        dragonfly.active = 0;
        dragonfly.update();
        ASSERT_EQ(dragonfly.active, 1);
        const DragonflyStep course = dragonfly.stepTable[dragonfly.direction];
        // Entry and first step happen in the same update, so the step is undone to find the entry
        // place. On course 5, stored as (-1, -2), a dragonfly now at (159, -6) entered at (160,
        // -8).
        const int enteredX = dragonfly.x - course.dx;
        const int enteredY = dragonfly.y - (dragonfly.direction < 4 ? course.dy : -course.dy);
        EXPECT_EQ(enteredX % 16, 0);
        EXPECT_GE(enteredX, 0);
        EXPECT_LE(enteredX, 304);
        EXPECT_EQ(enteredY % 8, 0);
        EXPECT_LE(enteredY, 0);
        EXPECT_GE(enteredY, -192);
        EXPECT_GE(dragonfly.legLength, 5);
        EXPECT_LE(dragonfly.legLength, 24);
        // The step taken on entry already counts against the first course.
        EXPECT_EQ(dragonfly.legTimer, dragonfly.legLength - 1);
        EXPECT_EQ(dragonfly.imageTimer, 1);
        directions.insert(dragonfly.direction);
        lengths.insert(dragonfly.legLength);
        sprites.insert(dragonfly.sprite);
    }
    // The sets keep distinct values: eight courses, the 20 lengths from 5 to 24, and two images.
    EXPECT_EQ(directions.size(), 8u);
    EXPECT_EQ(lengths.size(), 20u);
    EXPECT_EQ(sprites.size(), 2u);
}

TEST_F(DragonflyTest, FollowsEachCourseForItsLengthThenTurnsToTheNext)
{
    Dragonfly dragonfly = flying(150, 20, 0, 5);
    // These are the moves as seen on the screen, so dy is positive throughout, unlike in
    // stepTable.
    const std::pair<int, int> steps[kDragonflyCourses] = {
        {2, 1}, {1, 2}, {-1, 2}, {-2, 1}, {-2, 1}, {-1, 2}, {1, 2}, {2, 1},
    };
    int x = 150;
    int y = 20;
    // The ninth pass is course 0 again, which checks that the turn after course 7 wraps round.
    for (int course = 0; course < 9; ++course) {
        for (int frame = 0; frame < 5; ++frame) {
            dragonfly.update();
            x += steps[course % 8].first;
            y += steps[course % 8].second;
            ASSERT_EQ(dragonfly.x, x) << "course " << course << ", frame " << frame;
            ASSERT_EQ(dragonfly.y, y) << "course " << course << ", frame " << frame;
        }
    }
    // The turn belongs to the update that makes a course's last step, so after 45 updates the
    // direction is already 1.
    EXPECT_EQ(dragonfly.direction, 1);
    EXPECT_EQ(x, 150 + 5 * 2) << "over eight courses the sideways moves cancel out";
}

TEST_F(DragonflyTest, LeavingAtTheBottomAsksForOneFieldShiftDown)
{
    struct Case {
        int16_t y;
        int16_t direction;
        bool leaves;
    };
    // The limit applies to y after the step: 202 leaves and 201 stays. Course 1 takes 200 to 202,
    // course 0 only to 201, and course 5 takes 199 to 201.
    const Case cases[] = {{200, 1, true}, {201, 0, true}, {200, 0, false}, {199, 5, false}, {200, 5, true}};
    for (const Case& c : cases) {
        SetUp();
        // Starting from 4 shows that leaving adds one shift to those pending and does not
        // overwrite them.
        world.pendingShiftsDown = 4;
        Dragonfly dragonfly = flying(100, c.y, c.direction, 10);
        dragonfly.update();
        EXPECT_EQ(dragonfly.active, c.leaves ? 0 : 1) << "from y " << c.y << " on course " << c.direction;
        EXPECT_EQ(world.pendingShiftsDown, c.leaves ? 5 : 4);
    }
}

TEST_F(DragonflyTest, TheShotHitsAnInclusiveBoxSetIntoTheImage)
{
    struct Case {
        int dx;
        int dy;
        bool hit;
    };
    // A hit needs an offset of 2 to 17 across and 2 to 9 down, both ends included. The misses lie
    // one pixel past each side, plus the image's own corner.
    const Case cases[] = {
        {2, 9, true},  {17, 2, true},  {2, 2, true},  {17, 9, true},  {9, 5, true},
        {1, 5, false}, {18, 5, false}, {9, 1, false}, {9, 10, false}, {0, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        world.score = 99500;
        world.shotActive = 1;
        // It steps to (102, 101) before the test.
        world.shotX = static_cast<int16_t>(102 + c.dx);
        world.shotY = static_cast<int16_t>(101 + c.dy);
        Dragonfly dragonfly = flying(100, 100, 0, 10);
        dragonfly.update();
        EXPECT_EQ(dragonfly.active, c.hit ? 0 : 1) << "shot at (x + " << c.dx << ", y + " << c.dy << ")";
        EXPECT_EQ(world.shotActive, c.hit ? 0 : 1);
        EXPECT_EQ(world.score, c.hit ? 100500u : 99500u);
        EXPECT_EQ(world.bonusPoints, c.hit ? 1000 : 0);
        if (c.hit) {
            EXPECT_TRUE(untouched()) << "its box of 20 x 10 is restored";
        }
    }
}

TEST_F(DragonflyTest, AShotDragonflyAtTheScreenEdgesTouchesNothingOutsideThePlayfield)
{
    struct Case {
        int16_t x;
        int16_t y;
    };
    // These starts make the figure overlap the left edge, the right edge, the status line, and the
    // top left corner.
    const Case cases[] = {{-9, 40}, {310, 40}, {150, 1}, {-12, -3}};
    for (const Case& c : cases) {
        SetUp();
        Dragonfly dragonfly = flying(c.x, c.y, 0, 10);
        dragonfly.update();
        // The shot is placed from the position after the first update, and the second update steps
        // (2, 1) before testing. The offset (5, 9) therefore becomes (3, 8), inside the hit box.
        world.shotX = static_cast<int16_t>(dragonfly.x + 5);
        world.shotY = static_cast<int16_t>(dragonfly.y + 9);
        dragonfly.update();
        EXPECT_EQ(dragonfly.active, 0) << "from (" << c.x << ", " << c.y << ")";
        EXPECT_TRUE(untouched());
    }
}

TEST_F(DragonflyTest, TouchesTheShooterWithThePointTwoPixelsIntoItsBox)
{
    struct Case {
        int dx;  // x + 2 - shooterX
        int dy;  // y + 2 - shooterY
        bool touches;
    };
    // Contact runs from -14 to 6 across and from -6 to 6 down; each pair of cases holds the last
    // offset that touches and the first that does not.
    const Case cases[] = {
        {-14, 0, true}, {-15, 0, false}, {6, 0, true}, {7, 0, false},
        {0, -6, true},  {0, -7, false},  {0, 6, true}, {0, 7, false},
    };
    for (const Case& c : cases) {
        SetUp();
        world.shooterX = 150;
        world.shooterY = 170;
        // Course 0 steps (2, 1) before the test.
        const int16_t x = static_cast<int16_t>(150 + c.dx - 2 - 2);
        // The point's two pixels and the step's one row are taken off beforehand. For dy 0 it
        // starts at 167, steps to 168, and its point lies at 170, level with the shooter.
        const int16_t y = static_cast<int16_t>(170 + c.dy - 2 - 1);
        Dragonfly dragonfly = flying(x, y, 0, 10);
        dragonfly.update();
        EXPECT_EQ(world.shooterHit, c.touches ? 1 : 0) << "point at shooter + (" << c.dx << ", " << c.dy << ")";
    }
}

TEST_F(DragonflyTest, BeatsItsWingsEveryThirdDrawnFrame)
{
    Dragonfly dragonfly = flying(150, 20, 0, 24);
    std::vector<int> changes;
    const uint8_t* previous = dragonfly.sprite;
    for (int frame = 1; frame <= 12; ++frame) {
        // An update draws the current image and only then switches, so the image to expect on the
        // screen must be read before the call.
        const uint8_t* drawn = dragonfly.sprite;
        dragonfly.update();
        EXPECT_TRUE(showsImage(dragonfly.x, dragonfly.y, drawn, kDragonflyWidth, kDragonflyHeight));
        if (dragonfly.sprite != previous) changes.push_back(frame);
        previous = dragonfly.sprite;
    }
    EXPECT_EQ(changes, (std::vector<int>{3, 6, 9, 12}));
}

// Whatever its course, a dragonfly leaves no trace behind it, draws nothing outside the
// screen's columns and never touches the status line; off either side it still descends
// and, reaching the bottom, still asks for its field shift.
TEST_F(DragonflyTest, AFlightDownTheWholeFieldLeavesNothingBehind)
{
    struct Case {
        int16_t x;
        int16_t direction;
        int16_t legLength;
    };
    // Long courses drift farthest: from x 0 on course 2, four courses of 24 steps move it 24 + 48
    // + 48 + 24 = 144 pixels left before it turns back. From 304 on course 6 it reaches 448 the
    // same way, just under the bound of 450.
    const Case cases[] = {{0, 2, 24}, {0, 4, 24}, {304, 0, 24}, {304, 6, 24}, {144, 3, 5}, {16, 7, 13}};
    for (const Case& c : cases) {
        SetUp();
        Dragonfly dragonfly = flying(c.x, -192, c.direction, c.legLength);
        int frames = 0;
        int16_t lowestX = dragonfly.x;
        int16_t highestX = dragonfly.x;
        while (dragonfly.active == 1) {
            dragonfly.update();
            lowestX = std::min(lowestX, dragonfly.x);
            highestX = std::max(highestX, dragonfly.x);
            ASSERT_TRUE(untouchedOutside({boxOf(dragonfly)})) << "at (" << dragonfly.x << ", " << dragonfly.y << ")";
            // This also ends the loop if the dragonfly never leaves. From -192 to 202 is 394 rows,
            // so even one row per update stays below 400.
            ASSERT_LT(++frames, 400);
        }
        // No step exceeds two rows, so 394 rows take at least 197 updates.
        EXPECT_GE(frames, 197);
        EXPECT_EQ(world.pendingShiftsDown, 1);
        EXPECT_TRUE(untouched());
        EXPECT_LT(highestX, 450);
        if (c.x == 0 && c.direction >= 2 && c.direction <= 5) {
            EXPECT_LT(lowestX, -16) << "it drifts off the left edge";
        }
        if (c.x == 304 && (c.direction <= 1 || c.direction >= 6)) {
            EXPECT_GT(highestX, 320) << "and off the right";
        }
    }
}

TEST_F(DragonflyTest, ALifeStartSendsItBackToWaitingAndKeepsTheRest)
{
    Dragonfly dragonfly = flying(100, 100, 3, 17);
    dragonfly.update();
    // screen() points at live memory, so the picture with the dragonfly drawn must be copied
    // before the reset to compare against.
    const std::vector<uint8_t> before(screen(), screen() + kScreenBytes);
    const Dragonfly flown = dragonfly;
    dragonfly.reset();
    EXPECT_EQ(dragonfly.active, 0);
    EXPECT_EQ(dragonfly.x, flown.x);
    EXPECT_EQ(dragonfly.y, flown.y);
    EXPECT_EQ(dragonfly.direction, flown.direction);
    EXPECT_EQ(dragonfly.legTimer, flown.legTimer);
    EXPECT_EQ(dragonfly.sprite, flown.sprite);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), screen())) << "a reset erases nothing";
}

}  // namespace
}  // namespace tangleroo::testing
