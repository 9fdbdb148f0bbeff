/*
 * Steps a spider through waiting, entry, runs and removal, and checks its fields, the queue of
 * field changes, the world state and the pixels. An update counts down while the spider waits; on
 * the field it continues or chooses a run, then handles drawing, eating, the shot and the shooter.
 * Runs are random, so tests either place a spider with a given heading or collect results over
 * many draws. A finished run costs one update without a step, which the fixture uses to hold a
 * spider still.
 */
#include "creatures/spider.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "creature_fixture.h"
#include "world/random.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

class SpiderTest : public CreatureTest {
protected:
    // A spider on the field in the middle of a run.
    static Spider roaming(int16_t x, int16_t y, uint8_t heading, uint8_t movingLeft)
    {
        Spider spider;
        spider.active = 1;
        spider.appearTimer = 0;
        spider.x = x;
        spider.y = y;
        spider.heading = heading;
        spider.movingLeft = movingLeft;
        // With running set, the next update carries on in the given heading; with 0 it would
        // choose one itself.
        spider.running = 1;
        return spider;
    }

    // A spider whose run has just come to its end, so that its next update takes no step:
    // steps 3 to 6 of the update then see it exactly where it was put.
    static Spider standing(int16_t x, int16_t y)
    {
        Spider spider = roaming(x, y, kSpiderUp, 0);
        // A run is 16 steps long, so a counter already at 16 ends it before the spider can move.
        spider.verticalSteps = 16;
        return spider;
    }

    // Follows the position, so it must be taken again after each update.
    static Box boxOf(const Spider& spider) { return {spider.x, spider.y, kSpiderWidth, kSpiderHeight}; }
};

TEST_F(SpiderTest, EntersInTheFourHundredthFrameAndClimbsSixteenStepsOntoTheField)
{
    std::set<uint8_t> sides;
    for (int draws = 0; draws < 24; ++draws) {
        // Construction reseeds the generator from the clock; draws after it vary the side.
        Spider spider;
        // Two constructions within one clock tick can get the same seed. Discarding a different
        // number of draws each time still lets the side vary.
        for (int i = 0; i < draws; ++i) random(2);
        // The loop covers frames 1 to 399; the update after it is the four hundredth.
        for (int frame = 1; frame < 400; ++frame) {
            spider.update();
            ASSERT_EQ(spider.active, 0) << "frame " << frame;
        }
        spider.update();
        ASSERT_EQ(spider.active, 1);
        EXPECT_EQ(spider.y, 136);
        EXPECT_EQ(spider.running, 1);
        // Both starts are just out of sight: a spider 16 wide at x -16 ends before column 0, and
        // 320 is the first column past the right edge.
        EXPECT_EQ(spider.x, spider.movingLeft ? 320 : -16);
        EXPECT_EQ(spider.heading, spider.movingLeft ? kSpiderUpLeft : kSpiderUpRight);
        EXPECT_TRUE(untouched()) << "nothing is drawn in the frame of entry";
        sides.insert(spider.movingLeft);

        // Sixteen diagonal steps take it from 136 up to 120 and exactly its own width inwards, to
        // x 0 or 304.
        for (int step = 1; step <= 16; ++step) spider.update();
        EXPECT_EQ(spider.x, spider.movingLeft ? 304 : 0);
        EXPECT_EQ(spider.y, 120);
        EXPECT_TRUE(showsImage(spider.x, spider.y, spider.sprite, kSpiderWidth, kSpiderHeight));
        EXPECT_TRUE(untouchedOutside({boxOf(spider)}));

        spider.update();
        EXPECT_EQ(spider.running, 0) << "the seventeenth step ends the run";
        EXPECT_EQ(spider.y, 120);
        // The spider is still drawn at this point, so the screen has to be restored before the
        // next one's untouched check.
        SetUp();
    }
    EXPECT_EQ(sides.size(), 2u) << "spiders enter from both sides";
}

TEST_F(SpiderTest, AShotJustAheadMakesItRunStraightUpOrDown)
{
    struct Case {
        uint8_t movingLeft;
        int shotOffset;  // shotX - x
        bool straight;
    };
    // Moving right, a shot counts as ahead from x + 1 to x + 27; moving left, from x - 11 to x -
    // 1. Measured from the leading edge of a 16 pixel wide spider, both windows end 12 pixels out,
    // exclusive: 16 + 12 = 28 and -12.
    const Case cases[] = {
        {0, 0, false},   {0, 1, true},   {0, 15, true}, {0, 27, true}, {0, 28, false}, {0, -5, false},
        {1, -12, false}, {1, -11, true}, {1, -1, true}, {1, 0, false}, {1, 8, false},
    };
    for (const Case& c : cases) {
        std::set<uint8_t> headings;
        // Built once: every construction reseeds the generator from the clock.
        Spider spider = roaming(100, 150, kSpiderUp, c.movingLeft);
        // The heading is drawn at random, so 64 trials give each allowed one ample chance to
        // appear.
        for (int trial = 0; trial < 64; ++trial) {
            // The previous trial took a step, so the position is put back to keep the shot at the
            // same offset. Clearing running is what forces a new choice.
            spider.x = 100;
            spider.y = 150;
            spider.running = 0;
            world.shotX = static_cast<int16_t>(100 + c.shotOffset);
            // The shot is far above the spider and cannot hit it. That it still counts as ahead
            // shows the choice looks at columns alone.
            world.shotY = 0;
            spider.update();
            headings.insert(spider.heading);
            EXPECT_EQ(spider.running, 1);
            // Choosing a run clears both counters, and the first step follows in the same update.
            // A counter left over from the previous trial would make the sum larger.
            EXPECT_EQ(spider.verticalSteps + spider.diagonalSteps, 1);
        }
        // Comparing whole sets catches a heading that should not occur as well as one that does
        // not come up.
        std::set<uint8_t> expected;
        if (c.straight) {
            expected = {kSpiderUp, kSpiderDown};
        } else if (c.movingLeft) {
            expected = {kSpiderUp, kSpiderDown, kSpiderUpLeft, kSpiderDownLeft};
        } else {
            expected = {kSpiderUp, kSpiderDown, kSpiderUpRight, kSpiderDownRight};
        }
        EXPECT_EQ(headings, expected) << "movingLeft " << int{c.movingLeft} << ", shot at x + " << c.shotOffset;
    }
}

TEST_F(SpiderTest, DiagonalRunsStopOnTheEdgeColumnExceptFromThePassingRow)
{
    struct Case {
        int16_t x;
        int16_t y;
        uint8_t heading;
        uint8_t movingLeft;
        bool steps;
    };
    // On the edge columns 0 and 304 a diagonal run goes on in two cases: upwards from y 144 and
    // downwards from y 128. Vertical runs ignore the edge columns. The limits in y, 112 going up
    // and 192 going down, stop any heading that leads past them.
    const Case cases[] = {
        {0, 140, kSpiderUpLeft, 1, false},      {0, 140, kSpiderDownLeft, 1, false},
        {0, 144, kSpiderUpLeft, 1, true},       {0, 128, kSpiderDownLeft, 1, true},
        {0, 144, kSpiderDownLeft, 1, false},    {0, 128, kSpiderUpLeft, 1, false},
        {0, 140, kSpiderUp, 1, true},           {0, 140, kSpiderDown, 1, true},
        {304, 150, kSpiderUpRight, 0, false},   {304, 150, kSpiderDownRight, 0, false},
        {304, 144, kSpiderUpRight, 0, true},    {304, 128, kSpiderDownRight, 0, true},
        {1, 140, kSpiderUpLeft, 1, true},       {303, 150, kSpiderDownRight, 0, true},
        {100, 112, kSpiderUp, 0, false},        {100, 112, kSpiderUpRight, 0, false},
        {100, 112, kSpiderUpLeft, 1, false},    {100, 192, kSpiderDown, 0, false},
        {100, 192, kSpiderDownRight, 0, false}, {100, 192, kSpiderDownLeft, 1, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Spider spider = roaming(c.x, c.y, c.heading, c.movingLeft);
        spider.update();
        // Either coordinate counts, since vertical runs leave x alone.
        const bool moved = spider.x != c.x || spider.y != c.y;
        EXPECT_EQ(moved, c.steps) << "at (" << c.x << ", " << c.y << ") heading " << int{c.heading};
        EXPECT_EQ(spider.running, c.steps ? 1 : 0);
        if (!c.steps) {
            EXPECT_TRUE(untouched()) << "a spider that takes no step is not drawn";
        }
    }
}

TEST_F(SpiderTest, AFullRunFromThePassingRowCarriesItOffTheScreen)
{
    struct Case {
        int16_t x;
        int16_t y;
        uint8_t heading;
        uint8_t movingLeft;
        int16_t endX;
        int16_t endY;
    };
    // The two passing rows are 16 apart, so a full run from one ends on the other, with x 16
    // pixels further out.
    const Case cases[] = {
        {0, 144, kSpiderUpLeft, 1, -16, 128},
        {0, 128, kSpiderDownLeft, 1, -16, 144},
        {304, 144, kSpiderUpRight, 0, 320, 128},
        {304, 128, kSpiderDownRight, 0, 320, 144},
    };
    for (const Case& c : cases) {
        SetUp();
        Spider spider = roaming(c.x, c.y, c.heading, c.movingLeft);
        // Fifteen steps leave one column of the spider on the screen, so it must still be active
        // and drawn within its box.
        for (int step = 1; step < 16; ++step) {
            spider.update();
            ASSERT_EQ(spider.active, 1);
            EXPECT_TRUE(untouchedOutside({boxOf(spider)}));
        }
        // The sixteenth step hides it completely. It is removed in this same frame, and its wait
        // starts again at 400.
        spider.update();
        EXPECT_EQ(spider.x, c.endX);
        EXPECT_EQ(spider.y, c.endY);
        EXPECT_EQ(spider.active, 0);
        EXPECT_EQ(spider.appearTimer, 400u);
        EXPECT_TRUE(untouched()) << "nothing of the spider is left on the screen";
    }
}

TEST_F(SpiderTest, VerticalRunsLastSixteenSteps)
{
    Spider spider = roaming(100, 120, kSpiderDown, 0);
    for (int step = 0; step < 16; ++step) spider.update();
    EXPECT_EQ(spider.y, 136);
    EXPECT_EQ(spider.verticalSteps, 16);
    // The seventeenth update finds the counter at 16 and ends the run without moving.
    spider.update();
    EXPECT_EQ(spider.y, 136);
    EXPECT_EQ(spider.running, 0);
}

TEST_F(SpiderTest, EatsTheTwoCellsUnderItInThePlayerArea)
{
    struct Case {
        int16_t x;
        int16_t y;
        std::set<std::pair<int, int>> eaten;
    };
    // The cells follow from rounding to the nearest one: x 100 gives (100 + 4) / 8 = 13 and its
    // right neighbour 14, y 150 gives 154 / 8 = 19. So x 3 starts at column 0 and x 4 at column 1.
    // Above y 144, or partly off the screen at x -1 or 305, nothing is eaten.
    const Case cases[] = {
        {100, 150, {{13, 19}, {14, 19}}},
        {100, 143, {}},
        {100, 144, {{13, 18}, {14, 18}}},
        {0, 192, {{0, 24}, {1, 24}}},
        {304, 192, {{38, 24}, {39, 24}}},
        {-1, 150, {}},
        {305, 150, {}},
        {3, 148, {{0, 19}, {1, 19}}},
        {4, 148, {{1, 19}, {2, 19}}},
    };
    for (const Case& c : cases) {
        SetUp();
        // The whole player area is filled, so a wrongly chosen cell would be queued too and not
        // pass unnoticed as empty.
        for (int column = 0; column < kGridColumns; ++column) {
            for (int row = kPlayerAreaFirstRow; row < kGridRows; ++row) gridCell(column, row) = 3;
        }
        Spider spider = standing(c.x, c.y);
        spider.update();
        std::set<std::pair<int, int>> eaten;
        for (const FieldChange& change : queuedChanges()) {
            EXPECT_EQ(change.kind, kEmpty);
            eaten.insert({change.column, change.row});
        }
        EXPECT_EQ(eaten, c.eaten) << "spider at (" << c.x << ", " << c.y << ")";
        // A set drops duplicates; the count reveals a cell queued twice.
        EXPECT_EQ(fieldChangeCount, c.eaten.size());
    }
}

TEST_F(SpiderTest, AnEmptyCellIsNotQueued)
{
    // Of the two cells under the spider, 13 and 14, just the right one holds something.
    gridCell(14, 19) = 1;
    Spider spider = standing(100, 150);
    spider.update();
    ASSERT_EQ(fieldChangeCount, 1);
    // The queue is filled from index 1, so with a count of 1 the sole entry is here and not at
    // index 0.
    EXPECT_EQ(fieldChangeQueue[1].column, 14);
    EXPECT_EQ(fieldChangeQueue[1].row, 19);
}

TEST_F(SpiderTest, TheShotHitsOnlyStrictlyInsideItsBox)
{
    struct Case {
        int dx;
        int dy;
        bool hit;
    };
    // The offsets that hit run from 1 to 14 across and 1 to 7 down; 0 misses on both axes.
    const Case cases[] = {
        {1, 1, true},   {14, 7, true}, {7, 4, true},  {0, 4, false},
        {15, 4, false}, {7, 0, false}, {7, 8, false}, {-1, 4, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // The 500 points carry the score from 65400 past 65535, where a 16-bit value would wrap to
        // 364. The bonus starts at 100 to show that it is added to and not overwritten.
        world.score = 65400;
        world.bonusPoints = 100;
        world.shotActive = 1;
        world.shotX = static_cast<int16_t>(100 + c.dx);
        world.shotY = static_cast<int16_t>(150 + c.dy);
        Spider spider = standing(100, 150);
        spider.update();
        EXPECT_EQ(spider.active, c.hit ? 0 : 1) << "shot at (x + " << c.dx << ", y + " << c.dy << ")";
        EXPECT_EQ(world.shotActive, c.hit ? 0 : 1);
        EXPECT_EQ(world.score, c.hit ? 65900u : 65400u);
        EXPECT_EQ(world.bonusPoints, c.hit ? 600 : 100);
        if (c.hit) {
            EXPECT_EQ(spider.appearTimer, 400u);
            EXPECT_EQ(world.soundTimer, 2);
            EXPECT_EQ(speakerHz(), 80u);
        }
    }
}

TEST_F(SpiderTest, AShotSpiderIsWipedAndStillEatsAndTouchesInThatFrame)
{
    gridCell(13, 24) = 4;
    world.shooterX = 100;
    world.shooterY = 192;
    // The first update steps to y 192 and draws, so that there is an image to wipe in the second.
    Spider spider = roaming(101, 191, kSpiderDown, 0);
    spider.update();
    ASSERT_EQ(spider.y, 192);
    EXPECT_TRUE(showsImage(101, 192, spider.sprite, kSpiderWidth, kSpiderHeight));

    world.shotX = 110;
    world.shotY = 195;
    spider.verticalSteps = 16;
    // The first update has queued the cell already. The grid itself still holds 4, so the second
    // can queue it again, and an empty queue shows which entry is its own.
    fieldChangeCount = 0;
    spider.update();
    EXPECT_EQ(spider.active, 0);
    EXPECT_TRUE(untouched()) << "the box is restored";
    ASSERT_EQ(fieldChangeCount, 1);
    EXPECT_EQ(fieldChangeQueue[1].column, 13);
    EXPECT_EQ(world.shooterHit, 1);
}

TEST_F(SpiderTest, AShotSpiderPartlyOffTheLeftEdgeRestoresOnlyTheScreen)
{
    Spider spider = roaming(-5, 130, kSpiderUpRight, 0);
    spider.update();
    ASSERT_EQ(spider.x, -4);
    // The spider is at (-4, 129), so the shot is 7 across and 4 down inside it. Of its 16 columns,
    // those from x 0 to 11 are on the screen and have to be restored.
    world.shotX = 3;
    world.shotY = 133;
    spider.diagonalSteps = 16;
    spider.update();
    EXPECT_EQ(spider.active, 0);
    EXPECT_TRUE(untouched());
}

TEST_F(SpiderTest, TouchesTheShooterOnlyStrictlyWithinReach)
{
    struct Case {
        int dx;  // x - shooterX
        int dy;  // y - shooterY
        bool touches;
    };
    // Reach is uneven across because x is the left edge of the wider spider: it touches from 14
    // left of the shooter to 6 right of it, and within 6 pixels up or down.
    const Case cases[] = {
        {-14, 0, true}, {-15, 0, false}, {6, 0, true}, {7, 0, false},
        {0, -6, true},  {0, -7, false},  {0, 6, true}, {0, 7, false},
    };
    for (const Case& c : cases) {
        SetUp();
        world.shooterX = 150;
        world.shooterY = 170;
        Spider spider = standing(static_cast<int16_t>(150 + c.dx), static_cast<int16_t>(170 + c.dy));
        spider.update();
        EXPECT_EQ(world.shooterHit, c.touches ? 1 : 0) << "spider at shooter + (" << c.dx << ", " << c.dy << ")";
    }
}

TEST_F(SpiderTest, ChangesItsLegsEveryEighthDrawnFrame)
{
    Spider spider = roaming(100, 120, kSpiderDown, 0);
    // At 8 the timer is due, so the first drawn frame already switches to image 1.
    spider.imageTimer = 8;
    spider.image = 0;
    std::vector<int16_t> images;
    for (int frame = 0; frame < 26; ++frame) {
        spider.update();
        images.push_back(spider.image);
        EXPECT_EQ(spider.sprite, SpiderImages[spider.image]);
        EXPECT_TRUE(showsImage(spider.x, spider.y, spider.sprite, kSpiderWidth, kSpiderHeight));
        // Without this the run would end after 16 steps, and the frame without drawing would shift
        // the count.
        spider.verticalSteps = 0;  // one endless run down
    }
    for (int frame = 0; frame < 26; ++frame) {
        // Frames 0 to 7 show image 1, 8 to 15 image 2, 16 to 23 image 0, and frame 24 starts over
        // with 1.
        EXPECT_EQ(images[frame], (frame / 8 + 1) % 3) << "drawn frame " << frame;
    }
}

TEST_F(SpiderTest, ARunEndingWithoutAStepDoesNotAdvanceTheLegs)
{
    Spider spider = standing(100, 150);
    // The timer is due, so a drawn frame would change the image; an unchanged timer shows that
    // this frame did not count.
    spider.imageTimer = 8;
    spider.update();
    EXPECT_EQ(spider.imageTimer, 8);
    EXPECT_EQ(spider.image, 0);
}

TEST_F(SpiderTest, EveryImageKeepsItsCornersTransparent)
{
    for (const uint8_t* image : SpiderImages) {
        EXPECT_EQ(image[0], 0);
        EXPECT_EQ(image[kSpiderWidth - 1], 0);
        // Rows are stored one after another, so the last row starts at (height - 1) * width.
        EXPECT_EQ(image[(kSpiderHeight - 1) * kSpiderWidth], 0);
        EXPECT_EQ(image[kSpiderHeight * kSpiderWidth - 1], 0);
    }
}

// Whatever runs it chooses, a spider leaves no trace behind it, draws nothing outside
// the screen's columns and never touches the status line.
TEST_F(SpiderTest, ACrossingLeavesNothingBehind)
{
    for (int crossing = 0; crossing < 8; ++crossing) {
        SetUp();
        Spider spider;
        for (int i = 0; i < crossing; ++i) random(2);
        // Shortens the wait so that the very next update brings the spider in.
        spider.appearTimer = 1;
        spider.update();
        ASSERT_EQ(spider.active, 1);
        int frames = 0;
        while (spider.active == 1) {
            // A new column each frame mixes straight and diagonal choices. At y 60 the shot stays
            // above 112, the highest the spider climbs.
            world.shotX = static_cast<int16_t>(random(320));
            world.shotY = 60;  // ahead of it sometimes, never on it
            spider.update();
            ASSERT_GE(spider.y, 112);
            ASSERT_LE(spider.y, 192);
            ASSERT_TRUE(untouchedOutside({boxOf(spider)})) << "crossing " << crossing << ", frame " << frames;
            // Random runs have no fixed length, so this bound turns a spider that does not leave
            // into a failure instead of a hang.
            ASSERT_LT(++frames, 20000);
        }
        EXPECT_TRUE(untouched());
    }
}

TEST_F(SpiderTest, ALifeStartSendsItBackToWaitingAndKeepsItsImage)
{
    Spider spider = roaming(100, 150, kSpiderDownLeft, 1);
    spider.verticalSteps = 3;
    spider.diagonalSteps = 5;
    spider.image = 2;
    spider.imageTimer = 5;
    spider.sprite = SpiderImages[2];
    spider.reset();
    EXPECT_EQ(spider.active, 0);
    EXPECT_EQ(spider.verticalSteps, 0);
    EXPECT_EQ(spider.diagonalSteps, 0);
    EXPECT_EQ(spider.appearTimer, 400u);
    // The image number goes back to 0 while sprite and imageTimer keep their values, so number and
    // picture can differ until legs are next changed.
    EXPECT_EQ(spider.image, 0);
    EXPECT_EQ(spider.imageTimer, 5);
    EXPECT_EQ(spider.sprite, SpiderImages[2]);
    EXPECT_TRUE(untouched());
}

TEST_F(SpiderTest, ConstructionLeavesItWaitingFourHundredFrames)
{
    const Spider spider;
    EXPECT_EQ(spider.active, 0);
    EXPECT_EQ(spider.appearTimer, 400u);
    EXPECT_EQ(spider.image, 0);
    // The timer starts out due, so the first frame drawn shows image 1 and not image 0.
    EXPECT_EQ(spider.imageTimer, 8);
    EXPECT_EQ(spider.sprite, SpiderImages[0]);
}

}  // namespace
}  // namespace tangleroo::testing
